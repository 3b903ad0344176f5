// The chat dock (the one-line bar, the history with its tabs, log and macros) and the news ticker
// strip; their controls: send, tabs, open/close, maximise/restore, log links.
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/layout_rules.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "lobby/chat.h"
#include "lobby/chat_rules.h"
#include "lobby/duels.h"

namespace zv {
namespace {

// filter ties a tab together: it is the key in _chat_tab_btns, the end of the widget name and the
// value compared with _chat_filter. active is the fill while the tab is chosen.
struct ChatTabDef {
  const char* filter;
  const char* vi;
  const char* en;
  Color active;
};
constexpr ChatTabDef CHAT_TABS[4] = {
    {"all", "TẤT CẢ", "ALL", {0.95f, 0.50f, 0.10f, 0.96f}},
    {"world", "THẾ GIỚI", "WORLD", {0.15f, 0.48f, 0.95f, 0.96f}},
    {"achievement", "LOA SV", "FEED", {0.95f, 0.70f, 0.10f, 0.96f}},
    {"recruit", "RỦ ĐUA", "RACE", {0.62f, 0.32f, 0.92f, 0.96f}},
};

struct Macro {
  const char* label;
  const char* message;
};
// Both macro tables need four entries in the same order: build_chat_dock picks one table and walks
// indices 0 to 3, and the index names the widget.
constexpr Macro MACROS_EN[4] = {{"► Race now?", "Anyone up for a Speed Race? Join now!"},
                                {"♦ Solo 1v1!", "Who wants a 1v1 Gold Duel?"},
                                {"► Open Room!", "Host a race room guys!"},
                                {"♦ Awesome!", "Insane drift! GG everyone!"}};
constexpr Macro MACROS_VI[4] = {{"► Ai đua không?", "Ai đua Tốc Độ không vào phòng nào!"},
                                {"♦ Solo 1v1!", "Có ai làm kèo Solo 1v1 cược Vàng không?"},
                                {"► Lập phòng đi!", "Mở phòng đua đi anh em ơi!"},
                                {"♦ Quá đỉnh!", "Đua gắt quá, quá đỉnh anh em!"}};

const Color DOCK_FILL{0.03f, 0.07f, 0.16f, 0.88f};
const Color DOCK_BORDER{0.40f, 0.65f, 1.0f, 0.45f};

}  // namespace

// Builds the strip with a fixed badge at the left and a clipped area in which the label moves.
// Chat holds weak references to them, so later code tests each one before use.
void Chat::build_news_ticker(ui::Control& root) {
  const bool en = m_.text_helpers._is_en();
  auto* strip =
      root.add<ui::Panel>({.style = m_.kit._make_panel_style({0.10f, 0.05f, 0.02f, 0.80f},
                                                             {1.0f, 0.70f, 0.25f, 0.6f}, 12, 6, 2),
                           .mouse_filter = ui::MouseFilter::ignore,
                           .name = "world_marquee_panel"});
  world_marquee_panel = strip;
  auto* badge = strip->add<ui::Label>({.text = "♦ LOA SV",
                                       .size = 12,
                                       .color = {1.0f, 0.82f, 0.25f, 1},
                                       .outline = {3, {0, 0, 0, 0.9f}},
                                       .bold = true,
                                       .v_align = ui::VAlign::center,
                                       .mouse_filter = ui::MouseFilter::ignore});
  badge->set_anchors(0, 0, 0, 1);
  badge->set_offsets(10, 0, 80, 0);
  auto* clip = strip->add<ui::Control>();
  clip->name = "world_marquee_clip";
  clip->set_mouse_filter(ui::MouseFilter::ignore);
  clip->set_clip_contents(true);
  // In a 400 px strip this runs from x = 82, just past the badge's right end at 80, to 392: 310 px
  // for the moving text. Clipping keeps text that scrolls left from being drawn over the badge.
  clip->set_anchors(0, 0, 1, 1);
  clip->set_offsets(82, 0, -8, 0);
  world_marquee_clip = clip;
  m_.set_widget("world_marquee_clip", clip);
  // The greeting is label text, not an entry of _marquee_queue: while the queue is empty it goes
  // round again, and the first message shown replaces it.
  auto* lbl = clip->add<ui::Label>(
      {.text = en_vi(en, "♦ Welcome to Zorvik • Tap any racer name in Chat to Duel 1v1!",
                     "♦ Chào mừng đến Zorvik • Bấm vào tên tay đua để Thách Đấu Solo 1v1!"),
       .size = 13,
       .color = {1.0f, 0.95f, 0.75f, 1},
       .outline = {3, {0, 0, 0, 0.9f}},
       .mouse_filter = ui::MouseFilter::ignore,
       .name = "world_marquee_lbl"});
  lbl->set_position({_marquee_scroll_x, 2});
  world_marquee_lbl = lbl;
  m_.set_widget("world_marquee_lbl", lbl);
}

// Builds the history first and the bar second, filling the weak references and widget keys that
// the other methods look up. A second run would add a second dock and point the references at it.
void Chat::build_chat_dock(ui::Control& root) {
  WidgetKit& kit = m_.kit;
  const bool en = m_.text_helpers._is_en();

  // The history above the bar: tabs and the maximise button, the log, the macro bar.
  auto* popup = root.add<ui::PanelContainer>(
      {.style = kit._make_panel_style(DOCK_FILL, DOCK_BORDER, 14, 8, 6),
       .name = "chat_history_popup"});
  chat_history_popup = popup;
  auto* col = popup->add<ui::VBoxContainer>({.separation = 4});
  auto* tabs = col->add<ui::HBoxContainer>({.separation = 3});
  for (const ChatTabDef& t : CHAT_TABS) {
    auto* tab = tabs->add<ui::Button>({.text = en ? t.en : t.vi,
                                       .size = 11,
                                       .color = WHITE,
                                       .bold = true,
                                       .min_size = {0, 26},
                                       .h_flags = ui::SIZE_EXPAND_FILL,
                                       .name = std::string("chat_tab_") + t.filter});
    kit._wire_btn_feedback(*tab, tab, "light", true);
    tab->pressed.connect([this, f = std::string(t.filter)] { _set_chat_filter(f); });
    _chat_tab_btns[t.filter] = tab;
    m_.set_widget(std::string("chat_tab_") + t.filter, tab);
  }
  ui::Button* expand =
      tabs->add_child(kit._make_btn(chat_unmaximized_label(en), palette::DOCK_BUTTON, 58, 26, 11));
  expand->pressed.connect([this] { _toggle_chat_maximize(); });
  btn_chat_expand = expand;
  m_.set_widget("btn_chat_expand", expand);

  // Set up while still owned here; add_child then takes ownership, and the pointer it returns is
  // the one to use from there on.
  auto scroll_own = std::make_unique<ChatLogScroll>();
  scroll_own->set_horizontal_mode(ui::ScrollMode::disabled);
  scroll_own->set_v_size_flags(ui::SIZE_EXPAND_FILL);
  ChatLogScroll* scroll = col->add_child(std::move(scroll_own));
  chat_log_scroll = scroll;
  m_.set_widget("chat_log_scroll", scroll);
  m_._register_touch_scroll(scroll);
  auto* log = scroll->add<ui::RichText>();
  log->set_fit_content(true);
  log->set_font_size(14);
  log->set_default_color({0.92f, 0.95f, 1.0f, 1});
  log->set_outline(2, {0, 0, 0, 0.7f});
  // The log carries link targets encoded, so the payload is decoded before _on_chat_meta_clicked
  // parses it.
  log->meta_clicked.connect(
      [this](const std::string& payload) { _on_chat_meta_clicked(decode_link_target(payload)); });
  chat_log = log;
  m_.set_widget("chat_log", log);

  // Starts hidden to agree with _chat_maximized being false; _toggle_chat_maximize shows it by its
  // widget key.
  auto* qbar =
      col->add<ui::HBoxContainer>({.separation = 4, .visible = false, .name = "chat_qbar"});
  m_.set_widget("chat_qbar", qbar);
  const Macro* macros = en ? MACROS_EN : MACROS_VI;
  for (int i = 0; i < 4; ++i) {
    ui::Button* b =
        qbar->add_child(kit._make_btn(macros[i].label, {0.12f, 0.22f, 0.42f, 0.9f}, 40, 28, 11));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    // A macro goes out at once rather than into the field, with the same trimming and scope as
    // typed text.
    b->pressed.connect([this, msg = std::string(macros[i].message)] { _send_chat(msg); });
    m_.set_widget("chat_macro_" + std::to_string(i), b);
  }

  // The one-line bar: toggle, field, send.
  auto* bar = root.add<ui::PanelContainer>(
      {.style = kit._make_panel_style(DOCK_FILL, DOCK_BORDER, 14, 6, 4), .name = "chat_bar_panel"});
  chat_bar_panel = bar;
  auto* row = bar->add<ui::HBoxContainer>({.separation = 4});
  ui::Button* toggle = row->add_child(
      kit._make_btn(_chat_expanded ? "Chat ▼" : "Chat ▲", palette::DOCK_BUTTON, 66, 34, 12));
  toggle->pressed.connect([this] { _toggle_chat_history(); });
  btn_chat_toggle = toggle;
  m_.set_widget("btn_chat_toggle", toggle);
  auto* input = row->add<ui::LineEdit>();
  input->set_placeholder(m_.i18n.t("chat_ph"));
  input->set_font_size(13);
  input->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  input->set_custom_minimum_size({60, 34});
  // The field, the mobile input and the send button all end in _send_chat, so trimming and
  // emptying the field happen in one place.
  input->text_submitted.connect([this](const std::string& t) { _send_chat(t); });
  chat_input = input;
  m_.set_widget("chat_input", input);
  m_.device._bind_mobile_input(
      input, [this](const std::string& t) { _send_chat(t); }, en_vi(en, "SEND", "GỬI"));
  ui::Button* send =
      row->add_child(kit._make_btn("► " + m_.i18n.t("send"), palette::SEND, 64, 34, 12));
  send->pressed.connect([this] {
    if (auto* f = chat_input.get()) _send_chat(f->text());
  });
  btn_chat_send = send;
  m_.set_widget("btn_chat_send", send);

  // Both need what was built above: the tab map for the styles, chat_log for the text. The redraw
  // also brings in records that reached the buffer before the dock existed.
  _update_chat_tab_styles();
  _render_world_chat_log();
}

// Blank text returns before the field is touched. text may refer to the field's own string, which
// set_text changes, so the trimmed copy msg is what gets sent. Nothing is added to the log here.
void Chat::_send_chat(const std::string& text) {
  const std::string msg = trim_chat_text(text);
  if (msg.empty()) return;
  if (auto* f = chat_input.get()) f->set_text("");
  m_.net.send_op("C2S_CHAT_SEND", {{"text", msg}, {"scope", chat_send_scope(m_.screens.ui_state)}});
}

// The filter is stored first because both calls read it. The buffer takes records whatever the
// tab, so switching needs no request to the server.
void Chat::_set_chat_filter(const std::string& filter) {
  _chat_filter = filter;
  _update_chat_tab_styles();
  _render_world_chat_log();
}

void Chat::_update_chat_tab_styles() {
  for (const ChatTabDef& t : CHAT_TABS) {
    auto it = _chat_tab_btns.find(t.filter);
    ui::Button* b = it == _chat_tab_btns.end() ? nullptr : it->second.get();
    if (!b) continue;
    const bool active = _chat_filter == t.filter;
    const Color fill = active ? t.active : Color{0.06f, 0.12f, 0.26f, 0.9f};
    const Color border = active ? Color{1.0f, 0.84f, 0.25f, 1} : Color{0.40f, 0.60f, 1.0f, 0.30f};
    // One panel serves normal and pressed, so its border of 2 or 1 px shows in both; hover gets
    // its own, with a lighter fill and the border width the kit gives.
    auto face = m_.kit._make_panel_style(fill, border, 10, 6, 2);
    face->set_border_width_all(active ? 2 : 1);
    b->set_style(ui::ButtonState::normal, face);
    b->set_style(ui::ButtonState::hover,
                 m_.kit._make_panel_style(fill.lightened(0.15f), border, 10, 6, 2));
    b->set_style(ui::ButtonState::pressed, face);
  }
}

// Closing drops the maximised state before the layout runs, so the layout sees both flags cleared
// and the next opening is at normal size.
void Chat::_toggle_chat_history() {
  _chat_expanded = !_chat_expanded;
  if (!_chat_expanded) _unmaximize_chat();
  if (auto* p = chat_history_popup.get()) p->set_visible(_chat_expanded);
  if (auto* t = btn_chat_toggle.get()) t->set_text(_chat_expanded ? "Chat ▼" : "Chat ▲");
  m_.screens._apply_responsive_layout();
}

// Unlike _toggle_chat_history, this neither hides the popup nor runs the layout: both are left to
// the caller.
void Chat::collapse_chat_history(bool unmaximize) {
  _chat_expanded = false;
  if (auto* t = btn_chat_toggle.get()) t->set_text("Chat ▲");
  if (unmaximize) _unmaximize_chat();
}

void Chat::_toggle_chat_maximize() {
  _chat_maximized = !_chat_maximized;
  const bool en = m_.text_helpers._is_en();
  if (auto* b = btn_chat_expand.get())
    b->set_text(_chat_maximized ? en_vi(en, "▼ MIN", "▼ NHỎ") : chat_unmaximized_label(en));
  if (auto* q = m_.find_widget("chat_qbar")) q->set_visible(_chat_maximized);
  if (_chat_maximized) {
    // Above the lobby's column and the waiting room, which the wide dock overlaps.
    if (auto* p = chat_history_popup.get()) p->move_to_front();
    // Moved after the history, so the bar ends up on top of it.
    if (auto* b = chat_bar_panel.get()) b->move_to_front();
  }
  m_.screens._apply_responsive_layout();
}

// join:7 sends C2S_ROOM_JOIN with room 7; player:101:Ann opens the challenge for uid 101 under the
// name Ann. A target of neither kind does nothing.
void Chat::_on_chat_meta_clicked(const std::string& target) {
  const ChatLink link = parse_chat_link(target);
  if (link.kind == ChatLink::Kind::join)
    m_.net.send_op("C2S_ROOM_JOIN", {{"roomId", link.room_id}});
  else if (link.kind == ChatLink::Kind::player)
    m_.duels._open_player_quick_challenge_modal(link.uid, link.name);
}

// Called through the translations registry, possibly before the dock is built: the tab map is then
// empty and the references are null, so nothing happens. The map is searched with find because
// operator[] would insert empty entries.
void Chat::retranslate() {
  const bool en = m_.text_helpers._is_en();
  for (const ChatTabDef& t : CHAT_TABS) {
    auto it = _chat_tab_btns.find(t.filter);
    if (it != _chat_tab_btns.end())
      if (auto* b = it->second.get()) b->set_text(en ? t.en : t.vi);
  }
  if (auto* f = chat_input.get()) f->set_placeholder(m_.i18n.t("chat_ph"));
  // The bare word: the "► " of start-up is not put back.
  if (auto* b = btn_chat_send.get()) b->set_text(m_.i18n.t("send"));
}

}  // namespace zv
