// The modal window (sizing by a kind's size class, chips, chat un-maximise, body rebuilt safely
// from a button inside it), the toast's timing and place, the kit's buttons and touch scrolling
// over real UI.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "core/host_bridge.h"
#include "core/screen_states.h"
#include "core/touch_scroll.h"
#include "core/widget_kit.h"
#include "events/events_modals.h"
#include "lobby/chat.h"
#include "lobby/duel_modals.h"
#include "lobby/room_modals.h"
#include "lobby/rooms.h"
#include "lobby/social_modals.h"
#include "main/kit_fixture.h"
#include "presentation/race_hud.h"
#include "presentation/race_quit_prompt.h"
#include "progression/bug_report_modal.h"
#include "progression/progression_modals.h"
#include "store/store_modals.h"

namespace zv::maintest {
namespace {

// Dialogs of a feature that exists only here: core knows neither kind.
constexpr ModalKind TEST_BOX{"test_box", ModalSize::small_box};
// A kind carries its own size class beside its name, so these two go straight to _clear_modal with
// no registration anywhere.
constexpr ModalKind TEST_WINDOW{"test_window", ModalSize::large_window};

// One modal is reopened for each row, so a case also proves that the anchors and offsets of the
// case before it were replaced. The third row repeats the first for that reason: a box opened
// after a window must not keep the window's edges. NO_MODAL_KIND gets the large window's geometry.
TEST_F(Kit, ADialogKindDeclaredOutsideCoreOpensInItsSizeClass) {
  const struct {
    ModalKind kind;
    float left, width, top, height;  // on the 1280 × 720 screen
  } cases[] = {
      // The centred box: 60% × 58% from (20%, 20%).
      {TEST_BOX, 256, 768, 144, 417.6f},
      // The window: 90% wide minus 0.8 × safe_x (16), 78% high.
      {TEST_WINDOW, 64 + 6.4f, 1152 - 12.8f, 68.4f, 561.6f},
      {TEST_BOX, 256, 768, 144, 417.6f},  // and back
      {NO_MODAL_KIND, 64 + 6.4f, 1152 - 12.8f, 68.4f, 561.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind.name));
    m.modal._clear_modal("Test", c.kind);
    // The button goes in after _clear_modal, because opening rebuilds the body and drops what it
    // held.
    ui::Button* ok = m.modal.modal_body->add_child(m.kit._make_btn("OK"));
    // Rectangles are read straight after this with no frame run, so the layout has to be brought
    // up to date by hand.
    m.kit.canvas->update_layout();
    const ui::Rect2 r = m.modal.modal_holder->global_rect();
    EXPECT_NEAR(r.left(), c.left, 1e-3);
    EXPECT_NEAR(r.size.x, c.width, 1e-3);
    EXPECT_NEAR(r.top(), c.top, 1e-3);
    EXPECT_NEAR(r.size.y, c.height, 1e-3);
    EXPECT_EQ(m.modal.modal_holder->z_index(), 40);
    // The body spans the window inside its margins, its first row under the header.
    const ui::Rect2 b = ok->global_rect();
    EXPECT_NEAR(b.left(), r.left() + 16, 1e-3);
    EXPECT_NEAR(b.right(), r.right() - 16, 1e-3);
    // The first row must start more than 46 px below the window's top edge: for the small box at
    // 144, below 190.
    EXPECT_GT(b.top(), r.top() + 12 + 34);
    EXPECT_EQ(m.modal._active_modal_kind, c.kind.name);
    EXPECT_TRUE(m.modal.shows(c.kind));
    // These two lines also check the negative: shows() must be false for the test kind that is not
    // open, and for both when NO_MODAL_KIND is.
    EXPECT_EQ(m.modal.shows(TEST_BOX), c.kind.name == TEST_BOX.name);
    EXPECT_EQ(m.modal.shows(TEST_WINDOW), c.kind.name == TEST_WINDOW.name);
  }
}

// Both lists feed one set of names, so a clash between a small and a large kind fails as well as
// one within a list. Only kinds written in these arrays are checked; a new dialog kind has to be
// added to one of them to be covered.
TEST(ModalKinds, OnlyTheQuestionsAreSmallBoxesAndNoTwoFeaturesShareAName) {
  const ModalKind small[] = {QUIT_CONFIRM_MODAL, DUEL_SEND_MODAL, DUEL_WAIT_MODAL,
                             DUEL_INVITE_MODAL, FRIEND_REQ_MODAL};
  const ModalKind large[] = {
      ROOM_INVITE_MODAL, FRIENDS_MODAL,     PROFILE_MODAL,       MAIL_MODAL,      ROOMS_MODAL,
      MAP_PICKER_MODAL,  GARAGE_MODAL,      SHOP_MODAL,          REFIT_MODAL,     ROOKIE_MODAL,
      VIP_MODAL,         QUICK_TOPUP_MODAL, TOPUP_EVENTS_MODAL,  EVOLUTION_MODAL, FUBEN_MODAL,
      QUESTS_MODAL,      LEADERBOARD_MODAL, TRADE_AUCTION_MODAL, BUG_REPORT_MODAL};
  std::set<std::string_view> names;
  for (const ModalKind& k : small) {
    EXPECT_EQ(k.size, ModalSize::small_box) << k.name;
    // insert().second is false when the name is already in the set, which is how a duplicate shows
    // up.
    EXPECT_TRUE(names.insert(k.name).second) << k.name;
  }
  for (const ModalKind& k : large) {
    EXPECT_EQ(k.size, ModalSize::large_window) << k.name;
    EXPECT_TRUE(names.insert(k.name).second) << k.name;
  }
  // The name that stands for no dialog must stay unused by the listed kinds, since the active kind
  // is compared by name.
  EXPECT_FALSE(names.count(NO_MODAL_KIND.name));
}

TEST_F(Kit, ModalHeaderChipsTitleAndClose) {
  rig.net->profile = Json{{"gold", 12000}, {"coupons", 1500000}};
  // The title is filtered and trimmed: the plane sign and the spaces around the word go, leaving
  // "Garage".
  m.modal._clear_modal("  Garage ✈ ", GARAGE_MODAL);
  EXPECT_EQ(m.modal.modal_title_lbl->text(), "Garage");
  EXPECT_EQ(m.modal._modal_gold_lbl->text(), "12K");
  EXPECT_EQ(m.modal._modal_xu_lbl->text(), "1.5M");
  // This profile has no coupons at all, so the next opening must fall back to "0" rather than keep
  // "1.5M". Its 99 gold is small enough to be shown without a K or M suffix.
  rig.net->profile = Json{{"gold", 99}};
  EXPECT_EQ(m.modal._modal_gold_lbl->text(), "12K");  // set at opening only
  // A dialog may relabel the shared close button; the next opening has to put "X" back.
  m.modal.modal_close_btn->set_text("Back");
  m.modal._clear_modal("Garage", GARAGE_MODAL);
  EXPECT_EQ(m.modal._modal_gold_lbl->text(), "99");
  EXPECT_EQ(m.modal._modal_xu_lbl->text(), "0");
  EXPECT_EQ(m.modal.modal_close_btn->text(), "X");
  click(*m.modal.modal_close_btn);
  EXPECT_FALSE(m.modal.is_open());
  // Closing leaves the kind's name in place, so a name in _active_modal_kind does not by itself
  // mean that a dialog is showing; is_open() tells that.
  EXPECT_EQ(m.modal._active_modal_kind, GARAGE_MODAL.name);
}

TEST_F(Kit, OpeningUnmaximisesTheChatAndStopsTheGlide) {
  ui::Control* bar = m.chat.chat_bar_panel.get();
  ASSERT_TRUE(bar);
  m.screens._set_ui_state("lobby");
  m.chat._toggle_chat_maximize();  // lays the dock out maximised
  ASSERT_TRUE(m.chat.chat_maximized());
  EXPECT_FLOAT_EQ(m.screens.last_layout.chat_w, 700);
  // Stands in for a fling still running from an earlier scroll, which would otherwise carry over
  // into the new dialog's body.
  m.touch._drag_scroll_vel_y = 900;
  m.modal._clear_modal("Mail", MAIL_MODAL);
  EXPECT_FALSE(m.chat.chat_maximized());
  EXPECT_FLOAT_EQ(m.screens.last_layout.chat_w, 368);
  EXPECT_EQ(m.touch._drag_scroll_vel_y, 0.0);
  // The bar's right edge is its 16 px left margin plus the normal 368 px width, 384, so the panel
  // itself was laid out again and not just the stored layout numbers.
  EXPECT_FLOAT_EQ(bar->offset(ui::SIDE_RIGHT), 16 + 368);
}

TEST_F(Kit, RebuildFromAButtonInsideTheModalIsSafe) {
  int opened = 0;
  // The function is held in a std::function so that the button's handler can call it again. The
  // handlers keep references to this local and to the counter, so they may be clicked only while
  // this test body runs.
  std::function<void()> open_dialog = [&] {
    m.modal._clear_modal("Friends", FRIENDS_MODAL);
    ++opened;
    auto btn = m.kit._make_btn("Refresh");
    // The handler runs inside the old button's own click and rebuilds the body under it.
    btn->pressed.connect([&] { open_dialog(); });
    m.modal.modal_body->add_child(std::move(btn));
    for (int i = 0; i < 3; ++i) m.modal.modal_body->add<ui::Label>("row " + std::to_string(i));
  };
  open_dialog();
  // A weak reference, because the click below removes this button and a plain pointer would then
  // dangle.
  ui::WeakRef<ui::Control> first_btn = m.modal.modal_body->child(0);
  rig.step(1.0 / 60);
  click(*first_btn);
  EXPECT_EQ(opened, 2);
  EXPECT_FALSE(first_btn);  // detached at once
  rig.step(1.0 / 60);
  // One button and three labels: the second build replaced the first instead of adding to it,
  // which would give 8.
  EXPECT_EQ(m.modal.modal_body->child_count(), 4);
  // child(0) is looked up anew for each click, so the second one hits the button that the first
  // one's rebuild created. Two rebuilds with no rig.step() between them take the count from 2 to
  // 4.
  click(*m.modal.modal_body->child(0));
  click(*m.modal.modal_body->child(0));
  rig.step(1.0 / 60);
  EXPECT_EQ(opened, 4);
  EXPECT_EQ(m.modal.modal_body->child_count(), 4);
}

// Channels are compared with a small tolerance, alpha included, so rounding in a stored colour
// does not fail the test.
void expect_color(ui::Color got, ui::Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-4);
  EXPECT_NEAR(got.g, want.g, 1e-4);
  EXPECT_NEAR(got.b, want.b, 1e-4);
  EXPECT_NEAR(got.a, want.a, 1e-4);
}

