#!/usr/bin/env bash
# The tables of `make bench`, from the benchmarks' outputs:
#   scripts/bench-tables.sh <g++ benchmark build> <clang++ benchmark build> [<Windows benchmark build>
#                           [<Linux build of bench_press>]]
set -euo pipefail
gcc_dir=$1
clang_dir=$2
windows_dir=${3:-}

# counter NAME: the value of a Google Benchmark counter on the current line (k and M expanded).
awk_lib='
function counter(name,   i, kv, v) {
  for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) {
    split($i, kv, "="); v = kv[2]
    if (v ~ /k$/) return substr(v, 1, length(v) - 1) * 1000
    if (v ~ /M$/) return substr(v, 1, length(v) - 1) * 1000000
    return v + 0
  }
  return -1
}'

echo
echo "Bubble method on the first sequence: ns per comparison, beside three anchors compiled apart with"
echo "their loops placed as the method's (goal: ratio to the fastest anchor <= 1.05)"
printf '  %-9s %8s %9s %9s %12s %10s\n' compiler bubble textbook register branch-free ratio
for pair in "g++:$gcc_dir" "clang++:$clang_dir"; do
  f=${pair#*:}/bench/bench_sortrace.txt
  [ -f "$f" ] || continue
  awk -v c="${pair%%:*}" "$awk_lib"'
    /^BubbleMethodBesideAnchors/ {
      printf "  %-9s %8.3f %9.3f %9.3f %12.3f %10.3f\n", c, counter("bubble_ns_per_cmp"), counter("textbook_ns_per_cmp"),
        counter("register_ns_per_cmp"), counter("branchfree_ns_per_cmp"), counter("ratio") }' "$f"
done

echo
echo "Window part of each sortrace handler: thread CPU ms (goal: <= 1 ms)"
printf '  %-16s %8s %12s %8s\n' handler total "cell writes" paint
awk "$awk_lib"'
  /WindowPart\/manual_time/ {
    name = $1; sub(/WindowPart.*/, "", name)
    printf "  %-16s %8.3f %12.3f %8.3f\n", name, $2 * ($3 == "us" ? 0.001 : 1), counter("writes_ms"), counter("paint_ms") }' \
  "$gcc_dir/bench/bench_sortrace.txt"

echo
echo "Start-up beside a bare one-button Qt window, medians of 15 pairs (goals: time <= 1.2, peak RSS <= 1.10)"
printf '  %-10s %16s %9s %11s %14s %9s %10s\n' program "first paint ms" "bare ms" "time ratio" "peak RSS MiB" "bare MiB" "RSS ratio"
awk "$awk_lib"'
  /^FirstPaintBesideBareWindow\// {
    split($1, part, "/")
    printf "  %-10s %16.0f %9.0f %11.2f %14.1f %9.1f %10.3f\n", part[2], counter("ms"), counter("bare_ms"),
      counter("time_ratio"), counter("MiB"), counter("bare_MiB"), counter("rss_ratio") }' \
  "$gcc_dir/bench/bench_startup.txt"

if grep -q '^WineFirstPaintBesideBareWindow/' "$gcc_dir/bench/bench_startup.txt"; then
  echo
  echo "Start-up under Wine beside a bare Win32 window of the same size, the shipped (stripped) programs,"
  echo "medians of 15 pairs (goal: time <= 1.2)"
  printf '  %-10s %16s %9s %11s %14s %9s\n' program "first paint ms" "bare ms" "time ratio" "peak RSS MiB" "bare MiB"
  awk "$awk_lib"'
    /^WineFirstPaintBesideBareWindow\// {
      split($1, part, "/")
      if ($0 ~ /ERROR OCCURRED/) { sub(/.*ERROR OCCURRED: */, ""); printf "  %-10s %s\n", part[2], $0; next }
      printf "  %-10s %16.0f %9.0f %11.2f %14.1f %9.1f\n", part[2], counter("ms"), counter("bare_ms"),
        counter("time_ratio"), counter("MiB"), counter("bare_MiB") }' \
    "$gcc_dir/bench/bench_startup.txt"
fi

[ -n "$windows_dir" ] || exit 0
echo
echo "Bubble method and fill, the Linux build beside the Windows build under Wine (bench_cores): thread CPU"
echo "time, the fastest of 5 batches each of at least a second and of 100 steps of the clock; the bubble"
echo "method's own ratio, to the register anchor of its build, is the goal (<= 1.05 on each system)"
printf '  %-8s %10s %10s %10s %10s %10s %12s %12s\n' build "clock ms" "bubble ns" "register ns" "textbook ns" \
  "to register" "fill mid ms" "fill corner ms"
awk '
  FNR == 1 { file++ }
  { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[file, kv[1]] = kv[2] } }
  END {
    split("Linux Windows", name, " ")
    for (f = 1; f <= 2; f++)
      printf "  %-8s %10.4f %10.3f %10.3f %10.3f %10.3f %12.2f %12.2f\n", name[f], v[f, "clock_step_ms"],
        v[f, "bubble_ns_per_cmp"], v[f, "register_ns_per_cmp"], v[f, "textbook_ns_per_cmp"],
        v[f, "bubble_ns_per_cmp"] / v[f, "register_ns_per_cmp"], v[f, "fill_middle_ms"], v[f, "fill_corner_ms"]
    printf "  %-8s %10s %10.3f %10.3f %10.3f %10s %12.3f %12.3f\n", "Win/Lin", "", v[2, "bubble_ns_per_cmp"] / v[1, "bubble_ns_per_cmp"],
      v[2, "register_ns_per_cmp"] / v[1, "register_ns_per_cmp"], v[2, "textbook_ns_per_cmp"] / v[1, "textbook_ns_per_cmp"], "",
      v[2, "fill_middle_ms"] / v[1, "fill_middle_ms"], v[2, "fill_corner_ms"] / v[1, "fill_corner_ms"]
  }' "$gcc_dir/bench/bench_cores.txt" "$windows_dir/bench/bench_cores.txt"

press_dir=${4:-}
[ -n "$press_dir" ] && [ -f "$press_dir/press/bench_press.txt" ] && [ -f "$windows_dir/press/bench_press.txt" ] || exit 0
echo
echo "inkpour's right press through the real window on one Xvfb, wall time: the scan, the fill with its 167"
echo "repaints through the real image control, the count and the window's repaint (bench_press); of 41"
echo "presses each, the median and the fastest, in each of 3 rounds taken in turn"
printf '  %-8s %24s %24s\n' build "median ms per round" "fastest ms per round"
for pair in "Linux:$press_dir" "Windows:$windows_dir"; do
  awk -v b="${pair%%:*}" '
    { for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
      m = m sprintf(" %7.2f", v["press_median_ms"]); f = f sprintf(" %7.2f", v["press_fastest_ms"]) }
    END { printf "  %-8s %24s %24s\n", b, m, f }' "${pair#*:}/press/bench_press.txt"
done

