#!/usr/bin/env bash
# Kill-during-write check: the save file and the preferences are rewritten over and over by
# build/tools/storage_writer, which is killed (SIGKILL) at a random moment each round; the next
# writer first reads what was left with the game's own readers. Every file must be whole: the
# old one or the new one, never a cut or a mix.
#   tools/kill_during_write.sh [ROUNDS] [BUILD_DIR]      (default 1000 rounds, build/)
# Prints the number of kills and of broken files; exit 1 when any file was broken.
set -euo pipefail
rounds=${1:-1000}
build=${2:-build}
writer="$build/tools/storage_writer"
[ -x "$writer" ] || { echo "no $writer: build it with ninja -C $build storage_writer" >&2; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for ((i = 0; i < rounds; ++i)); do
  "$writer" "$dir" &
  pid=$!
  # Between 2 and 60 ms: some kills land in the first write, most in the middle of one.
  sleep "0.0$(printf '%02d' $((RANDOM % 59 + 2)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
done
"$writer" "$dir" --check-only || true
checked=$(wc -l < "$dir/tally.txt")
broken=$(grep -c '^broken' "$dir/tally.txt" || true)
echo "kill during write: $rounds kills, $checked checks of the files left, $broken broken"
grep '^broken' "$dir/tally.txt" | sort | uniq -c | head
[ "$broken" -eq 0 ]
