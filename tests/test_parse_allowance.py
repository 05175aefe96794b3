"""Whether a parse is answered depends on the source alone.

A parse is refused past an allowance of work that the runtime counts as it
goes (bytes lexed, subtrees compared, children summarized, steps over the
parse stack, table lookups, steps over the parse stack's versions), of
progress calls and of memory, each so much per source byte plus a fixed
amount. The refusal names the allowance in its `allowance` attribute. The
thread's CPU time only backs these up, far out.
"""

import signal

import pytest

import velbrook
from sources import repeated


# (key, unit, size, the allowance that refuses the unit repeated to size bytes,
# or None where it is answered).
TABLE = [
    # Once refused only when the parse's CPU time ran out: the lexer reads
    # ahead to the end of the source from every position.
    ("scala", "`", 16384, "lexed bytes"),
    ("c", "/*(", 16384, "lexed bytes"),
    ("kotlin", "$", 32768, "lexed bytes"),
    ("swift", 'r#"', 32768, "lexed bytes"),
    # ambiguous generic arguments, told apart by comparing subtrees
    ("csharp", "a is A<", 65536, "compared subtrees"),
    # error recovery summarizing the children it skipped again at every step;
    # once refused on lexed bytes first, when Lua's scanner read ahead to the
    # end of the source from every position
    ("lua", "[", 16384, "summarized children"),
    # Once answered, after the given share of the CPU time: on a slower or
    # busier machine, refused.
    ("rust", '"', 65536, "table lookups"),  # 91%
    ("scala", "val (", 65536, "lexed bytes"),  # 87%
    ("fortran", "/${", 65536, "table lookups"),  # 83%
    ("cpp", "auto f()->", 65536, "summarized children"),  # 60%
    ("java", "`${", 65536, "table lookups"),  # 44%
    ("swift", "def f(", 65536, "stack steps"),  # 41%
    # One more version of the parse stack held for each repetition, and every
    # version visited at each step: answered after 2.2-2.6 s, or refused by
    # another allowance only once the source was many times as large.
    ("typescript", "a<-b<-", 65536, "version steps"),
    ("typescript", "chan<-", 65536, "version steps"),
    ("tsx", "a<-1<-", 65536, "version steps"),
    ("tsx", "<a/>", 65536, "version steps"),
    ("swift", "=> ", 65536, "version steps"),
    ("swift", "** ", 65536, "version steps"),
    # Answered, as before.
    ("python", "${", 65536, None),
    ("typescript", "def f(", 65536, None),
    ("cpp", "a<b>(", 65536, None),
    # Answered since Lua's scanner no longer reads the rest of the source again
    # at each token after a syntax error; refused on lexed bytes before (once
    # answered after 77% of the CPU time).
    ("lua", "class A{", 65536, None),
]

# The sources as (key, text) pairs, which benchmarks/results.py reads too.
SOURCES = [(key, repeated(unit, size)) for key, unit, size, _ in TABLE]


@pytest.mark.parametrize("key, text, allowance", [(key, text, row[3]) for (key, text), row in zip(SOURCES, TABLE)],
                         ids=[f"{key}-{unit}-{size}" for key, unit, size, _ in TABLE])
def test_outcome_of_a_costly_parse(key, text, allowance):
    if allowance is None:
        assert isinstance(velbrook.import_sources(key, text.encode()), list)
        return
    with pytest.raises(ValueError) as info:
        velbrook.import_sources(key, text.encode())
    assert info.value.args == ("tree-sitter failed to parse source",)
    assert info.value.allowance == allowance


def test_allowance_grows_with_the_source():
    # Unterminated comments, each read to the end of the source: refused
    # alone, answered after a long comment that makes room for them.
    comments = repeated("/*(", 8192)
    with pytest.raises(ValueError) as info:
        velbrook.import_sources("c", comments.encode())
    assert info.value.allowance == "lexed bytes"
    padded = "// " + "x" * 32768 + "\n" + comments
    assert velbrook.import_sources("c", padded.encode()) == []


def test_parse_in_a_signal_handler_counts_for_itself():
    # A handler that runs during a parse and parses too: its work is its own,
    # not that of the parse it stopped, which stays near its allowance of
    # lexed bytes (over four fifths) and goes on when it returns.
    outer = ("// " + "x" * 32768 + "\n" + repeated("/*(", 8192)).encode()
    inner = b"/*" + b"x" * (16 << 20) + b"*/"
    during = []

    def handler(signum, frame):
        during.append(calling)
        assert velbrook.import_sources("c", inner) == []

    old = signal.signal(signal.SIGALRM, handler)
    try:
        calling = True
        signal.setitimer(signal.ITIMER_REAL, 0.01)
        assert velbrook.import_sources("c", outer) == []
        calling = False
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, old)
    assert during == [True]


def test_other_errors_name_no_allowance():
    with pytest.raises(ValueError) as info:
        velbrook.import_sources("cobol", b"")
    assert not hasattr(info.value, "allowance")
