#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS seconds (an
# argument, default 5) from its committed seed corpus. New inputs found go
# to a scratch copy of the corpus, so the committed seeds stay as written.
set -euo pipefail
SECONDS_EACH="${1:-5}"
HERE="$(cd "$(dirname "$0")" && pwd)"
BUILD="${FUZZ_BUILD:-$HERE/../../build/fuzz}"
if ! command -v clang++ >/dev/null; then
    echo "clang++ is missing (apt-get install clang libclang-rt-14-dev); the fuzz targets are skipped"
    exit 0
fi
cmake -S "$HERE" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
status=0
for target in cnf script fields editor; do
    work="$BUILD/corpus-$target"
    rm -rf "$work"
    mkdir -p "$work"
    cp "$HERE/corpus/$target/"* "$work/" 2>/dev/null || true
    echo "fuzz_$target: $SECONDS_EACH s"
    if ! (cd "$BUILD" && ASAN_OPTIONS=detect_leaks=1 "./fuzz_$target" -max_total_time="$SECONDS_EACH" \
            -max_len=4096 -print_final_stats=0 "$work" 2>"$BUILD/fuzz_$target.log"); then
        echo "fuzz_$target FAILED; the last lines of its log:"
        tail -40 "$BUILD/fuzz_$target.log"
        status=1
    else
        grep -E "^#[0-9]+.*DONE|stat::number_of_executed_units" "$BUILD/fuzz_$target.log" | tail -1 || true
    fi
done
exit $status
