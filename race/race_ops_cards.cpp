// S2C_FINISH_CARD_RESULT: the reward cards of the finish screen turn to show what each held.
#include <algorithm>

#include "core/asset_mgr.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/containers.h"
#include "engine/ui/gfx_textures.h"
#include "engine/ui/label.h"
#include "engine/ui/screen.h"
#include "engine/ui/widgets.h"
#include "presentation/finish_screen.h"
#include "race/race_ops.h"

namespace zv {

// A refused result ends at the toast with the cards untouched. An accepted one turns the cards,
// writes the reward into the status label, hides the close button and only then starts the result
// timers.
void RaceOps::_handle_finish_card_result(const Json& d) {
  // A record without "ok" counts as refused.
  if (!jbool(d, "ok", false)) {
    m_.kit._show_toast(jstr(d, "message", "Already flipped!"));
    return;
  }
  // Net has already taken the profile; the header follows it.
  if (const Json* p = jfind(d, "profile"); p && p->is_object()) m_.login._update_profile_hud();
  m_.assets.play_sfx("sfx_win.ogg", 1.12f, 0.92f);
  // Loaded once here and shared by every card of this result through the const reference.
  const CardArt art{m_.assets.load_tex("assets/ui/apple_art/card_front_epic.jpg"),
                    m_.assets.load_tex("assets/ui/pro_icons/ic_gold.png"),
                    m_.assets.load_tex("assets/ui/pro_icons/ic_gem.png")};
  const Json& cards = jarr(d, "cards");
  // Without "chosenIdx" the first card is the chosen one; an index outside the cards highlights
  // none.
  const int64_t chosen = jint(d, "chosenIdx", 0);
  // The shorter list sets the count, so neither is read past its end: with 3 buttons and 2 card
  // records, cards 0 and 1 turn and the third button stays as it was.
  const size_t n = std::min(m_.finish._finish_card_btns.size(), cards.size());
  for (size_t i = 0; i < n; ++i)
    reveal_finish_card(i, cards[i], static_cast<int64_t>(i) == chosen, art);
  const Json& reward = jobj(d, "reward");
  const bool en = m_.text_helpers._is_en();
  const std::string label = jstr(reward, en ? "labelEn" : "labelVi");
  // Without a label in the current language the status falls back to the amount: an amount of 50
  // gives "♦ +50 ♦".
  if (ui::Label* status = m_.finish._finish_card_status_lbl.get())
    status->set_text(label.empty() ? "♦ +" + WidgetKit::_fmt_num(jint(reward, "amount", 0)) + " ♦"
                                   : "♦ " + label + " ♦");
  if (ui::Button* close = m_.finish._finish_card_close_btn.get()) close->set_visible(false);
  m_.finish.start_card_result_timers();
  m_.kit._show_toast(en_vi(en, "♦ Lucky Card: ", "♦ Nhận Thẻ Quà: ") + label);
}

// Rebuilds one button as its open card, then animates it. The index is not checked here: the
// caller keeps i below the sizes of both lists.
void RaceOps::reveal_finish_card(size_t i, const Json& card, bool chosen, const CardArt& art) {
  ui::Button* btn = m_.finish._finish_card_btns[i].get();
  // A button that is already gone is skipped alone; the caller's loop goes on with the others.
  if (!btn) return;
  btn->set_disabled(true);
  btn->set_text("");
  // Must come before the new face is added, or the call would take the new children too.
  btn->queue_free_children();
  // Without valid front art the card still gets its icon and amount.
  if (gfx::is_valid(art.front)) {
    auto* front = btn->add<ui::TextureRect>(
        ui::TextureRectOptions{.texture = ui::ui_texture(art.front),
                               .stretch = ui::StretchMode::keep_aspect_covered,
                               .expand = true,
                               .mouse_filter = ui::MouseFilter::ignore});
    front->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
    if (!chosen) front->set_self_modulate({0.55f, 0.62f, 0.78f, 0.85f});
  }
  auto* box = btn->add<ui::VBoxContainer>();
  box->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  box->set_alignment(ui::BoxAlign::center);
  box->set_separation(6);
  box->set_mouse_filter(ui::MouseFilter::ignore);
  // Anything but "coupons", a missing type included, shows the gold icon.
  const gfx::TextureId icon = jstr(card, "type", "gold") == "coupons" ? art.coupons : art.gold;
  if (gfx::is_valid(icon)) {
    auto* ic = box->add<ui::TextureRect>(
        ui::TextureRectOptions{.texture = ui::ui_texture(icon),
                               .stretch = ui::StretchMode::keep_aspect_centered,
                               .expand = true,
                               .min_size = {44, 44},
                               .h_flags = ui::SIZE_SHRINK_CENTER,
                               .mouse_filter = ui::MouseFilter::ignore});
    (void)ic;
  }
  auto* lbl = box->add<ui::Label>("+" + WidgetKit::_fmt_num(jint(card, "amount", 1500)));
  lbl->set_h_align(ui::HAlign::center);
  lbl->set_font_size(chosen ? 20 : 16);
  lbl->set_font_color(chosen ? ui::Color{1.0f, 0.94f, 0.34f, 1}
                             : ui::Color{0.84f, 0.90f, 0.98f, 1});
  lbl->set_outline(5, {0.02f, 0.04f, 0.10f, 0.98f});
  lbl->set_mouse_filter(ui::MouseFilter::ignore);
  // The card flips about its centre: narrow to an edge, then open out past its size and settle.
  btn->set_pivot_offset(btn->size() * 0.5f);
  // Without a screen there is no tween, but the card already shows its reward.
  ui::UiScreen* screen = m_.kit.canvas.get();
  if (!screen) return;
  ui::TweenPtr tw = screen->tweens().create(ui::WeakRef<ui::Control>(btn));
  ui::tween_scale(*tw, *btn, {0.05f, btn->scale().y}, 0.11);
  // Only x changes, as y is given its current scale. The chosen card settles at 1.06 and the
  // others at 0.96, so the pick stays the widest.
  ui::tween_scale(*tw, *btn, {chosen ? 1.06f : 0.96f, btn->scale().y}, 0.18)
      .trans(ui::Trans::back)
      .ease(ui::Ease::out);
}

}  // namespace zv
