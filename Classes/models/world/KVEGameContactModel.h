#pragma once

#include <functional>

#include <string>

#include "models/world/KVEGameContactModelBase.h"

#include "base/SGArray.h"


// A contact's 32-bit float values, with accessors named like the columns'.
#define KVE_CONTACT_FLOAT(Name, member)                          \
public:                                                          \
    virtual float get##Name() const { return member; }           \
    virtual void set##Name(float value) { member = value; }      \
                                                                 \
protected:                                                       \
    float member = 1.0f;

// What the contact readers join in after the GameContact columns: the zone's
// place and the kind's columns, each starting at 0 or "" (the two spare
// integers start at -1 in init).
#define KVE_GAME_CONTACT_JOINED(INT, TEXT) \
    TEXT(Name, m_name) \
    INT(ZoneType, m_zoneType) \
    INT(WorldId, m_worldId) \
    TEXT(PlanetName, m_planetName) \
    INT(QuadId, m_quadId) \
    TEXT(QuadName, m_quadName) \
    INT(ContactExtra1, m_contactExtra1) \
    INT(ContactExtra2, m_contactExtra2) \
    TEXT(Description, m_description) \
    INT(DefaultFaceId, m_defaultFaceId) \
    INT(OfferMission, m_offerMission) \
    INT(OfferRank, m_offerRank) \
    INT(OfferPermit, m_offerPermit) \
    INT(OfferEdict, m_offerEdict) \
    INT(OfferMarket, m_offerMarket) \
    INT(OfferRecruit, m_offerRecruit) \
    INT(SecondRecruit, m_secondRecruit) \
    INT(SecondRumorService, m_secondRumorService) \
    INT(OfferService, m_offerService) \
    INT(OfferBuyRumor, m_offerBuyRumor) \
    INT(OfferBuyData, m_offerBuyData) \
    INT(SecondIntel, m_secondIntel) \
    INT(OfferPardon, m_offerPardon) \
    INT(OfferDiscount, m_offerDiscount) \
    INT(PowerLevel, m_powerLevel) \
    INT(MinRep, m_minRep) \
    INT(EffectiveRep, m_effectiveRep) \
    INT(NotWanted, m_notWanted) \
    INT(BaseInfluence, m_baseInfluence) \
    TEXT(TraitNames, m_traitNames) \
    INT(LinkTypeId, m_linkTypeId) \
    INT(LinkScore, m_linkScore)

// The values the contact's traits produce (computeModifiers); floats start
// at 1.0, integers at 0, rareResourceId at -1 (set in init).
#define KVE_GAME_CONTACT_TRAIT_VALUES(INT, FLOAT) \
    FLOAT(InfluenceLossFactor, m_influenceLossFactor) \
    FLOAT(TraitFactor1, m_traitFactor1) \
    INT(TraitCounter, m_traitCounter) \
    FLOAT(TraitFactor2, m_traitFactor2) \
    FLOAT(TraitFactor3, m_traitFactor3) \
    FLOAT(TraitFactor4, m_traitFactor4) \
    FLOAT(TraitFactor5, m_traitFactor5) \
    FLOAT(TraitFactor6, m_traitFactor6) \
    FLOAT(FactionRepFactor, m_factionRepFactor) \
    FLOAT(PriceFactor, m_priceFactor) \
    FLOAT(DiscountFactor, m_discountFactor) \
    FLOAT(PercentFactor, m_percentFactor) \
    INT(TraitFactionId, m_traitFactionId) \
    INT(TraitPoints, m_traitPoints) \
    INT(MarketTraitCount, m_marketTraitCount) \
    INT(SecondGearService, m_secondGearService) \
    FLOAT(TraitFactor7, m_traitFactor7) \
    INT(RareResourceId, m_rareResourceId)

