// The orbital hazards that hurt the crew or the ship: a skill save may avert
// the harm; protection components soften what gets through.

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "host/KVRegionMap.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "orbitops/KVOrbitResolution.h"
#include "orbitops/KVWorldOrbitOps.h"
#include "rules/KVRandom.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"

namespace {

// Good news goes out with the good icon and the italic font, bad news with the warning icon and
// the red font. The code below keeps these pairs together when it calls line.
constexpr const char* kDamageCardItalic = "fonts/kv2_font_body_italics.fnt";
constexpr const char* kDamageCardRed = "fonts/font_body_red.fnt";
constexpr const char* kDamageCardGood = "icon_event_good.png";
constexpr const char* kDamageCardWarning = "icon_event_warning.png";

// Skills and attributes of the hazard saves.
constexpr int kTactics = 5;
// These numbers go straight to rollSkillSave as the skill or attribute argument. The two groups
// share one int type, so the compiler cannot catch a skill put where an attribute belongs.
constexpr int kPilot = 7;
constexpr int kShipOps = 8;
constexpr int kGunnery = 9;
constexpr int kRepair = 10;
constexpr int kElectronics = 11;
constexpr int kNavigation = 12;
constexpr int kDoctor = 13;
constexpr int kCommand = 14;
constexpr int kExplore = 17;
constexpr int kQuickness = 2;
constexpr int kFortitude = 3;
constexpr int kWisdom = 4;
constexpr int kResilience = 6;

using SaveTable = std::array<std::pair<int, int>, 9>;

// Fixes the order of a pair as skill first, attribute second. hazardSave unpacks it in that same
// order.
constexpr std::pair<int, int> save(int skill, int attribute) { return {skill, attribute}; }

// Each save table answers die faces 1 to 9, and repeated entries serve as weights. Here pilot with
// quickness fills the last three places, so it is tested on 3 of 12 faces, while electronics with
// quickness comes up on 1 of 12. A table must hold nine meaningful entries: a shorter initializer
// would still compile and leave zero pairs at the end.
const SaveTable kCrew10 = {save(kElectronics, kQuickness), save(kTactics, kResilience), save(kNavigation, kWisdom),
                           save(kNavigation, kWisdom),     save(kShipOps, kFortitude),  save(kRepair, kWisdom),
                           save(kPilot, kQuickness),       save(kPilot, kQuickness),    save(kPilot, kQuickness)};
// Serves two cards, 11 and 62, which differ in the factor they hand to hazardSave (8.5 and 3.5). A
// change to the weights here shifts both.
const SaveTable kCrew11 = {save(kPilot, kQuickness),     save(kPilot, kQuickness),     save(kNavigation, kWisdom),
                           save(kNavigation, kWisdom),   save(kNavigation, kWisdom),   save(kPilot, kQuickness),
                           save(kShipOps, kResilience), save(kShipOps, kResilience), save(kShipOps, kResilience)};
// Weights run 2, 2, 2, 3: faces 1 and 2 test command with resilience, while faces 7 to 9 test
// pilot with wisdom.
const SaveTable kCrew12 = {save(kCommand, kResilience),    save(kCommand, kResilience),    save(kNavigation, kQuickness),
                           save(kNavigation, kQuickness),  save(kElectronics, kWisdom),    save(kElectronics, kWisdom),
                           save(kPilot, kWisdom),          save(kPilot, kWisdom),          save(kPilot, kWisdom)};
// Shared by card 63 and the default branch of crewDangerCard. Electronics with quickness sits on
// faces 1, 2 and 6, so its weight is 3 although the entries are not adjacent.
const SaveTable kCrew63 = {save(kElectronics, kQuickness), save(kElectronics, kQuickness), save(kRepair, kWisdom),
                           save(kRepair, kWisdom),         save(kRepair, kWisdom),         save(kElectronics, kQuickness),
                           save(kTactics, kWisdom),        save(kShipOps, kResilience),   save(kShipOps, kResilience)};
// Weights run 1, 2, 3, 3, and the other two ship tables follow the same pattern: one lone entry on
// face 1, a pair on faces 2 and 3, then two triples.
const SaveTable kShip13 = {save(kNavigation, kResilience), save(kPilot, kQuickness),      save(kPilot, kQuickness),
                           save(kShipOps, kFortitude),     save(kShipOps, kFortitude),     save(kShipOps, kFortitude),
                           save(kElectronics, kQuickness), save(kElectronics, kQuickness), save(kElectronics, kQuickness)};
// Has the same skills on the same faces as the table for card 13, but each is paired with a
// different attribute.
const SaveTable kShip14 = {save(kNavigation, kQuickness), save(kPilot, kResilience),  save(kPilot, kResilience),
                           save(kShipOps, kQuickness),    save(kShipOps, kQuickness),  save(kShipOps, kQuickness),
                           save(kElectronics, kWisdom),   save(kElectronics, kWisdom), save(kElectronics, kWisdom)};
// The attribute is quickness on all nine faces, so the die only decides which skill is tested.
const SaveTable kShip15 = {save(kRepair, kQuickness),      save(kShipOps, kQuickness),     save(kShipOps, kQuickness),
                           save(kElectronics, kQuickness), save(kElectronics, kQuickness), save(kElectronics, kQuickness),
                           save(kGunnery, kQuickness),     save(kGunnery, kQuickness),     save(kGunnery, kQuickness)};
// Used by card 40 alone. Face 4, for example, reads index 3 and tests doctor with fortitude.
const SaveTable kMeteor = {save(kTactics, kResilience),     save(kTactics, kResilience),     save(kDoctor, kFortitude),
                           save(kDoctor, kFortitude),       save(kElectronics, kResilience), save(kElectronics, kResilience),
                           save(kPilot, kQuickness),        save(kPilot, kQuickness),        save(kPilot, kQuickness)};
// Resilience is the attribute throughout. Both radiation storms use this table, and only the
// factor separates them.
const SaveTable kStorm = {save(kRepair, kResilience),     save(kShipOps, kResilience),    save(kShipOps, kResilience),
                          save(kNavigation, kResilience), save(kNavigation, kResilience), save(kNavigation, kResilience),
                          save(kPilot, kResilience),      save(kPilot, kResilience),      save(kPilot, kResilience)};
// Used by card 102 alone, and the one table here that calls on the explore skill, on faces 7 to 9.
const SaveTable kDebris = {save(kRepair, kWisdom),          save(kShipOps, kFortitude),      save(kShipOps, kFortitude),
                           save(kElectronics, kResilience), save(kElectronics, kResilience), save(kElectronics, kResilience),
                           save(kExplore, kQuickness),      save(kExplore, kQuickness),      save(kExplore, kQuickness)};

}  // namespace

