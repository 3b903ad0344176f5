/*
 * Clamps first, then splits by integer division, so 83456 ms gives "01:23.45" and hundredths are
 * never rounded up.
 */
#include "presentation/race_time.h"

#include <cstdio>

namespace zv {

std::string fmt_ms(int64_t ms) {
  if (ms < 0) ms = 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld.%02lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms % 60000 / 1000), static_cast<long long>(ms % 1000 / 10));
  return buf;
}

}  // namespace zv
