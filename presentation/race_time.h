// presentation/race_time.h: race times as text. A pure function; the main scene's `_fmt_ms`
// stands on it.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// "mm:ss.hh": minutes (not capped, so 100 minutes give three digits), seconds and hundredths
// (cut, not rounded), each at least two digits. A negative time reads as 0.
std::string fmt_ms(int64_t ms);

}  // namespace zv
