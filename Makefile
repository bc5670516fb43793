# The two entry points of the README: `make run` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)

.PHONY: run test bench deps game

deps:
	@scripts/deps.sh

game: deps
	cmake -S . -B build/game -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_TESTS=OFF
	cmake --build build/game -j $(JOBS)

run: game
	build/game/vantrel

test: deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTREL_SANITIZE=ON -DVANTREL_TESTS=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/deps.sh bench
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_TESTS=OFF -DVANTREL_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@[ "$(BENCH_GOALS)" = 0 ] || JOBS=$(JOBS) scripts/bench-goals.sh

# Not part of CI: builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS. New inputs go to
# build/fuzz/work/<reader>/, crashes and hangs to build/fuzz/found/; copy those into fuzz/corpus/<reader>/ with the fix.
# The readers of line files (templates, the indexes and word lists of the content load, the two saves) take
# inputs up to a megabyte from the start (no slow growth of the length), so a long line reaches them, with a
# time limit per input that a pass quadratic in the line's length exceeds while a linear one stays below it.
FUZZ_SECONDS ?= 600
FUZZ_READERS ?= weapon armor effect item tile building dungeon npc zone furniture content body faction \
	roadpattern mbase worldsave playersave preferences bmp
FUZZ_LONG_READERS ?= npc zone furniture content worldsave playersave
FUZZ_LONG_LEN ?= 1048576
FUZZ_LONG_TIMEOUT ?= 6

.PHONY: fuzz
fuzz:
	@scripts/deps.sh fuzz
	CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVANTREL_FUZZ=ON -DVANTREL_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS)
	@mkdir -p build/fuzz/found
	@for r in $(FUZZ_READERS); do \
		mkdir -p build/fuzz/work/$$r; \
		echo "== $$r"; \
		limits="-timeout=10"; \
		case " $(FUZZ_LONG_READERS) " in *" $$r "*) limits="-timeout=$(FUZZ_LONG_TIMEOUT) -max_len=$(FUZZ_LONG_LEN) -len_control=0";; esac; \
		QT_QPA_PLATFORM=offscreen build/fuzz/fuzz/fuzz_$$r -max_total_time=$(FUZZ_SECONDS) $$limits \
			-rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/found/$$r- \
			build/fuzz/work/$$r fuzz/corpus/$$r 2>&1 | grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|==.*ERROR|SUMMARY)|cov:' | tail -3; \
	done
	@ls build/fuzz/found

# The seed catalogue built with clang at -O0 and at -O2 must give the digests the GCC build gives. Not run in
# CI: two more full builds would take the CI run past its time.
.PHONY: crosscheck
crosscheck:
	@scripts/deps.sh fuzz
	@for opt in O0 O2; do \
		CXX=clang++-14 cmake -S . -B build/cross-$$opt -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-$$opt \
			-DVANTREL_TESTS=ON || exit 1; \
		cmake --build build/cross-$$opt -j $(JOBS) --target test_citygen || exit 1; \
		(cd build/cross-$$opt && tests/test_citygen --gtest_filter='Setups/SeedCatalogueTest.*') || exit 1; \
	done
