// The only file that sees stb_vorbis: its header leaks one-letter macros. libstb holds the code.
#define STB_VORBIS_HEADER_ONLY
#include "engine/audio/ogg_decode.h"

#include <stb/stb_vorbis.h>

namespace zv::audio {

bool decode_ogg(std::string_view bytes, DecodedSound& out, bool keep_pcm) {
  if (bytes.empty() || bytes.size() > 0x7fffffff) return false;
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), &err, nullptr);
  if (!v) return false;
  stb_vorbis_info vi = stb_vorbis_get_info(v);
  if (vi.channels < 1 || vi.channels > 2 || vi.sample_rate < 8000 || vi.sample_rate > 192000) {
    stb_vorbis_close(v);
    return false;
  }
  DecodedSound d;
  d.info.channels = vi.channels;
  d.info.sample_rate = static_cast<int>(vi.sample_rate);
  // The declared length only sizes the first reservation; the decoded packets are the truth.
  unsigned declared = stb_vorbis_stream_length_in_samples(v);
  if (keep_pcm && declared > 0 && declared <= MAX_SOUND_FRAMES)
    d.pcm.reserve(size_t(declared) * size_t(vi.channels));
  std::vector<short> chunk(4096 * size_t(vi.channels));
  int64_t frames = 0;
  for (;;) {
    int n = stb_vorbis_get_samples_short_interleaved(v, vi.channels, chunk.data(),
                                                     static_cast<int>(chunk.size()));
    if (n <= 0) break;
    frames += n;
    if (frames > MAX_SOUND_FRAMES) {
      stb_vorbis_close(v);
      return false;
    }
    if (keep_pcm) d.pcm.insert(d.pcm.end(), chunk.begin(), chunk.begin() + n * vi.channels);
  }
  stb_vorbis_close(v);
  if (frames == 0) return false;
  d.info.frames = frames;
  out = std::move(d);
  return true;
}

}  // namespace zv::audio
