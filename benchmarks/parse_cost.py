#!/usr/bin/env python3
"""How far real files stay below the allowances of one parse and of the analyses.

A parse is abandoned (ValueError "tree-sitter failed to parse source") when it
goes past its allowance of any measure it counts: progress calls, bytes the
runtime allocates, bytes it holds at once, and the work of the runtime's own
loops (bytes lexed, subtrees compared, children summarized, stack steps,
table lookups, version steps), each so much per source byte plus a fixed
amount; its CPU time backs them up, far out. The analyses that follow it are refused past their
allowance of steps of work, also so much per byte plus a fixed amount. This
script builds benchmarks/parse_cost.cpp, a program that parses through the
module's own parse path, runs the analyses of the four tree-based functions and
reports what each used, runs it over every file of the corpus folders, and
prints per language key the highest use of each measure per source byte (over
files of 4 kB or more) and the smallest margin (allowance / use), the file
closest to each allowance, then the same for the steps of each analysis. It
fails when a file is refused, or when one takes a twentieth of the CPU-time
backstop. Files of --hostile folders may be refused: it prints how their
parses ended, and fails when one takes a twentieth of the backstop.

    python benchmarks/parse_cost.py --corpus ~/.cache/velbrook-corpus \\
        --corpus ~/.cache/velbrook-corpus-large [--hostile tests/fuzz/regressions] [--build build/parse-cost]

With --runs it builds, for each key, sources with a run of N like lines (comment
lines, string lines, erroneous lines, ...) where a grammar's scanner may read
the rest of the run again at each line, and prints their lexed bytes per source
byte at each N and the growth per doubling of N: about 1 where the lexing is
linear, about 2 where it grows with the square of the run. Refusals are shown,
not failed on.

    python benchmarks/parse_cost.py --runs [--build build/parse-cost]

It needs CMake 3.26 or newer and Ninja, on PATH or in this Python's
environment (pip install cmake ninja).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
MIN_RATE_BYTES = 4096


def tool(name, minimum=None):
    """The first of PATH's and this environment's `name` that is new enough."""
    for found in (shutil.which(name), shutil.which(name, path=os.path.join(sys.prefix, "bin"))):
        if not found:
            continue
        if minimum is None:
            return found
        out = subprocess.run([found, "--version"], capture_output=True, text=True).stdout
        version = tuple(int(p) for p in re.search(r"(\d+)\.(\d+)", out).groups())
        if version >= minimum:
            return found
    sys.exit(f"parse_cost.py: no {name}{' %d.%d+' % minimum if minimum else ''} on PATH or in {sys.prefix}")


def build_probe(build):
    cmake, ninja = tool("cmake", (3, 26)), tool("ninja")
    subprocess.run([cmake, "-S", str(ROOT), "-B", build, "-G", "Ninja", f"-DCMAKE_MAKE_PROGRAM={ninja}",
                    "-DCMAKE_BUILD_TYPE=Release", "-DVELBROOK_PARSE_COST=ON",
                    f"-DPython_EXECUTABLE={sys.executable}"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run([cmake, "--build", build, "--target", "parse_cost"], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "parse_cost")


ANALYSES = ("call_edges", "function_fingerprints", "import_sources", "function_cfg")
CPU = "CPU time"
# The counted allowances must stop a parse long before its CPU time comes
# within this share of the backstop.
CPU_MARGIN = 20
# Short column heads of the measures the probe names.
HEADS = {"progress calls": "calls", "allocated bytes": "alloc B", "live bytes": "live B",
         "lexed bytes": "lexed", "compared subtrees": "compared", "summarized children": "summarized",
         "stack steps": "stack", "table lookups": "table", "version steps": "versions", CPU: "CPU ns"}


class Row:
    """One file: its key, path and size, what its parse used and was allowed of each measure,
    its outcome, the analyses' allowance and their steps."""

    def __init__(self, measures, line):
        key, path, size, *numbers, outcome = line.split("\t")
        numbers = list(map(int, numbers))
        n = len(measures)
        self.key, self.path, self.size, self.outcome = key, path, int(size), outcome
        self.used = dict(zip(measures, numbers[0:2 * n:2]))
        self.allowed = dict(zip(measures, numbers[1:2 * n:2]))
        self.work_limit, *self.steps = numbers[2 * n:]

    def rate(self, measure):
        return self.used[measure] / max(self.size, 1)

    def margin(self, measure):
        return self.allowed[measure] / max(self.used[measure], 1)


def measure(probe, files):
    """(measure names, rows)."""
    lines = "".join(f"{key}\t{path}\n" for key, _pref, path, _ext in files)
    out = subprocess.run([probe], input=lines, capture_output=True, text=True, check=True).stdout.splitlines()
    measures = out[0].split("\t")[1:]
    return measures, [Row(measures, line) for line in out[1:]]


