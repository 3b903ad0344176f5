/*
 * Turns chat records into what the lobby shows and reads clicks on it back. Records enter through
 * push_chat_record one at a time or refill_from_history in bulk, and both store the shortened copy
 * that kept_chat_record makes. chat_line_markup builds a line from a record, escaping shown text
 * and encoding link targets separately because each is read by different rules. A clicked target
 * goes through decode_link_target first and parse_chat_link second. The functions hold no state;
 * the caller owns the buffers and queues.
 */
#include "lobby/chat_rules.h"

#include <algorithm>
#include <charconv>

#include "core/text_filter.h"
#include "core/ui_state.h"
#include "engine/ui/rich_text.h"
#include "engine/util/utf8.h"

namespace zv {
namespace {

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A bold tag such as "[TG]" in one colour, then the one space every tag is followed by.
std::string tag(const char* color, const std::string& escaped_inner) {
  // "[lb]" yields a literal "[" in the markup, so the label reads "[TG]" instead of opening a tag.
  // Both arguments are pasted in as they are: the inner text must already be escaped and the
  // colour must be a valid one.
  return std::string("[b][color=") + color + "][lb]" + escaped_inner + "][/color][/b] ";
}

std::string link(const std::string& color, const std::string& target,
                 const std::string& escaped_text) {
  return "[b][color=" + color + "][url=" + encode_link_target(target) + "]" + escaped_text +
         "[/url][/color][/b]";
}

std::string colored(const char* color, const std::string& escaped) {
  return std::string("[color=") + color + "]" + escaped + "[/color]";
}

}  // namespace

bool is_ticker_record(const Json& msg) {
  const std::string scope = jstr(msg, "scope", "world");
  return jbool(msg, "marquee", false) || scope == "achievement" || scope == "server";
}

size_t push_log_line(std::vector<std::string>& lines, std::string line, size_t cap) {
  lines.push_back(std::move(line));
  if (lines.size() <= cap) return 0;
  const size_t gone = lines.size() - cap;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(gone));
  return gone;
}

std::string join_log_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    if (!out.empty()) out += "\n";
    out += l;
  }
  return out;
}

Json kept_chat_record(const Json& msg) {
  Json kept = msg;
  cap_string_member(kept, "sender", SHOWN_NAME_CAP);
  cap_string_member(kept, "rankName", SHOWN_NAME_CAP);
  cap_string_member(kept, "text", SHOWN_TEXT_CAP);
  return kept;
}

void push_chat_record(std::vector<Json>& buffer, const Json& msg, size_t cap) {
  buffer.push_back(kept_chat_record(msg));
  // One out for one in: a longer history stays at its length.
  if (buffer.size() > cap) buffer.erase(buffer.begin());
}

std::string marquee_push_front(std::vector<std::string>& queue, const std::string& raw,
                               size_t cap) {
  std::string text = strip_unsupported_glyphs(raw);
  if (text.empty()) return text;
  // The byte length is a cheap first test: a string never has more code points than bytes, so one
  // within the cap in bytes needs no cut.
  if (text.size() > SHOWN_TEXT_CAP) text = utf8_truncate(text, SHOWN_TEXT_CAP);
  // Runs after the cut, so a long text is compared in the same shortened form the queue holds. A
  // repeated text thereby moves to the front instead of appearing twice.
  queue.erase(std::remove(queue.begin(), queue.end(), text), queue.end());
  queue.insert(queue.begin(), text);
  if (queue.size() > cap) queue.resize(cap);
  return text;
}

void refill_from_history(const Json& messages, std::vector<Json>& buffer,
                         std::vector<std::string>& queue, size_t keep, size_t ticker_keep) {
  // Both lists are emptied before the type check, so a history that is not an array leaves them
  // empty rather than stale.
  buffer.clear();
  queue.clear();
  if (!messages.is_array()) return;
  // From the end back to the oldest record that is still kept.
  size_t first = messages.size(), records = 0;
  // With keep 2 and the entries A, B, 5, C, the walk counts C, passes over 5, counts B and stops
  // with first at 1. The loop below then has to skip the 5 again.
  while (first > 0 && records < keep)
    if (messages[--first].is_object()) ++records;
  buffer.reserve(records);
  for (size_t i = first; i < messages.size(); ++i) {
    const Json& m = messages[i];
    if (!m.is_object()) continue;
    buffer.push_back(kept_chat_record(m));
    if (!is_ticker_record(m)) continue;
    // Read from the stored copy, not from m, so the ticker text is already within the length cap.
    std::string text = strip_unsupported_glyphs(jstr(buffer.back(), "text"));
    if (!text.empty() && std::find(queue.begin(), queue.end(), text) == queue.end())
      queue.push_back(std::move(text));
  }
  if (queue.size() > ticker_keep)
    queue.erase(queue.begin(), queue.end() - static_cast<long>(ticker_keep));
}

