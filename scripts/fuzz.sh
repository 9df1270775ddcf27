#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them within a total time.
#   scripts/fuzz.sh [TOTAL_SECONDS] [TARGET...]
# The targets run side by side, as many at once as there are cores (JOBS
# overrides it), and share the budget between their rounds: on 15 cores all
# nine run for the whole budget, on 2 cores five rounds take a fifth each.
# The build comes on top of the budget; FUZZ_BUILD names its folder
# (build-fuzz). New inputs found go to <that folder>/corpus/<target> (the
# seeds in tests/fuzz/corpus are copied there first); crashes to
# tests/fuzz/out/.
set -euo pipefail
cd "$(dirname "$0")/.."
budget=${1:-60}
shift || true
build=${FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBY_FUZZ=ON >/dev/null
cmake --build "$build"
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_utf8 fuzz_registry fuzz_tokenizer fuzz_wav fuzz_bmp fuzz_servers fuzz_receive fuzz_dictionary fuzz_irc_format)
mkdir -p tests/fuzz/out
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
jobs=${JOBS:-$(nproc)}
[ "$jobs" -ge 1 ] || jobs=1
rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
seconds=$(( budget / rounds ))
[ "$seconds" -ge 1 ] || seconds=1
echo "== ${#targets[@]} targets, $jobs at once, ${seconds}s each (budget ${budget}s)"

# One target's run; its summary lines go to its log's tail.
run_target() {
  local t=$1 name=${1#fuzz_}
  local work="$build/corpus/$name"
  mkdir -p "$work"
  cp -n tests/fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
  local extra=()
  # The receive target keeps every line it shows, so each run allocates more
  # than it frees and libFuzzer would scan the heap for leaks after every one;
  # its leaks are left to the check at the process's end.
  [ "$t" = fuzz_receive ] && extra=(-detect_leaks=0)
  "$build/tests/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 "${extra[@]}" \
    -artifact_prefix="tests/fuzz/out/$name-" -print_final_stats=1 "$work" 2>"$build/$t.log"
}

status=0
report() {
  local t=$1 rc=$2
  if [ "$rc" -ne 0 ]; then
    status=1
    echo "$t FAILED: see $build/$t.log and tests/fuzz/out/"
  else
    echo "== $t"
  fi
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)|cov: ' "$build/$t.log" | tail -3 || true
}

for ((first = 0; first < ${#targets[@]}; first += jobs)); do
  pids=()
  batch=("${targets[@]:first:jobs}")
  for t in "${batch[@]}"; do
    run_target "$t" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    rc=0
    wait "${pids[$i]}" || rc=$?
    report "${batch[$i]}" "$rc"
  done
done
exit $status
