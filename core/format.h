// Number formats shared by every screen: grouped digits and the short K/M form.
#pragma once

#include <cstdint>
#include <string>

namespace zv {

// "1,234,567" below a million, "1.23M" from a million up (two decimals, trailing zeros dropped).
std::string fmt_num(int64_t n);
// As fmt_num from a million up; "12K" from 10,000 (halves away from zero, so 999,500 is "1000K");
// fmt_num below 10,000.
std::string fmt_compact(int64_t n);

}  // namespace zv
