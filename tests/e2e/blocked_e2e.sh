#!/usr/bin/env bash
# A terminal that stops reading (a stalled link, a paused terminal) while the
# program writes to it does not hold up a termination: the blocked write ends
# at once, the edits are rescued, and the program ends within a bounded time.
# Driven from a pseudo-terminal whose other end this test stops reading.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1
command -v python3 >/dev/null || { echo "SKIP: python3 is missing"; exit 0; }

printf '\r\n\r\n;QUERIOSCAN\r\nOLD\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n' > MAIN.CNF
cp MAIN.CNF main.orig

# blocked SIGNAL: prints the seconds from the signal to the end, the exit
# status, and how many bytes the program had written when it was stuck.
blocked() {
    python3 - "$BIN" "$WORK" "$1" <<'PY'
import fcntl, os, pty, select, signal, struct, sys, termios, time
binary, work, signame = sys.argv[1], sys.argv[2], sys.argv[3]
pid, fd = pty.fork()
if pid == 0:
    fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    os.chdir(work)
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "QSEDIT_HOME": work, "LANG": "C.UTF-8"}
    os.execve(binary, [binary, "MAIN"], env)

def drain(until, secs):
    got = b""
    end = time.time() + secs
    while time.time() < end and until not in got:
        r, _, _ = select.select([fd], [], [], 0.1)
        if r:
            try:
                got += os.read(fd, 65536)
            except OSError:
                break
    return got

drain(b"Page 1 of 3", 5)
os.write(fd, b"BLOCKED\t")
drain(b"BLOCKED", 2)
# Held PgDn, nobody reading: every page change is drawn afresh until the
# terminal's buffer is full and the program's write blocks.
for _ in range(200):
    os.write(fd, b"\x1b[6~")
    time.sleep(0.01)
time.sleep(0.5)
start = time.time()
os.kill(pid, getattr(signal, "SIG" + signame))
status = None
while time.time() - start < 30:
    done, st = os.waitpid(pid, os.WNOHANG)
    if done:
        status = st
        break
    time.sleep(0.02)
if status is None:
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    print("30 hung")
else:
    print("%.2f %d" % (time.time() - start, os.waitstatus_to_exitcode(status)))
PY
}

for sig in TERM HUP INT; do
    rm -f MAIN.CNF.save*
    read -r secs code <<<"$(blocked "$sig")"
    expect "SIG$sig with the terminal stuck: ended within 3 s (took $secs s)" \
        python3 -c "import sys; sys.exit(0 if float('$secs') < 3 else 1)"
    expect "SIG$sig with the terminal stuck: ended by the signal ($code)" test "$code" = "-$(kill -l "$sig")"
    expect "SIG$sig with the terminal stuck: the edits rescued" grep -q BLOCKED MAIN.CNF.save
done
expect "the original untouched" cmp MAIN.CNF main.orig
finish
