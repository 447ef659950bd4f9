#!/usr/bin/env bash
# Writes the game events of scripted headless runs on every level (idle and with taps, two
# seeds each) and of a first start, so that a change that must not change behaviour can be
# checked: run it before and after, then `diff -r BEFORE AFTER`.
#   tools/event_logs.sh BINARY OUT_DIR [LEVELS] [SECONDS]
set -euo pipefail
bin=$1 out=$2 levels=${3:-8} seconds=${4:-180}
mkdir -p "$out"
taps="$out/taps.txt"
# Taps at scattered world points (fixed, so every run gets the same presses).
python3 - "$taps" <<'PY'
import random, sys
r = random.Random(5)
t, lines = 1.0, []
while t < 600:
    lines.append(f"{t:.2f} tap {r.uniform(-2.5, 2.5):.2f} {r.uniform(-4, 4):.2f}")
    t += r.uniform(0.3, 1.5)
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
run() {  # name, then the game's arguments
  local name=$1 data
  shift
  data=$(mktemp -d)
  CROSSTOWN_NTP_HOST=127.0.0.1 "$bin" --headless --data-dir "$data" --events "$out/$name.jsonl" "$@" \
    > /dev/null 2>&1 || echo "run failed: $name" >&2
  rm -rf "$data"
}
for level in $(seq 1 "$levels"); do
  for seed in 1 2; do
    run "L${level}_s${seed}_idle" --seed $seed --start main:$level --run-for "$seconds"
    run "L${level}_s${seed}_taps" --seed $seed --start main:$level --run-for "$seconds" --script "$taps"
  done
done
run first_start --seed 3 --run-for 120 --script "$taps"
echo "$out"
