# Thin wrapper over CMake: the two commands of the README.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
CMAKE_FLAGS ?=
# As many test jobs as the machine has cores.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: deps configure build run install deb test test-format test-normal test-asan test-fuzz fuzz bench bench-compare clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD)

run: build
	./$(BUILD)/zorby $(ARGS)

# `make install PREFIX=~/.local`; DESTDIR=... stages it elsewhere.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, made by CPack from the installation: $(BUILD)/zorby_*.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

# Formatting of the C++ files changed since FORMAT_BASE (by default the merge
# base with origin/main, or the last commit on main): scripts/check-format.sh.
FORMAT_BASE ?=
test-format: deps
	./scripts/check-format.sh $(FORMAT_BASE)

test-normal: configure
	cmake --build $(BUILD)
	cd $(BUILD) && ctest --output-on-failure --timeout 300 -j$(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORBY_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD)
	cd $(ASAN_BUILD) && ctest --output-on-failure --timeout 600 -j$(JOBS)

# A short run of every fuzz target within FUZZ_SECONDS in all (the build not
# counted); `make fuzz FUZZ_SECONDS=600` for a long one.
FUZZ_SECONDS ?= 60
test-fuzz: deps
	JOBS=$(JOBS) FUZZ_BUILD=$(FUZZ_BUILD) ./scripts/fuzz.sh $(FUZZ_SECONDS)

fuzz: test-fuzz

test: test-format test-normal test-asan test-fuzz

bench: build
	./$(BUILD)/bench/zorby_bench

# Zorby against irssi on loopback (bench/compare_irssi.sh); not part of `make test`.
bench-compare: build
	./bench/compare_irssi.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
