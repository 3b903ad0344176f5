// Audio on the recording device with a driven clock: gaps, the pool, pitch clamps, levels in dB,
// the unlock and the engine's targets. The sounds are the build's generated files.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/assets/asset_test_util.h"

namespace zv {
namespace {

using testing_assets::AssetRig;

// Linear factors are multiplied first and turned into decibels once: 0.65 * 0.56 = 0.364 gives
// about -8.78 dB. Zero would give minus infinity, so the tests compare a muted player with a
// literal -80 instead.
float db(float x) { return 20.0f * std::log10(x); }

// Each test gets its own rig and manager. What played is judged from the device's log of calls, so
// tests that care only about later calls clear that log after their setup.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.use_generated = true;
    mgr = rig.make();
  }
  // Moves the clock and the device's playback on together.
  void advance_ms(uint64_t ms) {
    // Gaps are measured on the clock, but whether a player is still busy depends on the device.
    // Moving only one of them would let a sound outlast its real length or a gap never end.
    rig.clock.advance_msec(ms);
    rig.audio.update(double(ms) / 1000.0);
  }
  size_t plays_on(audio::PlayerId p) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise. Clearing the call log also sets this
    // count back to zero.
    for (const auto& c : rig.audio.calls_of("play")) n += c.player == p.index;
    return n;
  }
  // Drift, music and engine sounds have players of their own, so they do not show up in this sum.
  size_t pool_plays() const {
    size_t n = 0;
    for (int i = 0; i < AssetMgr::SFX_POOL_SIZE; ++i) n += plays_on(mgr->pool_player(i));
    return n;
  }
  // Declared before mgr and so destroyed after it: the manager works through the rig's clock and
  // audio device until its own end.
  AssetRig rig;
  std::unique_ptr<AssetMgr> mgr;
};

// One file with the times it is asked for and the times it should be heard. Both lists count
// milliseconds from the start of the test.
struct GapCase {
  const char* name;
  const char* file;
  float pitch;
  std::vector<uint64_t> request_ms;
  std::vector<uint64_t> played_ms;
};

class GapTest : public AudioTest, public ::testing::WithParamInterface<GapCase> {};

// Whether a request was heard is read from the play count before and after it, on the drift player
// for the drift sound and over the whole pool for the others.
TEST_P(GapTest, RequestsInsideTheGapAreDropped) {
  const GapCase& c = GetParam();
  const bool drift = std::string(c.file) == "sfx_drift.ogg";
  std::vector<uint64_t> played;
  uint64_t now = 0;
  for (uint64_t t : c.request_ms) {
    // The difference is unsigned, so request_ms has to be in ascending order; a smaller time after
    // a larger one would wrap to a huge step.
    advance_ms(t - now);
    now = t;
    size_t before = drift ? plays_on(mgr->drift_player()) : pool_plays();
    mgr->play_sfx(c.file, c.pitch);
    size_t after = drift ? plays_on(mgr->drift_player()) : pool_plays();
    if (after > before) played.push_back(t);
  }
  EXPECT_EQ(played, c.played_ms);
}

