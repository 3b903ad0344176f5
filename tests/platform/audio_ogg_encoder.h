// Encodes a sine tone as OGG Vorbis in memory, so audio tests need no files.
#pragma once

#include <string>

namespace zv::test {

// `frames` sample frames of a 440 Hz tone at `rate`, with `channels` (1 or 2) channels.
std::string encode_tone_ogg(int frames, int rate = 44100, int channels = 1);

}  // namespace zv::test
