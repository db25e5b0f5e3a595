/*
 * Turns a contact row, the values joined to it and its traits into display texts, a search string,
 * mission weights and the factors that scale prices, reputation and influence. After init has set
 * neutral values, computeModifiers runs once: it presets the mission weights from the mission
 * offer, then lets the traits adjust weights and factors in list order. The offer and search texts
 * read the second offers and the market count which that pass leaves in the members, so they
 * belong after it. The reputation methods and addInfluence use its factors and store their results
 * in the model.
 */
#include "models/world/KVEGameContactModel.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <utility>
#include <vector>

#include "base/SGArray.h"
#include "base/SGString.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "rules/KVRules.h"

namespace {

// The first five are matched against the service and rumor offers, the two discounts against
// m_offerDiscount; the last two bound the score in addInfluence.
constexpr int kRareTradeGoods = 26;
constexpr int kSalvageRumors = 28;
constexpr int kGearAndMilitaryService = 42;
constexpr int kMilitaryGear = 24;
constexpr int kSpecialistGear = 22;
constexpr int kDiscountedFuel = 32;
constexpr int kDiscountedNewShips = 34;
constexpr int kLowestInfluence = -10;
constexpr int kHighestInfluence = 100;

// Kinds whose contacts with a female portrait carry a title of their own.
const char* femaleTitle(int contactKind)
{
    switch (contactKind) {
    case 5:
        return "Princess";
    case 45:
        return "Duchess";
    case 33:
        return "High Princess";
    case 38:
        return "Smuggler Princess";
    case 61:
        return "Red Lioness";
    default:
        return nullptr;
    }
}

// Face ids. An id missing here counts as female in getTitle, so a new male portrait has to be
// added or a contact of kind 5 would be called "Princess".
constexpr int kMalePortraits[] = {
    1,    2,    4,    6,    12,   17,   18,   19,   20,   21,   22,   39,   43,   44,   45,   46,   51,
    52,   53,   56,   58,   60,   62,   65,   67,   68,   69,   70,   71,   72,   73,   77,   78,   79,
    101,  200,  201,  300,  301,  311,  400,  2000, 2028, 2050, 3150, 3200, 3210, 4003, 5001, 5003, 5005,
    5400, 5401, 5404, 5480, 6100, 6200, 6500, 6600, 6900, 9003, 9009, 9025, 9026, 9037, 10011,
};

// The mission weights a kind's family starts with: (family number, weight).
struct PresetWeight {
    // Counted from 1, as missionWeightSlot expects.
    int family;
    int weight;
};

// Families that a case leaves out get no entry and so keep the 0 set by init. A weight of -1
// starts a family below that, until a trait lifts it.
std::vector<PresetWeight> familyWeights(int offerMission)
{
    switch (offerMission) {
    case 1:
        return {{1, 1}, {4, 1}, {5, -1}, {7, 1}, {8, 1}, {11, 1}, {19, 1}};
    case 2:
        return {{4, 1}, {5, 1}, {7, 1}, {8, 1}, {16, 1}, {17, 1}};
    case 3:
        return {{4, 1}, {7, 1}, {10, 1}, {11, 1}, {16, 1}, {17, 1}, {18, 1}};
    case 4:
        return {{2, 1}, {6, 4}, {9, 2}, {20, 1}, {21, 1}};
    case 5:
        return {{2, 1}, {4, 1}, {6, 3}, {9, 3}, {17, 1}, {20, 2}};
    case 6:
        return {{1, 2}, {2, 2}, {5, -1}, {7, 1}, {12, 1}, {13, 1}, {19, 1}, {20, 1}, {21, 1}};
    case 7:
        return {{2, 2}, {5, 3}, {9, 1}, {12, 1}, {15, 1}, {20, 1}, {21, 1}};
    case 8:
        return {{1, 1}, {2, 1}, {5, -1}, {7, 1}, {11, 1}, {14, 3}, {19, 1}};
    case 9:
        return {{1, 1}, {7, 1}, {8, 1}, {9, 1}, {13, 1}, {19, 1}};
    case 10:
        return {{1, 1}, {2, 1},  {4, 1},  {5, 1},  {6, 1},  {8, 1}, {9, 1},
                {12, 1}, {15, 1}, {16, 1}, {17, 1}, {20, 1}, {21, 1}};
    case 11:
        return {{5, -1}, {7, 1}, {11, 1}, {14, 1}, {22, 3}};
    case 12:
        return {{4, 1}, {7, 1}, {10, 5}, {18, 1}};
    case 13:
        return {{1, 2}, {2, 2}, {5, -1}, {7, 1}, {12, 1}, {13, 1}, {19, 1}, {20, 1}, {21, 1}, {23, 5}};
    case 14:
        return {{2, 1}, {14, 2}, {15, 1}, {20, 1}, {21, 1}, {24, 5}};
    case 15:
        return {{1, 1}, {5, -1}, {11, 1}, {14, 1}, {19, 1}, {25, 3}};
    case 16:
        return {{11, 1}, {14, 1}, {25, 1}, {27, 3}};
    default:
        // A contact without a mission offer (0), or with one above 16, presets nothing.
        return {};
    }
}

// The offers text needs "to Buy Intel" to read on from "Offers", while the search text takes the
// bare words. Null means that there is nothing to name, and callers test for it before adding.
const char* intelWords(int kind, bool offersText)
{
    if (kind == 1) {
        return offersText ? "to Buy Intel" : "Buy Intel";
    }
    if (kind == 2) {
        return offersText ? "to Buy Scientific Intel" : "Buy Scientific Intel";
    }
    return nullptr;
}

const char* pardonWords(int kind)
{
    if (kind == 1) {
        return "Pardons";
    }
    return kind == 2 ? "Universal Pardons" : nullptr;
}

}  // namespace

