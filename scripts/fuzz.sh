#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]
# New inputs found go to build-fuzz/corpus/<target> (the seeds in
# tests/fuzz/corpus are copied there first); crashes to tests/fuzz/out/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBY_FUZZ=ON >/dev/null
cmake --build "$build"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_utf8 fuzz_registry fuzz_tokenizer fuzz_wav fuzz_bmp fuzz_servers fuzz_receive fuzz_dictionary fuzz_irc_format)
mkdir -p tests/fuzz/out
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
status=0
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  work="$build/corpus/$name"
  mkdir -p "$work"
  cp -n tests/fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  extra=()
  # The receive target keeps every line it shows, so each run allocates more
  # than it frees and libFuzzer would scan the heap for leaks after every one;
  # its leaks are left to the check at the process's end.
  [ "$t" = fuzz_receive ] && extra=(-detect_leaks=0)
  echo "== $t: ${seconds}s"
  if ! "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${extra[@]}" \
      -artifact_prefix="tests/fuzz/out/$name-" -print_final_stats=1 "$work" 2>"$build/$t.log"; then
    status=1
    echo "$t FAILED: see $build/$t.log and tests/fuzz/out/"
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: ' "$build/$t.log" | tail -3
done
exit $status
