# Thin wrappers over CMake. The build lives in build/.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench fuzz sanitize install clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tillwrt

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	bash bench/run.sh $(BUILD)

# Installs the program, its help file and its manual page under PREFIX;
# DESTDIR stages the whole tree in another directory, as packagers need.
PREFIX ?= /usr/local
DESTDIR ?=
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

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
