// The orbital cards that turn wreckage into credits: the salvage fields, the
// bombed site and the duvori debris with its artifacts.

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "db/gamedb/Cargo.h"
#include "host/KVRegionMap.h"
#include "host/KVWorldOrbitDelegate.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipCargoModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVERumorPlanetModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// A salvage card becomes a sum of credits, which is scaled by the crew's salvage factors in
// m_state, passed through the result card m_card for the component bonus, and paid out. The report
// line follows, then the card's side effect: a possible loss of Rep with the zone's faction, or
// artifacts put into the hold. The factors must therefore be set in m_state before salvageCard
// runs, while the marks it leaves there are for the reports that come after it.
constexpr const char* kSalvageCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kSalvageCardGood = "icon_event_good.png";
constexpr const char* kSalvageCardWarning = "icon_event_warning.png";
constexpr const char* kSalvageCardXeno = "icon_prop_xeno.png";
// Cargo type and cargo faction of the artifact row that card 202 stores; rows already saved keep
// the old ids if these change.
constexpr int kSalvageArtifacts = 61;
constexpr int kSalvageDuvori = 51;

// The arguments pass through C varargs unchecked: a %s needs a char pointer and a %d an int, in
// the order of the format, which is why strings are handed over with c_str().
std::string salvageCardText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

}  // namespace

namespace orbitresolve {

// Takes the bare type, so the rule needs no rumour object; the 0 that salvageCard passes for a
// planet without a rumour gives false.
bool bombingAngersStation(int rumorType) { return rumorType == 11 || rumorType == 12; }

}  // namespace orbitresolve

