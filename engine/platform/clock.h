// The game's clocks: the millisecond tick counter since start, and UTC wall time.
#pragma once

#include <cstdint>

namespace zv::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint64_t ticks_msec() const = 0;  // milliseconds since the clock started, never decreases
  virtual int64_t unix_time_msec() const = 0;  // UTC wall time, milliseconds since 1970
  double now_sec() const { return static_cast<double>(ticks_msec()) / 1000.0; }
};

// The real clock (monotonic ticks from construction, system UTC).
class SystemClock final : public Clock {
 public:
  SystemClock();
  uint64_t ticks_msec() const override;
  int64_t unix_time_msec() const override;

 private:
  int64_t start_ns_;
};

// A clock that tests drive by hand.
class ManualClock final : public Clock {
 public:
  uint64_t ticks_msec() const override { return ticks_; }
  int64_t unix_time_msec() const override { return unix_base_ + static_cast<int64_t>(ticks_); }
  void advance_msec(uint64_t ms) { ticks_ += ms; }
  void advance_sec(double s) { ticks_ += static_cast<uint64_t>(s * 1000.0 + 0.5); }
  void set_ticks_msec(uint64_t ms) { ticks_ = ms; }
  void set_unix_base_msec(int64_t ms) { unix_base_ = ms; }

 private:
  uint64_t ticks_ = 0;
  int64_t unix_base_ = 1798675200000;  // 2027-01-01T00:00:00Z
};

}  // namespace zv::platform
