// A small timing harness: each benchmark file registers functions that
// measure one thing and add rows to the printed table.
#pragma once

#include <time.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Row {
  std::string name;
  double value;
  std::string unit;
};

using BenchFn = std::function<void(std::vector<Row>& out)>;

int Register(const std::string& name, BenchFn fn);

// Seconds spent in fn.
template <typename F>
double Seconds(F&& fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Wall and CPU seconds of one run of fn: on a shared machine the CPU time of
// this thread is the steadier figure.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

template <typename F>
Timing Timed(F&& fn) {
  timespec cpuStart{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
  const double wall = Seconds(fn);
  timespec cpuEnd{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
  const double cpu = static_cast<double>(cpuEnd.tv_sec - cpuStart.tv_sec) +
                     static_cast<double>(cpuEnd.tv_nsec - cpuStart.tv_nsec) * 1e-9;
  return {wall, cpu};
}

}  // namespace bench

#define ZORBY_BENCH_CAT2(a, b) a##b
#define ZORBY_BENCH_CAT(a, b) ZORBY_BENCH_CAT2(a, b)
// ZORBY_BENCH(name) { ... out.push_back({"what", value, "unit"}); }
#define ZORBY_BENCH(name)                                                                                  \
  static void ZORBY_BENCH_CAT(bench_fn_, name)(std::vector<bench::Row> & out);                             \
  static int ZORBY_BENCH_CAT(bench_reg_, name) = bench::Register(#name, ZORBY_BENCH_CAT(bench_fn_, name)); \
  static void ZORBY_BENCH_CAT(bench_fn_, name)(std::vector<bench::Row> & out)
