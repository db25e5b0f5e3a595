#pragma once

#include <string>

#include "models/story/KVEShipsLogModelBase.h"

class KVECharacterAwardModel;
class KVEGameCharacterTraitModel;
class KVEGameConflictModel;
class KVEGenericTableItem;
class KVETalentModel;
class KVEUnlock2Model;

// An event of the current stop as the screens' event list shows it: made by
// the static factories below, filled in by the caller, never stored. Besides
// the log columns it carries the amounts the event hover shows, the subject
// of the event and its headline, detail, flavour and icon texts.
class KVEShipsLogModel : public KVEShipsLogModelBase {
public:
    SG_CREATE_FUNC(KVEShipsLogModel)

    // Added members start at the values the factories give them, so that an
    // entry made by create() alone holds no undefined numbers either.
    KVEShipsLogModel();

    KVE_MODEL_INT(RefId, m_refId)
    KVE_MODEL_INT(CrewHits, m_crewHits)
    KVE_MODEL_INT(CrewHitDamage, m_crewHitDamage)
    KVE_MODEL_INT(MoraleHits, m_moraleHits)
    KVE_MODEL_INT(MoraleHitLoss, m_moraleHitLoss)
    // Below 0 components damaged, above 0 components repaired.
    KVE_MODEL_INT(ComponentDamage, m_componentDamage)
    KVE_MODEL_INT(ExtraFuelCost, m_extraFuelCost)
    KVE_MODEL_INT(CrewGainedXp, m_crewGainedXp)
    KVE_MODEL_INT(SkillId, m_skillId)
    KVE_MODEL_INT(CharacterId, m_characterId)
    KVE_MODEL_INT(SubjectValue, m_subjectValue)
    // Saving talents in reserve at a skill test; -1 when not a test.
    KVE_MODEL_INT(SavingTalents, m_savingTalents)
    // A rumour entry's subject: 1 zone, 2 system, 3 quadrant.
    KVE_MODEL_INT(SubjectKind, m_subjectKind)

public:
    virtual bool getFlag() const { return m_flag; }
    virtual void setFlag(bool value) { m_flag = value; }

    KVE_MODEL_TEXT(Headline, m_headline)
    KVE_MODEL_TEXT(DetailText, m_detailText)
    KVE_MODEL_TEXT(FlavourText, m_flavourText)
    // Empty: the event list picks the icon by entry type.
    KVE_MODEL_TEXT(IconName, m_iconName)

public:
    // A plain entry of the given type with its log line and headline.
    static KVEShipsLogModel* createEntry(int turn, int entryTypeId, std::string logEntry, std::string headline);
    // A crew member's trait at work: type 16 is a beneficial trait, any
    // other type a harmful one (for the icon).
    static KVEShipsLogModel* createTraitEntry(int turn, KVEGameCharacterTraitModel* trait, int entryTypeId,
                                              std::string logEntry);
    // A conflict or alliance that began, or ended by turn (type 36).
    static KVEShipsLogModel* createConflictEntry(int turn, KVEGameConflictModel* conflict);
    // A learned rumour (type 18) from a row the caller prepared: its first
    // three texts become the log line, headline and detail, its first two
    // numbers the subject kind and value.
    static KVEShipsLogModel* createEntryFromModel(int turn, KVEGenericTableItem* item);
    // An award earned (type 37) with its goal.
    static KVEShipsLogModel* createAwardEntry(int turn, KVECharacterAwardModel* award);
    // An achievement earned (type 37), named by the unlock's lockId.
    static KVEShipsLogModel* createUnlockEntry(int turn, KVEUnlock2Model* unlock);

    // A crew talent used (type 8) by the named crew member.
    static KVEShipsLogModel* createTalentEntry(int turn, KVETalentModel* talent, std::string logEntry,
                                               std::string actorName);

    // Gives a skill test entry (entry type and skill already set) its
    // "Failed ... Test" or "... Success" headline and, for the skills that
    // have them, one flavour line drawn with the game's generator as its log
    // line.
    void fillSkillTestEntry();

    // The goal sentence of an award, by award type; "ERROR" for an unknown one.
    static std::string awardGoalText(int awardTypeId);

protected:
    bool m_flag = false;

private:
    // A new entry with the turn and type set and every added member at its
    // start value.
    static KVEShipsLogModel* newEntry(int turn, int entryTypeId);
    void resetEventMembers();
};
