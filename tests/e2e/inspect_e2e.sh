#!/usr/bin/env bash
# --check and --dump, run as a CI job or git would run them: no terminal,
# plain output, exit statuses. The fixture tree tests/fixtures/check holds a
# configuration whose scripts (three levels deep) carry each kind of problem
# once, a clean tree, a configuration with a wrong tag and one without a
# beginning script.
source "$(dirname "$0")/lib.sh"
SRC="${QS_SOURCE_DIR:-$(cd "$(dirname "$0")/../.." && pwd)}"
CHECK="$SRC/tests/fixtures/check"
DUMP="$SRC/tests/fixtures/dump"


# same_text "description" expected-file actual-file
same_text() {
    if cmp -s "$2" "$3"; then
        PASSES=$((PASSES + 1))
    else
        FAILS=$((FAILS + 1))
        echo "FAIL: $1"
        diff -u "$2" "$3" | head -40
    fi
}

tree_sums() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 md5sum); }

# An empty program directory, so nothing outside the fixture tree is found.
mkdir -p "$WORK/home"
export QSEDIT_HOME="$WORK/home"
unset QSEDIT_DRIVES

# --- --check: the report and the exit status of each configuration ---------
before=$(tree_sums "$CHECK")
for pair in BAD:1 CLEAN:0 WRONGTAG:1 NOSTART:0 NOPE:2; do
    name=${pair%%:*}
    want=${pair#*:}
    (cd "$CHECK" && "$BIN" --check "$name" >"$WORK/$name.out" 2>"$WORK/$name.err")
    rc=$?
    expect "--check $name exits $want (got $rc)" test "$rc" -eq "$want"
    same_text "--check $name report" "$CHECK/expected/$name.txt" "$WORK/$name.out"
    expect "--check $name writes nothing to stderr" test ! -s "$WORK/$name.err"
done
expect "a clean tree prints nothing" test ! -s "$WORK/CLEAN.out"
# The name keeps its extension rule: clean.txt is CLEAN.CNF, found in either case.
(cd "$CHECK" && "$BIN" --check clean.txt >"$WORK/clean-ext.out" 2>&1)
rc=$?
expect "--check clean.txt checks CLEAN.CNF (rc $rc)" test "$rc" -eq 0 -a ! -s "$WORK/clean-ext.out"
# A script named on its own is checked with the scripts it reaches, which
# are looked for beside it.
(cd "$CHECK" && "$BIN" --check SCRIPTS/SUB1.DAT >"$WORK/sub1.out" 2>"$WORK/sub1.err")
rc=$?
expect "--check SCRIPTS/SUB1.DAT exits 0 (got $rc)" test "$rc" -eq 0
same_text "--check SCRIPTS/SUB1.DAT report" "$CHECK/expected/SUB1.txt" "$WORK/sub1.out"
expect "--check SCRIPTS/SUB1.DAT writes nothing to stderr" test ! -s "$WORK/sub1.err"
expect "--check changes no file" test "$before" = "$(tree_sums "$CHECK")"

# A configuration given by a path is reported under that path.
(cd "$WORK" && "$BIN" --check "$CHECK/WRONGTAG.CNF" >"$WORK/abs.out")
expect "an absolute name is reported absolute" grep -qxF "$CHECK/WRONGTAG.CNF:3: error: not a Querioscan configuration: line 3 lacks the \";QUERIOSCAN\" tag" "$WORK/abs.out"

# --- usage -------------------------------------------------------------------
for args in "--check" "--dump" "--check A B" "--dump A B"; do
    # shellcheck disable=SC2086
    "$BIN" $args >"$WORK/usage.out" 2>"$WORK/usage.err" </dev/null
    rc=$?
    expect "'$args' exits 2 (got $rc)" test "$rc" -eq 2
    expect "'$args' shows the usage on stderr" grep -q '^Usage: qsedit --check NAME\[.CNF\]' "$WORK/usage.err"
    expect "'$args' prints nothing on stdout" test ! -s "$WORK/usage.out"
done

# --- --dump: the example files, as committed ---------------------------------
for f in DEMO.CNF DEMO.DAT ADULT.DAT LOCAL.DAT PROFILE.DAT; do
    (cd "$SRC/examples" && "$BIN" --dump "$f" >"$WORK/$f.txt" 2>"$WORK/$f.err")
    rc=$?
    expect "--dump $f exits 0 (got $rc)" test "$rc" -eq 0
    same_text "--dump $f" "$DUMP/$f.txt" "$WORK/$f.txt"
    expect "--dump $f writes nothing to stderr" test ! -s "$WORK/$f.err"
done
"$BIN" --dump "$WORK/no-such.DAT" >"$WORK/missing.out" 2>"$WORK/missing.err"
rc=$?
expect "--dump of a missing file exits 2 (got $rc)" test "$rc" -eq 2
expect "--dump of a missing file says so on stderr" grep -q 'no-such.DAT' "$WORK/missing.err"
expect "--dump of a missing file prints no dump" test ! -s "$WORK/missing.out"

# --- --dump as git's textconv driver ------------------------------------------
if command -v git >/dev/null; then
    repo="$WORK/repo"
    mkdir -p "$repo"
    cp "$SRC/examples/DEMO.CNF" "$SRC/examples/DEMO.DAT" "$repo/"
    (
        cd "$repo" || exit 1
        git init -q .
        git config user.name "qsedit test"
        git config user.email "qsedit-test@example.invalid"
        # The form the manual page gives for a binary that is not on PATH.
        git config diff.qsedit.textconv "'$BIN' --dump"
        printf '*.CNF diff=qsedit\n*.DAT diff=qsedit\n' >.gitattributes
        git add . && git commit -qm "the examples"
        # "Min Security Level for Script" is the second value of line 5.
        sed -i '5s/^3;10;/3;11;/' DEMO.CNF
        # The Register line's condition: 129 becomes 130.
        sed -i 's/^R;129;/R;130;/' DEMO.DAT
    )
    git -C "$repo" diff --no-color -U0 -- DEMO.CNF >"$WORK/cnf.diff"
    grep -E '^[-+][^-+]' "$WORK/cnf.diff" >"$WORK/cnf.changes"
    printf '%s\n' '-   6 Min Security Level for Script: 10' '+   6 Min Security Level for Script: 11' >"$WORK/cnf.want"
    same_text "one changed field is a one-line change in git diff" "$WORK/cnf.want" "$WORK/cnf.changes"
    git -C "$repo" diff --no-color -U0 -- DEMO.DAT >"$WORK/dat.diff"
    grep -E '^[-+][^-+]' "$WORK/dat.diff" >"$WORK/dat.changes"
    printf '%s\n' \
        '-  Condition: 129 = Last answer was TRUE (YES, Male, or within range)' \
        '+  Condition: 130 = Last answer was FALSE (NO, Female or NOT within range)' >"$WORK/dat.want"
    same_text "one changed script value is a one-line change in git diff" "$WORK/dat.want" "$WORK/dat.changes"
else
    echo "SKIP: git is not installed; the textconv test did not run"
fi

finish
