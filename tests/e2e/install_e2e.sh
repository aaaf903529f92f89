#!/usr/bin/env bash
# make install and make uninstall into a DESTDIR: the binary, the manual page
# and the examples where they belong, a binary that runs from there, and
# nothing left behind but what was there before.
source "$(dirname "$0")/lib.sh"
# No terminal here: a failure has no screen to show.
screen() { :; }
SRC="${QS_SOURCE_DIR:?QS_SOURCE_DIR must name the source tree}"
BUILD_DIR="$(dirname "$BIN")"
# A make started from make test must not take the outer make's job slots.
unset MAKEFLAGS MFLAGS MAKELEVEL

# mk TARGET VAR=VALUE...: the project's Makefile on the test's build.
mk() { make -s -C "$SRC" BUILD="$BUILD_DIR" "$@" >"$WORK/make.log" 2>&1 || { cat "$WORK/make.log"; return 1; }; }
# left DIR: everything below DIR, one path a line.
left() { (cd "$1" && find . -mindepth 1 | sort); }

# --- the default prefix ---------------------------------------------------
DEST="$WORK/dest"
check "make install succeeds" mk install DESTDIR="$DEST"
P="$DEST/usr/local"
check "the binary in bin" test -x "$P/bin/qsedit"
check "the manual page in man1" cmp -s "$SRC/doc/qsedit.1" "$P/share/man/man1/qsedit.1"
check "the examples in the data directory" diff -r "$SRC/examples" "$P/share/qsedit/examples"
check "the installed binary runs" test "$("$P/bin/qsedit" --version)" = "$("$BIN" --version)"
check "and says its version" bash -c "'$P/bin/qsedit' --version | grep -qx 'qsedit [0-9][0-9.]*'"
if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$P/share/man/man1/qsedit.1" 2>&1 >/dev/null)
    check "the manual page renders without warnings${warnings:+: $warnings}" test -z "$warnings"
    check "man finds it below the prefix" bash -c "man -w -M '$P/share/man' qsedit | grep -q 'man1/qsedit.1'"
else
    echo "note: man is missing; the manual page was not rendered"
fi
check "installing again succeeds" mk install DESTDIR="$DEST"
check "make uninstall succeeds" mk uninstall DESTDIR="$DEST"
check "nothing is left ($(left "$DEST" | head -3 | tr '\n' ' '))" test -z "$(left "$DEST")"
check "uninstalling what is not installed fails" bash -c "! make -s -C '$SRC' uninstall DESTDIR='$DEST' >/dev/null 2>&1"

# --- another prefix, into directories that hold other files ---------------
DEST="$WORK/other"
mkdir -p "$DEST/opt/bbs/bin" "$DEST/opt/bbs/share/man/man1"
: > "$DEST/opt/bbs/bin/ppe-tool"
: > "$DEST/opt/bbs/share/man/man1/.keep"
before=$(left "$DEST")
check "make install PREFIX=/opt/bbs" mk install DESTDIR="$DEST" PREFIX=/opt/bbs
check "the binary below the prefix" test -x "$DEST/opt/bbs/bin/qsedit"
check "the examples below the prefix" test -f "$DEST/opt/bbs/share/qsedit/examples/DEMO.CNF"
: > "$DEST/opt/bbs/share/qsedit/examples/MINE.CNF"   # made by the user after the install
check "make uninstall PREFIX=/opt/bbs" mk uninstall DESTDIR="$DEST" PREFIX=/opt/bbs
check "what was there before stays, with the user's file" \
    test "$(left "$DEST")" = "$(printf '%s\n' "$before" ./opt/bbs/share/qsedit ./opt/bbs/share/qsedit/examples \
        ./opt/bbs/share/qsedit/examples/MINE.CNF | sort)"

# --- make package: the same files as make install --------------------------
files() { (cd "$1" && find . -type f | sort); }
DEST="$WORK/pkgref"
check "make install PREFIX=/usr for the comparison" mk install DESTDIR="$DEST" PREFIX=/usr
rm "$DEST/usr/share/qsedit/installed-files"
want=$(files "$DEST/usr")
rm -f "$BUILD_DIR"/qsedit*.deb "$BUILD_DIR"/qsedit-*.tar.gz
check "make package succeeds" mk package
# The package holds the program alone: CPack's pre-install step must not
# build every target (the unit tests and their sanitized copies with them),
# one job at a time, as it does by default.
if [ -f "$BUILD_DIR/Makefile" ]; then
    check "packaging builds nothing but the program" \
        bash -c "! make -n -C '$BUILD_DIR' preinstall 2>/dev/null | grep -q 'Makefile2 all'"
fi
mkdir -p "$WORK/tgz"
check "an archive is made" tar -xzf "$(ls "$BUILD_DIR"/qsedit-*.tar.gz)" -C "$WORK/tgz"
check "the archive holds what make install installs" test "$(files "$WORK/tgz"/qsedit-*)" = "$want"
check "the binary from the archive runs" bash -c "'$(echo "$WORK"/tgz/qsedit-*)/bin/qsedit' --version | grep -qx 'qsedit [0-9][0-9.]*'"
if command -v dpkg-deb >/dev/null; then
    check "the .deb holds the same below /usr" \
        test "$(dpkg-deb -c "$(ls "$BUILD_DIR"/qsedit_*.deb)" | awk '$1 !~ /^d/ {print $NF}' | sed 's|^\./usr|.|' | sort)" = "$want"
    check "the .deb needs the terminfo library, not curses" \
        bash -c "dpkg-deb -f '$(ls "$BUILD_DIR"/qsedit_*.deb)' Depends | grep -q libtinfo && ! dpkg-deb -f '$(ls "$BUILD_DIR"/qsedit_*.deb)' Depends | grep -q ncurses"
else
    echo "note: dpkg-deb is missing; the .deb was not looked into"
fi
finish
