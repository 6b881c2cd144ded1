# The two commands that matter: `make run APP=<program>` and `make test`.
APP ?= inkpour
APPS := sortrace inkpour trigasket ridgeline gcdlcm bangcalc
BUILD := build
ASAN_BUILD := build-asan
BENCH_BUILD := build-bench
BENCH_CLANG_BUILD := build-bench-clang
JOBS ?= $(shell nproc)

FUZZ_RUNS ?= 10000000
FUZZ_BUILD := build-fuzz
WINDOWS_BUILD := build-windows

PREFIX ?= /usr/local

.PHONY: lint install package package-check run test test-plain test-asan test-fuzz test-windows fuzz bench deps build screenshots clean

deps:
	@./scripts/setup-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@case " $(APPS) " in *" $(APP) "*) ;; *) echo "APP must be one of: $(APPS)"; exit 2;; esac
	./$(BUILD)/$(APP)/$(APP)

test: test-plain test-asan test-fuzz lint package-check
	@n=0; for k in $$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' $(BUILD)/ctest.log $(ASAN_BUILD)/ctest.log); do \
	  n=$$((n + k)); done; echo "all: $$n passed, 0 failed"

test-plain: build
	cd $(BUILD) && { QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) > ctest.log 2>&1; rc=$$?; cat ctest.log; exit $$rc; }

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && { QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) > ctest.log 2>&1; rc=$$?; cat ctest.log; exit $$rc; }

# The integer-text reader against an independent reference, under libFuzzer with ASan and UBSan.
fuzz: deps
	mkdir -p $(FUZZ_BUILD)/corpus
	clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
	  -I. platform/rtl.cpp fuzz/val_fuzz.cpp -o $(FUZZ_BUILD)/val_fuzz
	$(FUZZ_BUILD)/val_fuzz -runs=$(FUZZ_RUNS) -max_len=64 -print_final_stats=1 $(FUZZ_BUILD)/corpus fuzz/corpus

# A short run of the same fuzzer, as part of the tests.
test-fuzz:
	$(MAKE) fuzz FUZZ_RUNS=300000

# The layers without Qt (run-time routines, canvas without text, the six cores) cross-built for
# Windows with MinGW-w64, and their tests run under Wine.
test-windows:
	@./scripts/setup-deps.sh windows
	@start=$$(date +%s); \
	  cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DWITH_QT=OFF \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null && \
	  cmake --build $(WINDOWS_BUILD) -j $(JOBS) && \
	  echo "windows: built in $$(( $$(date +%s) - start )) s" && \
	  ./scripts/test-windows.sh $(WINDOWS_BUILD)

bench: deps
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	cd $(BENCH_BUILD) && for b in bench/bench_*; do \
	  case "$$b" in *.*) continue;; esac; echo "== $$b"; \
	  QT_QPA_PLATFORM=offscreen ./$$b > $$b.txt 2>/dev/null || { cat $$b.txt; exit 1; }; cat $$b.txt; done
	@# The bubble method is measured with clang++ as well, so its speed owes nothing to one compiler.
	cmake -S . -B $(BENCH_CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCHMARKS=ON \
	  -DCMAKE_CXX_COMPILER=clang++ -DBUILD_E2E=OFF
	cmake --build $(BENCH_CLANG_BUILD) -j $(JOBS) --target bench_sortrace
	cd $(BENCH_CLANG_BUILD) && QT_QPA_PLATFORM=offscreen ./bench/bench_sortrace --benchmark_filter=BubbleMethod \
	  > bench/bench_sortrace.txt 2>/dev/null || { cat bench/bench_sortrace.txt; exit 1; }
	@echo; echo "All benchmarks (time, CPU time, iterations, counters):"
	@for f in $(BENCH_BUILD)/bench/bench_*.txt; do \
	  awk -v p="$$(basename $$f .txt | sed 's/^bench_//')" '/^-+$$/ { n++; next } n >= 2 { print "  " p ": " $$0 }' $$f; done
	@./scripts/bench-tables.sh $(BENCH_BUILD) $(BENCH_CLANG_BUILD)

# Each window test named *Screenshot* saves what its window shows after its typical action.
screenshots: build
	mkdir -p docs/screenshots
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen SCREENSHOT_DIR=$(CURDIR)/docs/screenshots ctest -R Screenshot --output-on-failure

# Formatting of every source, and clang-tidy over the parts that need no window toolkit.
lint: build
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	clang-tidy --quiet -p $(BUILD) platform/rtl.cpp platform/canvas.cpp $(wildcard */core.cpp) > $(BUILD)/tidy.log 2>&1 \
	  || { grep -E 'error|warning:' $(BUILD)/tidy.log; exit 1; }

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

# The package holds the six programs, their menu entries and icons, and names the Qt libraries.
package-check: package
	deb=$$(ls $(BUILD)/recursion-suite_*.deb); \
	  test $$(dpkg-deb -c $$deb | grep -c -E '/usr/bin/(sortrace|inkpour|trigasket|ridgeline|gcdlcm|bangcalc)$$') -eq 6 && \
	  test $$(dpkg-deb -c $$deb | grep -c -E '/usr/share/applications/[a-z]+\.desktop$$') -eq 6 && \
	  test $$(dpkg-deb -c $$deb | grep -c -E '/usr/share/icons/hicolor/64x64/apps/[a-z]+\.png$$') -eq 6 && \
	  dpkg-deb -f $$deb Depends | grep -q libqt6widgets6 && echo "package: $$deb"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(BENCH_CLANG_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
