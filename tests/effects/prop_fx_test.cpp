// Item events on this client: the table of what every type does when it is mine, aimed at me or
// between two others; the main scene carrying each plan out (vibration through the page, sounds,
// callout, toast, shake, timers, shield bubble); wall-hit strengths, missile warnings, the co-op
// team and malformed payloads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/i18n.h"
#include "engine/platform/host_page.h"
#include "engine/ui/widgets.h"
#include "presentation/boost_pads.h"
#include "presentation/prop_fx_rules.h"
#include "presentation/race_hud.h"
#include "presentation/race_vfx.h"
#include "race/kart_placement.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"

namespace zv {
namespace {

// Anything but target reads as "me", none included, so summary() rules out none before it calls
// this.
const char* spot(FxSpot s) { return s == FxSpot::target ? "target" : "me"; }

// A plan in one line: what it does, sounds in order.
std::string summary(const PropFxPlan& p) {
  // The pieces come out in the fixed order of the checks below, so the strings in ROWS must keep
  // that order: haptic, missile, ring, sparks, shake, timers, sounds, callout, toast. The callout
  // colour is left out and has its own test.
  std::string out;
  char buf[96];
  // The separating space goes in only once something has been written, so a plan that does nothing
  // gives "", the value of the empty cells in ROWS.
  auto add = [&](const std::string& s) { out += (out.empty() ? "" : " ") + s; };
  if (!p.haptic.empty()) add("haptic:" + p.haptic);
  if (p.missile) add("missile");
  if (p.ring != FxSpot::none) add(std::string("ring:") + spot(p.ring));
  if (p.sparks != FxSpot::none) add(std::string("sparks:") + spot(p.sparks));
  if (p.shake_sec > 0) {
    // Rounded for reading: a wall hit of strength 0.72 lasts 0.1728 s and prints as
    // "shake:0.72/0.173". The wall table further down checks the unrounded seconds.
    std::snprintf(buf, sizeof buf, "shake:%.2f/%.3f", p.shake_intensity, p.shake_sec);
    add(buf);
  }
  // The three timers print as bare words, so a changed duration does not show in these strings.
  // The scene tests pin the warning to 0.65 s and the rocket pitch to 0.75 s.
  if (p.missile_warn_sec > 0) add("warn");
  if (p.rocket_pitch_sec > 0) add("pitch");
  if (p.pet_shield_sec > 0) add("shield");
  for (const PropFxSound& s : p.sounds) {
    // Only a sound with both factors at exactly 1 prints as a bare file name. If either differs,
    // both are printed: the missile's volume of 0.92 gives "@1.00/0.92".
    if (s.pitch == 1.0f && s.volume == 1.0f)
      add("sfx:" + s.file);
    else {
      std::snprintf(buf, sizeof buf, "sfx:%s@%.2f/%.2f", s.file.c_str(), s.pitch, s.volume);
      add(buf);
    }
  }
  if (!p.callout_key.empty()) add("callout:" + p.callout_key);
  if (p.hit_toast) add("toast");
  return out;
}

// The three texts are summary() results for the same type under different roles, and an empty text
// means the event does nothing in that role.
struct TypeRow {
  const char* type;
  const char* other;  // between two other racers
  const char* mine;   // I caused it (aimed at another)
  const char* aimed;  // aimed at me by another
};
// Shared by the rules test, which compares the texts, and the scene test, which uses only the type
// names. The WALL_HIT texts hold for an intensity of 0.72, which both tests use. A type added to
// the vocabulary needs a row here and a higher count in the rules test.
const TypeRow ROWS[] = {
    {"MISSILE_FIRE", "missile", "missile sfx:sfx_missile.ogg@1.00/0.92",
     "missile warn sfx:sfx_missile.ogg@1.00/0.92"},
    {"MISSILE_HIT", "ring:target", "haptic:medium ring:target",
     "haptic:medium ring:target sfx:sfx_hit.ogg toast"},
    {"WALL_HIT", "sparks:target", "haptic:heavy sparks:target shake:0.72/0.173 sfx:sfx_hit.ogg",
     "haptic:heavy sparks:target shake:0.72/0.173 sfx:sfx_hit.ogg"},
    {"KART_BUMP", "", "sparks:me shake:0.35/0.100 sfx:sfx_hit.ogg",
     "sparks:me shake:0.35/0.100 sfx:sfx_hit.ogg"},
    {"BANANA_HIT", "", "haptic:medium", "haptic:medium sfx:sfx_hit.ogg toast"},
    {"UFO_SLOW", "", "", "sfx:sfx_hit.ogg toast"},
    {"DEVIL_CURSE", "", "", "sfx:sfx_hit.ogg toast"},
    {"PET_BLOCK", "shield", "shield sfx:sfx_item_get.ogg callout:callout_pet_guard",
     "shield sfx:sfx_item_get.ogg callout:callout_pet_guard"},
    {"COOPER_FULL", "", "", ""},  // decided by the team alone (below)
    {"START_BOOST", "",
     "haptic:heavy ring:me pitch sfx:sfx_nitro.ogg@1.18/1.00 callout:callout_start",
     "haptic:heavy"},
    {"WJET_BOOST", "", "haptic:medium sfx:sfx_nitro.ogg@1.24/0.92 callout:callout_wjet",
     "haptic:medium"},
    {"AIR_BOOST", "", "haptic:medium sfx:sfx_nitro.ogg@1.20/0.92 callout:callout_air",
     "haptic:medium"},
    {"PAD_BOOST", "", "haptic:light sfx:sfx_nitro.ogg@1.30/0.95 callout:callout_pad",
     "haptic:light"},
    {"TEAM_NITRO", "", "haptic:heavy ring:me sfx:sfx_nitro.ogg@1.12/1.00 callout:callout_team_n2o",
     "haptic:heavy"},
    {"CWW_BOOST", "", "haptic:heavy ring:me sfx:sfx_cww.ogg@1.06/1.00 callout:callout_cww",
     "haptic:heavy"},
    {"SLIPSTREAM", "", "haptic:light sfx:sfx_nitro.ogg@1.15/0.80 callout:callout_slipstream",
     "haptic:light"},
    {"AUTO_RESPAWN", "", "callout:callout_respawn", ""},
    {"STUCK_RECOVERY", "", "haptic:light callout:callout_stuck_recovery", ""},
    {"NITRO", "", "haptic:medium sfx:sfx_nitro.ogg", "haptic:medium"},
    {"N2O_FULL", "", "haptic:light sfx:sfx_item_get.ogg", "haptic:light"},
    {"BOX_PICKUP", "", "sfx:sfx_item_get.ogg", ""},
    {"SUPER_JET", "", "haptic:medium", "haptic:medium"},
    {"MINI_BOOST", "", "haptic:light", "haptic:light"},
    // Not in the vocabulary: nothing at all, whoever it is for.
    {"", "", "", ""},
    {"missile_fire", "", "", ""},
    {"SHIELD", "", "", ""},
};

TEST(PropFxRules, EveryTypeMineAimedAndOther) {
  int known = 0;
  for (const TypeRow& r : ROWS) {
    SCOPED_TRACE(r.type);
    // Adds 1 for each row whose type is in the vocabulary; the three rows at the end of the table
    // must add nothing. One of them is a lower-case spelling, so the match depends on case.
    known += is_prop_event_type(r.type);
    // The two flags are "mine" and "aimed at me", then come the wall-hit intensity and whether the
    // event is for my team.
    EXPECT_EQ(summary(plan_prop_fx(r.type, false, false, 0.72, false)), r.other);
    EXPECT_EQ(summary(plan_prop_fx(r.type, true, false, 0.72, false)), r.mine);
    EXPECT_EQ(summary(plan_prop_fx(r.type, false, true, 0.72, false)), r.aimed);
  }
  // The table has 26 rows, 23 of them known types. The count sees only types that have a row, so
  // it cannot tell that a new type lacks one.
  EXPECT_EQ(known, 23);
  // Mine and aimed at me at once: both columns, the shared one once.
  EXPECT_EQ(summary(plan_prop_fx("MISSILE_FIRE", true, true, 0.72, false)),
            "missile warn sfx:sfx_missile.ogg@1.00/0.92");
  // Both roles ask for the medium vibration and the ring, yet each appears once; the sound and the
  // toast come from the aimed role alone.
  EXPECT_EQ(summary(plan_prop_fx("MISSILE_HIT", true, true, 0.72, false)),
            "haptic:medium ring:target sfx:sfx_hit.ogg toast");
  // The co-op gauge is for the team, whoever filled it.
  for (bool mine : {false, true})
    for (bool aimed : {false, true})
      EXPECT_EQ(summary(plan_prop_fx("COOPER_FULL", mine, aimed, 0.72, true)),
                "sfx:sfx_item_get.ogg callout:callout_cooper_ready");
}

TEST(PropFxRules, CalloutColoursWallStrengthsAndToasts) {
  struct Callout {
    const char* type;
    Color color;
  } callouts[] = {
      {"START_BOOST", {0.25f, 0.96f, 1.0f, 1}},    {"WJET_BOOST", {0.35f, 1.0f, 0.78f, 1}},
      {"AIR_BOOST", {0.45f, 0.92f, 1.0f, 1}},      {"PAD_BOOST", {0.22f, 0.98f, 1.0f, 1}},
      {"TEAM_NITRO", {0.20f, 0.90f, 1.0f, 1}},     {"CWW_BOOST", {1.0f, 0.42f, 0.88f, 1}},
      {"SLIPSTREAM", {0.55f, 0.96f, 1.0f, 1}},     {"AUTO_RESPAWN", {1.0f, 0.84f, 0.28f, 1}},
      {"STUCK_RECOVERY", {0.32f, 0.96f, 1.0f, 1}}, {"PET_BLOCK", {1.0f, 0.88f, 0.22f, 1}}};
  // Planned as mine, because most of these types have a callout only for the racer who caused the
  // event.
  for (const Callout& c : callouts)
    EXPECT_EQ(plan_prop_fx(c.type, true, false, 0.72, false).callout_color, c.color) << c.type;
  // Neither mine nor aimed at me: the team flag alone brings the callout and its colour.
  EXPECT_EQ(plan_prop_fx("COOPER_FULL", false, false, 0.72, true).callout_color,
            (Color{0.25f, 0.96f, 1.0f, 1}));
  // The strength is the intensity held between 0.3 and 1.0, and the shake lasts 0.24 s times that
  // strength. So 0.1 is raised to 0.3 and lasts 0.072 s, while 2.0 and even 1e300 end at 1.0 and
  // 0.24 s.
  struct Wall {
    double intensity, strength, sec;
  } walls[] = {{2.0, 1.0, 0.24},
               {0.1, 0.3, 0.072},
               {0.72, 0.72, 0.1728},
               {-5, 0.3, 0.072},
               {1e300, 1.0, 0.24}};
  for (const Wall& w : walls) {
    const PropFxPlan p = plan_prop_fx("WALL_HIT", true, false, w.intensity, false);
    EXPECT_DOUBLE_EQ(p.shake_intensity, w.strength) << w.intensity;
    EXPECT_NEAR(p.shake_sec, w.sec, 1e-12) << w.intensity;
  }
  // What hit reads in the current language, never as the server's id.
  const struct {
    // The second argument of prop_hit_toast picks English when true and Vietnamese when false. A
    // type without a name of its own, even an empty one, gets the general sentence, so the raw id
    // is not shown.
    const char* type;
    const char *en, *vi;
  } toasts[] = {{"MISSILE_HIT", "!! Hit by MISSILE!", "!! Trúng đòn: TÊN LỬA!"},
                {"BANANA_HIT", "!! Hit by BANANA!", "!! Trúng đòn: VỎ CHUỐI!"},
                {"UFO_SLOW", "!! Hit by UFO!", "!! Trúng đòn: UFO!"},
                {"DEVIL_CURSE", "!! Hit by DEVIL CURSE!", "!! Trúng đòn: LỜI NGUYỀN QUỶ!"},
                {"LASER_ZAP", "!! You were hit!", "!! Bạn bị trúng đòn!"},
                {"", "!! You were hit!", "!! Bạn bị trúng đòn!"}};
  for (const auto& t : toasts) {
    EXPECT_EQ(prop_hit_toast(t.type, true), t.en) << t.type;
    EXPECT_EQ(prop_hit_toast(t.type, false), t.vi) << t.type;
  }
}

}  // namespace
}  // namespace zv

