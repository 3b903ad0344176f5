// OGG Vorbis encoding of synthesized sound, for the asset generator and the audio tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zv::oggenc {

struct PcmBuffer {
  int sample_rate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1
  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// The OGG bytes at the given VBR quality (-0.1..1); empty on any failure. A fixed stream serial
// keeps the output identical from run to run.
std::string encode_ogg(const PcmBuffer& pcm, float quality = 0.3f);

}  // namespace zv::oggenc
