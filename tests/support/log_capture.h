// What the game logged while a LogCapture lived, through the engine's logger (engine/util/log.h):
//   LogCapture log;                      // from here on, every line is kept (and not printed)
//   ... ;  EXPECT_EQ(log.count(LogLevel::warn, "corrupt GLB"), 1);
// Captures may overlap (two rigs in one test): each keeps every line logged in its lifetime.
// Lines from other threads (the test server's) are kept too.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "engine/util/log.h"

namespace zv::testrig {

// One logged line.
struct LogLine {
  LogLevel level = LogLevel::info;
  std::string tag, text;
  std::string str() const { return tag + ": " + text; }  // "tag: text"
};

class LogCapture {
 public:
  // `echo` also prints each line to stderr, as the logger would without a capture.
  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  size_t size() const;                                // lines kept so far
  std::vector<LogLine> lines(size_t from = 0) const;  // from the from-th on, oldest first
  // Lines at `level` or above whose text contains `needle`, from the from-th on.
  int count(LogLevel level, const std::string& needle, size_t from = 0) const;

 private:
  friend struct LogHub;
  void keep(LogLevel level, const std::string& tag, const std::string& text);
  const bool echo_;
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace zv::testrig
