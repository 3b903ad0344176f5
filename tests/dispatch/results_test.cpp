// Economy results, notices and the ticker, private messages, duels, friend requests, room invites
// and the evolution state: their sounds, toasts, members and the ops they send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "dispatch/dispatch_rig.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "lobby/chat.h"
#include "lobby/duel_modals.h"
#include "lobby/duels.h"
#include "lobby/rooms.h"
#include "lobby/social.h"
#include "lobby/social_modals.h"
#include "lobby/top_bar.h"
#include "presentation/showroom.h"
#include "progression/evolution.h"
#include "progression/progression.h"
#include "store/tuning.h"

namespace zv::dispatchtest {
namespace {

// Feeds server ops into a client with an open session and checks what comes out: sounds, the
// toast, changed members and the ops sent back. Results that need no more than sound, toast and
// reply are rows of one table; those that also touch chat, dialogs, rooms or the page have tests
// of their own. The rig gathers its records from the start, so tests that count exactly clear them
// after setup. Many payloads carry markup, bidi marks or wrong types, because outside text is
// filtered before display and a mistyped field is ignored or reads as a default.
bool has(const std::vector<std::string>& v, const std::string& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// One row: the op fed in the lobby and the complete reaction expected. Rows are filled as
// aggregates, so the member order is the column order.
struct ResultCase {
  const char* name;
  std::string op;
  Json d;
  std::vector<std::string> sounds;  // exactly these effect sounds
  std::string toast;
  std::vector<std::string> sent;  // exactly these ops (pings left out)
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class EconomyResults : public ::testing::TestWithParam<ResultCase> {};

// Compares whole lists, so an extra sound or op fails a row just as a lost one does. The lobby
// state is set before the records are cleared, which keeps the sounds and ops of entering it out
// of the result.
TEST_P(EconomyResults, SoundToastAndOps) {
  const ResultCase& c = GetParam();
  DispatchRig rig;
  rig.open_session();
  rig.m().screens._set_ui_state(UiState::lobby);
  rig.clear_records();
  rig.feed(c.op, c.d);
  std::vector<std::string> sfx;
  // The recorded sounds also hold music such as bgm_lobby_1.ogg, so effects are picked out by
  // their prefix.
  for (const std::string& s : rig.sounds())
    if (s.rfind("sfx_", 0) == 0) sfx.push_back(s);
  EXPECT_EQ(sfx, c.sounds);
  EXPECT_EQ(rig.toast(), c.toast);
  EXPECT_EQ(rig.sent_op_names(), c.sent);
}

using V = std::vector<std::string>;
// The rows set the good branch of an op beside the bad one. A missing ok counts as failure:
// event_gift_fail sends just a message and gets sfx_hit.ogg. Not all failures sound, though, as
// refit_fail_no_sound stays quiet. Amounts must be real numbers, so the string "500" shows as +0.
// A claimed quest asks for the list again unless openTopup is set, in which case no op goes out.
// Messages lose bidi marks and some symbols: "Equipped ★" ends as "♦ Equipped", where the diamond
// is added by the client.
INSTANTIATE_TEST_SUITE_P(
    Results, EconomyResults,
    ::testing::Values(
        ResultCase{"garage_sync",
                   "S2C_GARAGE_SYNC",
                   {{"message", "Equipped ★"}},
                   V{"sfx_item_get.ogg"},
                   "♦ Equipped",
                   V{}},
        ResultCase{"garage_sync_silent_message", "S2C_GARAGE_SYNC", Json::object(),
                   V{"sfx_item_get.ogg"}, "", V{}},
        ResultCase{"profile_sync_quiet", "S2C_PROFILE_SYNC", {{"message", "x"}}, V{}, "", V{}},
        ResultCase{"shop_result_no_sound",
                   "S2C_SHOP_RESULT",
                   {{"ok", true}, {"message", "Bought"}},
                   V{},
                   "Bought",
                   V{}},
        ResultCase{"refit_ok",
                   "S2C_REFIT_RESULT",
                   {{"ok", true}, {"newVal", 3}},
                   V{"sfx_win.ogg"},
                   "Tuning +1 -> +3!",
                   V{}},
        ResultCase{"refit_fail_no_sound",
                   "S2C_REFIT_RESULT",
                   {{"ok", false}, {"message", "Gold"}},
                   V{},
                   "Gold",
                   V{}},
        ResultCase{"quest_claimed_asks_list",
                   "S2C_QUEST_CLAIMED",
                   {{"message", "+50"}},
                   V{},
                   "+50",
                   V{"C2S_QUEST_LIST"}},
        ResultCase{"quest_claimed_topup_instead",
                   "S2C_QUEST_CLAIMED",
                   {{"message", "Need CP"}, {"openTopup", true}},
                   V{},
                   "Need CP",
                   V{}},
        ResultCase{"payment_credited",
                   "S2C_PAYMENT_CREDITED",
                   {{"addedCoupons", 500}},
                   V{"sfx_win.ogg"},
                   "♦ +500 CP CREDITED!",
                   V{}},
        ResultCase{"payment_string_amount_reads_0",
                   "S2C_PAYMENT_CREDITED",
                   {{"addedCoupons", "500"}},
                   V{"sfx_win.ogg"},
                   "♦ +0 CP CREDITED!",
                   V{}},
        ResultCase{"event_gift_ok",
                   "S2C_EVENT_GIFT_RESULT",
                   {{"ok", true}, {"message", "Day 2"}},
                   V{"sfx_win.ogg"},
                   "Day 2",
                   V{}},
        ResultCase{"event_gift_fail",
                   "S2C_EVENT_GIFT_RESULT",
                   {{"message", "Claimed"}},
                   V{"sfx_hit.ogg"},
                   "Claimed",
                   V{}},
        ResultCase{"vip_ok",
                   "S2C_VIP_RESULT",
                   {{"ok", true}, {"message", "VIP!"}},
                   V{"sfx_win.ogg"},
                   "VIP!",
                   V{}},
        ResultCase{"vip_fail", "S2C_VIP_RESULT", {{"message", "No"}}, V{"sfx_hit.ogg"}, "No", V{}},
        ResultCase{"treasure_fail",
                   "S2C_TREASURE_RESULT",
                   {{"ok", false}, {"message", "Empty"}},
                   V{"sfx_hit.ogg"},
                   "Empty",
                   V{}},
        ResultCase{"treasure_rare",
                   "S2C_TREASURE_RESULT",
                   {{"ok", true}, {"isRare", true}, {"message", "+500 \u202Egold"}},
                   V{"sfx_win.ogg"},
                   "+500 gold",
                   V{}},
        ResultCase{"treasure_common",
                   "S2C_TREASURE_RESULT",
                   {{"ok", true}, {"message", "+50 gold"}},
                   V{"sfx_item_get.ogg"},
                   "+50 gold",
                   V{}},
        ResultCase{"bug_ack_ok",
                   "S2C_BUG_REPORT_ACK",
                   {{"ok", true}, {"message", "Thanks"}},
                   V{"sfx_win.ogg"},
                   "Thanks",
                   V{}},
        ResultCase{"license_passed",
                   "S2C_LICENSE_RESULT",
                   {{"passed", true}, {"message", "B!"}},
                   V{"sfx_win.ogg"},
                   "B!",
                   V{}},
        ResultCase{"fuben_failed",
                   "S2C_FUBEN_RESULT",
                   {{"message", "Retry"}},
                   V{"sfx_hit.ogg"},
                   "Retry",
                   V{}},
        ResultCase{"evolution_message_ok",
                   "S2C_EVOLUTION_STATE",
                   {{"ok", true}, {"message", "+1"}},
                   V{"sfx_win.ogg"},
                   "+1",
                   V{}},
        ResultCase{"evolution_message_fail",
                   "S2C_EVOLUTION_STATE",
                   {{"message", "Late"}},
                   V{"sfx_hit.ogg"},
                   "Late",
                   V{}},
        ResultCase{
            "evolution_no_message_silent", "S2C_EVOLUTION_STATE", {{"ok", true}}, V{}, "", V{}},
        ResultCase{"duel_accepted",
                   "S2C_DUEL_STATUS",
                   {{"status", "accepted"}, {"targetName", "Bo"}},
                   V{"sfx_item_get.ogg"},
                   "Bo ACCEPTED! Entering 1v1 Duel...",
                   V{}},
        ResultCase{"duel_declined_reason",
                   "S2C_DUEL_STATUS",
                   {{"status", "declined"}, {"targetName", "Bo"}, {"reason", "Busy"}},
                   V{},
                   "Bo: Busy",
                   V{}},
        ResultCase{"duel_ended_default",
                   "S2C_DUEL_STATUS",
                   {{"status", "expired"}},
                   V{},
                   "Duel invite declined.",
                   V{}},
        ResultCase{"friend_request_lobby",
                   "S2C_FRIEND_REQUEST",
                   {{"fromName", "Bo"}},
                   V{"sfx_item_get.ogg"},
                   "",
                   V{"C2S_SOCIAL_LIST"}}),
    [](const ::testing::TestParamInfo<ResultCase>& i) { return std::string(i.param.name); });

// A successful refit reaches four places at once: the flash timer, the turntable's spin, the
// page's haptic function and the toast. The rig is built for the web here, since the page call is
// one of the things checked.
TEST(Results, RefitSuccessFlashesSpinsAndBuzzesThePage) {
  DispatchRig rig(true);
  rig.page.functions = {"__triggerHaptic"};
  rig.open_session();
  Main& m = rig.m();
  // The showroom counts the flash down in the frame the result arrives in (the rig's 1 s wait
  // is clamped to a 0.25 s frame); a held turntable keeps its spin for the check.
  m.showroom._showroom_drag_active = true;
  rig.feed("S2C_REFIT_RESULT", {{"ok", true}, {"newVal", 7}});
  // One clamped frame has already run: 0.85 less 0.25 leaves 0.60.
  EXPECT_DOUBLE_EQ(m.tuning._refit_flash_timer, 0.85 - 0.25);
  EXPECT_FLOAT_EQ(m.showroom.showroom_yaw_vel(), 5.2f);
  m.showroom._showroom_drag_active = false;
  ASSERT_FALSE(rig.page.calls.empty());
  EXPECT_EQ(rig.page.calls.back().name, "__triggerHaptic");
  EXPECT_EQ(rig.page.calls.back().args, Json::array({"heavy"}));
  rig.i18n->set_lang("vi");
  rig.feed("S2C_REFIT_RESULT", {{"ok", true}});
  EXPECT_EQ(rig.toast(), "Độ xe thành công: +0!");
}

// Tells a plain notice from a broadcast by where it lands. A plain one goes to the toast, the chat
// buffer and the ticker, without the sound. A broadcast skips the buffer, plays the sound and gets
// a diamond in its toast. A text that opens with the loudspeaker prefix is toasted and kept out of
// the buffer like a broadcast, even when the flag says false.
TEST(Notices, PlainNoticeBroadcastAndLoudspeakerPrefix) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  rig.feed("S2C_SYSTEM_NOTICE", {{"text", "  Server restarts at 22:00 🚧 "}});
  EXPECT_EQ(rig.toast(), "Server restarts at 22:00");
  ASSERT_EQ(m.chat.world_chat_buffer().size(), 1u);
  const Json& rec = m.chat.world_chat_buffer()[0];
  // The client makes up this record itself: the payload held just a text, and uid 0 with the name
  // SERVER serves as its sender.
  EXPECT_EQ(rec, (Json{{"uid", 0},
                       {"sender", "SERVER"},
                       {"scope", "server"},
                       {"text", "Server restarts at 22:00"}}));
  EXPECT_EQ(m.chat.marquee_queue(), std::vector<std::string>{"Server restarts at 22:00"});
  EXPECT_FALSE(has(rig.sounds(), "sfx_item_get.ogg"));

  rig.clear_records();
  rig.feed("S2C_SYSTEM_NOTICE", {{"text", "Kim won 1,000,000 gold"}, {"broadcast", true}});
  EXPECT_EQ(rig.toast(), "♦ Kim won 1,000,000 gold");
  EXPECT_TRUE(has(rig.sounds(), "sfx_item_get.ogg"));
  EXPECT_EQ(m.chat.world_chat_buffer().size(), 1u);  // no log line
  EXPECT_EQ(m.chat.marquee_queue().front(), "Kim won 1,000,000 gold");

  rig.feed("S2C_SYSTEM_NOTICE", {{"text", "[Loa Toàn Máy Chủ] Bo: hi"}, {"broadcast", false}});
  EXPECT_EQ(rig.toast(), "♦ [Loa Toàn Máy Chủ] Bo: hi");
  EXPECT_EQ(m.chat.world_chat_buffer().size(), 1u);
  EXPECT_EQ(m.chat.marquee_queue().size(), 3u);
  // The same text again moves to the front instead of showing twice.
  rig.feed("S2C_SYSTEM_NOTICE", {{"text", "Kim won 1,000,000 gold"}, {"broadcast", true}});
  // Still three: the older copy is taken out of the queue, not merely left behind the new one.
  EXPECT_EQ(m.chat.marquee_queue().size(), 3u);
  EXPECT_EQ(m.chat.marquee_queue().front(), "Kim won 1,000,000 gold");
}

// A record without a scope is taken as world chat, so it fills the buffer but stays off the
// ticker, which takes server and achievement lines and those flagged marquee.
TEST(Notices, AChatLineWithoutScopeIsAWorldLineNotNews) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  rig.feed("S2C_CHAT_MSG", {{"sender", "Kim"}, {"uid", 3}, {"text", "hello"}});
  ASSERT_EQ(m.chat.world_chat_buffer().size(), 1u);
  EXPECT_TRUE(m.chat.marquee_queue().empty());
}

TEST(Notices, TickerShowsANewBroadcastFromTheRightEdge) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  rig.step(0.016);
  ui::Control* clip = m.find_widget("world_marquee_clip");
  ui::Label* lbl = m.find_widget<ui::Label>("world_marquee_lbl");
  ASSERT_TRUE(clip && lbl);
  // The start lies past the clip's right edge, beyond the 260 px floor at this width.
  const float right_edge = clip->size().x + 24.0f;
  ASSERT_GT(right_edge, 260.0f);
  m.chat.world_marquee_panel->hide();  // the ticker does not move while hidden
  rig.feed("S2C_SYSTEM_NOTICE", {{"text", "Big news"}, {"broadcast", true}});
  EXPECT_EQ(lbl->text(), "Big news");
  EXPECT_EQ(m.chat.marquee_idx(), 0);
  EXPECT_FLOAT_EQ(m.chat.marquee_scroll_x(), right_edge);
  // Seventeen more after "Big news" make eighteen different texts; the queue keeps sixteen with
  // the newest in front, so the oldest ones fall off the back.
  for (int i = 0; i < 17; ++i)
    rig.feed("S2C_SYSTEM_NOTICE", {{"text", "news " + std::to_string(i)}, {"broadcast", true}});
  EXPECT_EQ(m.chat.marquee_queue().size(), 16u);
  EXPECT_EQ(m.chat.marquee_queue().front(), "news 16");
}

// A history replaces the buffer in one go, while live lines push older ones out. Fifty world lines
// and three further records make 53; the bare string at the end is skipped because it is not a
// record. For the ticker the achievement text is trimmed first and so matches the server line,
// leaving one entry for both beside the flagged "Sale!".
TEST(WorldChat, LiveCapHistoryAndTicker) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  ui::Label* lbl = m.find_widget<ui::Label>("world_marquee_lbl");
  ASSERT_TRUE(lbl);
  Json history = Json::array();
  for (int i = 0; i < 50; ++i) history.push_back({{"scope", "world"}, {"text", std::to_string(i)}});
  history.push_back({{"scope", "achievement"}, {"text", " Kim hit S rank "}});
  history.push_back({{"scope", "server"}, {"text", "Kim hit S rank"}});
  history.push_back({{"scope", "world"}, {"marquee", true}, {"text", "Sale!"}});
  history.push_back("not a record");
  rig.feed("S2C_WORLD_HISTORY", {{"messages", history}});
  EXPECT_EQ(m.chat.world_chat_buffer().size(), 53u);  // the live cap is not applied here
  EXPECT_EQ(m.chat.marquee_queue(), (std::vector<std::string>{"Kim hit S rank", "Sale!"}));
  EXPECT_EQ(lbl->text(), "Kim hit S rank");
  EXPECT_FLOAT_EQ(m.chat.marquee_scroll_x(), 320.0f);
  rig.feed("S2C_CHAT_MSG", {{"scope", "world"}, {"text", "hi"}});
  EXPECT_EQ(m.chat.world_chat_buffer().size(), 53u);  // one in, one out: a history keeps its length
  EXPECT_EQ(jstr(m.chat.world_chat_buffer().back(), "text"), "hi");
  // A history without messages is an empty history, not a no-op: it clears the buffer and the
  // ticker.
  rig.feed("S2C_WORLD_HISTORY", Json::object());
  EXPECT_TRUE(m.chat.world_chat_buffer().empty());
  EXPECT_TRUE(m.chat.marquee_queue().empty());
}

