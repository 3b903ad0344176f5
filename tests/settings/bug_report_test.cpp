// The bug report: trimming, the minimum, the payload from the open dialog, the room and the kart,
// the acknowledgement; and the hostile-payload table over the ops these dialogs read.
#include "progression/bug_report.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/modal_window.h"
#include "core/net.h"
#include "engine/ui/line_edit.h"
#include "lobby/rooms.h"
#include "progression/bug_report_modal.h"
#include "progression/racer_profile.h"
#include "progression/settings.h"
#include "settings/settings_fixture.h"
#include "store/store_modals.h"
#include "support/hostile_payloads.h"

namespace zv::settingstest {
namespace {

struct TrimCase {
  const char* name;
  const char* typed;
  std::optional<std::string> sent;  // none: refused
};
class BugTrim : public ::testing::TestWithParam<TrimCase> {};

// Opens the dialog by its lobby button in English, as the title and the refusal toast are compared
// as English text. The minimum applies after trimming: "   abc \t" is eight characters as typed
// but three once trimmed, so nothing may go out.
TEST_P(BugTrim, TrimsAndNeedsFour) {
  const TrimCase& c = GetParam();
  SettingsRig r({.lang = "en"});
  r.enter_lobby();
  ASSERT_TRUE(r.click("btn_top_bug"));
  EXPECT_EQ(r.title(), "♦ Quick Bug Report (+50 CP Reward)");
  EXPECT_EQ(r.m.modal._active_modal_kind, "bug_report");
  r.w<ui::LineEdit>("bug_report_inp")->set_text(c.typed);
  ASSERT_TRUE(r.click("bug_report_send_btn"));
  // Counts from the mark enter_lobby sets, so the ops of the sign-in are not in the list.
  const auto sent = r.sent("C2S_REPORT_BUG");
  if (!c.sent) {
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(r.toasts().back(), "Please enter at least 4 characters!");
  } else {
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(jstr(sent[0].d, "message"), *c.sent);
  }
  // Nothing about the dialog changes either way.
  EXPECT_TRUE(r.m.modal.shows(BUG_REPORT_MODAL));
  EXPECT_EQ(r.w<ui::LineEdit>("bug_report_inp")->text(), c.typed);
}
INSTANTIATE_TEST_SUITE_P(Texts, BugTrim,
                         ::testing::Values(TrimCase{"three", "abc", std::nullopt},
                                           TrimCase{"three_padded", "   abc \t", std::nullopt},
                                           TrimCase{"blank", "      ", std::nullopt},
                                           TrimCase{"four_padded", "  lag! \n", "lag!"},
                                           TrimCase{"four_code_points", " lỗi! ", "lỗi!"},
                                           TrimCase{"sentence", "Stuck at MAP47",
                                                    "Stuck at MAP47"}),
                         [](const auto& i) { return std::string(i.param.name); });

// Checks where the payload fields come from, in one dialog left open through three presses. The
// final check calls bug_report_payload directly with two empty objects; its fallback of -1 tells a
// missing kartId from a real 0.
TEST(BugReportPayload, LobbyAndWaitingRoom) {
  SettingsRig r;
  Json p = sample_profile();
  p["equipped"] = {{"kartId", 10077}};
  r.enter_lobby(p);
  r.m.bug_report._open_bug_report_modal();
  r.step(0.016);
  r.w<ui::LineEdit>("bug_report_inp")->set_text("kẹt góc cua");
  ASSERT_TRUE(r.click("bug_report_send_btn"));
  ASSERT_TRUE(r.click("bug_report_send_btn"));  // each press is another report
  auto sent = r.sent("C2S_REPORT_BUG");
  ASSERT_EQ(sent.size(), 2u);
  // Compares the whole object, so an added or dropped field fails too. uiState is the dialog's
  // kind, not the lobby behind it, and trackId is an empty string while there is no current room.
  EXPECT_EQ(sent[0].d, Json({{"message", "kẹt góc cua"},
                             {"uiState", "bug_report"},
                             {"trackId", ""},
                             {"kartId", 10077},
                             {"buildVer", "v21"}}));
  // The room is set with the dialog already open, and the next report has its track: the payload
  // is built at the press, not when the dialog opens.
  r.m.rooms.set_current_room({{"id", 5}, {"trackId", "MAP47"}});
  ASSERT_TRUE(r.click("bug_report_send_btn"));
  EXPECT_EQ(jstr(r.sent("C2S_REPORT_BUG").back().d, "trackId"), "MAP47");
  // Without an equipped kart the id is 0.
  EXPECT_EQ(
      jint(*bug_report_payload("abcd", "bug_report", Json::object(), Json::object()), "kartId", -1),
      0);
}

TEST(BugReportAck, AcceptingClosesTheReportWithWinAndToast) {
  SettingsRig r;
  r.enter_lobby();
  r.m.bug_report._open_bug_report_modal();
  r.step(0.016);
  // Moves the mark past the opening of the dialog, so the sound and the toast found below come
  // from the acknowledgement.
  r.mark();
  // The trailing symbol U+2603 is missing from the expected toast: the server's text is filtered
  // before it is shown.
  r.feed("S2C_BUG_REPORT_ACK", {{"ok", true}, {"message", "Cảm ơn!\u2603"}});
  EXPECT_FALSE(r.m.modal.is_open());
  EXPECT_EQ(r.sounds().back(), "sfx_win.ogg");
  EXPECT_EQ(r.toasts().back(), "Cảm ơn!");
}

TEST(BugReportAck, ARefusalKeepsTheTextForAnotherTry) {
  SettingsRig r;
  r.enter_lobby();
  r.m.bug_report._open_bug_report_modal();
  r.step(0.016);
  r.w<ui::LineEdit>("bug_report_inp")->set_text("lag lag");
  r.mark();
  // There is no ok field here at all: a missing flag counts as a refusal.
  r.feed("S2C_BUG_REPORT_ACK", {{"message", "Later"}});
  EXPECT_TRUE(r.m.modal.shows(BUG_REPORT_MODAL));
  EXPECT_EQ(r.w<ui::LineEdit>("bug_report_inp")->text(), "lag lag");
  EXPECT_EQ(r.sounds().back(), "sfx_hit.ogg");
  EXPECT_EQ(r.toasts().back(), "Later");
}

// An accepted acknowledgement closes only the bug report. Here the shop has taken its place before
// the answer comes, so the sound and the toast still follow but the window stays.
TEST(BugReportAck, ALateAcceptLeavesTheDialogOpenedSince) {
  SettingsRig r;
  r.enter_lobby();
  r.m.bug_report._open_bug_report_modal();
  r.step(0.016);
  r.m.modal._clear_modal("Shop", SHOP_MODAL);
  r.mark();
  r.feed("S2C_BUG_REPORT_ACK", {{"ok", true}, {"message", "Thanks"}});
  EXPECT_TRUE(r.m.modal.shows(SHOP_MODAL));
  EXPECT_EQ(r.sounds().back(), "sfx_win.ogg");
  EXPECT_EQ(r.toasts().back(), "Thanks");
}

// Every hostile payload as a bug acknowledgement and as the profile the card and the settings
// are drawn from: nothing crashes, each dialog still builds.
TEST(SettingsHostile, AcksAndProfilesNeverBreakTheDialogs) {
  // The fields the payloads fill, grouped by the type expected of them. A field these dialogs
  // begin to read belongs here too, or it goes untested.
  const testrig::HostileKeys keys{
      .numbers = {"id", "level", "exp", "rankPoints", "gold", "coupons", "kartId"},
      .texts = {"nickname", "username", "rankNameEn", "rankNameVi", "role", "discordInviteUrl",
                "message"},
      .flags = {"ok", "isGuest"},
      .arrays = {},
      .objects = {"equipped"}};
  std::vector<testrig::HostilePayload> all = testrig::hostile_payloads(keys);
  const int64_t imax = std::numeric_limits<int64_t>::max();
  all.push_back({"huge_texts", testrig::all_keys(keys, imax, std::string(100000, 'x'), true,
                                                 Json::array(), {{"kartId", -1}})});
  // Wrong types as well as odd text: the flags hold the word "yes", and equipped is an array where
  // an object is expected.
  all.push_back({"markup", testrig::all_keys(keys, -1, "[b]\u202E</script>\u2028", "yes",
                                             Json::array(), Json::array())});
  all.push_back({"deep", testrig::deep_record(200)});
  for (const char* lang : {"vi", "en"}) {
    // One client per language takes the payloads in turn, so what one leaves behind is still there
    // when the next arrives.
    SettingsRig r({.lang = lang});
    r.enter_lobby();
    for (const testrig::HostilePayload& p : all) {
      SCOPED_TRACE(p.name);
      r.m.bug_report._open_bug_report_modal();
      r.step(0.016);
      // Goes in as raw text through the inner rig, past SettingsRig::feed, so the queued frees
      // have to be flushed by hand after it.
      ASSERT_TRUE(r.rig.feed_text(p.frame("S2C_BUG_REPORT_ACK")));
      ui::flush_queued_frees();
      Json d = p.d;
      Json frame = {{"op", "S2C_PROFILE_SYNC"}, {"d", {{"profile", d}}}};
      ASSERT_TRUE(r.rig.feed_text(json_dump(frame)));
      ui::flush_queued_frees();
      r.m.racer_profile._open_char_modal();
      r.step(0.016);
      ASSERT_TRUE(r.w("char_line_name"));
      // The link form is there only for a guest, and the payload decides isGuest, so the button
      // may rightly be missing.
      if (r.w("char_link_btn")) {
        ASSERT_TRUE(r.click("char_link_btn"));
      }
      r.m.settings._open_settings_modal();
      r.step(0.016);
      ASSERT_TRUE(r.w("settings_gfx_quality"));
      ASSERT_TRUE(r.click("settings_discord_btn"));
      ASSERT_TRUE(r.click("settings_invite_btn"));
      ASSERT_TRUE(r.click("settings_delete_btn"));
      ASSERT_TRUE(r.click("settings_delete_btn"));
      r.m.bug_report._open_bug_report_modal();
      r.step(0.016);
      r.w<ui::LineEdit>("bug_report_inp")->set_text("hostile profile");
      ASSERT_TRUE(r.click("bug_report_send_btn"));
      // A session that delete ended comes back for the next payload.
      if (r.rig.net->auth_token.empty()) {
        r.rig.open_session();
        r.enter_lobby();
      }
    }
    // Only http(s) addresses ever went to a browser.
    for (const std::string& u : r.rig.opened_urls) EXPECT_TRUE(is_http_or_https_url(u)) << u;
  }
}

}  // namespace
}  // namespace zv::settingstest