// What the UI build leaves on the toast and the FPS line, before anything shows a toast.
TEST_F(Kit, SetupPinsTheToastAndTheFpsLine) {
  // The root is anchored to all four screen edges and ignores the mouse, so this full-screen layer
  // does not take clicks meant for what lies beneath it.
  ui::Control& root = *m.kit.root_ctrl;
  EXPECT_EQ(root.mouse_filter(), ui::MouseFilter::ignore);
  for (ui::Side s : {ui::SIDE_LEFT, ui::SIDE_TOP}) EXPECT_FLOAT_EQ(root.anchor(s), 0);
  for (ui::Side s : {ui::SIDE_RIGHT, ui::SIDE_BOTTOM}) EXPECT_FLOAT_EQ(root.anchor(s), 1);
  ASSERT_GE(root.child_count(), 2);
  EXPECT_EQ(root.child(root.child_count() - 2), m.kit.toast_lbl.get())
      << "the toast, then the FPS line";
  EXPECT_EQ(root.child(root.child_count() - 1), m.kit._lbl_fps_hud.get());

  const ui::Label& t = *m.kit.toast_lbl;
  EXPECT_EQ(t.name, "toast_lbl");
  EXPECT_EQ(t.text(), "");
  EXPECT_EQ(t.h_align(), ui::HAlign::center);
  // The arrays are indexed by ui::Side: left, top, right, bottom. The toast is a strip across the
  // full width from y = 56 to 92, held to the top edge. Showing a toast sets the offsets again,
  // with a bottom of 90.
  const float toast_anchors[4] = {0, 0, 1, 0}, toast_offsets[4] = {0, 56, 0, 92};
  for (int s = 0; s < 4; ++s) {
    EXPECT_FLOAT_EQ(t.anchor(ui::Side(s)), toast_anchors[s]) << "side " << s;
    EXPECT_FLOAT_EQ(t.offset(ui::Side(s)), toast_offsets[s]) << "side " << s;
  }
  EXPECT_EQ(t.mouse_filter(), ui::MouseFilter::ignore);
  // Well above the modal window's 40, so a toast raised from inside a dialog is not hidden behind
  // it.
  EXPECT_EQ(t.z_index(), 250);
  expect_color(t.font_color(), {1.0f, 0.94f, 0.30f, 1});
  EXPECT_FLOAT_EQ(t.outline_size(), 6);
  expect_color(t.outline_color(), {0.02f, 0.04f, 0.10f, 0.98f});
  EXPECT_FLOAT_EQ(t.font_size(), 17);

  const ui::Label& f = *m.kit._lbl_fps_hud;
  EXPECT_EQ(f.name, "_lbl_fps_hud");
  EXPECT_EQ(f.mouse_filter(), ui::MouseFilter::ignore);
  // Its left edge is the desktop margin in force at build time, 16 px.
  const float fps_anchors[4] = {0, 1, 0, 1}, fps_offsets[4] = {16, -18, 416, -2};
  for (int s = 0; s < 4; ++s) {
    EXPECT_FLOAT_EQ(f.anchor(ui::Side(s)), fps_anchors[s]) << "side " << s;
    EXPECT_FLOAT_EQ(f.offset(ui::Side(s)), fps_offsets[s]) << "side " << s;
  }
  EXPECT_FLOAT_EQ(f.font_size(), 10);
  expect_color(f.font_color(), {0.45f, 1.0f, 0.68f, 0.85f});
  EXPECT_FLOAT_EQ(f.outline_size(), 3);
  expect_color(f.outline_color(), {0, 0, 0, 0.85f});
  EXPECT_EQ(f.z_index(), 50);
  EXPECT_TRUE(f.visible()) << "shown by default";
}

