// The orbital cards that capture intelligence: records of the world's
// faction or of a side of a conflict, raised by the signal array, and
// Scientific Intel from wreckage.

#include <cstdarg>
#include <cstdio>
#include <string>

#include "db/gamedb/Conflicts.h"
#include "db/gamedb/Records.h"
#include "host/KVWorldOrbitDelegate.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/world/KVEGameConflictModel.h"
#include "models/world/KVEGameRecordModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVRumorTexts.h"
#include "rules/KVTextFormat.h"

namespace {

constexpr const char* kIntelCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kIntelCardGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kIntelCardGood = "icon_event_good.png";
constexpr const char* kIntelCardRumor = "icon_event_rumor.png";
constexpr const char* kIntelCardScience = "icon_prop_intel_science.png";

// The format is chosen at run time on several calls, so nothing ties its placeholders to the
// arguments. Each text swapped in must take the same types in the same order, and strings must
// come as C pointers, since a std::string cannot pass through the variadic list.
std::string intelCardText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

constexpr const char* kIntelRecordsLine =
    "We recovered %d Records detailing %s movements and secrets in this part of the Quadrant.";
// Filled in this order: record count, the side the records are about, the conflict's name, the
// opposing side. Swapping the two factions would still format but would name the wrong side.
constexpr const char* kIntelEngagementLine = "We recovered %d Records detailing %s's engagement in the %s against %s.";

}  // namespace