namespace zv::racetest {
namespace {

// Both uids must be in the list the fixture loads, because the tests look up their nodes with
// at(), which throws for a missing key.
constexpr int64_t OTHER = 202, THIRD = 303;

// A race of me and two others, on a page that vibrates (so haptics are recorded), after GO.
class PropFx : public ::testing::Test {
 protected:
  // The page gets its vibration function before the rig is built with the page's address. GO plays
  // a boost sound of its own, so a test that expects another one soon after must first let the
  // repeat limit run out.
  PropFx() {
    page.functions = {"__triggerHaptic"};
    r = std::make_unique<RaceRig>("en", false, &page);
    r->load(race_load("speed", "MAP12", Json(), {ME, OTHER, THIRD}));
    r->feed("S2C_RACE_GO");
  }
  Main& m() { return r->m(); }
  // Fields in extra are written last, so they add to the three basic ones or replace them if the
  // name is the same.
  void event(const std::string& type, int64_t src, int64_t dst, Json extra = Json::object()) {
    Json d = {{"type", type}, {"sourceUid", src}, {"targetUid", dst}};
    for (auto it = extra.begin(); it != extra.end(); ++it) d[it.key()] = it.value();
    r->feed("S2C_PROP_EVENT", d);
  }
  // Returns every vibration since the fixture was built, GO's included, so a caller remembers the
  // earlier size and looks only at what follows it.
  std::vector<std::string> haptics() const {
    std::vector<std::string> out;
    for (const auto& c : page.calls)
      if (c.name == "__triggerHaptic")
        out.push_back(jstr_v(c.args.is_array() ? c.args[0] : Json()));
    return out;
  }
  // A missing label reads as "?" rather than "", so a test that expects no callout fails instead
  // of passing for want of a label.
  std::string callout() { return m().hud.lbl_callout ? m().hud.lbl_callout->text() : "?"; }
  // Quiet state between events: no shake, timers, shields or callout, sound limits run out.
  void settle() {
    // The step comes before the resets, so whatever it leaves running is still zeroed. Its 0.5 s
    // is also longer than a missile's flight of 0.45 s.
    r->step(0.5);
    m().placement.chase.shake_intensity = m().placement.chase.shake_timer = 0;
    m().placement.pitch_rocket(0);
    m().hud.warn_missile(0);
    for (auto& [uid, e] : m().racers.racer_nodes) e.pet_shield_timer = 0;
    if (m().hud.lbl_callout) m().hud.lbl_callout->set_text("");
  }