TEST_F(Kit, ToastHoldsThenFadesAndRestarts) {
  m.kit._show_toast("First");
  ui::Label& t = *m.kit.toast_lbl;
  EXPECT_EQ(t.text(), "First");
  EXPECT_FLOAT_EQ(t.modulate().a, 1.0f);
  frames(1.0);
  m.kit._show_toast("Second ✈");
  EXPECT_EQ(t.text(), "Second");
  // The first toast's own clock would now stand at about 4.3 s and it would have faded out. Full
  // opacity here proves that the second call restarted the hold.
  frames(3.3);
  EXPECT_FLOAT_EQ(t.modulate().a, 1.0f);
  // About 3.75 s after the second toast the fade is part way; the wide bounds allow for frame
  // steps and the easing curve. By 4.25 s it must be fully clear.
  frames(0.45);
  EXPECT_GT(t.modulate().a, 0.2f);
  EXPECT_LT(t.modulate().a, 0.8f);
  frames(0.5);
  EXPECT_FLOAT_EQ(t.modulate().a, 0.0f);
  EXPECT_TRUE(t.visible());  // a toast ends transparent, not hidden
  EXPECT_EQ(t.z_index(), 250);
  EXPECT_FLOAT_EQ(t.offset(ui::SIDE_TOP), 56);
  EXPECT_FLOAT_EQ(t.offset(ui::SIDE_BOTTOM), 90);
}