// Gives back the reference held on the trait list, which stays null for a contact that was never
// given one.
KVEGameContactModel::~KVEGameContactModel()
{
    if (m_traits != nullptr) {
        m_traits->release();
    }
}

// Also clears the flag that stops computeModifiers from running again, so a model that is
// initialised anew can take its traits afresh.
bool KVEGameContactModel::init()
{
    if (!KVEGameContactModelBase::init()) {
        return false;
    }
    m_modifiersReady = false;
    KVE_GAME_CONTACT_JOINED(KVE_MODEL_RESET, KVE_MODEL_RESET_TEXT)
    m_contactExtra1 = -1;
    // Set after the joined values have been zeroed, so that the -1 is what remains.
    m_contactExtra2 = -1;
// Float trait values start at 1 rather than 0: applyTrait adds to them, and a factor that no trait
// touches then scales by exactly one.
#define KVE_CONTACT_RESET_FLOAT(Name, member) member = 1.0f;
    KVE_GAME_CONTACT_TRAIT_VALUES(KVE_MODEL_RESET, KVE_CONTACT_RESET_FLOAT)
#undef KVE_CONTACT_RESET_FLOAT
    m_rareResourceId = -1;
    // Weights must be 0 here because applyMissionFamily writes only the families its preset lists.
    KVE_GAME_CONTACT_MISSION_WEIGHTS(KVE_MODEL_RESET)
    m_searchText = "";
    m_typeName = "";
    return true;
}

// Maps a family number to its member through a table of member pointers built from the weight
// list. The list order is therefore the numbering: family 1 is the first entry, and inserting one
// in the middle would shift every family after it.
int* KVEGameContactModel::missionWeightSlot(int family)
{
#define KVE_CONTACT_WEIGHT_MEMBER(Name, member) &KVEGameContactModel::member,
    static constexpr int KVEGameContactModel::*kWeights[] = {
        KVE_GAME_CONTACT_MISSION_WEIGHTS(KVE_CONTACT_WEIGHT_MEMBER)};
#undef KVE_CONTACT_WEIGHT_MEMBER
    // Numbers outside 1..kMissionFamilies give null, which the getter reads as weight 0 and the
    // setter as nothing to do.
    if (family < 1 || family > kMissionFamilies) {
        return nullptr;
    }
    return &(this->*kWeights[family - 1]);
}

int KVEGameContactModel::getMissionWeight(int family) const
{
    // The cast only lets the const getter share the slot lookup; the slot is read, not written.
    const int* slot = const_cast<KVEGameContactModel*>(this)->missionWeightSlot(family);
    return slot != nullptr ? *slot : 0;
}

void KVEGameContactModel::setMissionWeight(int family, int weight)
{
    if (int* slot = missionWeightSlot(family)) {
        *slot = weight;
    }
}

