#!/usr/bin/env bash
# Runs the benchmark suite with interleaved repetitions, pinned to one CPU
# where possible, and prints six markdown tables of medians and ratios to
# CGAL: the predicates (inlined and out of line), what the call of one
# costs, the filter (NUXExpFilter::Sign) on random inputs and on exact
# degeneracies, the filter beside its peers on those and on translated
# boxes, the operators with the guard, and a guard per evaluation at every
# code placement (a run of its own, fewer repetitions).
#   bench/run_benchmarks.sh [--into BLOCK] path/to/nuxexp_benchmarks [repetitions]
# --into BLOCK writes the tables into that block of docs/performance.md
# instead of printing them (bench/page_blocks.sh), e.g. --into
# gcc-O2-nuxexp_benchmarks; --page PAGE into another page.
# NUXEXP_BENCH_CPU names the CPU to pin to (1 unless set), to keep a run
# away from other work on a shared machine;
# NUXEXP_BENCH_FILTER, a regular expression, runs only the benchmarks that
# match it, and then not the placements.
set -euo pipefail
bench_dir=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_blocks.sh
source "$bench_dir/page_blocks.sh"
page_options "$bench_dir/../docs/performance.md" "$@"
shift "$page_options_used"
binary=${1:?usage: run_benchmarks.sh [--into BLOCK] [--page PAGE] BENCHMARK_BINARY [REPETITIONS]}
repetitions=${2:-15}
json=$(mktemp)
placements_json=$(mktemp)
trap 'rm -f "$json" "$placements_json"' EXIT

cpu=${NUXEXP_BENCH_CPU:-1}
pin=()
if command -v taskset >/dev/null && taskset -c "$cpu" true 2>/dev/null; then
  pin=(taskset -c "$cpu")
fi
"${pin[@]}" "$binary" --benchmark_repetitions="$repetitions" \
  --benchmark_filter="${NUXEXP_BENCH_FILTER:--Placement_}" \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.05 \
  --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out="$json" \
  --benchmark_out_format=json >/dev/null
if [[ -z ${NUXEXP_BENCH_FILTER:-} ]]; then
  "${pin[@]}" "$binary" --benchmark_repetitions=3 --benchmark_filter=Placement_ \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.02 \
    --benchmark_report_aggregates_only=true --benchmark_format=json \
    --benchmark_out="$placements_json" --benchmark_out_format=json >/dev/null
fi

order=$("$binary" --benchmark_list_tests=true)
python3 - "$json" "$order" "$(basename "$binary")" "$placements_json" "${pin[*]:-unpinned}" <<'PY' | write_tables
import json, os, re, statistics, sys

def medians(path):
    benchmarks = json.load(open(path))["benchmarks"]
    found = {b["run_name"]: b["real_time"] for b in benchmarks
             if b.get("aggregate_name") == "median"}
    # A single repetition reports no aggregates.
    return found or {b["run_name"]: b["real_time"] for b in benchmarks}

data = json.load(open(sys.argv[1]))
order = sys.argv[2].splitlines()
median = medians(sys.argv[1])
ctx = data["context"]
repetitions = data["benchmarks"][0].get("repetitions", "?")
print(f"`{sys.argv[3]}` ({sys.argv[5]}): {ctx['num_cpus']} CPUs at {ctx['mhz_per_cpu']} MHz; medians of "
      f"{repetitions} interleaved repetitions in one run; ns per evaluation, and the ratio "
      "to CGAL's time.", end=" ")
# The processor, as /proc/cpuinfo names it: the same code can be fast on one
# and fall off a cliff on another.
cpu = {}
try:
    for line in open("/proc/cpuinfo"):
        key, _, value = line.partition(":")
        cpu.setdefault(key.strip(), value.strip())
except OSError:
    pass
if cpu:
    print(f"Processor: {cpu.get('model name', '?')}, family {cpu.get('cpu family', '?')}, "
          f"model {cpu.get('model', '?')}.", end="")
print("\n")

def cell(name, peer=None):
    if name not in median:
        return ""
    ns = median[name]
    if peer in median:
        return f"{ns:.2f} ({ns / median[peer]:.2f}x)"
    return f"{ns:.2f}"

# The mode-free back end's rows: rounded by error-free transformations, or in
# a build for AVX-512F by the instructions themselves ("NUXExpStatic").
mode_free = "NUXExpStatic" if any("NUXExpStatic" in n for n in order) else "NUXExpModeFree"
mode_free_label = "mode-free, static rounding" if mode_free == "NUXExpStatic" else "mode-free"