namespace orbitresolve {

// Takes a fresh roll on the resistance off the percentage and stops at zero, so strong shielding
// cannot turn damage into a negative value. With 30 percent and a resistance roll of 12 the result
// is 18; with 20 percent and a roll of 25 it is 0.
int shieldedStormDamage(int percent, int radiationResist)
{
    return std::max(0, percent - rollHalfToFull(radiationResist));
}

}  // namespace orbitresolve

// Decides whether the crew avert a hazard. A twelve-sided die first picks which skill and
// attribute are tested, then rollSkillSave settles the test against an opposition scaled from the
// rating. The caller chooses which rating to pass: crewDangerCard uses the operation's,
// shipDangerCard the world's, and stormCard one or the other by card.
bool KVOrbitResolution::hazardSave(int rating, float factor, const std::array<std::pair<int, int>, 9>& table)
{
    const int d = rollDie(12);
    // Faces 10 to 12 fail outright, whatever the crew's skill, so a quarter of all attempts are
    // lost before any skill counts. The early return also keeps the index below within the table's
    // nine entries.
    if (d >= 10) {
        return false;
    }
    // Faces start at 1 and the array at 0: face 1 reads index 0 and face 9 reads index 8.
    const auto& [skill, attribute] = table[static_cast<std::size_t>(d - 1)];
    // The cast drops the fraction. A rating of 3 with factor 8.5 gives 25.5, which becomes an
    // opposition of 25.
    const int opposition = static_cast<int>(static_cast<float>(rating) * factor);
    return m_screen->rollSkillSave(skill, attribute, opposition);
}

