# make play: install what is missing, build, open the game.  make test: install, build, run every test.
# make check: the native build and its suite alone, without the web build and the browser.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DISPLAY_CHECK = $(if $(DISPLAY)$(WAYLAND_DISPLAY),,none)

.PHONY: deps configure build play check test test-asan test-tsan bench fuzz clean web web-serve web-test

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

check: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test: check
	@$(MAKE) --no-print-directory web-test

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

# The web build in build-web/: the audio clips from a host build of tools/synth (build-webhost/),
# then Emscripten. Debian's emscripten finds its acorn through NODE_PATH.
WEB_BUILD ?= build-web
WEB_HOST ?= build-webhost
WEB_TEST ?= build-webtest
WEB_PORT ?= 8080
EMSCRIPTEN_ENV = NODE_PATH=/usr/share/nodejs
web: deps
	@cmake -S . -B $(WEB_HOST) -DCMAKE_BUILD_TYPE=Release -DCHOSEONG_WITH_SDL=OFF -DCHOSEONG_BENCH=OFF > /dev/null
	@cmake --build $(WEB_HOST) -j $(JOBS) --target game_sounds > /dev/null
	@mkdir -p $(WEB_BUILD)/generated && cp -ru $(WEB_HOST)/generated/. $(WEB_BUILD)/generated/
	@$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release > /dev/null
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target choseong-quiz-web

# Serves build-web/ on 127.0.0.1 for a browser on this machine.
web-serve: web
	@node web/test/serve.js $(WEB_BUILD) $(WEB_PORT)

# Plays the web build in headless Chromium on a phone-sized touch screen (screenshots in build-webtest/).
web-test: web
	@$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target web_runtime_test > /dev/null
	@node $(WEB_BUILD)/tests/web_runtime_test.js
	@mkdir -p $(WEB_TEST) && cp web/test/package.json $(WEB_TEST)/
	@[ -d $(WEB_TEST)/node_modules/playwright-core ] || npm install --prefix $(WEB_TEST) --no-audit --no-fund --loglevel=error
	@NODE_PATH=$(WEB_TEST)/node_modules node web/test/web_test.js $(WEB_BUILD) $(WEB_TEST)/screenshots

clean:
	rm -rf build build-release build-asan build-tsan build-fuzz build-web build-webhost build-webtest
