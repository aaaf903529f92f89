#!/usr/bin/env python3
"""make bench: what a user waits for in qsedit, beside nano and vim doing
the nearest thing, all measured in the same run on the same machine, each
row with its target; ends with "all targets met" (exit 0) or the rows that
missed (exit 1).

    python3 tools/bench.py --qsedit build/qsedit --examples examples

Start-up (also in an empty directory and among 50,000 and 100,000 files),
idle CPU and wake-ups, memory at the title screen, the file listing, every
key from the key to the last byte of its update (beside a raw cat echo),
the bytes of a one-line scroll, saves (beside vim's :w and nano's ^O, also
among 100,000 files, with their system calls under strace), the undo
history's bound and opening a 51.2 MB script run the programs under a
pseudo-terminal of 80x25 (TERM=xterm-256color) and read /proc/PID. --check
over chains of 1,000 and 5,000 scripts, --dump of scripts of three sizes
(beside cat) and both beside mawk running tools/dump.awk run without a
terminal. The bytes per key and the sessions that need to see the screen
(five script levels, the random sessions) run in tmux, whose pipe-pane
records every byte the program writes and whose capture-pane shows what the
screen then holds (TERM=tmux-256color). Prints one Markdown table.

Only the Python standard library, tmux (for the rows that need a screen),
strace (for the system calls) and, as peers, nano, vim and mawk; one that is
missing is left out with a note.
"""

import argparse
import datetime
import fcntl
import os
import platform
import pty
import random
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
CLK_TCK = os.sysconf("SC_CLK_TCK")


# --- processes under a pseudo-terminal ---------------------------------------

class PtyProgram:
    """A program on its own pseudo-terminal; its output is read and kept."""

    def __init__(self, argv, cwd, env, cpu=None):
        self.started = time.perf_counter()
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
                os.chdir(cwd)
                if cpu is not None:
                    os.sched_setaffinity(0, {cpu})
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.output = bytearray()
        self.ended = False
        self.last_read = self.started     # when the last bytes came

    def pump(self, timeout):
        """Reads what is there, waiting at most timeout for the first bytes."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 1 << 16)
        except OSError:
            data = b""
        if not data:
            self.ended = True
            return False
        self.output += data
        self.last_read = time.perf_counter()
        return True

    def wait_for(self, markers, timeout=10.0, start=0):
        """Until every marker has appeared, in order, after start; the time
        from the fork, or None."""
        deadline = time.perf_counter() + timeout
        pos = start
        for marker in markers:
            while True:
                at = self.output.find(marker, pos)
                if at >= 0:
                    pos = at + len(marker)
                    break
                if self.ended or time.perf_counter() > deadline:
                    return None
                self.pump(0.05)
        return time.perf_counter() - self.started

    def drain(self, seconds):
        deadline = time.perf_counter() + seconds
        while time.perf_counter() < deadline and not self.ended:
            self.pump(max(0.0, deadline - time.perf_counter()))

    def send(self, data):
        os.write(self.fd, data)

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def proc_status(pid, field):
    """A "VmHWM:"-style line of /proc/PID/status, in KiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])   # utime + stime


def cpu_ns(pid):
    """Time on the CPU in nanoseconds, finer than the ticks of stat."""
    try:
        with open(f"/proc/{pid}/schedstat") as f:
            return int(f.read().split()[0])
    except OSError:
        return None


# --- the programs -------------------------------------------------------------

class Peer:
    def __init__(self, name, argv, markers, typing_prefix=b""):
        self.name = name
        self.argv = argv                  # with "{file}" for the file to open
        self.markers = markers            # the end of its first full screen
        self.typing_prefix = typing_prefix


