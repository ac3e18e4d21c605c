# The two commands of the README: `make run` and `make test`.
BUILD ?= build
DATA ?= data
JOBS ?= $(shell nproc)

.PHONY: run test build deps bench clean

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Starts the launcher with the data folder as its current directory (drive C).
# A new data folder starts with the sample word lists.
run: build
	@if [ ! -d $(DATA) ]; then mkdir -p $(DATA) && cp samples/* $(DATA)/; fi
	@cd $(DATA) && exec $(CURDIR)/$(BUILD)/bin/vonk

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/vonk_bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD)
