# Vardane: `make run` builds and starts the game, `make test` builds and runs
# every test in a normal and a sanitizer build, then the fuzz targets and the
# benchmarks briefly. Both install what is missing first.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 10

.PHONY: all deps build run test test-release test-asan fuzz bench clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./out/release/vardane

test: deps test-release test-asan fuzz bench

test-release:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	ctest --preset release -j $(JOBS)

test-asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz:
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	./out/fuzz/golden_replay
	tools/run-fuzzers.sh out/fuzz $(FUZZ_SECONDS)

bench: test-release
	tools/run-benchmarks.sh out/release

clean:
	rm -rf out
