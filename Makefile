# Thin wrappers: install what is missing, configure, build, then run, test or bench.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_OPTS ?=

.PHONY: run test bench deps deps-game configure build build-game build-asan clean install package

# Only the game, the asset packer and the data: a first run does not wait for the tests.
run: build-game
	cd $(BUILD)/run && ./sudoku

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j$(JOBS)

bench: build
	$(BUILD)/bench/sudoku_bench

# PREFIX=/some/where installs there instead of the configured prefix (/usr/local).
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# A Debian package for /usr in $(BUILD)/package/.
package: build
	cd $(BUILD) && cpack -G DEB

deps:
	scripts/install-deps

# What the game alone needs to build and run; the test tools come with `make test`.
deps-game:
	scripts/install-deps game

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSUDOKU_TESTS=ON $(CMAKE_OPTS)

# A build folder made by `make test` keeps its tests; a new one is made without them.
build-game: deps-game
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DSUDOKU_TESTS=OFF) $(CMAKE_OPTS)
	cmake --build $(BUILD) -j$(JOBS) --target game assets

build: configure
	cmake --build $(BUILD) -j$(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON $(CMAKE_OPTS)
	cmake --build $(ASAN_BUILD) -j$(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