def base_env(term):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QSEDIT_", "LC_", "TMUX"))}
    env.update(TERM=term, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("NO_COLOR", None)
    env.pop("BOX", None)
    return env


def start_once(peer, cwd, env, run):
    """Seconds from the fork to the first full screen."""
    name = f"{peer.name}-{run}.txt"
    argv = [a.replace("{file}", name) for a in peer.argv]
    p = PtyProgram(argv, cwd, env)
    took = p.wait_for(peer.markers)
    p.kill()
    # A killed vim leaves its swap file. It is removed by its name: a listing
    # of 100,000 names between the runs would leave this process larger,
    # and every fork after it slower, for each program alike.
    for swap in (f".{name}.swp", f".{name}.swo"):
        try:
            os.unlink(os.path.join(cwd, swap))
        except FileNotFoundError:
            pass
    return took


def measure_startups(peers, cwd, runs):
    env = base_env("xterm-256color")
    times = {p.name: [] for p in peers}
    for run in range(runs):                 # interleaved, so all share the machine's noise
        for p in peers:
            t = start_once(p, cwd, env, run)
            if t is not None:
                times[p.name].append(t)
    return times


def measure_idle(peers, cwd, seconds):
    """CPU used over the seconds after the first screen, all at once."""
    env = base_env("xterm-256color")
    running = []
    for p in peers:
        # A file of its own each: nano's lock file and vim's swap file share a name.
        argv = [a.replace("{file}", f"{p.name}-idle.txt") for a in p.argv]
        prog = PtyProgram(argv, cwd, env)
        if prog.wait_for(p.markers) is None:
            prog.kill()
            continue
        running.append((p, prog))
    time.sleep(0.5)
    start = {p.name: (cpu_ticks(prog.pid), cpu_ns(prog.pid), proc_status(prog.pid, "voluntary_ctxt_switches"))
             for p, prog in running}
    deadline = time.perf_counter() + seconds
    while time.perf_counter() < deadline:
        for _, prog in running:
            prog.pump(0)
        time.sleep(0.05)
    result = {}
    for p, prog in running:
        ticks0, ns0, wakes0 = start[p.name]
        ticks, ns = cpu_ticks(prog.pid) - ticks0, cpu_ns(prog.pid)
        ns = ns - ns0 if ns is not None and ns0 is not None else None
        hwm = proc_status(prog.pid, "VmHWM")
        wakes = proc_status(prog.pid, "voluntary_ctxt_switches")
        wakes = wakes - wakes0 if wakes is not None and wakes0 is not None else None
        result[p.name] = (ticks, ns, hwm, wakes)
        prog.kill()
    for name in os.listdir(cwd):
        if name.endswith(".swp"):
            os.unlink(os.path.join(cwd, name))
    return result


def measure_file_list(qsedit, markers, cwd, runs):
    """Seconds from the key that opens the listing to the drawn list."""
    env = base_env("xterm-256color")
    env["QSEDIT_HOME"] = cwd
    times = []
    for _ in range(runs):
        p = PtyProgram([qsedit], cwd, env)
        if p.wait_for(markers) is None:
            p.kill()
            continue
        p.drain(0.2)
        mark = len(p.output)
        sent = time.perf_counter()
        p.send(b"c")
        p.started = sent
        took = p.wait_for([b"file(s) found", b"Use cursor keys to select file"], timeout=60, start=mark)
        p.kill()
        if took is not None:
            times.append(took)
    return times


def syscalls_written(pid):
    """write() calls the process has made so far (/proc/PID/io)."""
    try:
        with open(f"/proc/{pid}/io") as f:
            for line in f:
                if line.startswith("syscw:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


# --- from a key to the last byte of its update -------------------------------

CAT_ARGV = ["sh", "-c", "stty raw -echo; echo READY; exec cat"]


def shared_cpu():
    """The CPU that a program and cat are both held to while their keys are
    timed, so that both answer from the same core: on a shared or virtual
    machine each process otherwise keeps whatever core it was put on, and
    the two cores can differ by more than the program from cat. None where
    the machine cannot pin processes or has one CPU."""
    try:
        cpus = sorted(os.sched_getaffinity(0))
    except (AttributeError, OSError):
        return None
    return cpus[-1] if len(cpus) > 1 else None


GAP = 0.02        # quiet before every key, the same for the program and for cat
QUIET = 0.02      # an update has ended once nothing more came for this long


def until_quiet(p, t0, quiet=QUIET, limit=3.0):
    """Seconds from t0 to the last bytes read before the program was quiet
    for `quiet` seconds (the end of the update the key caused); None when
    nothing came."""
    last = None
    deadline = time.perf_counter() + limit
    while time.perf_counter() < deadline and not p.ended:
        if p.pump(quiet):
            last = time.perf_counter()
        elif last is not None:
            break
    return None if last is None else last - t0


class Timed:
    """What the presses of one key gave: seconds to the last byte, bytes
    and write() calls of each update, and cat's echo taken between them."""

    def __init__(self):
        self.times, self.bytes, self.writes, self.cat = [], [], [], []

    def ratio(self):
        if not self.times or not self.cat:
            return None
        return statistics.median(self.times) / statistics.median(self.cat)


def press(prog, cat, key, samples, between=None, timed=None):
    """The key pressed `samples` times (key may be a function of the press's
    number), each press after GAP of quiet, and cat's echo of one byte after
    the same quiet right before or after it (in turn, so that neither comes
    always first). `between`, sent after each press and not timed, brings the
    program back to where the key started (Esc for a window)."""
    timed = timed or Timed()
    for i in range(samples):
        def echo():
            if cat is None:
                return
            cat.drain(GAP)
            t0 = time.perf_counter()
            cat.send(b"x")
            t = until_quiet(cat, t0, 0.005)
            if t is not None:
                timed.cat.append(t)
        if i % 2:
            echo()
        prog.drain(GAP)
        w0 = syscalls_written(prog.pid)
        b0 = len(prog.output)
        k = key(i) if callable(key) else key
        t0 = time.perf_counter()
        prog.send(k)
        t = until_quiet(prog, t0)
        if t is not None:
            timed.times.append(t)
            timed.bytes.append(len(prog.output) - b0)
            w1 = syscalls_written(prog.pid)
            if w0 is not None and w1 is not None:
                timed.writes.append(w1 - w0)
        if i % 2 == 0:
            echo()
        if between:
            prog.send(between)
            until_quiet(prog, time.perf_counter(), 0.03, 1.0)
    return timed


def settle_pty(prog, quiet=0.1, limit=5.0):
    """Until the program has written nothing for `quiet` seconds."""
    deadline = time.perf_counter() + limit
    while time.perf_counter() < deadline and not prog.ended and prog.pump(quiet):
        pass


def list_script(work, name="LIST"):
    """NAME.CNF and its beginning script NAME.DAT of 99 lines of several
    types, the last one the label the B lines jump to."""
    os.makedirs(work, exist_ok=True)
    cnf = "\r\n\r\n;QUERIOSCAN\r\n" + "\r\n" * 9 + f"{name}.DAT\r\n"
    with open(os.path.join(work, f"{name}.CNF"), "w", newline="") as f:
        f.write(cnf)
    kinds = ["#a comment line", "?What is your name?\r\nT;1;25;;;;;", "B;0;;;[END];", "M;3;;1;10;", "$"]
    with open(os.path.join(work, f"{name}.DAT"), "w", newline="") as f:
        f.write("\r\n".join(kinds[i % len(kinds)] for i in range(98)) + "\r\n:END\r\n")


UP, DOWN, PGUP, PGDN, HOME, ESC, F1, F2, F5 = (b"\x1b[A", b"\x1b[B", b"\x1b[5~", b"\x1b[6~", b"\x1b[H", b"\x1b",
                                               b"\x1bOP", b"\x1bOQ", b"\x1b[15~")


def to_beginning_script(p):
    """From the first page of a configuration, Enter twice to its beginning
    script's field and F2 there: False when level 1 did not open."""
    mark = len(p.output)
    p.send(b"\r\r" + F2)
    if p.wait_for([b"Level: 1"], start=mark) is None:
        return False
    settle_pty(p)
    return True


def back_and_forth(prog, cat, a, b, samples):
    """Presses of a and b in turn (a page down and up, say), ending where
    they began."""
    timed = press(prog, cat, lambda i: a if i % 2 == 0 else b, samples)
    if samples % 2:
        prog.send(b)
        settle_pty(prog, 0.05)
    return timed


def qsedit_latencies(qsedit, work, samples):
    """Every key measured in qsedit, each beside cat: the menu bar, a field,
    the configuration's pages and help, and in a script of 99 lines the
    line change, the line list (opened, its bar moved, scrolled a line), what
    a save would change and the uses of a label. Also the bytes of each
    update under xterm-256color."""
    list_script(work)
    env = base_env("xterm-256color")
    env.update(BOX="N", QSEDIT_HOME=work)   # no clock: every byte after a key is the key's
    cpu = shared_cpu()
    cat = PtyProgram(CAT_ARGV, work, base_env("xterm-256color"), cpu)
    got = {}
    try:
        if cat.wait_for([b"READY"]) is None:
            return got
        p = PtyProgram([qsedit], work, env, cpu)
        try:
            if p.wait_for([b"Main Menu"]) is not None:
                settle_pty(p)
                got["menu"] = back_and_forth(p, cat, DOWN, UP, samples)
        finally:
            p.kill()
        p = PtyProgram([qsedit, "LIST"], work, env, cpu)
        try:
            if p.wait_for([b"Page 1 of 3"]) is None:
                return got
            settle_pty(p)
            got["type"] = back_and_forth(p, cat, b"y", b"\x7f", samples)
            got["page"] = back_and_forth(p, cat, PGDN, PGUP, samples)
            got["help"] = press(p, cat, F1, samples, between=ESC)
        finally:
            p.kill()
        p = PtyProgram([qsedit, "LIST"], work, env, cpu)
        try:
            if p.wait_for([b"Page 1 of 3"]) is None:
                return got
            settle_pty(p)
            if not to_beginning_script(p):
                return got
            got["line"] = back_and_forth(p, cat, PGDN, PGUP, samples)
            got["list"] = press(p, cat, b"\x1bl", samples, between=ESC)
            for _ in range(3):                         # three lines gone: something for F5 to show
                p.send(b"\x1bd")
                settle_pty(p, 0.05)
            got["changes"] = press(p, cat, F5, samples, between=ESC)
            p.send(PGUP)                               # round to the last line, the label
            settle_pty(p, 0.05)
            got["uses"] = press(p, cat, b"\x1bu", samples, between=ESC)
            p.send(b"\x1bl")                           # the list, its bar on the last line
            settle_pty(p, 0.05)
            got["bar"] = back_and_forth(p, cat, UP, DOWN, samples)
            p.send(HOME)
            settle_pty(p, 0.05)
            for _ in range(17):                        # to the list's last row
                p.send(DOWN)
                settle_pty(p, 0.03)
            got["scroll"] = press(p, cat, DOWN, samples)
        finally:
            p.kill()
    finally:
        cat.kill()
    return got


def peer_latencies(peer, work, samples):
    """The same for nano or vim where they do the same thing: a typed
    character, a page down and up, and a one-line scroll."""
    path = os.path.join(work, f"{peer.name}-keys.txt")
    with open(path, "w") as f:
        f.write("".join(f"line {n} of a file long enough to page through\n" for n in range(1, 2001)))
    argv = [a.replace("{file}", path) for a in peer.argv]
    env = base_env("xterm-256color")
    cpu = shared_cpu()
    cat = PtyProgram(CAT_ARGV, work, base_env("xterm-256color"), cpu)
    got = {}
    try:
        if cat.wait_for([b"READY"]) is None:
            return got
        p = PtyProgram(argv, work, env, cpu)
        try:
            time.sleep(0.3)
            settle_pty(p, 0.2)
            got["page"] = back_and_forth(p, cat, PGDN, PGUP, samples)
            if peer.name == "vim":
                p.send(b"L")                           # the bottom row; each j then scrolls a line
                settle_pty(p, 0.05)
                got["scroll"] = press(p, cat, b"j", samples)
                p.send(b"i")
            else:
                for _ in range(ROWS):                  # nano: down past the bottom row
                    p.send(b"\x1bOB")
                    settle_pty(p, 0.02)
                got["scroll"] = press(p, cat, b"\x1bOB", samples)
            settle_pty(p, 0.05)
            got["type"] = back_and_forth(p, cat, b"y", b"\x7f", samples)
        finally:
            p.kill()
    finally:
        cat.kill()
        for name in os.listdir(work):
            if name.endswith(".swp"):
                os.unlink(os.path.join(work, name))
    return got


def script_chain_for_check(directory, count):
    """A configuration whose beginning script starts a chain of count
    scripts, each a few lines long and naming the next one."""
    os.makedirs(directory, exist_ok=True)
    cnf = "\r\n\r\n;QUERIOSCAN\r\n" + "\r\n" * 9 + "S0.DAT\r\n"
    with open(os.path.join(directory, "CHECK.CNF"), "w", newline="") as f:
        f.write(cnf)
    for n in range(count):
        nxt = f"B;0;;;S{n + 1}.DAT;\r\n" if n + 1 < count else ""
        with open(os.path.join(directory, f"S{n}.DAT"), "w", newline="") as f:
            f.write(f"#script {n}\r\n[LABEL]\r\n?What is your name?\r\nT;1;25;;;;;\r\n" + nxt + "$\r\n")


def timed_runs(argv, cwd, runs):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - t)
    return times


def path_lookups(argv, cwd, pattern):
    """System calls that name a file matching the pattern by its path
    (stat, open, ...), as strace sees them; None without strace."""
    if not shutil.which("strace"):
        return None
    out = subprocess.run(["strace", "-f", "-e", "trace=%file", "-o", "/dev/stdout", *argv], cwd=cwd,
                         capture_output=True, text=True).stdout
    named = re.compile(r'["/]' + pattern + '"')
    return sum(1 for line in out.splitlines() if named.search(line))


def big_script(path, size):
    """A script of about size bytes: the examples' kinds of lines over and over."""
    lines = [b"#a comment line that says what follows", b"[LABEL]", b"?What is your name?",
             b"T;1;25;;;;;", b"B;0;;;[LABEL];", b"M;3;;1;10;", b"$"]
    chunk = b"\r\n".join(lines) + b"\r\n"
    with open(path, "wb") as f:
        f.write(chunk * max(1, size // len(chunk)))



def open_configuration(qsedit, work, name):
    """qsedit in tmux on the configuration NAME of work, at its first page;
    None (and closed) when the page does not come."""
    env = base_env("tmux-256color")
    env["QSEDIT_HOME"] = work
    prog = TmuxProgram([qsedit, name], work, env, work)
    if prog.wait_for("Page 1 of 3"):
        return prog
    prog.close()
    return None


def open_big_script(qsedit, work, size, peers=()):
    """Opening a script of size bytes: seconds to the last byte of the
    screen that shows it, and VmHWM (KiB) grown by it (beyond the first
    screen of the same program with an empty file); for qsedit from F2 on
    the configuration's beginning script, for the peers from their start."""
    big_script(os.path.join(work, "BIG.DAT"), size)
    with open(os.path.join(work, "BIG.DAT"), "rb") as f:
        lines = f.read().count(b"\n")
    cnf = "\r\n\r\n;QUERIOSCAN\r\n" + "\r\n" * 9 + "BIG.DAT\r\n"
    with open(os.path.join(work, "BIG.CNF"), "w", newline="") as f:
        f.write(cnf)
    got = {}
    env = base_env("xterm-256color")
    env.update(BOX="N", QSEDIT_HOME=work)
    p = PtyProgram([qsedit, "BIG"], work, env)
    try:
        if p.wait_for([b"Page 1 of 3"]) is not None:
            settle_pty(p)
            before = proc_status(p.pid, "VmHWM")
            t0 = time.perf_counter()
            p.send(b"\r\r" + F2)
            took = until_quiet(p, t0, 0.3, 30.0)
            if took is not None and b"can be edited" in p.output:
                got["qsedit"] = (took, proc_status(p.pid, "VmHWM") - before)
    finally:
        p.kill()
    for peer in peers:
        empty = os.path.join(work, f"{peer.name}-empty.txt")
        open(empty, "w").close()
        hwm = {}
        for path in (empty, os.path.join(work, "BIG.DAT")):
            p = PtyProgram([a.replace("{file}", path) for a in peer.argv], work, base_env("xterm-256color"))
            try:
                # Both say how many lines they read once the file is in.
                if path != empty and p.wait_for([str(lines).encode()], 60) is None:
                    continue
                settle_pty(p, 0.2)
                hwm[path] = (p.last_read - p.started, proc_status(p.pid, "VmHWM"))
            finally:
                p.kill()
        if len(hwm) < 2:
            continue
        took, big = hwm[os.path.join(work, "BIG.DAT")]
        if took is not None and big is not None and hwm[empty][1] is not None:
            got[peer.name] = (took, big - hwm[empty][1])
        for name in os.listdir(work):
            if name.endswith(".swp") or name.startswith(".BIG.DAT.sw"):
                os.unlink(os.path.join(work, name))
    os.unlink(os.path.join(work, "BIG.DAT"))
    return got


# --- tmux: the bytes a key costs and what the screen then shows ---------------

TMUX_CONF = ("set -g default-terminal tmux-256color\nset -g escape-time 0\nset -g status off\n"
             "set -g remain-on-exit on\n")


class TmuxProgram:
    def __init__(self, argv, cwd, env, work):
        self.sock = f"qsbench-{os.getpid()}-{random.randrange(1 << 30)}"
        conf = os.path.join(work, "tmux.conf")
        with open(conf, "w") as f:
            f.write(TMUX_CONF)
        self.log = os.path.join(work, self.sock + ".out")
        open(self.log, "wb").close()
        assigns = " ".join(f"{k}={shq(v)}" for k, v in env.items())
        # The pipe is set up before the program starts, so it sees every byte.
        cmd = f"sleep 0.3; exec env -i {assigns} " + " ".join(shq(a) for a in argv)
        self.tmux("-f", conf, "new-session", "-d", "-x", str(COLS), "-y", str(ROWS), "-s", "b", "-c", cwd, cmd)
        self.tmux("pipe-pane", "-o", "-t", "b", "cat >> " + shq(self.log))
        time.sleep(0.4)
        self.pid = int(self.tmux("display", "-p", "-t", "b", "#{pane_pid}").strip())

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.sock, *args], check=True, capture_output=True,
                              text=True).stdout

    def send(self, *keys, literal=False):
        self.tmux("send-keys", "-t", "b", *(["-l"] if literal else []), *keys)

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "b")

    def wait_for(self, regex, timeout=10.0):
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            if re.search(regex, self.text()):
                return True
            time.sleep(0.05)
        return False

    def size(self):
        return os.path.getsize(self.log)

    def settle(self, quiet=0.15, limit=3.0):
        """Until the program has written nothing for quiet seconds."""
        deadline = time.perf_counter() + limit
        last, since = self.size(), time.perf_counter()
        while time.perf_counter() < deadline:
            time.sleep(0.01)
            now = self.size()
            if now != last:
                last, since = now, time.perf_counter()
            elif time.perf_counter() - since >= quiet:
                break
        return last

    def after_tick(self):
        """Right after the clock's once-a-second write, so that nearly a
        second follows in which only the key writes."""
        self.settle(0.05)
        before = self.size()
        deadline = time.perf_counter() + 1.5
        while self.size() == before and time.perf_counter() < deadline:
            time.sleep(0.002)
        time.sleep(0.02)

    def cells(self):
        lines = self.tmux("capture-pane", "-p", "-e", "-N", "-t", "b").split("\n")[:ROWS]
        x, y, shown = self.tmux("display", "-p", "-t", "b", "#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        # Where a hidden cursor stands is nobody's concern.
        return parse_screen(lines), ((int(y), int(x)) if shown == "1" else None)

    def close(self):
        subprocess.run(["tmux", "-L", self.sock, "kill-server"], capture_output=True)


def shq(s):
    return "'" + str(s).replace("'", "'\\''") + "'"


SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def parse_screen(lines):
    """The cells of capture-pane -e output: (character, attributes) each."""
    # Each line goes on from the attributes the line before it ended with.
    screen, state = [], {}
    for line in lines:
        row, pos = [], 0
        for m in SGR.finditer(line):
            for ch in line[pos:m.start()]:
                row.append((ch, tuple(sorted(state.items()))))
            apply_sgr(state, m.group(1))
            pos = m.end()
        for ch in line[pos:]:
            row.append((ch, tuple(sorted(state.items()))))
        row = row[:COLS] + [(" ", ())] * (COLS - len(row))
        screen.append(row)
    while len(screen) < ROWS:
        screen.append([(" ", ())] * COLS)
    return screen


FLAGS = {1: "bold", 2: "dim", 3: "italic", 4: "underline", 5: "blink", 7: "reverse", 8: "hidden", 9: "strike"}
FLAG_OFF = {22: ("bold", "dim"), 23: ("italic",), 24: ("underline",), 25: ("blink",), 27: ("reverse",),
            28: ("hidden",), 29: ("strike",)}


def apply_sgr(state, params):
    codes = [int(c) if c else 0 for c in re.split("[;:]", params)] if params else [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            state.clear()
        elif c in FLAGS:
            state[FLAGS[c]] = True
        elif c in FLAG_OFF:
            for f in FLAG_OFF[c]:
                state.pop(f, None)
        elif 30 <= c <= 37 or 90 <= c <= 97:
            state["fg"] = str(c)
        elif 40 <= c <= 47 or 100 <= c <= 107:
            state["bg"] = str(c)
        elif c == 39:
            state.pop("fg", None)
        elif c == 49:
            state.pop("bg", None)
        elif c in (38, 48) and i + 1 < len(codes):
            n = 3 if codes[i + 1] == 5 else 5
            state["fg" if c == 38 else "bg"] = ";".join(map(str, codes[i:i + n]))
            i += n - 1
        i += 1


def sgr_cost(old, new):
    """Bytes of the shortest "ESC [ ... m" that turns one set of attributes
    into the other: the differences, or a reset and the new set."""
    if old == new:
        return 0
    o, n = dict(old), dict(new)

    def codes_for(state):
        out = []
        for key, val in state.items():
            out.append(val if key in ("fg", "bg") else str([k for k, v in FLAGS.items() if v == key][0]))
        return out

    diff = []
    for key in set(o) | set(n):
        if key in n and o.get(key) != n[key]:
            diff += codes_for({key: n[key]})
        elif key not in n:
            diff.append({"fg": "39", "bg": "49"}.get(key) or
                        str([k for k, v in FLAG_OFF.items() if key in v][0]))
    reset = ["0"] + codes_for(n)
    return 3 + min(len(";".join(diff)), len(";".join(reset)))


def cup_cost(row, col):
    return len(f"\x1b[{row + 1};{col + 1}H")


def move_cost(cursor, row, col):
    """The shortest of the moves an xterm-like terminal offers: absolute,
    row or column alone, relative, backspace, carriage return."""
    r0, c0 = cursor
    costs = [cup_cost(row, col)]
    if r0 == row:
        costs.append(len(f"\x1b[{col + 1}G"))
        if col > c0:
            costs.append(len(f"\x1b[{col - c0}C"))
        elif col < c0:
            costs.append(1 if c0 - col == 1 else len(f"\x1b[{c0 - col}D"))
        if col == 0:
            costs.append(1)
    elif c0 == col:
        costs.append(len(f"\x1b[{row + 1}d"))
        costs.append(abs(row - r0) if row > r0 and row - r0 <= 2 else len(f"\x1b[{abs(row - r0)}A"))
    return min(costs)


def fewest_bytes(before, after):
    """A lower bound on the bytes any program must write to turn one screen
    into the other: every changed cell's character and the attribute changes
    between them, and a cursor move to each run of changed cells, unless
    writing the unchanged cells between them again is cheaper; then the
    cursor to where it ends."""
    (old, cur0), (new, cur1) = before, after
    total, attr, cursor = 0, (), cur0 if cur0 is not None else (-1, -1)
    for r in range(ROWS):
        changed = [c for c in range(COLS) if old[r][c] != new[r][c]]
        if not changed:
            continue
        c = changed[0]
        while c < COLS:
            if cursor != (r, c):
                gap_cost = None
                if cursor[0] == r and c > cursor[1]:
                    a, gap_cost = attr, 0
                    for k in range(cursor[1], c):
                        gap_cost += sgr_cost(a, new[r][k][1]) + len(new[r][k][0].encode())
                        a = new[r][k][1]
                    gap_cost += sgr_cost(a, new[r][c][1]) - sgr_cost(attr, new[r][c][1])
                move = move_cost(cursor, r, c)
                if gap_cost is not None and gap_cost < move:
                    for k in range(cursor[1], c):
                        attr = new[r][k][1]
                total += move if gap_cost is None else min(move, gap_cost)
            ch, a = new[r][c]
            total += sgr_cost(attr, a) + len(ch.encode())
            attr, cursor = a, (r, c + 1)
            later = [k for k in changed if k > c]
            if not later:
                break
            c = later[0]
    if cur1 is not None and cursor != cur1:
        total += move_cost(cursor, *cur1)
    return total


def key_costs(prog, keys, times, tick, literal=False, before_each=None, quiet=0.15):
    """Bytes written for each press of the keys, and the fewest possible;
    the medians over the presses."""
    got, fewest = [], []
    for i in range(times):
        if before_each:
            before_each(prog, i)
        if tick:
            prog.after_tick()
        else:
            prog.settle()
        screen0 = prog.cells()
        size0 = prog.size()
        prog.send(*keys(i) if callable(keys) else keys, literal=literal)
        size1 = prog.settle(quiet)
        got.append(size1 - size0)
        fewest.append(fewest_bytes(screen0, prog.cells()))
    return statistics.median(got), statistics.median(fewest)


# --- sessions in tmux ---------------------------------------------------------

def chain_of_scripts(work, levels):
    """A configuration whose beginning script opens the next one from a B
    line, five deep."""
    cnf = "\r\n\r\n;QUERIOSCAN\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nL1.DAT\r\n"
    with open(os.path.join(work, "CHAIN.CNF"), "w", newline="") as f:
        f.write(cnf)
    for n in range(1, levels + 1):
        line = f"B;0;;;L{n + 1}.DAT;\r\n" if n < levels else "#the last level\r\n"
        with open(os.path.join(work, f"L{n}.DAT"), "w", newline="") as f:
            f.write(line)


RANDOM_KEYS = ["Up", "Down", "Left", "Right", "Home", "End", "PPage", "NPage", "Tab", "BTab", "Enter",
               "BSpace", "DC", "IC", "F1", "F2", "M-r", "M-i", "M-d", "C-x", "C-d", "Space"]
RANDOM_TEXT = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-+$[];:?>&#@%*!"


POLL_CALLS = {"7", "271", "73"}   # poll and ppoll on x86-64, ppoll on arm64


def polls_on_stdin(pid, call):
    """The program waits on its input and its wake-up pipe (two descriptors);
    a beep's wait polls the pipe alone, with the input slot set to -1. The
    first pollfd tells them apart; where its memory cannot be read, the
    count of descriptors has to do."""
    if int(call[2], 16) != 2:
        return False
    try:
        with open(f"/proc/{pid}/mem", "rb") as f:
            f.seek(int(call[1], 16))
            return int.from_bytes(f.read(4), "little", signed=True) == 0
    except (OSError, ValueError, OverflowError):
        return True


def wait_for_key_wait(pid, limit=5.0):
    """Until the program sits in poll() on its one input descriptor, that is,
    has taken every key sent so far: it must not fall behind, or keys pile up
    and are read 512 bytes at a time."""
    deadline = time.perf_counter() + limit
    while time.perf_counter() < deadline:
        try:
            with open(f"/proc/{pid}/syscall") as f:
                call = f.read().split()
        except OSError:
            return False
        if len(call) > 2 and call[0] in POLL_CALLS and polls_on_stdin(pid, call):
            return True
        time.sleep(0.002)
    return False


def at_menu(prog):
    return "Use arrow keys to move bar" in prog.text()


def random_session(qsedit, work, keys, seed):
    """keys random keys in batches; the drive is the scratch directory, so
    whatever the keys save or open stays there. Esc comes only at the end
    of a batch, and the main menu is left again at once, so the session
    never ends. RSS (KiB) after every tenth of the keys, and VmHWM."""
    rnd = random.Random(seed)
    env = base_env("tmux-256color")
    env.update(QSEDIT_HOME=work, QSEDIT_DRIVES="C=" + work)
    prog = TmuxProgram([qsedit, "DEMO"], work, env, work)
    samples, sent, ended = [], 0, False
    try:
        if not prog.wait_for("Page 1 of 3"):
            return None
        step = keys // 10
        while sent < keys:
            batch = []
            for _ in range(min(20, keys - sent)):
                if rnd.random() < 0.3:
                    batch.append(("l", rnd.choice(RANDOM_TEXT)))
                else:
                    batch.append(("k", rnd.choice(RANDOM_KEYS)))
            escape = rnd.random() < 0.15
            for kind, key in batch[:-1] if escape else batch:
                prog.send(key, literal=(kind == "l"))
            wait_for_key_wait(prog.pid)
            # Esc on the main menu would end the program.
            if escape and not at_menu(prog):
                prog.send("Escape")
                time.sleep(0.05)
                wait_for_key_wait(prog.pid)
            sent += len(batch)
            if at_menu(prog):
                prog.send("a")
                wait_for_key_wait(prog.pid)
                if at_menu(prog):
                    prog.send("b")
                    prog.send("RND", literal=True)
                    prog.send("Enter")
                    wait_for_key_wait(prog.pid)
            if not os.path.exists(f"/proc/{prog.pid}"):
                ended = True
                break
            if sent // step != (sent - len(batch)) // step:
                prog.settle(0.05, 1.0)
                samples.append((sent, proc_status(prog.pid, "VmRSS")))
        hwm = proc_status(prog.pid, "VmHWM") if os.path.exists(f"/proc/{prog.pid}") else None
    finally:
        prog.close()
    return samples, hwm, ended


def script_files_for_session(work, levels):
    """CHAIN.CNF and its scripts L1..L5, each of a dozen lines of several
    types, every other one a B line naming the next level (the last level's
    name a label)."""
    cnf = "\r\n\r\n;QUERIOSCAN\r\n" + "\r\n" * 9 + "L1.DAT\r\n"
    with open(os.path.join(work, "CHAIN.CNF"), "w", newline="") as f:
        f.write(cnf)
    for n in range(1, levels + 1):
        branch = f"B;0;;;L{n + 1}.DAT;" if n < levels else "B;0;;;[HERE];"
        lines = [branch, "#a comment", branch, "[HERE]", branch, "?Your name?", "T;1;25;;;;;", branch,
                 "M;3;;1;10;", branch, "?Age?", "N;1;3;18;99;;", branch, "C;0;;;;echo hi", "$"]
        with open(os.path.join(work, f"L{n}.DAT"), "w", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")


def script_session(qsedit, work, keys, seed):
    """keys random keys, most of them in the script editor: F2 opens the
    next level (or jumps to a label), Esc leaves one now and then, and a
    session that found itself outside every level goes back in. RSS after
    every tenth, VmHWM, the share of keys sent in a script level and the
    deepest level seen."""
    rnd = random.Random(seed)
    script_files_for_session(work, 5)
    env = base_env("tmux-256color")
    env.update(QSEDIT_HOME=work, QSEDIT_DRIVES="C=" + work)
    prog = TmuxProgram([qsedit, "CHAIN"], work, env, work)
    keyset = RANDOM_KEYS + ["F2"] * 4 + ["NPage", "PPage"] * 2
    samples, sent, in_script, deepest, lost = [], 0, 0, 0, 0
    try:
        if not prog.wait_for("Page 1 of 3"):
            return None
        step = keys // 10
        while sent < keys:
            if not os.path.exists(f"/proc/{prog.pid}"):
                return None
            screen = prog.text()
            m = re.search(r"Level: (\d)", screen)
            if m is None:
                # Outside every level: from the main menu into the
                # configuration and its beginning script; from anywhere else
                # back to the menu first, without saving.
                lost += 1
                if lost > 50:
                    return None
                if "Use arrow keys to move bar" in screen:
                    prog.send("a")
                    wait_for_key_wait(prog.pid)
                    if "Page 1 of 3" in prog.text():
                        prog.send("Enter", "Enter", "F2")
                        wait_for_key_wait(prog.pid)
                        # A level just opened stands on its first line, whose
                        # script field names the next level: down, mostly.
                        for depth in range(2, 6):
                            if rnd.random() > 0.7 or not prog.wait_for(f"Level: {depth - 1}", 2):
                                break
                            prog.send("Enter", "Enter", "Enter", "Enter", "F2")
                            wait_for_key_wait(prog.pid)
                else:
                    prog.send("Escape")
                    time.sleep(0.05)
                    wait_for_key_wait(prog.pid)
                continue
            lost = 0
            if rnd.random() < 0.3:
                # Down a level from where the session is: to the next B line
                # and F2 on its script name.
                for _ in range(3):
                    prog.send("NPage")
                    wait_for_key_wait(prog.pid)
                    if "Line Type: B" in prog.text():
                        prog.send("Enter", "Enter", "Enter", "Enter", "F2")
                        wait_for_key_wait(prog.pid)
                        break
                m = re.search(r"Level: (\d)", prog.text()) or m
            deepest = max(deepest, int(m.group(1)))
            batch = []
            for _ in range(min(20, keys - sent)):
                if rnd.random() < 0.25:
                    batch.append(("l", rnd.choice(RANDOM_TEXT)))
                else:
                    batch.append(("k", rnd.choice(keyset)))
            for kind, key in batch:
                prog.send(key, literal=(kind == "l"))
            wait_for_key_wait(prog.pid)
            sent += len(batch)
            if "Level:" in prog.text():
                in_script += len(batch)
                if rnd.random() < 0.1:
                    # Up a level; a save prompt is left without saving.
                    prog.send("Escape")
                    time.sleep(0.05)
                    wait_for_key_wait(prog.pid)
                    if "Save the changes made" in prog.text():
                        prog.send("Escape")
                        wait_for_key_wait(prog.pid)
            if sent // step != (sent - len(batch)) // step:
                prog.settle(0.05, 1.0)
                samples.append((sent, proc_status(prog.pid, "VmRSS")))
        hwm = proc_status(prog.pid, "VmHWM")
    finally:
        prog.close()
    return samples, hwm, in_script / max(1, sent), deepest


def five_levels(qsedit, work):
    chain_of_scripts(work, 5)
    prog = open_configuration(qsedit, work, "CHAIN")
    if prog is None:
        return None
    try:
        prog.send("Enter", "Enter", "F2")
        for n in range(1, 6):
            if not prog.wait_for(f"Level: {n}", 5):
                return None
            if n < 5:
                prog.send("Enter", "Enter", "Enter", "Enter", "F2")
        time.sleep(0.3)
        return proc_status(prog.pid, "VmHWM")
    finally:
        prog.close()


def qsedit_key_costs(qsedit, work):
    env = base_env("tmux-256color")
    env["QSEDIT_HOME"] = work
    rows = {}
    prog = TmuxProgram([qsedit], work, env, work)
    try:
        if prog.wait_for("Main Menu"):
            rows["menu"] = key_costs(prog, lambda i: ["Down" if i % 2 == 0 else "Up"], 6, tick=True)
    finally:
        prog.close()
    prog = TmuxProgram([qsedit, "DEMO"], work, env, work)
    try:
        if prog.wait_for("Page 1 of 3"):
            prog.send("x", literal=True)               # the first change may redraw more
            rows["type"] = key_costs(prog, ["y"], 5, tick=True, literal=True)
            prog.send("Home")

            def back_to_page_1(p, i):
                if i:
                    p.send("PPage")
            rows["page"] = key_costs(prog, ["NPage"], 4, tick=True, before_each=back_to_page_1)
            prog.send("PPage")

            # A window is closed again before the next press.
            def close_window(p, i):
                if i:
                    p.send("Escape")
                    time.sleep(0.1)
            rows["help"] = key_costs(prog, ["F1"], 4, tick=True, before_each=close_window)
            prog.send("Escape")
            time.sleep(0.1)
            prog.send("Enter", "Enter", "F2")
            if prog.wait_for("Level: 1", 5):
                rows["line"] = key_costs(prog, ["NPage"], 6, tick=True)

                # The windows over the whole script.
                rows["list"] = key_costs(prog, ["M-l"], 4, tick=True, before_each=close_window)
                prog.send("Escape")
                time.sleep(0.1)
                rows["changes"] = key_costs(prog, ["F5"], 4, tick=True, before_each=close_window)
                prog.send("Escape")
                time.sleep(0.1)
                # Find "name" once; then each Alt-N goes to the next line holding it.
                prog.send("M-f")
                time.sleep(0.2)
                prog.send("Enter")   # where to look: this script
                time.sleep(0.2)
                prog.send("name", literal=True)
                prog.send("Enter")
                time.sleep(0.2)
                rows["findnext"] = key_costs(prog, ["M-n"], 4, tick=True)
    finally:
        prog.close()
    # A one-line scroll of the line list of a 99-line script: the list from
    # its top, the bar down to its last row, and then each Down scrolls.
    list_script(work, "SCROLL")
    prog = TmuxProgram([qsedit, "SCROLL"], work, env, work)
    try:
        if prog.wait_for("Page 1 of 3"):
            prog.send("Enter", "Enter", "F2")
            if prog.wait_for("Level: 1", 5):
                prog.send("M-l")
                time.sleep(0.1)
                for _ in range(17):
                    prog.send("Down")
                rows["scroll"] = key_costs(prog, ["Down"], 4, tick=True)
    finally:
        prog.close()
    return rows


def peer_typing_cost(peer, work):
    env = base_env("tmux-256color")
    argv = [a.replace("{file}", f"{peer.name}-typing.txt") for a in peer.argv]
    prog = TmuxProgram(argv, work, env, work)
    try:
        time.sleep(0.5)
        prog.settle()
        if peer.typing_prefix:
            prog.send(peer.typing_prefix.decode(), literal=True)
        prog.send("x", literal=True)               # the first change shows "Modified" and the like
        return key_costs(prog, ["y"], 5, tick=False, literal=True)
    finally:
        prog.close()
        for name in os.listdir(work):
            if name.endswith(".swp"):
                os.unlink(os.path.join(work, name))


# --- saves ---------------------------------------------------------------------

def save_script(work, name="SAVE"):
    """NAME.CNF and its beginning script NAME.DAT of 98 lines: room for the
    line a save round adds and takes away again."""
    os.makedirs(work, exist_ok=True)
    cnf = "\r\n\r\n;QUERIOSCAN\r\n" + "\r\n" * 9 + f"{name}.DAT\r\n"
    with open(os.path.join(work, f"{name}.CNF"), "w", newline="") as f:
        f.write(cnf)
    kinds = ["#a comment line", "?What is your name?\r\nT;1;25;;;;;", "B;0;;;[END];", "M;3;;1;10;", "$"]
    with open(os.path.join(work, f"{name}.DAT"), "w", newline="") as f:
        f.write("\r\n".join(kinds[i % len(kinds)] for i in range(97)) + "\r\n:END\r\n")


def traced(pid):
    """strace attached to a running program, for the calls of one key."""
    out = tempfile.NamedTemporaryFile(prefix="qsbench-strace-", delete=False)
    out.close()
    tracer = subprocess.Popen(["strace", "-qq", "-p", str(pid), "-o", out.name], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    deadline = time.perf_counter() + 5
    while time.perf_counter() < deadline and proc_status(pid, "TracerPid") in (0, None):
        time.sleep(0.01)
    return tracer, out.name


def untraced(handle):
    """The system calls the traced program made, counted by name
    ("meminfo" for an open of /proc/meminfo)."""
    tracer, path = handle
    tracer.send_signal(signal.SIGINT)
    tracer.wait()
    calls = {}
    with open(path, errors="replace") as f:
        for line in f:
            m = re.match(r"(?:\d+ +)?(\w+)\(", line)
            if m and "resumed>" not in line:
                name = m.group(1)
                if "/proc/meminfo" in line:
                    name = "meminfo"
                calls[name] = calls.get(name, 0) + 1
    os.unlink(path)
    return calls


class Saver:
    """One program that saves the same script again and again: `ready`
    brings it to where one key saves, `save` presses that key and times it
    to the last byte of its update."""

    def __init__(self, name, prog, ready):
        self.name, self.prog, self.ready = name, prog, ready
        self.times, self.calls, self.round = [], None, 0

    def save(self, trace=False):
        if not self.prog or not self.ready(self.prog, self.round):
            self.prog = None
            return
        self.round += 1
        handle = traced(self.prog.pid) if trace else None
        self.prog.drain(GAP)
        t0 = time.perf_counter()
        self.prog.send(b"\r")
        t = until_quiet(self.prog, t0, 0.05)
        if handle:
            self.calls = untraced(handle)
        elif t is not None:
            self.times.append(t)


def qsedit_saver(qsedit, work):
    """qsedit saving its script level: F2 opens the script, Alt-R or Alt-D
    changes it, Esc asks whether to save; Enter on the answer Y saves."""
    save_script(work)
    env = base_env("xterm-256color")
    env.update(BOX="N", QSEDIT_HOME=work)
    p = PtyProgram([qsedit, "SAVE"], work, env)
    if p.wait_for([b"Page 1 of 3"]) is None:
        p.kill()
        return Saver("qsedit", None, None)
    settle_pty(p, 0.3)
    p.send(b"\r\r")                  # to the beginning script's field
    settle_pty(p, 0.05)

    def ready(p, i):
        mark = len(p.output)
        p.send(F2)
        if p.wait_for([b"Level: 1"], start=mark) is None:
            return False
        settle_pty(p, 0.03)
        p.send(b"\x1br" if i % 2 == 0 else b"\x1bd")
        settle_pty(p, 0.03)
        mark = len(p.output)
        p.send(ESC)
        if p.wait_for([b"Save"], start=mark) is None:
            return False
        p.send(b"Y")
        settle_pty(p, 0.03)
        return True
    return Saver("qsedit", p, ready)


def peer_saver(peer, work):
    """vim's :w and nano's ^O of the same script."""
    # A file of its own in the same directory.
    name = peer.name.upper()
    save_script(work, name)
    path = os.path.join(work, f"{name}.DAT")
    p = PtyProgram([a.replace("{file}", path) for a in peer.argv], work, base_env("xterm-256color"))
    time.sleep(0.3)
    settle_pty(p, 0.2)

    def ready(p, i):
        p.send(b":w" if peer.name == "vim" else b"\x0f")
        settle_pty(p, 0.03)
        return True
    return Saver(peer.name, p, ready)


def measure_saves(savers, samples):
    """Saves of every saver in turn, so that all share the disk's moods: a
    first one that is not timed, `samples` timed ones, a last one traced."""
    try:
        for s in savers:
            s.save()
            s.times.clear()
        for i in range(samples):
            for s in savers[i % len(savers):] + savers[:i % len(savers)]:
                s.save()
        if shutil.which("strace"):
            for s in savers:
                s.save(trace=True)
    finally:
        for s in savers:
            if s.prog:
                s.prog.kill()
    return savers


# --- the undo history ----------------------------------------------------------

UNDO_LINE = 1 << 20


def undo_growth(qsedit, work, rounds):
    """RSS (KiB) of a script level whose first line is 1 MiB of text, after
    each round of Alt-R, Alt-D and PgUp back to it: each Alt-D keeps the line
    it took away for undo, so the history would grow by a MiB a round
    without its bound. The RSS once the level is open, after each round,
    and whether the notice of the first dropped steps was shown."""
    os.makedirs(work, exist_ok=True)
    cnf = "\r\n\r\n;QUERIOSCAN\r\n" + "\r\n" * 9 + "UNDO.DAT\r\n"
    with open(os.path.join(work, "UNDO.CNF"), "w", newline="") as f:
        f.write(cnf)
    with open(os.path.join(work, "UNDO.DAT"), "w", newline="") as f:
        f.write("#" + "a" * UNDO_LINE + "\r\n#the end\r\n")
    env = base_env("xterm-256color")
    env.update(BOX="N", QSEDIT_HOME=work)
    p = PtyProgram([qsedit, "UNDO"], work, env)
    try:
        if p.wait_for([b"Page 1 of 3"]) is None:
            return None
        settle_pty(p)
        if not to_beginning_script(p):
            return None
        base = proc_status(p.pid, "VmRSS")
        mark = len(p.output)
        after = []
        for i in range(rounds):
            for key in (b"\x1br", b"\x1bd", PGUP):
                p.send(key)
                settle_pty(p, 0.02)
            after.append(proc_status(p.pid, "VmRSS"))
        told = b"can no longer be undone" in p.output[mark:]
        return base, after, told
    finally:
        p.kill()


# --- the report ---------------------------------------------------------------

def ms(values):
    if not values:
        return "—"
    return f"{statistics.median(values) * 1000:.1f} ms ({min(values) * 1000:.1f}–{max(values) * 1000:.1f})"


def kib(v):
    return "—" if v is None else f"{v / 1024:.1f} MiB"


def machine():
    mem = 0
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal:"):
                mem = int(line.split()[1])
    cpu = platform.processor() or ""
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    try:
        system = platform.freedesktop_os_release().get("PRETTY_NAME", "Linux")
    except (OSError, AttributeError):
        system = "Linux"
    return (f"{os.cpu_count()} CPUs ({cpu}), {mem / 1024 / 1024:.1f} GiB memory, {system}, "
            f"kernel {platform.release()}")


def build_type(binary):
    """The CMAKE_BUILD_TYPE of the build the binary comes from, when known."""
    try:
        with open(os.path.join(os.path.dirname(binary), "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return "unknown"


def version_of(argv, pattern):
    try:
        out = subprocess.run(argv, capture_output=True, text=True, timeout=10).stdout
    except (OSError, subprocess.SubprocessError):
        return ""
    m = re.search(pattern, out)
    return m.group(1) if m else ""


def make_files(directory, count):
    os.makedirs(directory, exist_ok=True)
    for i in range(count):
        open(os.path.join(directory, f"F{i:05d}.CNF"), "w").close()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--qsedit", default="build/qsedit")
    ap.add_argument("--examples", default="examples")
    ap.add_argument("--runs", type=int, default=31, help="start-ups of each program")
    ap.add_argument("--idle", type=float, default=10.0, help="seconds of idle CPU")
    ap.add_argument("--keys", type=int, default=3000, help="keys of each random session")
    ap.add_argument("--presses", type=int, default=32, help="timed presses of each key")
    ap.add_argument("--saves", type=int, default=16, help="timed saves of each program")
    args = ap.parse_args()
    qsedit = os.path.abspath(args.qsedit)
    examples = os.path.abspath(args.examples)
    notes = []
    began = time.perf_counter()

    def stage(what):
        print(f"[{time.perf_counter() - began:4.0f} s] {what} ...", file=sys.stderr)

    title_markers = [b"Main Menu", b"ESC to exit", b"ins: OFF"]
    peers = [Peer("qsedit", [qsedit], title_markers)]
    if shutil.which("nano"):
        peers.append(Peer("nano", ["nano", "{file}"], [b"Go To Line", b"\x1b[?25h"]))
    else:
        notes.append("nano is missing (apt-get install nano): its column is empty.")
    if shutil.which("vim"):
        peers.append(Peer("vim", ["vim", "-u", "NONE", "-N", "{file}"],
                          [b"[New]", b"\x1b[24;1H~", b"\x1b[?25h"], typing_prefix=b"i"))
    else:
        notes.append("vim is missing: its column is empty.")
    have_tmux = shutil.which("tmux") is not None
    if not have_tmux:
        notes.append("tmux is missing: the bytes per key and the tmux sessions are not measured.")
    have_strace = shutil.which("strace") is not None
    if not have_strace:
        notes.append("strace is missing (apt-get install strace): the system calls are not counted.")
    dump_awk = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dump.awk")
    mawk = shutil.which("mawk")
    if not os.path.exists(dump_awk):
        notes.append("tools/dump.awk is missing: --dump and --check are not held against mawk.")
    elif not mawk:
        notes.append("mawk is missing (apt-get install mawk): --dump and --check are not held against it.")

    work = tempfile.mkdtemp(prefix="qsbench-")
    try:
        plain = os.path.join(work, "plain")
        shutil.copytree(examples, plain)
        stage("start-up")
        start = measure_startups(peers, plain, args.runs)
        big = {}
        for n in (10000, 50000, 100000):
            d = os.path.join(work, f"files{n}")
            make_files(d, n)
            big[n] = d
        empty = os.path.join(work, "empty")
        os.makedirs(empty)
        # What reading the directory once costs on this machine's disk: what
        # start-up would cost if it looked a name up in it case-insensitively.
        read100 = []
        for _ in range(5):
            t = time.perf_counter()
            os.listdir(big[100000])
            read100.append(time.perf_counter() - t)
        stage("start-up in an empty directory and among 50,000 and 100,000 files")
        crowd_runs = max(5, args.runs // 2)
        start_in = {0: measure_startups(peers, empty, crowd_runs)}
        for n in (50000, 100000):
            start_in[n] = measure_startups(peers, big[n], crowd_runs)
        stage("file listing")
        listing = {n: measure_file_list(qsedit, title_markers, big[n], 5) for n in (10000, 50000)}
        stage("every key, beside cat")
        keys = {"qsedit": qsedit_latencies(qsedit, os.path.join(work, "keys"), args.presses)}
        for p in peers[1:]:
            keys[p.name] = peer_latencies(p, plain, args.presses)
        stage("saves, in a directory of their own and among 100,000 files")
        alone = os.path.join(work, "saves")
        savers = {}
        for where, d in (("alone", alone), ("crowd", big[100000])):
            savers[where] = [qsedit_saver(qsedit, d)] + [peer_saver(p, d) for p in peers[1:]]
        measure_saves(savers["alone"] + savers["crowd"], args.saves)
        stage("--check and --dump")
        check = {}
        for n in (1000, 5000):
            d = os.path.join(work, f"check{n}")
            script_chain_for_check(d, n)
            check[n] = timed_runs([qsedit, "--check", "CHECK"], d, 5)
        # The map reads each file once, as the check does.
        mapped = timed_runs([qsedit, "--map", "CHECK"], os.path.join(work, "check5000"), 5)
        lookups = path_lookups([qsedit, "--check", "CHECK"], os.path.join(work, "check1000"),
                               r"S\d+\.DAT")
        dump, cat_dump, against_awk = {}, {}, {}
        for size, runs in ((800_000, 3), (6_400_000, 3), (51_200_000, 1)):
            path = os.path.join(work, f"dump{size}.DAT")
            big_script(path, size)
            dump[size] = timed_runs([qsedit, "--dump", path], work, runs)
            cat_dump[size] = timed_runs(["cat", path], work, runs)
            if size == 6_400_000 and mawk and os.path.exists(dump_awk):
                d = os.path.join(work, "checkbig")
                os.makedirs(d)
                os.rename(path, os.path.join(d, "BIG.DAT"))
                path = os.path.join(d, "BIG.DAT")
                with open(os.path.join(d, "BIG.CNF"), "w", newline="") as f:
                    f.write("\r\n\r\n;QUERIOSCAN\r\n" + "\r\n" * 9 + "BIG.DAT\r\n")
                against_awk = {"dump": dump[size],
                               "check": timed_runs([qsedit, "--check", "BIG"], d, 3),
                               "mawk": timed_runs([mawk, "-f", dump_awk, path], d, 3)}
            os.unlink(path)
        stage("idle")
        idle = measure_idle(peers, plain, args.idle)
        stage("the undo history")
        undo = undo_growth(qsedit, os.path.join(work, "undo"), UNDO_ROUNDS)
        stage("a 51.2 MB script")
        bigopen = os.path.join(work, "bigopen")
        os.makedirs(bigopen)
        opened = open_big_script(qsedit, bigopen, 51_200_000, peers[1:])

        costs, peer_costs, levels, session, script_run = {}, {}, None, None, None
        if have_tmux:
            stage("bytes per key")
            costs = qsedit_key_costs(qsedit, plain)
            for p in peers[1:]:
                peer_costs[p.name] = peer_typing_cost(p, plain)
            stage("five script levels")
            chain = os.path.join(work, "chain")
            os.makedirs(chain)
            levels = five_levels(qsedit, chain)
            stage(f"{args.keys} random keys")
            scratch = os.path.join(work, "random")
            shutil.copytree(examples, scratch)
            session = random_session(qsedit, scratch, args.keys, seed=1)
            stage(f"{args.keys} random keys in script levels")
            scripted = os.path.join(work, "scripts")
            os.makedirs(scripted)
            script_run = script_session(qsedit, scripted, args.keys, seed=2)
        stage("done")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    names = [p.name for p in peers]
    head = {"qsedit": "qsedit " + version_of([qsedit, "--version"], r"qsedit (\S+)"),
            "nano": "nano " + version_of(["nano", "--version"], r"version (\S+)"),
            "vim": "vim " + version_of(["vim", "--version"], r"Vi IMproved (\S+)") + " -u NONE -N"}
    cols = ["What", *[head.get(n, n) for n in names], "Target", "Met"]
    rows = []

    def row(what, values, target="", met=""):
        rows.append([what, *[values.get(n, "—") for n in names], target, met])

    med = {n: statistics.median(v) for n, v in start.items() if v}
    row(f"Start-up to the first full screen, median of {args.runs} (min–max)",
        {n: ms(v) for n, v in start.items()}, "no slower than nano",
        ("yes" if med.get("qsedit", 1) <= med["nano"] else "no") if "nano" in med else "")
    empty_med = {n: statistics.median(v) for n, v in start_in[0].items() if v}
    row(f"Start-up in an empty directory, median of {crowd_runs}", {n: ms(v) for n, v in start_in[0].items()})
    for n in (50000, 100000):
        values, met = {}, ""
        for name, v in start_in[n].items():
            if not v or name not in empty_med:
                continue
            ratio = statistics.median(v) / empty_med[name]
            values[name] = f"{ms(v)}, {ratio:.2f} × empty"
            if name == "qsedit":
                met = "yes" if ratio <= 1.2 else "no"
                if "nano" in start_in[n] and start_in[n]["nano"]:
                    values[name] += f", {statistics.median(v) / statistics.median(start_in[n]['nano']):.2f} × nano"
        row(f"Start-up among {n:,} files", values,
            "≤ 1.2 × empty" + (f" (one read of 100,000 names alone: {ms(read100)})" if n == 100000 else ""), met)

    # Every key, from the key to the last byte of its update, beside a raw cat
    # echo taken right before or after each press.
    def latency(t):
        return (f"{statistics.median(t.times) * 1e6:.0f} µs, {t.ratio():.2f} × cat "
                f"({statistics.median(t.cat) * 1e6:.0f} µs)")
    worst = None
    for key, what in KEY_ROWS:
        t = keys["qsedit"].get(key)
        if not t or t.ratio() is None:
            notes.append(f"the key of \"{what}\" could not be measured.")
            continue
        values = {"qsedit": latency(t)}
        for n in names[1:]:
            peer = keys.get(n, {}).get(key)
            if peer and peer.ratio() is not None:
                values[n] = latency(peer)
        if worst is None or t.ratio() > worst[0]:
            worst = (t.ratio(), what)
        row(f"Key to the last byte of its update: {what}, median of {len(t.times)}", values, "≤ 1.5 × cat",
            "yes" if t.ratio() <= 1.5 else "no")
    if worst:
        row("Every key above: the slowest against cat", {"qsedit": f"{worst[0]:.2f} × cat ({worst[1]})"},
            "≤ 1.5 × cat", "yes" if worst[0] <= 1.5 else "no")
    writes = [w for t in keys["qsedit"].values() for w in t.writes]
    if writes:
        row("write() calls per update (every key above)",
            {"qsedit": f"{statistics.median(writes):.0f} (max {max(writes)})"}, "1", "yes" if max(writes) <= 1 else "no")
    scroll = {n: keys.get(n, {}).get("scroll") for n in names}
    if scroll["qsedit"] and scroll["qsedit"].bytes:
        got = statistics.median(scroll["qsedit"].bytes)
        row("Bytes written under xterm-256color: the line list of a 99-line script scrolled by one line "
            "(vim: j on the last row; nano: Down there)",
            {n: f"{statistics.median(t.bytes):.0f} B" for n, t in scroll.items() if t and t.bytes},
            "≤ 250 B", "yes" if got <= 250 else "no")

    def bytes_row(what, key, peer_key=False):
        if key not in costs:
            return
        got, fewest = costs[key]
        values = {"qsedit": f"{got:.0f} B (fewest {fewest:.0f})"}
        if peer_key:
            for n, (g, f) in peer_costs.items():
                values[n] = f"{g:.0f} B (fewest {f:.0f})"
        row(what, values, "≤ 2 × fewest", "yes" if got <= 2 * fewest else "no")

    bytes_row("Bytes written: menu bar move (Down)", "menu")
    bytes_row("Bytes written: one character typed into a field", "type", peer_key=True)
    bytes_row("Bytes written: page change (PgDn, configuration)", "page")
    bytes_row("Bytes written: script line change (PgDn in DEMO.DAT)", "line")
    bytes_row("Bytes written: help window (F1)", "help")
    bytes_row("Bytes written: the line list of DEMO.DAT (Alt-L)", "list")
    bytes_row("Bytes written: what a save would change (F5)", "changes")
    bytes_row("Bytes written: find the next line holding a text (Alt-N)", "findnext")
    bytes_row("Bytes written: the line list of a 99-line script scrolled by one line (Down past its last row)",
              "scroll")

    # Saves: the key that saves to the last byte of its update.
    def save_ms(s):
        return f"{statistics.median(s.times) * 1000:.1f} ms" if s.times else "—"
    alone = {s.name: s for s in savers["alone"]}
    crowd = {s.name: s for s in savers["crowd"]}
    if alone["qsedit"].times:
        values = {n: save_ms(s) for n, s in alone.items()}
        met = ""
        if "vim" in alone and alone["vim"].times:
            ratio = statistics.median(alone["qsedit"].times) / statistics.median(alone["vim"].times)
            values["qsedit"] += f", {ratio:.2f} × vim"
            if "nano" in alone and alone["nano"].times:
                to_nano = statistics.median(alone["qsedit"].times) / statistics.median(alone["nano"].times)
                values["qsedit"] += f", {to_nano:.2f} × nano"
            met = "yes" if ratio <= 1 else "no"
        row(f"A save of a 99-line script, from the key to the last byte of its update, median of "
            f"{len(alone['qsedit'].times)} (vim: :w; nano: ^O)", values, "no longer than vim's :w", met)

    def calls(s):
        c = s.calls
        return (f"{sum(c.values())} calls: {c.get('fsync', 0) + c.get('fdatasync', 0)} fsync, "
                f"{c.get('rename', 0) + c.get('renameat', 0) + c.get('renameat2', 0)} rename, "
                f"{c.get('meminfo', 0)} read of /proc/meminfo")
    if have_strace and alone["qsedit"].calls is not None:
        row("System calls of one such save (strace, from the key to the end of its update)",
            {n: calls(s) for n, s in alone.items() if s.calls is not None})
    if alone["qsedit"].times and crowd["qsedit"].times:
        values, met = {}, ""
        for n, s in crowd.items():
            if not s.times or not alone[n].times:
                continue
            ratio = statistics.median(s.times) / statistics.median(alone[n].times)
            values[n] = f"{save_ms(s)}, {ratio:.2f} × alone"
            if s.calls is not None:
                values[n] += f", {s.calls.get('getdents64', 0)} getdents64"
            if n == "qsedit":
                met = "yes" if ratio <= 1.2 and not (s.calls or {}).get("getdents64") else "no"
        row("The same save among 100,000 files", values,
            "≤ 1.2 × the same save in a directory of its own, no getdents64", met)

    idle_values, met = {}, ""
    for n, (ticks, ns, _, _) in idle.items():
        pct = ns / (args.idle * 1e9) * 100 if ns is not None else ticks / CLK_TCK / args.idle * 100
        idle_values[n] = f"{pct:.3f} % ({ticks} ticks)"
        if n == "qsedit":
            met = "yes" if pct < 0.1 else "no"
    row(f"CPU while idle for {args.idle:.0f} s (qsedit with its clock running)", idle_values, "< 0.1 %", met)
    wake_values, met = {}, ""
    for n, v in idle.items():
        if v[3] is not None:
            wake_values[n] = f"{v[3] / args.idle:.1f} per second"
            if n == "qsedit":
                met = "yes" if v[3] / args.idle <= 1.5 else "no"
    row(f"Wake-ups while idle (voluntary context switches over {args.idle:.0f} s)", wake_values,
        "≤ 1.5 per second (the clock ticks once a second)", met)
    hwm = {n: v[2] for n, v in idle.items()}
    row("Peak memory (VmHWM) at the first screen", {n: kib(v) for n, v in hwm.items()}, "≤ nano",
        ("yes" if hwm["qsedit"] <= hwm["nano"] else "no") if hwm.get("qsedit") and hwm.get("nano") else "")
    if levels is not None:
        row("Peak memory with five script levels open", {"qsedit": kib(levels)})
    if session:
        samples, hwm, ended = session
        if samples and not ended:
            # The first tenth warms up (pages of code and tables touched for
            # the first time); growth after it would be a leak.
            warm, half, last = samples[0], samples[len(samples) // 2 - 1], samples[-1]
            growth = last[1] - warm[1]
            row(f"Memory over a {args.keys:,}-key random session: RSS after {warm[0]:,} / {half[0]:,} / "
                f"{last[0]:,} keys (VmHWM)",
                {"qsedit": f"{warm[1]:,} / {half[1]:,} / {last[1]:,} KiB ({hwm:,} KiB)"},
                "no growth after the first tenth",
                "yes" if growth <= 0 else ("+%d KiB, none in the second half" % growth
                                           if last[1] <= half[1] else "no (+%d KiB)" % growth))
        else:
            notes.append("the random session ended early; its memory is not reported.")
    if script_run:
        samples, hwm_s, share, deepest = script_run
        warm, half, last = samples[0], samples[len(samples) // 2 - 1], samples[-1]
        growth = last[1] - warm[1]
        row(f"Memory over a {args.keys:,}-key random session in the script editor ({share * 100:.0f} % of the "
            f"keys in a script level, down to level {deepest}): RSS after {warm[0]:,} / {half[0]:,} / "
            f"{last[0]:,} keys (VmHWM)",
            {"qsedit": f"{warm[1]:,} / {half[1]:,} / {last[1]:,} KiB ({hwm_s:,} KiB)"},
            "no growth after the first tenth",
            "yes" if growth <= 0 else ("+%d KiB, none in the second half" % growth
                                       if last[1] <= half[1] else "no (+%d KiB)" % growth))
    elif have_tmux:
        notes.append("the random session in the script editor ended early; its memory is not reported.")
    if "qsedit" in opened:
        values = {n: f"{took:.2f} s, {grown / 1024:.1f} MiB ({grown / (51_200_000 / 1024):.2f} × the file)"
                  for n, (took, grown) in opened.items()}
        grown = opened["qsedit"][1]
        row("Opening a 51.2 MB script: time to the screen that shows it (qsedit: from F2; nano, vim: from their "
            "start) and VmHWM grown by it", values,
            "memory ≤ the file + 1 MiB", "yes" if grown <= 51_200_000 / 1024 + 1024 else "no")
    else:
        notes.append("the 51.2 MB script could not be opened.")
    if undo:
        base, after, told = undo
        # Without the bound each round would add a MiB to the end. With it,
        # RSS dips each time a batch of the oldest steps goes and climbs
        # back: growth is the second half's peak over the first half's,
        # not one round's sample, which may fall in a dip.
        early, later = max(after[:16]), max(after[16:])
        grown, late = later - base, later - early
        row(f"Undo history over {UNDO_ROUNDS} rounds that each keep a line of 1 MiB for undo "
            f"(RSS grown after 8 / 16 / {UNDO_ROUNDS} rounds; peak over rounds 1–16 / 17–{UNDO_ROUNDS})",
            {"qsedit": f"{(after[7] - base) / 1024:.1f} / {(after[15] - base) / 1024:.1f} / "
                       f"{(after[-1] - base) / 1024:.1f} MiB; peaks {(early - base) / 1024:.1f} / "
                       f"{grown / 1024:.1f} MiB, " + ("the notice shown" if told else "no notice")},
            "8 MiB of history (≤ 12 MiB in all with the line's own copies), no growth after 16 rounds, "
            "a notice when steps first go",
            "yes" if grown <= 12 * 1024 and late <= 1024 and told else "no")
    else:
        notes.append("the undo history could not be measured.")
    for n, d in sorted(listing.items()):
        row(f"File listing of a directory of {n:,} .CNF files (key to drawn list)", {"qsedit": ms(d)})
    c1, c5 = statistics.median(check[1000]), statistics.median(check[5000])
    row("--check of a chain of 1,000 / 5,000 scripts",
        {"qsedit": f"{c1 * 1000:.0f} / {c5 * 1000:.0f} ms ({c5 / c1:.1f} × for 5 × the scripts)"},
        "linear: ≤ 6 × for 5 ×", "yes" if c5 / c1 <= 6 else "no")
    m5 = statistics.median(mapped)
    row("--map of the chain of 5,000 scripts, beside --check of it",
        {"qsedit": f"{m5 * 1000:.0f} ms ({m5 / c5:.2f} × --check)"}, "≤ --check's time (1.1 × for noise)",
        "yes" if m5 <= c5 * 1.1 else "no")
    if lookups is not None:
        row("--check: system calls naming a script's path, per script (strace)",
            {"qsedit": f"{lookups / 1000:.1f}"}, "≤ 2 (one look-up, one open)", "yes" if lookups / 1000 <= 2 else "no")
    sizes = sorted(dump)
    meds = [statistics.median(dump[s]) for s in sizes]
    cats = [statistics.median(cat_dump[s]) for s in sizes]
    steps = [meds[i + 1] / meds[i] for i in range(len(sizes) - 1)]
    row("--dump of a script of 0.8 / 6.4 / 51.2 MB (ratio to the size before; cat of the same file)",
        {"qsedit": " / ".join(f"{m:.2f} s" for m in meds) + " (" + ", ".join(f"{r:.1f} ×" for r in steps) +
                   " for 8 ×; cat " + " / ".join(f"{c * 1000:.0f} ms" for c in cats) + ")"},
        "linear: ≤ 10 × for 8 ×", "yes" if max(steps) <= 10 else "no")
    if against_awk:
        awk = statistics.median(against_awk["mawk"])
        for mode, what in (("dump", "--dump of the 6.4 MB script"),
                           ("check", "--check of a configuration whose script is that file")):
            took = statistics.median(against_awk[mode])
            row(f"{what}, against mawk -f tools/dump.awk on the same file ({len(against_awk[mode])} runs)",
                {"qsedit": f"{took:.2f} s, {took / awk:.2f} × mawk ({awk:.2f} s)"}, "≤ 0.5 × mawk",
                "yes" if took <= 0.5 * awk else "no")

    print(f"Measured {datetime.date.today().isoformat()} on {machine()}; "
          f"qsedit built {build_type(qsedit)}; {time.perf_counter() - began:.0f} s.")
    print()
    print("| " + " | ".join(cols) + " |")
    print("|" + "---|" * len(cols))
    for r in rows:
        print("| " + " | ".join(r) + " |")
    print()
    print("Start-up and idle CPU under a pseudo-terminal (TERM=xterm-256color); each key under one too, with "
          "the clock off (BOX=N), timed from the key to the last byte of its update beside cat in raw mode "
          "echoing a byte after the same quiet, in turn with the key, the program and cat held to the same "
          "CPU; bytes in tmux 80x25 "
          "(TERM=tmux-256color), the median of several presses, each right after a clock tick; "
          "\"fewest\" is the least any program could write for the cells that changed, setting "
          "the colours afresh at the first of them (a program that knows the colours the terminal "
          "already has can go a few bytes below it).")
    for n in notes:
        print("Note: " + n)
    missed = [r[0] for r in rows if r[-1].startswith("no")]
    print()
    if missed:
        print("Targets missed:")
        for what in missed:
            print("- " + what)
        return 1
    print("all targets met")
    return 0


KEY_ROWS = [
    ("menu", "menu bar move (Down, Up)"),
    ("type", "a character typed into a field, and Backspace"),
    ("page", "page change (PgDn, PgUp; nano and vim: a page of a 2,000-line file)"),
    ("help", "help window (F1)"),
    ("line", "script line change (PgDn, PgUp in a 99-line script)"),
    ("list", "the line list of a 99-line script (Alt-L)"),
    ("bar", "the line list's bar (Up, Down)"),
    ("scroll", "the line list scrolled by one line (Down past its last row; vim: j on the last row)"),
    ("changes", "what a save would change (F5)"),
    ("uses", "the uses of a label (Alt-U)"),
]

UNDO_ROUNDS = 32


if __name__ == "__main__":
    sys.exit(main())
