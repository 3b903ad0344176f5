// Which open dialog each result op redraws, closes or leaves, by ModalKind and visibility.
#include <gtest/gtest.h>

#include "core/screen_states.h"
#include "dispatch/dispatch_rig.h"
#include "events/events_modals.h"
#include "lobby/duel_modals.h"
#include "lobby/room_modals.h"
#include "lobby/rooms.h"
#include "lobby/social_modals.h"
#include "progression/bug_report_modal.h"
#include "progression/progression_modals.h"
#include "store/store_modals.h"

namespace zv::dispatchtest {
namespace {

// Checks, one table row at a time, what a server op does to the dialog on screen. A row names the
// dialog opened beforehand, whether it is still showing, and the op with its payload; the test
// plants a label in the dialog's body, feeds the op and tells a redraw from an untouched dialog by
// whether that label survived. The kind recorded in the modal outlives its closing, so hidden rows
// matter: a kind can be remembered while nothing is open. A separate test covers the room op
// during a race.
enum class After { kept, redrawn, closed };

// One row of the table. The rows are filled as aggregates, so the order of the members is the
// order of the values in the braces, and a member put in the middle would shift the values after
// it.
struct ModalCase {
  const char* name;
  std::string op;
  Json d;
  ModalKind kind;  // the dialog open (or last opened) before the op
  // False closes the dialog again before the op, leaving its kind remembered but nothing on
  // screen.
  bool visible;
  After after;
  ModalKind kind_after;  // the kind shown afterwards (when kept or redrawn)
};
// GoogleTest finds this by argument lookup and prints the row's name in a failure; without it the
// struct would be dumped as raw bytes.
void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class ModalRules : public ::testing::TestWithParam<ModalCase> {};

// Opens c.kind, marks its body with a label, feeds the op and compares the outcome with c.after.
// Since a redraw may bring back the same kind, the kind alone cannot show that it happened:
// garage_sync_garage begins and ends with K_GARAGE and differs from a kept dialog by the lost
// label.
TEST_P(ModalRules, RedrawCloseOrLeave) {
  const ModalCase& c = GetParam();
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  m.screens._set_ui_state(UiState::lobby);
  m.modal._clear_modal("Before", c.kind);
  rig.step(0.016);
  // The label has to go in after the dialog is opened, because rebuilding the body destroys its
  // children. The weak reference then reads null instead of dangling, which is what makes the
  // check after the op possible.
  ui::WeakRef<ui::Label> sentinel = m.modal.modal_body->add<ui::Label>("sentinel");
  // close() must leave the body's children and _active_modal_kind as they were: hidden rows with
  // After::kept expect both the label and the kind to be there still.
  if (!c.visible) m.modal.close();
  rig.feed(c.op, c.d);
  const bool redrawn = !sentinel.get();
  switch (c.after) {
    case After::kept:
      EXPECT_FALSE(redrawn);
      // Kept covers visibility too: a dialog hidden before the op must not pop up because of it.
      EXPECT_EQ(m.modal.is_open(), c.visible);
      break;
    case After::redrawn:
      EXPECT_TRUE(redrawn);
      // A redraw has to end on screen even when the row began hidden:
      // mail_list_opens_over_anything closes K_SHOP first and must finish with K_MAIL open.
      EXPECT_TRUE(m.modal.is_open());
      break;
    // Whether the body was rebuilt does not matter once the dialog is gone, so the label is not
    // looked at.
    case After::closed: EXPECT_FALSE(m.modal.is_open()); break;
  }
  // Closed rows fill kind_after with an empty name or NO_MODAL_KIND, and neither is compared.
  if (c.after != After::closed) {
    EXPECT_EQ(m.modal._active_modal_kind, c.kind_after.name);
  }
}

const Json OK = {{"ok", true}, {"message", "done"}};
const Json FAIL = {{"ok", false}, {"message", "no"}};
constexpr ModalKind K_GARAGE = GARAGE_MODAL, K_SHOP = SHOP_MODAL, K_VIP = VIP_MODAL,
                    K_ROOKIE = ROOKIE_MODAL, K_TOPUP_EV = TOPUP_EVENTS_MODAL,
                    K_QUICK = QUICK_TOPUP_MODAL, K_FUBEN = FUBEN_MODAL, K_REFIT = REFIT_MODAL,
                    K_EVO = EVOLUTION_MODAL, K_FRIENDS = FRIENDS_MODAL, K_ROOMS = ROOMS_MODAL,
                    K_WAIT = DUEL_WAIT_MODAL, K_INVITE = DUEL_INVITE_MODAL, K_MAIL = MAIL_MODAL,
                    K_BUG = BUG_REPORT_MODAL, K_PROFILE = PROFILE_MODAL;

// The rows pair an op with kinds it redraws and kinds it must leave alone. S2C_PROFILE_SYNC, for
// one, redraws K_ROOKIE but leaves K_GARAGE, and leaves K_ROOKIE too once hidden. Some ops swap
// the kind: S2C_VIP_RESULT over K_MAIL ends in K_VIP, while over K_SHOP it stays K_SHOP. The
// lambda at the end makes a row's name part of the test name, so names must be unique and use
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ModalRules,
    ::testing::Values(
        ModalCase{
            "garage_sync_garage", "S2C_GARAGE_SYNC", {}, K_GARAGE, true, After::redrawn, K_GARAGE},
        ModalCase{"garage_sync_shop", "S2C_GARAGE_SYNC", {}, K_SHOP, true, After::redrawn, K_SHOP},
        ModalCase{"profile_sync_leaves_garage",
                  "S2C_PROFILE_SYNC",
                  {},
                  K_GARAGE,
                  true,
                  After::kept,
                  K_GARAGE},
        ModalCase{
            "profile_sync_leaves_shop", "S2C_PROFILE_SYNC", {}, K_SHOP, true, After::kept, K_SHOP},
        ModalCase{"profile_sync_rookie",
                  "S2C_PROFILE_SYNC",
                  {},
                  K_ROOKIE,
                  true,
                  After::redrawn,
                  K_ROOKIE},
        ModalCase{"profile_sync_topup_events",
                  "S2C_PROFILE_SYNC",
                  {},
                  K_TOPUP_EV,
                  true,
                  After::redrawn,
                  K_TOPUP_EV},
        ModalCase{
            "profile_sync_fuben", "S2C_PROFILE_SYNC", {}, K_FUBEN, true, After::redrawn, K_FUBEN},
        ModalCase{"garage_sync_quick_topup",
                  "S2C_GARAGE_SYNC",
                  {},
                  K_QUICK,
                  true,
                  After::redrawn,
                  K_QUICK},
        ModalCase{"profile_sync_hidden_rookie",
                  "S2C_PROFILE_SYNC",
                  {},
                  K_ROOKIE,
                  false,
                  After::kept,
                  K_ROOKIE},
        ModalCase{
            "profile_sync_other_kind", "S2C_PROFILE_SYNC", {}, K_MAIL, true, After::kept, K_MAIL},
        ModalCase{"shop_result_shop", "S2C_SHOP_RESULT", OK, K_SHOP, true, After::redrawn, K_SHOP},
        ModalCase{"shop_result_vip", "S2C_SHOP_RESULT", OK, K_VIP, true, After::redrawn, K_VIP},
        ModalCase{"shop_result_asks_topup",
                  "S2C_SHOP_RESULT",
                  {{"openTopupEvents", true}},
                  K_SHOP,
                  true,
                  After::redrawn,
                  K_QUICK},
        ModalCase{"shop_result_asks_topup_when_hidden",
                  "S2C_SHOP_RESULT",
                  {{"openTopupEvents", true}},
                  K_MAIL,
                  false,
                  After::redrawn,
                  K_QUICK},
        ModalCase{"shop_result_other_kind", "S2C_SHOP_RESULT", OK, K_GARAGE, true, After::kept,
                  K_GARAGE},
        ModalCase{"vip_result_in_shop_opens_vip_tab", "S2C_VIP_RESULT", OK, K_SHOP, true,
                  After::redrawn, K_SHOP},
        ModalCase{"vip_result_replaces_any_other", "S2C_VIP_RESULT", OK, K_MAIL, true,
                  After::redrawn, K_VIP},
        ModalCase{"vip_result_hidden", "S2C_VIP_RESULT", OK, K_VIP, false, After::kept, K_VIP},
        ModalCase{"refit_ok_redraws_whatever_kind",
                  "S2C_REFIT_RESULT",
                  {{"ok", true}},
                  K_MAIL,
                  true,
                  After::redrawn,
                  K_REFIT},
        ModalCase{"refit_ok_hidden",
                  "S2C_REFIT_RESULT",
                  {{"ok", true}},
                  K_REFIT,
                  false,
                  After::kept,
                  K_REFIT},
        ModalCase{"refit_fail_leaves", "S2C_REFIT_RESULT", FAIL, K_REFIT, true, After::kept,
                  K_REFIT},
        ModalCase{"refit_fail_asks_topup",
                  "S2C_REFIT_RESULT",
                  {{"ok", false}, {"openTopup", true}},
                  K_REFIT,
                  true,
                  After::redrawn,
                  K_QUICK},
        ModalCase{"payment_topup_events",
                  "S2C_PAYMENT_CREDITED",
                  {{"addedCoupons", 5}},
                  K_TOPUP_EV,
                  true,
                  After::redrawn,
                  K_TOPUP_EV},
        ModalCase{
            "payment_other_kind", "S2C_PAYMENT_CREDITED", {}, K_SHOP, true, After::kept, K_SHOP},
        ModalCase{"event_gift_rookie", "S2C_EVENT_GIFT_RESULT", OK, K_ROOKIE, true, After::redrawn,
                  K_ROOKIE},
        ModalCase{"event_gift_topup_events", "S2C_EVENT_GIFT_RESULT", FAIL, K_TOPUP_EV, true,
                  After::redrawn, K_TOPUP_EV},
        ModalCase{"event_gift_hidden", "S2C_EVENT_GIFT_RESULT", OK, K_ROOKIE, false, After::kept,
                  K_ROOKIE},
        ModalCase{"evolution_redraws_evolution",
                  "S2C_EVOLUTION_STATE",
                  {{"evolution", {{"x", 1}}}},
                  K_EVO,
                  true,
                  After::redrawn,
                  K_EVO},
        ModalCase{"evolution_leaves_others",
                  "S2C_EVOLUTION_STATE",
                  {},
                  K_SHOP,
                  true,
                  After::kept,
                  K_SHOP},
        ModalCase{"social_list_friends",
                  "S2C_SOCIAL_LIST",
                  {{"friends", Json::array()}},
                  K_FRIENDS,
                  true,
                  After::redrawn,
                  K_FRIENDS},
        ModalCase{"social_list_hidden_friends",
                  "S2C_SOCIAL_LIST",
                  {},
                  K_FRIENDS,
                  false,
                  After::kept,
                  K_FRIENDS},
        ModalCase{"room_state_closes_rooms",
                  "S2C_ROOM_STATE",
                  {{"room", {{"id", 3}}}},
                  K_ROOMS,
                  true,
                  After::closed,
                  ""},
        ModalCase{"room_state_leaves_others_open",
                  "S2C_ROOM_STATE",
                  {{"room", {{"id", 3}}}},
                  K_SHOP,
                  true,
                  After::kept,
                  K_SHOP},
        ModalCase{"duel_declined_closes_wait",
                  "S2C_DUEL_STATUS",
                  {{"status", "declined"}},
                  K_WAIT,
                  true,
                  After::closed,
                  ""},
        ModalCase{"duel_accepted_closes_invite",
                  "S2C_DUEL_STATUS",
                  {{"status", "accepted"}},
                  K_INVITE,
                  true,
                  After::closed,
                  ""},
        ModalCase{"duel_declined_leaves_others",
                  "S2C_DUEL_STATUS",
                  {{"status", "declined"}},
                  K_PROFILE,
                  true,
                  After::kept,
                  K_PROFILE},
        ModalCase{"duel_waiting_opens_wait",
                  "S2C_DUEL_STATUS",
                  {{"status", "waiting"}},
                  K_SHOP,
                  true,
                  After::redrawn,
                  K_WAIT},
        ModalCase{"mail_list_opens_over_anything",
                  "S2C_MAIL_LIST",
                  {{"mails", Json::array()}},
                  K_SHOP,
                  false,
                  After::redrawn,
                  K_MAIL},
        ModalCase{"bug_ack_ok_closes", "S2C_BUG_REPORT_ACK", OK, K_BUG, true, After::closed,
                  NO_MODAL_KIND},
        ModalCase{"bug_ack_fail_leaves", "S2C_BUG_REPORT_ACK", FAIL, K_BUG, true, After::kept,
                  K_BUG}),
    [](const ::testing::TestParamInfo<ModalCase>& i) { return std::string(i.param.name); });

// Feeds the room op twice, once in a race and once from the lobby, to show that storing the room
// and entering its screen are separate steps. During the race the record changes to id 12 while
// the screen stays put.
TEST(ModalRules, RoomStateWhileRacingOnlyStoresTheRoom) {
  DispatchRig rig;
  rig.open_session();
  Main& m = rig.m();
  m.modal._clear_modal("Rooms", ROOMS_MODAL);
  m.screens._set_ui_state(UiState::racing);
  rig.feed("S2C_ROOM_STATE", {{"room", {{"id", 12}}}});
  EXPECT_EQ(m.screens.ui_state, UiState::racing);
  EXPECT_EQ(jint(m.rooms.current_room, "id"), 12);
  // Outside races it enters "room" every time, also when already there.
  m.screens._set_ui_state(UiState::lobby);
  // A payload without a room empties the stored record, replacing id 12 from the race, and still
  // enters the room screen.
  rig.feed("S2C_ROOM_STATE", Json::object());
  EXPECT_EQ(m.screens.ui_state, UiState::room);
  EXPECT_TRUE(m.rooms.current_room.empty());
}

}  // namespace
}  // namespace zv::dispatchtest