// Chat text comes from other players, so its tags must reach the log as plain characters. The line
// is looked up in the parsed text, where a tag that took effect would have vanished, and metas()
// would list a link made from [url=evil].
TEST(WorldChat, LogShowsOutsideTextLiterally) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  ASSERT_TRUE(m.chat.chat_log.get());
  rig.feed("S2C_CHAT_MSG", {{"scope", "world"},
                            {"sender", "[url=evil]Kim[/url]"},
                            {"text", "[color=red]big[/color] \u202Eright"}});
  ui::RichText& log = *m.chat.chat_log;
  EXPECT_NE(log.parsed_text().find("[url=evil]Kim[/url]: [color=red]big[/color] right"),
            std::string::npos);
  EXPECT_TRUE(log.metas().empty());
  m.chat._set_chat_filter("recruit");
  EXPECT_EQ(log.parsed_text(), "");
}

// Sender and text go to two outputs with different needs: the log, which parses markup, must have
// it escaped, while the toast shows the brackets as they came. The emoji is gone from both.
TEST(PrivateMessage, EscapedLogLineSoundAndToast) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  ASSERT_TRUE(m.chat.chat_log.get());
  const size_t spans_before = m.chat.chat_log->spans().size();  // the welcome line's
  rig.feed("S2C_DM_MSG", {{"fromName", "[b]Bo[/b]"},
                          {"toName", "Kim\u200B"},
                          {"text", "meet [url=join:9]here[/url] 🚗"}});
  const std::string line = "[MẬT] [b]Bo[/b] -> Kim: meet [url=join:9]here[/url]";
  EXPECT_NE(m.chat.chat_log->parsed_text().find(line), std::string::npos);
  EXPECT_TRUE(m.chat.chat_log->metas().empty());
  const std::vector<ui::RichSpan>& spans = m.chat.chat_log->spans();
  ASSERT_GT(spans.size(), spans_before);
  // Spans from before the message may be styled, so the check starts at the first new one; a bold
  // span here would mean that [b] was obeyed.
  for (size_t i = spans_before; i < spans.size(); ++i) EXPECT_FALSE(spans[i].bold) << i;
  EXPECT_EQ(rig.toast(), "[PM] [b]Bo[/b]: meet [url=join:9]here[/url]");
  bool pitched = false;
  for (const audio::AudioCall& c : rig.audio.calls)
    if (c.what == "pitch" && std::abs(c.value - 1.32) < 1e-4) pitched = true;
  EXPECT_TRUE(pitched);
  // Not in the buffer: the next redraw drops it.
  EXPECT_TRUE(m.chat.world_chat_buffer().empty());
  // An empty payload still gives a toast: the name falls back to Racer and the space before the
  // missing text is trimmed.
  rig.feed("S2C_DM_MSG", Json::object());
  EXPECT_EQ(rig.toast(), "[PM] Racer:");
}