# The predicates, one template over the number type each, as formulas:
# inlined into the loop, and as a function of their own ("out of line").
predicates = ("Orient2d", "Orient2dCompound", "InCircle", "Orient3d", "InSphere")
def ratio(numerator, denominator):
    if numerator in median and denominator in median:
        return f"{median[numerator] / median[denominator]:.2f}x"
    return ""

# Beside the mode-free rows, their peer: CGAL widened to nearest
# (CGAL_ALWAYS_ROUND_TO_NEAREST, "CGALWidened"), and the mode-free rows over
# the hardware form's (header-only), what the mode-free back end costs.
print(f"| predicate | double | CGAL | header-only | compiled | {mode_free_label} | CGAL widened | "
      f"{mode_free_label} / header-only | Boost default |")
print("|---|---:|---:|---:|---:|---:|---:|---:|---:|")
for predicate in predicates:
    for reach, label in (("", predicate), ("_OutOfLine", f"{predicate}, out of line")):
        cgal = f"BM_{predicate}_CGAL{reach}"
        print(f"| {label} | {cell(f'BM_{predicate}_Double{reach}', cgal)} | {cell(cgal)} | "
              f"{cell(f'BM_{predicate}_NUXExpHeaderOnly{reach}', cgal)} | "
              f"{cell(f'BM_{predicate}_NUXExp{reach}', cgal)} | "
              f"{cell(f'BM_{predicate}_{mode_free}{reach}', cgal)} | "
              f"{cell(f'BM_{predicate}_CGALWidened{reach}', cgal)} | "
              f"{ratio(f'BM_{predicate}_{mode_free}{reach}', f'BM_{predicate}_NUXExpHeaderOnly{reach}')} | "
              f"{cell(f'BM_{predicate}_BoostDefault{reach}', cgal)} |")
print()

# What the call of a predicate costs: out of line over inlined, per form;
# and what the formula costs over the compound spelling.
forms = ("CGAL", "NUXExpHeaderOnly", "NUXExp")
print("| out of line / inlined | CGAL | header-only | compiled |")
print("|---|---:|---:|---:|")
for predicate in predicates:
    print(f"| {predicate} | " + " | ".join(
        ratio(f"BM_{predicate}_{form}_OutOfLine", f"BM_{predicate}_{form}") for form in forms) + " |")
for reach, label in (("", "inlined"), ("_OutOfLine", "out of line")):
    print(f"| orient2d formula / compound, {label} | " + " | ".join(
        ratio(f"BM_Orient2d_{form}{reach}", f"BM_Orient2dCompound_{form}{reach}")
        for form in forms) + " |")
print()

# The filter, NUXExpFilter::Sign ("Filter<form>"), on the random point sets
# and on exact degeneracies (every evaluation takes its second pass), beside
# the same formula in plain double, CGAL with one protector around the loop
# and with one per evaluation, CGAL widened, and this form's operators with a
# guard per evaluation; each ratio is Sign's time over the other's.
filter_forms = (("header-only", "NUXExpHeaderOnly"), ("compiled", "NUXExp"),
                (mode_free_label, mode_free))
print("The filter, NUXExpFilter::Sign: ns per evaluation, and Sign's time over each other's.\n")
print("| predicate | inputs | form | Sign | double | CGAL | CGAL, a protector per evaluation | "
      "operators, a guard per evaluation | Sign / CGAL | Sign / double | "
      "Sign / CGAL with a protector per evaluation | Sign / CGAL widened | "
      "Sign / operators with a guard per evaluation |")
print("|---|---|---|" + "---:|" * 10)
for predicate in ("Orient2d", "InCircle", "Orient3d", "InSphere"):
    for inputs, suffix in (("random", ""), ("degenerate", "_Degenerate")):
        for label, form in filter_forms:
            sign = f"BM_{predicate}_Filter{form}{suffix}"
            if sign not in median:
                continue
            double = f"BM_{predicate}_Double{suffix}"
            cgal = f"BM_{predicate}_CGAL{suffix}"
            cgal_each = f"BM_{predicate}_CGAL_GuardPerEvaluation{suffix}"
            widened = f"BM_{predicate}_CGALWidened{suffix}"
            guarded = f"BM_{predicate}_{form}_GuardPerEvaluation{suffix}"
            print(f"| {predicate} | {inputs} | {label} | {cell(sign)} | {cell(double)} | "
                  f"{cell(cgal)} | {cell(cgal_each)} | {cell(guarded)} | {ratio(sign, cgal)} | "
                  f"{ratio(sign, double)} | {ratio(sign, cgal_each)} | {ratio(sign, widened)} | "
                  f"{ratio(sign, guarded)} |")
print()

