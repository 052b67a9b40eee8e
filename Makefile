# The two set-up commands are `make test` and `make demo`; the rest are for developers.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN      ?= build-asan
TSAN      ?= build-tsan
CONFIGURE  = cmake -S . -G "Unix Makefiles" -DCMAKE_CXX_COMPILER_LAUNCHER=$(shell command -v ccache)

.PHONY: test demo bootstrap build asan tsan format-check bench fuzz fuzz-check docs soak clean

bootstrap:
	@scripts/bootstrap

build: bootstrap
	$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

asan: bootstrap
	$(CONFIGURE) -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DQEL_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)

# Only the threaded record pipeline: qelchem and the tests that run it with 1 to 8 jobs (the
# qelchem they start is the TSan build too, and a race ends it with exit code 66).
tsan: bootstrap
	$(CONFIGURE) -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_TSAN=ON
	cmake --build $(TSAN) -j $(JOBS) --target qelchem tools_tests
	TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
		$(TSAN)/tests/tools_tests --gtest_filter='QelchemJobs.*'

format-check:
	@scripts/check-format

test: build asan tsan format-check fuzz-check
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

# The API reference in $(BUILD)/docs/html; fails on an undocumented name of the chemistry headers.
docs: bootstrap
	$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) --target docs

bench: build
	@scripts/bench $(BUILD)

fuzz: bootstrap
	@scripts/fuzz

# Every fuzz target compiled with clang and linked with libFuzzer, each run once over its corpus
# (no fuzzing), so that a construct only gcc accepts cannot break fuzzing unnoticed.
fuzz-check: bootstrap
	@scripts/fuzz replay

# Not part of test: the gallery live under random input (SOAK_MINUTES, default 10).
soak: build
	@scripts/soak $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) build-fuzz build-fuzz-check out
