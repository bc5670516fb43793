#!/usr/bin/env bash
# Prints the world turn's goals beside their figures: the turn of this build beside the turn of the build
# before the turn was sped up (BASE_COMMIT), both timed on the same city in alternating runs, and the game
# window's "Pass 1000 turns" and walked step. Run by `make bench` after the build; BENCH_GOALS=0 skips it.
# The older build lives in a scratch worktree (BASE_TREE) that gets this folder's turn timer added, never
# committed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
base_commit=${BASE_COMMIT:-4050530}
base_tree=${BASE_TREE:-$root/build/baseline}
rounds=${GOAL_ROUNDS:-2}
jobs=${JOBS:-6}

if [ ! -d "$base_tree" ]; then
  git -C "$root" worktree add --detach "$base_tree" "$base_commit" >/dev/null
fi
cp "$root/bench/TurnGoals.cpp" "$root/bench/TurnGoals.cmake" "$base_tree/bench/"
grep -q 'TurnGoals.cmake' "$base_tree/bench/CMakeLists.txt" || printf '\ninclude(TurnGoals.cmake)\n' >>"$base_tree/bench/CMakeLists.txt"
cmake -S "$base_tree" -B "$base_tree/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF \
  -DVANTREL_BENCH=ON >/dev/null
cmake --build "$base_tree/build/bench" -j "$jobs" --target turn_goals >/dev/null

now_bin="$build/bench/turn_goals"
base_bin="$base_tree/build/bench/bench/turn_goals"
value() { awk -v k="$1" '$1 == k { print $2 }'; }
median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

declare -A runs
loads=()
for round in $(seq "$rounds"); do
  for size in 12 20; do
    turns=$([ "$size" = 12 ] && echo 1001 || echo 200)
    for who in base now; do
      bin=$([ "$who" = base ] && echo "$base_bin" || echo "$now_bin")
      loads+=("$(cut -d' ' -f1 /proc/loadavg)")
      out=$("$bin" "$size" "$turns")
      runs[$who.$size.turn]+="$(echo "$out" | value turn_median_ms) "
      runs[$who.$size.total]+="$(echo "$out" | value turns_total_s) "
      runs[$who.$size.people]=$(echo "$out" | value people)
    done
  done
done

window=$(QT_QPA_PLATFORM=offscreen "$build/bench/game_window_bench" --benchmark_format=csv \
  --benchmark_filter='WalkedStep|Pass1000TurnsCommand' 2>/dev/null | grep '_median"')
# csv: name,iterations,real_time,cpu_time,time_unit,...
column() { echo "$window" | grep "$1" | cut -d, -f"$2"; }
step_cpu=$(column WalkedStep 4)
step_wall=$(column WalkedStep 3)
pass_wall=$(column Pass1000TurnsCommand 3)

row() { printf '%-58s %14s %14s %12s  %s\n' "$@"; }
verdict() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b ? "met" : "not met") }'; }
echo
echo "Goals (seed 20261221, Standard; medians; $rounds alternating runs of each build; baseline $base_commit)"
row "goal" "figure" "baseline" "target" ""
for size in 12 20; do
  now=$(echo "${runs[now.$size.turn]}" | median)
  base=$(echo "${runs[base.$size.turn]}" | median)
  target=$(awk -v b="$base" 'BEGIN { printf "%.2f", b / 4 }')
  row "one world turn, $size x $size (${runs[now.$size.people]} people)" "$now ms" "$base ms" "<= $target ms" \
    "$(verdict "$now" "$target") ($(awk -v a="$now" -v b="$base" 'BEGIN { printf "%.2fx", a / b }'))"
done
now=$(echo "${runs[now.12.total]}" | median)
base=$(echo "${runs[base.12.total]}" | median)
row "1001 world turns, 12 x 12 (world alone)" "$now s" "$base s" "" ""
row "\"Pass 1000 turns\", 12 x 12, the window's command" "$(awk -v a="$pass_wall" 'BEGIN { printf "%.2f s", a / 1000 }')" "" \
  "< 4 s" "$(verdict "$pass_wall" 3999.999)"
row "one walked step, key to redrawn HUD (CPU, pause not counted)" "$step_cpu ms" "" "< 25 ms" \
  "$(verdict "$step_cpu" 24.999) (wall $step_wall ms)"
echo "machine: $(nproc) cores; load average at the runs' starts: ${loads[*]}"