def table(title, measures, by_key, cell):
    print(f"\n{title}")
    print(f"{'key':11}" + "".join(f" {HEADS.get(m, m):>10}" for m in measures))
    for key in corpus.KEYS:
        if key in by_key:
            print(f"{key:11}" + "".join(f" {cell(by_key[key], m):>10}" for m in measures))


def near_backstop(rows):
    """The rows whose parse took a CPU_MARGIN-th of the CPU-time backstop, printed."""
    slow = [r for r in rows if r.margin(CPU) < CPU_MARGIN]
    print(f"{len(slow)} within 1/{CPU_MARGIN} of the CPU-time backstop" +
          "".join(f"\n  {r.used[CPU] / 1e6:.0f} ms: {r.key} {r.path}" for r in slow))
    return slow


def report_hostile(rows):
    """Prints how the parses of hostile sources ended; returns the number near the CPU-time backstop."""
    ends = {}
    for r in rows:
        ends[r.outcome] = ends.get(r.outcome, 0) + 1
    worst = max(rows, key=lambda r: r.used[CPU] / r.allowed[CPU])
    print(f"{len(rows)} hostile files: " + ", ".join(f"{n} {end}" for end, n in sorted(ends.items())))
    print(f"  the largest share of the CPU-time backstop: 1/{worst.margin(CPU):.0f},"
          f" {worst.used[CPU] / 1e6:.0f} ms, {worst.key} {worst.size} B {worst.path}")
    return len(near_backstop(rows))


def report(measures, rows):
    """Prints the tables; returns the number of files refused or near the CPU-time backstop."""
    by_key = {}
    for row in rows:
        by_key.setdefault(row.key, []).append(row)
    refused = [r for r in rows if r.outcome != "ok"]
    print(f"{len(rows)} files, {len(refused)} refused" + "".join(f"\n  {r.outcome}: {r.key} {r.path}" for r in refused))
    slow = near_backstop(rows)

    def sized(found):
        return [r for r in found if r.size >= MIN_RATE_BYTES] or found

    table(f"parse: highest use per source byte over files of {MIN_RATE_BYTES} B or more", measures, by_key,
          lambda found, m: f"{max(r.rate(m) for r in sized(found)):.3g}")
    table("parse: smallest margin (allowance / use) over all files", measures, by_key,
          lambda found, m: f"{min(r.margin(m) for r in found):.1f}")
    print("\nfiles closest to an allowance: the smallest margin of each measure")
    for m in measures:
        closest = min(rows, key=lambda r: r.margin(m))
        print(f"  {m:20} {closest.margin(m):8.1f}  {closest.key} {closest.size} B {closest.path}")
    largest = {key: max(found, key=lambda r: r.size) for key, found in by_key.items()}
    print("\nlargest file of each key: margin of live bytes")
    print("  " + ", ".join(f"{key} {r.size} B {r.margin('live bytes'):.1f}" for key, r in largest.items()))

    print(f"\nsteps of work: highest steps/B over files of {MIN_RATE_BYTES} B or more, and the smallest margin"
          f" (allowance / steps)")
    print(f"{'key':11} " + " | ".join(f"{name:>29}" for name in ANALYSES))
    for key in corpus.KEYS:
        found = [r for r in by_key.get(key, []) if r.outcome == "ok"]
        if not found:
            continue
        cells = []
        for a in range(len(ANALYSES)):
            rate = max(r.steps[a] / max(r.size, 1) for r in sized(found))
            used = [r for r in found if r.steps[a]]
            margin = f"{min(r.work_limit / r.steps[a] for r in used):.0f}" if used else "-"
            cells.append(f"{rate:8.3f}/B  margin {margin:>10}")
        print(f"{key:11} " + " | ".join(cells))
    return len(refused) + len(slow)


