# The two set-up commands are `make test` and `make demo`; the rest are for developers.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN      ?= build-asan
CONFIGURE  = cmake -S . -G "Unix Makefiles" -DCMAKE_CXX_COMPILER_LAUNCHER=$(shell command -v ccache)

.PHONY: test demo bootstrap build asan format-check bench fuzz clean

bootstrap:
	@scripts/bootstrap

build: bootstrap
	$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

asan: bootstrap
	$(CONFIGURE) -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DQEL_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)

format-check:
	@scripts/check-format

test: build asan format-check
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

demo: build
	@scripts/demo $(BUILD)

bench: build
	@scripts/bench $(BUILD)

fuzz: bootstrap
	@scripts/fuzz

clean:
	rm -rf $(BUILD) $(ASAN) build-fuzz out
