// The members of the main scene that several features share, grouped by the feature that
// creates them or sets their meaningful values; the others read them, set properties of the
// widgets they hold, or reset them. Each group is a member of Main (`m.lobby.current_channel`).
// Widgets and nodes are weak handles: empty until built and again once freed. Record types that
// a race feature specifies start here with the fields the core needs; that feature extends them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/kart_rig.h"
#include "core/racer_entry.h"
#include "engine/gfx/scene_nodes.h"
#include "engine/ui/containers.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/option_button.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/widgets.h"
#include "engine/util/json.h"

namespace zv {

// Widget handles: empty until built and once freed; panels and plain controls as ui::Control.
template <typename T = ui::Control>
using W = ui::WeakRef<T>;

// A text bubble over a kart, counted down by the race update.
struct ChatBubble {
  gfx::NodeRef<gfx::Label3D> lbl;
  double t = 0.0;  // seconds of life left
};
// Pooled race effects and podium pieces; their features own the rest of their fields.
struct VfxPuff {
  gfx::NodeRef<> node;
  double life = 0.0;  // s left
};
struct SkidPiece {
  gfx::NodeRef<> node;
  double age = 0.0;  // s
};
struct BoostPadNode {
  gfx::NodeRef<> root;
};
struct FlyingMissile {
  gfx::NodeRef<> node;
};
struct PodiumActor {
  gfx::NodeRef<> root;
  KartRig rig;
};
struct ConfettiPiece {
  gfx::NodeRef<> node;
};

// Lobby, rooms and social.
struct LobbyShared {
  W<ui::Button> _btn_room_mic, btn_chat_expand, btn_top_mail, btn_chat_send, btn_top_tut,
      btn_top_lang, btn_room_list_pill, btn_quick_create_pill, btn_chat_toggle;
  W<> left_events_box;                                  // the lobby's left event rail
  W<ui::VBoxContainer> right_stack_box;                 // the lobby's right column
  std::map<std::string, W<ui::Button>> _chat_tab_btns;  // by ChatFilter
  W<> chat_bar_panel, world_marquee_panel, world_marquee_clip, mail_red_dot, top_bar, bottom_dock,
      lobby_panel, room_panel, chat_history_popup;
  W<ui::Label> world_marquee_lbl, _duel_wait_lbl, lbl_player_info, lbl_player_sub, lbl_gold_val,
      lbl_xu_val, lbl_lu_val;
  W<ui::RichText> chat_log;
  W<ui::LineEdit> chat_input;
  W<ui::OptionButton> opt_channel;  // the channel drop-down, in CHANNEL_IDS order
  std::map<std::string, W<ui::Label>> dock_labels, event_labels, mode_card_labels;
  std::map<std::string, W<>> event_red_dots;
  int _showroom_cam_idx = 0;
  std::string _social_search_query;
  std::string current_channel = "ch_rookie";  // a ChannelId
  bool _chat_expanded = true;                 // the chat history popup is open
  bool _chat_maximized = false;
  std::vector<Json> _world_chat_buffer;  // newest last
  std::vector<std::string> _marquee_queue;
  int _marquee_idx = 0;
  float _marquee_scroll_x = 0.0f;     // px
  double _duel_wait_countdown = 0.0;  // s, never below 0
  bool _duel_wait_is_rematch = false;
};

// Store and premium economy.
struct StoreShared {
  std::string _active_shop_tab = "karts";
  std::string _active_garage_tab = "all";
  std::string _active_topup_tab = "first";
};

// Progression, community and settings.
struct ProgressionShared {
  std::string _active_evo_tab = "daily";
  std::string _boss_modal_tab = "license";
  int tutorial_step = 0;
  bool _show_fps_hud = true;
};

// Op dispatch: session, lobby, social and economy ops.
struct DispatchShared {
  double _refit_flash_timer = 0.0;  // s
  Json _evolution_data = Json::object();
  Json _last_challenge_result = Json::object();
  Json _social_data_cache = Json::object();
  Json rooms_cache = Json::array();    // RoomSummary list
  Json current_room = Json::object();  // RoomState
};

// Op dispatch: race ops.
struct RaceOpsShared {
  double _finish_celebrate_t = 0.0;                  // s
  std::map<int64_t, ChatBubble> _kart_chat_bubbles;  // by racer uid, at most one each
  double _net_jitter_sec = 0.0;
};

// App shell services.
struct ShellShared {
  bool _prompted_newbie_once = false;
};

// Host-page bridge and device detection.
struct DeviceShared {
  W<> _voice_speaking_pill;
  bool is_mobile_device = false;  // phone or tablet
  float safe_x = 18.0f;           // px kept free at the left and right edges
  float safe_bot = 8.0f;          // px kept free above the bottom edge
  bool _voice_mic_on = false;
  bool _voice_speaker_muted = false;
  double _voice_speaking_t = 0.0;  // s the speaking banner still shows
};

// Login screen.
struct LoginShared {
  W<> login_panel;
  W<ui::HBoxContainer> _login_slots_box;
  W<> _login_auth_overlay;
  std::string _login_mode = "login";
  std::string _last_login_user;
  std::string _last_login_pass;  // held for the saved-account slot only, never logged
};

// Per-frame update.
struct FrameShared {
  double _missile_warn_timer = 0.0;
  int _last_countdown_sec = -1;
  double _fps_accum = 0.0;  // s since the last FPS line update
  int _fps_frames = 0;
};

// Playback clock and remote interpolation.
struct PlaybackShared {
  bool _srv_clock_inited = false;
  double _srv_clock_offset_sec = 0.0;
  double _srv_render_time_sec = 0.0;  // draw time on the server timeline
};

// Own-kart prediction.
struct PredictionShared {
  bool _pred_inited = false;
};

// Per-frame kart placement and animation.
struct PlacementShared {
  std::map<int64_t, gfx::NodeRef<>> magnet_beams;  // by racer uid
};

// Chase camera.
struct ChaseCamShared {
  double _rocket_pitch_timer = 0.0, _wall_shake_timer = 0.0, _wall_shake_intensity = 0.0;
  gfx::Vec3 _cam_look_smooth;
  bool _cam_look_inited = false;
  float _cam_smooth_yaw = 0.0f;
  bool _cam_yaw_inited = false;
  float _cam_smooth_y = 0.0f;
  bool _cam_y_inited = false;
};

// Race controls.
struct ControlsShared {
  bool show_touch_controls = true;
  std::map<int, std::string> touch_fingers;  // finger index -> PadAction
  bool touch_left = false, touch_right = false, touch_reverse = false, touch_brake = false,
       touch_drift = false, touch_nitro = false, touch_wjet = false, touch_swap_prop = false;
  bool auto_gas_latched = false;
  bool tilt_steer_enabled = false;
  bool auto_drive_enabled = false;
};

// Input events.
struct InputShared {
  float _showroom_yaw_vel = 0.0f;
  bool _showroom_drag_active = false;
};

// Text, name and feedback helpers.
struct TextHelpersShared {
  gfx::Color _showroom_title_base_col{1.0f, 0.88f, 0.22f, 1.0f};  // the showroom title's colour
};

// Race load.
struct RaceLoadShared {
  bool race_can_move = false;
  double race_countdown_left = 0.0;  // s
  int active_exam_tier = 0;          // LicenseTier
  int64_t active_exam_limit_ms = 0;
  std::map<std::string, gfx::NodeRef<>> prop_box_nodes;  // by box id
};

// Track model preparation.
struct TrackPrepShared {
  std::vector<gfx::NodeRef<>> _track_chunk_nodes;
  std::string _track_chunk_stats;
};

// Racer nodes.
struct RacersShared {
  std::map<int64_t, RacerNodeEntry> racer_nodes;  // by uid
  std::vector<int64_t> racer_order;               // uids in the order the racers were added
  Json my_racer_state = Json::object();
};

// Snapshot application.
struct SnapshotShared {
  int _finish_countdown_sec = 0;
  gfx::NodeRef<> ghost_car_node;
  std::map<std::string, gfx::NodeRef<>> hazard_nodes;
  bool _prev_start_qte = false;
  int _last_seen_lap = 1;
};

// Race HUD: built once at start-up, never rebuilt; written by the race features directly.
struct HudShared {
  W<> quick_chat_bar, race_hud, left_touch_pad, right_touch_pad, race_slot_frame, minimap_widget,
      tacho_widget, speed_lines_widget, cooper_bar_wrap, auto_status_pill;
  W<ui::Button> _btn_race_mic, _btn_race_spk, btn_auto_hud, btn_quit_race, btn_pad_left,
      btn_pad_right, btn_pad_reverse, btn_pad_brake, btn_pad_wjet, btn_pad_drift, btn_pad_nitro,
      btn_cam_hud;
  W<ui::Label> lbl_mode_hud_banner, lbl_rank, lbl_lap, lbl_timer, lbl_speed, lbl_boost_badge,
      lbl_cooper_bar, lbl_auto_status, lbl_countdown, lbl_wrong_way, lbl_turn_warn, lbl_hazard_warn,
      lbl_finish_countdown, lbl_callout;
  W<> tex_n2o_bar;  // texture progress bar
  W<ui::TextureRect> tex_n2o_full_glow, tex_slot_1, tex_slot_2, tex_pad_nitro_icon;
  W<ui::VBoxContainer> rank_list_vbox, finish_vbox;
  W<ui::ProgressBar> cooper_prog;
  gfx::TextureId tex_flame_blue, tex_flame_orange;
  std::map<std::string, gfx::TextureId> prop_tex_map;  // by PropKind
};

// Tutorial driving coach.
struct CoachShared {
  W<> coach_panel, tut_pointer_panel;
  W<ui::Label> lbl_coach_step, lbl_coach_desc, lbl_tut_pointer;
  bool tutorial_active = false;
  bool _tut_steered_left = false, _tut_steered_right = false;
  double _tut_drift_accum = 0.0, _tut_finish_timer = 0.0;
};

// Race effects.
struct VfxShared {
  std::vector<VfxPuff> vfx_puffs;
  std::vector<SkidPiece> skid_marks;
};

// Boost pads and flying missiles.
struct BoostPadShared {
  std::vector<BoostPadNode> boost_pad_nodes;
  std::vector<FlyingMissile> flying_missiles;
};

// Track atmosphere.
struct AtmosphereShared {
  std::string _current_track_atmosphere = "day";
};

// Victory podium.
struct PodiumShared {
  bool podium_active = false;
  std::vector<PodiumActor> _podium_actors;
  std::vector<ConfettiPiece> _podium_confetti;
};

// Finish screen.
struct FinishShared {
  std::vector<W<ui::Button>> _finish_card_btns;
  W<ui::Label> _finish_card_status_lbl;
  W<> _finish_card_popup, finish_panel;
  W<ui::Button> _finish_card_close_btn, _finish_back_btn;
  double _finish_card_hide_t = 0.0;  // s until the card popup hides, 0 when none
  double _finish_auto_room_t = 0.0;  // s until the return to the room, 0 when none
  Json _finish_last_room_payload = Json::object();
};

// Camera presets.
struct CamPresetShared {
  int _cam_preset_idx = 1;  // CameraPreset: 0 near, 1 mid, 2 far
};

// Shared effect resources.
struct FxResShared {
  gfx::MeshRef _cached_smoke_mesh, _cached_skid_mesh, _cached_spark_mesh, _cached_shock_mesh,
      _cached_trail_mesh;
  gfx::MaterialRef _mat_smoke, _mat_gate_pillar, _mat_gate_neon, _mat_gate_gold, _mat_gate_banner,
      _mat_gate_strip, _mat_racer_shield, _mat_racer_ufo, _mat_racer_ufo_dome, _mat_racer_ufo_bolt,
      _mat_racer_devil, _mat_spark_gold, _mat_spark_purple, _mat_skid, _mat_trail_cyan,
      _mat_trail_purple, _mat_shockwave;
  int _prewarm_frames_left = 0;
  gfx::NodeRef<> _prewarm_holder;
};

// Lobby showroom.
struct ShowroomShared {
  gfx::NodeRef<> showroom_root, turntable_node, preview_racer_node, preview_pet_node;
  KartRig _showroom_kart_rig;
  gfx::NodeRef<> _showroom_head_node, _showroom_balloon_node, _showroom_wing_node;
  gfx::NodeRef<gfx::MeshInstance3D> _showroom_underglow_node;
  gfx::MaterialRef _showroom_ring_outer_mat, _showroom_ring_inner_mat;
  gfx::NodeRef<gfx::Label3D> _showroom_title_lbl, _showroom_name_lbl;
};

}  // namespace zv