TEST_F(Kit, ToastMovesDownUnderTheAutoDrivePillAndMirrorsAuction) {
  auto* hud = m.kit.root_ctrl->add<ui::Control>();
  m.hud.race_hud = hud;
  // The pill is visible as soon as it is added, and this is what pushes the toast down by 42 px,
  // from 56 to 98. Its height stays 34 px in both places.
  m.hud.auto_status_pill = hud->add<ui::Panel>();
  m.kit._show_toast("Auto");
  EXPECT_FLOAT_EQ(m.kit.toast_lbl->offset(ui::SIDE_TOP), 98);
  EXPECT_FLOAT_EQ(m.kit.toast_lbl->offset(ui::SIDE_BOTTOM), 132);
  m.hud.auto_status_pill->hide();
  m.kit._show_toast("Auto");
  EXPECT_FLOAT_EQ(m.kit.toast_lbl->offset(ui::SIDE_TOP), 56);

  m.modal._clear_modal("Auction", TRADE_AUCTION_MODAL);
  auto* status = m.modal.modal_body->add<ui::Label>();
  // The toast finds the auction's status line by this key, so the label must be registered under
  // exactly this name.
  m.set_widget("auction_status_lbl", status);
  m.kit._show_toast("Not enough gold");
  EXPECT_EQ(status->text(), "Not enough gold");
  EXPECT_FLOAT_EQ(status->font_color().r, 1.0f);
  EXPECT_FLOAT_EQ(status->font_color().g, 0.42f);
  m.modal.close();
  m.kit._show_toast("Listed");
  // With the modal closed the mirror stops. Reading the label here relies on close() leaving the
  // body's children alive.
  EXPECT_EQ(status->text(), "Not enough gold");
}

