/*
 * Maps an item event to a PropFxPlan, the list of effects to play, without touching any game
 * state. The caller says how the event relates to the local player: mine, aimed at them, or their
 * team's. plan_prop_fx then adds effects in stages, from those of the type itself to the reaction
 * to one's own event and to being hit. Sounds add up across the stages, while a later callout,
 * ring or vibration replaces an earlier one.
 */
#include "presentation/prop_fx_rules.h"

#include <algorithm>
#include <array>

#include "core/text_pair.h"

namespace zv {
namespace {

constexpr const char* SFX_HIT = "sfx_hit.ogg";
constexpr const char* SFX_ITEM_GET = "sfx_item_get.ogg";
constexpr const char* SFX_NITRO = "sfx_nitro.ogg";
constexpr Color GOLD{1.0f, 0.88f, 0.22f, 1};
constexpr Color CYAN{0.25f, 0.96f, 1.0f, 1};

// The size must match the list: a larger number would leave empty entries at the end, and an event
// without a type would then pass as known.
constexpr std::array<std::string_view, 23> TYPES = {
    "MISSILE_FIRE", "MISSILE_HIT", "WALL_HIT",    "KART_BUMP",   "BANANA_HIT",   "UFO_SLOW",
    "DEVIL_CURSE",  "PET_BLOCK",   "COOPER_FULL", "START_BOOST", "WJET_BOOST",   "AIR_BOOST",
    "PAD_BOOST",    "TEAM_NITRO",  "CWW_BOOST",   "SLIPSTREAM",  "AUTO_RESPAWN", "STUCK_RECOVERY",
    "NITRO",        "N2O_FULL",    "BOX_PICKUP",  "SUPER_JET",   "MINI_BOOST"};

// The vibration of an event that is mine or aimed at me.
std::string haptic_of(std::string_view type) {
  // The three lists do not overlap. A type in none of them, such as UFO_SLOW, gives "", which
  // means no vibration.
  for (std::string_view t : {"WALL_HIT", "START_BOOST", "CWW_BOOST", "TEAM_NITRO"})
    if (type == t) return "heavy";
  for (std::string_view t :
       {"MISSILE_HIT", "BANANA_HIT", "NITRO", "SUPER_JET", "WJET_BOOST", "AIR_BOOST"})
    if (type == t) return "medium";
  for (std::string_view t : {"MINI_BOOST", "N2O_FULL", "PAD_BOOST", "SLIPSTREAM"})
    if (type == t) return "light";
  return "";
}

// The reaction to an event of my own: sound, callout and the extras of its row.
struct OwnReaction {
  std::string_view type;
  PropFxSound sound;  // file "" for none
  // Must not be null, since plan_prop_fx reads its first character; "" means no callout.
  const char* callout;
  Color color;
  double rocket_pitch_sec = 0.0;
  bool ring_at_me = false;
  // "" keeps what haptic_of chose. STUCK_RECOVERY is in none of its lists and gets its "light"
  // from here.
  const char* haptic = "";
};
// SUPER_JET and MINI_BOOST have no row, so from this file the player's own ones get a vibration
// only.
const std::array<OwnReaction, 12> OWN_REACTIONS = {{
    {"START_BOOST", {SFX_NITRO, 1.18f, 1.0f}, "callout_start", CYAN, 0.75, true},
    {"WJET_BOOST", {SFX_NITRO, 1.24f, 0.92f}, "callout_wjet", {0.35f, 1.0f, 0.78f, 1}},
    {"AIR_BOOST", {SFX_NITRO, 1.20f, 0.92f}, "callout_air", {0.45f, 0.92f, 1.0f, 1}},
    {"PAD_BOOST", {SFX_NITRO, 1.30f, 0.95f}, "callout_pad", {0.22f, 0.98f, 1.0f, 1}},
    {"TEAM_NITRO", {SFX_NITRO, 1.12f, 1.0f}, "callout_team_n2o", {0.20f, 0.90f, 1.0f, 1}, 0, true},
    {"CWW_BOOST", {"sfx_cww.ogg", 1.06f, 1.0f}, "callout_cww", {1.0f, 0.42f, 0.88f, 1}, 0, true},
    {"SLIPSTREAM", {SFX_NITRO, 1.15f, 0.80f}, "callout_slipstream", {0.55f, 0.96f, 1.0f, 1}},
    {"AUTO_RESPAWN", {}, "callout_respawn", {1.0f, 0.84f, 0.28f, 1}},
    {"STUCK_RECOVERY", {}, "callout_stuck_recovery", {0.32f, 0.96f, 1.0f, 1}, 0, false, "light"},
    {"NITRO", {SFX_NITRO}, "", {}},
    {"N2O_FULL", {SFX_ITEM_GET}, "", {}},
    {"BOX_PICKUP", {SFX_ITEM_GET}, "", {}},
}};

// Strength and duration are raised separately and never lowered, so a weaker shake cannot cut
// short a stronger one in the same plan.
void raise_shake(PropFxPlan& p, double intensity, double sec) {
  p.shake_intensity = std::max(p.shake_intensity, intensity);
  p.shake_sec = std::max(p.shake_sec, sec);
}

}  // namespace

bool is_prop_event_type(std::string_view type) {
  return std::find(TYPES.begin(), TYPES.end(), type) != TYPES.end();
}

PropFxPlan plan_prop_fx(std::string_view type, bool mine, bool aimed, double intensity,
                        bool my_team) {
  PropFxPlan p;
  // An unknown type returns the default plan.
  if (!is_prop_event_type(type)) return p;
  const bool involved = mine || aimed;
  if (involved) p.haptic = haptic_of(type);
  // Missiles, walls and bumps.
  if (type == "MISSILE_FIRE") {
    p.missile = true;
    if (involved) p.sounds.push_back({"sfx_missile.ogg", 1.0f, 0.92f});
    if (aimed) p.missile_warn_sec = 0.65;
  } else if (type == "MISSILE_HIT") {
    // Set for everyone, so bystanders see the ring on the kart that was hit; sound and toast
    // follow below for the target alone.
    p.ring = FxSpot::target;
  } else if (type == "WALL_HIT") {
    if (involved) {
      p.sounds.push_back({SFX_HIT});
      // Strength is kept within 0.3 to 1.0 and also scales the time: 0.72 shakes for about 0.17 s,
      // while 0.1 is raised to 0.3 and lasts 0.072 s.
      const double s = std::clamp(intensity, 0.3, 1.0);
      raise_shake(p, s, 0.24 * s);
    }
    p.sparks = FxSpot::target;
  } else if (type == "KART_BUMP") {
    if (involved) {
      p.sounds.push_back({SFX_HIT});
      raise_shake(p, 0.35, 0.10);
      // On one's own kart, whichever side of the bump the player was on.
      p.sparks = FxSpot::me;
    }
  }
  if (type == "PET_BLOCK") {
    // Outside the check below, so the bubble shows on the guarded kart for all players.
    p.pet_shield_sec = 0.88;
    if (involved) {
      p.sounds.push_back({SFX_ITEM_GET});
      p.callout_key = "callout_pet_guard";
      p.callout_color = GOLD;
    }
  }
  // The team decides here: a teammate's event counts as much as one's own, and mine is not asked.
  if (type == "COOPER_FULL" && my_team) {
    p.sounds.push_back({SFX_ITEM_GET});
    p.callout_key = "callout_cooper_ready";
    p.callout_color = CYAN;
  }
  if (mine) {
    for (const OwnReaction& r : OWN_REACTIONS) {
      if (r.type != type) continue;
      if (!r.sound.file.empty()) p.sounds.push_back(r.sound);
      if (*r.callout) {
        p.callout_key = r.callout;
        p.callout_color = r.color;
      }
      if (r.rocket_pitch_sec > 0) p.rocket_pitch_sec = r.rocket_pitch_sec;
      // For example, one's own START_BOOST gets the nitro sound, the cyan callout, a pitch of 0.75
      // s and this ring, on top of the "heavy" vibration set earlier.
      if (r.ring_at_me) p.ring = FxSpot::me;
      if (*r.haptic) p.haptic = r.haptic;
    }
  }
  // Hits on me.
  if (aimed) {
    // These are the types that prop_hit_toast has names for; one added only here would get its
    // general text.
    for (std::string_view t : {"MISSILE_HIT", "BANANA_HIT", "UFO_SLOW", "DEVIL_CURSE"})
      if (type == t) {
        p.sounds.push_back({SFX_HIT});
        p.hit_toast = true;
      }
  }
  return p;
}

std::string prop_hit_toast(std::string_view type, bool en) {
  static constexpr struct {
    std::string_view type;
    const char *en, *vi;
  } NAMES[] = {{"MISSILE_HIT", "MISSILE", "TÊN LỬA"},
               {"BANANA_HIT", "BANANA", "VỎ CHUỐI"},
               {"UFO_SLOW", "UFO", "UFO"},
               {"DEVIL_CURSE", "DEVIL CURSE", "LỜI NGUYỀN QUỶ"}};
  // BANANA_HIT in English gives "!! Hit by BANANA!".
  for (const auto& n : NAMES)
    if (n.type == type)
      return std::string(en_vi(en, "!! Hit by ", "!! Trúng đòn: ")) + (en ? n.en : n.vi) + "!";
  return en_vi(en, "!! You were hit!", "!! Bạn bị trúng đòn!");
}

}  // namespace zv
