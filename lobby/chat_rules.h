// lobby/chat_rules.h: the world chat's buffer and ticker rules and the lines of the chat log, as
// pure functions over records and text lists; the chat dock applies them to its widgets.
#pragma once

#include <string>
#include <vector>

#include "engine/util/json.h"

namespace zv {

constexpr size_t WORLD_CHAT_CAP = 42;  // live records the buffer keeps
constexpr size_t MARQUEE_CAP = 16;     // texts the ticker keeps

// True when a record also goes to the news ticker: `marquee` set, or scope "achievement"/"server".
bool is_ticker_record(const Json& msg);
// Appends a record, then drops the oldest while the buffer holds more than `cap`.
void push_chat_record(std::vector<Json>& buffer, const Json& msg, size_t cap = WORLD_CHAT_CAP);
// Puts a text first on the ticker: filtered and trimmed (an empty result changes nothing and
// returns ""), an equal entry removed, the queue cut to `cap`. Returns the text put first.
std::string marquee_push_front(std::vector<std::string>& queue, const std::string& raw,
                               size_t cap = MARQUEE_CAP);
// A history refill: every record of `messages` into the buffer, each ticker text once, in order,
// with neither cap. Entries that are not records are skipped.
void refill_from_history(const Json& messages, std::vector<Json>& buffer,
                         std::vector<std::string>& queue);
// True when the chat tab `filter` ("all", "world", "achievement", "recruit") shows the record.
bool chat_filter_shows(const std::string& filter, const Json& msg);
// One line of the log in markup: the scope's tag, then the sender and text shown literally.
std::string chat_line_markup(const Json& msg);
// A local line (private message, trial result) in one colour, its texts shown literally.
std::string local_line_markup(const std::string& color, const std::string& plain);

}  // namespace zv