// Follows the waiting window from a plain invite to a rematch. The countdown starts from a default
// when timeoutSec is absent and is bounded when it is present, and the label has to follow it as
// frames pass.
TEST(Duels, WaitingWindowAndItsCancel) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  m.screens._set_ui_state(UiState::lobby);
  rig.feed("S2C_DUEL_STATUS", {{"status", "waiting"}, {"duelId", "d-77"}, {"targetName", "Bo"}});
  EXPECT_EQ(m.modal._active_modal_kind, DUEL_WAIT_MODAL.name);
  EXPECT_FALSE(m.duels.duel_wait_is_rematch());
  ui::Label* wait_lbl = m.find_widget<ui::Label>("_duel_wait_lbl");
  ASSERT_TRUE(wait_lbl);
  rig.step(1.5);
  const double left = m.duels.duel_wait_countdown();
  // A range is used because feeding the op runs frame time of its own besides the step, so the
  // exact rest depends on the rig.
  EXPECT_GE(left, 28.0);
  EXPECT_LT(left, 30.0);
  // The seconds are rounded up, so the label does not read 0 while time is left: 28.25 would read
  // 29s.
  EXPECT_EQ(wait_lbl->text(),
            "Invite expires in: " + std::to_string(static_cast<int>(std::ceil(left))) + "s");
  // 1e300 is a valid number but far beyond a usable wait; the countdown must come out at 3600 or
  // less.
  rig.feed("S2C_DUEL_STATUS", {{"status", "waiting"}, {"isRematch", true}, {"timeoutSec", 1e300}});
  EXPECT_TRUE(m.duels.duel_wait_is_rematch());
  EXPECT_LE(m.duels.duel_wait_countdown(), 3600.0);
  EXPECT_EQ(m.modal.modal_title_lbl->text(), "REMATCH 1v1");
}

