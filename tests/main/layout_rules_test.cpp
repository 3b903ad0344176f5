// The responsive layout at every size the screens are laid out for, the screen-state
// visibility matrix and the modal window's two size classes.
#include "core/layout_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// A view size and screen state, followed by the margins and panel widths expected for it.
struct SizeCase {
  const char* name;
  float w, h;
  bool mobile;
  const char* state;
  bool maximized;
  float safe_x, safe_bot, right_w, room_w, chat_w;
};

class LayoutSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LayoutSizes, MarginsAndWidths) {
  const SizeCase& c = GetParam();
  // The last three values are the state before the call: content scale 1, side margin 18 and
  // bottom margin 8. No row expects a side margin of 18, so a result that merely kept the old one
  // would fail.
  LayoutInput in{c.w, c.h, c.mobile, c.state, c.maximized, 1.0f, 18.0f, 8.0f};
  LayoutResult r = compute_responsive_layout(in);
  // The remaining checks mean something only for a view large enough to be laid out, so the test
  // stops here otherwise.
  ASSERT_TRUE(r.placed);
  EXPECT_FLOAT_EQ(r.safe_x, c.safe_x);
  EXPECT_FLOAT_EQ(r.safe_bot, c.safe_bot);
  EXPECT_FLOAT_EQ(r.right_w, c.right_w);
  EXPECT_FLOAT_EQ(r.room_w, c.room_w);
  EXPECT_FLOAT_EQ(r.chat_w, c.chat_w);
  EXPECT_EQ(r.content_scale, c.mobile ? 1.24f : 1.0f);
  // The chat font depends on the maximized flag alone, not on the device or the view size.
  EXPECT_EQ(r.chat_font_size, c.maximized ? 15 : 14);
}

// The expected right column fits 29% of the width held within 286 to 356: 1000 gives 290, 1180
// gives 342.2 and 1280 hits the cap. The room panel fits 37% within 340 to 448, so 1180 gives
// 436.6. The chat in the lobby also has to leave space beside the right column: at 900 that is 900
// - 286 - 32 - 280 = 302, and at 800 its floor of 300 takes over.
INSTANTIATE_TEST_SUITE_P(
    Views, LayoutSizes,
    ::testing::Values(
        // 1280 × 720 desktop: right column and room panel capped, chat base 368 under the 612 cap.
        SizeCase{"desktop_1280_lobby", 1280, 720, false, "lobby", false, 16, 8, 356, 448, 368},
        // In the room the chat cap is max(290, 1280 - 448 - 32 - 200) = 600.
        SizeCase{"desktop_1280_room", 1280, 720, false, "room", false, 16, 8, 356, 448, 368},
        SizeCase{"desktop_1280_maximized", 1280, 720, false, "lobby", true, 16, 8, 356, 448, 700},
        // Narrow: widths at their floors, and the chat capped by the free width.
        SizeCase{"desktop_900_lobby", 900, 600, false, "lobby", false, 16, 8, 286, 340, 302},
        SizeCase{"desktop_800_lobby", 800, 600, false, "lobby", false, 16, 8, 286, 340, 300},
        SizeCase{"desktop_800_room", 800, 600, false, "room", false, 16, 8, 286, 340, 290},
        SizeCase{"desktop_1000_maximized", 1000, 700, false, "room", true, 16, 8, 290, 370, 680},
        SizeCase{"desktop_600_maximized", 600, 400, false, "lobby", true, 16, 8, 286, 340, 440},
        // Mobile, wide (aspect ≥ 1.92): safe_x = clamp(W × 0.025, 16, 34).
        SizeCase{"mobile_1887x871", 1887, 871, true, "lobby", false, 34, 8, 356, 448, 368},
        SizeCase{"mobile_1000x500", 1000, 500, true, "lobby", false, 25, 8, 290, 370, 310},
        SizeCase{"mobile_500x260", 500, 260, true, "lobby", false, 16, 8, 286, 340, 300},
        // Mobile, narrower: 12 and 6.
        SizeCase{"mobile_1180x820", 1180, 820, true, "lobby", false, 12, 6, 342.2f, 436.6f, 354},
        SizeCase{"mobile_1180x820_room", 1180, 820, true, "room", false, 12, 6, 342.2f, 436.6f,
                 354}),
    [](const ::testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.name); });

