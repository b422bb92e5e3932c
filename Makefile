# Vardane: `make run` builds and starts the game, `make test` builds and runs
# every test in a normal and a sanitizer build, the threaded code's tests under
# ThreadSanitizer, then the fuzz targets and the benchmarks briefly. Both
# install what is missing first.
#
# Every target that configures a build depends on deps, so that `make -j`
# never configures before the packages are there.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 10

.PHONY: all deps build run test test-release test-asan test-tsan fuzz bench clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./out/release/vardane

test: test-release test-asan test-tsan fuzz bench

test-release: build
	ctest --preset release -j $(JOBS)

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# ThreadSanitizer over the code that runs threads of its own: the network
# workers and the LAN scan, and the sound mixer with its audio device thread.
# Only their test programs are built.
TSAN_TARGETS ?= test_multiplayer test_platform
test-tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TARGETS)
	ctest --preset tsan -j $(JOBS) -L multiplayer
	ctest --preset tsan -j $(JOBS) -R '^(Synth|AudioSdl)\.'

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	./out/fuzz/golden_replay
	tools/run-fuzzers.sh out/fuzz $(FUZZ_SECONDS)

# The benchmarks only need the release build; the tests are test-release's.
bench: build
	tools/run-benchmarks.sh out/release

clean:
	rm -rf out
