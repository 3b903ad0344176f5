#include "support/hostile_packs.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zv::testrig {

namespace {

void put_u32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void put_be32(std::string& out, uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void put_float(std::string& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  put_u32(out, u);
}

uint32_t crc32(const std::string& s, size_t from) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xffffffffu;
  for (size_t i = from; i < s.size(); ++i) c = table[(c ^ uint8_t(s[i])) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

// Bits written least significant first, as deflate packs them.
struct BitWriter {
  std::string out;
  uint32_t acc = 0;
  int n = 0;
  void put(uint32_t bits, int count) {
    for (int i = 0; i < count; ++i) {
      acc |= ((bits >> i) & 1u) << n;
      if (++n == 8) {
        out.push_back(static_cast<char>(acc));
        acc = 0;
        n = 0;
      }
    }
  }
  // Huffman codes go most significant bit first.
  void put_code(uint32_t code, int len) {
    for (int i = len - 1; i >= 0; --i) put((code >> i) & 1u, 1);
  }
  void flush() {
    if (n) out.push_back(static_cast<char>(acc));
    acc = 0;
    n = 0;
  }
};

// A zlib stream of `count` zero bytes: one literal zero, then copies of 258 bytes at distance
// one, all in one block of the fixed codes.
std::string zlib_zeros(uint64_t count) {
  BitWriter w;
  w.put(1, 1);              // last block
  w.put(1, 2);              // fixed Huffman codes
  w.put_code(0x30 + 0, 8);  // literal 0
  uint64_t left = count - 1;
  auto copy = [&](uint32_t len) {
    // Length codes 257..279 take 7 bits, 280..287 take 8.
    static const uint16_t base[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const uint8_t extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int i = 28;
    while (base[i] > len) --i;
    const uint32_t sym = 257 + i;
    if (sym <= 279)
      w.put_code(sym - 256, 7);
    else
      w.put_code(0xc0 + (sym - 280), 8);
    w.put(len - base[i], extra[i]);
    w.put_code(0, 5);  // distance 1
  };
  while (left >= 258 + 3) {
    copy(258);
    left -= 258;
  }
  if (left >= 3) {
    copy(static_cast<uint32_t>(left));
    left = 0;
  }
  for (; left > 0; --left) w.put_code(0x30, 8);
  w.put_code(0, 7);  // end of block
  w.flush();
  std::string z = "\x78\x01";
  z += w.out;
  // Adler-32 of zeros: a = 1, b = count mod 65521.
  const uint32_t a = 1, b = static_cast<uint32_t>(count % 65521);
  put_be32(z, b << 16 | a);
  return z;
}

void png_chunk(std::string& png, const char* type, const std::string& data) {
  put_be32(png, static_cast<uint32_t>(data.size()));
  const size_t from = png.size();
  png += type;
  png += data;
  put_be32(png, crc32(png, from));
}

// A black one-bit grey PNG.
std::string black_png(int width, int height) {
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  put_be32(ihdr, static_cast<uint32_t>(width));
  put_be32(ihdr, static_cast<uint32_t>(height));
  ihdr +=
      std::string("\x01\x00\x00\x00\x00", 5);  // depth 1, grey, deflate, no filter, no interlace
  png_chunk(png, "IHDR", ihdr);
  const uint64_t row = 1 + (static_cast<uint64_t>(width) + 7) / 8;
  png_chunk(png, "IDAT", zlib_zeros(row * static_cast<uint64_t>(height)));
  png_chunk(png, "IEND", "");
  return png;
}

// The JSON of one buffer of `bin_len` bytes and the given views, accessors, meshes and extras.
std::string model_json(size_t bin_len, const std::string& views, const std::string& accessors,
                       const std::string& meshes, const std::string& extra = "") {
  return R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":)" + std::to_string(bin_len) +
         R"(}],"bufferViews":[)" + views + R"(],"accessors":[)" + accessors + R"(],"meshes":[)" +
         meshes + "]" + extra +
         R"(,"nodes":[{"name":"Track","mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})";
}

std::string view(size_t offset, size_t length) {
  return R"({"buffer":0,"byteOffset":)" + std::to_string(offset) + R"(,"byteLength":)" +
         std::to_string(length) + "}";
}

std::string positions(int vertices) {
  std::string bin;
  for (int i = 0; i < vertices; ++i) {
    put_float(bin, float(i % 3 == 1));
    put_float(bin, 0.0f);
    put_float(bin, float(i % 3 == 2) + float(i / 3) * 0.001f);
  }
  return bin;
}

std::string vec3_accessor(int view_index, int count) {
  return R"({"bufferView":)" + std::to_string(view_index) + R"(,"componentType":5126,"count":)" +
         std::to_string(count) + R"(,"type":"VEC3","min":[0,0,0],"max":[1,0,2]})";
}

// A line of /proc/self/status in MB ("VmRSS", "VmHWM"); 0 where there is none.
double status_mb(const char* key) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
  std::fclose(f);
  return kb / 1024.0;
}

}  // namespace

