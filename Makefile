# make play: install what is missing, build, open the game.  make test: install, build, run every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DISPLAY_CHECK = $(if $(DISPLAY)$(WAYLAND_DISPLAY),,none)

.PHONY: deps configure build play test test-asan test-tsan bench fuzz clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset default > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  echo "make play: no display found; try 'xvfb-run make play' or '$(BUILD)/app/choseong-quiz --headless'"; exit 1; fi
	@$(BUILD)/app/choseong-quiz

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake --preset asan > /dev/null
	@cmake --build build-asan -j $(JOBS)
	@cd build-asan && ctest --output-on-failure -j $(JOBS)

test-tsan: deps
	@cmake --preset tsan > /dev/null
	@cmake --build build-tsan -j $(JOBS)
	@cd build-tsan && ctest --output-on-failure -j $(JOBS) -L threads

bench: deps
	@cmake --preset release > /dev/null
	@cmake --build build-release -j $(JOBS)
	@for b in build-release/bench/bench_*; do [ -x "$$b" ] || continue; \
	  "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true || exit 1; done
	@bench/measure.sh build-release

# libFuzzer on the table and save-file readers, 60 s each (clang, its own tree; not part of make test).
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHOSEONG_FUZZ=ON \
	  -DCHOSEONG_WITH_SDL=OFF -DCHOSEONG_BENCH=OFF > /dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers
	@fuzz/run.sh build-fuzz 60

clean:
	rm -rf build build-release build-asan build-tsan build-fuzz
