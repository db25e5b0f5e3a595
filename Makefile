# Two entry points for a fresh Debian machine: `make run` and `make test`.
BUILD ?= build
BENCH_BUILD ?= build-bench
JOBS ?= $(shell nproc)

# One cache for every clone of this project, wherever it lies.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := time_macros

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSG_SANITIZE=ON >/dev/null

build: configure
	@cmake --build $(BUILD) --parallel $(JOBS)

test: build
	@./tools/run-tests.sh $(BUILD) $(JOBS)

run: build
	@./tools/run-game.sh $(BUILD)

# Optimised, unsanitised build for the figures of the benchmarks.
bench: deps
	@cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DSG_SANITIZE=OFF -DSG_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) --parallel $(JOBS)
	@for b in $(BENCH_BUILD)/bench/*; do [ -x "$$b" ] && [ -f "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(BENCH_BUILD)
