// OGG Vorbis encoding of synthesized sound for the packaged audio.
#pragma once

#include <string>
#include <vector>

namespace zv::assetgen {

struct PcmBuffer {
  int sample_rate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1
  size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
};

// Encodes at the given VBR quality (-0.1..1) and writes the file; false on any failure.
bool write_ogg(const std::string& path, const PcmBuffer& pcm, float quality = 0.3f);

}  // namespace zv::assetgen
