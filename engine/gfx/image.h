// CPU images (RGBA, 8 bits a channel) and textures held by typed ids with a generation.
//
// A texture is created from an image and lives until free_texture; a freed id fails
// is_valid() and draws as if there were no texture. Caching textures by path is the caller's job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/math.h"

namespace zv::gfx {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
  bool empty() const { return width <= 0 || height <= 0; }
  void set_pixel(int x, int y, const Color& c);  // components clamped to 0..1
  Color get_pixel(int x, int y) const;
};

// Decoders from bytes; an empty image on failure (no log: callers decide).
Image decode_png(const uint8_t* data, size_t size);
Image decode_jpeg(const uint8_t* data, size_t size);
Image decode_image(const uint8_t* data, size_t size);  // PNG or JPEG by content
// The width and height a PNG or JPEG's header gives, read without decoding; false when the
// header is not one.
bool image_dimensions(const uint8_t* data, size_t size, int& width, int& height);
// PNG encoding (for GLB writing and screenshots); empty on failure.
std::vector<uint8_t> encode_png(const Image& img);
bool write_png_file(const std::string& path, const Image& img);

// Procedural images.
Image make_image(int w, int h, const Color& fill);
Image make_gradient_image(int w, int h, const Color& top, const Color& bottom);  // vertical

struct TextureId {
  uint32_t index = 0;  // 0 is never a texture
  uint32_t gen = 0;
  bool operator==(const TextureId& o) const { return index == o.index && gen == o.gen; }
  bool operator!=(const TextureId& o) const { return !(*this == o); }
};

// How UVs outside 0..1 read a texture, per axis.
enum class TextureWrap : uint8_t { repeat, clamp, mirror };

struct TextureOptions {
  bool mipmaps = true;
  bool repeat = true;  // false clamps both axes to the edge, whatever wrap_s and wrap_t say
  TextureWrap wrap_s = TextureWrap::repeat;  // along U, when repeat is set
  TextureWrap wrap_t = TextureWrap::repeat;  // along V, when repeat is set
  // The pixels stay in memory after the upload (else the GPU's copy is the only one: see
  // texture_image).
  bool keep_pixels = false;
  TextureWrap s() const { return repeat ? wrap_s : TextureWrap::clamp; }
  TextureWrap t() const { return repeat ? wrap_t : TextureWrap::clamp; }
};

// Makes a texture from an image (an empty image gives an invalid id and one warning).
TextureId make_texture(Image img, TextureOptions opts = {});
// Loads a PNG or JPEG from bytes; invalid id on failure.
TextureId load_texture(const uint8_t* data, size_t size, TextureOptions opts = {});
bool is_valid(TextureId id);
void free_texture(TextureId id);
// The image behind a texture; null for an invalid id, and once it is uploaded unless it was made
// with keep_pixels (the GPU then holds the only copy). Size and opacity stay known.
const Image* texture_image(TextureId id);
void update_texture(TextureId id, Image img);  // replaces the pixels (uploaded on next draw)
int texture_width(TextureId id);
int texture_height(TextureId id);
// True when every pixel of the texture has full alpha (a JPEG, say); false for an invalid id.
// Worked out once per change of the pixels.
bool texture_opaque(TextureId id);

}  // namespace zv::gfx
