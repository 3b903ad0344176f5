// race/racer_nodes.h: the racers' scene entries, by uid: one 3D group per racer (kart, driver,
// pet, flames, item effects, tags, lights, shadow, slipstream) and its latest server state with
// the timed samples the playback clock places it from.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/kart_rig.h"
#include "engine/gfx/image.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/util/json.h"
#include "race/race_rules.h"
#include "race/snapshot_decode.h"

namespace zv {

class Main;

// The scene entry of one racer in `racer_nodes`. Nodes are weak: a freed one reads as absent.
struct RacerNodeEntry {
  gfx::NodeRef<> root;     // under race_root; placed each frame after the load
  gfx::NodeRef<> chassis;  // kart, driver, pet, flames, lights; scale 0.90
  gfx::MaterialRef tail_mat;
  KartRig rig;          // empty without a kart model
  int64_t kart_id = 0;  // the catalog id the kart was built from (`kartId`)
  gfx::NodeRef<> driver, head_grp, pet, balloon;
  int64_t drift_id = 0;
  gfx::NodeRef<> flame;  // shown exactly while a boost runs
  gfx::MaterialRef fmat, sprite_mat;
  gfx::NodeRef<gfx::Light3D> ex_light;  // visible only for the own kart on "quality"
  gfx::NodeRef<> shield;
  bool shield_server = false;
  double pet_shield_timer = 0.0;  // s of a pet's momentary shield left
  gfx::NodeRef<> ufo, devil;
  gfx::NodeRef<gfx::Label3D> label, title_lbl;
  gfx::Color title_base_col{1.0f, 0.88f, 0.22f, 1};
  float name_outline_a = 1.0f, title_outline_a = 1.0f;  // the tags' outline alphas as built
  gfx::NodeRef<gfx::MeshInstance3D> shadow;
  gfx::MaterialRef shadow_mat;
  gfx::NodeRef<> slip_vfx;
  gfx::Vec3 target_pos;
  float target_yaw = 0.0f, interp_yaw = 0.0f, prev_yaw = 0.0f;  // rad
  gfx::Vec3 snap_vel;                                           // world units per second
  double snap_time = 0.0;            // client clock of the latest update, s
  std::vector<SnapSample> snap_buf;  // oldest first, at most 16, strictly increasing t
  float steer_vis = 0.0f;            // another racer's shown steering, -1..1 (+ left)
  float slip = 0.0f;                 // rad
  bool drifting = false;
  float vy = 0.0f;
  float ground_y = 0.0f, road_pitch = 0.0f;
  bool airborne = false, wall_scrape = false, invuln = false, slipstream = false;
  std::string boost;       // a BoostMode
  float speed_kmh = 0.0f;  // km/h
  bool magnet = false;
  int64_t magnet_target = 0;  // uid, 0 none
};

class Racers {
 public:
  explicit Racers(Main& m);  // registers its race-end step: the racers go with the race view
  // Racers
  // Builds the racer's group the first time its uid is seen, else copies the record into its
  // entry (samples, targets, flags, flame, shield, UFO, devil ring). `snap_immediately` moves an
  // existing root at once; `snap_srv_t` is the snapshot's server time in s, or -1 for none. The
  // own record becomes my_racer_state (keep_own_record). A new uid beyond MAX_RACERS racers is
  // dropped.
  void _spawn_or_update_racer_3d(const Json& r, bool snap_immediately = false,
                                 double snap_srv_t = -1.0);
  // The same from a decoded snapshot record (its text parsed only for a new or the own racer).
  void _spawn_or_update_racer_3d(const RacerSnap& r, bool snap_immediately, double snap_srv_t);
  // Frees every racer's group, empties racer_nodes and forgets the own record; the race load
  // and the race's end.
  void clear_racers();
  // The own racer's record becomes my_racer_state, whole (without its text, which the payload
  // owns).
  void keep_own_record(const RacerSnap& r);
  int64_t own_uid() const;  // the profile's id, -999 without one

  // Shared with the showroom
  // The height at which a kart model of that id stands on its wheels, times scale; measured once
  // per kart id for the run (0.18 for a model without meshes, else 0.11..0.26).
  double _compute_kart_ground_offset(const gfx::Node3D* model, int64_t kart_id, double scale);
  // The soft round contact-shadow texture, built on first use and shared.
  gfx::TextureId _get_contact_shadow_tex();

  // The most racers a race holds (the snapshot's own cut); the entries of further uids are not
  // built until the next load.
  static constexpr size_t MAX_RACERS = RaceSnapshot::MAX_RACERS;
  std::map<int64_t, RacerNodeEntry> racer_nodes;  // by uid; at most MAX_RACERS
  std::vector<int64_t> racer_order;               // uids in the order they were added
  // The own racer's last record, every key read (`raw` empty); the defaults until one arrives
  // and again after clear_racers, so a race never reads the last one's.
  RacerSnap my_racer_state;
  bool my_racer_seen = false;  // my_racer_state holds a record of this race

 private:
  bool room_for(int64_t uid) const;  // a known uid, or fewer than MAX_RACERS; else logs once
  void build_racer(int64_t uid, const Json& r, double first_t, bool server_timed);
  void update_racer(RacerNodeEntry& e, const RacerSnap& r, bool snap_immediately,
                    double snap_srv_t);
  void build_kart(RacerNodeEntry& e, gfx::Node3D& chassis, const Json& r);
  void build_driver_and_pet(RacerNodeEntry& e, gfx::Node3D& chassis, const Json& r);
  void build_flames(RacerNodeEntry& e, gfx::Node3D& chassis, int64_t kart_id, bool own);
  void build_item_effects(RacerNodeEntry& e, gfx::Node3D& root);
  void build_tags_and_shadow(RacerNodeEntry& e, gfx::Node3D& root, const Json& r, bool own);
  void build_lights(RacerNodeEntry& e, gfx::Node3D& chassis, bool own);
  void apply_boost_look(RacerNodeEntry& e);

  std::map<int64_t, double> _kart_ground_offset_cache;  // kart id -> unscaled lift, for the run
  gfx::TextureId _tex_contact_shadow;                   // invalid until first asked for
  Main& m_;
};

}  // namespace zv