bool chat_filter_shows(const std::string& filter, const Json& msg) {
  const std::string scope = jstr(msg, "scope", "world");
  // Room lines share the world tab and server notices share the achievement tab. A filter not
  // named here, "all" included, shows everything.
  if (filter == "world") return scope == "world" || scope == "room";
  if (filter == "achievement") return scope == "achievement" || scope == "server";
  if (filter == "recruit") return scope == "recruit";
  return true;
}

std::string rich_color_or(std::string_view color, const std::string& fallback) {
  if (color.size() < 2 || color[0] != '#') return fallback;
  const std::string_view digits = color.substr(1);
  // The result is pasted unescaped into a colour tag, so one character that is not a hex digit,
  // such as "]", rejects the whole value.
  if (!std::all_of(digits.begin(), digits.end(), is_hex)) return fallback;
  switch (digits.size()) {
    case 3:
    case 6:
    case 8: return std::string(color);
    case 4: {
      // The view reads #rgb, #rrggbb and #rrggbbaa: #rgba is widened digit by digit.
      std::string wide = "#";
      // "#1a2f" becomes "#11aa22ff".
      for (char c : digits) wide += std::string(2, c);
      return wide;
    }
    default: return fallback;
  }
}

std::string chat_line_markup(const Json& msg) {
  const std::string scope = jstr(msg, "scope", "world");
  const std::string sender = strip_unsupported_glyphs(jstr(msg, "sender"));
  const std::string sender_esc = ui::rich_escape(sender);
  const std::string text = ui::rich_escape(strip_unsupported_glyphs(jstr(msg, "text")));
  const int64_t uid = jint(msg, "uid", 0);
  // Holds the unescaped name because link() encodes the target itself; sender_esc is only for the
  // visible text. The name comes last, so a ":" inside it does no harm to the split.
  const std::string player_target = "player:" + std::to_string(uid) + ":" + sender;
  if (scope == "server") return tag("#ff9f1c", "SERVER") + colored("#fff3b0", text);
  if (scope == "achievement") {
    std::string line = tag("#ffd700", "LOA SV");
    if (uid > 0 && !sender.empty() && sender != "SYSTEM")
      line += link("#00f5d4", player_target, sender_esc) + " ";
    return line + colored("#ffe680", text);
  }
  if (scope == "recruit") {
    const std::string join = "join:" + std::to_string(jint(msg, "roomId", 0));
    // A record without a roomId gets the target "join:0", which parse_chat_link reads as
    // Kind::none.
    return tag("#c77dff", "RỦ ĐUA") + link("#5ce1e6", player_target, sender_esc) + " " +
           colored("#e2e8f0", text) + "   " + link("#38f9a0", join, "► VÀO PHÒNG");
  }
  // Scopes not handled above, unknown ones included, are shown as world lines.
  std::string line = scope == "room" ? tag("#38bdf8", "PHÒNG") : tag("#22d3ee", "TG");
  const int64_t streak = jint(msg, "duelStreak", 0);
  if (streak >= 3) line += tag("#ff5c5c", "TRÙM x" + std::to_string(streak));
  const std::string rank = strip_unsupported_glyphs(jstr(msg, "rankName"));
  if (!rank.empty()) {
    // The colour comes from the record, so it is checked before tag() pastes it into the markup.
    const std::string color = rich_color_or(jstr(msg, "rankColor", "#38f9d7"), "#38f9d7");
    line += tag(color.c_str(), ui::rich_escape(rank));
  }
  const int64_t vip = jint(msg, "vipTier", 0);
  if (vip > 0) line += tag("#ffd166", "VIP" + std::to_string(vip));
  line += uid > 0 ? link("#7dd3fc", player_target, sender_esc)
                  : "[b]" + colored("#7dd3fc", sender_esc) + "[/b]";
  return line + colored("#94a3b8", ": ") + colored("#ffffff", text);
}

