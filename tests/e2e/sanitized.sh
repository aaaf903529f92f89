#!/usr/bin/env bash
# Runs an end-to-end test against the build of qsedit with AddressSanitizer
# and UndefinedBehaviorSanitizer: usage sanitized.sh TEST.sh path/to/qsedit_san.
# Every report goes to a log file of its own, and any report fails the run,
# also one from a process the test itself judged a success.
set -u
TEST="${1:?usage: sanitized.sh TEST.sh path/to/qsedit_san}"
SAN="${2:?usage: sanitized.sh TEST.sh path/to/qsedit_san}"
SAN="$(cd "$(dirname "$SAN")" && pwd)/$(basename "$SAN")"
LOGS="$(mktemp -d /tmp/qs-san.XXXXXX)"
WRAP="$LOGS/bin"
mkdir -p "$WRAP"
# The tests start the program under a clean environment (env -i), so the
# options travel in the wrapper; exec keeps the process the test looks for.
cat > "$WRAP/qsedit" <<WRAPPER
#!/bin/sh
# Not a reason to end: a test may run the program under ulimit -f 0. And no
# subshell: a test that follows the program's start with gdb follows forks.
trap '' XFSZ
echo "\$\$ TERM=\$TERM \$*" >> "$LOGS/runs" 2>/dev/null
trap - XFSZ
exec env ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:log_path=$LOGS/report:abort_on_error=0" \
    UBSAN_OPTIONS="print_stacktrace=1:log_path=$LOGS/report" "$SAN" "\$@"
WRAPPER
chmod +x "$WRAP/qsedit"
QS_E2E_SANITIZED=1 bash "$TEST" "$WRAP/qsedit"
status=$?
if ls "$LOGS"/report* >/dev/null 2>&1; then
    echo "FAIL: sanitizer reports (the runs: pid, terminal, arguments):"
    cat "$LOGS/runs" "$LOGS"/report*
    status=1
fi
rm -rf "$LOGS"
exit $status