  // Declared before the rig, which holds its address: members are destroyed in reverse order, so
  // the page outlives the rig.
  platform::FakeHostPage page;
  std::unique_ptr<RaceRig> r;
};

TEST_F(PropFx, TheSceneCarriesOutEveryPlan) {
  // Without the label, callout() would give "?" and every callout check below would fail for the
  // same reason.
  ASSERT_TRUE(m().hud.lbl_callout);
  struct Case {
    const char* who;
    int64_t src, dst;
    // Written out by hand rather than worked out from the uids, so the test also checks how the
    // scene tells the roles apart: my uid as source means mine, as target means aimed at me.
    bool mine, aimed;
  } cases[] = {{"other", OTHER, THIRD, false, false},
               {"mine", ME, OTHER, true, false},
               {"aimed", OTHER, ME, false, true}};
  for (const TypeRow& row : ROWS)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(row.type) + " " + c.who);
      // Must come before the marks below, so that sounds, missiles and particles from its step
      // count as old. The same race serves all 78 events, and only differences from these marks
      // are compared.
      settle();
      const testrig::RigMark sounds = r->rig->mark();
      const size_t calls = r->rig->audio.calls.size();
      const size_t buzz = haptics().size();
      const size_t toasts = r->rig->toasts().size();
      const size_t missiles = m().boost_pads.flying_missiles.size();
      const size_t puffs = m().vfx.vfx_puffs.size();
      event(row.type, c.src, c.dst);
      // The payload carries no intensity and no team, so the scene has to fall back to 0.72 for a
      // wall hit and treat the co-op gauge as not for my team.
      const PropFxPlan p = plan_prop_fx(row.type, c.mine, c.aimed, 0.72, false);
      std::vector<std::string> want_sounds;
      for (const PropFxSound& s : p.sounds) want_sounds.push_back(s.file);
      EXPECT_EQ(r->rig->sounds_since(sounds), want_sounds);
      // Each sound at the plan's pitch and volume: the player's settings just before its play.
      const auto& ac = r->rig->audio.calls;
      size_t played = 0;
      for (size_t i = calls; i < ac.size(); ++i) {
        // Plays beyond the plan's list are skipped here, since the comparison of file names above
        // has already reported them.
        if (ac[i].what != "play" || played >= p.sounds.size()) continue;
        const PropFxSound& want = p.sounds[played++];
        // Impossible values stand for "not found yet": a real pitch is positive and a volume in
        // this mix is below 0 dB. If the scene plays a sound without setting both after this
        // event, one of them stays and the check fails.
        double pitch = -1, db = 1;
        // Walks back from the play to the first call of this event. The decrement sits in the
        // condition, so the unsigned index stops at calls without wrapping, and the first value
        // met is the latest one set.
        for (size_t j = i; j-- > calls;) {
          // Settings of other players may lie in between and say nothing about this sound.
          if (ac[j].player != ac[i].player) continue;
          if (ac[j].what == "pitch" && pitch < 0) pitch = ac[j].value;
          if (ac[j].what == "volume" && db > 0) db = ac[j].value;
        }
        EXPECT_NEAR(pitch, want.pitch, 1e-4) << want.file;
        // The effects mix: the effects volume × 0.78 × the sound's own factor.
        const double linear = m().assets.sfx_volume_linear * 0.78 * want.volume;
        EXPECT_NEAR(db, 20 * std::log10(linear), 1e-3) << want.file;
      }
      const std::vector<std::string> all_buzz = haptics();
      // Takes only the vibrations added by this event: exactly one of the planned strength, or
      // none at all.
      EXPECT_EQ(
          std::vector<std::string>(all_buzz.begin() + static_cast<long>(buzz), all_buzz.end()),
          p.haptic.empty() ? std::vector<std::string>{} : std::vector<std::string>{p.haptic});
      EXPECT_EQ(callout(), p.callout_key.empty() ? "" : m().i18n.t(p.callout_key));
      ASSERT_EQ(r->rig->toasts().size(), toasts + (p.hit_toast ? 1 : 0));
      if (p.hit_toast) {
        EXPECT_EQ(r->last_toast(), prop_hit_toast(row.type, true));
      }
      // No step runs between the event and these checks, so each timer still holds its full length
      // and can be compared exactly.
      EXPECT_DOUBLE_EQ(m().placement.chase.shake_intensity, p.shake_intensity);
      EXPECT_DOUBLE_EQ(m().placement.chase.shake_timer, p.shake_sec);
      EXPECT_DOUBLE_EQ(m().hud.missile_warn_timer(), p.missile_warn_sec);
      EXPECT_EQ(m().boost_pads.flying_missiles.size(), missiles + (p.missile ? 1 : 0));
      // A ring and three sparks (on a desktop), each at the kart the plan names.
      const std::vector<VfxPuff>& all = m().vfx.vfx_puffs;
      // Stops the test on a wrong count, because the loop below takes every particle after the old
      // ones as belonging to this event.
      ASSERT_EQ(all.size(),
                puffs + (p.ring != FxSpot::none ? 1 : 0) + (p.sparks != FxSpot::none ? 3 : 0));
      // No row plans both a ring and sparks, so one place is enough. START_BOOST of mine rings at
      // my kart, while MISSILE_HIT between the others rings at the target, THIRD.
      const int64_t at = (p.ring == FxSpot::me || p.sparks == FxSpot::me) ? ME : c.dst;
      const gfx::Vec3 kart = m().racers.racer_nodes.at(at).root->global_position();
      for (size_t i = puffs; i < all.size(); ++i) {
        const gfx::Vec3 d = all[i].node->global_position() - kart;
        // Height is ignored, as a ring sits 0.16 above its point. A wall spark starts 0.22 behind
        // the kart and 0.38 to the side, about 0.44 away, which is within the 0.6 allowed.
        EXPECT_LT(std::hypot(d.x, d.z), 0.6) << "puff " << i - puffs << " off kart " << at;
      }
      EXPECT_DOUBLE_EQ(m().placement.rocket_pitch_timer(), p.rocket_pitch_sec);
      const RacerNodeEntry& target = m().racers.racer_nodes.at(c.dst);
      EXPECT_DOUBLE_EQ(target.pet_shield_timer, p.pet_shield_sec);
      // The bubble has to show as soon as the event arrives, without waiting for a frame step.
      EXPECT_EQ(target.shield->visible, p.pet_shield_sec > 0);
    }
}

