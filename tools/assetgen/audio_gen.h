// The packaged music loops and sound effects (assets/audio/*.ogg).
#pragma once

#include <string>
#include <vector>

namespace zv::assetgen {

// The file names written by generate_audio, for tests and the build log.
std::vector<std::string> audio_file_names();
// Writes every music loop and effect under <root>/assets/audio/; false when a file fails.
bool generate_audio(const std::string& root);

}  // namespace zv::assetgen
