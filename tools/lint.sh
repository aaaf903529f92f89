#!/usr/bin/env bash
# The two habits the sources keep, checked (`make lint`) or applied
# (`make format`):
#   - every .cpp and .h under src/ and tests/ is laid out as .clang-format says;
#   - clang-tidy, with the checks of .clang-tidy, finds nothing in them.
#
#   tools/lint.sh check BUILD_DIR JOBS
#   tools/lint.sh format
#
# The tools are looked for as clang-format-14 and clang-tidy-14 first (the
# version the configuration was written for), then without a version;
# CLANG_FORMAT and CLANG_TIDY name others. Without them the check fails and
# says what to install: a lint that passed without looking would hide the
# very faults it is there for. `make test` needs neither tool.
#
# clang-tidy reads the compile database that configuring the build writes
# (CMAKE_EXPORT_COMPILE_COMMANDS); nothing is built. The fuzz targets are a
# project of their own, built with clang: their database is made the same way
# when clang++ is there, and without it their sources go unchecked
# with a note.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
MODE="${1:-check}"
# One file for the parallel run below: its database is the fuzz targets'
# for their sources, the build's for every other.
if [ "$MODE" = tidy-one ]; then
    file="$2"
    db="$QS_LINT_BUILD"
    case "$file" in "$ROOT"/tests/fuzz/*) db="$db/fuzz" ;; esac
    log="$QS_LINT_OUT/tidy/$(printf %s "${file#"$ROOT"/}" | tr / _).log"
    "$QS_LINT_TIDY" --quiet -p "$db" --header-filter="$QS_LINT_HEADERS" "$file" >"$log" 2>&1 ||
        echo "$file" >"$log.failed"
    exit 0
fi
case "$MODE" in
    check) BUILD="$(mkdir -p "${2:-build}" && cd "${2:-build}" && pwd)"
           JOBS="${3:-$(nproc 2>/dev/null || echo 2)}" ;;
    format) ;;
    *) echo "usage: tools/lint.sh check [BUILD_DIR [JOBS]] | format" >&2; exit 2 ;;
esac

find_tool() {   # the first of the names given that is on PATH
    local name
    for name in "$@"; do
        if command -v "$name" >/dev/null 2>&1; then echo "$name"; return 0; fi
    done
    return 1
}

missing=""
FORMAT="${CLANG_FORMAT:-$(find_tool clang-format-14 clang-format)}" || missing+=" clang-format"
TIDY=""
if [ "$MODE" = check ]; then
    TIDY="${CLANG_TIDY:-$(find_tool clang-tidy-14 clang-tidy)}" || missing+=" clang-tidy"
fi
if [ -n "$missing" ]; then
    set -- $missing
    if [ $# = 1 ]; then names="$1 is"; else names="$1 and $2 are"; fi
    echo "lint: $names missing: apt-get install $*" >&2
    if [ "$MODE" = format ]; then echo "lint: nothing was formatted" >&2
    else echo "lint: nothing was checked (make test does not need these tools)" >&2; fi
    exit 1
fi
for tool in "$FORMAT" $TIDY; do
    version="$("$tool" --version | grep -o 'version [0-9]*' | head -1 | grep -o '[0-9]*$')"
    if [ "$version" != 14 ]; then
        echo "note: $tool is version ${version:-unknown}; the configuration was written for 14, and another" \
             "version may lay out or judge some lines differently" >&2
    fi
done
if ! error="$("$FORMAT" --style=file --assume-filename=src/x.cpp --dump-config 2>&1 >/dev/null)" || [ -n "$error" ]; then
    echo "lint: $FORMAT cannot read .clang-format: $error" >&2
    exit 1
fi

# Every source and header, found afresh each time, so a file that moves or
# is added is covered without a list to keep.
mapfile -t SOURCES < <(find src tests -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)

if [ "$MODE" = format ]; then
    printf '%s\0' "${SOURCES[@]}" | xargs -0 "$FORMAT" -i --style=file
    echo "formatted ${#SOURCES[@]} files"
    exit 0
fi

status=0
OUT="$BUILD/lint"
rm -rf "$OUT"
mkdir -p "$OUT/format" "$OUT/tidy"

# --- Layout ---------------------------------------------------------------
unformatted=()
for f in "${SOURCES[@]}"; do
    if ! "$FORMAT" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - \
            >"$OUT/format/${f//\//_}.diff"; then
        unformatted+=("$f")
    fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
    status=1
    changed=$(cat "$OUT"/format/*.diff | grep -c '^-[^-]\|^-$' || true)
    # The first differences in full; all of them are in $OUT/format.
    cat "$OUT"/format/*.diff | head -150
    echo
    echo "lint: ${#unformatted[@]} of ${#SOURCES[@]} files are not laid out as .clang-format says" \
         "($changed lines would change; make format changes them):"
    printf '  %s\n' "${unformatted[@]}"
    echo "      (every difference: $OUT/format/)"
else
    echo "lint: all ${#SOURCES[@]} files are laid out as .clang-format says"
fi

# --- clang-tidy -----------------------------------------------------------
re_quote() { printf '%s' "$1" | sed 's/[][\.*^$+?(){}|]/\\&/g'; }
ROOT_RE="$(re_quote "$ROOT")"
# The files of a compile database that lie under src/ or tests/ (CMake
# writes one "file" entry a line).
database_sources() {
    grep -o '"file": *"[^"]*"' "$1/compile_commands.json" | sed 's/^"file": *"//; s/"$//' |
        grep -E "^$ROOT_RE/(src|tests)/" | LC_ALL=C sort -u
}

configure=(-DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
# A first configure gets what the Makefile's would have.
[ -f "$BUILD/CMakeCache.txt" ] || configure+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-})
if ! cmake -S . -B "$BUILD" "${configure[@]}" >"$OUT/configure.log" 2>&1; then
    cat "$OUT/configure.log"
    echo "lint: configuring $BUILD failed, so clang-tidy has no compile database" >&2
    exit 1
fi
database_sources "$BUILD" >"$OUT/units"
if ! command -v clang++ >/dev/null 2>&1; then
    echo "note: clang++ is missing, so the fuzz targets have no compile database and clang-tidy skips them"
elif ! cmake -S tests/fuzz -B "$BUILD/fuzz" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$OUT/configure-fuzz.log" 2>&1; then
    echo "note: configuring the fuzz targets failed ($OUT/configure-fuzz.log); clang-tidy skips them"
else
    database_sources "$BUILD/fuzz" | grep "^$ROOT_RE/tests/fuzz/" >>"$OUT/units"
fi
# A source under src/ or tests/ that no database compiles is named, not
# passed over in silence.
for f in "${SOURCES[@]}"; do
    case "$f" in
        *.cpp) grep -qxF "$ROOT/$f" "$OUT/units" || echo "note: no compile database has $f; clang-tidy skips it" ;;
    esac
done

units=$(wc -l <"$OUT/units")
if [ "$units" = 0 ]; then
    echo "lint: $BUILD/compile_commands.json names no source under src/ or tests/, so clang-tidy has nothing to check" >&2
    exit 1
fi
echo "clang-tidy: $units files, $JOBS at a time"
# Headers count when they are the project's: under src/ or tests/, or
# reached through the build directory (each layer sees the headers it may
# use through links there).
export QS_LINT_BUILD="$BUILD" QS_LINT_OUT="$OUT" QS_LINT_TIDY="$TIDY"
export QS_LINT_HEADERS="^($ROOT_RE/(src|tests)|$(re_quote "$BUILD"))/"
xargs -d '\n' -n 1 -P "$JOBS" bash "$ROOT/tools/lint.sh" tidy-one <"$OUT/units"

# Each finding once, under the path of the file in the tree: a header's
# findings come once for every file that includes it, by whatever link.
cat "$OUT"/tidy/*.log 2>/dev/null | grep -E '^[^ :]+:[0-9]+:[0-9]+: (warning|error):' | LC_ALL=C sort -u |
    while IFS= read -r line; do
        path="${line%%:*}"
        real="$(realpath -e "$path" 2>/dev/null || printf %s "$path")"
        printf '%s:%s\n' "${real#"$ROOT"/}" "${line#*:}"
    done | LC_ALL=C sort -t: -k1,1 -k2,2n -k3,3n | uniq >"$OUT/findings"
findings=$(wc -l <"$OUT/findings")
failed=$(cat "$OUT"/tidy/*.failed 2>/dev/null | wc -l)
if [ "$findings" -gt 0 ]; then
    status=1
    cat "$OUT/findings"
    echo
    echo "lint: clang-tidy has $findings findings (the runs on $failed of $units files failed; their logs: $OUT/tidy/)"
elif [ "$failed" -gt 0 ]; then
    # clang-tidy stopped without a finding to show: its own words.
    status=1
    for f in "$OUT"/tidy/*.failed; do tail -20 "${f%.failed}"; done
    echo "lint: clang-tidy failed on $failed of $units files (their logs: $OUT/tidy/)"
else
    echo "lint: clang-tidy found nothing in $units files"
fi
exit $status
