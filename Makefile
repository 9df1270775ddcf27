# Thin wrapper over CMake: the two commands of the README.
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=

.PHONY: deps configure build run test test-normal test-asan test-fuzz fuzz bench clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	./$(BUILD)/zorby $(ARGS)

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

test: test-normal test-asan test-fuzz

bench: build
	./$(BUILD)/bench/zorby_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
