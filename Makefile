# The two commands that matter: `make run APP=<program>` and `make test`.
APP ?= inkpour
BUILD := build
RUN_BUILD := build-run
# The programs, as CMake lists them (CMakeLists.txt); read once the build folder is configured.
APPS = $(file <$(BUILD)/programs.txt)
space := $(subst ,, )
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
BENCH_CLANG_BUILD := build-bench-clang
BENCH_WINDOWS_BUILD := build-bench-windows
BENCH_WEB_BUILD := build-bench-web
JOBS ?= $(shell nproc)

FUZZ_RUNS ?= 10000000
FUZZ_BUILD := build-fuzz
WINDOWS_BUILD := build-windows
WEB_BUILD := build-web

PREFIX ?= /usr/local

.PHONY: web test-web package-web screenshots-web bench-web lint install package package-check package-windows windows-programs run test test-plain asan-build test-asan test-fuzz test-windows fuzz bench deps build screenshots verify-gcdlcm clean

deps:
	@./scripts/setup-deps.sh

# The suite's own builds are compiled by clang: with Qt's headers precompiled it takes a tenth of
# g++'s time per source before the source's own code (g++ instantiates again in every source the
# templates the precompiled headers use, about two seconds each), and half of g++'s time for the
# whole build. The benchmarks are built with g++ and with clang (make bench), the Windows build
# with MinGW's g++.
COMPILER := -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang

# The plain build holds the benchmarks too, so `make test` compiles every one of them (warnings as
# errors) and `make bench` cannot break unnoticed; it does not run them.
$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON $(COMPILER)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# `make run` installs only what building and running needs and builds only the program asked for
# (and what it links), in a folder of its own, without the tests and with the g++ of a fresh
# machine; `make test` installs and builds the rest.
run:
	@./scripts/setup-deps.sh run
	@test -f $(RUN_BUILD)/build.ninja || cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_COMPILER=g++ -DBUILD_TESTS=OFF
	@apps=$$(cat $(RUN_BUILD)/programs.txt); case " $$apps " in *" $(APP) "*) ;; \
	  *) echo "APP must be one of: $$apps"; exit 2;; esac
	cmake --build $(RUN_BUILD) -j $(JOBS) --target $(APP)
	./$(RUN_BUILD)/$(APP)/$(APP)

# The plain tests run beside the sanitizer build: the end-to-end cases mostly wait for the
# programs, so the compiler takes what they leave of the cores. The sanitizer build's tests, which
# wait for their programs as much, run beside the checks that each keep one core busy at most (the
# fuzzer, clang-tidy, cpack and lintian). Each one's output is printed whole when it ends.
test: build
	@$(MAKE) --no-print-directory --output-sync=target -j2 test-plain asan-build
	@$(MAKE) --no-print-directory --output-sync=target -j4 test-asan test-fuzz lint package-check test-web
	@n=0; for k in $$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' $(BUILD)/ctest.log $(ASAN_BUILD)/ctest.log \
	  $(WEB_BUILD)/ctest.log); do \
	  n=$$((n + k)); done; echo "all: $$n passed, 0 failed"

test-plain: build
	cd $(BUILD) && { QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) > ctest.log 2>&1; rc=$$?; cat ctest.log; exit $$rc; }

asan-build: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON $(COMPILER)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-asan: asan-build
	cd $(ASAN_BUILD) && { QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) > ctest.log 2>&1; \
	  rc=$$?; cat ctest.log; exit $$rc; }

# The browser build (cmake/emscripten.cmake): the six programs' pages in build-web/pages, and the
# layers without a window toolkit with their tests, which run under node; the pages' own tests run
# in headless Chromium (docs/web.md).
web:
	@./scripts/setup-deps.sh web
	cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB_BUILD) -j $(JOBS)

test-web: web
	cd $(WEB_BUILD) && { ctest --output-on-failure -j $(JOBS) > ctest.log 2>&1; rc=$$?; cat ctest.log; exit $$rc; }

# Each page's window after its typical action, as the README shows it beside the desktop's.
screenshots-web: web
	cd e2e/web && PAGES=$(CURDIR)/$(WEB_BUILD)/pages node screenshots.js $(CURDIR)/docs/screenshots/web

