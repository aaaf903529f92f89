# Thin wrapper: `make run` and `make test` are the two commands of the README.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
SCRATCH ?= $(BUILD)/scratch

.PHONY: all build run test clean prereq

all: build

prereq:
	@command -v cmake >/dev/null || { echo "cmake is missing: apt-get install cmake"; exit 1; }
	@command -v g++ >/dev/null || { echo "g++ is missing: apt-get install g++"; exit 1; }
	@test -e /usr/include/ncursesw/curses.h -o -e /usr/include/ncurses.h || { echo "ncursesw headers are missing: apt-get install libncurses-dev"; exit 1; }
	@test -e /usr/include/gtest/gtest.h || { echo "GoogleTest is missing: apt-get install libgtest-dev"; exit 1; }
	@command -v tmux >/dev/null || { echo "tmux is missing (end-to-end tests): apt-get install tmux"; exit 1; }

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: prereq $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: prereq $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target qsedit
	rm -rf $(SCRATCH) && mkdir -p $(SCRATCH) && cp -R examples/. $(SCRATCH)/
	cd $(SCRATCH) && QSEDIT_HOME="$(CURDIR)/$(SCRATCH)" "$(CURDIR)/$(BUILD)/qsedit" $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
