#!/bin/bash
# Zorby (headless) against Debian's irssi (in tmux at 80x24), on one loopback
# server each run (bench/burst_server.cpp): one burst of 100,000 PRIVMSG lines
# of about 100 bytes, first byte to the client's PONG of a PING sent after
# it, alternating, three rounds each; then 200 single messages at random
# moments (20 to 80 ms apart) to their PONGs; then Zorby's memory over a
# 1,000,000-line burst with and without the "maxlines" cap.
#
# bench/compare_irssi.sh [BUILD_DIR]   (make bench-compare)
#
# Bounded: every wait has a timeout and the whole run ends within 5 minutes.
# Without irssi or tmux it says so and exits 0. KEEP_WORK=1 keeps the
# run's folder (the servers' output, irssi's last screens).
set -u

BUILD=${1:-build}
ZORBY=$BUILD/zorby
SERVER=$BUILD/bench/burst_server
ROUNDS=${ROUNDS:-3}
LINES=${LINES:-100000}
SAMPLES=${SAMPLES:-200}
MEMORY_LINES=${MEMORY_LINES-10000,100000,1000000}
# Past this many seconds no new run starts; a run ends within its deadline
# (and a few seconds of stopping), and a watchdog ends the script at 285 s.
BUDGET=${BUDGET:-180}
RUN_DEADLINE=90
WATCHDOG_SECONDS=${WATCHDOG_SECONDS:-285}

for tool in irssi tmux; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "compare_irssi: $tool is not installed; skipped (scripts/install-deps.sh installs it)"
    exit 0
  fi
done
for program in "$ZORBY" "$SERVER"; do
  if [ ! -x "$program" ]; then
    echo "compare_irssi: $program is missing; build the targets zorby and burst_server first" >&2
    exit 1
  fi
done

WORK=$(mktemp -d /tmp/zorby-compare.XXXXXX)
TMUX_SOCKET=zorby-compare-$$
CLIENT_PID=
SERVER_PID=
WATCHDOG_PID=