TEST_F(PropFx, WallHitsOnlyRaiseTheShake) {
  // An intensity of 2.0 counts as 1.0, the strongest shake, so the weaker hit that follows has
  // something to lose against.
  event("WALL_HIT", ME, ME, {{"intensity", 2.0}});
  EXPECT_DOUBLE_EQ(m().placement.chase.shake_intensity, 1.0);
  EXPECT_DOUBLE_EQ(m().placement.chase.shake_timer, 0.24);
  // A weaker hit during a stronger shake weakens and shortens nothing.
  event("WALL_HIT", OTHER, ME, {{"intensity", 0.1}});
  EXPECT_DOUBLE_EQ(m().placement.chase.shake_intensity, 1.0);
  EXPECT_DOUBLE_EQ(m().placement.chase.shake_timer, 0.24);
  settle();
  // After the reset the same weak intensity does set the shake, at the lowest strength of 0.3.
  // Being the source is enough, though the target is another racer.
  event("WALL_HIT", ME, OTHER, {{"intensity", 0.1}});
  EXPECT_DOUBLE_EQ(m().placement.chase.shake_intensity, 0.3);
  EXPECT_NEAR(m().placement.chase.shake_timer, 0.072, 1e-12);
  // Another racer's wall hit does not shake my camera.
  settle();
  event("WALL_HIT", OTHER, THIRD, {{"intensity", 1.0}});
  EXPECT_DOUBLE_EQ(m().placement.chase.shake_timer, 0.0);
}

