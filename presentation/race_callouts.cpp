// The race callout: one big coloured line at the top of the HUD that pops in, holds and fades.
#include "core/main.h"
#include "core/widget_kit.h"
#include "engine/ui/label.h"
#include "engine/ui/screen.h"
#include "presentation/race_hud.h"
#include "presentation/race_vfx.h"

namespace zv {

namespace {

constexpr float CALLOUT_POP_SCALE = 1.18f;
constexpr double CALLOUT_SETTLE_SEC = 0.16, CALLOUT_HOLD_SEC = 0.95, CALLOUT_FADE_SEC = 0.35;

}  // namespace

void RaceVfx::_flash_callout(const std::string& text, const gfx::Color& color) {
  ui::Label* lbl = m_.hud.lbl_callout.get();
  if (!lbl) return;
  // An older callout's fade would otherwise cut this one short: only the newest animates.
  if (callout_tween_) callout_tween_->kill();
  callout_tween_.reset();
  lbl->set_text(text);
  lbl->set_font_color(color);
  const Color c = lbl->modulate();
  lbl->set_modulate({c.r, c.g, c.b, 1.0f});
  lbl->set_pivot_offset(lbl->size() * 0.5f);  // pop from its centre
  lbl->set_scale({CALLOUT_POP_SCALE, CALLOUT_POP_SCALE});
  ui::UiScreen* screen = m_.kit.canvas.get();
  if (!screen) return;
  callout_tween_ = screen->tweens().create(ui::WeakRef<ui::Control>(lbl));
  ui::tween_scale(*callout_tween_, *lbl, {1.0f, 1.0f}, CALLOUT_SETTLE_SEC);
  callout_tween_->interval(CALLOUT_HOLD_SEC);
  ui::tween_alpha(*callout_tween_, *lbl, 0.0f, CALLOUT_FADE_SEC);
}

}  // namespace zv
