/*
 * Turns auction and trade records into the prices, times, texts and ids that the dialogs show, and
 * typed text into numbers fit to send. Nothing here keeps state or touches a widget: the time, the
 * balance and the test for a loadable icon are passed in. Typed text is trimmed first and then
 * read digit by digit; a missing record field falls back to a fixed default.
 */
#include "progression/trade_rules.h"

#include <algorithm>
#include <limits>

#include "core/format.h"
#include "core/text_filter.h"

namespace zv {
namespace {

// Returns a view into the caller's text, not a copy, so the result must not outlive that text.
std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// Digits only, within int64; nullopt otherwise (an empty text included).
std::optional<int64_t> digits_value(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    const int d = c - '0';
    // Tested before multiplying, since signed overflow is undefined. With v at 922337203685477580
    // a next digit 7 still fits and gives the largest int64, while 8 is refused.
    if (v > (std::numeric_limits<int64_t>::max() - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

}  // namespace

namespace {
// Server prices are held to the range a JSON number keeps exact, so the sums below cannot overflow.
constexpr int64_t PRICE_LIMIT = int64_t{1} << 53;
int64_t price_of(const Json& a, const char* key) {
  return std::clamp<int64_t>(jint(a, key, 1000), -PRICE_LIMIT, PRICE_LIMIT);
}
}  // namespace

int64_t auction_next_bid(const Json& a) { return price_of(a, "currentBid") + 100; }

int64_t auction_buyout(const Json& a) {
  const int64_t start = price_of(a, "startPrice");
  // The flat 400 decides below a start of 400, doubling above it: 300 gives max(700, 600) = 700,
  // and 1000 gives max(1400, 2000) = 2000.
  return std::max(start + 400, 2 * start);
}

int64_t auction_minutes_left(const Json& a, int64_t now_ms) {
  const int64_t ends = jint(a, "endsAt", 0);
  if (ends <= now_ms) return 1;
  const int64_t left = ends - now_ms;
  // A started minute counts as a whole one: 61000 ms left is 1 plus 1 for the remainder, so 2,
  // while 60000 ms is 1.
  return std::max<int64_t>(1, left / 60000 + (left % 60000 != 0 ? 1 : 0));
}

std::string auction_time_text(int64_t minutes, bool en) {
  if (minutes < 60) return std::to_string(minutes) + (en ? "m" : "p");
  return std::to_string(minutes / 60) + (en ? "h " : "g ") + std::to_string(minutes % 60) +
         (en ? "m" : "p");
}

std::string auction_card_icon(const Json& a, size_t position,
                              const std::function<bool(const std::string&)>& loads) {
  static const char* const FALLBACKS[] = {
      "assets/icons/items/15456.png", "assets/icons/items/10590.png",
      "assets/icons/items/11371.png", "assets/icons/items/14337.png"};
  const int64_t item = jint(a, "itemId", 0);
  if (item > 0) {
    std::string own = "assets/icons/items/" + std::to_string(item) + ".png";
    // An empty loads counts as "does not load", so the fallback is used.
    if (loads && loads(own)) return own;
  }
  return FALLBACKS[position % 4];
}

std::string auction_price_line(const Json& a, bool leading, int64_t minutes, bool en) {
  std::string bidder = strip_unsupported_glyphs(jstr(a, "bidderName"));
  if (bidder.empty()) bidder = en ? "--" : "Chưa có";
  return fmt_num(jint(a, "currentBid", 1000)) + " • " + bidder +
         (leading ? (en ? " [LEADING!]" : " [DẪN ĐẦU!]") : "") + " • " +
         auction_time_text(minutes, en);
}

std::string trimmed_text(std::string_view text) { return std::string(trim(text)); }

int64_t typed_uid(std::string_view text) { return digits_value(trim(text)).value_or(0); }

std::optional<int64_t> typed_amount(std::string_view text, int64_t balance) {
  const std::string_view t = trim(text);
  if (t.empty()) return 0;
  const std::optional<int64_t> v = digits_value(t);
  // A balance below 0 is treated as 0, so a typed "0" still passes and any larger number is
  // refused.
  if (!v || *v > std::max<int64_t>(0, balance)) return std::nullopt;
  return v;
}

std::string trade_id_text(const Json& trade) {
  const Json id = trade_id_value(trade);
  // A text is returned as it is because dump would put quotes around it.
  return id.is_string() ? id.get<std::string>() : id.dump();
}

Json trade_id_value(const Json& trade) {
  const Json* id = jfind(trade, "id");
  if (id && (id->is_string() || id->is_number_integer())) return *id;
  // A whole number sent as a float goes back without a decimal part.
  if (id && id->is_number_float()) {
    const double v = id->get<double>();
    if (v == static_cast<double>(static_cast<int64_t>(v)) && v > -9.2e18 && v < 9.2e18)
      return static_cast<int64_t>(v);
  }
  return "";
}

std::string trade_side_line(const Json& trade, char side) {
  const std::string s(1, side);
  // The side's letter is also the prefix of its fields: 'a' reads aGold, aCoupons and aLocked.
  return std::string("Side ") + (side == 'a' ? "A" : "B") + ": " +
         std::to_string(jint(trade, s + "Gold", 0)) + " Gold, " +
         std::to_string(jint(trade, s + "Coupons", 0)) +
         " Coupons [Locked: " + (jbool(trade, s + "Locked", false) ? "true" : "false") + "]";
}

bool trade_both_locked(const Json& trade) {
  // A missing flag counts as not locked, so an incomplete record keeps the confirm button
  // disabled.
  return jbool(trade, "aLocked", false) && jbool(trade, "bLocked", false);
}

}  // namespace zv