// The same request opens a dialog in the lobby and shrinks to a toast in a race. In both cases the
// friends list is asked for again.
TEST(FriendRequest, PopupOutsideRacesToastWhileRacing) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  // The query is remembered: the list request sent later carries "ki", so the refresh keeps the
  // player's search.
  m.social._submit_social_search("ki");
  m.screens._set_ui_state(UiState::lobby);
  rig.feed("S2C_FRIEND_REQUEST", {{"fromName", "Bo\u202E"}, {"fromUid", 42}});
  EXPECT_TRUE(m.modal.is_open());
  EXPECT_EQ(m.modal._active_modal_kind, FRIEND_REQ_MODAL.name);
  ASSERT_TRUE(m.find_widget<ui::Label>("friend_req_name_lbl"));
  EXPECT_EQ(m.find_widget<ui::Label>("friend_req_name_lbl")->text(), "Bo");
  auto ops = rig.sent_ops();
  ASSERT_EQ(ops.back().op, "C2S_SOCIAL_LIST");
  EXPECT_EQ(ops.back().d, (Json{{"query", "ki"}}));
  // The lobby's popup has to go first, or the check for no open dialog after the race request
  // would see it.
  m.modal.close();
  m.screens._set_ui_state(UiState::racing);
  rig.clear_records();
  rig.feed("S2C_FRIEND_REQUEST", {{"fromName", "  Bo 🚗"}});
  EXPECT_FALSE(m.modal.is_open());
  EXPECT_EQ(rig.toast(), "♦ Bo sent you a Friend Request!");
  // Race frames stream the race input besides.
  std::vector<std::string> sent = rig.sent_op_names();
  std::erase(sent, "C2S_RACE_INPUT");
  EXPECT_EQ(sent, std::vector<std::string>{"C2S_SOCIAL_LIST"});
}