# The pages' download sizes and load times, and the bubble method and the fill in WebAssembly
# beside the native build's bench_cores (which `make bench` has built).
bench-web: web
	cmake -S . -B $(BENCH_WEB_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DBUILD_BENCHMARKS=ON
	cmake --build $(BENCH_WEB_BUILD) -j $(JOBS) --target bench_cores
	cd e2e/web && node bench.js $(CURDIR)/$(WEB_BUILD)/pages $(CURDIR)/$(BENCH_WEB_BUILD)/bench/bench_cores.js \
	  $(CURDIR)/$(BENCH_BUILD)/bench/bench_cores

# The pages as one folder of static files and a zip of it, for any static web host.
package-web: web
	cmake --build $(WEB_BUILD) --target web_package
	@ls -ld $(WEB_BUILD)/recursion-suite-*-web $(WEB_BUILD)/recursion-suite-*-web.zip

# The integer-text reader against an independent reference, under libFuzzer with ASan and UBSan.
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBUILD_FUZZER=ON -DBUILD_E2E=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target val_fuzz
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/fuzz/val_fuzz -runs=$(FUZZ_RUNS) -max_len=64 -print_final_stats=1 $(FUZZ_BUILD)/corpus fuzz/corpus

# A short run of the same fuzzer, as part of the tests.
test-fuzz:
	$(MAKE) fuzz FUZZ_RUNS=300000

# The layers without a window toolkit (run-time routines, canvas without text, the shell's rules and
# report text, the six cores) cross-built for Windows with MinGW-w64, and their tests run under Wine;
# then the end-to-end cases that apply to Windows (a program of the Linux build, against the .exe
# files), and the Windows packages, installed, started and uninstalled under Wine
# (scripts/test-installer.sh).
test-windows: package-windows $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target e2e_wine_test
	E2E_WINE_TEST=$(CURDIR)/$(BUILD)/e2e/e2e_wine_test ./scripts/test-windows.sh $(WINDOWS_BUILD)

# The programs and their tests cross-built for Windows with MinGW-w64, and the Windows benchmarks
# (built, not run), so that make bench's Windows half cannot break unnoticed.
windows-programs:
	@./scripts/setup-deps.sh windows
	@start=$$(date +%s); \
	  cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DWITH_QT=OFF \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCHMARKS=ON > /dev/null && \
	  cmake --build $(WINDOWS_BUILD) -j $(JOBS) && \
	  echo "windows: built in $$(( $$(date +%s) - start )) s"

# What a Windows user gets, made here: build-windows/recursion-suite-<version>-setup.exe (NSIS) and
# build-windows/recursion-suite-<version>-portable.zip, from the programs built for Windows.
package-windows: windows-programs
	cmake --build $(WINDOWS_BUILD) --target windows_packages
	@ls -l $(WINDOWS_BUILD)/recursion-suite-*-setup.exe $(WINDOWS_BUILD)/recursion-suite-*-portable.zip 2>/dev/null || true

# The start-up benchmark measures the Windows build's programs under Wine too. The benchmark builds
# compile the benchmarks and what they run, not the tests, and a warning of one compiler's release
# optimiser does not stop them: `make test` holds the code to warnings as errors.
BENCH_FLAGS := -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON -DBUILD_E2E=OFF -DWARNINGS_AS_ERRORS=OFF
bench: deps windows-programs
	cmake --build $(WINDOWS_BUILD) --target windows_stage
	cmake -S . -B $(BENCH_BUILD) -G Ninja $(BENCH_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target benchmarks
	cd $(BENCH_BUILD) && for b in bench/bench_*; do \
	  case "$$b" in *.*) continue;; esac; echo "== $$b"; \
	  WINDOWS_BUILD=$(CURDIR)/$(WINDOWS_BUILD) QT_QPA_PLATFORM=offscreen ./$$b > $$b.txt 2>/dev/null \
	    || { cat $$b.txt; exit 1; }; cat $$b.txt; done
	@# The bubble method is measured with clang++ as well, so its speed owes nothing to one compiler.
	cmake -S . -B $(BENCH_CLANG_BUILD) -G Ninja $(BENCH_FLAGS) -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BENCH_CLANG_BUILD) -j $(JOBS) --target bench_sortrace
	cd $(BENCH_CLANG_BUILD) && QT_QPA_PLATFORM=offscreen ./bench/bench_sortrace --benchmark_filter=BubbleMethod \
	  > bench/bench_sortrace.txt 2>/dev/null || { cat bench/bench_sortrace.txt; exit 1; }
	@# The bubble method and the fill of the Windows build, under Wine, beside the Linux build's
	@# (bench_cores, run above with the others).
	@./scripts/setup-deps.sh windows
	cmake -S . -B $(BENCH_WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DWITH_QT=OFF \
	  $(BENCH_FLAGS)
	cmake --build $(BENCH_WINDOWS_BUILD) -j $(JOBS) --target benchmarks
	./scripts/bench-windows.sh $(WINDOWS_BUILD) $(BENCH_WINDOWS_BUILD) $(BENCH_BUILD)
	@echo; echo "All benchmarks (time, CPU time, iterations, counters):"
	@for f in $(BENCH_BUILD)/bench/bench_*.txt; do \
	  awk -v p="$$(basename $$f .txt | sed 's/^bench_//')" '/^-+$$/ { n++; next } n >= 2 { print "  " p ": " $$0 }' $$f; done
	@./scripts/bench-tables.sh $(BENCH_BUILD) $(BENCH_CLANG_BUILD) $(BENCH_WINDOWS_BUILD) $(BENCH_BUILD)
	@$(MAKE) --no-print-directory bench-web

# Every pair of 16-bit values through the divisor against the step-by-step walk: too long for
# `make test`, and out of the default build.
verify-gcdlcm: build
	cmake --build $(BUILD) --target gcdlcm_verify16
	./$(BUILD)/gcdlcm/gcdlcm_verify16

# Each window after its typical action, as the README shows it.
screenshots: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QT_FONT_DPI=96 ./tests/screenshots $(CURDIR)/docs/guide/pictures

# Formatting of every source, and clang-tidy over the parts that need no window toolkit.
lint: build
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	printf '%s\n' platform/rtl.cpp platform/clock.cpp platform/canvas.cpp $(foreach app,$(APPS),$(app)/core.cpp) \
	  | xargs -P $(JOBS) -n 1 clang-tidy --quiet -p $(BUILD) \
	    --header-filter='(platform|shell|$(subst $(space),|,$(strip $(APPS))))/[^/]*\.h$$' > $(BUILD)/tidy.log 2>&1 \
	  || { grep -E 'error|warning:' $(BUILD)/tidy.log; exit 1; }

# What is installed and packaged is stripped; the build tree keeps its debug information.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

package: build
	cd $(BUILD) && cpack -G DEB

# The package holds every program with its menu entry, icon and manual page and the suite's
# software-centre entry (metainfo), names the Qt libraries, recommends Qt's Wayland plugin, and
# Debian's package checker finds nothing to report at warning level or above.
package-check: package
	@test -n "$(APPS)" || { echo "no programs listed in $(BUILD)/programs.txt"; exit 1; }
	deb=$$(ls $(BUILD)/recursion-suite_*.deb); files=$$(dpkg-deb -c $$deb); \
	  for app in $(APPS); do \
	    for path in /usr/bin/$$app /usr/share/applications/$$app.desktop /usr/share/icons/hicolor/64x64/apps/$$app.png \
	      /usr/share/man/man1/$$app.1.gz; do \
	      printf '%s\n' "$$files" | grep -q " \.$$path$$" || { echo "$$deb lacks $$path"; exit 1; }; done; done; \
	  printf '%s\n' "$$files" | grep -q ' \./usr/share/metainfo/[^/]*\.metainfo\.xml$$' || { echo "$$deb lacks its metainfo"; exit 1; }; \
	  for page in en/index.html cs/index.html; do printf '%s\n' "$$files" | \
	    grep -q " \./usr/share/doc/recursion-suite/guide/$$page$$" || { echo "$$deb lacks the guide's $$page"; exit 1; }; done; \
	  dpkg-deb -f $$deb Depends | grep -q libqt6widgets6 || { echo "$$deb does not name Qt"; exit 1; }; \
	  dpkg-deb -f $$deb Recommends | grep -q qt6-wayland || { echo "$$deb does not recommend qt6-wayland"; exit 1; }; \
	  lintian --fail-on error,warning $$deb && echo "package: $$deb, lintian clean"

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(BENCH_CLANG_BUILD) $(BENCH_WINDOWS_BUILD) $(FUZZ_BUILD) \
	  $(WINDOWS_BUILD) $(WEB_BUILD) $(BENCH_WEB_BUILD)