// Changes only the personal reputation, without limits. m_effectiveRep keeps its earlier value
// until computeRepChange runs again.
void KVEGameContactModel::addContactRep(int amount) { m_contactRep += amount; }

void KVEGameContactModel::reduceContactRep(int amount) { m_contactRep -= amount; }

bool KVEGameContactModel::isMalePortrait() const
{
    return std::find(std::begin(kMalePortraits), std::end(kMalePortraits), m_faceId) != std::end(kMalePortraits);
}

// A special title needs both a portrait outside the male list and one of the kinds in femaleTitle;
// in the other cases the type name serves.
std::string KVEGameContactModel::getTitle() const
{
    if (!isMalePortrait()) {
        if (const char* title = femaleTitle(m_contactId)) {
            return title;
        }
    }
    return m_typeName;
}

std::string KVEGameContactModel::getFullName() const
{
    return getTitle() + " " + m_displayName;
}

std::string KVEGameContactModel::getResidenceText() const
{
    return "Living in " + m_name + " on " + m_planetName + " in " + m_quadName;
}

// Face 12 gives "dialogs/contact_12.jpg".
std::string KVEGameContactModel::getPortraitPath() const
{
    return "dialogs/contact_" + std::to_string(m_faceId) + ".jpg";
}

bool KVEGameContactModel::usesMedicalConditioning() const { return m_contactId == 19 || m_contactId == 65; }

// Looks in the list itself, whether or not the captain knows of the trait. It needs the list from
// setTraits and answers false before that.
bool KVEGameContactModel::hasTrait42() const
{
    if (m_traits == nullptr) {
        return false;
    }
    for (unsigned i = 0; i < m_traits->count(); ++i) {
        auto* trait = dynamic_cast<KVEGameContactTraitModel*>(m_traits->objectAtIndex(i));
        if (trait != nullptr && trait->getTraitId() == 42) {
            return true;
        }
    }
    return false;
}

// Joins the contact's own job and the second one that computeModifiers may have taken from a
// trait's score. Two named jobs read "A or B", one reads "A", and none gives an empty text, by
// which getOffersText knows to drop the item.
std::string KVEGameContactModel::getRecruitOfferText(const JobNames& jobName) const
{
    // Only the jobs offered are named: a trait's score below 0 taken as the
    // second offer, or a job read without a name, leaves no " or " behind.
    std::string text;
    for (const int job : {m_offerRecruit, m_secondRecruit}) {
        const std::string name = job > 0 ? jobName(job) : std::string();
        if (name.empty()) {
            continue;
        }
        if (!text.empty()) {
            text += " or ";
        }
        text += name;
    }
    return text;
}

// The shared tail of the offers text and the search text. The callback decides how words are
// joined, so this method knows nothing of separators.
void KVEGameContactModel::addLastOffers(const std::function<void(const std::string&)>& add) const
{
    if (const char* words = pardonWords(m_offerPardon)) {
        add(words);
    }
    if (m_offerDiscount > 0) {
        add(contactDiscountName(m_offerDiscount));
    }
    if (m_secondRumorService > 0) {
        add(contactServiceName(m_secondRumorService));
    }
    if (m_offerBuyRumor > 0) {
        add(contactServiceName(m_offerBuyRumor));
    }
}

// Builds one line such as "Offers Faction Rank, Edicts". A contact with nothing to offer yields
// the bare word "Offers".
std::string KVEGameContactModel::getOffersText(const JobNames& jobName) const
{
    std::string text = "Offers";
    // A blank follows "Offers" before the first item; add switches to a comma once an item has
    // really been written, so skipped items leave no stray comma.
    const char* separator = " ";
    // An item whose name reads empty (a value no table names) is left out,
    // not joined as a blank between two separators.
    const auto add = [&](const std::string& words) {
        if (words.empty()) {
            return;
        }
        text += separator;
        text += words;
        separator = ", ";
    };
    if (m_offerMission > 0) {
        add(missionFamilyName(m_offerMission));
    }
    if (m_offerRank > 0) {
        add("Faction Rank");
    }
    if (m_offerPermit > 0) {
        add("Trade Permits");
    }
    if (const std::string jobs = getRecruitOfferText(jobName); !jobs.empty()) {
        add(jobs + " Recruits");
    }
    if (m_offerEdict > 0) {
        add("Edicts");
    }
    if (m_offerService == kRareTradeGoods) {
        // Rare goods are named only together with their resource; while that is still -1 the item
        // is left out.
        if (m_rareResourceId != -1) {
            add(std::string(contactServiceName(m_offerService)) + " (" + resourceName(m_rareResourceId) + ")");
        }
    } else {
        add(contactServiceName(m_offerService));
    }
    if (const char* words = intelWords(m_offerBuyData, true)) {
        add(words);
    }
    if (const char* words = intelWords(m_secondIntel, true)) {
        add(words);
    }
    // The contact must offer a market itself here: an offer of 1 needs one known market trait to
    // reach 2, an offer of 2 needs none, and traits alone are not enough.
    if (m_offerMarket > 0 && m_offerMarket + m_marketTraitCount >= 2) {
        add("Black Market");
    }
    addLastOffers(add);
    return text;
}

