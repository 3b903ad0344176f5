// lobby/chat_rules.h: the world chat's buffer and ticker rules, the lines of the chat log and the
// links they carry, as pure functions over records and text lists; the chat dock applies them to
// its widgets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.h"

namespace zv {

constexpr size_t WORLD_CHAT_CAP = 42;       // live records the buffer keeps
constexpr size_t MARQUEE_CAP = 16;          // texts the ticker keeps
constexpr size_t HISTORY_KEEP = 200;        // newest history records a refill keeps
constexpr size_t HISTORY_TICKER_KEEP = 64;  // newest ticker texts a refill keeps

// True when a record also goes to the news ticker: `marquee` set, or scope "achievement"/"server".
bool is_ticker_record(const Json& msg);
// The record as the buffer keeps it: sender and rank name cut to SHOWN_NAME_CAP code points, the
// text to SHOWN_TEXT_CAP.
Json kept_chat_record(const Json& msg);
// Appends a record (as kept_chat_record keeps it), then drops the oldest one when the buffer holds
// more than `cap` (so after a longer history the buffer keeps that length).
void push_chat_record(std::vector<Json>& buffer, const Json& msg, size_t cap = WORLD_CHAT_CAP);
// Appends a line the chat log shows, then drops the oldest ones past `cap`; the number dropped
// (the log view drops as many first lines).
size_t push_log_line(std::vector<std::string>& lines, std::string line,
                     size_t cap = WORLD_CHAT_CAP);
std::string join_log_lines(const std::vector<std::string>& lines);  // one line each, "\n" between
// Puts a text first on the ticker: filtered and trimmed (an empty result changes nothing and
// returns ""), an equal entry removed, the queue cut to `cap`. Returns the text put first.
std::string marquee_push_front(std::vector<std::string>& queue, const std::string& raw,
                               size_t cap = MARQUEE_CAP);
// A history refill: the newest `keep` records of `messages` into the buffer in order (as
// kept_chat_record keeps them), and each of
// their ticker texts once, the newest `ticker_keep` kept. Entries that are not records are
// skipped and not counted. A large record costs one pass, not one per later message.
void refill_from_history(const Json& messages, std::vector<Json>& buffer,
                         std::vector<std::string>& queue, size_t keep = HISTORY_KEEP,
                         size_t ticker_keep = HISTORY_TICKER_KEEP);
// True when the chat tab `filter` ("all", "world", "achievement", "recruit") shows the record.
bool chat_filter_shows(const std::string& filter, const Json& msg);

// The rank tag's colour in markup form: "#" and 3, 4, 6 or 8 hex digits (4 widened to 8);
// anything else gives `fallback`.
std::string rich_color_or(std::string_view color, const std::string& fallback);
// One line of the log in markup: the scope's tags, then the sender and text shown literally;
// player and join links carry encoded targets (decode_link_target gives them back).
std::string chat_line_markup(const Json& msg);
// A local line (private message, trial result) in one colour, its texts shown literally.
std::string local_line_markup(const std::string& color, const std::string& plain);
// A link target made safe inside a link tag ("%", "[" and "]" escaped), and back.
std::string encode_link_target(std::string_view target);
std::string decode_link_target(std::string_view encoded);

// What a log link asks for.
struct ChatLink {
  enum class Kind { none, join, player } kind = Kind::none;
  int64_t room_id = 0;  // join: above 0
  int64_t uid = 0;      // player: the second part as an integer (0 when it is none)
  std::string name;     // player: the rest, ":" included
};
// "join:<digits>" with an id above 0, "player:<uid>:<name>" with three parts; anything else,
// a room id that is not a plain decimal integer included, is Kind::none.
ChatLink parse_chat_link(std::string_view target);

// A message as sent: white space cut at both ends, no-break (U+00A0) and ideographic (U+3000)
// spaces included ("" sends nothing).
std::string trim_chat_text(std::string_view text);
// The chat scope of a message sent from a screen state: "room" in the waiting room, else "world".
std::string chat_send_scope(std::string_view ui_state);

}  // namespace zv