// Every label text under a control, depth first.
void label_texts(const ui::Control& c, std::vector<std::string>& out) {
  if (auto* l = dynamic_cast<const ui::Label*>(&c)) out.push_back(l->text());
  for (const auto& child : c.children()) label_texts(*child, out);
}

// The dialog is searched as a whole instead of by widget name, so the bidi mark would be caught in
// whichever label shows it. The name loses that mark, the zero-width space, the snowman and the
// emoji and comes out as "Lan".
TEST(DuelInvite, TheChallengersNameIsFiltered) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  m.screens._set_ui_state(UiState::lobby);
  rig.feed("S2C_DUEL_INVITE", {{"duelId", "d1"}, {"fromName", "\u202ELan\u200B☃🚗"}});
  ASSERT_TRUE(m.modal.shows(DUEL_INVITE_MODAL));
  std::vector<std::string> texts;
  label_texts(*m.modal.modal_body, texts);
  EXPECT_TRUE(has(texts, "Lan"));
  for (const std::string& t : texts) EXPECT_EQ(t.find("\u202E"), std::string::npos) << t;
}

// The licence exam's and the campaign stage's results leave a line in the chat log, each in its
// own colour, their text filtered.
TEST(TrialResults, LicenceAndCampaignLogLines) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  m.screens._set_ui_state(UiState::lobby);
  ui::RichText* log = m.chat.chat_log.get();
  ASSERT_TRUE(log);
  rig.feed("S2C_LICENSE_RESULT", {{"passed", true}, {"message", "Licence B \u202E[b]ok"}});
  rig.feed("S2C_FUBEN_RESULT", {{"message", "Stage 3 lost"}});
  struct Want {
    const char* text;
    const char* color;
  } wants[] = {{">> Licence B [b]ok", "#ffd166"}, {">> Stage 3 lost", "#66f2ff"}};
  for (const Want& w : wants) {
    Color want;
    ASSERT_TRUE(ui::parse_color(w.color, want));
    bool found = false;
    // The loop runs to the end, so if a text occurs twice the last span decides the colour check.
    for (const ui::RichSpan& sp : log->spans())
      if (sp.text == w.text) found = sp.has_color && sp.color == want;
    EXPECT_TRUE(found) << w.text;
  }
}

