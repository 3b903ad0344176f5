// One tagged logger for the whole client: stderr natively, the console on the web.
#pragma once

#include <functional>
#include <string>

namespace zv {

enum class LogLevel { debug, info, warn, error };

void log_msg(LogLevel level, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

#define log_debug(tag, ...) ::zv::log_msg(::zv::LogLevel::debug, tag, __VA_ARGS__)
#define log_info(tag, ...) ::zv::log_msg(::zv::LogLevel::info, tag, __VA_ARGS__)
#define log_warn(tag, ...) ::zv::log_msg(::zv::LogLevel::warn, tag, __VA_ARGS__)
#define log_error(tag, ...) ::zv::log_msg(::zv::LogLevel::error, tag, __VA_ARGS__)

// Tests capture log lines through this sink; an empty sink restores stderr.
using LogSink = std::function<void(LogLevel, const std::string& tag, const std::string& line)>;
void set_log_sink(LogSink sink);

// Logs a warning once per key for the whole run (bad server data is reported once per op name).
void log_warn_once(const char* tag, const std::string& key, const std::string& line);

}  // namespace zv
