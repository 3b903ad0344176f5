// The finish screen's flow: the reward-card popup with its flip and skip, the follow-up buttons
// and what they do, the two timers (the popup's fade, the return countdown) and the return to the
// waiting room, the time-trial wait and the share card.
#include <algorithm>
#include <memory>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/screen.h"
#include "engine/ui/style_box.h"
#include "engine/ui/tween.h"
#include "lobby/rooms.h"
#include "presentation/finish_rules.h"
#include "presentation/finish_screen.h"
#include "presentation/podium.h"
#include "presentation/race_hud.h"
#include "progression/progression.h"
#include "progression/trials.h"

namespace zv {

// Adds the popup to the HUD and remembers it in _finish_card_popup. Without a HUD it returns with
// that reference still empty, which _show_race_finish_standings takes as the sign to show the
// finish panel at once. It expects the previous popup and card list to have been cleared by that
// method first.
void FinishScreen::build_card_popup() {
  ui::Control* hud = m_.hud.race_hud.get();
  if (!hud) return;
  const bool en = m_.text_helpers._is_en();
  auto* popup = hud->add<ui::Control>();
  popup->name = "finish_card_popup";
  popup->set_z_index(180);  // above the rest of the HUD
  popup->set_mouse_filter(ui::MouseFilter::ignore);
  // Both side anchors sit at the middle and the offsets reach 210 each way, so the popup is 420
  // wide and centred at any HUD width. Both vertical anchors sit at the top, so it spans 42 to 228
  // and does not grow with the screen.
  popup->set_anchor(ui::SIDE_LEFT, 0.5f), popup->set_anchor(ui::SIDE_RIGHT, 0.5f);
  popup->set_anchor(ui::SIDE_TOP, 0.0f), popup->set_anchor(ui::SIDE_BOTTOM, 0.0f);
  popup->set_offset(ui::SIDE_LEFT, -210), popup->set_offset(ui::SIDE_RIGHT, 210);
  popup->set_offset(ui::SIDE_TOP, 42), popup->set_offset(ui::SIDE_BOTTOM, 228);
  _finish_card_popup = popup;
  m_.set_widget("finish_card_popup", popup);
  // The column and its labels ignore the mouse, as the popup itself does: only the cards and the
  // skip button are there to be pressed.
  auto* col = popup->add<ui::VBoxContainer>({.separation = 8,
                                             .alignment = ui::BoxAlign::center,
                                             .mouse_filter = ui::MouseFilter::ignore});
  col->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  auto* status =
      col->add<ui::Label>({.text = en_vi(en, "♦ PICK 1 REWARD CARD ♦", "♦ CHỌN 1 THẺ NHẬN QUÀ ♦"),
                           .size = 15,
                           .color = Color{1.0f, 0.92f, 0.34f, 1},
                           .outline = {5, {0.02f, 0.04f, 0.12f, 0.98f}},
                           .h_align = ui::HAlign::center,
                           .mouse_filter = ui::MouseFilter::ignore});
  _finish_card_status_lbl = status;
  m_.set_widget("finish_card_status", status);
  // Three cards of 114 and two gaps of 14 take 370 of the popup's 420 width. A fourth card would
  // need 498 and a wider popup.
  auto* row = col->add<ui::HBoxContainer>({.separation = 14,
                                           .alignment = ui::BoxAlign::center,
                                           .mouse_filter = ui::MouseFilter::ignore});
  const ui::TextureRef back = m_.kit.ui_texture("assets/ui/apple_art/card_back_gold.jpg");
  for (int i = 0; i < 3; ++i) {
    // Flat: only the card art shows, in every state.
    const auto none = std::make_shared<ui::StyleBoxEmpty>();
    auto* card = row->add<ui::Button>({.styles = {none, none, none, none}, .min_size = {114, 148}});
    card->set_clip_contents(true);
    card->cursor = ui::CursorShape::pointing_hand;
    // Without the texture the button is still built, wired and registered, so a missing image
    // costs the look of the card and not the pick.
    if (back.valid()) {
      auto* face = card->add<ui::TextureRect>({.texture = back,
                                               .stretch = ui::StretchMode::keep_aspect_covered,
                                               .expand = true,
                                               .mouse_filter = ui::MouseFilter::ignore});
      // The art fills the button and ignores the mouse, which leaves the press to the button
      // beneath it.
      face->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
    }
    m_.kit._wire_btn_feedback(*card, nullptr, "medium");
    // The index is captured by value, so each card sends its own 0, 1 or 2 after the loop has
    // ended.
    card->pressed.connect(life_.guard([this, i] { flip_card(i); }));
    // flip_card locks the cards through this list, so a card left out of it could still be pressed
    // after a pick.
    _finish_card_btns.push_back(card);
    m_.set_widget("finish_card_" + std::to_string(i), card);
  }
  ui::Button* skip = col->add_child(
      m_.kit._make_btn(en_vi(en, "SKIP", "BỎ QUA"), {0.05f, 0.12f, 0.24f, 0.80f}, 116, 28, 11));
  skip->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
  skip->pressed.connect(life_.guard([this] { skip_cards(); }));
  _finish_card_close_btn = skip;
  m_.set_widget("finish_card_skip", skip);
}

// Locks all the cards before sending the pick, so that one popup asks for one flip. Nothing is
// revealed and no timer starts here: the popup stays up until start_card_result_timers or
// skip_cards moves the flow on.
void FinishScreen::flip_card(int idx) {
  for (const auto& w : _finish_card_btns)
    if (ui::Button* b = w.get()) b->set_disabled(true);
  m_.net.send_op("C2S_FINISH_CARD_FLIP", {{"cardIdx", idx}});
}

// Leaves the cards without a pick and tells the server nothing. The popup vanishes at once,
// without the fade that follows a card result, and the return countdown starts at a full 10 s even
// if one was already running.
void FinishScreen::skip_cards() {
  if (ui::Control* p = _finish_card_popup.get()) p->hide();
  show_panel();
  _finish_auto_room_t = 10.0;
}

void FinishScreen::show_panel() {
  if (ui::Control* p = finish_panel.get()) p->show();
}

// Fills one row from left to right. The trials button needs a licence tier or a stage above 0 in
// the payload, the rematch button needs the mode "duel", and the other five are there after each
// finish.
void FinishScreen::build_buttons(ui::VBoxContainer& box, const Json& d) {
  const bool en = m_.text_helpers._is_en();
  auto* row = box.add<ui::HBoxContainer>({.separation = 8, .alignment = ui::BoxAlign::center});
  // Builds, wires and registers one button and returns it for further styling. It may capture by
  // reference because it is called only inside this method; the press handlers run later, so they
  // hold `this` and plain values instead.
  auto add = [&](const char* key, const std::string& text, Color fill, float w, float h, int font,
                 std::function<void()> on_press) {
    ui::Button* b = row->add_child(m_.kit._make_btn(text, fill, w, h, font));
    b->pressed.connect(life_.guard(std::move(on_press)));
    m_.set_widget(key, b);
    return b;
  };
  const Color navy{0.06f, 0.18f, 0.38f, 1};
  const int64_t exam = jint(d, "licenseExamTier", 0), stage = jint(d, "fubenStageId", 0);
  if (exam > 0 || stage > 0)
    add("finish_btn_trials", en_vi(en, "► Trials / License", "► Vượt Ải / Bằng Lái"),
        {0.86f, 0.44f, 0.08f, 1}, 165, 36, 12, [this, stage] {
          // The room is left and the lobby becomes the current state before the modal opens, so
          // the modal comes up over the lobby and not over the finished race.
          m_.net.send_op("C2S_ROOM_LEAVE");
          m_.screens._set_ui_state(UiState::lobby);
          m_.assets.play_bgm("bgm_lobby_1.ogg");
          // A stage wins over a licence exam when the payload has both: tier 2 with stage 5 opens
          // "fuben", tier 2 with stage 0 opens "license".
          m_.trials._open_boss_modal(stage > 0 ? "fuben" : "license");
        });
  if (jstr(d, "mode") == "duel")
    add("finish_btn_rematch", en_vi(en, "► REMATCH (x2)", "► TÁI ĐẤU (x2)"),
        {0.88f, 0.36f, 0.06f, 1}, 135, 36, 12, [this] { m_.net.send_op("C2S_DUEL_REMATCH"); });
  // Does the same as the back button at the end of the row; it is the prominent way to the room,
  // with its own texture and the spare width of the row.
  ui::Button* again = add("finish_btn_again", en_vi(en, "► RACE AGAIN", "► ĐUA LẠI (VỀ PHÒNG)"),
                          {0.95f, 0.46f, 0.05f, 1}, 160, 38, 13, [this] { back_to_room(); });
  const char* cta = "assets/ui/apple_art/btn_cta_gold.jpg";
  again->set_style(ui::ButtonState::normal, m_.kit._make_tex_btn_style(cta, WHITE, 14, 6));
  again->set_style(ui::ButtonState::hover,
                   m_.kit._make_tex_btn_style(cta, {1.12f, 1.10f, 1.04f, 1}, 14, 6));
  for (ui::ButtonState s :
       {ui::ButtonState::normal, ui::ButtonState::hover, ui::ButtonState::pressed})
    again->set_font_color(s, {0.12f, 0.05f, 0.01f, 1});
  again->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  add("finish_btn_time_trial", en_vi(en, "♦ TIME TRIAL", "♦ PHÁ KỶ LỤC"), navy, 120, 36, 12,
      [this] { start_time_trial(); });
  ui::Button* ghost =
      add("finish_btn_ghost", en_vi(en, "♦ GHOST LINK", "♦ KÈO GHOST"), navy, 114, 36, 12, [this] {
        // The time is read when the button is pressed, not when the row was built, so it is tested
        // here as well as for the disabled state below.
        if (my_time_ms_ <= 0) return;
        m_.net.send_op("C2S_EVOLUTION_ACTION", {{"action", "create_challenge"},
                                                {"trackId", track_id_},
                                                {"targetMs", my_time_ms_},
                                                {"kartId", my_kart_}});
      });
  // A challenge needs a time to beat: without one the server would get a target of 0 ms.
  ghost->set_disabled(my_time_ms_ <= 0);
  add("finish_btn_share", en_vi(en, "♦ SHARE", "♦ CHIA SẺ"), navy, 96, 36, 12, [this] { share(); });
  // The 10 is only the first text. While the reward cards wait for a pick the countdown stands at
  // 0 and the button keeps showing 10; once it runs, update_finish_timers rewrites the text
  // through this reference.
  _finish_back_btn = add("finish_btn_back", finish_back_text(10, en), {0.08f, 0.16f, 0.30f, 1}, 118,
                         36, 12, [this] { back_to_room(); });
}

// Runs both countdowns, in seconds. A timer at 0 is off, so each one acts just once, in the call
// that brings it down to 0, and setting it to 0 from elsewhere cancels it without the action.
void FinishScreen::update_finish_timers(double dt) {
  if (_finish_card_hide_t > 0.0) {
    // The clamp makes the end exactly 0, which the comparison below relies on: 0.010 s left and a
    // dt of 0.016 give 0, not -0.006.
    _finish_card_hide_t = std::max(0.0, _finish_card_hide_t - dt);
    if (_finish_card_hide_t == 0.0) {
      if (ui::Control* popup = _finish_card_popup.get()) {
        // The fade needs the screen's tweens. When there is no screen, or it gives no tween, the
        // popup is hidden at once, so the flow does not depend on the animation.
        ui::UiScreen* screen = m_.kit.canvas.get();
        ui::TweenPtr tw =
            screen ? screen->tweens().create(ui::WeakRef<ui::Control>(popup)) : nullptr;
        if (tw) {
          ui::tween_alpha(*tw, *popup, 0.0f, 0.32);
          // A newer finish may have freed this popup and built its own: only this one hides.
          tw->callback(life_.guard([this, gen = generation_, w = ui::WeakRef<ui::Control>(popup)] {
            // The fade ends 0.32 s later, when the popup may be gone, so it is looked up again
            // through the weak reference instead of using the raw pointer from above.
            ui::Control* p = w.get();
            if (!p || gen != generation_) return;
            p->hide();
            // The fade left the alpha at 0. It goes back to 1 only after the hide, so the popup
            // does not flash up and would be visible if shown again.
            Color c = p->modulate();
            p->set_modulate({c.r, c.g, c.b, 1.0f});
          }));
        } else {
          popup->hide();
        }
      }
      // Stands outside the popup test: the panel appears as the fade begins, and it appears even
      // when the popup no longer exists.
      show_panel();
    }
  }
  if (_finish_auto_room_t > 0.0) {
    _finish_auto_room_t = std::max(0.0, _finish_auto_room_t - dt);
    // The text is written before the return below, and in the language of this moment, so a
    // language change during the countdown shows on the next call.
    if (ui::Button* b = _finish_back_btn.get())
      b->set_text(finish_back_text(_finish_auto_room_t, m_.text_helpers._is_en()));
    // back_to_room sets both timers to 0 itself, so the return happens once however it was
    // started.
    if (_finish_auto_room_t == 0.0) back_to_room();
  }
}

// Makes the room kept from the finish the current one, unless the current room has changed since.
// The comparison is by content with the copy taken when the standings came: if a player joined
// meanwhile, the two differ and the newer room stays.
void FinishScreen::adopt_return_room() {
  // The room sent with the standings is older than any room op that came after them.
  if (m_.rooms.current_room != room_at_finish_) return;
  // An empty or missing room must not replace the current one.
  if (!_finish_last_room_payload.is_object() || _finish_last_room_payload.empty()) return;
  m_.rooms.set_current_room(_finish_last_room_payload);
}

// Ends the finish screen for the waiting room, from either button or from the countdown. The room
// is settled before the waiting room is rebuilt, and the rebuild comes before the state switch, so
// the screen does not open on the old list.
void FinishScreen::back_to_room() {
  // Stops both timers first; a countdown left running after a press would bring the player back
  // here a second time.
  _finish_auto_room_t = _finish_card_hide_t = 0.0;
  adopt_return_room();
  m_.rooms._rebuild_waiting_room();
  m_.screens._set_ui_state(UiState::room);
  m_.assets.play_bgm("bgm_lobby_1.ogg");
}

// Asks the server for a "ghost" room on the track just raced and shows a notice while the answer
// is awaited. The answer arrives elsewhere: _on_room_state_while_racing handles a room without a
// race, and end_time_trial_wait closes the wait.
void FinishScreen::start_time_trial() {
  if (ui::Control* p = finish_panel.get()) p->hide();
  m_.podium._clear_podium_3d();
  m_.net.send_op("C2S_ROOM_CREATE", {{"mode", "ghost"}, {"trackId", track_id_}});
  // Set before the HUD test, so that without a HUD only the notice is lost and the wait still
  // counts.
  _time_trial_pending = true;
  ui::Control* hud = m_.hud.race_hud.get();
  if (!hud) return;
  // A second press replaces the notice instead of stacking another on top.
  if (ui::Control* old = time_trial_notice.get()) old->queue_free();
  const bool en = m_.text_helpers._is_en();
  auto* pill = hud->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.03f, 0.07f, 0.16f, 0.92f}, {0.28f, 0.84f, 1.0f, 0.75f},
                                         12, 16, 8),
       .mouse_filter = ui::MouseFilter::ignore,
       .z_index = 170,
       .name = "finish_time_trial_notice"});
  pill->set_anchors_and_offsets_preset(ui::LayoutPreset::center);
  pill->add<ui::Label>(
      {.text = en_vi(en, "♦ Preparing your time trial...", "♦ Đang chuẩn bị phá kỷ lục..."),
       .size = 14,
       .color = Color{0.55f, 0.94f, 1.0f, 1},
       .mouse_filter = ui::MouseFilter::ignore});
  time_trial_notice = pill;
  m_.set_widget("finish_time_trial_notice", pill);
}

