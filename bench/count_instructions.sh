#!/usr/bin/env bash
# Counts the instructions of each predicate's fast path in a benchmark
# binary, for this library's forms (in nuxexp_benchmarks_avx512f also the
# mode-free back end that the instructions round; the error-free one is not
# flattened into its predicates, see BenchmarkData.h) and for CGAL: the
# predicate as a function of its own (the benchmarks' OutOfLine), from its
# entry to its first return, which is where GCC and clang lay the path
# that takes no rare branch (GCC moves the rare ones to a .cold part, clang
# after the return). A count is exact where timings on a shared machine
# are not. The same, in a table of its own, for the first pass of
# NUXExpFilter::Sign on each predicate.
# clang flattens one level only: the helpers of the larger predicates
# (Det3, the lifted rows) can stay calls of their own, and are not counted.
#   bench/count_instructions.sh [--into BLOCK] path/to/nuxexp_benchmarks
# --into BLOCK writes the tables into that block of docs/instructions.md
# instead of printing them (bench/page_blocks.sh), e.g. --into
# instructions-gcc-O2-nuxexp_benchmarks; --page PAGE into another page.
set -euo pipefail
bench_dir=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/page_blocks.sh
source "$bench_dir/page_blocks.sh"
page_options "$bench_dir/../docs/instructions.md" "$@"
shift "$page_options_used"
binary=${1:?usage: count_instructions.sh [--into BLOCK] [--page PAGE] BENCHMARK_BINARY}
objdump -d --no-show-raw-insn -C "$binary" | python3 -c '
import re, sys

functions, name = {}, None
for line in sys.stdin:
    m = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
    if m:
        # Header-only code built for more than the baseline has a namespace
        # of its instruction set (NUXExpIsa<levels>) below that of its form.
        name = re.sub(r"NUXExpIsa[0-9]+::", "", m.group(1))
        functions[name] = []
        continue
    m = re.match(r"^\s+[0-9a-f]+:\s+(\S+)\s*(.*)$", line)
    if m and name is not None:
        functions[name].append((m.group(1), m.group(2)))

def fast_path(instructions):
    for index, (mnemonic, _) in enumerate(instructions):
        if mnemonic.startswith("ret"):
            return instructions[:index + 1]
    return instructions

def followed(body):
    """Where the compiler made the function a jump to a copy of its own,
    after loading an argument or none (clang leaves the flattened first
    pass a function of its own, reached by lea and jmp), the instructions
    before the jump and the path of that copy."""
    code = [(m, a) for m, a in body if not m.startswith("nop")]
    if code and len(code) <= 3 and code[-1][0] == "jmp":
        target = re.search(r"<(.*)>", code[-1][1])
        if target and target.group(1) in functions:
            return code[:-1] + fast_path(functions[target.group(1)])
    return body

arithmetic = re.compile(r"^v?(add|sub|mul|div|min|max|sqrt)[sp]d$")
shuffles = re.compile(r"^v?(unpck[lh]p[sd]|shufp[sd]|movddup|pshufd|punpck\w+|movhlps|movlhps|"
                      r"perm\w+|blendv?p[sd]|xorp[sd]|andn?p[sd]|orp[sd]|pxor|pandn?|por)$")
columns = (("instructions to ret", lambda m, a: True),
           ("floating-point arithmetic", lambda m, a: arithmetic.match(m)),
           ("shuffles, sign flips and masks", lambda m, a: shuffles.match(m)),
           ("stack loads and stores", lambda m, a: "(%rsp)" in a or "(%rbp)" in a),
           ("conditional branches", lambda m, a: m.startswith("j") and m != "jmp"))
forms = (("header-only", "NUXExpHeaderOnly::NUXExpInterval"), ("compiled", "NUXExpInterval"),
         ("static rounding", "NUXExpHeaderOnlyStaticRounding::NUXExpInterval"),
         ("CGAL", "CGAL::Interval_nt<false>"))
predicates = ("nuxexp_examples::Orient2dDeterminant", "(anonymous namespace)::Orient2dCompoundDeterminant",
              "nuxexp_examples::InCircleDeterminant", "nuxexp_examples::Orient3dDeterminant",
              "nuxexp_examples::InSphereDeterminant")
print("| predicate | form | " + " | ".join(c for c, _ in columns) + " |")
print("|---|---|" + "---:|" * len(columns))
for predicate in predicates:
    for form, number in forms:
        # The demangler closes nested template arguments as "> >".
        close = " >" if number.endswith(">") else ">"
        prefix = f"auto (anonymous namespace)::OutOfLine<&({number} {predicate}<{number}{close}("
        found = [n for n in functions if n.startswith(prefix) and "[clone" not in n]
        if not found:
            continue
        body = followed(fast_path(functions[found[0]]))
        counts = [sum(1 for m, a in body if test(m, a)) for _, test in columns]
        label = predicate.split("::")[-1].removesuffix("Determinant")
        print(f"| {label} | {form} | " + " | ".join(str(c) for c in counts) + " |")

# The filter, NUXExpFilter::Sign, as a function of its coordinates (the
# benchmarks FilterSign out of line): its first pass, from the entry to the
# first return, which is where the first pass returns a sign it decided (the
# second pass is a call of its own, out of line and cold), beside CGAL above.
print()
print("| NUXExpFilter::Sign, first pass | form | " + " | ".join(c for c, _ in columns) + " |")
print("|---|---|" + "---:|" * len(columns))
filter_forms = (("header-only", "NUXExpHeaderOnly::NUXExpFilter"),
                ("compiled", "NUXExpFilter"),
                ("mode-free", "NUXExpHeaderOnlyModeFree::NUXExpFilter"),
                ("static rounding", "NUXExpHeaderOnlyStaticRounding::NUXExpFilter"))
for formula in ("kOrient2d", "kInCircle", "kOrient3d", "kInSphere"):
    for form, number in filter_forms:
        prefix = ("auto (anonymous namespace)::OutOfLine<&(int (anonymous namespace)::FilterSign<"
                  f"{number}, nuxexp_examples::{formula},")
        found = [n for n in functions if n.startswith(prefix) and "[clone" not in n]
        if not found:
            continue
        body = followed(fast_path(functions[found[0]]))
        counts = [sum(1 for m, a in body if test(m, a)) for _, test in columns]
        label = formula.removeprefix("k")
        print(f"| {label} | {form} | " + " | ".join(str(c) for c in counts) + " |")
' | write_tables
