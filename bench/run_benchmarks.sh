#!/usr/bin/env bash
# Runs the benchmark suite with interleaved repetitions, pinned to one CPU
# where possible, and prints a markdown table of medians and ratios to the
# peers.
#   bench/run_benchmarks.sh path/to/nuxexp_benchmarks [repetitions]
set -euo pipefail
binary=${1:?usage: run_benchmarks.sh BENCHMARK_BINARY [REPETITIONS]}
repetitions=${2:-15}
json=$(mktemp)
trap 'rm -f "$json"' EXIT

pin=()
if command -v taskset >/dev/null && taskset -c 1 true 2>/dev/null; then pin=(taskset -c 1); fi
"${pin[@]}" "$binary" --benchmark_repetitions="$repetitions" \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
  --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out="$json" \
  --benchmark_out_format=json >/dev/null

order=$("$binary" --benchmark_list_tests=true)
python3 - "$json" "$order" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
order = sys.argv[2].splitlines()
median = {b["run_name"]: b["real_time"] for b in data["benchmarks"]
          if b.get("aggregate_name") == "median"}
ctx = data["context"]
repetitions = data["benchmarks"][0].get("repetitions", "?")
print(f"{ctx['num_cpus']} CPUs at {ctx['mhz_per_cpu']} MHz; medians of {repetitions} "
      "interleaved repetitions in one run; ns per call.\n")
print("| benchmark | mode | ns | vs CGAL (same workload) | vs Boost default |")
print("|---|---|---:|---:|---:|")

def row(name, mode):
    ns = median[name]
    vs_cgal = vs_boost = ""
    tag = "_NUXExpHeaderOnly" if mode == "header-only" else "_NUXExp"
    if mode:
        cgal = median.get(name.replace(tag, "_CGAL"))
        boost = median.get(name.split(tag)[0] + "_BoostDefault")
        if cgal:
            vs_cgal = f"{ns / cgal:.2f}x CGAL's time"
        if boost and name.endswith(tag):
            vs_boost = f"{boost / ns:.1f}x faster"
    label = name.removeprefix("BM_").replace(tag, "_NUXExp") if mode else name.removeprefix("BM_")
    print(f"| {label} | {mode} | {ns:.2f} | {vs_cgal} | {vs_boost} |")

# Each of the library's rows is followed by its header-only twin, from the
# same run.
for name in order:
    if name not in median or "_NUXExpHeaderOnly" in name:
        continue
    if "_NUXExp" in name:
        row(name, "compiled")
        twin = name.replace("_NUXExp", "_NUXExpHeaderOnly", 1)
        if twin in median:
            row(twin, "header-only")
    else:
        row(name, "")
PY