TEST_F(Kit, ButtonStylesAndPressFeel) {
  // Passing a colour picks the strong button style with the 8 px shadow; with no colour the plain
  // style has a 4 px one.
  auto cta = m.kit._make_btn("Go", {0.98f, 0.58f, 0.04f, 1});
  auto plain = m.kit._make_btn("Back");
  auto* normal = dynamic_cast<const ui::StyleBoxFlat*>(cta->style(ui::ButtonState::normal).get());
  ASSERT_NE(normal, nullptr);
  EXPECT_FLOAT_EQ(normal->shadow_size, 8);
  EXPECT_FLOAT_EQ(normal->corner_radius[0], 14);
  auto* pn = dynamic_cast<const ui::StyleBoxFlat*>(plain->style(ui::ButtonState::normal).get());
  EXPECT_FLOAT_EQ(pn->shadow_size, 4);
  EXPECT_FLOAT_EQ(pn->shadow_offset.y, 2);
  EXPECT_FLOAT_EQ(plain->font_size(), 14);
  EXPECT_EQ(plain->custom_minimum_size(), (ui::Vec2{96, 38}));

  ui::Button* b = m.kit.root_ctrl->add_child(std::move(plain));
  b->set_position({100, 100});
  // A frame must run before the rectangle is read, so that the button has its final size and the
  // pointer lands on it.
  rig.step(1.0 / 60);
  const ui::Vec2 c = b->global_rect().center();
  mouse(platform::EventType::mouse_motion, c);
  frames(0.1);
  EXPECT_NEAR(b->scale().x, 1.035f, 1e-4);
  // The pivot sits at the centre, so the button grows and shrinks evenly instead of away from its
  // top left corner.
  EXPECT_EQ(b->pivot_offset(), b->size() * 0.5f);
  mouse(platform::EventType::mouse_down, c);
  frames(0.1);
  EXPECT_NEAR(b->scale().x, 0.94f, 1e-4);
  mouse(platform::EventType::mouse_up, c);
  frames(0.2);
  // After release the scale settles at 1, not at the hover size, although the pointer is still
  // over the button.
  EXPECT_NEAR(b->scale().x, 1.0f, 1e-4);
  // A click plays the kit's click sound.
  bool clicked_sound = false;
  for (const auto& call : rig.audio.calls)
    clicked_sound |= call.what == "play" && call.sound.find("sfx_item_get") != std::string::npos;
  EXPECT_TRUE(clicked_sound);
  // Disabled: no growth on hover, back to 1 on leaving.
  b->set_disabled(true);
  // The pointer has to leave first, so that the next move counts as a fresh entry, the moment when
  // an enabled button would grow.
  mouse(platform::EventType::mouse_motion, {5, 5});
  frames(0.2);
  mouse(platform::EventType::mouse_motion, c);
  frames(0.2);
  EXPECT_NEAR(b->scale().x, 1.0f, 1e-4);
}

