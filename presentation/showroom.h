// presentation/showroom.h: the lobby showroom of the equipped kart, racer and pet. A hangar floor
// under a backdrop, a turntable ringed by two glowing rings, three lights, the previews on the
// turntable and the racer's title and name in 3D. Built once at start-up, dressed from the
// equipped set, animated (and the camera steered) in every state but "racing".
#pragma once

#include <cstdint>
#include <string>

#include "core/kart_rig.h"
#include "engine/gfx/node.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/platform/events.h"

namespace zv {

// The hangar's backdrop picture (a packaged image).
inline constexpr const char* HANGAR_BACKDROP = "assets/ui/apple_art/showroom_hangar_bg.jpg";

class Main;

class Showroom {
 public:
  explicit Showroom(Main& m);  // registers its screen-change step
  // Building
  // Once, at start-up, before the screens: the hangar, the default previews and the standard
  // camera pose. A second call does nothing.
  void _setup_showroom();
  // Brings the previews in line with these ids, rebuilding only the group (kart: kart, tail,
  // underpan; racer: variant, glasses, wing; pet) whose ids changed. A model that fails to load
  // leaves its group empty until one of its ids changes. "" counts as "boy_1".
  void _refresh_showroom_models(int64_t kart_id, const std::string& variant, int64_t pet_id,
                                int64_t glass_id = 0, int64_t tail_id = 0, int64_t wing_id = 0,
                                int64_t underpan_id = 0);
  // Title
  // Shows the floating title badge and name in "lobby" and "room" with a profile; hides them
  // otherwise. Nothing while the labels are not built.
  void _update_showroom_title();  // on every screen switch and profile change
  // Input
  // Turns the turntable by mouse and touch drags on the stage in "lobby" and "room" with no
  // dialog open; never consumes the event.
  void handle_showroom_drag(const platform::Event& e);
  // A left release ends the drag whatever the state or what claims the event; run first.
  void release_showroom_drag(const platform::Event& e);
  // Frame sections outside races, in this order
  void update_turntable(double dt);       // idle turn and spin decay, unless dragged
  void update_cameras(double dt);         // login camera, else the preset or tuning close-up
  void update_idle_animation(double dt);  // flash, rings, title glow, previews' idle motion
  // Effects
  void spin_showroom(float yaw_vel);  // an extra turntable spin (rad/s) that eases back to 0
  float showroom_yaw_vel() const { return _showroom_yaw_vel; }  // rad/s of extra spin
  // Slides the title and name tag left just enough to end before the right-hand panel (the
  // lobby's column, the waiting room), which would otherwise cover part of it.
  void keep_tag_clear_of_panel();

  // The hangar
  gfx::NodeRef<> showroom_root;   // hidden in "racing" and under the podium
  gfx::NodeRef<> turntable_node;  // turns; holds the previews and their shadows
  // The title's colour, the kart's rig and the variant as they stand
  const Color& showroom_title_base_col() const { return _showroom_title_base_col; }
  const KartRig& showroom_kart_rig() const { return _showroom_kart_rig; }
  const std::string& shown_variant() const { return _shown_variant; }
  gfx::NodeRef<> preview_kart_node, preview_racer_node, preview_pet_node;  // empty: none
  gfx::MaterialRef _showroom_ring_outer_mat, _showroom_ring_inner_mat;     // glow pulsed
  gfx::MaterialRef
      _showroom_backdrop_mat;  // the hangar backdrop's; textured only while the showroom shows
  gfx::NodeRef<gfx::Label3D> _showroom_title_lbl, _showroom_name_lbl;  // beside the racer
  // Parts of the previews the idle animation moves (empty: none)
  gfx::NodeRef<> _showroom_head_node, _showroom_balloon_node, _showroom_wing_node;
  gfx::NodeRef<gfx::MeshInstance3D> _showroom_underglow_node;
  // Last shown ids, -1 (and "") before the first refresh; kept even when a load failed.
  int64_t _shown_kart_id = -1, _shown_tail_id = -1, _shown_underpan_id = -1;
  int64_t _shown_glass_id = -1, _shown_wing_id = -1, _shown_pet_id = -1;
  // Motion
  bool _showroom_drag_active = false;  // a mouse drag holds the turntable
  int _showroom_cam_idx = 0;           // camera preset: 0 standard, 1 close-up, 2 low angle

 private:
  float _showroom_yaw_vel = 0.0f;  // rad/s of extra turntable spin, eased back to 0
  void build_hangar(gfx::Node3D& root);
  void refresh_kart(int64_t kart_id, int64_t tail_id, int64_t underpan_id);
  void refresh_racer(const std::string& variant, int64_t glass_id, int64_t wing_id);
  void refresh_pet(int64_t pet_id);
  // The soft contact shadow on the turntable under a preview.
  gfx::MeshInstance3D* add_shadow(const char* name, gfx::Vec2 size, gfx::Vec3 pos, float yaw_deg,
                                  float alpha);
  void free_turntable_child(const char* name);

  Color _showroom_title_base_col{1.0f, 0.88f, 0.22f, 1};  // the title's colour; glows to white
  KartRig _showroom_kart_rig;  // the kart preview's moving parts; empty without a kart
  std::string _shown_variant;  // the last shown racer variant, "" before the first refresh
  Main& m_;
};

}  // namespace zv
