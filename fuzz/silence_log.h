// Bad input makes the client log at every run: the fuzz targets drop the lines.
#pragma once

#include "engine/util/log.h"

namespace zv {

inline void silence_log() {
  static const bool done = [] {
    set_log_sink([](LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)done;
}

}  // namespace zv
