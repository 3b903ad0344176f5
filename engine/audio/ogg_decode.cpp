// The only file that sees stb_vorbis: its header leaks one-letter macros. libstb holds the code.
#define STB_VORBIS_HEADER_ONLY
#include "engine/audio/ogg_decode.h"

#include <array>
#include <cstring>
// Last: anything it defines cannot reach the headers above.
#include <stb/stb_vorbis.h>

namespace zv::audio {

namespace {

uint32_t ogg_crc(const unsigned char* p, size_t n, uint32_t crc) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
  return crc;
}

// True when the bytes are whole Ogg pages, each with its checksum right. stb_vorbis trusts what
// it reads and crashes on some damaged headers; the checksums catch a file damaged or cut by
// accident before the decoder sees it. They prove nothing against a file made to attack the
// decoder (anyone can compute them), which is why only packaged files are decoded.
bool ogg_pages_intact(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = 0, n = bytes.size();
  while (at < n) {
    if (n - at < 27 || std::memcmp(p + at, "OggS", 4) != 0 || p[at + 4] != 0) return false;
    size_t segments = p[at + 26];
    if (n - at < 27 + segments) return false;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += p[at + 27 + i];
    size_t page = 27 + segments + body;
    if (n - at < page) return false;
    uint32_t stored = uint32_t(p[at + 22]) | uint32_t(p[at + 23]) << 8 |
                      uint32_t(p[at + 24]) << 16 | uint32_t(p[at + 25]) << 24;
    static const unsigned char zero[4] = {0, 0, 0, 0};
    uint32_t crc = ogg_crc(p + at, 22, 0);
    crc = ogg_crc(zero, 4, crc);
    crc = ogg_crc(p + at + 26, page - 26, crc);
    if (crc != stored) return false;
    at += page;
  }
  return true;
}

// The decoder's whole working memory. Left to itself stb_vorbis sizes its tables and its stack
// scratch (alloca) from the stream's headers, so a damaged header asks for gigabytes; inside a
// buffer of ours every allocation is bounded, and one that does not fit fails the open.
constexpr size_t FIRST_ARENA_BYTES = 256u << 10;
constexpr size_t MAX_ARENA_BYTES = 16u << 20;

stb_vorbis* open_in_arena(std::string_view bytes, std::vector<char>& arena) {
  for (size_t size = FIRST_ARENA_BYTES; size <= MAX_ARENA_BYTES; size *= 2) {
    arena.assign(size, 0);
    stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &err, &alloc);
    if (v || err != VORBIS_outofmem) return v;
  }
  return nullptr;
}

}  // namespace

bool decode_ogg(std::string_view bytes, DecodedSound& out, bool keep_pcm) {
  if (bytes.empty() || bytes.size() > 0x7fffffff || !ogg_pages_intact(bytes)) return false;
  std::vector<char> arena;  // outlives the decoder, which lives inside it
  stb_vorbis* v = open_in_arena(bytes, arena);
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
