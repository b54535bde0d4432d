# The front door. PRESET=asan or PRESET=tsan does any of these in build/asan or build/tsan.
PRESET ?= release
JOBS ?= $(shell nproc)
OUT := build/$(PRESET)
SOURCES = $(shell find src tools tests bench -name '*.h' -o -name '*.cpp')

.PHONY: build run test test-threads bench reference format check-format lint configure

build: configure
	cmake --build $(OUT) -j $(JOBS)

run: build
	$(OUT)/bin/vortmark $(ARGS)

# TESTS=pattern runs only the tests whose names match.
test: configure
	cmake --build $(OUT) -j $(JOBS) --target all vortmark-tests
	ctest --test-dir $(OUT) -j $(JOBS) --output-on-failure --timeout 300 --no-tests=error $(if $(TESTS),-R '$(TESTS)')

# The tests that use threads, under the thread sanitizer. It builds little beyond `make test`.
# Without TZ the C library reloads the time zone at every call, under a lock that the sanitizer cannot see.
test-threads: configure
	cmake --build $(OUT) -j $(JOBS) --target vortmark-thread-tests
	TZ=UTC $(OUT)/bin/vortmark-thread-tests --gtest_brief=1

# BENCH=pattern runs only the benchmarks whose names match.
bench: configure
	cmake --build $(OUT) -j $(JOBS) --target all vortmark-bench
	$(OUT)/bin/vortmark-bench $(if $(BENCH),--benchmark_filter='$(BENCH)')

reference:
	VORTMARK_WRITE_REFERENCE=1 $(MAKE) test TESTS=ReferenceTest

format:
	@clang-format-16 -i $(SOURCES)

check-format:
	@clang-format-16 --dry-run --Werror $(SOURCES)

lint: configure
	cmake --build $(OUT) --target precompiled
	run-clang-tidy-16 -quiet -j $(JOBS) -p $(OUT) '^$(CURDIR)/(src|tools)/'

configure:
	@tools/install-packages
	@test -f $(OUT)/build.ninja || cmake --preset $(PRESET)
