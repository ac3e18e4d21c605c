# The two commands of the README, `make run` and `make test` (`./run` and
# `./run test` where make is not installed yet), and the developers' others.
BUILD ?= build
DATA ?= data
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: run test build build-all package fresh deps deps-test bench sanitize fuzz pictures clean

deps:
	@scripts/install-deps.sh build

deps-test:
	@scripts/install-deps.sh test

# The two programs alone: no tests, no benchmarks, nothing they need.
build: deps
	@$(CONFIGURE) -DVONK_TESTS=OFF -DVONK_BENCH=OFF $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target vonk module vonk_manpage

# Everything: the programs, the tests and the benchmarks.
build-all: deps-test
	@$(CONFIGURE) -DVONK_TESTS=ON -DVONK_BENCH=ON $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the launcher with the data folder as its current directory (drive C).
# A new data folder starts with the sample word lists.
run: build
	@if [ ! -d $(DATA) ]; then mkdir -p $(DATA) && cp samples/* $(DATA)/; fi
	@cd $(DATA) && exec $(CURDIR)/$(BUILD)/bin/vonk

test: build-all
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The Debian package, in the build folder.
package: build
	@cd $(BUILD) && cpack -G DEB

# Both Quick start commands on a new minimal Debian 12 (root; slow: see
# tests/fresh/fresh_test.sh).
fresh:
	@scripts/install-deps.sh fresh
	@tests/fresh/fresh_test.sh

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps-test
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVONK_SANITIZE=ON -DVONK_BENCH=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target for FUZZ_SECONDS from the seed corpus; a finding fails.
FUZZ_SECONDS ?= 30
fuzz: deps-test
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DVONK_FUZZ=ON -DVONK_TESTS=OFF -DVONK_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/bin/fuzz_*; do \
	  name=$$(basename $$f); corpus=fuzz/corpus/$${name#fuzz_}; work=$$(mktemp -d); \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -print_final_stats=1 $$work $$corpus >$$work.log 2>&1 \
	    || { tail -40 $$work.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units" $$work.log; rm -rf $$work $$work.log; \
	done

# The README's pictures of the screens (docs/screens) and of the worksheets
# (docs/sheets), made again from what the programs draw now.
pictures: deps
	@$(CONFIGURE) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target vonk_pictures
	@mkdir -p docs/sheets
	@$(BUILD)/bin/vonk_pictures samples docs/screens docs/sheets

bench: build-all
	@for b in $(BUILD)/bin/vonk_bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD)
