/*
 * Encodes PCM to Ogg Vorbis in memory, then writes the file only if the encoder returned bytes.
 */
#include "tools/assetgen/ogg_writer.h"

#include "tools/assetgen/canvas.h"

namespace zv::assetgen {

bool write_ogg(const std::string& path, const PcmBuffer& pcm, float quality) {
  std::string bytes = oggenc::encode_ogg(pcm, quality);
  if (bytes.empty()) return false;
  return write_bytes_file(path, bytes.data(), bytes.size());
}

}  // namespace zv::assetgen
