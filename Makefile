# Nolt: the two commands of the README, and a few for developers.
#   make test   install what is missing, build (sanitized debug preset), lint the views (any
#               qmllint warning fails), run every test through CTest
#   make run    the same set-up, then build the programs (release preset) and start the main program
#   make bench  build the release preset and run the benchmarks under bench/

JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: deps check-coawait test run bench build-debug build-release clean

deps:
	@scripts/install-deps.sh

# g++ 12 miscompiles a co_await in a condition or ?:; refuse such code before building it.
check-coawait:
	@scripts/check-coawait.py src tests bench fuzz

build-debug: deps check-coawait
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

test: build-debug
	@cmake --build --preset debug -j $(JOBS) --target all_qmllint
	@ctest --preset debug -j $(JOBS) $(CTEST_ARGS)

run: build-release
	@scripts/run.sh build/release/bin

bench: build-release
	@scripts/run-benchmarks.sh build/release/bin

clean:
	rm -rf build
