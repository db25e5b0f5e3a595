#pragma once

// The game's rules and texts in one include: the generator and dice, the
// weighted roller, rule tables, enumeration texts, money and dates, names.

#include "rules/KVAwardTexts.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVZoneTexts.h"