// Deals the percentage held in the card's value 6 to a random compartment, count times over. Value
// 6 must be set and passed through applyComponentBonus before this call, because it is read here
// and not handed in. A count of zero does nothing.
void KVOrbitResolution::hitComponents(int count)
{
    for (int i = 0; i < count; ++i) {
        m_turns->damageRandomCompartment(m_card->getValue6());
    }
}

// Resolves the cards that wound the crew in two passes over the card number. The first switch
// books the card's cost, rolls the save and picks the texts; a passed save ends the method there.
// The second switch, reached only on failure, sets how many are hit and how hard, after which
// damageRandomCrew carries it out.
void KVOrbitResolution::crewDangerCard(int card)
{
    const std::string op = operationLower();
    const int rating = m_state.operationRating;
    // These two texts are the defaults for cards that set none of their own. Whatever is put in
    // pass or fail must contain exactly one %s, since the operation name is the only argument
    // formatted into it.
    static const char* const kModerate = "While %s, some of our crew members have been moderately wounded in a spacing "
                                         "accident.";
    static const char* const kOnBoard = "While %s, an on board accident nearly proved fatal. However, the regimented "
                                        "discipline of the crew prevented its escalation, as well as any harm.";
    bool passed = false;
    const char* pass = kOnBoard;
    const char* fail = kModerate;
    switch (card) {
    case 10:
        // The amount is added before the save in every branch, so this cost stands even when the
        // crew avert the accident.
        m_card->addToAmount(rollDie(2));
        passed = hazardSave(rating, 5.0f, kCrew10);
        pass = "While %s, the challenge of navigating the system's high atmosphere nearly caused a deadly accident. "
               "Quick thinking by the crew prevented it.";
        fail = "While %s, some of our crew members have been lightly injured in a spacing accident.";
        break;
    case 11:
        m_card->addToAmount(rollDie(4));
        passed = hazardSave(rating, 8.5f, kCrew11);
        pass = "While %s, an onboard accident nearly proved fatal. However, the regimented discipline of the crew "
               "prevented its escalation, as well as any harm.";
        break;
    case 12:
        m_card->addToAmount(rollDie(6));
        passed = hazardSave(rating, 11.5f, kCrew12);
        pass = "While %s, the difficulty of the operation caused an onboard accident that nearly killed multiple crew "
               "members. Only a swift and desperate action managed to save their lives.";
        // This card's failure line quotes the number of crew and the damage, which are not rolled
        // yet. The null skips the early line, and the full one is written further down.
        fail = nullptr;
        break;
    case 62:
        m_card->addToAmount(rollDie(10));
        m_card->addToCount(rollDie(10));
        passed = hazardSave(rating, 3.5f, kCrew11);
        break;
    case 63:
        m_card->addToAmount(rollDie(10));
        m_card->addToCount(rollDie(10));
        passed = hazardSave(rating, 5.5f, kCrew63);
        break;
    // Card 64 lands here, as the trait check at the end shows. So would any other number without a
    // case of its own.
    default:
        m_card->addToAmount(rollDie(20));
        m_card->addToCount(rollDie(20));
        passed = hazardSave(rating, 12.5f, kCrew63);
        break;
    }
    if (passed) {
        line(orbitresolve::cardText(pass, op.c_str()), kDamageCardGood, kDamageCardItalic);
        // Set on a passed save only; a failed one leaves the mark as it was.
        m_state.crewExperienceMark = true;
        return;
    }
    if (fail != nullptr) {
        line(orbitresolve::cardText(fail, op.c_str()), kDamageCardWarning, kDamageCardRed);
    }
    // Value 2 is the damage each victim takes and value 3 the number of victims, as the line for
    // card 12 spells out.
    switch (card) {
    case 10: m_card->setValue2(rollHalfToFull(20)); m_card->setValue3(rollDie(5)); break;
    case 11: m_card->setValue2(rollHalfToFull(30)); m_card->setValue3(rollHalfToFull(8)); break;
    case 12: m_card->setValue2(rollHalfToFull(40)); m_card->setValue3(rollHalfToFull(16)); break;
    case 62: m_card->setValue2(rollHalfToFull(30)); m_card->setValue3(rollHalfToFull(6)); break;
    case 63: m_card->setValue2(rollHalfToFull(40)); m_card->setValue3(rollHalfToFull(6)); break;
    default: m_card->setValue2(rollHalfToFull(60)); m_card->setValue3(rollHalfToFull(8)); break;
    }
    // Works on the values in the card itself, so it has to come after they are set and before the
    // text and the damage read them back. Moved later, the line and the harm would use unsoftened
    // numbers.
    m_screen->applyComponentBonus(m_card);
    // The hits are drawn with repeats, so they may outnumber the crew aboard;
    // the line tells them all.
    if (card == 12) {
        line(orbitresolve::cardText("While %s, a spacing accident has grievously wounded %d crew, who each suffered %d Damage.",
                            op.c_str(), m_card->getValue3(), m_card->getValue2()),
             kDamageCardWarning, kDamageCardRed);
    }
    m_turns->damageRandomCrew(m_card->getValue3(), m_card->getValue2(), card == 63);
    if (card == 63 || card == 64) {
        m_turns->driftCrewTrait(nullptr, 49, false);
    }
}

