# Thin wrapper: `make run` and `make test` are the two commands of the README.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SCRATCH ?= $(BUILD)/scratch
# Extra arguments for the first configure, e.g. CMAKE_ARGS=-DQS_SANITIZE=OFF.
CMAKE_ARGS ?=

# The build below runs make again; its "Entering directory" lines are noise.
MAKEFLAGS += --no-print-directory

.PHONY: all build run reset-run test lint format fuzz monkey bench install uninstall package clean prereq prereq-build prereq-test

all: build

# What building and running the editor needs.
prereq-build:
	@command -v cmake >/dev/null || { echo "cmake is missing: apt-get install cmake" >&2; exit 1; }
	@command -v g++ >/dev/null || { echo "g++ is missing: apt-get install g++" >&2; exit 1; }
	@test -e /usr/include/term.h -o -e /usr/include/ncursesw/term.h || { echo "the terminfo header term.h is missing: apt-get install libncurses-dev" >&2; exit 1; }

# What the tests need on top of that. Whether CMake found GoogleTest is
# checked after configuring (see test).
prereq-test:
	@command -v tmux >/dev/null || { echo "tmux is missing (end-to-end tests): apt-get install tmux" >&2; exit 1; }

prereq: prereq-build prereq-test

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: prereq-build $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The scratch copy of examples/ is made once and kept between runs, with
# whatever was edited or created in it; `make reset-run` throws it away.
run: prereq-build $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target qsedit
	@test -d $(SCRATCH) || { mkdir -p $(SCRATCH) && cp -R examples/. $(SCRATCH)/ && echo "Fresh copy of examples/ in $(SCRATCH)"; }
	cd $(SCRATCH) && QSEDIT_HOME="$(abspath $(SCRATCH))" "$(abspath $(BUILD))/qsedit" $(ARGS)

reset-run:
	rm -rf $(SCRATCH)

# A build configured before GoogleTest was installed finds it on this second
# look; one that still lacks it stops here instead of failing test by test.
test: prereq-build prereq-test $(BUILD)/CMakeCache.txt
	@cmake -S . -B $(BUILD) >/dev/null
	@grep -qx 'QS_HAVE_GTEST:INTERNAL=ON' $(BUILD)/CMakeCache.txt || { echo "GoogleTest is missing (the unit tests need it): apt-get install libgtest-dev" >&2; exit 1; }
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every .cpp and .h under src/ and tests/ laid out as .clang-format says,
# and clang-tidy's checks (.clang-tidy) finding nothing in them
# (tools/lint.sh); `make format` lays the files out in place. Both need
# clang-format and clang-tidy, which make test does not: without them lint
# says what to install and fails. clang-tidy reads the compile database that
# configuring $(BUILD) writes, JOBS files at a time.
lint: prereq-build
	@CMAKE_ARGS="$(CMAKE_ARGS)" bash tools/lint.sh check $(BUILD) $(JOBS)

format:
	@bash tools/lint.sh format

# The fuzz targets for as long as asked, FUZZ_SECONDS each (default 60);
# make test runs them for a few seconds.
FUZZ_SECONDS ?= 60
fuzz: prereq-build
	FUZZ_BUILD="$(abspath $(BUILD))/fuzz" bash tests/fuzz/run.sh $(FUZZ_SECONDS)

# The random keys for longer, under AddressSanitizer and
# UndefinedBehaviorSanitizer: MONKEY_KEYS keys through the program in a
# terminal (tmux), and MONKEY_SEEDS sessions of each kind of the in-process
# random-key test; make test runs both briefly.
MONKEY_KEYS ?= 20000
MONKEY_SEEDS ?= 600
monkey: prereq $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target qsedit_san unit_tests_san
	QS_MONKEY_SEEDS=$(MONKEY_SEEDS) ASAN_OPTIONS=detect_leaks=1 $(BUILD)/unit_tests_san --gtest_filter='MonkeyTest.*'
	QS_MONKEY_KEYS=$(MONKEY_KEYS) bash tests/e2e/sanitized.sh tests/e2e/monkey_e2e.sh $(BUILD)/qsedit_san

# What a user waits for (start-up, every key, saves, scrolling, memory,
# --check and --dump) of build/qsedit beside nano, vim and mawk, with the
# targets, printed as one table (tools/bench.py); exits non-zero when a
# target is missed. nano and strace are installed when they are missing and
# we may; a peer that cannot be had is left out with a note.
bench: prereq-build $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target qsedit
	@for tool in nano strace; do command -v $$tool >/dev/null 2>&1 || { test "$$(id -u)" = 0 && \
		{ export DEBIAN_FRONTEND=noninteractive; apt-get install -y -qq $$tool >/dev/null 2>&1 || { apt-get update -qq >/dev/null 2>&1 && apt-get install -y -qq $$tool >/dev/null 2>&1; }; }; } || \
		echo "note: $$tool is missing and could not be installed" >&2; done
	python3 tools/bench.py --qsedit $(BUILD)/qsedit --examples examples $(BENCH_ARGS)

# Where `make install` puts the binary (PREFIX/bin), the manual page
# (PREFIX/share/man/man1) and the examples (PREFIX/share/qsedit/examples);
# DESTDIR, when given, is put before every path, for packaging. `make
# uninstall` with the same PREFIX and DESTDIR removes what the install
# listed in PREFIX/share/qsedit/installed-files, and the directories it made.
PREFIX ?= /usr/local
DESTDIR ?=

install: prereq-build $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target qsedit
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DPREFIX="$(PREFIX)" -P cmake/uninstall.cmake

# A .deb (below /usr) and a .tar.gz of what `make install` installs, in
# $(BUILD): qsedit_VERSION_ARCH.deb and qsedit-VERSION-Linux.tar.gz.
# cpack builds the program alone first (cmake/cpack_options.cmake), with
# JOBS jobs.
package: prereq-build $(BUILD)/CMakeCache.txt
	cd $(BUILD) && CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cpack

clean:
	rm -rf $(BUILD)
