// The clan, auction, trade and trial ops fed hostile payloads in every screen state and with each
// of their dialogs open: nothing crashes, the trade record stays a record, at most one log line.
#include <gtest/gtest.h>

#include <limits>

#include "core/modal_window.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "lobby/lobby_fixture.h"
#include "progression/clans.h"
#include "progression/trade.h"
#include "progression/trials.h"
#include "support/hostile_payloads.h"

namespace zv::lobbytest {
namespace {

using testrig::all_keys;
using testrig::HostilePayload;

// The field names of the community records, grouped by the JSON type put under them. all_keys
// takes its values in the same order: number, text, flag, array, object. A key missing here is
// absent from the records all_keys builds in payloads(), so a new field needs an entry.
const testrig::HostileKeys KEYS{
    .numbers = {"myClanId", "id", "points", "itemId", "startPrice", "currentBid", "bidderId",
                "endsAt", "aGold", "aCoupons", "bGold", "bCoupons", "stars", "bestMs",
                "licenseTier", "stageId", "threeStarMs", "firstClearGold", "firstClearCoupons"},
    .texts = {"name", "leaderName", "nameEn", "nameVi", "bidderName", "status", "message",
              "fromName", "chapterEn", "chapterVi", "rivalNameEn", "rivalNameVi"},
    .flags = {"aLocked", "bLocked", "passed"},
    .arrays = {"clans", "auctions", "fubenStagesCatalog"},
    .objects = {"trade", "profile", "fubenProgress"}};

// Mixes markup tags, direction overrides, zero-width and control characters and an emoji, then 300
// wide letters to strain the layout. Each hex escape is followed by a backslash; a hex digit right
// after one would be read into it.
const std::string HOSTILE_TEXT =
    "[url=x][b]\u202Eadmin\u200B[/b][/url]\x01\x7f\u2066x\uFEFF 🚗" + std::string(300, 'W');

std::vector<HostilePayload> payloads() {
  const int64_t imax = std::numeric_limits<int64_t>::max();
  const int64_t imin = std::numeric_limits<int64_t>::min();
  // One record with every key at the lowest int64. It serves below both as a list entry and as a
  // nested object.
  const Json inner =
      all_keys(KEYS, imin, HOSTILE_TEXT, true, Json::array({nullptr, 1}), Json::object());
  Json big = Json::array();
  // Even positions hold the full record and odd ones a bare number, so a list reader meets 210
  // entries that are not records in between the real ones.
  for (int i = 0; i < 420; ++i) big.push_back(i % 2 ? Json(i) : inner);
  std::vector<HostilePayload> all = testrig::hostile_payloads(KEYS);
  all.push_back({"records_everywhere", all_keys(KEYS, imax, HOSTILE_TEXT, true, big, inner)});
  // Texts are empty and flags false here, so defaults and empty labels are met together with the
  // lowest numbers.
  all.push_back({"extremes", all_keys(KEYS, imin, "", false, Json::array({inner}), inner)});
  all.push_back({"deep", all_keys(KEYS, 1, "x", true, Json::array({testrig::deep_record(80)}),
                                  testrig::deep_record(80))});
  // The payloads added above give status a junk, empty or "x" text. These five carry a listed
  // status beside a hostile trade record, whose flags hold the text "yes" instead of a boolean.
  for (const char* status : {"invited", "open", "completed", "cancelled", "error"})
    all.push_back({std::string("status_") + status,
                   {{"status", status},
                    {"fromName", HOSTILE_TEXT},
                    {"message", HOSTILE_TEXT},
                    {"trade", all_keys(KEYS, imax, HOSTILE_TEXT, "yes", big, inner)}}});
  return all;
}

const char* const OPS[] = {"S2C_CLAN_DATA",      "S2C_AUCTION_DATA", "S2C_TRADE_STATE",
                           "S2C_LICENSE_RESULT", "S2C_FUBEN_RESULT", "S2C_PROFILE_SYNC"};

// Runs states by dialogs by payloads by ops on one rig, so damage left by one frame can show up in
// a later one. The dialogs take 6 + 2 + 2 + 2 + 2 ops, which makes 56 frames per payload over the
// four states.
TEST(CommunityHostile, EveryOpEveryPayloadEveryStateEveryDialog) {
  LobbyRig r("en");
  r.enter_lobby();
  Main& m = r.m;
  // Each dialog with the ops that draw into it or act on it; with none open, every op.
  const std::vector<std::string> all_ops(std::begin(OPS), std::end(OPS));
  // The order matters: the loop below treats index 3 and up as the trials dialogs and opens those
  // again after each payload.
  const std::vector<std::pair<std::function<void()>, std::vector<std::string>>> openers = {
      {[] {}, all_ops},
      {[&] { m.clans._open_clan_modal(); }, {"S2C_CLAN_DATA", "S2C_TRADE_STATE"}},
      {[&] { m.trade._open_trade_auction_modal(); }, {"S2C_AUCTION_DATA", "S2C_TRADE_STATE"}},
      {[&] { m.trials._open_boss_modal("license"); }, {"S2C_PROFILE_SYNC", "S2C_LICENSE_RESULT"}},
      {[&] { m.trials._open_boss_modal("fuben"); }, {"S2C_PROFILE_SYNC", "S2C_FUBEN_RESULT"}},
  };
  const std::vector<HostilePayload> all = payloads();
  for (const char* state : {"login", "lobby", "room", "racing"}) {
    for (size_t o = 0; o < openers.size(); ++o) {
      for (const HostilePayload& p : all) {
        for (const std::string& op : openers[o].second) {
          SCOPED_TRACE(op + " / " + p.name + " / " + state + " / " + std::to_string(o));
          // State and dialog are set again for each frame, so a frame that closes or changes the
          // dialog does not weaken the next check.
          m.screens._set_ui_state(state);
          openers[o].first();
          // Marked after the dialog opens, so lines logged by the opening are not counted against
          // the payload.
          const testrig::RigMark from = r.rig.mark();
          r.rig.feed_text(p.frame(op));
          // Queued frees run before the checks, so whatever they log or break is reported under
          // this payload's trace.
          ui::flush_queued_frees();
          EXPECT_LE(r.rig.log_since(from).size(), 1u);
          // These two end the test at once, since later frames would run on a spoilt record or a
          // lost connection. The log count above lets the loop go on.
          ASSERT_TRUE(m.trade.active_trade.is_object());
          ASSERT_TRUE(m.net._ws_active);
        }
        // A hostile profile still draws the trials dialog.
        if (o >= 3) openers[o].first();
      }
    }
  }
  // The dialogs still draw good records afterwards.
  m.screens._set_ui_state(UiState::lobby);
  m.clans._open_clan_modal();
  // The dialog is opened first and the record fed into it, the same order as in the loop, but with
  // a single plain clan.
  r.feed("S2C_CLAN_DATA", {{"clans", Json::array({{{"id", 1}, {"name", "Ok"}}})}});
  EXPECT_EQ(r.label("clan_card_0_name"), "Ok");
}

}  // namespace
}  // namespace zv::lobbytest
