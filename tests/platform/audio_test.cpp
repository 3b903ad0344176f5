// Audio: OGG decoding, the recording device's clock (pitch, loop, end) and the OpenAL device on
// the null driver and with no device at all.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <thread>

#include "engine/audio/recording_audio.h"
#include "platform/audio_ogg_encoder.h"

namespace zv::audio {
namespace {

constexpr int RATE = 44100;
constexpr int HALF_SECOND = RATE / 2;

struct DecodeCase {
  const char* name;
  int frames, rate, channels;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class AudioDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(AudioDecode, KeepsLengthRateAndChannels) {
  const DecodeCase& c = GetParam();
  RecordingAudio dev;
  SoundId s = dev.load_ogg(test::encode_tone_ogg(c.frames, c.rate, c.channels), "tone.ogg");
  ASSERT_TRUE(s.is_valid());
  SoundInfo info = dev.sound_info(s);
  EXPECT_EQ(info.frames, c.frames);
  EXPECT_EQ(info.sample_rate, c.rate);
  EXPECT_EQ(info.channels, c.channels);
}

INSTANTIATE_TEST_SUITE_P(Clips, AudioDecode,
                         ::testing::Values(DecodeCase{"mono_44k_half_second", HALF_SECOND, RATE, 1},
                                           DecodeCase{"stereo_22k", 30000, 22050, 2},
                                           DecodeCase{"mono_48k_tiny", 700, 48000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioDecodeErrors, RefusesWhatIsNotVorbis) {
  RecordingAudio dev;
  std::string ogg = test::encode_tone_ogg(HALF_SECOND);
  EXPECT_FALSE(dev.load_ogg("", "empty.ogg").is_valid());
  EXPECT_FALSE(dev.load_ogg("OggS not really a stream at all", "junk.ogg").is_valid());
  EXPECT_FALSE(dev.load_ogg(ogg.substr(0, 60), "cut.ogg").is_valid());
  std::string garbled = ogg;
  for (size_t i = 0; i < 400 && i < garbled.size(); ++i) garbled[i] = char(i * 37);
  EXPECT_FALSE(dev.load_ogg(garbled, "garbled.ogg").is_valid());
}

// Damage anywhere in a real stream (cut short, bytes flipped in the headers or the audio packets,
// a run zeroed) never crashes the decoder: the sound is refused, or decodes to no more than the
// clip held, and the device keeps working.
TEST(AudioDecodeErrors, SurvivesDamageAnywhereInTheStream) {
  RecordingAudio dev;
  const std::string ogg = test::encode_tone_ogg(HALF_SECOND, RATE, 2);
  ASSERT_GT(ogg.size(), 1000u);
  std::vector<std::string> damaged;
  for (size_t cut = 1; cut < ogg.size(); cut += ogg.size() / 23 + 1)
    damaged.push_back(ogg.substr(0, cut));
  uint32_t rng = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string d = ogg;
    for (int k = 0; k < 1 + round % 8; ++k) {
      rng = rng * 1103515245u + 12345u;
      d[(rng >> 8) % d.size()] ^= char(1u << ((rng >> 4) % 8));
    }
    damaged.push_back(std::move(d));
  }
  for (size_t at = 0; at + 64 <= ogg.size(); at += ogg.size() / 11) {
    std::string d = ogg;
    std::fill(d.begin() + long(at), d.begin() + long(at + 64), '\0');
    damaged.push_back(std::move(d));
  }
  for (const std::string& d : damaged) {
    SoundId s = dev.load_ogg(d, "damaged.ogg");
    if (s.is_valid()) {
      EXPECT_LE(dev.sound_info(s).frames, int64_t(HALF_SECOND) + 4096);
    }
  }
  EXPECT_TRUE(dev.load_ogg(ogg, "intact.ogg").is_valid());
}

// Steps the device the way the game does: one update per frame at 60 Hz.
void run_frames(AudioDevice& dev, int frames) {
  for (int i = 0; i < frames; ++i) dev.update(1.0 / 60.0);
}

TEST(RecordingAudio, LoopedAtPitchOneAndAHalfRendersTheRightFrameCount) {
  RecordingAudio dev;
  SoundId s = dev.load_ogg(test::encode_tone_ogg(HALF_SECOND), "bgm_lobby_1.ogg");
  ASSERT_TRUE(s.is_valid());
  PlayerId p = dev.make_player();
  dev.set_stream(p, s);
  dev.set_loop(p, true);
  dev.set_pitch(p, 1.5f);
  dev.set_volume_db(p, -6.0f);
  dev.play(p);
  run_frames(dev, 126);  // 2.1 s: 4.2 passes through the half-second clip at 1.5x

  EXPECT_TRUE(dev.is_playing(p));
  EXPECT_EQ(dev.frames_rendered(p), int64_t(2.1 * RATE * 1.5 + 0.5));  // 138915
  EXPECT_NEAR(dev.position_sec(p), 0.15, 1e-6);  // 138915 mod 22050 = 6615 frames

  std::vector<std::string> whats;
  for (const AudioCall& c : dev.calls) whats.push_back(c.what);
  EXPECT_EQ(whats, (std::vector<std::string>{"stream", "loop", "pitch", "volume", "play"}));
  EXPECT_EQ(dev.calls[0].sound, "bgm_lobby_1.ogg");
  EXPECT_EQ(dev.calls[2].value, 1.5);
  EXPECT_EQ(dev.calls[3].value, -6.0);
}

TEST(RecordingAudio, NonLoopingPlayerStopsAtItsEnd) {
  RecordingAudio dev;
  SoundId s = dev.load_ogg(test::encode_tone_ogg(HALF_SECOND), "sfx_win.ogg");
  PlayerId p = dev.make_player();
  dev.set_stream(p, s);
  dev.set_pitch(p, 1.5f);
  dev.play(p, 0.25f);  // a quarter second left, read at 1.5x: gone after 1/6 s
  run_frames(dev, 9);
  EXPECT_TRUE(dev.is_playing(p));
  run_frames(dev, 2);
  EXPECT_FALSE(dev.is_playing(p));
  EXPECT_EQ(dev.frames_rendered(p), HALF_SECOND / 2);
  EXPECT_EQ(dev.position_sec(p), 0.0);
  run_frames(dev, 60);
  EXPECT_EQ(dev.frames_rendered(p), HALF_SECOND / 2) << "a stopped player renders nothing";

  // Restarting plays from the start; a new stream stops the player.
  dev.play(p);
  EXPECT_TRUE(dev.is_playing(p));
  dev.set_stream(p, s);
  EXPECT_FALSE(dev.is_playing(p));
}

TEST(RecordingAudio, ClampsPitchAndIgnoresStaleIds) {
  RecordingAudio dev;
  PlayerId p = dev.make_player();
  dev.set_pitch(p, 10.0f);
  EXPECT_EQ(dev.pitch(p), 4.0f);
  dev.set_pitch(p, 0.0f);
  EXPECT_FLOAT_EQ(dev.pitch(p), 0.01f);
  dev.set_pitch(p, std::nanf(""));
  EXPECT_EQ(dev.pitch(p), 1.0f);
  dev.play(p);  // no stream: nothing plays
  EXPECT_FALSE(dev.is_playing(p));

  PlayerId stale{7, 1}, forged{0, 9};
  dev.play(stale);
  dev.set_stream(forged, SoundId{3, 1});
  EXPECT_FALSE(dev.is_playing(stale));
  EXPECT_FALSE(dev.stream_of(forged).is_valid());
  EXPECT_EQ(dev.sound_info(SoundId{3, 1}).frames, 0);
}

TEST(AudioLevels, DecibelsToGain) {
  EXPECT_FLOAT_EQ(db_to_gain(0.0f), 1.0f);
  EXPECT_NEAR(db_to_gain(-6.0f), 0.501187f, 1e-5);
  EXPECT_NEAR(db_to_gain(-20.0f), 0.1f, 1e-6);
  EXPECT_GT(db_to_gain(-79.9f), 0.0f);
  EXPECT_EQ(db_to_gain(-80.0f), 0.0f);
  EXPECT_EQ(db_to_gain(-200.0f), 0.0f);
  EXPECT_EQ(db_to_gain(std::nanf("")), 0.0f);
}

// The same game-side behaviour whether or not OpenAL found an output.
void expect_tracks_players(AudioDevice& dev, bool real_time) {
  SoundId loop_s = dev.load_ogg(test::encode_tone_ogg(HALF_SECOND), "engine.ogg");
  SoundId short_s = dev.load_ogg(test::encode_tone_ogg(2205), "sfx_hit.ogg");
  ASSERT_TRUE(loop_s.is_valid() && short_s.is_valid());
  EXPECT_FALSE(dev.load_ogg("junk", "junk.ogg").is_valid());
  PlayerId music = dev.make_player(), sfx = dev.make_player();
  dev.set_stream(music, loop_s);
  dev.set_loop(music, true);
  dev.set_pitch(music, 1.5f);
  dev.set_volume_db(music, -80.0f);
  dev.play(music);
  dev.set_stream(sfx, short_s);
  dev.play(sfx);
  EXPECT_TRUE(dev.is_playing(music));
  EXPECT_TRUE(dev.is_playing(sfx));

  // The 50 ms effect ends; the looping music plays on.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (dev.is_playing(sfx) && std::chrono::steady_clock::now() < deadline) {
    if (real_time) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    dev.update(0.01);
  }
  EXPECT_FALSE(dev.is_playing(sfx));
  EXPECT_TRUE(dev.is_playing(music));
  double pos = dev.position_sec(music);
  EXPECT_GE(pos, 0.0);
  EXPECT_LT(pos, 0.5);
  dev.stop(music);
  EXPECT_FALSE(dev.is_playing(music));
  EXPECT_EQ(dev.stream_of(music).index, loop_s.index);

  // Freeing a sound stops its player and leaves every copy of its id stale, also once its slot
  // holds a new sound.
  dev.play(music);
  EXPECT_TRUE(dev.free_sound(loop_s));
  EXPECT_FALSE(dev.is_playing(music));
  EXPECT_FALSE(dev.stream_of(music).is_valid());
  EXPECT_FALSE(dev.free_sound(loop_s)) << "freed twice";
  EXPECT_FALSE(dev.free_sound(SoundId{99, 1})) << "made up";
  SoundId next = dev.load_ogg(test::encode_tone_ogg(HALF_SECOND), "bgm_race_1.ogg");
  ASSERT_TRUE(next.is_valid());
  EXPECT_EQ(next.index, loop_s.index) << "the freed slot is reused";
  EXPECT_EQ(dev.sound_info(loop_s).frames, 0);
  EXPECT_EQ(dev.sound_info(next).frames, HALF_SECOND);
  dev.set_stream(music, loop_s);
  EXPECT_FALSE(dev.stream_of(music).is_valid());
  dev.set_stream(music, next);
  dev.play(music);
  EXPECT_TRUE(dev.is_playing(music));
  EXPECT_EQ(dev.sound_info(short_s).frames, 2205) << "other sounds are untouched";
}

TEST(RecordingAudio, TracksPlayersAndFreesSounds) {
  RecordingAudio dev;
  expect_tracks_players(dev, false);
  ASSERT_EQ(dev.calls_of("free").size(), 1u);
  EXPECT_EQ(dev.calls_of("free")[0].sound, "engine.ogg");
}

TEST(OpenAlAudio, PlaysOnTheNullDriver) {
  setenv("ALSOFT_DRIVERS", "null", 1);  // read once, when OpenAL first opens a device
  auto dev = make_openal_device();
  expect_tracks_players(*dev, true);
}

TEST(OpenAlAudio, RunsSilentWithoutADevice) {
  auto dev = make_openal_device("zv no such output device");
  expect_tracks_players(*dev, false);
}

}  // namespace
}  // namespace zv::audio
