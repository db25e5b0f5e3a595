// The orbital cards that act on the crew itself: experience for drawn crew
// members, a trait gained from a card's table, and an affliction cured.

#include <array>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/Effects.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVAppearance.h"
#include "rules/KVRandom.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Each handler changes the crew through the turn processor or through trait rows in the database,
// then reports with line(). The trait cards share one pattern: write or delete the row first, then
// call refreshMemberTraits so that the member in memory agrees with the database. When a trait
// cannot be given or there is nothing to cure, the card falls back to a quiet message or to
// experience. Which trait a card gives is decided by cardTrait from a die roll.
constexpr const char* kCrewCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kCrewCardGold = "fonts/font_kv2_body_small_gold.fnt";
constexpr const char* kCrewCardRed = "fonts/font_body_red.fnt";
constexpr const char* kCrewCardXp = "icon_prop_xp.png";
constexpr const char* kCrewCardTrait = "icon_prop_trait.png";
constexpr const char* kCrewCardBattle = "icon_prop_battle.png";
// A member with this many traits or more is passed over by the trait cards.
constexpr int kTraitRoom = 5;

// A missing member or a missing trait list counts as 0, which looks like free room, so callers
// must test for a null member themselves.
int traitCount(KVEGameCharacterModel* member)
{
    sg::SGArray* traits = member != nullptr ? member->getTraits() : nullptr;
    return traits != nullptr ? static_cast<int>(traits->count()) : 0;
}

}  // namespace

namespace orbitresolve {

// Maps a roll that starts at 1 to a trait id; an unknown card or a roll outside the table gives 0.
// Repeated entries act as weights: for card 101, rolls 3 and 5 both give 95, so it comes up on two
// of seven faces.
int cardTrait(int card, int roll)
{
    static const std::array<int, 6> xeno = {146, 36, 27, 78, 180, 29};
    static const std::array<int, 6> exposure = {92, 145, 94, 146, 180, 180};
    static const std::array<int, 7> tragic = {181, 91, 95, 86, 95, 68, 91};
    static const std::array<int, 7> expedition = {71, 27, 143, 65, 70, 101, 107};
    // A roll of 0 would wrap to a huge index here, which does no harm because each case checks the
    // range before it reads the table.
    const std::size_t i = static_cast<std::size_t>(roll - 1);
    switch (card) {
    case 87: return roll >= 1 && roll <= 6 ? xeno[i] : 0;
    case 93: return roll >= 1 && roll <= 6 ? exposure[i] : 0;
    case 101: return roll >= 1 && roll <= 7 ? tragic[i] : 0;
    case 108: return roll >= 1 && roll <= 7 ? expedition[i] : 0;
    default: return 0;
    }
}

}  // namespace orbitresolve

// Rebuilds the member from the database: the trait list is replaced, equipment loaded, effects
// summed, and the trait effects added last. Call it after the row has been inserted or deleted,
// since an earlier call would read the old list.
void KVOrbitResolution::refreshMemberTraits(KVEGameCharacterModel* member)
{
    const int id = member->getGameCharacterId();
    member->setTraits(gamedb::readGameCharacterTraits(*m_db, id));
    loadCrewEquipment(member, m_data);
    sumCrewEffects(member, m_data);
    // A null array means there are no trait effects to add.
    if (sg::SGArray* effects = gamedb::readCharacterTraitEffects(*m_db, id)) {
        for (unsigned i = 0; i < effects->count(); ++i) {
            member->addCharacterEffect(static_cast<KVEEffectModel*>(effects->objectAtIndex(i)));
        }
    }
}

void KVOrbitResolution::experienceCard(int card)
{
    // The amount is the input of a single experience roll, picks is passed on as the crew count,
    // and turns is the die rolled for the card's amount. The text must take the total first and
    // picks second.
    struct Award {
        int context;
        int amount;
        int picks;
        int turns;
        const char* text;
    };
    // Cards 80 and 209 have their own rows; any other id gets the last one, which differs from 209
    // only in its amount and text.
    const Award award =
        card == 80 ? Award{102, 48, 10, 10,
                           "An unexpected revelation while in orbit has increased the crew's acumen. %d Experience "
                           "has been gained among %d crew members."}
        : card == 209 ? Award{52, 200, 2, 6,
                              "An unexpected revelation in orbital has increased the crew's knowledge. %d Experience "
                              "has been gained by %d crew members."}
                      : Award{52, 400, 2, 6,
                              "A spice induced memory, long buried, provides ancient revelations from orbit. %d "
                              "Experience has been gained by %d crew members."};
    m_turns->driftCrewTrait(nullptr, award.context, true);
    const int total = m_turns->gainCrewExperience(rollHalfToFull(award.amount), award.picks);
    m_card->addToAmount(rollDie(award.turns));
    line(orbitresolve::cardText(award.text, total, award.picks), kCrewCardXp, kCrewCardItalic);
}

