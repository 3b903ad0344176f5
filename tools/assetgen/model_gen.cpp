#include "tools/assetgen/model_gen.h"

namespace zv::assetgen {

bool generate_models(const std::string&, const std::string&, const Json&) { return true; }

}  // namespace zv::assetgen