double resident_mb() { return status_mb("VmRSS"); }
double peak_resident_mb() { return status_mb("VmHWM"); }
void reset_peak_resident() {
  // "5" resets the peak to the current size.
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

std::string glb_of(std::string json, std::string bin) {
  while (json.size() % 4) json.push_back(' ');
  while (bin.size() % 4) bin.push_back('\0');
  std::string out;
  put_u32(out, 0x46546C67);  // "glTF"
  put_u32(out, 2);
  put_u32(out, static_cast<uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
  put_u32(out, static_cast<uint32_t>(json.size()));
  put_u32(out, 0x4E4F534A);  // "JSON"
  out += json;
  if (!bin.empty()) {
    put_u32(out, static_cast<uint32_t>(bin.size()));
    put_u32(out, 0x004E4942);  // "BIN\0"
    out += bin;
  }
  return out;
}

std::string shared_accessor_pack(int primitives, int vertices) {
  vertices -= vertices % 3;
  const std::string bin = positions(vertices);
  std::string prims;
  for (int i = 0; i < primitives; ++i)
    prims += std::string(i ? "," : "") + R"({"attributes":{"POSITION":0}})";
  return glb_of(model_json(bin.size(), view(0, bin.size()), vec3_accessor(0, vertices),
                           R"({"name":"Road","primitives":[)" + prims + "]}"),
                bin);
}

std::string fan_pack(int indices, bool strip) {
  std::string bin = positions(3);
  const size_t at = bin.size();
  for (int i = 0; i < indices; ++i) bin.push_back(static_cast<char>(i % 3));
  const std::string accessors = vec3_accessor(0, 3) +
                                R"(,{"bufferView":1,"componentType":5121,"count":)" +
                                std::to_string(indices) + R"(,"type":"SCALAR"})";
  return glb_of(model_json(bin.size(), view(0, at) + "," + view(at, size_t(indices)), accessors,
                           R"({"name":"Road","primitives":[{"attributes":{"POSITION":0},)"
                           R"("indices":1,"mode":)" +
                               std::string(strip ? "5" : "6") + "}]}"),
                bin);
}

std::string big_image_pack(int width, int height) {
  std::string bin = positions(3);
  const size_t at = bin.size();
  // Texture coordinates, then the image.
  for (float f : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}) put_float(bin, f);
  const size_t img_at = bin.size();
  bin += black_png(width, height);
  const std::string views =
      view(0, at) + "," + view(at, 24) + "," + view(img_at, bin.size() - img_at);
  const std::string accessors =
      vec3_accessor(0, 3) + R"(,{"bufferView":1,"componentType":5126,"count":3,"type":"VEC2"})";
  const std::string extra =
      R"(,"images":[{"bufferView":2,"mimeType":"image/png"}],"textures":[{"source":0}],)"
      R"("materials":[{"pbrMetallicRoughness":{"baseColorTexture":{"index":0}}}])";
  return glb_of(model_json(bin.size(), views, accessors,
                           R"({"name":"Road","primitives":[{"attributes":{"POSITION":0,)"
                           R"("TEXCOORD_0":1},"material":0}]})",
                           extra),
                bin);
}

}  // namespace zv::testrig