// A room state leaves the finish screen alone unless a time trial was asked for. The flag and the
// notice are not touched here; end_time_trial_wait clears them.
void FinishScreen::_on_room_state_while_racing() {
  if (!_time_trial_pending) return;
  // The server answered the ghost room without a race: the player waits in that room.
  m_.screens._set_ui_state(UiState::room);
  m_.assets.play_bgm("bgm_lobby_1.ogg");
}

// Stops all that could still act on its own: the wait for a time trial, the popup's timer, which
// would show the panel, and the countdown, which would switch to the room. The popup is only
// hidden; the next finish frees it.
void FinishScreen::end_podium_cards() {
  end_time_trial_wait();
  _finish_card_hide_t = 0.0;
  _finish_auto_room_t = 0.0;
  if (ui::Control* popup = _finish_card_popup.get()) popup->set_visible(false);
}

// Starts both timers together once a card result is there. The card stays readable for 1.85 s,
// then fades while the panel appears, which leaves about 8.15 s of the 10 to use the panel's
// buttons.
void FinishScreen::start_card_result_timers() {
  _finish_card_hide_t = 1.85;
  _finish_auto_room_t = 10.0;
}

// May be called when no wait is on: the flag is false already and the empty reference skips the
// free.
void FinishScreen::end_time_trial_wait() {
  _time_trial_pending = false;
  if (ui::Control* n = time_trial_notice.get()) n->queue_free();
  time_trial_notice = {};
}

