/*
 * Checks the wording that talentDescription and shipTalentDescription build for talents, by
 * setting a few fields on a fresh model and comparing the whole string. Expected texts are mostly
 * put together from the effect's own getDescription, the skill names and panelText, so the cases
 * fix the sentence around those parts rather than the parts themselves. Crew cases go through a
 * fixture that supplies one character for both the call and the expected skill values; the ship
 * cases call their function directly. The last test reads the shipped talents from the database
 * and checks looser properties, since it has no expected wording for them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/db/datadb/DataDbFixtures.h"
#include "Classes/ui/KitBuilder.h"
#include "db/datadb/CCGDataDb.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "panels/KVPanels.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVPanelText.h"
#include "ui/CCGInterfaceBuilder.h"

namespace {

using kittest::Builder;

// A talent of a job with nothing set but what a case gives.
KVETalentModel* talent(int actionType, const char* targetType, const char* skill)
{
    KVETalentModel* t = KVETalentModel::create();
    // The id must not be -1: a talent with that id is expected to give an empty text, as the end
    // of the first test shows.
    t->setId(7);
    t->setActionType(actionType);
    t->setTargetType(targetType);
    t->setSkillType(skill);
    // A job other than 0 keeps the cases off the short form, lead plus own effect, that job type 0
    // gets. Cases that want that form set 0 themselves.
    t->setJobType(3);
    t->setHealsType("HEALS_NONE");
    // One target adds no group words such as " 2 targets"; cases about groups set the count
    // together with the slot range.
    t->setTargets(1);
    return t;
}

// The model is handed to the description as a pointer, not looked up, so a case can pair it with a
// talent whose effect field was left unset.
KVEEffectModel* effect(int id, int attackBonus)
{
    KVEEffectModel* e = KVEEffectModel::create();
    e->setId(id);
    e->setAttackBonus(attackBonus);
    e->setRangedAttackBonus(attackBonus);
    return e;
}

// Stands for "no effect" as a real model with id -1. Some cases pass nullptr instead, so both ways
// of saying it are covered.
KVEEffectModel* missing()
{
    KVEEffectModel* e = KVEEffectModel::create();
    e->setId(-1);
    return e;
}

class TalentDescriptionTest : public ::testing::Test {
protected:
    // The weapon matters to the grenade case alone; the other cases leave it null.
    std::string describe(KVETalentModel* t, KVEEffectModel* own, KVEEffectModel* target,
                         KVEWeaponModel* weapon = nullptr)
    {
        return talentDescription(t, character, own, target, weapon);
    }
    // Reads from the same character that describe passes on, so expected numbers follow the
    // model's values instead of being written out here.
    int skill(const char* key) { return character->getSkillByKey(key); }

    // Declared before the character, so it is constructed first; the ship test also makes its
    // Builder before any model.
    Builder builder;
    KVEGameCharacterModel* character = KVEGameCharacterModel::create();
};

// Both effects passed in the loop are real, an enemy target and a melee skill are set, and yet
// none of that may show: for these triggers the text is a fixed sentence or the talent's second
// name alone.
TEST_F(TalentDescriptionTest, TriggersThatNameTheWholeText)
{
    struct Case {
        int actionType;
        std::string name2;
        std::string expected;
    };
    // Types 3 and 59 must ignore the second name, while 12 and 125 return it as it stands, so an
    // empty name under 12 gives an empty text.
    const Case cases[] = {
        {3, "ignored",
         "Automatically passes a failed Electronics test in any situation, including spying, deep space travel, or "
         "during a mission"},
        {26, "", "Automatically passes a failed Explore test in any situation; including Exploration or during a mission"},
        {59, "x", "CURRENTLY NOT IMPLEMENTED. This Talent is not implemented and has no working features at this time."},
        {12, "", ""},
        {12, "Its own words", "Its own words"},
        {125, "Last own", "Last own"},
    };
    for (const Case& c : cases) {
        // Two rows share type 12, so the trace does not tell them apart; the expected text in the
        // failure does.
        SCOPED_TRACE(c.actionType);
        KVETalentModel* t = talent(c.actionType, "ENEMY_CREW", "SKILLS_MELEE");
        t->setTalentName2(c.name2);
        EXPECT_EQ(describe(t, effect(4, 5), effect(5, 5)), c.expected);
    }
    // Type 3 would give its fixed sentence, so this shows that id -1 wins over the trigger. Both
    // effects are null, so the empty result has to be reached without reading from either.
    KVETalentModel* none = talent(3, "ENEMY_CREW", "SKILLS_MELEE");
    none->setId(-1);
    EXPECT_EQ(describe(none, nullptr, nullptr), "");
}

TEST_F(TalentDescriptionTest, TriggerPhrasesLeadTheRest)
{
    struct Case {
        int actionType;
        const char* lead;
    };
    // The values 0, 126 and -3 fall back to the unknown lead, but -2 has one of its own. Each lead
    // brings its own separator, because the effect text is joined on directly.
    const Case cases[] = {{0, "UNKNOWN ACTION TYPE; "},   {126, "UNKNOWN ACTION TYPE; "},
                          {-3, "UNKNOWN ACTION TYPE; "},  {-2, "In ship combat, "},
                          {22, "Fires on Killing Enemy Crew; "}, {60, "CURRENTLY NOT IMPLEMENTED. Later"},
                          {92, "Fires on Rare Trade Goods sold."}};
    KVEEffectModel* own = effect(4, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actionType);
        KVETalentModel* t = talent(c.actionType, "OTHER", "SKILLS_NONE");
        // Set for every row but expected only under type 60, where it follows the fixed words.
        t->setTalentName2("Later");
        EXPECT_EQ(describe(t, own, missing()), std::string(c.lead) + own->getDescription(false));
    }
}

TEST_F(TalentDescriptionTest, TalentOfNoJobShowsItsOwnEffect)
{
    KVETalentModel* t = talent(-1, "ENEMY_CREW", "SKILLS_MELEE");
    // With job type 0 the enemy target, the melee skill and even a real target effect leave no
    // trace; only the lead and the own effect remain.
    t->setJobType(0);
    KVEEffectModel* own = effect(4, 5);
    EXPECT_EQ(describe(t, own, effect(9, 3)), "In crew combat, " + own->getDescription(false));
    // Changes the lead alone, from "In crew combat, " to "In crew combat against xeno only, ".
    t->setResultType(26);
    EXPECT_EQ(describe(t, own, nullptr), "In crew combat against xeno only, " + own->getDescription(false));

    // Without an effect of its own the lead is all it says: a crew combat
    // talent's own sentence is its lead; any other lead stands alone, its
    // own sentence left unread.
    t->setResultType(0);
    t->setTalentName2("In crew combat, a plain Blade Attack");
    EXPECT_EQ(describe(t, missing(), nullptr), "In crew combat, a plain Blade Attack");
    KVETalentModel* initiative = talent(29, "ENEMY_CREW", "SKILLS_COMMAND");
    initiative->setJobType(0);
    initiative->setTalentName2("a howl costs the front enemy 3 Morale");
    EXPECT_EQ(describe(initiative, missing(), nullptr), "When making Initiative Roll in Crew Combat, ");
    EXPECT_EQ(describe(initiative, own, nullptr), "When making Initiative Roll in Crew Combat, " + own->getDescription(false));
}

TEST_F(TalentDescriptionTest, SelfAndFriendForms)
{
    KVEEffectModel* own = effect(4, 5);
    const std::string ownText = own->getDescription(false);
    const char* pistol = skillNameForKey("SKILLS_LIGHT_FIREARMS");

    // With no skill named, the HP heal is a flat amount: heals 5 reads as "Heals +5 HP".
    KVETalentModel* self = talent(-1, "TARGET_SELF", "SKILLS_NONE");
    self->setEffect(4);
    self->setDuration(3);
    self->setHealsType("HEALS_HP");
    self->setHeals(5);
    EXPECT_EQ(describe(self, own, missing()), "In crew combat, Buff yourself with " + ownText + " for 3 Turns, Heals +5 HP");

    // Naming a skill turns the flat heal into a base plus the character's skill value. The sign of
    // the position change picks the verb and its size the count, so -2 reads "advances 2 slots".
    self->setSkillType("SKILLS_LIGHT_FIREARMS");
    self->setPosChange(-2);
    EXPECT_EQ(describe(self, own, missing()),
              "In crew combat, Buff yourself with " + ownText + " for 3 Turns, " +
                  panelText("Heals (5 + %d %s) HP", skill("SKILLS_LIGHT_FIREARMS"), pistol) +
                  ", advances 2 slots (requires pistol)");

    // No effect id is set on this talent, so the text of own is not expected although the model is
    // passed. Morale keeps the base plus skill form even for SKILLS_NONE, unlike the HP heal
    // above.
    KVETalentModel* morale = talent(-1, "TARGET_SELF", "SKILLS_NONE");
    morale->setHealsType("HEALS_MP");
    morale->setHeals(4);
    morale->setResultType(5);
    EXPECT_EQ(describe(morale, own, missing()),
              "In crew combat, Removes all Debuffs; " +
                  panelText("Restores (4 + %d %s) Morale", skill("SKILLS_NONE"), skillNameForKey("SKILLS_NONE")));

    struct Group {
        int targets, minPos, maxPos;
        const char* group;
    };
    // Four targets over slots 0 to 3 read as the entire team, two as a count, and one adds nothing
    // even with the full range. The leading space belongs to the group words, so the empty row
    // leaves no gap.
    const Group groups[] = {{4, 0, 3, " entire team"}, {2, 1, 2, " 2 targets"}, {1, 0, 3, ""}};
    for (const Group& g : groups) {
        SCOPED_TRACE(g.group);
        KVETalentModel* friendly = talent(-1, "FRIEND_CREW", "SKILLS_DOCTOR");
        friendly->setTargets(g.targets);
        friendly->setMinPos(g.minPos);
        friendly->setMaxPos(g.maxPos);
        friendly->setHealsType("HEALS_HP");
        friendly->setHeals(6);
        // A positive change pushes the target back; the enemy test covers -1, which drags it
        // forward.
        friendly->setTargetPosChange(1);
        EXPECT_EQ(describe(friendly, missing(), missing()),
                  panelText("In crew combat, Heals%s (6 + %d %s) HP, pushes target back 1 slot", g.group,
                            skill("SKILLS_DOCTOR"), skillNameForKey("SKILLS_DOCTOR")));
    }
}

TEST_F(TalentDescriptionTest, EnemyFormsByEffectKind)
{
    KVEEffectModel* own = effect(4, 5);
    KVEEffectModel* target = effect(9, -3);
    KVEEffectModel* stun = effect(10, -2);
    stun->setStunned(30);
    KVEEffectModel* pin = effect(11, -2);
    pin->setPinned(1);
    const std::string ownText = own->getDescription(false);

    // Crippling attack with an own effect, by the target effect's kind.
    struct Crippling {
        KVEEffectModel* target;
        int targets;
        const char* lead;
    };
    // A stun or a pin is named ahead of the other consequences and changes the verb; a plain
    // effect just "causes". The pin rows also show the target count moving into the pin phrase.
    const Crippling crippling[] = {{target, 1, "causes"},
                                   {stun, 1, "causes 30% Stun to target and causes"},
                                   {pin, 1, "Pins target and causes"},
                                   {pin, 2, "Pins 2 targets and causes"},
                                   {target, 3, "hits 2 targets and causes"}};
    for (const Crippling& c : crippling) {
        SCOPED_TRACE(c.lead);
        KVETalentModel* t = talent(-1, "ENEMY_CREW", "SKILLS_MELEE");
        t->setTargets(c.targets);
        // Slots 1 to 2 hold 2 - 1 + 1 = 2 targets, which caps the count: the last row asks for 3
        // and still expects "hits 2 targets".
        t->setMinPos(1);
        t->setMaxPos(2);
        t->setTargetEffect(c.target->getId());
        t->setTargetDuration(2);
        // The target's text is taken with true here and the own text with false; the other cases
        // of this file use false for both, so the flags must not be swapped or evened out.
        EXPECT_EQ(describe(t, own, c.target), "In crew combat, Crippling Blade Attack with " + ownText +
                                                  "; successful hit " + c.lead + " " +
                                                  c.target->getDescription(true) + " for 2 Turns");
    }

    // An attack with its own effect, removing buffs.
    KVETalentModel* plain = talent(-1, "ENEMY_CREW", "SKILLS_RANGED");
    plain->setTargets(4);
    plain->setMinPos(0);
    plain->setMaxPos(3);
    // With an own effect and several targets the removal is expected in the group words and again
    // at the end. The two-target pistol case below has it in the group words only.
    plain->setResultType(6);
    EXPECT_EQ(describe(plain, own, missing()), "In crew combat, Pistol/Rifle Attack hits entire team, removes all Buffs  with " +
                                                   ownText + " and removes all Buffs from target");

    // A pistol attack with a target effect only: the link and suffix follow
    // the number of targets.
    KVETalentModel* pistol = talent(-1, "ENEMY_CREW", "SKILLS_LIGHT_FIREARMS");
    pistol->setResultType(6);
    pistol->setTargetEffect(9);
    pistol->setTargetDuration(3);
    const std::string targetText = target->getDescription(false);
    EXPECT_EQ(describe(pistol, missing(), target),
              "In crew combat, Crippling Pistol Attack causes " + targetText + " for 3 Turns and removes all Buffs from target");
    pistol->setTargets(2);
    pistol->setMinPos(0);
    pistol->setMaxPos(1);
    EXPECT_EQ(describe(pistol, missing(), target), "In crew combat, Crippling Pistol Attack hits 2 targets, removes all Buffs  and causes " +
                                                       targetText + " for 3 Turns");

    // A grenade takes its damage from the thrown weapon.
    KVEWeaponModel* grenade = KVEWeaponModel::create();
    // The range runs from damage plus 1 to damage plus dice: 3 + 1 = 4 and 3 + 4 = 7, hence "4-7
    // Dmg".
    grenade->setDamage(3);
    grenade->setDamageDice(4);
    KVETalentModel* thrown = talent(-1, "ENEMY_CREW", "SKILLS_GRENADES");
    thrown->setWeapon(12);
    thrown->setTargetEffect(10);
    // A duration of 1 takes the singular "Turn".
    thrown->setTargetDuration(1);
    EXPECT_EQ(describe(thrown, missing(), stun, grenade),
              "In crew combat, Crippling Grenade Attack with 4-7 Dmg and " + stun->getDescription(false) + " for 1 Turn");

    // Plain attacks; morale loss shows the magnitude of negative heals.
    KVETalentModel* scare = talent(-1, "ENEMY_CREW", "SKILLS_INTIMIDATE");
    // The loss is shown as one sum, 4 plus the skill value, whereas the heals keep the two terms
    // apart.
    scare->setHeals(-4);
    EXPECT_EQ(describe(scare, missing(), missing()),
              panelText("In crew combat, intimidating command causes %d (+Intimidate) Morale Loss", 4 + skill("SKILLS_INTIMIDATE")));
    // A skill with no attack form puts its raw key in the text, and the stealth clause of result
    // type 10 still follows.
    KVETalentModel* odd = talent(-1, "ENEMY_CREW", "SKILLS_PILOT");
    odd->setResultType(10);
    EXPECT_EQ(describe(odd, missing(), missing()),
              "In crew combat, Unknown Type of Attack (SKILLS_PILOT); Requires but ends Stealth Mode to use");

    // A negative target effect lands on the user after a hit.
    KVETalentModel* after = talent(-1, "ENEMY_CREW", "SKILLS_MELEE");
    // The sign says who receives the effect and the size is the id, so -9 goes with the model
    // whose id is 9.
    after->setTargetEffect(-9);
    after->setTargetDuration(2);
    after->setTargetPosChange(-1);
    // The model is shared with the cases above, so a case added below this line would see the type
    // as well. The text read earlier is still the one expected.
    target->setEffectType(2);
    EXPECT_EQ(describe(after, missing(), target), "In crew combat, Blade Attack, drags target forward 1 slot. Successful attack Debuffs yourself with " +
                                                      targetText + " for 2 Turns");
}

TEST_F(TalentDescriptionTest, TargetEffectFormsBySkillAndInitiativeTriggers)
{
    KVEEffectModel* target = effect(9, -3);
    const std::string t = target->getDescription(false);
    struct Case {
        const char* skill;
        const char* healsType;
        int talentType;
        std::string expected;
    };
    // The trigger is the same throughout, so only the skill, heal type and talent type vary the
    // sentence. Tactics and pilot drop the target effect entirely. The morale row takes its skill
    // value from a second new character, so it relies on new characters being alike.
    const Case cases[] = {
        {"SKILLS_MELEE", "HEALS_NONE", 0, "Crippling Blade Attack causes " + t + " for 2 Turns"},
        {"SKILLS_RANGED", "HEALS_NONE", 0, "Crippling Pistol/Rifle Attack causes " + t + " for 2 Turns"},
        {"SKILLS_STEALTH", "HEALS_NONE", 341, "front line enemy is hindered by threat of sniper fire; " + t + " for 2 Turns"},
        {"SKILLS_STEALTH", "HEALS_NONE", 0, "front line enemy freezes in fear of unseen opponent; " + t + " for 2 Turns"},
        {"SKILLS_STEALTH", "HEALS_MP", 0,
         panelText("front line enemy suffers terror from unseen threat; and %s for 2 Turns in addition to (3 + %d Stealth) Morale Loss",
                   t.c_str(), KVEGameCharacterModel::create()->getSkillByKey("SKILLS_STEALTH"))},
        {"SKILLS_DOCTOR", "HEALS_NONE", 0, "bio-threat causes " + t + " for 2 Turns"},
        {"SKILLS_COMMAND", "HEALS_NONE", 0, "powerful command causes " + t + " for 2 Turns"},
        {"SKILLS_TACTICS", "HEALS_NONE", 0, "Unknown Type of Attack (SKILLS_TACTICS)"},
        {"SKILLS_PILOT", "HEALS_NONE", 0, "Unknown Type of Attack (SKILLS_PILOT)"},
    };
    for (const Case& c : cases) {
        // The two stealth rows without a heal share this label; their talent type, 341 or 0, is
        // what sets them apart.
        SCOPED_TRACE(std::string(c.skill) + " " + c.healsType);
        KVETalentModel* tt = talent(27, "ENEMY_CREW", c.skill);
        tt->setTalentType(c.talentType);
        tt->setHealsType(c.healsType);
        // Set for every row, but the amount shows only under HEALS_MP, as a positive 3.
        tt->setHeals(-3);
        tt->setTargetEffect(9);
        tt->setTargetDuration(2);
        EXPECT_EQ(describe(tt, missing(), target), "Fires on Starting Personnel Combat; " + c.expected);
    }
    // Without any effect a tactics attack has no form of its own either.
    EXPECT_EQ(describe(talent(27, "ENEMY_CREW", "SKILLS_TACTICS"), missing(), missing()),
              "Fires on Starting Personnel Combat; Unknown Type of Attack (SKILLS_TACTICS)");

    struct Initiative {
        const char* targetType;
        int minPos, resultType, craft;
        std::string lead;
    };
    // One field changes per row against the plain lead: a first slot of 1 means the back line,
    // result type 26 means Xeno, and a required craft turns crew combat into boarding.
    const Initiative leads[] = {
        {"ENEMY_CREW", 0, 0, 0, "When making Initiative Roll in Crew Combat, "},
        {"ENEMY_CREW", 1, 0, 0, "When making Initiative Roll in Crew Combat, back line enemy suffers "},
        {"OTHER", 0, 26, 0, "When making Initiative Roll in Crew Combat against Xeno, "},
        {"OTHER", 0, 0, 2,
         std::string("When making Initiative Roll in Boarding Combat and piloting a ") + smallCraftTypeName(2) + ", "},
    };
    KVEEffectModel* own = effect(4, 5);
    for (const Initiative& l : leads) {
        SCOPED_TRACE(l.lead);
        KVETalentModel* tt = talent(29, l.targetType, "SKILLS_MELEE");
        // Job type 0 keeps the melee skill from adding attack wording, so the text is the lead
        // plus the own effect.
        tt->setJobType(0);
        tt->setMinPos(l.minPos);
        tt->setResultType(l.resultType);
        tt->setReqCraftType(l.craft);
        EXPECT_EQ(describe(tt, own, missing()), l.lead + own->getDescription(false));
    }
}

KVEShipEffectModel* shipEffect(int id, int reactorBonus)
{
    KVEShipEffectModel* e = KVEShipEffectModel::create();
    e->setId(id);
    e->setReactorBonus(reactorBonus);
    return e;
}

TEST(ShipTalentDescriptionTest, FormsByTriggerAndTarget)
{
    Builder builder;
    KVEShipEffectModel* own = shipEffect(5, 2);
    KVEShipEffectModel* target = shipEffect(6, -1);
    // The ship counterpart of missing(): id -1 means there is no effect.
    KVEShipEffectModel* none = shipEffect(-1, 0);
    const std::string ownText = own->getDescription();
    const std::string targetText = target->getDescription();
    auto make = [](int actionType, const char* targetType) {
        KVETalentModel* t = KVETalentModel::create();
        t->setId(3);
        t->setActionType(actionType);
        t->setTargetType(targetType);
        return t;
    };

    KVETalentModel* self = make(-2, "SELF_SHIP");
    self->setEffect(5);
    // An own ship effect counts the turns after the current one: duration 3 reads "next 2 Turns",
    // and 1 leaves none, so it reads "this Turn Only".
    self->setDuration(3);
    self->setResultType(6);
    EXPECT_EQ(shipTalentDescription(self, own, none),
              "Buffs Ship with " + ownText + " for next 2 Turns, Purges Ship of any Crippling Ship Effects");
    self->setDuration(1);
    EXPECT_EQ(shipTalentDescription(self, own, none),
              "Buffs Ship with " + ownText + " for this Turn Only, Purges Ship of any Crippling Ship Effects");

    KVETalentModel* words = make(28, "SELF_SHIP");
    words->setTalentName2("Holds steady");
    EXPECT_EQ(shipTalentDescription(words, none, none), "Holds steady");

    KVETalentModel* enemy = make(-2, "ENEMY_SHIP");
    enemy->setReqCraftType(2);
    // Durations on the target are shown whole, 3 as "the next 3 Turns", without the turn taken off
    // for the own effect.
    enemy->setTargetDuration(3);
    EXPECT_EQ(shipTalentDescription(enemy, none, target),
              std::string("When piloting a launched ") + smallCraftTypeName(2) +
                  " in ship combat, If any ship weapons hit, this Crippling Attack causes " + targetText +
                  " for the next 3 Turns");

    KVETalentModel* craft = make(-2, "ENEMY_CRAFT");
    // As with crew talents, -6 goes with the model whose id is 6.
    craft->setTargetEffect(-6);
    craft->setTargetDuration(2);
    EXPECT_EQ(shipTalentDescription(craft, none, target),
              "Debuffs launched enemy Craft with " + targetText + " for next 2 Turns");
    // An enemy craft talent with no target effect id says nothing, even though the model is still
    // passed. The enemy ship case above never sets the id and does show the effect.
    craft->setTargetEffect(0);
    EXPECT_EQ(shipTalentDescription(craft, none, target), "");

    // The second name continues the boarding lead, and the target effect follows it. The own
    // effect is passed but not expected.
    KVETalentModel* boarding = make(77, "SELF_SHIP");
    boarding->setTalentName2("the brig fills");
    boarding->setTargetDuration(4);
    EXPECT_EQ(shipTalentDescription(boarding, own, target),
              "After a successful Boarding, the brig fills; " + targetText + " for next 4 Turns");
    // Result type 31 leaves the effect and its duration out.
    boarding->setResultType(31);
    EXPECT_EQ(shipTalentDescription(boarding, own, target), "After a successful Boarding, the brig fills");

    KVETalentModel* flight = make(113, "FRIEND_CRAFT");
    flight->setTalentName2("Escort run");
    flight->setEffect(5);
    EXPECT_EQ(shipTalentDescription(flight, own, none), "Escort run with " + ownText);
    // Result type 36 moves the effect into a sentence about the launch. The own duration is shown
    // whole here, 2 as "2 Turns".
    flight->setDuration(2);
    flight->setResultType(36);
    EXPECT_EQ(shipTalentDescription(flight, own, none),
              "Escort run. On launch, Buffs launched friendly Craft with " + ownText + " for 2 Turns");

    KVETalentModel* absent = make(-2, "SELF_SHIP");
    absent->setId(-1);
    EXPECT_EQ(shipTalentDescription(absent, own, target), "");
}

// Every talent the game ships reads, where the screens show it, as a whole
// sentence of its own: no skill key, no text that stops at a comma, and not
// merely the talent's name again.
class ShippedTalentTextTest : public datadbtest::ShippedDataTest {};

TEST_F(ShippedTalentTextTest, EveryShippedTalentReadsAsAWholeSentence)
{
    // The ids are collected first, so the query is finished before any talent is read through the
    // same database.
    std::vector<int> ids;
    for (CppSQLite3Query q = m_db.getDb()->execQuery("SELECT _id FROM Talent ORDER BY _id;"); !q.eof(); q.nextRow()) {
        ids.push_back(q.getIntField(0));
    }
    // An empty table would let the loop below pass without checking a single talent.
    ASSERT_FALSE(ids.empty());
    KVEGameCharacterModel* member = KVEGameCharacterModel::create();
    for (int id : ids) {
        KVETalentModel* t = m_db.readTalent(id);
        const int action = t->getActionType();
        // The trigger alone decides which function describes the talent and which effect table its
        // ids are read from.
        const bool ship = actsThroughShip(action);
        // Effect ids may carry a sign that says who is affected, so the lookup uses the size
        // alone. A weapon is read only for an id above 0; otherwise null is passed.
        const std::string text =
            ship ? shipTalentDescription(t, m_db.readShipEffect(std::abs(t->getEffect())),
                                         m_db.readShipEffect(std::abs(t->getTargetEffect())))
                 : talentDescription(t, member, m_db.readEffect(std::abs(t->getEffect())),
                                     m_db.readEffect(std::abs(t->getTargetEffect())),
                                     t->getWeapon() > 0 ? m_db.readWeapon(t->getWeapon()) : nullptr);
        SCOPED_TRACE(t->getTalentName() + " (" + std::to_string(id) + "): \"" + text + "\"");
        EXPECT_EQ(text.find("SKILLS_"), std::string::npos) << "a skill key shown to the player";
        // For a blank or empty text the search returns npos, and npos + 1 wraps to 0, so the
        // result is an empty string. A bare "In crew combat, " becomes "In crew combat," and is
        // caught by its comma.
        const std::string trimmed = text.substr(0, text.find_last_not_of(' ') + 1);
        // The empty check has to come first, because back() on an empty string is undefined.
        EXPECT_FALSE(trimmed.empty() || trimmed.back() == ',') << "the sentence stops at its lead";
        EXPECT_NE(trimmed, t->getTalentName()) << "the description only repeats the name";
    }
}

}  // namespace
