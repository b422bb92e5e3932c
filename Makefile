# Vardane: `make run` builds and starts the game, `make test` builds and runs
# every test in a normal and a sanitizer build, the threaded code's tests under
# ThreadSanitizer, then the fuzz targets and the benchmarks briefly. Both
# install what is missing first.
#
# Every target that configures a build depends on deps, so that `make -j`
# never configures before the packages are there.

# As many jobs as the processors this run may use, fewer where a control
# group caps their time or the memory would not hold them (tools/job-count.sh).
JOBS ?= $(shell tools/job-count.sh 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 3

# Every step says how long it took, in wall and CPU seconds, and `make test`
# ends with the list of them all.
STEP = tools/timed-step.sh
export VARDANE_STEP_LOG ?= $(CURDIR)/out/steps.log

.PHONY: all deps deps-game build run test test-release test-asan test-tsan fuzz bench clean steps-begin

all: build

deps:
	@tools/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	$(STEP) "release build" cmake --build --preset release -j $(JOBS)

# The game alone, as a player builds it: only the packages the game needs,
# its program and the libraries it links, in a build of its own (out/game)
# that configures no test, benchmark or tool and does not stop on a warning
# a newer compiler may give.
deps-game:
	@tools/install-deps.sh game

run: deps-game
	cmake --preset game >/dev/null
	$(STEP) "game build" cmake --build --preset game -j $(JOBS) --target vardane
	./out/game/vardane

test: steps-begin test-release test-asan test-tsan fuzz bench
	@echo "Time per step (wall, and CPU seconds of the step and its children):"
	@cat "$(VARDANE_STEP_LOG)"

# The summary starts with the cores this run may use and the machine's load
# when it began.
steps-begin:
	@mkdir -p "$(dir $(VARDANE_STEP_LOG))" && rm -f "$(VARDANE_STEP_LOG)"
	@echo "$$(nproc) cores for this run, $(JOBS) jobs (tools/job-count.sh: $$(tools/job-count.sh --why | sed -n 2p)); load average at the start $$(cut -d' ' -f1-3 /proc/loadavg)" \
	  | tee "$(VARDANE_STEP_LOG)"

test-release: build
	$(STEP) "release tests" ctest --preset release -j $(JOBS)

test-asan: deps
	cmake --preset asan >/dev/null
	$(STEP) "sanitizer build" cmake --build --preset asan -j $(JOBS)
	$(STEP) "sanitizer tests" ctest --preset asan -j $(JOBS)

# ThreadSanitizer over the code that runs threads of its own: the network
# workers and the LAN scan, and the sound mixer with its audio device thread.
# Only their test programs are built.
TSAN_TARGETS ?= test_multiplayer test_platform
test-tsan: deps
	cmake --preset tsan >/dev/null
	$(STEP) "threadsanitizer build" cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TARGETS)
	$(STEP) "threadsanitizer tests" ctest --preset tsan -j $(JOBS) -L multiplayer
	$(STEP) "threadsanitizer sound" ctest --preset tsan -j $(JOBS) -L threaded

fuzz: deps
	cmake --preset fuzz >/dev/null
	$(STEP) "fuzz build" cmake --build --preset fuzz -j $(JOBS)
	$(STEP) "golden replay" ./out/fuzz/golden_replay
	$(STEP) "fuzzing" tools/run-fuzzers.sh out/fuzz $(FUZZ_SECONDS) $(JOBS)

# The benchmarks only need the release build; the tests are test-release's.
bench: build
	$(STEP) "benchmarks" tools/run-benchmarks.sh out/release

clean:
	rm -rf out