// Runs one of two paths that share the record created at the top. Cards from 212 up make a science
// record and return early. The others scale a base count, look for a conflict to attach, print two
// lines and save. Both paths insert the record once, after its count and faction are set, because
// nothing here writes it again later.
void KVOrbitResolution::intelCard(int card)
{
    KVEMapPlanetModel* world = planet();
    KVEGameRecordModel* record = KVEGameRecordModel::create();
    record->setPlanetId(world->getId());
    record->setTurnCreated(turn());
    const bool science = card >= 212;
    if (science) {
        // Card 212 adds 3 to its roll, 213 adds 4, and any higher card adds 7, so a roll of 2
        // gives 5, 6 or 9.
        const int base = card == 212 ? rollDie(5) + 3 : card == 213 ? rollDie(8) + 4 : rollDie(9) + 7;
        // Value8 on the card carries the count through the bonus step: the base goes in,
        // applyComponentBonus works on the card, and the result is read back for the record.
        // Reading it before the bonus call would save the bare base.
        m_card->setValue8(base);
        m_screen->applyComponentBonus(m_card);
        m_state.crewExperienceMark = true;
        record->setRecordCount(m_card->getValue8());
        record->setFactionId(50 + randomBelow(1));
        // The insert returns the row's id, which is kept on the model so that it matches the
        // stored record.
        record->setId(gamedb::insertGameRecord(*m_db, record));
        // The card's amount has a roll of its own and does not depend on how many records were
        // gained.
        m_card->addToAmount(rollDie(4));
        const char* text =
            card == 212 ? "While exploring the orbital wreckage, our salvage expedition observed confounding anomaly "
                          "which could help break scientific ground."
            : card == 213
                ? "Thorough and perhaps lucky scan of the orbital wreckage, our salvage expedition has recorded "
                  "aberrant phenomenon that could lead scientific study in a truly new direction."
                : "While exploring the wreckage of this medical research facility, our expedition recovered a damaged "
                  "data bank that reveals some of the secretive experiments that were going on here.";
        line(text, kIntelCardGood, kIntelCardItalic);
        line(intelCardText("We have gained %d Scientific Intel.", record->getRecordCount()), kIntelCardScience,
             kIntelCardItalic);
        // Leaving here keeps science cards out of the conflict lookup, the talent and trait
        // factors, and the reportTalent flag set at the end.
        return;
    }
    // This flag steers the rest of the method: which factors scale the count, whether the conflict
    // must involve the world's faction, which texts are used, and whether the intel trait is
    // marked.
    const bool worldFamily = card == 24 || card == 25 || card == 26;
    int base = 0;
    if (worldFamily) {
        if (card == 25) {
            // Cards 25 and 26 set the experience mark, 26 a few lines further down; card 24 leaves
            // it alone.
            m_state.crewExperienceMark = true;
        }
        base = card == 24 ? rollDie(4) + 1 : card == 25 ? rollDie(5) + 3 : rollDie(7) + 5;
        // The three factors multiply as floats and the cast drops the fraction. With card 24, a
        // roll of 4 gives base 5; factors of 1.5, 1 and 1 make 7.5, stored as 7. The component
        // bonus then works on that whole number, so moving it before the cast would change
        // results.
        m_card->setValue8(static_cast<int>(static_cast<float>(base) * m_state.talentRewardFactor *
                                           m_state.intelTraitFactor * m_state.intelTalentFactor));
        // Set for each world card, even when the factor left the count unchanged.
        m_state.intelTalentMark = true;
        m_screen->applyComponentBonus(m_card);
        if (card == 26) {
            m_state.crewExperienceMark = true;
        }
    } else {
        // The last arm takes every remaining card below 212, including 94, which has its own
        // wording further down. A roll of 3 gives 5 on card 56, 6 on card 57 and 7 otherwise.
        base = card == 56 ? rollDie(4) + 2 : card == 57 ? rollDie(5) + 3 : rollDie(8) + 4;
        // These cards scale by the salvage factor alone; the talent and intel factors of the world
        // cards do not apply. The fraction is dropped here too.
        m_card->setValue8(static_cast<int>(static_cast<float>(base) * m_state.salvageRewardFactor));
        m_state.salvageRewardMark = true;
        m_screen->applyComponentBonus(m_card);
        m_state.crewExperienceMark = true;
    }
    // Taken after either branch has applied the component bonus, so the saved count and the
    // printed one are the same.
    record->setRecordCount(m_card->getValue8());
    // World cards ask for a conflict by the world's faction, while the others ask with no faction
    // given.
    KVEGameConflictModel* conflict = worldFamily ? gamedb::readGameConflictRandomByFaction(*m_db, world->getFactionId())
                                                 : gamedb::readGameConflictRandom(*m_db);
    // A null pointer and a model with id -1 both count as no conflict. The null test has to come
    // first, as the second test reads the model.
    if (conflict == nullptr || conflict->getId() == -1) {
        // With no conflict the records concern the world's own faction, and conflict id 0 stands
        // for none.
        record->setFactionId(world->getFactionId());
        record->setConflictId(0);
        // The final arm is meant for card 26. Other cards land on it as well, but their text is
        // replaced just below. Each variant holds exactly one %s, for the faction name.
        const char* first =
            card == 24 ? "Our scanners managed to pick up fragmentary pieces of a valuable communique, including "
                         "instructions for operatives working for %s."
            : card == 25 ? "Our scanners tapped into a momentary channel full of valuable intel on the plans and "
                           "operations underway by the %s."
                         : "We hijacked a powerful signal and were able to break its encryption. For a few minutes, we "
                           "were able to gather reams of valuable intel about the comings and goings of operatives "
                           "working for %s before it changed encryption keys.";
        if (!worldFamily) {
            first = "We hijacked an orbital signal and were able to break its encryption. For a few minutes, we were "
                    "able to gather reams of valuable intel about the comings and goings of operatives working for %s "
                    "before it changed encryption keys.";
        }
        const char* name = factionName(record->getFactionId());
        line(intelCardText(first, name), kIntelCardGood, kIntelCardItalic);
        line(intelCardText(card == 94 ? "We recovered %d Records detailing %s movements and secrets in this part of "
                                        "the quadrant."
                                      : kIntelRecordsLine,
                           record->getRecordCount(), name),
             kIntelCardRumor, kIntelCardGold);
    } else {
        record->setConflictId(conflict->getId());
        int other = 0;
        // The coin decides which side the records are about, and the other side becomes the
        // opponent in the text. In a conflict of factions 3 and 7, one result files the records
        // under 3 and names 7 as the enemy; the other result reverses them.
        if (coinFlip()) {
            record->setFactionId(conflict->getFactionId());
            other = conflict->getFactionId2();
        } else {
            record->setFactionId(conflict->getFactionId2());
            other = conflict->getFactionId();
        }
        const char* conflictText = conflictName(conflict->getConflictType());
        if (worldFamily) {
            const char* first =
                card == 24 ? "Our scanners buzzed constantly with traffic about %s's ongoing %s. We were able to piece "
                             "together fragments of messages that proved to include valuable intel, which will be of "
                             "interest to either side of the conflict."
                : card == 25 ? "In a hotbed of activity, we tapped into multiple communications firing from orbit to "
                               "the system's surface, obviously plans being made by %s in regards to the ongoing %s. "
                               "We discovered intel that will be valuable to either side of the conflict."
                             : "We hijacked a powerful signal and were able to break its encryption momentarily. The "
                               "communications were clearly in regard to agents moving in %s's ongoing %s. We've "
                               "gathered important intel, which will be valuable to either side of the conflict.";
            // This line names the world's faction, while the gold line below names the side the
            // coin picked, so the two may differ.
            line(intelCardText(first, factionName(world->getFactionId()), conflictText), kIntelCardGood,
                 kIntelCardItalic);
        } else {
            const int named = card == 94 ? world->getFactionId() : record->getFactionId();
            line(intelCardText("We hijacked an orbital signal and were able to break its encryption momentarily. The "
                               "communications were clearly in regard to agents moving in %s's ongoing %s. We've "
                               "gathered important intel, which will be valuable to either side of the conflict.",
                               factionName(named), conflictText),
                 kIntelCardGood, kIntelCardItalic);
        }
        line(intelCardText(kIntelEngagementLine, record->getRecordCount(), factionName(record->getFactionId()),
                           conflictText, factionName(other)),
             kIntelCardRumor, kIntelCardGold);
    }
    // Both the conflict and no-conflict branches meet here with faction, conflict id and count
    // filled in. Setting any of them after this call would change only the model in memory.
    record->setId(gamedb::insertGameRecord(*m_db, record));
    if (worldFamily) {
        m_state.intelTraitMark = true;
    }
    // The amount die grows with the card: 2 sides for card 24, 4 for cards 25, 26 and 56, 8 for
    // card 57, and 12 for the rest.
    switch (card) {
    case 24: m_card->addToAmount(rollDie(2)); break;
    case 25:
    case 26:
    case 56: m_card->addToAmount(rollDie(4)); break;
    case 57: m_card->addToAmount(rollDie(8)); break;
    default: m_card->addToAmount(rollDie(12)); break;
    }
    m_state.reportTalent = true;
}
