#pragma once

#include <vector>

class KVEWeightedRoller;

// The weights of one trait-drift draw for a member holding the traits, by
// cause and outcome, rank (crew type) and whether a job bars the lawful
// trait. hidden tells whether the trait gained would stay unknown.
KVEWeightedRoller* buildTraitDriftRoller(const std::vector<int>& held, int cause, bool positive, int crewTypeId,
                                         bool lawJob, bool& hidden);
