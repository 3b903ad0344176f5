// The race tests' rig, built into this binary too: the finish screen follows a loaded race.
#include "race/race_rig.cpp"  // NOLINT(bugprone-suspicious-include)