// The contact's weights for the 27 procedural mission families, in the
// mission factory's order; -1 bars a family.
#define KVE_GAME_CONTACT_MISSION_WEIGHTS(INT) \
    INT(MissionWeight1, m_missionWeight1) \
    INT(MissionWeight2, m_missionWeight2) \
    INT(MissionWeight3, m_missionWeight3) \
    INT(MissionWeight4, m_missionWeight4) \
    INT(MissionWeight5, m_missionWeight5) \
    INT(MissionWeight6, m_missionWeight6) \
    INT(MissionWeight7, m_missionWeight7) \
    INT(MissionWeight8, m_missionWeight8) \
    INT(MissionWeight9, m_missionWeight9) \
    INT(MissionWeight10, m_missionWeight10) \
    INT(MissionWeight11, m_missionWeight11) \
    INT(MissionWeight12, m_missionWeight12) \
    INT(MissionWeight13, m_missionWeight13) \
    INT(MissionWeight14, m_missionWeight14) \
    INT(MissionWeight15, m_missionWeight15) \
    INT(MissionWeight16, m_missionWeight16) \
    INT(MissionWeight17, m_missionWeight17) \
    INT(MissionWeight18, m_missionWeight18) \
    INT(MissionWeight19, m_missionWeight19) \
    INT(MissionWeight20, m_missionWeight20) \
    INT(MissionWeight21, m_missionWeight21) \
    INT(MissionWeight22, m_missionWeight22) \
    INT(MissionWeight23, m_missionWeight23) \
    INT(MissionWeight24, m_missionWeight24) \
    INT(MissionWeight25, m_missionWeight25) \
    INT(MissionWeight26, m_missionWeight26) \
    INT(MissionWeight27, m_missionWeight27)

// A contact as the contact readers give it (joined with its zone, planet,
// quadrant and kind), with its titles and offer texts, the values its traits
// produce and the rules that turn them into reputation, discounts and
// influence. Operations change the object only; callers write it back.
class KVEGameContactModel : public KVEGameContactModelBase {
public:
    static constexpr int kMissionFamilies = 27;

    SG_CREATE_FUNC(KVEGameContactModel)

    ~KVEGameContactModel() override;
    bool init() override;

    KVE_MODEL_BOOL(ModifiersReady, m_modifiersReady)
    KVE_GAME_CONTACT_JOINED(KVE_MODEL_INT, KVE_MODEL_TEXT)

    // The traits computeModifiers received (retained), or null.
    KVE_MODEL_RETAINED(sg::SGArray, Traits, m_traits)

    KVE_GAME_CONTACT_TRAIT_VALUES(KVE_MODEL_INT, KVE_CONTACT_FLOAT)
    KVE_GAME_CONTACT_MISSION_WEIGHTS(KVE_MODEL_INT)

public:
    // Derives the trait values, the known traits' names and the second
    // offers from the kind and the traits (null: none). Runs once per object.
    virtual void computeModifiers(sg::SGArray* traits);
    // n times the factor, cut toward zero (the percent one at most 100).
    virtual int scaleByPriceFactor(int n) const;
    virtual int scaleByPercentFactor(int n) const;
    virtual int scaleByDiscountFactor(int n) const;

    KVE_MODEL_TEXT(SearchText, m_searchText)

public:
    // The kind's typeName, stored by the joined readers.
    std::string getTypeName() const { return m_typeName; }
    void setTypeName(std::string typeName) { m_typeName = std::move(typeName); }

    // Mission weight 1..27 by number, for loops over the families.
    int getMissionWeight(int family) const;
    void setMissionWeight(int family, int weight);

    void addContactRep(int amount);
    void reduceContactRep(int amount);

    // The kind's name, or a title of its own for a few kinds with a female portrait.
    std::string getTitle() const;
    std::string getFullName() const;
    std::string getResidenceText() const;
    std::string getPortraitPath() const;
    bool isMalePortrait() const;
    bool usesMedicalConditioning() const;
    bool hasTrait42() const;
    // A job's JobConfig name by its id (db/datadb/KVContactTexts.h reads
    // them from the static data).
    using JobNames = std::function<std::string(int)>;
    // The recruits offered, by job name ("A", "A or B", or "B").
    std::string getRecruitOfferText(const JobNames& jobName) const;
    // "Offers" and the list of what the contact offers.
    std::string getOffersText(const JobNames& jobName) const;
    // Stores the lower-cased words the known-contacts filter matches.
    void buildSearchText(const std::string& prefix, const JobNames& jobName);

private:
    // The offers both the offers line and the search text end with: pardons,
    // discounts and the two rumour services, in that order.
    void addLastOffers(const std::function<void(const std::string&)>& add) const;

public:

    // The contact's reputation from its own and the faction's reputation;
    // stored in effectiveRep.
    int computeRepChange(int factionRep);
    // The discount in percent the contact grants.
    int applyRepChange(int factionRep);
    // Changes influence by amount, within -10..100; returns the change made.
    int addInfluence(int amount);

protected:
    std::string m_typeName;

private:
    void applyMissionFamily();
    void applyTrait(int traitId, bool known);
    int* missionWeightSlot(int family);
};
