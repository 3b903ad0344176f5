// OGG Vorbis decoding into 16-bit PCM (internal to the audio module).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"

namespace zv::audio {

struct DecodedSound {
  SoundInfo info;
  std::vector<int16_t> pcm;  // interleaved, info.frames * info.channels samples when kept
};

// Longest sound accepted, in sample frames (ten minutes at 48 kHz): a hostile header cannot make
// the decoder reserve gigabytes.
constexpr int64_t MAX_SOUND_FRAMES = 48000LL * 600;

// Decodes a whole mono or stereo stream; false (and `out` untouched) when it is not one, or when
// any Ogg page is cut short or fails its checksum.
// Only for our own packaged files: the decoder underneath is not safe against crafted input (a
// file made with correct page checksums can still corrupt memory inside it), so bytes from the
// server or any other outside source must never reach it.
// With keep_pcm false only the info is filled, after decoding every packet to validate it.
bool decode_ogg(std::string_view bytes, DecodedSound& out, bool keep_pcm = true);

}  // namespace zv::audio
