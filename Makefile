# Two commands matter on a fresh machine: `make run` and `make test`.
JOBS ?= $(shell nproc)
CMAKE ?= cmake
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all build run test bench fuzz clean

all: build

build:
	@test -f build/CMakeCache.txt || $(CMAKE) -S . -B build $(GENERATOR) -DCMAKE_BUILD_TYPE=Release
	$(CMAKE) --build build -j$(JOBS)

run: build
	./build/hydrel $(ARGS)

test:
	@test -f build-test/CMakeCache.txt || $(CMAKE) -S . -B build-test $(GENERATOR) \
		-DCMAKE_BUILD_TYPE=Debug -DHYDREL_TESTS=ON -DHYDREL_SANITIZE=ON
	$(CMAKE) --build build-test -j$(JOBS)
	cd build-test && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j$(JOBS)

bench:
	@test -f build-bench/CMakeCache.txt || $(CMAKE) -S . -B build-bench $(GENERATOR) \
		-DCMAKE_BUILD_TYPE=Release -DHYDREL_BENCH=ON
	$(CMAKE) --build build-bench -j$(JOBS)
	@for b in build-bench/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

# Coverage-guided fuzzing with clang and libFuzzer: SECONDS per target.
SECONDS ?= 60
fuzz:
	bash scripts/run-fuzz.sh --seconds $(SECONDS)

clean:
	rm -rf build build-test build-bench build-fuzz
