#include "engine/platform/host_page.h"

namespace zv::platform {

std::string page_json_text(const Json& value) {
  const std::string raw = json_dump(value);
  std::string out;
  out.reserve(raw.size() + 16);
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    // JSON's own syntax never uses these characters, so they only occur inside strings, where
    // an escape reads back as the same text.
    if (c == '<') {
      out += "\\u003c";
    } else if (c == '>') {
      out += "\\u003e";
    } else if (c == '&') {
      out += "\\u0026";
    } else if (c == '\xE2' && i + 2 < raw.size() && raw[i + 1] == '\x80' &&
               (raw[i + 2] == '\xA8' || raw[i + 2] == '\xA9')) {
      // Line and paragraph separators end a line in older script parsers.
      out += raw[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string page_call_script(std::string_view fn, const Json& args) {
  const Json list = args.is_array() ? args : Json::array({args});
  return "(function(){try{var f=window[" + page_json_text(std::string(fn)) +
         "];if(typeof f!==\"function\")return \"null\";var r=f.apply(window," +
         page_json_text(list) +
         ");return r===undefined?\"null\":JSON.stringify(r);}catch(e){return \"null\";}})()";
}

}  // namespace zv::platform
