#!/bin/sh
# Builds and runs the project. Usage:
#   ./build.sh run     set up, build, pack sample/ and start the program in sample/bin
#   ./build.sh test    set up, build and run every test: plain, ASan+UBSan, TSan, fuzzers
#   ./build.sh bench   build and run the benchmarks (figures printed as ratios)
set -eu
ROOT=$(cd "$(dirname "$0")" && pwd)
JOBS=$(nproc)
# The fuzzers share one time budget, so each target gets less as targets are added.
FUZZ_BUDGET=${FUZZ_BUDGET:-480}

configure_build() { # dir, extra cmake args...
  dir=$1; shift
  cmake -S "$ROOT" -B "$ROOT/$dir" "$@" >/dev/null
  cmake --build "$ROOT/$dir" -j "$JOBS"
}

run_ctest() { # dir
  ctest --test-dir "$ROOT/$1" --output-on-failure -j "$JOBS"
}

run_fuzzers() {
  configure_build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DORV_BUILD_FUZZ=ON \
    -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF
  failed=0
  count=$(ls "$ROOT"/build-fuzz/bin/*_fuzz 2>/dev/null | wc -l)
  seconds=${FUZZ_SECONDS:-$(( FUZZ_BUDGET / (count > 0 ? count : 1) ))}
  [ "$seconds" -ge 20 ] || seconds=20
  for f in "$ROOT"/build-fuzz/bin/*_fuzz; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    corpus="$ROOT/build-fuzz/corpus/$name"
    log="$ROOT/build-fuzz/$name.log"
    seeds="$ROOT/tests/fuzz/corpus/$name"  # golden inputs a fuzzer may keep in the tree
    [ -d "$seeds" ] || seeds=
    mkdir -p "$corpus"
    echo "fuzz: $name for ${seconds}s"
    # One input running for 30 s is a hang: without the limit it would hold the whole run.
    if (cd "$ROOT/build-fuzz" && "$f" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
          -print_final_stats=1 "$corpus" $seeds >"$log" 2>&1); then
      tail -n 4 "$log"
    else
      tail -n 60 "$log"
      echo "fuzz: $name FAILED (log: $log)"
      failed=1
    fi
  done
  return $failed
}

case "${1:-}" in
  run)
    "$ROOT/setup.sh"
    configure_build build -DORV_BUILD_BENCH=OFF
    shift
    cd "$ROOT/sample/bin"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "run: no display found; starting the program under Xvfb (a virtual display, nothing is shown)"
      exec xvfb-run -a -s "-screen 0 1280x720x24" "$ROOT/build/bin/orvane" "$@"
    fi
    exec "$ROOT/build/bin/orvane" "$@"
    ;;
  test)
    "$ROOT/setup.sh"
    configure_build build -DORV_BUILD_BENCH=ON
    run_ctest build
    configure_build build-asan -DORV_SANITIZE=address,undefined -DORV_BUILD_BENCH=OFF
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 run_ctest build-asan
    configure_build build-tsan -DORV_SANITIZE=thread -DORV_BUILD_BENCH=OFF
    TSAN_OPTIONS=halt_on_error=1 run_ctest build-tsan
    run_fuzzers
    ;;
  bench)
    "$ROOT/setup.sh"
    configure_build build-bench -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_BENCH=ON -DORV_BUILD_TESTS=OFF
    for b in "$ROOT"/build-bench/bin/*_bench; do
      [ -x "$b" ] && (cd "$ROOT/build-bench" && "$b")
    done
    ;;
  *)
    echo "usage: $0 run|test|bench" >&2
    exit 2
    ;;
esac