cleanup() {
  [ -n "$WATCHDOG_PID" ] && kill "$WATCHDOG_PID" 2>/dev/null
  [ -n "$CLIENT_PID" ] && kill "$CLIENT_PID" 2>/dev/null
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null
  if [ -n "${KEEP_WORK:-}" ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM
(
  trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
  sleep "$WATCHDOG_SECONDS" &
  sleeper=$!
  wait "$sleeper" || exit 0
  echo "compare_irssi: stopped after $WATCHDOG_SECONDS s" >&2
  kill -TERM $$
) &
WATCHDOG_PID=$!

# Waits up to $2 seconds for a line starting with $1 in file $3; prints its value.
wait_for() {
  local key=$1 seconds=$2 file=$3 i
  for ((i = 0; i < seconds * 20; i++)); do
    if grep -q "^$key " "$file" 2>/dev/null; then
      grep -m1 "^$key " "$file" | cut -d' ' -f2-
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# Waits up to $2 seconds for process $1 to end.
wait_pid() {
  local pid=$1 seconds=$2 i
  for ((i = 0; i < seconds * 20; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  return 1
}

# Starts the server with the given options; sets SERVER_PID, PORT and OUT.
start_server() {
  OUT=$WORK/server.$1.out
  shift
  "$SERVER" --deadline "$RUN_DEADLINE" --pid-file "$WORK/client.pid" "$@" >"$OUT" 2>"$OUT.err" &
  SERVER_PID=$!
  PORT=$(wait_for port 5 "$OUT") || {
    echo "compare_irssi: the server did not start: $(cat "$OUT.err")" >&2
    return 1
  }
}

# Ends the run: waits for the server's "done", then stops the client.
finish_run() {
  local name=$1
  wait_pid "$SERVER_PID" "$RUN_DEADLINE" || kill "$SERVER_PID" 2>/dev/null
  wait "$SERVER_PID" 2>/dev/null
  SERVER_PID=
  # irssi's last screen, to see what it showed.
  tmux -L "$TMUX_SOCKET" capture-pane -p -t bench >"$WORK/$name.screen" 2>/dev/null
  if [ -n "$CLIENT_PID" ]; then
    kill "$CLIENT_PID" 2>/dev/null
    wait_pid "$CLIENT_PID" 5 || kill -9 "$CLIENT_PID" 2>/dev/null
    wait "$CLIENT_PID" 2>/dev/null
    CLIENT_PID=
  fi
  tmux -L "$TMUX_SOCKET" kill-server 2>/dev/null
  if ! grep -q '^done' "$OUT"; then
    echo "compare_irssi: $name failed: $(cat "$OUT.err")" >&2
    return 1
  fi
}

# One Zorby run: $1 the run's name, $2 "maxlines" (empty: the default), then server options.
run_zorby() {
  local name=$1 maxlines=$2 home=$WORK/zorby-$1
  shift 2
  mkdir -p "$home"
  start_server "$name" "$@" || return 1
  local setting
  for setting in nick=zbench splashscr=0 server=0 tstamps=0 ${maxlines:+maxlines=$maxlines}; do
    timeout 10 "$ZORBY" --home "$home" --set "$setting" >/dev/null || return 1
  done
  printf 'Bench\t127.0.0.1\t%s\t\r\n' "$PORT" >"$home/data/servers.txt"
  # Connect (File > Connect), then stay until the server is done.
  printf 'command 40008\nwait %s\n' $((RUN_DEADLINE * 1000)) >"$home/connect.script"
  (cd "$home" && exec "$ZORBY" --home "$home" --script connect.script >"$home/stdout" 2>"$home/stderr") &
  CLIENT_PID=$!
  echo "$CLIENT_PID" >"$WORK/client.pid"
  finish_run "$name"
}

# One irssi run in a detached 80x24 tmux session: $1 the run's name, then server options.
run_irssi() {
  local name=$1 home=$WORK/irssi-$1
  shift
  mkdir -p "$home"
  start_server "$name" "$@" || return 1
  tmux -L "$TMUX_SOCKET" new-session -d -s bench -x 80 -y 24 \
    "exec irssi --home=$home -c 127.0.0.1 -p $PORT -n ibench" || return 1
  tmux -L "$TMUX_SOCKET" list-panes -t bench -F '#{pane_pid}' >"$WORK/client.pid"
  # A join the server made opens its window behind the status window: show it.
  if wait_for registered_ms 15 "$OUT" >/dev/null; then
    tmux -L "$TMUX_SOCKET" send-keys -t bench '/window goto #bench' Enter
  fi
  finish_run "$name"
}

value() { grep -m1 "^$1 " "$2" | cut -d' ' -f2-; }

# min, median, max and the count of the numbers on stdin.
stats() { sort -g | awk '{v[NR] = $1} END {if (NR) printf "%.1f %.1f %.1f %d", v[1], v[int((NR + 1) / 2)], v[NR], NR}'; }
# The median, p90, p99 and max of the numbers on stdin.
spread() {
  sort -g | awk '{v[NR] = $1}
    function at(p) { i = int(p * NR); if (i < 1) i = 1; if (i > NR) i = NR; return v[i] }
    END {if (NR) printf "%.2f %.2f %.2f %.2f %d", v[int((NR + 1) / 2)], at(0.9), at(0.99), v[NR], NR}'
}

START=$SECONDS
echo "zorby: $ZORBY; irssi: $(irssi --version 2>/dev/null | head -1); tmux: $(tmux -V)"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "burst: $LINES lines of 100 bytes, $ROUNDS rounds each, alternating; latency: $SAMPLES samples"
echo

: >"$WORK/zorby.burst"
: >"$WORK/irssi.burst"
: >"$WORK/zorby.cpu"
: >"$WORK/irssi.cpu"
for ((round = 1; round <= ROUNDS; round++)); do
  samples=0
  [ "$round" -eq 1 ] && samples=$SAMPLES
  for client in zorby irssi; do
    if ((SECONDS - START > BUDGET)); then
      echo "compare_irssi: out of time, round $round of $client not run" >&2
      continue
    fi
    if [ "$client" = zorby ]; then
      run_zorby "burst$round" "" --lines "$LINES" --samples "$samples" --seed "$round" || continue
    else
      run_irssi "burst$round" --lines "$LINES" --samples "$samples" --seed "$round" || continue
    fi
    value burst_ms "$OUT" >>"$WORK/$client.burst"
    value burst_cpu_ms "$OUT" >>"$WORK/$client.cpu"
    [ "$round" -eq 1 ] && value latency_ms "$OUT" | tr ' ' '\n' >"$WORK/$client.latency"
    [ "$round" -eq 1 ] && value memory_after_burst_kib "$OUT" | cut -d' ' -f1 >"$WORK/$client.memory"
    printf '  %s round %d: %s ms\n' "$client" "$round" "$(value burst_ms "$OUT")"
  done
done
echo

read -r zmin zmed zmax zn < <(stats <"$WORK/zorby.burst")
read -r imin imed imax icount < <(stats <"$WORK/irssi.burst")
read -r _ zcpu _ _ < <(stats <"$WORK/zorby.cpu")
read -r _ icpu _ _ < <(stats <"$WORK/irssi.cpu")
echo "$LINES PRIVMSG lines, first byte to PONG (ms), and the client's processor time meanwhile:"
printf '| client | median | min | max | runs | CPU, median |\n|---|---:|---:|---:|---:|---:|\n'
printf '| Zorby (headless) | %s | %s | %s | %s | %s |\n' "${zmed:--}" "${zmin:--}" "${zmax:--}" "${zn:-0}" "${zcpu:--}"
printf '| irssi (tmux 80x24) | %s | %s | %s | %s | %s |\n' "${imed:--}" "${imin:--}" "${imax:--}" "${icount:-0}" \
  "${icpu:--}"
if [ -n "${zmed:-}" ] && [ -n "${imed:-}" ]; then
  awk -v z="$zmed" -v i="$imed" -v n="$LINES" 'BEGIN {
    printf "irssi / Zorby, medians: %.1f; lines/s: Zorby %.0f, irssi %.0f\n", i / z, n / (z / 1000), n / (i / 1000) }'
fi
echo
echo "one message and a PING at a random moment, to the PONG (ms):"
printf '| client | median | p90 | p99 | max | samples |\n|---|---:|---:|---:|---:|---:|\n'
for client in zorby irssi; do
  read -r med p90 p99 max n < <(spread <"$WORK/$client.latency" 2>/dev/null)
  printf '| %s | %s | %s | %s | %s | %s |\n' "$client" "${med:--}" "${p90:--}" "${p99:--}" "${max:--}" "${n:-0}"
done
echo
echo "resident memory after the first burst (KiB): Zorby $(cat "$WORK/zorby.memory" 2>/dev/null)" \
  "(maxlines 20000), irssi $(cat "$WORK/irssi.memory" 2>/dev/null) (its defaults)"
echo

if [ -n "$MEMORY_LINES" ]; then
  echo "Zorby's resident memory (KiB) and time (ms) as one burst goes on:"
  printf '| lines | maxlines 20000: RSS | ms | maxlines 0 (all kept): RSS | ms |\n|---:|---:|---:|---:|---:|\n'
  for maxlines in 20000 0; do
    if ((SECONDS - START > BUDGET)); then
      echo "compare_irssi: out of time, memory run with maxlines $maxlines not run" >&2
      continue
    fi
    run_zorby "memory$maxlines" "$maxlines" --checkpoints "$MEMORY_LINES" || continue
    grep '^memory_at_kib ' "$OUT" | awk '{print $2, $3, $5}' >"$WORK/memory.$maxlines"
  done
  join "$WORK/memory.20000" "$WORK/memory.0" 2>/dev/null |
    awk '{printf "| %d | %d | %.0f | %d | %.0f |\n", $1, $2, $3, $4, $5}'
fi
echo
echo "took $((SECONDS - START)) s"