TEST(RoomInvite, FilteredPopupJoinsAndIsIgnoredWhileRacing) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  m.screens._set_ui_state(UiState::lobby);
  rig.feed("S2C_ROOM_INVITE_POPUP",
           {{"roomId", 31}, {"fromName", "adm\u202Enim"}, {"roomName", "[b]Fast\u200B[/b]"}});
  ASSERT_TRUE(m.modal.is_open());
  EXPECT_EQ(m.modal._active_modal_kind, ROOM_INVITE_MODAL.name);
  ui::VBoxContainer& body = *m.modal.modal_body;
  // The test relies on the popup's layout: the body's first child is the sentence, the second a
  // row whose first child is the join button. Reordering them makes the casts below fail.
  auto* line = dynamic_cast<ui::Label*>(body.child(0));
  ASSERT_TRUE(line);
  EXPECT_EQ(line->text(), "♦ admnim invited you to join [[b]Fast[/b]]!");
  auto* row = body.child(1);
  auto* join = row ? dynamic_cast<ui::Button*>(row->child(0)) : nullptr;
  ASSERT_TRUE(join);
  rig.clear_records();
  // Emitting the signal does the work of a tap. The dialog closes and the id from the invite, 31,
  // goes out in a single join op.
  join->pressed.emit();
  EXPECT_FALSE(m.modal.is_open());
  auto ops = rig.sent_ops();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].op, "C2S_ROOM_JOIN");
  EXPECT_EQ(ops[0].d, (Json{{"roomId", 31}}));

  m.screens._set_ui_state(UiState::racing);
  rig.clear_records();
  rig.feed("S2C_ROOM_INVITE_POPUP", {{"roomId", 32}});
  EXPECT_FALSE(m.modal.is_open());
  // The race section feeds the engine loop in every racing frame; the popup itself is silent.
  std::vector<std::string> heard = rig.sounds();
  std::erase(heard, std::string("sfx_engine.ogg"));
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(rig.toast(), "");
}