# The filter beside what users run instead, on the random point sets, on each
# translated box (BenchmarkPoints.h, found in the suite's names) and on the
# exact degeneracies: Sign in each form; CGAL with one protector around the
# loop and with one per evaluation, what each call of its filtered
# predicates constructs; the static filter of Shewchuk's predicates, its
# fast path only (it leaves every degeneracy to a later stage, whose cost is
# not here); and plain double. Each ratio is to CGAL with one protector.
def box_label(suffix):
    def power(spelled):
        if spelled == "1":
            return "1"
        return "2^" + spelled[1:].replace("p", "").replace("m", "-")
    m = re.fullmatch(r"_At(2p\d+)_Side(1|2[pm]\d+)", suffix)
    corner = power(m.group(1))
    return f"random in [{corner}, {corner} + {power(m.group(2))})"

boxes = []
for name in order:
    m = re.search(r"_At2p\d+_Side\w+$", name)
    if m and m.group(0) not in boxes:
        boxes.append(m.group(0))
inputs = [("random in [-1, 1)", "")] + [(box_label(b), b) for b in boxes] + \
    [("degenerate", "_Degenerate")]
print("The filter beside its peers: ns per evaluation, and the ratio to CGAL's time with one "
      "protector around the loop.\n")
print(f"| predicate | inputs | Sign, header-only | Sign, compiled | Sign, {mode_free_label} | CGAL | "
      "CGAL, a protector per evaluation | static filter | double | "
      "Sign, header-only / static filter |")
print("|---|---|" + "---:|" * 8)
for predicate in ("Orient2d", "InCircle", "Orient3d", "InSphere"):
    for label, suffix in inputs:
        cgal = f"BM_{predicate}_CGAL{suffix}"
        sign = f"BM_{predicate}_FilterNUXExpHeaderOnly{suffix}"
        static = f"BM_{predicate}_StaticFilter{suffix}"
        cells = [cell(sign, cgal), cell(f"BM_{predicate}_FilterNUXExp{suffix}", cgal),
                 cell(f"BM_{predicate}_Filter{mode_free}{suffix}", cgal), cell(cgal),
                 cell(f"BM_{predicate}_CGAL_GuardPerEvaluation{suffix}", cgal), cell(static, cgal),
                 cell(f"BM_{predicate}_Double{suffix}", cgal), ratio(sign, static)]
        print(f"| {predicate} | {label} | " + " | ".join(cells) + " |")
print()

# The operators, the guard and the mode, in the order of the suite.
print(f"| operation | CGAL | header-only | compiled | {mode_free_label} | CGAL widened |")
print("|---|---:|---:|---:|---:|---:|")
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
          f"{cell(pattern.format(mode_free), cgal)} | "
          f"{cell(pattern.format('CGALWidened'), cgal)} |")
for name in order:
    if name.startswith("BM_ReadMode_") and name in median:
        print(f"| read the mode: {name.removeprefix('BM_ReadMode_')} |  | {cell(name)} |  |  |  |")

# A guard per evaluation at every placement: for each kernel and form, the
# mean over the placements (and its ratio to CGAL's mean), then the slowest
# placement over the fastest.
if os.path.getsize(sys.argv[4]) == 0:
    sys.exit(0)
placed = {}
for name, ns in medians(sys.argv[4]).items():
    m = re.fullmatch(r"Placement_(\w+?)_(CGAL|NUXExpHeaderOnly|NUXExpStatic|NUXExp)/(\d+)", name)
    if m:
        placed.setdefault((m.group(1), m.group(2)), []).append(ns)
print("\nA guard per evaluation (orient2d), each kernel at "
      f"{max((len(v) for v in placed.values()), default=0)} code placements, medians of 3 "
      "interleaved repetitions: mean ns over the placements (ratio to CGAL's mean), "
      "then the slowest placement over the fastest.\n")
placed_forms = ["CGAL", "NUXExpHeaderOnly", "NUXExp"]
header = "| kernel | CGAL | header-only | compiled |"
if any(form == "NUXExpStatic" for _, form in placed):
    placed_forms.append("NUXExpStatic")
    header += " mode-free, static rounding |"
print(header)
print("|---|" + "---:|" * len(placed_forms))
for kernel in ("Formula", "Compound", "PredicateCalledInsideGuard", "GuardInCalledFunction",
               "Switch"):
    cgal = placed.get((kernel, "CGAL"))
    cells = []
    for form in placed_forms:
        times = placed.get((kernel, form))
        if not times:
            cells.append("")
            continue
        mean = statistics.mean(times)
        ratio = f" ({mean / statistics.mean(cgal):.2f}x)" if cgal and form != "CGAL" else ""
        cells.append(f"{mean:.2f}{ratio}, worst {max(times) / min(times):.1f}x")
    label = {"Switch": "the switch alone (CGAL: its protector)"}.get(kernel, kernel)
    print(f"| {label} | " + " | ".join(cells) + " |")
PY
