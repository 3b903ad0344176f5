// Track packs a hostile server may send, small on the wire and huge once decoded:
//   std::string glb = testrig::shared_accessor_pack(200, 100000);  // 1.2 MB, 20 M vertices drawn
//   gfx::load_glb((const uint8_t*)glb.data(), glb.size());
// Each is a well-formed GLB (every offset and length in range), so only its decoded size can
// refuse it.
#pragma once

#include <cstdint>
#include <string>

namespace zv::testrig {

// One mesh of `primitives` triangle primitives that all read one POSITION accessor of
// `vertices` vertices (no indices, no normals: each one's normals are computed).
std::string shared_accessor_pack(int primitives, int vertices);
// One triangle fan (or strip) of `indices` byte indices over three vertices.
std::string fan_pack(int indices, bool strip = false);
// A triangle textured with a black PNG of width x height, its pixel rows deflated to a few
// hundred kilobytes.
std::string big_image_pack(int width, int height);
// A GLB of the JSON text and binary chunk given, both padded as the format wants.
std::string glb_of(std::string json, std::string bin);

// The process's resident memory (Linux; 0 elsewhere), in MB: now, and its peak since the last
// reset_peak_resident() (or the start).
double resident_mb();
double peak_resident_mb();
void reset_peak_resident();

}  // namespace zv::testrig