// Resolves cards 13, 14 and 15, which damage components. A passed save costs no component
// anything; a failed one sets a percentage in value 6, lets the components soften it and strikes
// twice. The save is rated by the world, not by the operation as in crewDangerCard.
void KVOrbitResolution::shipDangerCard(int card)
{
    const std::string op = operationLower();
    const int rating = m_state.worldRating;
    bool passed = false;
    switch (card) {
    case 13:
        m_card->addToAmount(rollDie(2));
        passed = hazardSave(rating, 5.0f, kShip13);
        break;
    case 14:
        m_card->addToAmount(rollDie(4));
        passed = hazardSave(rating, 9.0f, kShip14);
        break;
    // Card 15 books no amount here. Its cost is added after the save has failed, so averting the
    // explosion is free, while cards 13 and 14 pay either way.
    default: passed = hazardSave(rating, 12.0f, kShip15); break;
    }
    if (passed) {
        const char* pass =
            card == 13 ? "While %s, we were caught in a dangerous debris field. The crew's fast response allowed us to "
                         "get clear of it without any significant damage to the ship."
            : card == 14 ? "While %s, ravaging atmospheric forces battered our ship and threatened destruction. Only the "
                           "crew's steadfast resolve and hardened skill prevented significant damage."
                         : "Quick thinking by the crew managed to contain the explosion and prevented any major damage to "
                           "the ship.";
        // The text for card 15 has no placeholder. The operation name is passed all the same, and
        // printf-style formatting ignores surplus arguments.
        line(orbitresolve::cardText(pass, op.c_str()), kDamageCardGood, kDamageCardItalic);
        m_state.crewExperienceMark = true;
        return;
    }
    // This line quotes no percentage, so it can be written before the damage is known. The lines
    // for cards 14 and 15 have to wait for the final value 6.
    if (card == 13) {
        line(orbitresolve::cardText("While %s, we were caught in the ravages of a debris field. Our ship has suffered light "
                            "damage.",
                            op.c_str()),
             kDamageCardWarning, kDamageCardRed);
    }
    if (card == 15) {
        m_card->addToAmount(rollDie(4));
    }
    // As randomBelow starts at zero and stops short of its argument, card 13 yields 5 to 19
    // percent, card 14 yields 10 to 29 and card 15 yields 20 to 39.
    m_card->setValue6(card == 13 ? 5 + randomBelow(15) : card == 14 ? 10 + randomBelow(20) : 20 + randomBelow(20));
    m_screen->applyComponentBonus(m_card);
    hitComponents(2);
    if (card == 14) {
        line(orbitresolve::cardText("While %s, ravaging atmospheric forces hammered our ship, causing %d%% damage to 2 ship "
                            "components.",
                            op.c_str(), m_card->getValue6()),
             kDamageCardWarning, kDamageCardRed);
    } else if (card == 15) {
        line(orbitresolve::cardText("An internal explosion ripped through one compartment and leaked into the next. 2 of the "
                            "ship's components have suffered %d%% Dmg.",
                            m_card->getValue6()),
             kDamageCardWarning, kDamageCardRed);
    }
}

