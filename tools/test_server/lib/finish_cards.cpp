/*
 * Registers one op handler that draws three reward cards from a seeded generator, answers with the
 * cards and the picked one, then credits the picked amount to the sender's account. The generator
 * sits behind a mutex in a deck the handler shares, so flips from different clients advance one
 * sequence, and the same seed with the same order of accepted flips gives the same cards.
 */
#include "tools/test_server/lib/finish_cards.h"

#include <memory>
#include <mutex>
#include <random>

namespace zv::testsrv {

void install_finish_cards(TestServer& server, uint64_t seed) {
  struct Deck {
    std::mutex mu;
    std::mt19937_64 rng;
  };
  auto deck = std::make_shared<Deck>();
  deck->rng.seed(seed);
  server.set_op_handler("C2S_FINISH_CARD_FLIP", [deck, &server](ClientId c, const ClientFrame& f) {
    // A missing index reads as -1 and is refused before any draw, so a refusal does not move the
    // sequence.
    const int64_t idx = jint(f.d, "cardIdx", -1);
    if (idx < 0 || idx > 2)
      return OpReply::one(
          s2c_frame("S2C_FINISH_CARD_RESULT", {{"ok", false}, {"message", "Already flipped!"}}));
    Json cards = Json::array();
    {
      std::lock_guard lock(deck->mu);
      for (int i = 0; i < 3; ++i) {
        // Two draws a card, kind first: coupons come as 5, 10, 15 or 20, gold as 500 to 2250 in
        // steps of 250.
        const bool coupons = deck->rng() % 3 == 0;
        const int64_t amount = coupons ? 5 + static_cast<int64_t>(deck->rng() % 4) * 5
                                       : 500 + static_cast<int64_t>(deck->rng() % 8) * 250;
        cards.push_back({{"type", coupons ? "coupons" : "gold"}, {"amount", amount}});
      }
    }
    const Json& won = cards[static_cast<size_t>(idx)];
    const bool coupons = jstr(won, "type") == "coupons";
    const std::string n = std::to_string(jint(won, "amount"));
    OpReply reply = OpReply::one(s2c_frame(
        "S2C_FINISH_CARD_RESULT", {{"ok", true},
                                   {"chosenIdx", idx},
                                   {"cards", cards},
                                   {"reward",
                                    {{"type", jstr(won, "type")},
                                     {"amount", jint(won, "amount")},
                                     {"labelEn", "+" + n + (coupons ? " Coupons" : " Gold")},
                                     {"labelVi", "+" + n + (coupons ? " Phiếu" : " Vàng")}}}}));
    // The card's reward goes to the account; its profile sync is posted after this result.
    const std::string who = server.account_of(c);
    // A sender without an account still sees its cards, but nothing is credited.
    if (!who.empty()) server.credit(who, {{coupons ? "coupons" : "gold", jint(won, "amount")}});
    return reply;
  });
}

}  // namespace zv::testsrv
