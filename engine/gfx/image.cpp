#include "engine/gfx/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/gfx/detail/gpu_resources.h"
#include "engine/gfx/detail/jpeg_prescan.h"
#include "engine/util/log.h"

namespace zv::gfx {

namespace {

uint8_t to_byte(float v) { return (uint8_t)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

Image decode_any(const uint8_t* data, size_t size) {
  Image img;
  if (!data || size == 0 || size > 0x7fffffff) return img;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(data, (int)size, &w, &h, &n, 4);
  if (!px) return img;
  img.width = w;
  img.height = h;
  img.rgba.assign(px, px + (size_t)w * h * 4);
  stbi_image_free(px);
  return img;
}

bool is_png(const uint8_t* d, size_t n) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  return n >= 8 && std::memcmp(d, sig, 8) == 0;
}
bool is_jpeg(const uint8_t* d, size_t n) { return n >= 3 && d[0] == 0xff && d[1] == 0xd8; }

// True unless a Huffman table (DHT segment) lists more than 256 codes. The JPEG decoder we link
// writes each listed code into a 257-entry table unchecked, so such a file, which a track pack
// may embed, would corrupt memory. Every marker segment is visited, those between the scans of
// a progressive file too; a file cut short is left for the decoder to refuse.
bool jpeg_tables_fit(const uint8_t* d, size_t n) {
  size_t at = 2;  // after SOI
  while (at + 4 <= n) {
    if (d[at] != 0xff) {
      ++at;  // entropy-coded data of a scan, up to the next marker
      continue;
    }
    uint8_t m = d[at + 1];
    // Fill bytes, a stuffed 0xff 0x00 inside a scan, and the markers without a length.
    if (m == 0xff || m == 0x00 || m == 0x01 || (m >= 0xd0 && m <= 0xd8)) {
      at += m == 0xff ? 1 : 2;
      continue;
    }
    if (m == 0xd9) return true;  // EOI
    size_t len = size_t(d[at + 2]) << 8 | d[at + 3];
    if (len < 2) return true;  // corrupt: the decoder refuses it
    if (m == 0xc4) {
      // Tables are read while the segment's count says bytes remain, as the decoder reads
      // them: a table may run past the segment's end, or the file's (read as zeros), before
      // the count catches it.
      long left = long(len) - 2;
      for (size_t t = at + 4; left > 0 && t < n;) {
        size_t codes = 0;
        for (size_t i = 1; i <= 16 && t + i < n; ++i) codes += d[t + i];
        if (codes > 256) return false;
        t += 17 + codes;
        left -= long(17 + codes);
      }
    }
    at += 2 + len;
  }
  return true;
}

struct Slot {
  Image image;
  TextureOptions opts;
  uint32_t gen = 0;
  bool alive = false;
  uint32_t version = 0;
  uint32_t gpu = 0;
  uint32_t gpu_version = 0;
  uint32_t opaque_version = 0;  // the version `opaque` was worked out for (0: never)
  bool opaque = false;
  bool pixels_dropped = false;  // image.rgba freed after the upload (width and height kept)
};

// The stores are never destroyed, so textures freed by other statics at exit stay safe.
std::vector<Slot>& slots() {
  static auto* s = new std::vector<Slot>(1);  // slot 0 is the invalid id
  return *s;
}
std::vector<uint32_t>& free_slots() {
  static auto* f = new std::vector<uint32_t>;
  return *f;
}

Slot* find(TextureId id) {
  auto& s = slots();
  if (id.index == 0 || id.index >= s.size()) return nullptr;
  Slot& sl = s[id.index];
  return sl.alive && sl.gen == id.gen ? &sl : nullptr;
}

}  // namespace

void Image::set_pixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  uint8_t* p = &rgba[((size_t)y * width + x) * 4];
  p[0] = to_byte(c.r);
  p[1] = to_byte(c.g);
  p[2] = to_byte(c.b);
  p[3] = to_byte(c.a);
}

Color Image::get_pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = &rgba[((size_t)y * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Image decode_png(const uint8_t* data, size_t size) {
  return is_png(data, size) ? decode_any(data, size) : Image{};
}
Image decode_jpeg(const uint8_t* data, size_t size) {
  // Both checks walk the file before the decoder sees it: the first reads the table segments
  // alone, the second runs the decoder's scans dry (see detail/jpeg_prescan.h).
  if (!is_jpeg(data, size) || !jpeg_tables_fit(data, size)) return Image{};
  if (!detail::jpeg_decodes_in_range(data, size)) return Image{};
  return decode_any(data, size);
}
Image decode_image(const uint8_t* data, size_t size) {
  if (is_png(data, size)) return decode_any(data, size);
  return decode_jpeg(data, size);
}

bool image_dimensions(const uint8_t* data, size_t size, int& width, int& height) {
  if (!data || size == 0 || size > 0x7fffffff || !(is_png(data, size) || is_jpeg(data, size)))
    return false;
  int n = 0;
  return stbi_info_from_memory(data, (int)size, &width, &height, &n) == 1;
}

std::vector<uint8_t> encode_png(const Image& img) {
  std::vector<uint8_t> out;
  if (img.empty() || img.rgba.size() < (size_t)img.width * img.height * 4) return out;
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), (uint8_t*)data, (uint8_t*)data + size);
  };
  if (!stbi_write_png_to_func(sink, &out, img.width, img.height, 4, img.rgba.data(), img.width * 4))
    out.clear();
  return out;
}

