/*
 * Ticks count from a steady-clock reading taken at construction, so changes to the system time
 * move only the wall time.
 */
#include "engine/platform/clock.h"

#include <chrono>

namespace zv::platform {

namespace {
int64_t mono_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

SystemClock::SystemClock() : start_ns_(mono_ns()) {}

uint64_t SystemClock::ticks_msec() const {
  // The steady clock never runs backwards, so the difference is not negative before the unsigned
  // cast; division drops part milliseconds, so 1999999 ns gives 1.
  return static_cast<uint64_t>((mono_ns() - start_ns_) / 1000000);
}

int64_t SystemClock::unix_time_msec() const {
  // Can jump either way when the system time is set, so measure intervals with ticks_msec().
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace zv::platform
