/*
 * Fills interleaved float samples with a sine that peaks at half of full scale, the same value in
 * every channel of a frame, and returns the encoder's output for them.
 */
#include "platform/audio_ogg_encoder.h"

#include <cmath>

#include "tools/oggenc/ogg_encode.h"

namespace zv::test {

std::string encode_tone_ogg(int frames, int rate, int channels) {
  oggenc::PcmBuffer pcm;
  pcm.sample_rate = rate;
  pcm.channels = channels;
  pcm.samples.resize(size_t(frames) * size_t(channels));
  for (int i = 0; i < frames; ++i) {
    float v = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / float(rate));
    for (int c = 0; c < channels; ++c) pcm.samples[size_t(i) * channels + c] = v;
  }
  return oggenc::encode_ogg(pcm);
}

}  // namespace zv::test