TEST_F(Kit, PillsDotsAndMobileFont) {
  CurrencyPill p = m.kit._make_currency_pill("assets/ui/pro_icons/ic_gold.png", {1, 0.8f, 0.2f, 1},
                                             {1, 0.9f, 0.3f, 1}, true);
  ASSERT_TRUE(p.pill);
  ASSERT_TRUE(p.lbl);
  EXPECT_EQ(p.lbl->text(), "0");
  EXPECT_TRUE(p.plus);  // payments are on in this build
  // The last argument is left out here, and without it the pill gets no plus button.
  CurrencyPill q = m.kit._make_currency_pill("assets/none.png", {1, 1, 1, 1}, {1, 1, 1, 1});
  EXPECT_FALSE(q.plus);
  auto dot = m.kit._make_red_dot();
  EXPECT_FALSE(dot->visible());
  EXPECT_EQ(dot->custom_minimum_size(), (ui::Vec2{12, 12}));
  EXPECT_EQ(dot->mouse_filter(), ui::MouseFilter::ignore);
  auto badge =
      m.kit._make_round_icon_badge("Rooms", "", 20, {0.1f, 0.3f, 0.6f, 1}, {1, 1, 1, 1}, nullptr);
  EXPECT_EQ(badge->custom_minimum_size(), (ui::Vec2{40, 38}));
  auto* bs = dynamic_cast<const ui::StyleBoxFlat*>(badge->style(ui::ButtonState::normal).get());
  EXPECT_FLOAT_EQ(bs->corner_radius[0], 22);
  // The font size is chosen when a button is made, so the switch to mobile comes before the new
  // button: 15 instead of the desktop's 14.
  m.device.mark_mobile_device();
  EXPECT_FLOAT_EQ(m.kit._make_btn("M")->font_size(), 15);
  // A missing image gives the orange face.
  auto face = m.kit._make_tex_btn_style("assets/ui/missing.png");
  auto* flat = dynamic_cast<const ui::StyleBoxFlat*>(face.get());
  ASSERT_NE(flat, nullptr);
  EXPECT_FLOAT_EQ(flat->corner_radius[0], 14);
  EXPECT_FLOAT_EQ(flat->content_margin[ui::SIDE_LEFT], 18);
}

TEST_F(Kit, DraggingTheModalBodyScrollsAndSwallowsTheClick) {
  m.modal._clear_modal("Mail", MAIL_MODAL);
  int clicks = 0;
  // Forty rows of at least 38 px make 1520 px, far more than the 561.6 px window, so there is room
  // to scroll.
  for (int i = 0; i < 40; ++i) {
    auto btn = m.kit._make_btn("Row " + std::to_string(i));
    btn->pressed.connect([&] { ++clicks; });
    m.modal.modal_body->add_child(std::move(btn));
  }
  rig.step(1.0 / 60);
  m.kit.canvas->update_layout();
  ui::Control* row = m.modal.modal_body->child(3);
  ui::Vec2 p = row->global_rect().center();
  // The move comes before the press so that the row is hovered first, which lets the later check
  // show the drag taking that hover away.
  mouse(platform::EventType::mouse_motion, p);
  mouse(platform::EventType::mouse_down, p);
  EXPECT_TRUE(m.touch.drag_scroll_active());
  auto* row_btn = dynamic_cast<ui::Button*>(row);
  ASSERT_NE(row_btn, nullptr);
  EXPECT_TRUE(row_btn->is_hovered());
  for (int i = 1; i <= 6; ++i) mouse(platform::EventType::mouse_motion, {p.x, p.y - 10.0f * i});
  EXPECT_TRUE(m.touch._drag_scroll_dragging);
  EXPECT_FALSE(row_btn->is_hovered());  // the drag took the pointer from it
  EXPECT_FALSE(row_btn->is_pressing());
  EXPECT_EQ(m.modal.modal_scroll->scroll_v(), 60.0f);  // the move that starts the drag scrolls too
  mouse(platform::EventType::mouse_up, {p.x, p.y - 60});
  // The release ends a drag, so the row that was pressed must not fire.
  EXPECT_EQ(clicks, 0);
  const float before = m.modal.modal_scroll->scroll_v();
  rig.step(1.0 / 60);
  EXPECT_GT(m.modal.modal_scroll->scroll_v(), before);  // the glide carries on
  // A tap still clicks.
  m.touch._drag_scroll_vel_y = 0;
  // The glide is stopped and the layout refreshed first, because the rows have moved and the tap
  // must land where row 10 now is.
  m.kit.canvas->update_layout();
  click(*m.modal.modal_body->child(10));
  EXPECT_EQ(clicks, 1);
}

TEST_F(Kit, FpsLineTwiceASecond) {
  // Just over half a second, enough for one refresh of the line.
  frames(0.55);
  const std::string& text = m.kit._lbl_fps_hud->text();
  EXPECT_NE(text.find("FPS • "), std::string::npos) << text;
  EXPECT_NE(text.find("[QUALITY]"), std::string::npos) << text;
  EXPECT_EQ(text.find("Ping"), std::string::npos);
}

}  // namespace
}  // namespace zv::maintest