// Resolves the meteor shower (40), the collision (102) and the radiation storms. Unlike the ship
// cards above, a passed save here only lessens the harm, and components are hit on every path.
// Cards 40 and 102 return from their own blocks, so everything after them deals with storms.
void KVOrbitResolution::stormCard(int card)
{
    const std::string op = operationLower();
    if (card == 40) {
        m_card->addToAmount(rollDie(6));
        // The ship takes two hits either way. What the save wins is that the crew go unharmed, and
        // the sound effect and the red line are left out.
        if (hazardSave(m_state.operationRating, 4.5f, kMeteor)) {
            m_state.crewExperienceMark = true;
            m_card->setValue6(rollHalfToFull(20));
            m_screen->applyComponentBonus(m_card);
            hitComponents(2);
            line(orbitresolve::cardText("While %s, a shower of tiny meteors crashed into the ship's hull. The crew's immediate "
                                "response and quick lockdown of damaged sections prevent any deaths. However, 2 ship "
                                "components suffered %d%% Damage.",
                                op.c_str(), m_card->getValue6()),
                 kDamageCardGood, kDamageCardItalic);
            return;
        }
        playSoundEffect38();
        m_card->setValue6(rollHalfToFull(20));
        m_card->setValue2(rollHalfToFull(40));
        m_card->setValue3(rollHalfToFull(16));
        // One call after all three values are set lets the bonus see the component damage, the
        // crew damage and the victim count together.
        m_screen->applyComponentBonus(m_card);
        hitComponents(2);
        line(orbitresolve::cardText("While %s, a shower of tiny meteors penetrated the ship's hull and ripped through internal "
                            "compartments caused %d%% Damage to 2 components. %d crew suffered %d damage in the "
                            "incident.",
                            op.c_str(), m_card->getValue6(), m_card->getValue3(), m_card->getValue2()),
             kDamageCardWarning, kDamageCardRed);
        m_turns->damageRandomCrew(m_card->getValue3(), m_card->getValue2(), false);
        return;
    }
    if (card == 102) {
        const bool passed = hazardSave(m_state.worldRating, 10.0f, kDebris);
        if (passed) {
            line("Quick thinking by the crew managed to prevent a direct collision and prevented major damage to the "
                 "ship.",
                 kDamageCardGood, kDamageCardItalic);
            m_card->addToAmount(rollDie(10));
            // The save separates 10 to 19 percent on one component from 40 to 59 percent on two.
            m_card->setValue6(10 + randomBelow(10));
            m_screen->applyComponentBonus(m_card);
            hitComponents(1);
            line(orbitresolve::cardText("An orbital collision struck a glancing blow and luckily only a single ship's component "
                                "has suffered %d%% Dmg.",
                                m_card->getValue6()),
                 kDamageCardWarning, kDamageCardRed);
        } else {
            m_card->addToAmount(rollDie(14));
            m_card->setValue6(40 + randomBelow(20));
            m_screen->applyComponentBonus(m_card);
            hitComponents(2);
            line(orbitresolve::cardText("A direct collision tore into the hull, smashed through one compartment and drove "
                                "into the next. Two of the ship's components have suffered %d%% Dmg.",
                                m_card->getValue6()),
                 kDamageCardWarning, kDamageCardRed);
        }
        // Sits after both branches, so a collision sets the mark even when the save failed. The
        // other cards here set it on success alone.
        m_state.crewExperienceMark = true;
        return;
    }
    // The radiation storms: 41 and the horrific 210.
    const bool horrific = card == 210;
    // The trait drift comes before the save and does not depend on it: once for an ordinary storm,
    // twice for the horrific one.
    for (int i = 0; i < (horrific ? 2 : 1); ++i) {
        m_turns->driftCrewTrait(nullptr, 20, false);
    }
    // The horrific storm doubles the factor. With a world rating of 2 the opposition is 52 instead
    // of 26.
    if (hazardSave(m_state.worldRating, horrific ? 26.0f : 13.0f, kStorm)) {
        line(orbitresolve::cardText("While %s, our ship was caught in a nightmarish radiation storm. Only my shrewd judgment and "
                            "the crew's resolve kept us from severe harm.",
                            op.c_str()),
             kDamageCardGood, kDamageCardItalic);
        m_state.crewExperienceMark = true;
        m_card->addToAmount(rollDie(4));
        // A passed save gives 20 to 49 percent on one component, or 60 to 99 percent on two in the
        // horrific storm. The ship's radiation resistance is not consulted on this path.
        m_card->setValue6(horrific ? 60 + randomBelow(40) : 20 + randomBelow(30));
        m_screen->applyComponentBonus(m_card);
        hitComponents(horrific ? 2 : 1);
        line(orbitresolve::cardText(horrific ? "While %s, our ship was thrown into the very heart of a nightmarish radiation "
                                       "storm and suffered unimaginable horrors. Two of the ship's components has "
                                       "suffered %d%% Dmg."
                                     : "While %s, we avoided the heart of a nightmarish radiation storm and avoided the "
                                       "worst damage. Only one of the ship's components has suffered %d%% Dmg.",
                            op.c_str(), m_card->getValue6()),
             kDamageCardWarning, kDamageCardRed);
        return;
    }
    m_card->addToAmount(rollDie(4));
    // For the ordinary storm the range is the same as after a passed save. The difference lies in
    // the four hits below, against one.
    m_card->setValue6(horrific ? 80 + randomBelow(20) : 20 + randomBelow(30));
    m_screen->applyComponentBonus(m_card);
    KVEShipEffectModel* effects = m_figure->getEffectTotals();
    const int resist = effects != nullptr ? effects->getRadRes() : 0;
    // Resistance is taken off after the component bonus and written back to value 6, so that
    // hitComponents and the line both use the reduced figure. The reduction is rolled once and
    // holds for all four hits. A ship without effect totals counts as having zero resistance.
    m_card->setValue6(orbitresolve::shieldedStormDamage(m_card->getValue6(), resist));
    hitComponents(4);
    line(orbitresolve::cardText(horrific ? "While %s, we tossed into the heart of a nightmarish radiation storm and savagely "
                                   "damaged. Four of the ship's components have suffered %d%% Dmg."
                                 : "While %s, we were caught in a nightmarish radiation storm and severely battered. "
                                   "Four of the ship's components have suffered %d%% Dmg.",
                        op.c_str(), m_card->getValue6()),
         kDamageCardWarning, kDamageCardRed);
}