// Hit: 300 falls inside the 450 ms gap, and 500 plays because the dropped request did not restart
// it. Generic: if rejects restarted the gap, requests 100 ms apart would never get past 160 ms and
// only the first would play. Drift: 1200 is just 250 ms after the busy request at 950 and is
// dropped, while 1900 is 950 ms after it and plays.
INSTANTIATE_TEST_SUITE_P(
    Files, GapTest,
    ::testing::Values(GapCase{"hit_450ms", "sfx_hit.ogg", 1.0f, {0, 300, 500}, {0, 500}},
                      GapCase{"generic_160ms_rejects_do_not_restart",
                              "sfx_win.ogg",
                              1.0f,
                              {0, 100, 200, 300, 400, 500, 600},
                              {0, 200, 400, 600}},
                      // At pitch 0.85 the 0.85 s drift sound plays for 1 s: the request at 950 ms
                      // finds the player busy and is dropped, yet it restarts the 900 ms gap.
                      GapCase{"drift_busy_still_restarts_gap",
                              "sfx_drift.ogg",
                              0.85f,
                              {0, 950, 1200, 1900},
                              {0, 1900}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, PoolTakesPlayersInTurnAndCutsOffTheOldest) {
  // The 3.8 s countdown keeps every player busy; requests 200 ms apart pass the gap.
  for (int i = 0; i < 7; ++i) {
    // Read before the play, the cursor names the player the next effect will take: 0 to 5, then 0
    // again for the seventh.
    EXPECT_EQ(mgr->pool_cursor(), i % 6);
    mgr->play_sfx("sfx_countdown.ogg");
    advance_ms(200);
  }
  // Seven effects on six players leave the cursor at 7 % 6 = 1.
  EXPECT_EQ(mgr->pool_cursor(), 1);
  EXPECT_EQ(plays_on(mgr->pool_player(0)), 2u) << "the seventh effect reused the first player";
  for (int i = 1; i < 6; ++i) {
    EXPECT_EQ(plays_on(mgr->pool_player(i)), 1u);
    EXPECT_TRUE(rig.audio.is_playing(mgr->pool_player(i)));
  }
  // The clock stands at 1400 ms. Player 0 was restarted at 1200, so it is 0.2 s in; player 1 began
  // at 200 and is 1.2 s in, well short of the 3.8 s length.
  EXPECT_NEAR(rig.audio.position_sec(mgr->pool_player(0)), 0.2, 0.01) << "restarted";
  EXPECT_NEAR(rig.audio.position_sec(mgr->pool_player(1)), 1.2, 0.01) << "still playing on";
  EXPECT_FALSE(rig.audio.loop(mgr->pool_player(0)));
}

// Three ranges apply: 0.75 to 1.45 for pool effects, 0.85 to 1.25 for the drift sound and 0.75 to
// 1.35 for music. The nitro row lies inside its range and must come through unchanged.
TEST_F(AudioTest, PitchesAreClamped) {
  struct Case {
    const char* file;
    float asked, want;
    bool drift;
  };
  const Case cases[] = {{"sfx_win.ogg", 0.1f, 0.75f, false},
                        {"sfx_item_get.ogg", 3.0f, 1.45f, false},
                        {"sfx_nitro.ogg", 1.2f, 1.2f, false},
                        {"sfx_drift.ogg", 0.5f, 0.85f, true},
                        {"sfx_drift.ogg", 2.0f, 1.25f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.asked));
    // The player has to be looked up before the call, because play_sfx moves the cursor on and
    // pool_cursor() would then name the next one.
    audio::PlayerId p = c.drift ? mgr->drift_player() : mgr->pool_player(mgr->pool_cursor());
    mgr->play_sfx(c.file, c.asked);
    EXPECT_FLOAT_EQ(rig.audio.pitch(p), c.want);
    advance_ms(2000);  // past every gap and sound
  }
  mgr->play_bgm("bgm_lobby_1.ogg");
  mgr->set_bgm_pitch(2.0f);
  EXPECT_FLOAT_EQ(rig.audio.pitch(mgr->music_player()), 1.35f);
  mgr->set_bgm_pitch(0.1f);
  EXPECT_FLOAT_EQ(rig.audio.pitch(mgr->music_player()), 0.75f);
  // The pitch was left at 0.75 just above, so reading 1.0 here can come only from the change of
  // track.
  mgr->play_bgm("bgm_race_1.ogg");
  EXPECT_FLOAT_EQ(rig.audio.pitch(mgr->music_player()), 1.0f) << "a new track resets the pitch";
}

// An effect's level is the effects volume (0.85 by default) times a factor for the file times the
// volume passed in. For the first call that is 0.85 * 0.78 * 0.5 = 0.3315, about -9.6 dB.
TEST_F(AudioTest, EffectLevelsInDecibels) {
  mgr->play_sfx("sfx_win.ogg", 1.0f, 0.5f);
  EXPECT_NEAR(rig.audio.volume_db(mgr->pool_player(0)), db(0.85f * 0.78f * 0.5f), 1e-3);
  mgr->play_sfx("sfx_drift.ogg");
  EXPECT_NEAR(rig.audio.volume_db(mgr->drift_player()), db(0.85f * 0.44f), 1e-3);
  mgr->play_sfx("sfx_hit.ogg", 1.0f, 0.0f);
  // The hit lands on player 1: the win sound took player 0, and the drift sound in between did not
  // use up a pool player. A level of 0.001 is 20 * log10(0.001) = -60 dB, still distinct from the
  // muted -80.
  EXPECT_NEAR(rig.audio.volume_db(mgr->pool_player(1)), -60.0f, 1e-3) << "the 0.001 floor";

  // Values outside 0 to 1 are clamped, so 2 becomes 1 and -1 becomes 0.
  mgr->set_volumes(2.0f, -1.0f);
  EXPECT_FLOAT_EQ(mgr->bgm_volume_linear, 1.0f);
  EXPECT_FLOAT_EQ(mgr->sfx_volume_linear, 0.0f);
  // The new volume reaches the players at once, including those that have not played anything yet.
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(rig.audio.volume_db(mgr->pool_player(i)), -80.0f);
  EXPECT_FLOAT_EQ(rig.audio.volume_db(mgr->drift_player()), -80.0f);
  rig.audio.calls.clear();
  // Five seconds clear the gap left by the first win sound, so the silence below is due to the
  // muting and not to a dropped request.
  advance_ms(5000);
  mgr->play_sfx("sfx_win.ogg");
  EXPECT_TRUE(rig.audio.calls_of("play").empty()) << "muted effects play nothing";
}

TEST_F(AudioTest, MusicKeepsOneLevelWhicheverCallSetItLast) {
  const float level = db(0.65f * 0.56f);  // the music plays at 0.56 of the music volume
  mgr->play_bgm("bgm_lobby_1.ogg");
  EXPECT_NEAR(rig.audio.volume_db(mgr->music_player()), level, 1e-3);
  EXPECT_TRUE(rig.audio.loop(mgr->music_player()));
  // These are the default volumes, so the level must stay what play_bgm set on its own.
  mgr->set_volumes(0.65f, 0.85f);
  EXPECT_NEAR(rig.audio.volume_db(mgr->music_player()), level, 1e-3);
  mgr->play_bgm("bgm_race_1.ogg");
  EXPECT_NEAR(rig.audio.volume_db(mgr->music_player()), level, 1e-3);
  mgr->set_volumes(0.0f, 0.85f);
  EXPECT_FLOAT_EQ(rig.audio.volume_db(mgr->music_player()), -80.0f);
  // Starting a track while muted must not bring back an audible level.
  mgr->play_bgm("bgm_lobby_1.ogg");
  EXPECT_FLOAT_EQ(rig.audio.volume_db(mgr->music_player()), -80.0f) << "muted everywhere";
}

TEST_F(AudioTest, OnlyThePlayingTrackStaysDecoded) {
  const audio::PlayerId music = mgr->music_player();
  mgr->play_bgm("bgm_lobby_1.ogg");
  // The id is kept so that the sound can still be asked about after it is freed; its frame count
  // then reads 0.
  const audio::SoundId lobby = rig.audio.stream_of(music);
  mgr->play_bgm("bgm_lobby_1.ogg");
  EXPECT_TRUE(rig.audio.calls_of("free").empty()) << "the same track again is kept";
  // An effect is loaded before the track changes, to show at the end that freeing music leaves
  // cached effects alone.
  mgr->play_sfx("sfx_win.ogg");
  mgr->play_bgm("bgm_race_1.ogg");
  ASSERT_EQ(rig.audio.calls_of("free").size(), 1u);
  EXPECT_EQ(rig.audio.calls_of("free")[0].sound, "bgm_lobby_1.ogg");
  EXPECT_EQ(rig.audio.sound_info(lobby).frames, 0) << "the lobby's track is freed in a race";
  EXPECT_TRUE(rig.audio.is_playing(music));
  // Going back frees the race track in turn, so the count of free calls rises by one with each
  // real change of track.
  mgr->play_bgm("bgm_lobby_1.ogg");
  ASSERT_EQ(rig.audio.calls_of("free").size(), 2u);
  EXPECT_EQ(rig.audio.calls_of("free")[1].sound, "bgm_race_1.ogg");
  EXPECT_TRUE(rig.audio.is_playing(music)) << "decoded again on the way back";
  EXPECT_GT(rig.audio.sound_info(rig.audio.stream_of(music)).frames, 0);
  EXPECT_TRUE(rig.audio.stream_of(mgr->pool_player(0)).is_valid()) << "effects stay cached";
}

// The name is recorded even when nothing could be loaded, so current_bgm() tells what was asked
// for and not what is heard.
TEST_F(AudioTest, MissingMusicIsStillTheCurrentFile) {
  mgr->play_bgm("bgm_nope.ogg");
  EXPECT_EQ(mgr->current_bgm(), "bgm_nope.ogg");
  EXPECT_TRUE(rig.audio.calls_of("play").empty());
  mgr->play_bgm("../data/game_catalog.json");
  EXPECT_TRUE(rig.audio.calls_of("play").empty()) << "a file name cannot leave assets/audio";
}

TEST_F(AudioTest, NativeFirstPressLeavesPlayingMusicAlone) {
  mgr->play_bgm("bgm_lobby_1.ogg");
  advance_ms(3000);
  // The play from play_bgm is removed from the log, so anything found after the presses was caused
  // by them.
  rig.audio.calls.clear();
  mgr->unlock_audio_on_input();
  mgr->unlock_audio_on_input();
  EXPECT_TRUE(rig.audio.calls_of("play").empty());
  // A restart would have put the position back to 0.
  EXPECT_NEAR(rig.audio.position_sec(mgr->music_player()), 3.0, 0.01);
  // The player is stopped on the device directly, without telling the manager, so the next press
  // has to notice it from the player's own state.
  rig.audio.stop(mgr->music_player());
  mgr->unlock_audio_on_input();
  EXPECT_EQ(plays_on(mgr->music_player()), 1u) << "stopped music starts again on a press";
}

// On the web the first press plays the track again even though play_bgm already started it. After
// that, presses behave as on native.
TEST(AudioWebTest, FirstPressStartsTheMusicUnlessMuted) {
  AssetRig rig;
  rig.use_generated = true;
  auto mgr = rig.make(/*native=*/false);
  mgr->play_bgm("bgm_lobby_1.ogg");
  rig.audio.calls.clear();
  mgr->unlock_audio_on_input();
  ASSERT_EQ(rig.audio.calls_of("play").size(), 1u);
  EXPECT_NEAR(rig.audio.volume_db(mgr->music_player()), db(0.65f * 0.56f), 1e-3);
  rig.audio.calls.clear();
  mgr->unlock_audio_on_input();
  EXPECT_TRUE(rig.audio.calls_of("play").empty()) << "later presses only resume stopped music";

  // A second manager is needed because the first has already used up its first press.
  auto muted = rig.make(false);
  muted->set_volumes(0.0f, 0.5f);
  muted->play_bgm("bgm_lobby_1.ogg");
  rig.audio.calls.clear();
  muted->unlock_audio_on_input();
  EXPECT_TRUE(rig.audio.calls_of("play").empty());
}

// The volumes are 0.65 and 0.005. The quiet one is above zero yet still too low for a press to
// start the music, so the threshold is not simply a test for silence.
struct UnlockCase {
  const char* name;
  bool native;
  float music_volume;
  bool stopped;     // the music was stopped before the press
  bool want_play;   // the press starts the music player
  bool want_fresh;  // ... with the stream given again (the web's first press)
};

class UnlockTest : public ::testing::TestWithParam<UnlockCase> {};

// A press never touches the music pitch: only a new track resets it.
TEST_P(UnlockTest, PressStartsMusicAboveTheThreshold) {
  const UnlockCase& c = GetParam();
  AssetRig rig;
  rig.use_generated = true;
  auto mgr = rig.make(c.native);
  mgr->set_volumes(c.music_volume, 0.85f);
  mgr->play_bgm("bgm_lobby_1.ogg");
  // A pitch other than 1.0 makes a reset visible, both in the value and as a recorded pitch call.
  mgr->set_bgm_pitch(1.06f);
  if (c.stopped) rig.audio.stop(mgr->music_player());
  // Cleared last, so that the stream, play and pitch calls of the setup are not mistaken for the
  // press's own.
  rig.audio.calls.clear();
  mgr->unlock_audio_on_input();
  EXPECT_EQ(rig.audio.calls_of("play").size(), c.want_play ? 1u : 0u);
  EXPECT_EQ(rig.audio.calls_of("stream").size(), c.want_fresh ? 1u : 0u);
  EXPECT_TRUE(rig.audio.calls_of("pitch").empty());
  EXPECT_FLOAT_EQ(rig.audio.pitch(mgr->music_player()), 1.06f);
  if (c.want_play) {
    EXPECT_NEAR(rig.audio.volume_db(mgr->music_player()), db(c.music_volume * 0.56f), 1e-3);
  }
}

// The web's first press starts music that was not stopped and sets its stream anew; native starts
// only stopped music and keeps the stream it has. Quiet music stays untouched on both.
INSTANTIATE_TEST_SUITE_P(
    Presses, UnlockTest,
    ::testing::Values(UnlockCase{"web_first_press", false, 0.65f, false, true, true},
                      UnlockCase{"web_first_press_quiet_music", false, 0.005f, false, false, false},
                      UnlockCase{"native_stopped_music_resumes", true, 0.65f, true, true, false},
                      UnlockCase{"native_stopped_quiet_music", true, 0.005f, true, false, false},
                      UnlockCase{"native_playing_music", true, 0.65f, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The pitch and mix the engine should settle at. The mix is still multiplied by the effects volume
// before it becomes a level.
struct EngineCase {
  const char* name;
  float speed;
  const char* boost;
  float pitch, mix;
};

class EngineTest : public AudioTest, public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineTest, AimsAtPitchAndMixOfSpeedAndBoost) {
  const EngineCase& c = GetParam();
  // No start_engine_loop() comes first: the update starts the looping player by itself.
  mgr->update_engine_rpm(c.speed, c.boost, 1.0f);  // a whole second reaches the target
  EXPECT_TRUE(rig.audio.is_playing(mgr->engine_player()));
  EXPECT_TRUE(rig.audio.loop(mgr->engine_player()));
  EXPECT_NEAR(mgr->engine_pitch(), c.pitch, 1e-4);
  EXPECT_NEAR(rig.audio.pitch(mgr->engine_player()), c.pitch, 1e-4);
  EXPECT_NEAR(rig.audio.volume_db(mgr->engine_player()), db(0.85f * c.mix), 1e-3);
}

// Without a boost both values follow speed / 285, held to 0 to 1, so 400 equals top speed and -50
// equals standstill. The nitro boosts and CWW fix the pitch at 1.52 and add 0.10 to the mix: half
// speed gives 0.36 + 0.5 * 0.20 + 0.10 = 0.56. MINI adds 0.05, and an unknown boost counts as
// none.
INSTANTIATE_TEST_SUITE_P(Targets, EngineTest,
                         ::testing::Values(EngineCase{"standstill", 0, "", 0.76f, 0.36f},
                                           EngineCase{"top_speed", 285, "", 1.38f, 0.56f},
                                           EngineCase{"beyond_top_speed", 400, "", 1.38f, 0.56f},
                                           EngineCase{"nitro", 300, "NITRO", 1.52f, 0.66f},
                                           EngineCase{"team_nitro_half", 142.5f, "TEAM_NITRO",
                                                      1.52f, 0.56f},
                                           EngineCase{"cww", 0, "CWW", 1.52f, 0.46f},
                                           EngineCase{"mini_standstill", 0, "MINI", 1.44f, 0.41f},
                                           EngineCase{"unknown_mode", 0, "TURBO", 0.76f, 0.36f},
                                           EngineCase{"reverse_speed", -50, "", 0.76f, 0.36f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, EngineEasesStopsAndMutes) {
  mgr->start_engine_loop();
  EXPECT_FLOAT_EQ(rig.audio.pitch(mgr->engine_player()), 0.76f);
  EXPECT_NEAR(rig.audio.volume_db(mgr->engine_player()), db(0.85f * 0.36f), 1e-3);
  mgr->update_engine_rpm(285, "", 0.05f);
  // From 0.76 towards 1.38 is a distance of 0.62, and 0.05 s covers 0.45 of it: 0.76 + 0.279 =
  // 1.039.
  EXPECT_NEAR(mgr->engine_pitch(), 0.76f + 0.62f * 0.45f, 1e-4);
  mgr->set_volumes(0.65f, 0.5f);
  // The mix eases more slowly than the pitch: it has covered 0.4 of the way from 0.36 to 0.56,
  // which gives 0.44. The new volume applies to that eased mix, not to the target.
  EXPECT_NEAR(rig.audio.volume_db(mgr->engine_player()), db(0.5f * 0.44f), 1e-3);
  mgr->stop_engine_loop();
  EXPECT_FALSE(rig.audio.is_playing(mgr->engine_player()));
  const float stopped_level = rig.audio.volume_db(mgr->engine_player());
  mgr->set_volumes(0.65f, 0.2f);
  EXPECT_FLOAT_EQ(rig.audio.volume_db(mgr->engine_player()), stopped_level)
      << "the sliders leave a stopped engine alone";
  // Muting silences the engine but does not keep it from running, unlike effects, which are not
  // played at all when muted.
  mgr->set_volumes(0.65f, 0.0f);
  mgr->update_engine_rpm(100, "NITRO", 0.1f);
  EXPECT_TRUE(rig.audio.is_playing(mgr->engine_player())) << "a later update starts it again";
  EXPECT_FLOAT_EQ(rig.audio.volume_db(mgr->engine_player()), -80.0f);
  EXPECT_EQ(rig.audio.calls_of("stream").size(), 1u) << "the engine stream is loaded once";
}

TEST(AudioMissingTest, NoEngineFileMeansNoEngine) {
  AssetRig rig;  // no packaged files at all
  auto mgr = rig.make();
  // Several frames are needed to show that the failed load is remembered; a single update could
  // not tell it from a retry.
  for (int frame = 0; frame < 3; ++frame) mgr->update_engine_rpm(100, "", 0.1f);
  mgr->play_sfx("sfx_hit.ogg");
  EXPECT_TRUE(rig.audio.calls_of("play").empty());
  size_t engine_reads = 0;
  for (const std::string& r : rig.reads) engine_reads += r == "assets/audio/sfx_engine.ogg";
  EXPECT_EQ(engine_reads, 1u) << "a missing engine sound is not looked for on every frame";
}

}  // namespace
}  // namespace zv