// Collects names, places, offers and known traits into one lower-case string, replacing the
// previous one. It is a snapshot: after a change to the offers or to what is known of the traits
// it has to be built again.
void KVEGameContactModel::buildSearchText(const std::string& prefix, const JobNames& jobName)
{
    std::string text = prefix + " " + getFullName() + " " + factionShortName(m_factionId);
    text += " " + m_name + " " + m_planetName + " " + m_quadName;
    // Unlike the add in getOffersText, this one keeps empty words, which merely leave an extra
    // blank in a text that is not displayed by this class.
    const auto add = [&text](const std::string& words) { text += " " + words; };
    if (m_offerMission > 0) {
        add(missionFamilyName(m_offerMission));
    }
    if (m_offerRank > 0) {
        add("Rank");
    }
    if (m_offerPermit > 0) {
        add("Trade Permits");
    }
    for (const int recruit : {m_offerRecruit, m_secondRecruit}) {
        if (recruit > 0) {
            add(jobName(recruit) + " recruits");
        }
    }
    if (m_offerEdict > 0) {
        add("Edicts");
    }
    if (m_offerService == kRareTradeGoods) {
        if (m_rareResourceId != -1) {
            add(std::string(contactServiceName(m_offerService)) + " Sells " + resourceName(m_rareResourceId));
        }
    } else {
        add(contactServiceName(m_offerService));
    }
    if (const char* words = intelWords(m_offerBuyData, false)) {
        add(words);
    }
    if (const char* words = intelWords(m_secondIntel, false)) {
        add(words);
    }
    // The filter finds market access that traits alone bring, too.
    if (m_offerMarket + m_marketTraitCount >= 2) {
        add("Black Market");
    }
    addLastOffers(add);
    if (m_traits != nullptr) {
        for (unsigned i = 0; i < m_traits->count(); ++i) {
            auto* trait = dynamic_cast<KVEGameContactTraitModel*>(m_traits->objectAtIndex(i));
            // Traits the captain has not discovered stay out, or a search would give them away.
            if (trait != nullptr && trait->getCharacterKnows() == 1) {
                add(trait->getName());
            }
        }
    }
    // Text to be looked up in the result must be lower-case too. The unsigned char parameter
    // matters because tolower is undefined for negative values other than EOF, which a plain char
    // can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    m_searchText = std::move(text);
}

// Overwrites weights instead of adding to them, so it has to run before the traits; afterwards it
// would wipe out their changes to the listed families.
void KVEGameContactModel::applyMissionFamily()
{
    for (const PresetWeight& preset : familyWeights(m_offerMission)) {
        setMissionWeight(preset.family, preset.weight);
    }
}

