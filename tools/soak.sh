#!/usr/bin/env bash
# Soak: every level played for a long time in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. Each worker plays its share of the levels, one long headless run
# per level with scattered taps and presses that lead back into play (so levels end, the menu
# comes and levels start again for as long as the run lasts); its memory is sampled every 10 s;
# at the end each run is stopped with SIGTERM, which must end it cleanly.
#   tools/soak.sh MINUTES [JOBS] [BUILD_DIR]     (default: 4 jobs, build-clang-asan from .ci/run)
# Prints per level the game time played, the levels ended, the memory after the first minute
# (once the sanitizer's own pools have filled), at the end and at its largest, and the
# sanitizer reports; exit 1 on any report or unclean end.
set -euo pipefail
minutes=${1:?minutes}
jobs=${2:-4}
build=${3:-build-clang-asan}
bin="$build/src/crosstown"
[ -x "$bin" ] || { echo "no $bin (make it as .ci/run does)" >&2; exit 2; }
# The number of levels, from the refusal of one past them.
levels=$({ "$bin" --start main:999 2>&1 || true; } | grep -o 'levels 1 to [0-9]*' | grep -o '[0-9]*$')
out=$(mktemp -d /tmp/crosstown-soak.XXXXXX)
# Taps at scattered world points on the game clock; on the real clock (which runs on while the
# game is paused) a press every few seconds on whatever leads back into play: the reward panel's
# restart, the pause menu's resume, the back buttons of the menu's panels and pop-ups, and the
# level carousel's play button. Presses that cannot be made now are refused and logged.
python3 - "$out/play.txt" <<'PY'
import random, sys
r = random.Random(11)
lines, t = [], 0.5
while t < 400000:
    lines.append(f"{t:.2f} tap {r.uniform(-2.5, 2.5):.2f} {r.uniform(-4, 4):.2f}")
    t += r.uniform(0.4, 2.0)
way_back = ["Canvas/reward_panel/restart", "Canvas/pause_menu/resume", "Canvas/cars_panel/header/back",
            "Canvas/upgrade_panel/header/back", "Canvas/more_money/header/back", "Canvas/daily_rewards/back",
            "Canvas/popups/settings/window/close", "Canvas/popups/credits/window/close",
            "Canvas/popups/rate_1/window/close", "Canvas/popups/rate_2/window/close",
            "Canvas/popups/finished_message/window/ok", "Canvas/levels_panel/play"]
for i in range(int(400000 / 1.5)):
    lines.append(f"real:{3 + i * 1.5:.1f} click {way_back[i % len(way_back)]}")
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
seconds_per_worker=$((minutes * 60))

play() {  # level seconds
  local level=$1 seconds=$2 dir="$out/L$1"
  mkdir -p "$dir/data"
  # A smaller quarantine of freed memory, so that the memory of a run levels off within a minute.
  ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=64 UBSAN_OPTIONS=print_stacktrace=1 CROSSTOWN_NTP_HOST=127.0.0.1 \
    "$bin" --headless --start "main:$level" --seed "$level" --run-for 1e9 --data-dir "$dir/data" \
    --script "$out/play.txt" --events "$dir/events.jsonl" > "$dir/output.txt" 2>&1 &
  local pid=$! t=0
  while ((t < seconds)) && kill -0 "$pid" 2>/dev/null; do
    sleep 10
    t=$((t + 10))
    awk -v t="$t" '/VmRSS/ {print t, $2}' "/proc/$pid/status" >> "$dir/rss.txt" 2>/dev/null || true
  done
  kill -TERM "$pid" 2>/dev/null || true
  local status=0
  wait "$pid" || status=$?
  echo "$status" > "$dir/status.txt"
}

worker() {  # worker number
  local w=$1 mine=() level
  for ((level = 1 + w; level <= levels; level += jobs)); do mine+=("$level"); done
  [ ${#mine[@]} -gt 0 ] || return 0
  local share=$((seconds_per_worker / ${#mine[@]}))
  for level in "${mine[@]}"; do play "$level" "$share"; done
}

for ((w = 0; w < jobs; ++w)); do worker "$w" & done
wait

failed=0
printf '%-6s %10s %7s %7s %10s %10s %10s %8s %s\n' level game_s ended scenes rss_1min rss_last rss_max reports end
for ((level = 1; level <= levels; ++level)); do
  dir="$out/L$level"
  [ -f "$dir/status.txt" ] || continue
  game=$(tail -n 1 "$dir/events.jsonl" 2>/dev/null | python3 -c 'import json,sys; print(round(json.loads(sys.stdin.read() or "{}").get("t", 0)))')
  ended=$(grep -c '"type":"level_end"' "$dir/events.jsonl" || true)
  scenes=$(grep -c '"type":"scene"' "$dir/events.jsonl" || true)
  first=$(awk '$1 >= 60 {print $2; exit}' "$dir/rss.txt")
  last=$(tail -n 1 "$dir/rss.txt" | cut -d' ' -f2)
  max=$(cut -d' ' -f2 "$dir/rss.txt" | sort -n | tail -n 1)
  reports=$(grep -cE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer' "$dir/output.txt" || true)
  status=$(cat "$dir/status.txt")
  # A clean stop by SIGTERM ends the process by that signal (status 143).
  end=$([ "$status" = 143 ] && grep -q 'Run ended: stopped by' "$dir/output.txt" && echo clean || echo "status $status")
  printf '%-6s %10s %7s %7s %8sKB %8sKB %8sKB %8s %s\n' "$level" "$game" "$ended" "$scenes" "$first" "$last" "$max" \
    "$reports" "$end"
  if [ "$reports" != 0 ] || [ "$end" != clean ]; then failed=1; fi
done
echo "soak: $minutes min on $jobs jobs; outputs in $out"
exit $failed
