#include "support/log_capture.h"

#include <algorithm>
#include <cstdio>

namespace zv::testrig {
namespace {
const char* const LEVEL_NAMES[] = {"debug", "info", "warn", "error"};  // by LogLevel
}  // namespace

// The logger's one sink while any capture lives: hands each line to every live capture.
struct LogHub {
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> c;
    return c;
  }
  static void emit(LogLevel level, const std::string& tag, const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex());
    bool echo = captures().empty();  // between the last capture's end and the sink's reset
    for (LogCapture* c : captures()) {
      c->keep(level, tag, text);
      echo = echo || c->echo_;
    }
    if (echo)
      std::fprintf(stderr, "[%s] %s: %s\n", LEVEL_NAMES[static_cast<int>(level)], tag.c_str(),
                   text.c_str());
  }
};

LogCapture::LogCapture(bool echo) : echo_(echo) {
  {
    std::lock_guard<std::mutex> lock(LogHub::mutex());
    LogHub::captures().push_back(this);
  }
  // Outside the hub's lock: the logger holds its own lock while it calls the hub.
  set_log_sink(&LogHub::emit);
}

LogCapture::~LogCapture() {
  bool last = false;
  {
    std::lock_guard<std::mutex> lock(LogHub::mutex());
    auto& c = LogHub::captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    last = c.empty();
  }
  if (last) set_log_sink({});
}

void LogCapture::keep(LogLevel level, const std::string& tag, const std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.push_back({level, tag, text});
}

size_t LogCapture::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

std::vector<LogLine> LogCapture::lines(size_t from) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (from >= lines_.size()) return {};
  return {lines_.begin() + static_cast<long>(from), lines_.end()};
}

int LogCapture::count(LogLevel level, const std::string& needle, size_t from) const {
  int n = 0;
  for (const LogLine& l : lines(from))
    n += l.level >= level && l.text.find(needle) != std::string::npos;
  return n;
}

}  // namespace zv::testrig