TEST_F(PropFx, AMissileAtMeWarnsThenHitsInVietnamese) {
  m().i18n.set_lang("vi", false);
  const testrig::RigMark from = r->rig->mark();
  event("MISSILE_FIRE", OTHER, ME);
  // Longer than the flight of 0.45 s, so the warning is still showing when the missile arrives;
  // about 0.2 s are left after the step below.
  EXPECT_DOUBLE_EQ(m().hud.missile_warn_timer(), 0.65);
  r->step(0.45);
  EXPECT_LT(m().hud.missile_warn_timer(), 0.65);  // the HUD counts it down
  event("MISSILE_HIT", OTHER, ME);
  EXPECT_EQ(r->rig->sounds_since(from),
            (std::vector<std::string>{"sfx_missile.ogg", "sfx_hit.ogg"}));
  EXPECT_EQ(r->last_toast(), "!! Trúng đòn: TÊN LỬA!");
  // A wall hit at the same moment sounds no second hit.
  event("WALL_HIT", ME, ME);
  // The plan for a wall hit does include the hit sound, but the same file has just played and the
  // repeat limit holds it back. The shake is not limited and still starts.
  EXPECT_EQ(r->rig->sounds_since(from).size(), 2u);
  EXPECT_GT(m().placement.chase.shake_timer, 0.0);
}