// Only the text is escaped; the colour goes in as given and must be valid markup.
std::string local_line_markup(const std::string& color, const std::string& plain) {
  return "[color=" + color + "]" + ui::rich_escape(plain) + "[/color]";
}

// "%" is encoded as well so that a name containing a literal "%5B" survives the round trip: it
// travels as "%255B" and comes back as "%5B".
std::string encode_link_target(std::string_view target) {
  std::string out;
  out.reserve(target.size());
  for (char c : target) {
    if (c == '%')
      out += "%25";
    else if (c == '[')
      out += "%5B";
    else if (c == ']')
      out += "%5D";
    else
      out += c;
  }
  return out;
}

std::string decode_link_target(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Near the end substr returns fewer than three characters, which match no code, so a trailing
    // "%" is copied as it is. Other sequences such as "%20" also pass through unchanged.
    const std::string_view code = s.substr(i, 3);
    if (code == "%25" || code == "%5B" || code == "%5D") {
      out += code == "%25" ? '%' : code == "%5B" ? '[' : ']';
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

ChatLink parse_chat_link(std::string_view target) {
  ChatLink link;
  auto plain_int = [](std::string_view s, int64_t& out) {
    // from_chars alone would accept a leading minus and stop quietly at the first other character;
    // this test refuses "-5" and "12x" beforehand. A number too large for int64_t is caught by ec
    // below.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
  };
  if (target.rfind("join:", 0) == 0) {
    int64_t id = 0;
    if (plain_int(target.substr(5), id) && id > 0) {
      link.kind = ChatLink::Kind::join;
      link.room_id = id;
    }
    return link;
  }
  if (target.rfind("player:", 0) != 0) return link;
  const std::string_view rest = target.substr(7);
  // Splits at the first colon only: "player:7:a:b" gives uid 7 and the name "a:b".
  const size_t colon = rest.find(':');
  if (colon == std::string_view::npos) return link;
  int64_t uid = 0;
  // An unreadable uid does not reject the link; it stays a player link with uid 0, and the name is
  // still usable.
  if (!plain_int(rest.substr(0, colon), uid)) uid = 0;
  link.kind = ChatLink::Kind::player;
  link.uid = uid;
  link.name = std::string(rest.substr(colon + 1));
  return link;
}

std::string trim_chat_text(std::string_view text) {
  // Phone keyboards type no-break (U+00A0) and ideographic (U+3000) spaces as well.
  constexpr std::string_view NBSP = "\xC2\xA0", IDEO = "\xE3\x80\x80";
  auto starts = [&](size_t at, std::string_view w) { return text.substr(at, w.size()) == w; };
  auto ends = [&](size_t end, std::string_view w) {
    // The length test comes first because end - w.size() is unsigned and would wrap around. The
    // wide spaces are matched as whole sequences, since their single bytes also occur in letters:
    // "à" ends in the byte A0 too.
    return end >= w.size() && text.substr(end - w.size(), w.size()) == w;
  };
  size_t b = 0, e = text.size();
  while (b < e) {
    if (is_blank(text[b])) {
      ++b;
    } else if (starts(b, NBSP) || starts(b, IDEO)) {
      b += starts(b, NBSP) ? NBSP.size() : IDEO.size();
    } else {
      break;
    }
  }
  while (e > b) {
    if (is_blank(text[e - 1])) {
      --e;
    } else if (e - b >= NBSP.size() && ends(e, NBSP)) {
      e -= NBSP.size();
    } else if (e - b >= IDEO.size() && ends(e, IDEO)) {
      e -= IDEO.size();
    } else {
      break;
    }
  }
  // For text that is all white space the first loop has moved b up to e, so this is the empty
  // string.
  return std::string(text.substr(b, e - b));
}

std::string chat_send_scope(std::string_view ui_state) {
  return ui_state == UiState::room ? "room" : "world";
}

}  // namespace zv
