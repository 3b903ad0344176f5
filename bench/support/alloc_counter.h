// Counts heap allocations so a benchmark can show that a steady frame allocates nothing.
// Include it in exactly one source file of a benchmark binary: it replaces operator new/delete.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace zv::bench {
inline std::atomic<uint64_t> g_allocs{0};

// Heap allocations per iteration of a finished benchmark loop, as the counter "allocs".
inline void count_allocs(benchmark::State& state, uint64_t before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(g_allocs.load() - before),
                                                benchmark::Counter::kAvgIterations);
}
}  // namespace zv::bench

void* operator new(std::size_t n) {
  zv::bench::g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  std::abort();
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // new is malloc here too
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
