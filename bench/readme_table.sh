#!/usr/bin/env bash
# The README's table of the two forms, from the g++ -O2 run that
# docs/performance.md holds (its block gcc-O2-nuxexp_benchmarks, written by
# bench/run_benchmarks.sh), so that the README copies no number by hand:
# orient2d against CGAL's Interval_nt with one protector around the loop,
# through NUXExpFilter::Sign and through the operator form (as its formula,
# and with compound operators), in each form, and the processor of the run.
#   bench/readme_table.sh [--into readme-forms] [--page README.md]
#   bench/readme_table.sh --check    # fails if the README's block is not that
set -euo pipefail
bench_dir=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$bench_dir")
# shellcheck source=bench/page_blocks.sh
source "$bench_dir/page_blocks.sh"
check=false
if [[ ${1:-} == --check ]]; then
  check=true
  shift
fi
page_options "$source_dir/README.md" "$@"

tables=$(python3 - "$source_dir/docs/performance.md" <<'PYTHON'
import re, sys

text = open(sys.argv[1], encoding="utf-8").read()
block = re.search(r"<!-- BEGIN gcc-O2-nuxexp_benchmarks -->\n(.*?)<!-- END", text, re.S).group(1)

def rows(header_start):
    """The rows of the block's table whose header starts so, by their cells."""
    lines = block.split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith(header_start))
    header = [c.strip() for c in lines[start].strip("|").split("|")]
    found = []
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        found.append(dict(zip(header, (c.strip() for c in line.strip("|").split("|")))))
    return found

def ratio(cell):
    """"11.04 (2.47x)" -> "2.47x"."""
    return re.search(r"\(([0-9.]+x)\)", cell).group(1)

predicates = {row["predicate"]: row for row in rows("| predicate | double |")}
sign = {row["form"]: row["Sign / CGAL"] for row in rows("| predicate | inputs | form | Sign |")
        if row["predicate"] == "Orient2d" and row["inputs"] == "random"}
processor = re.search(r"Processor: ([^.\n]*)", block).group(1)

def cells(form):
    return (f"{sign[form]}; {ratio(predicates['Orient2d'][form])}; "
            f"{ratio(predicates['Orient2dCompound'][form])} its time")

print("| | compiled (the default) | header-only |")
print("|---|---|---|")
print("| you ship | `libNUXExpIntervalArithmetic.so.1` or the DLL | nothing |")
print("| interface | a stable export table and SONAME; any C++ compiler can call it "
      "| compiled by your compiler: g++ or clang (clang-cl too), which the vector extensions need |")
print("| orient2d on random points vs CGAL's inline `Interval_nt` with one protector around "
      "the loop, g++ -O2: `NUXExpFilter::Sign`; the operator form as its formula; "
      f"with compound operators | {cells('compiled')} | {cells('header-only')} |")
print()
print(f"From one run on an {processor} ([Performance](docs/performance.md), whose "
      "block `gcc-O2-nuxexp_benchmarks` `bench/readme_table.sh` reads).")
PYTHON
)

if $check; then
  python3 - "$tables_page" "$tables" <<'PYTHON'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
found = re.search(r"<!-- BEGIN readme-forms -->\n\n(.*?)\n\n<!-- END readme-forms -->", text, re.S)
if not found or found.group(1) != sys.argv[2].strip("\n"):
    sys.exit(f"{sys.argv[1]}: the block readme-forms is not what bench/readme_table.sh derives "
             "from docs/performance.md; run bench/readme_table.sh --into readme-forms")
print("the README's figures are those of docs/performance.md")
PYTHON
  exit
fi
tables_block=${tables_block:-}
echo "$tables" | write_tables
