#include "lobby/chat_rules.h"

#include <algorithm>

#include "core/text_filter.h"
#include "engine/ui/rich_text.h"

namespace zv {

bool is_ticker_record(const Json& msg) {
  const std::string scope = jstr(msg, "scope", "world");
  return jbool(msg, "marquee", false) || scope == "achievement" || scope == "server";
}

void push_chat_record(std::vector<Json>& buffer, const Json& msg, size_t cap) {
  buffer.push_back(msg);
  if (buffer.size() > cap) buffer.erase(buffer.begin(), buffer.end() - static_cast<long>(cap));
}

std::string marquee_push_front(std::vector<std::string>& queue, const std::string& raw,
                               size_t cap) {
  std::string text = strip_unsupported_glyphs(raw);
  if (text.empty()) return text;
  queue.erase(std::remove(queue.begin(), queue.end(), text), queue.end());
  queue.insert(queue.begin(), text);
  if (queue.size() > cap) queue.resize(cap);
  return text;
}

void refill_from_history(const Json& messages, std::vector<Json>& buffer,
                         std::vector<std::string>& queue) {
  buffer.clear();
  queue.clear();
  if (!messages.is_array()) return;
  for (const Json& m : messages) {
    if (!m.is_object()) continue;
    buffer.push_back(m);
    if (!is_ticker_record(m)) continue;
    std::string text = strip_unsupported_glyphs(jstr(m, "text"));
    if (!text.empty() && std::find(queue.begin(), queue.end(), text) == queue.end())
      queue.push_back(std::move(text));
  }
}

bool chat_filter_shows(const std::string& filter, const Json& msg) {
  const std::string scope = jstr(msg, "scope", "world");
  if (filter == "world") return scope == "world" || scope == "room";
  if (filter == "achievement") return scope == "achievement" || scope == "server";
  if (filter == "recruit") return scope == "recruit";
  return true;
}

std::string chat_line_markup(const Json& msg) {
  const std::string scope = jstr(msg, "scope", "world");
  const std::string sender = ui::rich_escape(strip_unsupported_glyphs(jstr(msg, "sender")));
  const std::string text = ui::rich_escape(strip_unsupported_glyphs(jstr(msg, "text")));
  if (scope == "server")
    return "[b][color=#ff9f1c][lb]SERVER][/color][/b] [color=#fff3b0]" + text + "[/color]";
  if (scope == "achievement")
    return "[b][color=#ffd700][lb]LOA SV][/color][/b] [color=#ffe680]" + text + "[/color]";
  if (scope == "recruit")
    return "[b][color=#c77dff][lb]RỦ ĐUA][/color][/b] [color=#5ce1e6]" + sender +
           "[/color] [color=#e2e8f0]" + text + "[/color]";
  const char* tag = scope == "room" ? "[b][color=#38bdf8][lb]PHÒNG][/color][/b] "
                                    : "[b][color=#22d3ee][lb]TG][/color][/b] ";
  return tag + std::string("[b][color=#7dd3fc]") + sender +
         "[/color][/b][color=#94a3b8]: [/color][color=#ffffff]" + text + "[/color]";
}

std::string local_line_markup(const std::string& color, const std::string& plain) {
  return "[color=" + color + "]" + ui::rich_escape(plain) + "[/color]";
}

}  // namespace zv
