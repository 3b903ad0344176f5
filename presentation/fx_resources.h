// presentation/fx_resources.h: the effects' shared meshes and materials and the pipeline warm-up.
#pragma once

namespace zv {

class Main;

class FxResources {
 public:
  explicit FxResources(Main& m) : m_(m) {}
  // Race frame section, first: counts the pipeline warm-up down.
  void update_pipeline_warmup(double dt);

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv
