// The effects core tests' fixture: a race loaded through the race tests' rig (desktop, or a
// mobile device), its warm-up run out, and small readers of the pooled effect nodes.
#pragma once

#include <gtest/gtest.h>

#include "core/host_bridge.h"
#include "presentation/fx_resources.h"
#include "presentation/race_vfx.h"
#include "race/racer_nodes.h"
#include "support/race_rig.h"

namespace zv::fxtest {

using racetest::ME;
using racetest::race_load;
using racetest::racer;
using racetest::RaceRig;

class LoadedRace {
 public:
  explicit LoadedRace(bool mobile = false) {
    if (mobile) r.m().device.mark_mobile_device();
    r.load(race_load());
    r.step(0.05);  // past the three warm-up frames
  }
  Main& m() { return r.m(); }
  RaceVfx& vfx() { return r.m().vfx; }
  FxResources& fx() { return r.m().fx_res; }
  gfx::NodeRef<> kart(int64_t uid = ME) { return r.m().racers.racer_nodes.at(uid).root; }
  gfx::MeshInstance3D* puff(size_t i) { return vfx().vfx_puffs.at(i).node.get(); }
  gfx::MeshInstance3D* mark(size_t i) { return vfx().skid_marks.at(i).node.get(); }
  RaceRig r;
};

}  // namespace zv::fxtest