// A LayoutEdge is an anchor and an offset in pixels. Anchor 0 measures from the left or top of the
// view and 1 from the right or bottom, so offsets from anchor 1 are negative when they point
// inwards.
TEST(Layout, DesktopPlacementsAt1280x720) {
  LayoutResult r = compute_responsive_layout({1280, 720, false, "lobby", false, 1.0f, 18, 8});
  // b = safe_bot / 2 = 4.
  EXPECT_EQ(r.left_event_rail.left, (LayoutEdge{0, 16}));
  EXPECT_EQ(r.left_event_rail.top, (LayoutEdge{0, 60}));
  // The layout leaves the rail's right edge unset, so the rail's width is not decided here.
  EXPECT_FALSE(r.left_event_rail.right.has_value());
  // Column width plus side margin: 356 + 16 = 372.
  EXPECT_EQ(r.right_column.left, (LayoutEdge{1, -372}));
  EXPECT_EQ(r.right_column.right, (LayoutEdge{1, -16}));
  EXPECT_EQ(r.right_column.bottom, (LayoutEdge{1, -84}));
  // The same sum for the room panel: 448 + 16 = 464.
  EXPECT_EQ(r.room_panel.left, (LayoutEdge{1, -464}));
  EXPECT_EQ(r.room_panel.bottom, (LayoutEdge{1, -82}));
  EXPECT_EQ(r.chat_bar.left, (LayoutEdge{0, 16}));
  // The chat bar starts at the margin and is 368 wide, so it ends at 16 + 368 = 384.
  EXPECT_EQ(r.chat_bar.right, (LayoutEdge{0, 384}));
  EXPECT_EQ(r.chat_bar.top, (LayoutEdge{1, -134}));
  EXPECT_EQ(r.chat_bar.bottom, (LayoutEdge{1, -84}));
  // Popup: 282 above the bottom (438 from the top) is below the clearance of 180.
  EXPECT_EQ(r.chat_history_popup.top, (LayoutEdge{1, -282}));
  // The popup ends 4 px above the chat bar, whose top is at -134.
  EXPECT_EQ(r.chat_history_popup.bottom, (LayoutEdge{1, -138}));
  EXPECT_EQ(r.news_strip.left, (LayoutEdge{0, 168}));
  // The strip stops 12 px short of the right column: 356 + 16 + 12 = 384.
  EXPECT_EQ(r.news_strip.right, (LayoutEdge{1, -384}));
  EXPECT_EQ(r.news_strip.top, (LayoutEdge{0, 58}));
  EXPECT_EQ(r.news_strip.bottom, (LayoutEdge{0, 84}));
}

TEST(Layout, RoomNewsStripAndPopupClearance) {
  LayoutResult r = compute_responsive_layout({1280, 720, false, "room", false, 1.0f, 18, 8});
  EXPECT_EQ(r.news_strip.left, (LayoutEdge{0, 24}));
  // In the room the strip clears the room panel instead, by the same 12 px: 448 + 16 + 12 = 476.
  EXPECT_EQ(r.news_strip.right, (LayoutEdge{1, -476}));
  // A short view: 282 above the bottom would be 78 from the top, nearer than the room's 88.
  r = compute_responsive_layout({1280, 360, false, "room", false, 1.0f, 18, 8});
  // The edge also changes its anchor, from the bottom of the view to the top, once the clearance
  // wins.
  EXPECT_EQ(r.chat_history_popup.top, (LayoutEdge{0, 88}));
  r = compute_responsive_layout({1280, 360, false, "lobby", false, 1.0f, 18, 8});
  // The lobby needs more clearance than the room, 180 against 88, so the same short view puts the
  // popup lower.
  EXPECT_EQ(r.chat_history_popup.top, (LayoutEdge{0, 180}));
  r = compute_responsive_layout({1280, 720, false, "lobby", true, 1.0f, 18, 8});
  // A maximized chat ignores the 282 px rule and starts 60 px from the top.
  EXPECT_EQ(r.chat_history_popup.top, (LayoutEdge{0, 60}));
  // The same edge as a distance from the top, which the lobby's rail sizes itself by.
  EXPECT_EQ(chat_history_top(720, 8, false, false), 438);
  // 480 - 282 = 198 still exceeds the lobby's 180. At 360 the sum gives 78, so the clearance
  // applies: 180 in the lobby, 88 in the room.
  EXPECT_EQ(chat_history_top(480, 8, false, false), 198);
  EXPECT_EQ(chat_history_top(360, 8, false, false), 180);
  EXPECT_EQ(chat_history_top(360, 8, true, false), 88);
  EXPECT_EQ(chat_history_top(720, 8, false, true), 60);
}

TEST(Layout, TinyViewKeepsLayoutButSetsScale) {
  // A width of 99 is too small to place anything, so the margins passed in (30 and 10) come back
  // unchanged, yet the mobile scale is still reported. Further down, a height of 99 is refused
  // too, and a current scale of 1.245 counts as equal to 1.24.
  LayoutResult r = compute_responsive_layout({99, 720, true, "lobby", false, 1.0f, 30, 10});
  EXPECT_FALSE(r.placed);
  EXPECT_TRUE(r.set_scale);
  EXPECT_FLOAT_EQ(r.content_scale, 1.24f);
  EXPECT_FLOAT_EQ(r.safe_x, 30);
  EXPECT_FLOAT_EQ(r.safe_bot, 10);
  EXPECT_FALSE(compute_responsive_layout({800, 99, false, "lobby", false, 1, 18, 8}).placed);
  // The scale is only set when it really differs.
  EXPECT_FALSE(
      compute_responsive_layout({800, 600, true, "lobby", false, 1.245f, 18, 8}).set_scale);
  EXPECT_FALSE(compute_responsive_layout({800, 600, false, "lobby", false, 1.0f, 18, 8}).set_scale);
}

