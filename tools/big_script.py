#!/usr/bin/env python3
"""Writes a script of about SIZE bytes (default 6.4 MB) to PATH: the kinds of
lines a sysop writes, over and over, as tools/dump.awk reads them.

    python3 tools/big_script.py PATH [SIZE]
"""
import sys

LINES = [
    b"#a comment line that says what follows",
    b">Text shown to the caller and written to the answer file",
    b":LABEL1",
    b"?What is your name?", b"T;1;25;;;;;",
    b"?How old are you", b"N;13;99;;18;1;;",
    b"B;0;;;[LABEL1];",
    b"B;1;;;SUB.DAT;OTHER.DAT",
    b"C;129;1;10;MY.PPE;/a;b\xffc",
    b"M;3;;1;10;",
    b"W;16;1;25;;",
    b"D;18;1;24",
    b"J;2",
    b"P;1",
    b"$",
    b"[LABEL]",
    b"",
    b"?Do you agree", b"Y;1;;;Y;YN;;",
    b"E;0;;;1;DOOR 5",
]


def main():
    path = sys.argv[1]
    size = int(float(sys.argv[2])) if len(sys.argv) > 2 else 6_400_000
    chunk = b"\r\n".join(LINES) + b"\r\n"
    with open(path, "wb") as f:
        f.write(chunk * max(1, size // len(chunk)))


if __name__ == "__main__":
    main()
