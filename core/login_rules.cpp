/*
 * Sizes the login screen, rate-limits its entry presses and turns raw field text into request
 * data. View height picks one of two sets of sizes. Registration runs the login check first, so
 * both refuse the same empty input. EntryDebounce alone keeps state between calls.
 */
#include "core/login_rules.h"

#include <algorithm>

namespace zv {

LoginLayout compute_login_layout(const LoginLayoutInput& in) {
  LoginLayout l;
  l.compact = in.view_h < LOGIN_COMPACT_BELOW_H;
  const bool c = l.compact;
  // A 600 wide view gives 492; below about 571 the dock stays at 468, above about 717 at 588.
  l.dock_w = std::clamp(0.82f * in.view_w, 468.0f, 588.0f);
  l.dock_bottom = in.safe_bot + (c ? 6.0f : 16.0f);
  l.dock_h = c ? 124.0f : 142.0f;
  l.open_login_btn = c ? Size2{176, 46} : Size2{212, 52};
  l.open_register_btn = c ? Size2{138, 42} : Size2{164, 46};
  l.guest_btn = c ? Size2{126, 38} : Size2{148, 42};
  l.logo = c ? Size2{226, 76} : Size2{336, 112};
  l.card_w = c ? std::clamp(0.58f * in.view_w, 326.0f, 388.0f) : 404.0f;
  if (in.register_mode)
    l.card_h = c ? 276.0f : 324.0f;
  else
    l.card_h = c ? 236.0f : 276.0f;
  l.card_spacing = c ? 6.0f : 9.0f;
  l.field_min_h = c ? 34.0f : 40.0f;
  l.submit_min_h = c ? 38.0f : 44.0f;
  return l;
}

bool EntryDebounce::accept(EntryAction a, uint64_t now_ms) {
  std::optional<uint64_t>& last = last_[static_cast<int>(a)];
  // A clock that went back (it never should) counts as a new press rather than locking out.
  if (last && now_ms >= *last && now_ms - *last < WINDOW_MS) return false;
  // Dropped presses do not extend the window: after one accepted at 1000, 2000 is dropped and 2400
  // passes.
  last = now_ms;
  return true;
}

std::string trim_ws(std::string_view s) {
  auto ws = [](char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
  };
  // For all-blank text b reaches e, the second loop does not run and the result is empty.
  size_t b = 0, e = s.size();
  while (b < e && ws(s[b])) ++b;
  while (e > b && ws(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::optional<LoginCredentials> login_credentials(std::string_view user_text,
                                                  std::string_view pass_text) {
  LoginCredentials c{trim_ws(user_text), std::string(pass_text)};
  if (c.user.empty() || c.pass.empty()) return std::nullopt;
  return c;
}

std::optional<RegisterRequest> register_request(std::string_view user_text,
                                                std::string_view pass_text,
                                                std::string_view nick_text, int gender_index) {
  auto cred = login_credentials(user_text, pass_text);
  if (!cred) return std::nullopt;
  // An index other than 1, such as -1 for no selection, gives "M".
  RegisterRequest r{cred->user, cred->pass, trim_ws(nick_text), gender_index == 1 ? "F" : "M"};
  if (r.nick.empty()) r.nick = r.user;
  return r;
}

}  // namespace zv
