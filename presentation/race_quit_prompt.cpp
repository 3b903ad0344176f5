// The leave-race prompt behind the HUD's quit button. The race is never paused behind it.
#include "presentation/race_quit_prompt.h"

#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "presentation/race_hud.h"

namespace zv {

// Builds the prompt inside the shared modal: title first, then a card with the question and two
// buttons. Only the leave button changes the UI state or sends anything; the other just closes the
// modal.
void RaceHud::_open_quit_race_confirm_modal() {
  // Read once per opening, so all the texts of one prompt are in the same language.
  const bool en = m_.text_helpers._is_en();
  m_.modal._clear_modal(en_vi(en, "LEAVE RACE?", "RỜI TRẬN ĐUA?"), QUIT_CONFIRM_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  // Without a body there is nothing to build on, and neither button is registered below.
  if (!body) return;
  auto* card = body->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.05f, 0.08f, 0.18f, 0.94f}, {1.0f, 0.46f, 0.24f, 0.92f}),
       .name = "quit_race_card"});
  auto* col = card->add<ui::VBoxContainer>({.separation = 12, .alignment = ui::BoxAlign::center});
  auto* icon =
      col->add<ui::TextureRect>({.texture = m_.kit.ui_texture("assets/ui/pro_icons/mode_speed.png"),
                                 .stretch = ui::StretchMode::keep_aspect_centered,
                                 .expand = true,
                                 .min_size = {48, 48},
                                 .h_flags = ui::SIZE_SHRINK_CENTER});
  (void)icon;
  col->add<ui::Label>({.text = en_vi(en, "Return to Lobby?", "Quay về Sảnh Chờ?"),
                       .size = 16,
                       .color = WHITE,
                       .h_align = ui::HAlign::center});
  auto* row = col->add<ui::HBoxContainer>({.separation = 12, .alignment = ui::BoxAlign::center});
  ui::Button* stay = row->add_child(m_.kit._make_btn(en_vi(en, "► CONTINUE", "► ĐUA TIẾP"),
                                                     {0.16f, 0.66f, 0.32f, 1}, 148, 42, 13));
  // The callbacks capture this, so both are connected through life_.guard; a button added here
  // should be too.
  stay->pressed.connect(life_.guard([this] { m_.modal.close(); }));
  // Closes the prompt, sends the leave message with an empty object, then switches to the lobby,
  // without waiting for an answer in between.
  ui::Button* leave = row->add_child(
      m_.kit._make_btn(en_vi(en, "◄ LEAVE", "◄ THOÁT"), {0.72f, 0.16f, 0.16f, 1}, 116, 42, 13));
  // The lobby comes at once: the server's S2C_ROOM_LEFT may never arrive.
  leave->pressed.connect(life_.guard([this] {
    m_.modal.close();
    m_.net.send_op("C2S_ROOM_LEAVE", Json::object());
    m_.screens._set_ui_state(UiState::lobby);
  }));
  // Registers both buttons by name, on each opening, because every call creates new ones.
  m_.set_widget("btn_quit_race_stay", stay);
  m_.set_widget("btn_quit_race_leave", leave);
}

}  // namespace zv