// Keeps the list, splits a combined service, presets the mission weights and then applies the
// traits. Unknown traits also shift weights and factors, but names, second offers and market
// access come from known ones alone.
void KVEGameContactModel::computeModifiers(sg::SGArray* traits)
{
    // A second run would add every bonus and double every weight again, so later calls return at
    // once, even when they bring another list.
    if (m_modifiersReady) {
        return;
    }
    m_modifiersReady = true;
    setTraits(traits);
    m_traitNames = "";
    // Service 42 stands for two services at once: the main offer becomes 24 and the second gear
    // service 22. From here on m_offerService no longer reads 42.
    if (m_offerService == kGearAndMilitaryService) {
        m_offerService = kMilitaryGear;
        m_secondGearService = kSpecialistGear;
    }
    applyMissionFamily();
    if (traits != nullptr) {
        for (unsigned i = 0; i < traits->count(); ++i) {
            sg::SGObject* element = traits->objectAtIndex(i);
            // A null element ends the walk, while an element of another type is merely skipped.
            if (element == nullptr) {
                break;
            }
            auto* trait = dynamic_cast<KVEGameContactTraitModel*>(element);
            if (trait == nullptr) {
                continue;
            }
            const bool known = trait->getCharacterKnows() == 1;
            if (known) {
                m_traitNames += trait->getName() + ", ";
                // The score of a known trait doubles as a job number. 0 and the job already
                // offered are ignored, and with several candidates the last one in the list stays.
                // Negative scores are stored too, but the texts take only jobs above 0.
                const int score = trait->getTraitScore();
                if (score != 0 && score != m_offerRecruit) {
                    m_secondRecruit = score;
                }
            }
            applyTrait(trait->getTraitId(), known);
        }
    }
    // Each name was followed by a comma and a blank, so "A, B, " loses its last two characters and
    // becomes "A, B".
    if (m_traitNames.size() > 1) {
        m_traitNames.erase(m_traitNames.size() - 2);
    }
}