// Walks the evolution op through its optional parts, which are handled apart: a mistyped evolution
// or result leaves its member as it was. A challenge code waiting from before is sent when an
// update arrives in the lobby, and is then cleared so that the next update does not send it again.
TEST(Evolution, StoresRecordsSharesAndStartsThePendingCodeOnce) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  m.evolution._pending_challenge_code = "GH0ST";
  m.screens._set_ui_state(UiState::login);
  // A challengeResult has to be an object; the string is ignored and the last result stays empty.
  rig.feed("S2C_EVOLUTION_STATE", {{"evolution", {{"daily", 1}}}, {"challengeResult", "beat"}});
  EXPECT_EQ(m.evolution._evolution_data, (Json{{"daily", 1}}));
  EXPECT_TRUE(m.evolution._last_challenge_result.empty());
  EXPECT_EQ(m.evolution._pending_challenge_code, "GH0ST");  // not in the lobby: kept
  m.screens._set_ui_state(UiState::lobby);
  rig.clear_records();
  rig.feed("S2C_EVOLUTION_STATE",
           {{"evolution", "gone"}, {"challengeResult", {{"code", "X1"}, {"beat", true}}}});
  EXPECT_EQ(m.evolution._evolution_data, (Json{{"daily", 1}}));
  EXPECT_EQ(jstr(m.evolution._last_challenge_result, "code"), "X1");
  auto ops = rig.sent_ops();
  ASSERT_EQ(ops.size(), 1u);
  EXPECT_EQ(ops[0].op, "C2S_EVOLUTION_ACTION");
  EXPECT_EQ(ops[0].d, (Json{{"action", "start_challenge"}, {"code", "GH0ST"}}));
  EXPECT_TRUE(m.evolution._pending_challenge_code.empty());
  rig.clear_records();
  rig.feed("S2C_EVOLUTION_STATE", Json::object());
  EXPECT_TRUE(rig.sent_op_names().empty());

  // A created challenge: natively its link goes to the clipboard, in the current language.
  rig.feed(
      "S2C_EVOLUTION_STATE",
      {{"createdChallenge",
        {{"shareUrl", "https://z/vi?c=Q"}, {"shareUrlEn", "https://z/en?c=Q"}, {"code", "Q"}}}});
  EXPECT_EQ(rig.window->clipboard_get(), "https://z/en?c=Q");
  EXPECT_EQ(rig.toast(), "♦ Link copied/shared: https://z/en?c=Q");
  // No English link is given here, so the client falls back to shareUrl although the language is
  // English.
  rig.feed("S2C_EVOLUTION_STATE", {{"createdChallenge", {{"shareUrl", "https://z/vi?c=R"}}}});
  EXPECT_EQ(rig.window->clipboard_get(), "https://z/vi?c=R");
  rig.feed("S2C_EVOLUTION_STATE", {{"createdChallenge", {{"shareUrlEn", "https://z/en"}}}});
  EXPECT_EQ(rig.window->clipboard_get(), "https://z/vi?c=R");  // no shareUrl: nothing shared
}

