#include "presentation/fx_resources.h"

namespace zv {

void FxResources::update_pipeline_warmup(double) {}

}  // namespace zv