namespace zv::maintest {
namespace {

TEST(KitWeb, PressPulsesTheHapticByKindNotWhenDisabled) {
  // Declared before the rig, which keeps a pointer to it, so the page is destroyed after the rig.
  platform::FakeHostPage page;
  page.functions = {"__triggerHaptic"};
  MainRig rig(1280, 720, &page);
  Main& m = *rig.main;
  m.init_main_scene();
  ui::Button* cta = m.kit.root_ctrl->add_child(m.kit._make_btn("Go", {0.98f, 0.58f, 0.04f, 1}));
  ui::Button* plain = m.kit.root_ctrl->add_child(m.kit._make_btn("Back"));
  // Moved aside so that the two buttons do not overlap and each press reaches its own.
  plain->set_position({300, 0});
  rig.step(1.0 / 60);
  auto press = [&](ui::Button& b) {
    ui::Vec2 p = b.global_rect().center();
    for (auto t : {platform::EventType::mouse_motion, platform::EventType::mouse_down,
                   platform::EventType::mouse_up})
      send_mouse(m, t, p);
  };
  // Reads the whole call record each time, so the final count of 2 means that the disabled press
  // added nothing.
  auto haptics = [&] {
    std::vector<std::string> kinds;
    for (const auto& c : page.calls)
      if (c.name == "__triggerHaptic") kinds.push_back(jstr_v(c.args[0]));
    return kinds;
  };
  press(*cta);
  press(*plain);
  EXPECT_EQ(haptics(), (std::vector<std::string>{"medium", "light"}));
  plain->set_disabled(true);
  press(*plain);
  EXPECT_EQ(haptics().size(), 2u);
}

TEST(KitToast, EmptyAfterFilteringStillRestartsAndClearsAuctionLine) {
  MainRig rig;
  Main& m = *rig.main;
  m.init_main_scene();
  m.modal._clear_modal("Auction", TRADE_AUCTION_MODAL);
  auto* status = m.modal.modal_body->add<ui::Label>("old");
  m.set_widget("auction_status_lbl", status);
  // Nothing is left of this text after filtering, yet it goes the full way of a toast: the label
  // and the auction line are emptied and the tween starts.
  m.kit._show_toast("✈✈");
  EXPECT_EQ(m.kit.toast_lbl->text(), "");
  EXPECT_EQ(status->text(), "");
  ASSERT_TRUE(m.kit._toast_tween);
  EXPECT_TRUE(m.kit._toast_tween->is_running());
}

// At the phones' 1.24 content scale the content follows the finger: a drag of 124 window pixels
// is 100 UI pixels, and the glide speed is in the same units.
TEST(KitMobile, FingerDragMovesContentWithTheFinger) {
  platform::FakeHostPage page;
  // Set before the rig is built, so that start-up sees a phone and picks the larger scale. The
  // window of 1587 × 893 divided by 1.24 gives about 1280 × 720 UI pixels.
  page.globals["__KESTROM_IS_MOBILE__"] = true;
  MainRig rig(1587, 893, &page);
  Main& m = *rig.main;
  m.init_main_scene();
  ASSERT_FLOAT_EQ(m.kit.canvas->content_scale(), 1.24f);
  m.modal._clear_modal("Mail", MAIL_MODAL);
  for (int i = 0; i < 40; ++i) m.modal.modal_body->add_child(m.kit._make_btn("Row"));
  rig.step(1.0 / 60);
  m.kit.canvas->update_layout();
  const ui::Vec2 p = m.modal.modal_body->child(3)->global_rect().center() * 1.24f;  // window px
  auto finger = [&](platform::EventType t, float y) {
    platform::Event e;
    e.type = t;
    e.finger = 0;
    e.x = p.x;
    e.y = y;
    m.handle_input(e);
  };
  finger(platform::EventType::touch_down, p.y);
  // Each move is 12.4 window pixels, or 10 UI pixels, and ten of them give the scroll of exactly
  // 100 checked below.
  for (int i = 1; i <= 10; ++i) finger(platform::EventType::touch_motion, p.y - 12.4f * i);
  EXPECT_TRUE(m.touch._drag_scroll_dragging);
  EXPECT_EQ(m.modal.modal_scroll->scroll_v(), 100.0f);
  // Ten moves of 10 UI px: the fling speed settles toward 52 × 10 = 520 UI px/s.
  EXPECT_GT(m.touch._drag_scroll_vel_y, 500);
  EXPECT_LT(m.touch._drag_scroll_vel_y, 520.001);
  finger(platform::EventType::touch_up, p.y - 124);
}

}  // namespace
}  // namespace zv::maintest