// With the page's share function registered, the link and a title ending in the code Q7 are passed
// to it. Vietnamese picks shareUrl even though an English link is there too.
TEST(Evolution, OnTheWebTheLinkGoesToThePagesShare) {
  DispatchRig rig(true, "vi");
  rig.page.functions = {"__ZV_SHARE_LINK__"};
  rig.open_session();
  rig.feed("S2C_EVOLUTION_STATE",
           {{"createdChallenge",
             {{"shareUrl", "https://z/vi"}, {"shareUrlEn", "https://z/en"}, {"code", "Q7"}}}});
  ASSERT_FALSE(rig.page.calls.empty());
  EXPECT_EQ(rig.page.calls.back().name, "__ZV_SHARE_LINK__");
  EXPECT_EQ(rig.page.calls.back().args,
            Json::array({"https://z/vi", "Zorvik Ghost Challenge #Q7"}));
  EXPECT_EQ(rig.toast(), "♦ Đã sao chép/chia sẻ link: https://z/vi");
}

// Leaving a room carries several updates in one op: the screen, the channel, the room list and the
// lobby music change with it, while a plain list op replaces the cache and leaves the screen
// alone.
TEST(Rooms, ListLeftRoomAndMusic) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  rig.feed("S2C_ROOM_STATE", {{"room", {{"id", 5}}}});
  m.screens._set_ui_state(UiState::room);
  rig.clear_records();
  rig.feed("S2C_ROOM_LEFT", {{"rooms", {{{"id", 1}}}}, {"channelId", "ch_item"}});
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
  EXPECT_EQ(m.bars.current_channel(), "ch_item");
  EXPECT_EQ(m.rooms.rooms_cache().size(), 1u);
  EXPECT_EQ(jint(m.rooms.current_room, "id"), 5);  // the last room is kept
  EXPECT_TRUE(has(rig.sounds(), "bgm_lobby_1.ogg"));
  // A text in place of the list empties the cache instead of keeping the old entry.
  rig.feed("S2C_ROOM_LIST", {{"rooms", "none"}});
  EXPECT_TRUE(m.rooms.rooms_cache().empty());
  EXPECT_EQ(m.screens.ui_state, UiState::lobby);
}

// The lobby shows a short extract of the list. Seven rooms give five entries, and an empty payload
// swaps them for a single hint line.
TEST(Rooms, ShortListWithJoinButtons) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  auto* box = m.kit.root_ctrl->add<ui::VBoxContainer>();
  m.set_widget("lobby_rooms_vbox", box);
  Json rooms = Json::array();
  for (int i = 1; i <= 7; ++i)
    rooms.push_back({{"id", i},
                     {"name", "Room with a long name ★" + std::to_string(i)},
                     {"playerCount", i % 6}});
  rig.feed("S2C_ROOM_LIST", {{"rooms", rooms}});
  ASSERT_EQ(box->child_count(), 5);
  auto* lbl = m.find_widget<ui::Label>("lobby_room_lbl_0");
  ASSERT_TRUE(lbl);
  // The name is cut to 16 characters, "Room with a long", and the count of one player comes from 1
  // % 6. What follows the line break is not compared.
  EXPECT_EQ(lbl->text().substr(0, lbl->text().find('\n')), "#1 Room with a long (1/6)");
  rig.clear_records();
  // The widget names count from 0 and the ids from 1, so button 0 must join room 1.
  m.find_widget<ui::Button>("lobby_room_join_0")->pressed.emit();
  EXPECT_EQ(rig.sent_ops().at(0).d, (Json{{"roomId", 1}}));
  rig.feed("S2C_ROOM_LIST", Json::object());
  ASSERT_EQ(box->child_count(), 1);
  EXPECT_EQ(dynamic_cast<ui::Label*>(box->child(0))->text(), "No open rooms yet — tap [+ CREATE]!");
}

}  // namespace
}  // namespace zv::dispatchtest
