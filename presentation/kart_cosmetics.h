// presentation/kart_cosmetics.h: the colour tables of kart ids, underpans and drift effects, and
// the builders of the cosmetic models that dress karts and racers in races, on the podium and in
// the showroom: the underglow ring, the wing on the racer's back and the balloon at the kart's
// tail. Every table is fixed in the client; an id in no row takes the table's last row.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/gfx/scene_nodes.h"

namespace zv {

class Main;

// The signature colours of a kart: exhaust flame and core, and the underglow's aura.
struct KartFxPalette {
  bool is_s = false;                       // the kart has a signature colour set
  Color flame{0.55f, 0.96f, 1.0f, 0.95f};  // exhaust flame
  Color core{0.18f, 0.84f, 1.0f, 1};       // exhaust core (RGB; alpha 1)
  Color aura = TRANSPARENT;                // underglow; fully transparent without a set
};

class KartCosmetics {
 public:
  explicit KartCosmetics(Main& m) : m_(m) {}

  // Colour tables
  static KartFxPalette _s_class_fx_colors(int64_t kart_id);  // the kart's set, or none
  static Color _underpan_color(int64_t underpan_id);         // TRANSPARENT for no underpan
  static Color _drift_trail_color(int64_t drift_id);         // TRANSPARENT for no drift effect
  // A table colour that counts as none (alpha at most 0.01).
  static bool is_none(const Color& c) { return c.a <= 0.01f; }

  // Builders; the caller attaches what they return
  // The flat glowing ring "SClassUnderglow3D" under a kart model, in the underpan's colour, else
  // the kart's aura; null when neither has a colour. Each ring has its own material.
  static std::unique_ptr<gfx::MeshInstance3D> _build_kart_underglow_3d(int64_t kart_id,
                                                                       int64_t underpan_id = 0);
  // Replaces the racer model's "Wing3D" with the wing of that id, placed for a standing racer or
  // a seated driver, its materials tuned; null (and nothing removed) for no model or an id <= 0;
  // null when the wing's model does not load.
  gfx::Node3D* _attach_wing_3d(gfx::Node3D* racer_model, int64_t wing_id, bool driving = false);
  // The tethered balloon "TailBalloon3D" for the tail ids 10008 and 10009; null for every other.
  static std::unique_ptr<gfx::Node3D> _build_tail_balloon_3d(int64_t tail_id);

  static constexpr float BALLOON_BASE_Y = 0.32f;  // the anchor's rest height; bobbed around it

 private:
  Main& m_;
};

}  // namespace zv
