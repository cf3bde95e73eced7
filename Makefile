# Thin wrappers over CMake. The build lives in build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps deps-program configure configure-program program build run test bench fuzz \
        sanitize install uninstall clean

all: build

deps:
	@bash scripts/install-deps

# Only what the program itself needs to build.
deps-program:
	@bash scripts/install-deps --program

# Ninja compiles the layers' libraries side by side, where Make would wait
# for each library before the next one's files.
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

$(BUILD)/CMakeCache.txt:
	$(CONFIGURE)

configure-program: deps-program $(BUILD)/CMakeCache.txt

# An existing build is configured again, so that one first made without the
# test libraries (by make run) finds them once they are installed.
configure: deps
	@if [ -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) >/dev/null; \
	else echo "$(CONFIGURE)"; $(CONFIGURE); fi

# The program and its help file, and nothing else.
program: configure-program
	cmake --build $(BUILD) -j $(JOBS) --target tillwrt tillwrt_hlp

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The program runs in run/, which git ignores: the data files, their backups
# and the printer files it writes stay out of the source tree. It finds its
# help file beside itself in the build.
run: program
	@mkdir -p run
	cd run && "$(abspath $(BUILD))/tillwrt"

# The summary line stays last; a failing test's output is shown whole.
test: build
	cd $(BUILD) && ctest --output-on-failure --progress --no-tests=error -j $(JOBS)

bench: build
	bash bench/run.sh $(BUILD)

# Installs the program, stripped, its help file and its manual page under
# PREFIX; DESTDIR stages the whole tree in another directory, as packagers
# need. Each install adds what it put in place to a list in the build tree,
# from which uninstall removes it again.
PREFIX ?= /usr/local
DESTDIR ?=
install: program
	bash scripts/install "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

uninstall:
	bash scripts/install --uninstall "$(BUILD)" "$(PREFIX)" "$(DESTDIR)"

# Address and undefined-behaviour sanitizers over the whole suite.
sanitize:
	$(MAKE) test BUILD=build-san CMAKE_FLAGS="-DTILLWRT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# libFuzzer targets, built with clang; FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 600
fuzz:
	@bash scripts/install-deps --fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTILLWRT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-san build-fuzz