// Effects pile up in list order, and some overwrite instead of adding: trait 21 sets the faction
// reputation factor to 0.5, which discards what earlier traits added but not what later ones add.
// The order of the list can therefore change the outcome.
void KVEGameContactModel::applyTrait(int traitId, bool known)
{
    // Dereferences the slot without a test, so the family numbers written below must lie within
    // 1..kMissionFamilies.
    const auto weight = [this](int family) -> int& { return *missionWeightSlot(family); };
    const auto doubled = [&](int family) { weight(family) *= 2; };
    // The floor wakes families that doubling alone would leave unchanged or push further down: 0
    // becomes 1, -1 becomes 1, and 3 becomes 6.
    const auto doubledAtLeast1 = [&](int family) { weight(family) = std::max(weight(family) * 2, 1); };
    // Here 1 is a ceiling: 2 doubles to 4 and is cut to 1, 0 stays 0, and -1 drops to -2.
    const auto doubledAtMost1 = [&](int family) { weight(family) = std::min(weight(family) * 2, 1); };
    // Integer division drops the fraction, so a weight of 1 falls to 0 and 3 falls to 1.
    const auto halved = [&](int family) { weight(family) /= 2; };
    // Lifts low weights only; atLeast(5, 0) cancels the -1 that several presets give family 5 and
    // leaves a positive weight alone.
    const auto atLeast = [&](int family, int least) { weight(family) = std::max(weight(family), least); };
    // The first trait to bring a second intel offer keeps the place, and an offer equal to the
    // contact's own is not repeated.
    const auto secondIntelUnlessOffered = [this](int intel) {
        if (m_secondIntel == 0 && m_offerBuyData != intel) {
            m_secondIntel = intel;
        }
    };

    // For these traits the id is itself the faction id. The last of them in the list wins, and a
    // later trait 37 sets the faction back to 0.
    if (traitId >= 1 && traitId <= 9) {
        m_traitFactionId = traitId;
        return;
    }
    switch (traitId) {
    case 12:
        m_traitPoints += 6;
        m_traitFactor2 += 0.1f;
        doubledAtLeast1(1);
        break;
    case 13:
        m_traitPoints += 4;
        m_traitFactor2 -= 0.15f;
        doubled(3);
        doubledAtLeast1(1);
        break;
    case 14:
        m_traitFactor2 += 0.1f;
        doubled(20);
        // A zero survives later doubling without a floor, so the family stays out unless a
        // following trait adds to it or raises it.
        weight(21) = 0;
        break;
    case 15:
        m_traitFactor2 += 0.2f;
        m_traitFactor5 -= 0.2f;
        break;
    case 16:
        m_traitPoints += 4;
        m_priceFactor += 0.15f;
        doubled(7);
        doubled(11);
        doubledAtLeast1(19);
        break;
    case 17:
        m_priceFactor += 0.15f;
        doubled(8);
        doubledAtLeast1(19);
        break;
    case 18:
        doubled(2);
        doubledAtLeast1(14);
        weight(24) += 1;
        if (known) {
            weight(26) = 2;
            m_traitFactor4 += 0.2f;
        }
        break;
    case 19:
        m_factionRepFactor += 0.3f;
        m_discountFactor += 0.3f;
        m_priceFactor -= 0.1f;
        m_traitPoints += 3;
        atLeast(5, 0);
        atLeast(6, 0);
        doubledAtLeast1(2);
        break;
    case 20:
        m_traitFactor2 += 0.15f;
        m_percentFactor -= 0.2f;
        doubledAtLeast1(16);
        doubledAtLeast1(17);
        break;
    case 21:
        m_traitPoints += 6;
        m_factionRepFactor = 0.5f;
        m_traitFactor7 -= 0.25f;
        // Replaces the faction set by an earlier trait of 1 to 9; one that comes later in the list
        // replaces this in turn.
        if (coinFlip()) {
            m_traitFactionId = m_factionId;
        }
        doubledAtLeast1(1);
        doubledAtLeast1(3);
        break;
    case 22:
        m_traitPoints += 2;
        m_factionRepFactor += 0.1f;
        doubled(16);
        break;
    case 23:
        m_traitFactor2 -= 0.1f;
        m_traitFactor1 -= 0.15f;
        doubled(15);
        doubledAtLeast1(17);
        break;
    case 24:
        m_traitPoints += 8;
        m_traitFactor2 += 0.1f;
        doubledAtLeast1(1);
        doubledAtLeast1(13);
        break;
    case 25:
        m_traitFactor6 += 0.25f;
        doubledAtLeast1(2);
        break;
    case 26:
        m_traitPoints += 5;
        m_traitFactor1 += 0.25f;
        m_factionRepFactor -= 0.25f;
        doubledAtLeast1(1);
        doubledAtLeast1(2);
        doubledAtLeast1(3);
        doubled(14);
        weight(24) += 1;
        if (known) {
            weight(26) = 2;
            m_traitFactor4 += 0.2f;
        }
        break;
    case 27:
        m_traitFactor2 += 0.1f;
        m_traitFactor1 -= 0.1f;
        atLeast(5, 0);
        atLeast(6, 0);
        doubledAtLeast1(2);
        doubled(15);
        break;
    case 28:
        m_traitFactor2 -= 0.1f;
        atLeast(6, 1);
        doubledAtMost1(2);
        doubled(20);
        doubled(21);
        break;
    case 29:
        m_traitFactor2 -= 0.1f;
        doubledAtMost1(2);
        doubledAtMost1(12);
        break;
    case 30:
        m_traitFactor2 += 0.1f;
        atLeast(6, 1);
        doubledAtMost1(2);
        doubled(21);
        weight(20) = 0;
        break;
    case 31:
        m_traitPoints += 4;
        m_traitFactor2 += 0.1f;
        m_traitFactor1 -= 0.1f;
        m_factionRepFactor += 0.25f;
        doubled(4);
        doubled(17);
        break;
    case 32:
        doubledAtMost1(1);
        doubledAtMost1(12);
        doubledAtMost1(13);
        break;
    case 33:
        m_factionRepFactor += 0.1f;
        doubledAtLeast1(16);
        doubled(17);
        weight(21) = 0;
        break;
    case 34:
        m_traitPoints += 2;
        m_traitFactor7 += 0.2f;
        m_traitFactor2 -= 0.1f;
        m_priceFactor += 0.2f;
        m_percentFactor -= 0.1f;
        m_discountFactor -= 0.1f;
        doubled(12);
        if (known) {
            m_marketTraitCount += 1;
        }
        break;
    case 35:
        m_traitFactor2 += 0.1f;
        doubled(4);
        break;
    case 36:
        m_traitPoints += 10;
        m_traitFactor2 -= 0.1f;
        m_traitFactor7 -= 0.1f;
        doubled(3);
        doubledAtLeast1(1);
        if (known) {
            m_marketTraitCount += 1;
        }
        break;
    case 37:
        m_traitFactionId = 0;
        break;
    case 41:
        m_traitPoints += 10;
        doubledAtLeast1(1);
        doubledAtLeast1(19);
        if (known) {
            m_marketTraitCount += 1;
        }
        break;
    case 42:
        // Halves losses in addInfluence; gains do not use this factor.
        m_influenceLossFactor = 0.5f;
        break;
    case 44:
        m_traitFactor2 += 0.1f;
        weight(23) += 1;
        if (known) {
            m_marketTraitCount += 1;
        }
        break;
    case 45:
        if (known) {
            m_traitFactor3 += 0.2f;
            m_traitFactor4 += 0.2f;
            // A contact that already sells these rumors does not get them listed twice.
            if (m_offerBuyRumor != kSalvageRumors) {
                m_secondRumorService = kSalvageRumors;
            }
        }
        break;
    case 46:
        m_traitFactor2 += 0.1f;
        doubledAtMost1(1);
        doubledAtMost1(13);
        if (known) {
            secondIntelUnlessOffered(1);
        }
        break;
    case 47:
        m_traitPoints += 5;
        m_traitFactor2 -= 0.1f;
        m_percentFactor += 0.25f;
        m_discountFactor += 0.1f;
        m_factionRepFactor -= 0.25f;
        doubled(16);
        doubled(17);
        break;
    case 48:
        doubledAtLeast1(2);
        doubled(21);
        break;
    case 49:
        weight(4) = 0;
        atLeast(6, 1);
        doubledAtMost1(2);
        doubled(21);
        weight(20) = 0;
        break;
    case 50:
        if (known) {
            m_traitCounter += 2;
        }
        break;
    case 51:
        weight(24) += 1;
        halved(2);
        if (known) {
            m_traitFactor4 += 0.2f;
            secondIntelUnlessOffered(2);
        }
        break;
    case 52:
        if (known) {
            m_traitFactor3 += 0.15f;
            secondIntelUnlessOffered(1);
        }
        break;
    case 53:
        halved(2);
        weight(25) += 1;
        if (known) {
            weight(26) = 0;
            m_traitFactor4 += 0.1f;
        }
        break;
    case 54:
        m_factionRepFactor += 0.5f;
        m_traitPoints += 3;
        atLeast(5, 0);
        atLeast(6, 0);
        doubledAtLeast1(2);
        break;
    case 55:
        m_traitFactor2 += 0.1f;
        if (known) {
            m_traitCounter += 1;
        }
        break;
    case 56:
        m_priceFactor += 0.1f;
        if (known) {
            m_traitCounter += 1;
            m_traitFactor4 += 0.1f;
        }
        break;
    case 57:
        m_priceFactor += 0.1f;
        doubled(3);
        doubledAtLeast1(1);
        if (known) {
            m_marketTraitCount += 1;
        }
        break;
    case 58:
        m_factionRepFactor += 0.25f;
        m_traitFactor2 += 0.1f;
        m_traitPoints += 3;
        atLeast(5, 0);
        atLeast(6, 0);
        doubledAtLeast1(2);
        break;
    case 59:
        halved(2);
        m_traitFactor7 -= 0.2f;
        break;
    case 60:
        m_factionRepFactor += 0.25f;
        if (known) {
            m_traitCounter += 1;
        }
        break;
    case 61:
        m_traitFactor4 += 0.2f;
        doubledAtLeast1(14);
        weight(24) = static_cast<int>(static_cast<float>(weight(24)) + 0.5f);
        break;
    case 62:
        m_traitFactor2 += 0.1f;
        m_traitFactor1 -= 0.1f;
        if (known) {
            m_traitCounter += 1;
        }
        break;
    case 63:
        m_priceFactor += 0.15f;
        if (known) {
            m_traitCounter += 1;
        }
        break;
    case 64:
        if (known) {
            m_traitFactor4 += 0.3f;
            secondIntelUnlessOffered(2);
        }
        break;
    case 65:
        // Returns the percentage factor to neutral, dropping what earlier traits did to it.
        m_percentFactor = 1.0f;
        m_priceFactor -= 0.2f;
        m_discountFactor -= 0.2f;
        break;
    case 66:
        m_traitFactor2 -= 0.1f;
        m_traitFactor3 += 0.2f;
        if (known) {
            m_marketTraitCount += 1;
        }
        break;
    case 67:
        m_traitFactor2 += 0.1f;
        m_factionRepFactor += 0.25f;
        doubledAtLeast1(2);
        doubled(21);
        break;
    case 68:
        m_traitFactor7 += 1.0f;
        m_factionRepFactor -= 0.5f;
        break;
    case 69:
        m_priceFactor += 0.1f;
        if (known) {
            secondIntelUnlessOffered(2);
        }
        break;
    case 70:
        m_priceFactor += 0.1f;
        if (known) {
            secondIntelUnlessOffered(1);
        }
        break;
    default:
        // 10, 11, 38 to 40, 43 and ids outside 1..70 have no effect.
        break;
    }
}