TEST_F(PropFx, APetBlockShowsTheBubbleForItsTimeThenHidesIt) {
  RacerNodeEntry& e = m().racers.racer_nodes.at(OTHER);
  ASSERT_TRUE(e.shield);
  EXPECT_FALSE(e.shield->visible);
  event("PET_BLOCK", THIRD, OTHER);
  EXPECT_TRUE(e.shield->visible);
  EXPECT_EQ(callout(), "");  // not mine, not at me
  // The two steps bracket the bubble's time: it must last longer than 0.8 s and be over by 1.0 s.
  r->step(0.8);
  EXPECT_TRUE(e.shield->visible);
  r->step(0.2);
  EXPECT_FALSE(e.shield->visible);
}

TEST_F(PropFx, TheCoopGaugeIsForMyTeamBlueByDefault) {
  struct Step {
    Json my_team;  // null: no team in my record
    const char* event_team;
    bool shown;
  } steps[] = {{Json(), "blue", true},
               {Json(), "red", false},
               {Json(), "", false},
               {"red", "red", true},
               {"red", "blue", false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.event_team) + " for " + s.my_team.dump());
    settle();
    Json me = racer(ME);
    // For a null the key is left out of the record altogether, rather than sent with a null value.
    if (!s.my_team.is_null()) me["team"] = s.my_team;
    r->feed("S2C_RACE_SNAPSHOT", {{"racers", Json::array({me})}});
    // Source and target are both other racers, so the team is the only thing that can bring up the
    // callout.
    event("COOPER_FULL", OTHER, THIRD, {{"team", s.event_team}});
    EXPECT_EQ(callout(), s.shown ? m().i18n.t("callout_cooper_ready") : "");
  }
}

