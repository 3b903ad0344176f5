// OGG Vorbis files of synthesized sound for the packaged audio.
#pragma once

#include <string>

#include "tools/oggenc/ogg_encode.h"

namespace zv::assetgen {

using oggenc::PcmBuffer;

// Encodes at the given VBR quality (-0.1..1) and writes the file; false on any failure.
bool write_ogg(const std::string& path, const PcmBuffer& pcm, float quality = 0.3f);

}  // namespace zv::assetgen
