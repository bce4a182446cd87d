# The two commands of the README, plus installing, packaging, the benchmark and fuzz runs.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: run test bench fuzz deps build-release build-dev install package clean format web web-deps web-serve test-web

deps:
	@./scripts/install-deps

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-dev: deps
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $(JOBS)

run: build-release
	./build/release/presidium $(ARGS)

test: build-dev
	ctest --preset dev -j $(JOBS)

# DESTDIR, when given, is put in front of PREFIX (a staging folder).
install: build-release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# A .deb in build/release/package/.
package: build-release
	cd build/release && cpack --config CPackConfig.cmake

bench: build-release
	./scripts/run-bench

fuzz: deps
	./scripts/run-fuzz

format:
	find src app tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build

# The browser build (build/web): the toolchain and libraries first, then the game.
web-deps:
	@./scripts/install-web-deps

web: web-deps build-dev
	JOBS=$(JOBS) ./scripts/build-web

web-serve: web
	node web/serve.mjs build/web

test-web: web
	node web/test/play.mjs build/web

