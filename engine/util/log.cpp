/*
 * Formats tagged log lines and hands them to the installed sink, or to stderr when none is set.
 * Both log_msg and log_warn_once end in emit.
 */
#include "engine/util/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace zv {
namespace {

LogSink& sink() {
  static LogSink s;
  return s;
}

std::mutex& sink_mutex() {
  static std::mutex m;
  return m;
}

const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warn: return "warn";
    case LogLevel::error: return "error";
  }
  return "?";
}

void emit(LogLevel level, const char* tag, const std::string& line) {
  // The test server logs from its own thread, so the sink is guarded.
  std::lock_guard<std::mutex> lock(sink_mutex());
  if (sink()) {
    // The sink runs with the mutex held, so it must not log or replace the sink itself: std::mutex
    // is not recursive.
    sink()(level, tag, line);
    return;
  }
  std::fprintf(stderr, "[%s] %s: %s\n", level_name(level), tag, line.c_str());
}

}  // namespace

void log_msg(LogLevel level, const char* tag, const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  // A message longer than 1023 bytes is cut there, as vsnprintf keeps room for the terminator.
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  emit(level, tag, buf);
}

void set_log_sink(LogSink s) {
  std::lock_guard<std::mutex> lock(sink_mutex());
  sink() = std::move(s);
}

void log_warn_once(const char* tag, const std::string& key, const std::string& line) {
  static std::unordered_set<std::string> seen;
  static std::mutex m;
  {
    std::lock_guard<std::mutex> lock(m);
    // Only tag and key count, so a repeat with a different line is dropped too.
    if (!seen.insert(std::string(tag) + "/" + key).second) return;
  }
  emit(LogLevel::warn, tag, line);
}

}  // namespace zv