RUN_SIZES = (500, 1000, 2000, 4000)
# key, what the run is, then the source: a head, N lines made from the line
# given ({i} numbers them), a tail.
RUNS = [
    ("c", "comment block", "int a;\n", "// text {i}\n", "int b;\n"),
    ("cpp", "raw string lines", 'auto s = R"x(\n', 'line {i} )" text\n', ')x";\n'),
    ("rust", "raw string lines", 'const S: &str = r#"\n', 'line {i} " text\n', '"#;\n'),
    ("python", "comment block", "def a(): pass\n", "# text {i}\n", "def b(): pass\n"),
    ("python", "column-0 comments in a body", "def f():\n    x = 1\n", "# text {i}\n", "    y = 2\n"),
    ("python", "backslash lines", "x = 1\n", "\\\n", "y = 2\n"),
    ("javascript", "comments in a call chain", "promise\n  .then(a)\n", "  // .then(step{i})\n", "  .then(c);\n"),
    ("javascript", "comments before ? of a ternary", "x = a\n", "// text {i}\n", "  ? b : c\n"),
    ("javascript", "comments before an && operand", "ok = a\n", "  // && b{i}\n", "  && c\n"),
    ("javascript", "comments in a comma-first list", "var a = 1\n", "  // , b{i} = 2\n", "  , c = 3\n"),
    ("javascript", "block comments in a call chain", "promise\n  .then(a)\n", "  /* .then(step{i})\n   */\n",
     "  .then(c);\n"),
    ("typescript", "comments in a union type", "type A =\n  | 'a'\n", "  // | 'v{i}'\n", "  | 'c'\n"),
    ("typescript", "block comments in a union type", "type A =\n  | 'a'\n", "  /* | 'v{i}' */\n", "  | 'c'\n"),
    ("typescript", "comments before a function body", "function f(): void\n", "// text {i}\n", "{ return }\n"),
    ("typescript", "comments before ? of a ternary", "x = a\n", "// text {i}\n", "  ? b : c\n"),
    ("tsx", "comments in a call chain", "promise\n  .then(a)\n", "  // .then(step{i})\n", "  .then(c);\n"),
    ("ada", "comment block", "procedure P is\nbegin\n  null;\n", "  -- text {i}\n", "end P;\n"),
    ("go", "comment block", "package p\n\nvar a = 1\n", "// text {i}\n", "var b = 2\n"),
    ("java", "comment block", "class A {\n  int a;\n", "  // text {i}\n", "  int b;\n}\n"),
    ("csharp", "comments in a call chain", "class A { void F() { x\n", "  // .B({i})\n", "  .C(); } }\n"),
    ("kotlin", "comments in a call chain", "val v = foo()\n", "    // .bar({i})\n", "    .baz()\n"),
    ("swift", "comments in a modifier chain", 'let v = Text("hi")\n', "    // .padding({i})\n", "    .bold()\n"),
    ("php", "comments in a call chain", "<?php\n$q = $db->table('x')\n", "    // ->where('a{i}', 1)\n",
     "    ->get();\n"),
    ("php", "comments in a concatenation", "<?php\n$s = 'a'\n", "    // . 'b{i}'\n", "    . 'c';\n"),
    ("php", "comments at the end (CRLF)", "<?php\r\n$q = f()\r\n", "// text {i}\r\n", ""),
    ("fortran", "comments in continued lines", "program p\n  x = a + &\n", "  ! text {i}\n", "  & b\nend program\n"),
    ("scala", "one erroneous line of N names", "object A {\n  val x = ) ", "a{i} ", "\n}\n"),
    ("lua", "lines with != (an error)", "", "if a{i} != b then print(1) end\n", ""),
    ("lua", "Luau type annotations (errors)", "", "local x{i}: number = f(1)\n", ""),
    ("lua", "lines after an unclosed [==[", "local s = [==[\n", "line {i} ]] ]=]\n", ""),
    ("lua", "lines after an unclosed --[[", "--[[\n", "line {i}\n", ""),
]


def runs(probe):
    """Prints the lexed bytes per source byte of the sources of RUNS at each of RUN_SIZES."""
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for r, (key, _what, head, line, tail) in enumerate(RUNS):
            for n in RUN_SIZES:
                path = os.path.join(tmp, f"{r}-{n}")
                Path(path).write_text(head + "".join(line.format(i=i) for i in range(n)) + tail)
                files.append((key, None, path, None))
        rows = measure(probe, files)[1]
    print("lexed bytes per source byte, * where the parse was refused; growth per doubling of N")
    print(f"{'key':11} {'run of N lines':31}" + "".join(f" {'N=%d' % n:>8}" for n in RUN_SIZES) + "  growth")
    for r, (key, what, *_source) in enumerate(RUNS):
        found = rows[r * len(RUN_SIZES):(r + 1) * len(RUN_SIZES)]
        rates = [row.rate("lexed bytes") for row in found]
        print(f"{key:11} {what:31}" +
              "".join(f" {rate:7.1f}{'*' if row.outcome != 'ok' else ' '}" for rate, row in zip(rates, found)) +
              "  " + " ".join(f"{b / a:.2f}" for a, b in zip(rates, rates[1:])))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--corpus", action="append", default=[], metavar="DIR",
                    help="a folder of DIR/KEY/ files, as get_corpus.sh lays them out; may be repeated")
    ap.add_argument("--hostile", action="append", default=[], metavar="DIR",
                    help="a folder of DIR/KEY/ files that may be refused, such as tests/fuzz/regressions, "
                         "checked against the CPU-time backstop only; may be repeated")
    ap.add_argument("--runs", action="store_true",
                    help="in place of the corpus, print how the lexing of runs of N like lines grows with N")
    ap.add_argument("--build", default=str(ROOT / "build" / "parse-cost"), help="build folder of the probe")
    args = ap.parse_args()
    if not args.corpus and not args.runs:
        ap.error("--corpus or --runs is required")
    probe = build_probe(args.build)
    if args.runs:
        runs(probe)
        return 0
    failed = report(*measure(probe, list(corpus.corpus_files(args.corpus))))
    if args.hostile:
        print()
        failed += report_hostile(measure(probe, list(corpus.corpus_files(args.hostile)))[1])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
