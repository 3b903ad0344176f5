// Portal and external links, the web page pickup (origin and referral id) and address helpers.
#include <cctype>
#include <charconv>

#include "core/net.h"
#include "engine/util/log.h"

namespace zv {

namespace {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 0x7F become where char is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Only `s` is lowered, so `prefix` must be given in lower case or it never matches.
bool starts_with_ci(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == prefix;
}

// The authority of "scheme://authority/..." ("" when there is none).
std::string authority_of(const std::string& url) {
  size_t start = url.find("://");
  if (start == std::string::npos) return "";
  start += 3;
  size_t end = url.find_first_of("/?#", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The host of an authority without its port; IPv6 keeps its brackets.
std::string host_of(const std::string& authority) {
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    // An unclosed bracket yields an empty host, which the callers refuse.
    return close == std::string::npos ? "" : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

// Expects the output of host_of, hence the bracketed "[::1]". Short forms such as "127.1" fail the
// four-part test.
bool is_loopback_host(const std::string& host_in) {
  std::string host = lower(host_in);
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8 as a dotted quad.
  int parts = 0;
  size_t i = 0;
  int first = -1;
  // `<=` lets a trailing dot produce one last empty part, so "127.0.0.1." is refused, as is an
  // empty host.
  while (i <= host.size()) {
    size_t dot = host.find('.', i);
    std::string part = host.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
    // At most three digits keeps `v` at 999 or below, so it cannot overflow before the 255 check.
    if (part.empty() || part.size() > 3) return false;
    int v = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    if (v > 255) return false;
    if (parts == 0) first = v;
    ++parts;
    if (dot == std::string::npos) break;
    i = dot + 1;
  }
  return parts == 4 && first == 127;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes one query name or value. "%2B" becomes 2 * 16 + 11 = 43, a "+" that stays a plus, while
// a bare "+" becomes a space. A "%" without two hex digits after it is copied as it stands.
std::string percent_decode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i] == '+' ? ' ' : s[i]);
    }
  }
  return out;
}

}  // namespace

std::string ws_url_from_origin(const std::string& origin) {
  std::string out = origin;
  if (starts_with_ci(out, "https://"))
    out = "wss://" + out.substr(8);
  else if (starts_with_ci(out, "http://"))
    out = "ws://" + out.substr(7);
  return out + "/ws";
}

bool is_secure_or_loopback_origin(const std::string& origin) {
  std::string auth = authority_of(origin);
  // Credentials in the authority have no place in an origin.
  if (auth.empty() || auth.find('@') != std::string::npos) return false;
  std::string host = host_of(auth);
  // An authority with only a port, such as ":8080", has no host.
  if (host.empty()) return false;
  if (starts_with_ci(origin, "https://")) return true;
  return starts_with_ci(origin, "http://") && is_loopback_host(host);
}

bool is_http_or_https_url(const std::string& url) {
  if (!starts_with_ci(url, "https://") && !starts_with_ci(url, "http://")) return false;
  // Spaces, control characters and DEL are refused anywhere in the address, not just in the host.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return !host_of(authority_of(url)).empty();
}

int64_t parse_ref_uid(const std::string& href) {
  // The query ends at the fragment, and a "?" inside the fragment starts none.
  std::string_view query(href);
  query = query.substr(0, query.find('#'));
  size_t q = query.find('?');
  if (q == std::string_view::npos) return 0;
  query = query.substr(q + 1);
  // `query` moves past the current pair before the name is tested, so `continue` always makes
  // progress. For "a=1&ref=%2B42" the second pass decodes "+42", drops the sign and returns 42.
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    size_t eq = pair.find('=');
    if (percent_decode(pair.substr(0, eq)) != "ref") continue;
    // Only the first `ref` counts, as in the page's own URLSearchParams.
    std::string_view raw = eq == std::string_view::npos ? "" : pair.substr(eq + 1);
    // A leading "+" is the number's sign, written bare (which a query would otherwise read as a
    // space) or as "%2B": it is dropped when a digit follows.
    std::string value =
        !raw.empty() && raw[0] == '+' ? "+" + percent_decode(raw.substr(1)) : percent_decode(raw);
    if (value.size() > 1 && value[0] == '+' && value[1] >= '0' && value[1] <= '9')
      value.erase(0, 1);
    int64_t uid = 0;
    // The whole value must be consumed: "42x" gives 0, and so does a number too large for int64_t.
    // A negative number is returned as it is.
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), uid);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size()) return 0;
    return uid;
  }
  return 0;
}

std::string uri_encode_component(std::string_view s) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  // Works on bytes, so a UTF-8 character becomes several escapes: 0xC3 0xA9 gives "%C3%A9".
  // Unsigned bytes keep both HEX indexes within 0..15.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' ||
        c == '\'' || c == '(' || c == ')') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(HEX[c >> 4]);
      out.push_back(HEX[c & 15]);
    }
  }
  return out;
}

// For "/topup", language "en" and user "a b" the result is base_url +
// "/en/topup?lang=en&user=a%20b". Only the exact subpath "/topup" gets the English page.
// `extra_query` is appended unencoded, so callers must pass it already encoded.
std::string make_portal_url(const std::string& base_url, const std::string& subpath,
                            const std::string& extra_query, const std::string& lang,
                            const std::string& username, bool is_store_build) {
  if (is_store_build && subpath.find("topup") != std::string::npos) return "";
  std::string path = lang == "en" && subpath == "/topup" ? std::string("/en/topup") : subpath;
  std::string url =
      base_url + path + (path.find('?') != std::string::npos ? "&" : "?") + "lang=" + lang;
  if (!username.empty()) url += "&user=" + uri_encode_component(username);
  if (!extra_query.empty()) url += "&" + extra_query;
  return url;
}

// Needs a non-null host. An origin that is not http(s), or is refused below, leaves base_url
// alone, but the referral id is read either way.
void Net::_pick_up_web_page() {
  std::string origin = deps_.host->location_origin();
  if (starts_with_ci(origin, "http")) {
    while (!origin.empty() && origin.back() == '/') origin.pop_back();
    // Passwords and tokens travel to this origin: plain http only for development on loopback.
    if (is_secure_or_loopback_origin(origin))
      base_url = origin;
    else
      log_warn("net", "page origin %s is not https; keeping the built-in one", origin.c_str());
  }
  url_ref_uid = parse_ref_uid(deps_.host->location_href());
}

void Net::open_portal_url(const std::string& subpath, const std::string& extra_query) {
  std::string url = make_portal_url(base_url, subpath, extra_query, lang(),
                                    jstr(profile, "username"), IS_STORE_BUILD);
  // An empty address means nothing should open; skipping it here also avoids the refusal warning
  // in _open_in_browser.
  if (!url.empty()) _open_in_browser(url);
}

bool Net::open_external_url(const std::string& url) { return _open_in_browser(url); }

// Both portal and external links pass through here, so the scheme check covers each. On the web,
// true means only that the page was asked to open a tab.
bool Net::_open_in_browser(const std::string& url) {
  if (!is_http_or_https_url(url)) {
    log_warn("net", "refused to open a non-web address");
    return false;
  }
  if (deps_.host) {
    deps_.host->call("open", Json::array({url, "_blank"}));
    return true;
  }
  // Calling an unset std::function would throw, so a missing opener counts as a failure.
  return deps_.open_url ? deps_.open_url(url) : false;
}

}  // namespace zv
