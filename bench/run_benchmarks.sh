#!/usr/bin/env bash
# Runs the benchmark suite with interleaved repetitions, pinned to one CPU
# where possible, and prints two markdown tables of medians and ratios to
# CGAL: the predicates, and the operators with the guard.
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
python3 - "$json" "$order" "$(basename "$binary")" <<'PY'
import json, re, sys
data = json.load(open(sys.argv[1]))
order = sys.argv[2].splitlines()
median = {b["run_name"]: b["real_time"] for b in data["benchmarks"]
          if b.get("aggregate_name") == "median"}
if not median:  # a single repetition reports no aggregates
    median = {b["run_name"]: b["real_time"] for b in data["benchmarks"]}
ctx = data["context"]
repetitions = data["benchmarks"][0].get("repetitions", "?")
print(f"`{sys.argv[3]}`: {ctx['num_cpus']} CPUs at {ctx['mhz_per_cpu']} MHz; medians of "
      f"{repetitions} interleaved repetitions in one run; ns per evaluation, and the ratio "
      "to CGAL's time.\n")

def cell(name, peer=None):
    if name not in median:
        return ""
    ns = median[name]
    if peer in median:
        return f"{ns:.2f} ({ns / median[peer]:.2f}x)"
    return f"{ns:.2f}"

# The predicates, one template over the number type each, as formulas.
print("| predicate | double | CGAL | header-only | compiled | mode-free | Boost default |")
print("|---|---:|---:|---:|---:|---:|---:|")
for predicate in ("Orient2d", "Orient2dCompound", "InCircle", "Orient3d", "InSphere"):
    cgal = f"BM_{predicate}_CGAL"
    print(f"| {predicate} | {cell(f'BM_{predicate}_Double', cgal)} | {cell(cgal)} | "
          f"{cell(f'BM_{predicate}_NUXExpHeaderOnly', cgal)} | "
          f"{cell(f'BM_{predicate}_NUXExp', cgal)} | {cell(f'BM_{predicate}_NUXExpModeFree', cgal)} | "
          f"{cell(f'BM_{predicate}_BoostDefault', cgal)} |")
print()

# The operators, the guard and the mode, in the order of the suite.
print("| operation | CGAL | header-only | compiled | mode-free |")
print("|---|---:|---:|---:|---:|")
rows = [("Orient2d, a guard per evaluation", "BM_Orient2d_{}_GuardPerEvaluation"),
        ("Orient2d, a nested guard per evaluation", "BM_Orient2d_{}_NestedGuardPerEvaluation")]
for name in order:
    m = re.fullmatch(r"Operator_NUXExp/(.*)", name)
    if m:
        rows.append((m.group(1), "Operator_{}/" + m.group(1)))
    m = re.fullmatch(r"BM_(Guard|SetMinusInfinityMode_AlreadyInForce|SetModes_Changing|"
                     r"CheckRoundingForInterval_Quiet)_NUXExp", name)
    if m:
        rows.append((m.group(1).replace("_", " "), "BM_" + m.group(1) + "_{}"))
for label, pattern in rows:
    cgal = pattern.format("CGAL")
    print(f"| {label} | {cell(cgal)} | {cell(pattern.format('NUXExpHeaderOnly'), cgal)} | "
          f"{cell(pattern.format('NUXExp'), cgal)} | "
          f"{cell(pattern.format('NUXExpModeFree'), cgal)} |")
for name in order:
    if name.startswith("BM_ReadMode_") and name in median:
        print(f"| read the mode: {name.removeprefix('BM_ReadMode_')} |  | {cell(name)} |  |  |")
PY