bool write_png_file(const std::string& path, const Image& img) {
  std::vector<uint8_t> png = encode_png(img);
  if (png.empty()) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

Image make_image(int w, int h, const Color& fill) {
  Image img;
  if (w <= 0 || h <= 0) return img;
  img.width = w;
  img.height = h;
  img.rgba.resize((size_t)w * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set_pixel(x, y, fill);
  return img;
}

Image make_gradient_image(int w, int h, const Color& top, const Color& bottom) {
  Image img = make_image(w, h, top);
  for (int y = 0; y < h; ++y) {
    Color c = lerp(top, bottom, h > 1 ? (float)y / (h - 1) : 0.0f);
    for (int x = 0; x < w; ++x) img.set_pixel(x, y, c);
  }
  return img;
}

TextureId make_texture(Image img, TextureOptions opts) {
  if (img.empty() || img.rgba.size() < (size_t)img.width * img.height * 4) {
    log_warn("gfx", "texture from an empty image");
    return {};
  }
  auto& s = slots();
  uint32_t index;
  if (!free_slots().empty()) {
    index = free_slots().back();
    free_slots().pop_back();
  } else {
    index = (uint32_t)s.size();
    s.emplace_back();
  }
  Slot& sl = s[index];
  sl.image = std::move(img);
  sl.opts = opts;
  sl.alive = true;
  sl.gen += 1;
  sl.version = 1;
  sl.gpu = 0;
  sl.gpu_version = 0;
  sl.opaque_version = 0;
  sl.pixels_dropped = false;
  return {index, sl.gen};
}

TextureId load_texture(const uint8_t* data, size_t size, TextureOptions opts) {
  Image img = decode_image(data, size);
  if (img.empty()) {
    log_warn("gfx", "image bytes are neither PNG nor JPEG, or corrupt (%zu bytes)", size);
    return {};
  }
  return make_texture(std::move(img), opts);
}

bool is_valid(TextureId id) { return find(id) != nullptr; }

void free_texture(TextureId id) {
  Slot* sl = find(id);
  if (!sl) return;
  if (sl->gpu) released_gpu_textures().push_back(sl->gpu);
  sl->alive = false;
  sl->image = Image{};
  sl->gpu = 0;
  free_slots().push_back(id.index);
}

const Image* texture_image(TextureId id) {
  Slot* sl = find(id);
  return sl && !sl->pixels_dropped ? &sl->image : nullptr;
}

void update_texture(TextureId id, Image img) {
  Slot* sl = find(id);
  if (!sl || img.empty() || img.rgba.size() < (size_t)img.width * img.height * 4) return;
  sl->image = std::move(img);
  sl->pixels_dropped = false;
  sl->version += 1;
}

int texture_width(TextureId id) {
  Slot* sl = find(id);
  return sl ? sl->image.width : 0;
}
int texture_height(TextureId id) {
  Slot* sl = find(id);
  return sl ? sl->image.height : 0;
}

bool texture_opaque(TextureId id) {
  Slot* sl = find(id);
  if (!sl) return false;
  if (sl->opaque_version != sl->version && !sl->pixels_dropped) {
    const std::vector<uint8_t>& px = sl->image.rgba;
    bool all = !px.empty();
    for (size_t i = 3; all && i < px.size(); i += 4) all = px[i] == 255;
    sl->opaque = all;
    sl->opaque_version = sl->version;
  }
  return sl->opaque;
}

bool texture_slot_info(TextureId id, TextureSlotInfo& out) {
  Slot* sl = find(id);
  if (!sl) return false;
  out.image = &sl->image;
  out.opts = sl->opts;
  out.version = sl->version;
  out.gpu_handle = &sl->gpu;
  out.gpu_version = &sl->gpu_version;
  return true;
}

void drop_uploaded_pixels(TextureId id) {
  Slot* sl = find(id);
  if (!sl || sl->opts.keep_pixels || sl->pixels_dropped) return;
  texture_opaque(id);  // known from here on without the pixels
  std::vector<uint8_t>().swap(sl->image.rgba);
  sl->pixels_dropped = true;
}

bool texture_has_pixels(TextureId id) {
  Slot* sl = find(id);
  return sl && !sl->pixels_dropped;
}

std::vector<uint32_t>& released_gpu_textures() {
  static auto* r = new std::vector<uint32_t>;
  return *r;
}

}  // namespace zv::gfx