// Builds the record from the rank, time, kart and track kept when the standings came, so it works
// as long as the finish screen is up. Names, title and language are read at the press.
void FinishScreen::share() {
  const Json& profile = m_.net.profile;
  const Json kart = m_.assets.find_kart(my_kart_);
  _finish_share_card =
      make_race_share_card({.rank = my_rank_,
                            .time_ms = my_time_ms_,
                            .uid = jint(profile, "id", 0),
                            .nickname = m_.text_helpers._racer_display_name(profile),
                            .title = m_.text_helpers._racer_title_info(profile).text,
                            .track = track_name_,
                            .kart = m_.i18n.item_name(kart),
                            .lang = m_.i18n.lang(),
                            .origin = NetEndpoints{}.default_origin});
  _share_race_card_png(_finish_share_card);
}

// Takes one of two ways. With a host page the whole record goes to the page's function; without
// one only the link and the headline go to the native share.
void FinishScreen::_share_race_card_png(const Json& card) {
  if (m_.host) {
    // The page function gets a single argument, the record as JSON text, and has to parse it.
    if (m_.host->has_function("__ZV_SHARE_RACE_CARD__"))
      m_.host->call("__ZV_SHARE_RACE_CARD__", Json::array({card.dump()}));
    m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "♦ Generating Shareable Race Card PNG...",
                             "♦ Đang xuất ảnh thẻ thành tích Race Card PNG..."));
    return;
  }
  // Without a link of its own the card shares the portal's root address.
  m_.progression._share_url_native(jstr(card, "shareUrl", NetEndpoints{}.default_origin + "/"),
                                   jstr(card, "headline", "Zorvik"));
}

}  // namespace zv