TEST_F(PropFx, RacersNotInTheRaceLeaveOutOnlyTheirKartsParts) {
  const testrig::RigMark from = r->rig->mark();
  // Uid 999 is not in the loaded race. The event is still mine by its source, so only the part
  // that needs the target's kart drops out.
  event("PET_BLOCK", ME, 999);  // no such racer: no bubble, but my callout and sound
  EXPECT_EQ(callout(), m().i18n.t("callout_pet_guard"));
  event("MISSILE_FIRE", 999, ME);  // no shooter: no flight, but the warning and its sound
  EXPECT_TRUE(m().boost_pads.flying_missiles.empty());
  EXPECT_DOUBLE_EQ(m().hud.missile_warn_timer(), 0.65);
  r->step(0.2);  // past the repeat limit of GO's own boost sound
  // A target of 0 names no racer, and a boost needs none: the source alone makes it mine.
  event("START_BOOST", ME, 0);
  EXPECT_DOUBLE_EQ(m().placement.rocket_pitch_timer(), 0.75);
  EXPECT_EQ(r->rig->sounds_since(from),
            (std::vector<std::string>{"sfx_item_get.ogg", "sfx_missile.ogg", "sfx_nitro.ogg"}));
}

TEST_F(PropFx, MalformedPayloadsNeverCrash) {
  // Raw text, because some of these cannot be built as a Json object first: the last one has the
  // key "type" twice. Others hold numbers outside the range of a 64-bit uid, or the wrong kind of
  // value for a field.
  const char* frames[] = {
      R"({"op":"S2C_PROP_EVENT","d":null})",
      R"({"op":"S2C_PROP_EVENT","d":[1,2,3]})",
      R"({"op":"S2C_PROP_EVENT","d":"MISSILE_FIRE"})",
      R"({"op":"S2C_PROP_EVENT","d":{}})",
      R"({"op":"S2C_PROP_EVENT","d":{"type":7,"sourceUid":101}})",
      R"({"op":"S2C_PROP_EVENT","d":{"type":"MISSILE_FIRE","sourceUid":"101","targetUid":[202]}})",
      R"({"op":"S2C_PROP_EVENT","d":{"type":"MISSILE_HIT","sourceUid":1e300,"targetUid":-1e300}})",
      R"({"op":"S2C_PROP_EVENT","d":{"type":"WALL_HIT","sourceUid":18446744073709551615,"targetUid":-9223372036854775808,"intensity":"big"}})",
      R"({"op":"S2C_PROP_EVENT","d":{"type":"WALL_HIT","sourceUid":101,"targetUid":101,"intensity":1e308}})",
      R"({"op":"S2C_PROP_EVENT","d":{"type":"KART_BUMP","sourceUid":101.9,"targetUid":true}})",
      R"({"op":"S2C_PROP_EVENT","d":{"type":"PET_BLOCK","sourceUid":null,"targetUid":{"uid":202}}})",
      R"({"op":"S2C_PROP_EVENT","d":{"type":"COOPER_FULL","team":{"blue":true}}})",
      R"({"op":"S2C_PROP_EVENT","d":{"type":"BANANA_HIT","sourceUid":202,"targetUid":101,"type":"UFO_SLOW"}})",
  };
  for (const char* f : frames) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(r->rig->feed_text(f));
    // Runs a frame after each payload, so that anything it managed to start is also updated once.
    r->step(0.05);
  }
  // The wall hit whose strength reads as a number shakes at most fully.
  EXPECT_LE(m().placement.chase.shake_intensity, 1.0);
  // Before any race an item event belongs to no race: nothing plays, nothing is built.
  RaceRig fresh;
  // This rig has had no race loaded, so there are no racer nodes. Both events name me, one as
  // target and one as source, and would give a sound in a race.
  const testrig::RigMark from = fresh.rig->mark();
  fresh.feed("S2C_PROP_EVENT", {{"type", "MISSILE_HIT"}, {"sourceUid", 5}, {"targetUid", ME}});
  fresh.feed("S2C_PROP_EVENT", {{"type", "KART_BUMP"}, {"sourceUid", ME}, {"targetUid", 5}});
  EXPECT_EQ(fresh.last_toast(), "");
  EXPECT_TRUE(fresh.rig->sounds_since(from).empty());
}

}  // namespace
}  // namespace zv::racetest
