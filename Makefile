# Nolt: the two commands of the README, and a few for developers.
#   make test   install what is missing, check that every C++ file is formatted
#               (make check-format), build (sanitized debug preset), lint the views (any
#               qmllint warning fails), run every test through CTest
#   make run    the same set-up, then build the programs (release preset: nolt, nolt-llm, nolt-mcp
#               and what they load, no tests or benchmarks) and start the main program
#   make bench  build the benchmarks (release) and run those under bench/
#   make test-clang  the task layer and the app's base built by clang 16 and tested, the rest of
#               the app's plain code checked by clang's front end (make test runs it beside the
#               main suite, at the lowest CPU priority: scripts/test-beside.sh)
#   make test-quick  the same build, then only the tests that need no real service and are not
#               slow (CTest labels `services` and `slow` left out); CTEST_ARGS adds CTest options
#   make test-minimal-root  make test on a clean clone of HEAD in a fresh minimal Debian 12 root
#               (debootstrap minbase), as root with only HOME, PATH and CI=true set; the cache in
#               /var/cache/nolt is shared with it

# The jobs make was given (make -j2 run), else every core; JOBS=<n> sets them for the builds too.
JOBS ?= $(or $(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(shell nproc))
CTEST_ARGS ?=
# CTest's level for make test: each end-to-end road counts as two processors and mostly waits on
# the app it drives, so more run than there are cores; on two cores 6 (three roads at once) is
# the level measured to pass. CTEST_JOBS=<n> sets it.
CTEST_JOBS ?= $(shell echo $$(($(JOBS) + 4)))

.PHONY: deps check-coawait check-views check-format test test-quick test-clang test-minimal-root run bench build-debug build-release clean

deps:
	@scripts/install-deps.sh

# g++ 12 miscompiles a co_await in a condition or ?:; refuse such code before building it.
check-coawait:
	@scripts/check-coawait.py src tests bench fuzz

# Qt draws a computed text that looks like markup as rich text, so every view says its format;
# a screen reader's action on a checkable control only flips its check, so each such control
# stores it as a click does; a sheet asks for its size through the sheet's fitted size; a text area
# passes Tab on, so the keyboard can leave it.
check-views:
	@scripts/check-text-formats.py src
	@scripts/check-accessible-actions.py src
	@scripts/check-view-texts.py src
	@scripts/check-sheet-sizes.py src
	@scripts/check-text-areas.py src

# Every C++ file follows .clang-format (scripts/check-format.sh --fix formats them).
check-format: deps
	@scripts/check-format.sh

build-debug: deps check-coawait check-views check-format
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

# The suite, and beside it the clang part (scripts/test-beside.sh says why).
test: build-debug
	@cmake --build --preset debug -j $(JOBS) --target all_qmllint
	@scripts/test-beside.sh '$(CLANG_PART)' ctest --preset debug -j $(CTEST_JOBS) $(CTEST_ARGS)

test-quick: build-debug
	@ctest --preset debug -j $(JOBS) -LE '^(services|slow)$$' $(CTEST_ARGS)

# A second compiler for the coroutine code, since g++ 12 miscompiles some coroutine shapes.
CLANG_PART = cmake --preset clang >/dev/null && cmake --build --preset clang -j $(JOBS) && ctest --preset clang -j $(JOBS) $(CTEST_ARGS)
test-clang: deps check-coawait
	@$(CLANG_PART)

test-minimal-root:
	@scripts/test-minimal-root.sh JOBS=$(JOBS)

run: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target nolt nolt-llm nolt-mcp
	@scripts/run.sh build/release/bin

# llama-bench, the nolt-llm benchmark's reference, is built only for the benchmarks. Pinned to
# BENCH_CPUS, the build takes no more jobs than those cores, so its tail never loads the others.
BENCH_JOBS = $(if $(BENCH_CPUS),$(shell taskset -c $(BENCH_CPUS) nproc),$(JOBS))
bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(BENCH_JOBS) --target benchmarks
	@NOLT_JOBS=$(BENCH_JOBS) bash scripts/third-party/llama.sh bench
	@scripts/run-benchmarks.sh build/release/bin

clean:
	rm -rf build
