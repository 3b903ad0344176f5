// progression/trade_rules.h: what an auction card and the trade window show and send, as pure
// functions: the two prices, the time left, the icon and its fallbacks, the typed uid and amounts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/util/json.h"

namespace zv {

// Auctions
// Prices read from the record are held to ±2^53.
int64_t auction_next_bid(const Json& auction);  // currentBid (1000) + 100
int64_t auction_buyout(const Json& auction);  // max(startPrice + 400, 2 × startPrice), 1000 start
// Minutes left, rounded up and at least 1 (1 for a missing or past end); endsAt and now in ms
// since 1970 UTC.
int64_t auction_minutes_left(const Json& auction, int64_t now_ms);
// "1h 5m" / "1g 5p" from 60 minutes, else "59m" / "59p".
std::string auction_time_text(int64_t minutes, bool en);
// The card's icon: the item's own for an itemId above 0 when `loads` says it loads, else the
// fallback at the card's position (from 0) modulo 4.
std::string auction_card_icon(const Json& auction, size_t position,
                              const std::function<bool(const std::string&)>& loads);
// The price line: the bid, the leader (or "--" / "Chưa có"), the lead mark, the time left.
std::string auction_price_line(const Json& auction, bool leading, int64_t minutes, bool en);

// Typed numbers
std::string trimmed_text(std::string_view text);  // without blanks, tabs and line ends at the edges
// The trimmed text as a uid when it is digits only and fits in 64 bits, else 0.
int64_t typed_uid(std::string_view text);
// An amount typed into an offer field: 0 for an empty (or blank) field; the number when it is
// digits only, fits in 64 bits and is at most `balance`; nullopt for anything else.
std::optional<int64_t> typed_amount(std::string_view text, int64_t balance);

// Trade records
// The trade's id as it is shown in the title: a text as received, a whole number in digits.
std::string trade_id_text(const Json& trade);
// The trade's id to send back exactly as received: the text or whole number, else "".
Json trade_id_value(const Json& trade);
// "Side A: 100 Gold, 0 Coupons [Locked: true]" for side 'a' or 'b'.
std::string trade_side_line(const Json& trade, char side);
// The confirm button is enabled only while both sides are locked.
bool trade_both_locked(const Json& trade);

}  // namespace zv