void KVOrbitResolution::traitGainCard(int card)
{
    line("Orbital operations can be incredibly dangerous ... ", kCrewCardBattle, kCrewCardRed);
    sg::SGDictionary* crew = m_figure->getCrew();
    // The cast gives null when nothing is drawn or the object is not a crew member, and the null
    // test further down handles both.
    auto* member = crew != nullptr ? dynamic_cast<KVEGameCharacterModel*>(crew->randomObject()) : nullptr;
    // The random pick is kept if it has room. Otherwise the crew is walked in dictionary order and
    // the first member with room takes its place. A non-null member also proves that crew is not
    // null, so the walk needs no test of its own.
    if (member != nullptr && traitCount(member) >= kTraitRoom) {
        for (sg::SGDictElement* e = crew->firstElement(); e != nullptr; e = e->next()) {
            auto* other = dynamic_cast<KVEGameCharacterModel*>(e->getObject());
            if (other != nullptr && traitCount(other) < kTraitRoom) {
                member = other;
                break;
            }
        }
    }
    // If the walk found nobody, member is still the full one picked at first, so this test catches
    // a full crew as well as an empty one. The card then ends without touching any trait.
    if (member == nullptr || traitCount(member) >= kTraitRoom) {
        switch (card) {
        case 87:
            line("The crew say very little when they return from the orbital sweep. There is a deep tension and "
                 "secretive whispers -- whatever happened was a close call but your crew dodged a disaster.",
                 kCrewCardTrait, kCrewCardRed);
            break;
        case 93:
            line("The crew say very little when they return from the orbital sweep. There is a deep tension and "
                 "secretive whispers -- whatever happened was a close call but no one is worse for wear.",
                 kCrewCardTrait, kCrewCardRed);
            break;
        case 101:
            // Of the four fallbacks, only this one sets the experience mark; the default one
            // grants experience directly.
            m_state.crewExperienceMark = true;
            line("This cycle we managed to avoid whatever unlucky disaster awaited our visit.", kCrewCardTrait,
                 kCrewCardGold);
            break;
        default: {
            const int total = m_turns->gainCrewExperience(rollHalfToFull(24), 5) +
                              m_turns->gainCrewExperience(rollHalfToFull(24), 5);
            m_card->addToAmount(rollDie(10));
            line(orbitresolve::cardText("While no Traits could be added, an unexpected revelation while in orbit granted a "
                              "massive boost. %d Experience has been gained among %d crew members.",
                              total, 5),
                 kCrewCardXp, kCrewCardItalic);
            break;
        }
        }
        return;
    }
    // The die must match the table length in cardTrait: six entries for cards 87 and 93, seven for
    // the others. A larger die could roll past the end and give trait 0.
    const int trait = orbitresolve::cardTrait(card, rollDie(card == 87 || card == 93 ? 6 : 7));
    // The database is asked, not the list in memory, and a row is inserted only when the member
    // does not hold this trait yet, so no trait is stored twice.
    if (gamedb::countGameCharacterTraits(*m_db, member->getGameCharacterId(), trait) == 0) {
        KVEGameCharacterTraitModel* row = KVEGameCharacterTraitModel::create();
        row->setGameCharacterId(member->getGameCharacterId());
        row->setTraitId(trait);
        row->setCharacterKnows(1);
        row->setOptionId(0);
        gamedb::insertGameCharacterTrait(*m_db, row);
        refreshMemberTraits(member);
        return;
    }
    line(orbitresolve::cardText(card == 101 ? "The crew say very little when they return from the orbital sweep. There is a deep "
                                    "tension and secretive whispers, but no one is talking about what happened. %s has "
                                    "the the %s Trait."
                                  : "The crew say very little when they return from the orbital sweep. There is a deep "
                                    "tension and secretive whispers, but no one is talking about what happened. %s now "
                                    "bears the %s Trait.",
                      member->getDisplayName().c_str(), traitName(trait)),
         kCrewCardTrait, kCrewCardRed);
    if (card == 87) {
        m_turns->driftCrewTrait(nullptr, 19, false);
        m_turns->driftCrewTrait(nullptr, 49, false);
    }
}

void KVOrbitResolution::traitRepairCard()
{
    // Only the first entry of the list is cured, so one card removes at most one trait however
    // many the crew carries.
    sg::SGArray* afflictions = gamedb::readShipCrewTraitsInList(*m_db, m_figure->getGameShip()->getId());
    auto* first = afflictions != nullptr && afflictions->count() > 0
                      ? dynamic_cast<KVEGameCharacterTraitModel*>(afflictions->objectAtIndex(0))
                      : nullptr;
    // Covers a null list, an empty list and an entry of another type: the crew gains experience
    // instead, and no trait row is deleted.
    if (first == nullptr) {
        const int total = m_turns->gainCrewExperience(rollHalfToFull(12), 4);
        m_card->addToAmount(rollDie(10));
        line(orbitresolve::cardText("An unexpected revelation while in orbit has increased the crew's acumen. %d Experience has "
                          "been gained among %d crew members.",
                          total, 4),
             kCrewCardXp, kCrewCardItalic);
        return;
    }
    gamedb::deleteGameCharacterTrait(*m_db, first->getId());
    // The deleted row's object still supplies the holder's id and the trait name. The holder may
    // be missing from the crew on the figure; the text then shows an empty name and the refresh is
    // skipped, but the row is gone either way.
    KVEGameCharacterModel* holder = m_figure->getCrewMember(first->getGameCharacterId());
    line(orbitresolve::cardText("The crew say nothing when they return from the orbital sweep. There are whispers about the "
                      "Zizuviv, but whatever happened, %s no longer bears the %s Trait.",
                      holder != nullptr ? holder->getDisplayName().c_str() : "", first->getTraitName().c_str()),
         kCrewCardTrait, kCrewCardGold);
    m_state.crewExperienceMark = true;
    if (holder != nullptr) {
        refreshMemberTraits(holder);
    }
}