// The first switch returns for an unknown card before anything is paid or marked. Everything below
// it can count on 58, 59, 60, 116 or 202, so the later default and else branches stand for card
// 202.
void KVOrbitResolution::salvageCard(int card)
{
    const float rewardF = m_state.salvageRewardFactor;
    const float talentF = m_state.salvageTalentFactor;
    // Multiplies in single precision and truncates once, at the end: a base of 15000 with factors
    // 1.25 and 1.5 gives 28125 credits.
    auto factored = [&](float base) { return static_cast<int>(base * rewardF * talentF); };
    const bool salvaging = m_screen->getOperationType() == orbitdraws::kSalvage;
    int credits = 0;
    switch (card) {
    case 58:
        // The flat 5000 stays outside the factors, which raise the rolled part alone: a roll of 40
        // with factors 1.5 and 1.0 gives 5000 + 6000 = 11000. Using factored() on the whole sum
        // would give 13500.
        credits = static_cast<int>(5000.0f + 100.0f * static_cast<float>(rollHalfToFull(50)) * rewardF * talentF);
        break;
    case 59: credits = factored(100.0f * static_cast<float>(rollDie(200) + 100)); break;
    case 60: credits = factored(100.0f * static_cast<float>(rollHalfToFull(500))); break;
    case 116: credits = factored(100.0f * static_cast<float>(rollHalfToFull(400))); break;
    case 202: {
        const int d = rollDie(200) + 100;
        // The wreck of card 202 can turn up in other operations too; there the crew's salvage
        // factors do not count and a d of 150 pays a plain 15000.
        credits = salvaging ? factored(100.0f * static_cast<float>(d)) : 100 * d;
        break;
    }
    default: return;
    }
    // The marks are set under the same condition as the factors were used, so a report does not
    // credit a bonus that left the sum unchanged. Keep the two conditions in step.
    if (card != 202 || salvaging) {
        m_state.salvageRewardMark = true;
        m_state.salvageTalentMark = true;
    }
    // Card 202 asks for its talent report here and just for a Salvage operation; the other cards
    // ask through reportTalent at the end.
    if (card == 202 && salvaging) {
        m_state.talentReportMark = true;
    }
    // The component bonus works on the amount held by the result card, so the sum has to be stored
    // there first and read back for the payment.
    m_card->setAmount(credits);
    m_screen->applyComponentBonus(m_card);
    payCredits(m_card->getAmount());
    m_card->addToAmount(rollDie(4) + 4);
    m_card->addToCount(rollDie(4) + 4);
    // One faction both names the paying Starport and, further down, takes offence at the salvage.
    const int zoneFaction = factionOfZones();
    const char* zoneName = factionName(zoneFaction);
    const std::string money = formatMoney(m_card->getAmount());
    const std::string op = operationLower();
    switch (card) {
    case 58:
        line(salvageCardText("During our %s run, we identified and captured several valuable fields of orbital "
                             "wreckage. After breaking down and processing the resulting scrap rights paid out %s "
                             "credits from the %s Starport. ",
                             op.c_str(), money.c_str(), zoneName),
             kSalvageCardGood, kSalvageCardItalic);
        break;
    case 59:
        line(salvageCardText("During our %s run, our sensors located valuable sections of drifting orbital wreckage. "
                             "After dismantling and processing the resulting scrap rights paid out %s credits from the "
                             "%s Starport.",
                             op.c_str(), money.c_str(), zoneName),
             kSalvageCardGood, kSalvageCardItalic);
        break;
    case 60:
        line(salvageCardText("During our %s run, we spotted several drifting orbital wrecks. After ship breaking and "
                             "dismantling the hulls, scrap rights paid out %s credits from the %s Starport.",
                             op.c_str(), money.c_str(), zoneName),
             kSalvageCardGood, kSalvageCardItalic);
        break;
    case 116:
        line(salvageCardText("With our bomber hard at work, several large chunks of valuable salvage were blown clear. "
                             "After ship breaking and dismantling the hulls, scrap rights paid out %s credits from the "
                             "%s Starport.",
                             money.c_str(), zoneName),
             kSalvageCardGood, kSalvageCardItalic);
        break;
    default:
        line(salvageCardText("During our %s run, our sensors detected the shattered hulk of a duvori spore ship "
                             "drifting in orbital. After picking over the wreck, our resulting scrap rights paid out %s "
                             "credits from the %s Starport.",
                             op.c_str(), money.c_str(), zoneName),
             kSalvageCardGood, kSalvageCardItalic);
        break;
    }
    KVRegionMap* map = m_screen->getRegionMap();
    if (card == 58 || card == 59 || card == 60) {
        // A passed save costs nothing and says so. A failed one costs 1 Rep, provided there is a
        // standing to lose.
        if (m_screen->rollSkillSave(11, 4, m_state.operationRating)) {
            line(salvageCardText("Covering our salvage operations well, we did not anger %s.", zoneName),
                 kSalvageCardWarning, kSalvageCardItalic);
        } else {
            KVECharacterRankModel* rank = map->getCharacterRank(zoneFaction);
            // A null rank or one with faction id 0 holds no standing, so neither the line nor the
            // loss is written.
            if (rank != nullptr && rank->getFactionId() != 0) {
                line(salvageCardText(card == 59 ? "Unable to completely hide our tracks, we have lost %d Rep with %s."
                                                : "Unable to completely hide our salvage operations, we have lost %d "
                                                  "Rep with %s.",
                                     1, zoneName),
                     kSalvageCardWarning, kSalvageCardItalic);
                m_screen->addStandingLossLines(rank, 1, false);
            }
        }
    } else if (card == 116) {
        // The station that the bombing angers is the one of an orbital
        // disaster or construction: the world rumour's type tells it.
        KVERumorPlanetModel* rumor = m_screen->getPlanetRumor();
        // An id of -1 marks an empty record; it counts like a null one and gives type 0, which
        // angers nobody.
        const int type = rumor != nullptr && rumor->getId() != -1 ? rumor->getRumorType() : 0;
        if (orbitresolve::bombingAngersStation(type)) {
            KVECharacterRankModel* rank = map->getCharacterRank(zoneFaction);
            // Gives 2 or 3. The number is drawn before the rank is checked, so the random sequence
            // advances the same way whether or not Rep is lost.
            const int loss = randomBelow(2) + 2;
            if (rank != nullptr && rank->getFactionId() != 0) {
                line(salvageCardText("%s is not pleased with our bombing activity so close to their orbital station "
                                     "and we have lost %d Rep",
                                     zoneName, loss),
                     kSalvageCardWarning, kSalvageCardItalic);
                m_screen->addStandingLossLines(rank, loss, false);
            }
        }
    } else {
        KVEShipComponentModel* summary = m_figure->getShipSummary();
        // Without a ship summary the capacity counts as 0, so no room is found and the artifacts
        // are left out silently.
        const int free = (summary != nullptr ? summary->getHoldsCargo() : 0) - m_figure->getHoldTally();
        if (free > 0) {
            // The die has as many sides as there is free room, up to 8, so the find cannot
            // overfill the hold: with room for 40 and a tally of 37, it is a roll of 1 to 3.
            const int n = rollDie(std::min(8, free));
            KVEShipCargoModel* cargo = KVEShipCargoModel::create();
            cargo->setGameShipId(m_figure->getGameShip()->getId());
            cargo->setCargoTypeId(kSalvageArtifacts);
            cargo->setCargoFactionId(kSalvageDuvori);
            cargo->setCargoCount(n);
            cargo->setCargoCost(0);
            // The tally in memory moves together with the stored row; without this, a later check
            // of free room against the tally would miss the new cargo.
            m_figure->addToTally(n);
            gamedb::addShipCargo(*m_db, cargo);
            line(salvageCardText("In addition, we recovered %d Duvori Artifacts into our cargo hold.", n),
                 kSalvageCardXeno, kSalvageCardItalic);
        }
    }
    // Card 58 is in neither branch and causes no trait drift.
    if (card == 59 || card == 60 || card == 202) {
        m_turns->driftCrewTrait(nullptr, 75, false);
    } else if (card == 116) {
        m_turns->driftCrewTrait(nullptr, 21, false);
    }
    m_screen->applyJunkerTrait();
    // Card 202 is left out because it has already decided on its report through talentReportMark.
    if (card != 202) {
        m_state.reportTalent = true;
    }
}
