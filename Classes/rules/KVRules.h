#pragma once

// The game's rules and texts in one include: the generator and dice, the
// weighted roller, rule tables, enumeration texts, money and dates, names.

#include "rules/KVAppearance.h"
#include "rules/KVAwardTexts.h"
#include "rules/KVCareerTexts.h"
#include "rules/KVCombatResultTexts.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVContactOffers.h"
#include "rules/KVDifficultyTexts.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVEffectLines.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVLogTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVPlaceNames.h"
#include "rules/KVRankTitles.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "rules/KVRuleTables.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTraitTables.h"
#include "rules/KVZoneRatings.h"
#include "rules/KVZoneTexts.h"