// The fraction is cut off, not rounded: 10 at a factor of 1.15 is 11.5 and gives 11.
int KVEGameContactModel::scaleByPriceFactor(int n) const
{
    return static_cast<int>(static_cast<float>(n) * m_priceFactor);
}

// Capped at 100 since the result is a percentage: 90 at 1.25 comes to 112 and gives 100. There is
// no lower limit.
int KVEGameContactModel::scaleByPercentFactor(int n) const
{
    return std::min(static_cast<int>(static_cast<float>(n) * m_percentFactor), 100);
}

// Also sets how much reputation one discount step costs in applyRepChange: 5 at 1.3 gives 6.
int KVEGameContactModel::scaleByDiscountFactor(int n) const
{
    return static_cast<int>(static_cast<float>(n) * m_discountFactor);
}

// Blends a weighted share of the faction reputation into the personal one and stores the result;
// m_contactRep itself does not change. With a factor of 1, faction reputation 60 and personal 15,
// the rate is 0.33 + 0.1, so 25.8 + 15 gives 40.
int KVEGameContactModel::computeRepChange(int factionRep)
{
    // However many traits lower the factor, at least half of the faction's reputation counts.
    const float weight = m_factionRepFactor > 0.5f ? m_factionRepFactor : 0.5f;
    const int scaled = static_cast<int>(static_cast<float>(factionRep) * weight);
    const int personal = m_contactRep;
    float rate = 0.18f;
    if (personal > 20) {
        rate = 0.48f;
    } else if (personal >= 10) {
        rate = 0.33f;
    }
    // Strong dislike raises the rate most: below -50 it gains 0.25, while -50 to -1 and anything
    // above 50 gain 0.1. From 0 to 50 the rate stays as the personal reputation set it.
    if (scaled < -50) {
        rate += 0.25f;
    } else if (scaled < 0 || scaled > 50) {
        rate += 0.1f;
    }
    m_effectiveRep = static_cast<int>(static_cast<float>(scaled) * rate + static_cast<float>(personal));
    return m_effectiveRep;
}

