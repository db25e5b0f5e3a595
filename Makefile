# Two entry points for a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
# Seconds each harness runs under `make fuzz`.
FUZZ_SECONDS ?= 60
# How many harnesses run side by side.
FUZZ_JOBS ?= 1
RUN_BUILD ?= build-run
JOBS ?= $(shell nproc)

# One cache for every clone of this project, wherever it lies.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := time_macros

.PHONY: all deps configure build layers presses test run run-build bench fuzz-deps fuzz fuzz-seeds clean

all: build

deps:
	@./tools/install-deps.sh

# The test tree is compiled with clang: under the sanitizers it compiles the
# unoptimised test programs in half the time g++ takes. A tree configured
# with another compiler before is configured afresh.
configure: deps
	@if [ -f $(BUILD)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++-14' $(BUILD)/CMakeCache.txt; then \
		rm -rf $(BUILD)/CMakeCache.txt $(BUILD)/CMakeFiles; fi
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DCMAKE_BUILD_TYPE=Debug -DSG_SANITIZE=ON -DSG_SHARED_LIBS=ON >/dev/null

build: configure
	@cmake --build $(BUILD) --parallel $(JOBS)

# The game's and the engine's folders include only the floors below their own
# (Classes/LAYERS, engine/LAYERS).
layers: deps
	@./tools/check-layers

# The tests press a control or answer a box only where it is drawn, never by
# calling its handler (tests/support/SGPressDrawn.h, SGGuardCall.h).
presses:
	@./tools/check-presses

test: layers presses build
	@./tools/run-tests.sh $(BUILD) $(JOBS)

# The program as a player runs it: optimised, without sanitizers, in its own
# tree (the ccache is shared with the others). Compiled by the compiler the
# tests' tree is, so that what `make test` compiled is what the player builds.
run-build: deps
	@if [ -f $(RUN_BUILD)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++-14' $(RUN_BUILD)/CMakeCache.txt; then \
		rm -rf $(RUN_BUILD)/CMakeCache.txt $(RUN_BUILD)/CMakeFiles; fi
	@cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
		-DCMAKE_BUILD_TYPE=Release -DSG_SANITIZE=OFF -DSG_BUILD_TESTS=OFF -DSG_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(RUN_BUILD) --parallel $(JOBS)

run: run-build
	@./tools/run-game.sh $(RUN_BUILD) $(ARGS)

# Optimised, unsanitised build for the figures of the benchmarks.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_SANITIZE=OFF -DSG_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) --parallel $(JOBS)
	@./tools/run-bench.sh $(BENCH_BUILD)

# Coverage-guided fuzzing of every reader: clang with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer. New inputs collect in $(FUZZ_BUILD)/corpus,
# faults in $(FUZZ_BUILD)/artifacts; copy a fault's input into fuzz/corpus/<name>
# once fixed, so that `make test` replays it from then on.
fuzz-deps: deps
	@./tools/install-fuzz-deps.sh

fuzz: fuzz-deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSG_SANITIZE=ON \
		-DSG_FUZZ=ON -DSG_BUILD_TESTS=OFF -DSG_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) --parallel $(JOBS)
	@./tools/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# Rewrites the seed corpora from the generator (they are committed).
fuzz-seeds: configure
	@cmake --build $(BUILD) --parallel $(JOBS) --target fuzz_make_seeds
	@$(BUILD)/fuzz/fuzz_make_seeds fuzz/corpus

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(RUN_BUILD) $(FUZZ_BUILD)