// One screen state and what it shows. bars stands for the top bar, bottom dock, news strip and
// chat bar, which appear and vanish together.
struct StateCase {
  const char* st;
  bool login, bars, lobby, room, racing, hide_modal;
  ChatPopupRule popup;
};

class StateMatrix : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateMatrix, Visibility) {
  const StateCase& c = GetParam();
  UiStateVisibility v = ui_state_visibility(c.st);
  EXPECT_EQ(v.login_panel, c.login);
  EXPECT_EQ(v.top_bar, c.bars);
  EXPECT_EQ(v.bottom_dock, c.bars);
  EXPECT_EQ(v.news_strip, c.bars);
  EXPECT_EQ(v.chat_bar, c.bars);
  // Where the chat bar is hidden, a maximized chat has to be restored as well, so this is the
  // inverse of bars.
  EXPECT_EQ(v.unmaximize_chat, !c.bars);
  EXPECT_EQ(v.lobby_panel, c.lobby);
  EXPECT_EQ(v.room_panel, c.room);
  EXPECT_EQ(v.race_hud, c.racing);
  EXPECT_EQ(v.race_root, c.racing);
  // The showroom and the race scene exclude each other, and every state other than racing also
  // clears what a race left behind.
  EXPECT_EQ(v.showroom_root, !c.racing);
  EXPECT_EQ(v.reset_race_leftovers, !c.racing);
  EXPECT_EQ(v.hide_modal, c.hide_modal);
  EXPECT_EQ(v.chat_popup, c.popup);
}

// Login and racing just hide the chat popup. Lobby and room, which keep the chat bar, collapse it
// too, and the room also restores a maximized chat.
INSTANTIATE_TEST_SUITE_P(
    States, StateMatrix,
    ::testing::Values(
        StateCase{"login", true, false, false, false, false, true, ChatPopupRule::hide},
        StateCase{"lobby", false, true, true, false, false, true, ChatPopupRule::collapse_and_hide},
        // The room keeps an open modal open across the switch.
        StateCase{"room", false, true, false, true, false, false,
                  ChatPopupRule::collapse_hide_and_unmaximize},
        StateCase{"racing", false, false, false, false, true, true, ChatPopupRule::hide}),
    [](const ::testing::TestParamInfo<StateCase>& i) { return std::string(i.param.st); });

// Anchors are fractions of the screen and offsets are pixels, so each edge has to be worked out
// for a concrete screen before it can be compared.
TEST(ModalSizing, BySizeClass) {
  // On a 1000 × 1000 screen: the small box is 600 × 580 from (200, 200); the large window
  // 900 − 12.8 wide and 780 high from (56.4, 95).
  const struct {
    ModalSize size;
    float x0, w, y0, h;
  } cases[] = {{ModalSize::small_box, 200, 600, 200, 580},
               {ModalSize::large_window, 56.4f, 900 - 12.8f, 95, 780}};
  for (const auto& c : cases) {
    const AnchorRect r = modal_rect_for_size(c.size, 16.0f);
    const float W = 1000, H = 1000;
    const float x0 = r.anchor_left * W + r.offset_left, x1 = r.anchor_right * W + r.offset_right;
    const float y0 = r.anchor_top * H + r.offset_top, y1 = r.anchor_bottom * H + r.offset_bottom;
    EXPECT_FLOAT_EQ(x0, c.x0);
    // The width is the difference of two rounded floats, so it gets a tolerance. The large window
    // is centred across: 56.4 + 887.2 = 943.6, which leaves 56.4 on the right.
    EXPECT_NEAR(x1 - x0, c.w, 1e-3);
    EXPECT_FLOAT_EQ(y0, c.y0);
    EXPECT_NEAR(y1 - y0, c.h, 1e-3);
  }
}

// The index follows a fixed order, and an unknown or empty id gives -1, which callers must check
// before using it as an array index.
TEST(Channels, IndexAndUnknown) {
  EXPECT_EQ(channel_index("ch_rookie"), 0);
  EXPECT_EQ(channel_index("ch_pro"), 1);
  EXPECT_EQ(channel_index("ch_item"), 2);
  EXPECT_EQ(channel_index("ch_free"), 3);
  EXPECT_EQ(channel_index("ch_vip"), -1);
  EXPECT_EQ(channel_index(""), -1);
}

}  // namespace
}  // namespace zv