// Returns the discount earned and refreshes m_effectiveRep on the way. Effective reputation 40
// with a step of 5 makes 8 steps, cut to 5: 25 for fuel, 10 for new ships and 15 for other
// discounts.
int KVEGameContactModel::applyRepChange(int factionRep)
{
    const int effective = computeRepChange(factionRep);
    const int step = scaleByDiscountFactor(5);
    // A factor that leaves no step at all grants no discount rather than dividing by zero.
    if (step == 0) {
        return 0;
    }
    const int steps = std::min(effective / step, 5);
    if (m_offerDiscount == kDiscountedFuel) {
        return steps * 5;
    }
    if (m_offerDiscount == kDiscountedNewShips) {
        return steps * 2;
    }
    return steps * 3;
}

// Returns the change that really took effect, which can differ from the amount asked for. At
// influence 50 a gain of 10 becomes 5, and so does a loss of 10 at a loss factor of 1.
int KVEGameContactModel::addInfluence(int amount)
{
    const int before = m_influenceScore;
    int change = amount >= 0 ? amount : static_cast<int>(static_cast<float>(amount) * m_influenceLossFactor);
    // Gains shrink as influence rises; losses shrink at positive influence
    // and grow at negative influence.
    change = static_cast<int>(static_cast<double>(change) - (static_cast<double>(before) / 100.0) * amount);
    // Truncation could swallow a small gain: 1 at influence 40 is 0.6 and would become 0. From 75
    // upwards this minimum no longer applies, so small gains may have no effect.
    if (amount > 0 && before < 75) {
        change = std::max(change, 1);
    }
    // The correction above uses the full amount even when the loss factor has halved the loss. At
    // influence 50 a loss of 10 would then come to 0, and this line still takes one point.
    if (amount < 0 && before > kLowestInfluence) {
        change = std::min(change, -1);
    }
    const int unclamped = before + change;
    m_influenceScore = std::clamp(unclamped, kLowestInfluence, kHighestInfluence);
    // Removes the part cut off by the limits: 200 at influence 50 becomes 100, the score stops at
    // 100, and 50 is returned.
    change -= unclamped - m_influenceScore;
    // Remembers the highest score reached; later losses do not lower it.
    if (m_influenceScore > m_influenceScoreMax) {
        m_influenceScoreMax = m_influenceScore;
    }
    return change;
}
