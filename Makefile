# Two entry points for a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
BENCH_BUILD ?= build-bench
RUN_BUILD ?= build-run
JOBS ?= $(shell nproc)

# One cache for every clone of this project, wherever it lies.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := time_macros

.PHONY: all deps configure build test run run-build bench clean

all: build

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSG_SANITIZE=ON >/dev/null

build: configure
	@cmake --build $(BUILD) --parallel $(JOBS)

test: build
	@./tools/run-tests.sh $(BUILD) $(JOBS)

# The program as a player runs it: optimised, without sanitizers, in its own
# tree (the ccache is shared with the others).
run-build: deps
	@cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_SANITIZE=OFF -DSG_BUILD_TESTS=OFF -DSG_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(RUN_BUILD) --parallel $(JOBS)

run: run-build
	@./tools/run-game.sh $(RUN_BUILD) $(ARGS)

# Optimised, unsanitised build for the figures of the benchmarks.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_SANITIZE=OFF -DSG_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) --parallel $(JOBS)
	@for b in $(BENCH_BUILD)/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(BENCH_BUILD) $(RUN_BUILD)
