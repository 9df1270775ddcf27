# Thin wrapper over CMake: the two commands of the README.
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=

.PHONY: deps configure build run test test-format test-normal test-asan test-fuzz fuzz bench clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	./$(BUILD)/zorby $(ARGS)

# Formatting of the C++ files changed since FORMAT_BASE (by default the merge
# base with origin/main, or the last commit on main): scripts/check-format.sh.
FORMAT_BASE ?=
test-format: deps
	./scripts/check-format.sh $(FORMAT_BASE)

test-normal: configure
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j2

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORBY_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ctest --output-on-failure --timeout 600 -j2

# A short bounded run of every fuzz target; `make fuzz FUZZ_SECONDS=600` for a long one.
FUZZ_SECONDS ?= 20
test-fuzz: deps
	./scripts/fuzz.sh $(FUZZ_SECONDS)

fuzz: test-fuzz

test: test-format test-normal test-asan test-fuzz

bench: build
	./$(BUILD)/bench/zorby_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
