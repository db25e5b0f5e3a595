/*
 * Checks the contact row and the functions that turn it into text. The fixture pushes a pool and
 * gives a data object two job rows, from which the text functions take recruit names; helpers
 * build a plain contact and trait lists. computeModifiers() combines a contact's offers with its
 * traits into weights, factors, names and second offers, and does so once per row. The offer and
 * search texts read those results, which their tests set by hand. Reputation, influence and
 * scaling are checked with tables of worked cases, using a new row for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVContactTexts.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/world/KVEContactTraitModel.h"
#include "models/world/KVEGameContactLinkModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEGameContactTraitModel.h"
#include "rules/KVRules.h"

namespace {

class KVEGameContactModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first, because the dictionary and job rows below are made with create() as
        // well.
        sg::SGPoolManager::sharedPoolManager()->push();
        // Recruits named by the static data's JobConfig rows.
        sg::SGDictionary* configs = sg::SGDictionary::create();
        for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{{2, "Pilot"}, {3, "Medic"}}) {
            KVEJobConfigModel* row = KVEJobConfigModel::create();
            row->setId(id);
            row->setName(name);
            // Differs from the first name, so a text built from the wrong name field fails.
            row->setName2(std::string(name) + " (second name)");
            // Keyed by the job id, the same number the recruit fields hold.
            configs->setObject(row, id);
        }
        data.setJobConfigs(configs);
    }
    void TearDown() override { sg::SGPoolManager::sharedPoolManager()->pop(); }

    // Only the id and the known flag are required. Name and score default to empty and 0, which
    // suits the traits whose effect does not depend on them.
    static KVEGameContactTraitModel* trait(int traitId, bool known, const char* name = "", int score = 0)
    {
        KVEGameContactTraitModel* row = KVEGameContactTraitModel::create();
        row->setTraitId(traitId);
        row->setCharacterKnows(known ? 1 : 0);
        row->setName(name);
        row->setTraitScore(score);
        return row;
    }

    // Takes plain objects instead of trait rows, so a test can put a string among the traits. The
    // order given is kept, and the joined trait names follow it.
    static sg::SGArray* traits(std::initializer_list<sg::SGObject*> elements)
    {
        sg::SGArray* list = sg::SGArray::create();
        for (sg::SGObject* element : elements) {
            list->addObject(element);
        }
        return list;
    }

    // A contact that offers only the service that every contact lists.
    static KVEGameContactModel* contact()
    {
        KVEGameContactModel* row = KVEGameContactModel::create();
        row->setOfferService(21);
        return row;
    }

    // A member of the fixture, so it is destroyed only after TearDown() has popped the pool.
    CCGDataDb data;
};

TEST_F(KVEGameContactModelTest, StartValues)
{
    KVEGameContactModel* row = KVEGameContactModel::create();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->getModifiersReady());
    // These three ids start at -1, while the offers and counters start at 0.
    EXPECT_EQ(row->getContactExtra1(), -1);
    EXPECT_EQ(row->getContactExtra2(), -1);
    EXPECT_EQ(row->getRareResourceId(), -1);
    EXPECT_EQ(row->getTraits(), nullptr);
    // Factors start at 1 so that a contact without traits leaves prices, discounts and losses as
    // they are.
    EXPECT_FLOAT_EQ(row->getInfluenceLossFactor(), 1.0f);
    EXPECT_FLOAT_EQ(row->getTraitFactor7(), 1.0f);
    EXPECT_FLOAT_EQ(row->getDiscountFactor(), 1.0f);
    EXPECT_EQ(row->getTraitCounter(), 0);
    EXPECT_EQ(row->getSecondGearService(), 0);
    EXPECT_EQ(row->getOfferRecruit(), 0);
    EXPECT_EQ(row->getEffectiveRep(), 0);
    EXPECT_EQ(row->getLinkScore(), 0);
    for (int family = 1; family <= KVEGameContactModel::kMissionFamilies; ++family) {
        EXPECT_EQ(row->getMissionWeight(family), 0) << family;
    }
    EXPECT_EQ(row->getMissionWeight27(), 0);
    EXPECT_EQ(row->getTypeName(), "");
    EXPECT_EQ(row->getSearchText(), "");

    KVEGameContactTraitModel* joined = KVEGameContactTraitModel::create();
    EXPECT_EQ(joined->getTraitScore(), 0);
    EXPECT_EQ(joined->getName(), "");
    EXPECT_EQ(KVEContactTraitModel::create()->getTraitGroupId(), 0);
    EXPECT_EQ(KVEGameContactLinkModel::create()->getLinkScore(), 0);
}

TEST_F(KVEGameContactModelTest, TitlesNamesAndPortraits)
{
    struct Case {
        int kind, face;
        const char* title;
        bool male;
    };
    // The title depends on kind and face together. A kind's special title needs a portrait that is
    // not male: kind 5 is "Princess" with face 7 but falls back to the type name "Noble" with face
    // 6. Kind 12 has no special title here, so it stays "Noble" even with face 7.
    const Case cases[] = {
        {5, 7, "Princess", false},           {5, 6, "Noble", true},       {45, 3, "Duchess", false},
        {33, 102, "High Princess", false},   {38, 5, "Smuggler Princess", false},
        {61, 10012, "Red Lioness", false},   {61, 10011, "Noble", true},  {12, 7, "Noble", false},
        {5, 1, "Noble", true},               {5, 9037, "Noble", true},    {5, 9038, "Princess", false},
    };
    for (const Case& c : cases) {
        KVEGameContactModel* row = contact();
        row->setContactId(c.kind);
        row->setFaceId(c.face);
        row->setTypeName("Noble");
        row->setDisplayName("Ysolde Marr");
        EXPECT_EQ(row->isMalePortrait(), c.male) << c.face;
        EXPECT_EQ(row->getTitle(), c.title) << c.kind << " " << c.face;
        EXPECT_EQ(row->getFullName(), std::string(c.title) + " Ysolde Marr");
    }
    KVEGameContactModel* row = contact();
    row->setFaceId(2050);
    row->setName("Hollow Reach");
    row->setPlanetName("Kessa");
    row->setQuadName("Varn");
    EXPECT_EQ(row->getPortraitPath(), "dialogs/contact_2050.jpg");
    EXPECT_EQ(row->getResidenceText(), "Living in Hollow Reach on Kessa in Varn");
    for (int kind : {19, 65}) {
        row->setContactId(kind);
        EXPECT_TRUE(row->usesMedicalConditioning());
    }
    // 20 is right next to 19, so a range check in place of the two exact kinds would fail here.
    row->setContactId(20);
    EXPECT_FALSE(row->usesMedicalConditioning());
}

TEST_F(KVEGameContactModelTest, Trait42IsFoundKnownOrNot)
{
    KVEGameContactModel* row = contact();
    // No list has been set yet, so getTraits() is null. The lookup has to answer false for that as
    // well as for the empty list that follows.
    EXPECT_FALSE(row->hasTrait42());
    row->setTraits(sg::SGArray::create());
    EXPECT_FALSE(row->hasTrait42());
    // The wanted trait is last and unknown. The search has to step over the string without
    // treating it as a trait, and must not look at the known flag.
    row->setTraits(traits({trait(12, true), sg::SGString::create("not a trait"), trait(42, false)}));
    EXPECT_TRUE(row->hasTrait42());
}

TEST_F(KVEGameContactModelTest, RecruitOfferText)
{
    struct Case {
        int offer, second;
        const char* text;
    };
    // Zero and -1 both mean no recruit. With one recruit left its name stands alone, with two they
    // are joined by "or", and with none the text is empty. Job 9 has no row in the fixture's
    // dictionary, which gives "ERROR".
    const Case cases[] = {
        {0, 3, "Medic"},       {2, 0, "Pilot"},  {2, 3, "Pilot or Medic"}, {0, 0, ""},
        {2, -1, "Pilot"},      {9, 0, "ERROR"},  {-1, 2, "Pilot"},
    };
    for (const Case& c : cases) {
        KVEGameContactModel* row = contact();
        row->setOfferRecruit(c.offer);
        row->setSecondRecruit(c.second);
        EXPECT_EQ(contactRecruitOfferText(row, &data), c.text) << c.offer << " " << c.second;
    }
}

TEST_F(KVEGameContactModelTest, OffersText)
{
    struct Case {
        const char* label;
        void (*set)(KVEGameContactModel*);
        const char* text;
    };
    const Case cases[] = {
        {"the plain service", [](KVEGameContactModel*) {}, "Offers Weaponry"},
        {"an unknown service", [](KVEGameContactModel* c) { c->setOfferService(0); }, "Offers Special Service"},
        {"rare goods without a known good",
         [](KVEGameContactModel* c) { c->setOfferService(26); }, "Offers"},
        {"rare goods with the quadrant's good",
         [](KVEGameContactModel* c) {
             // Service 26 is named only together with its good. The rare resource starts at -1, so
             // the case above adds nothing and ends as a bare "Offers".
             c->setOfferService(26);
             c->setRareResourceId(1);
         },
         "Offers Rare Trade Goods (Biomass)"},
        {"every item in order",
         [](KVEGameContactModel* c) {
             // The service set by contact() turns up in the middle of the text, between edicts and
             // intel, so the order comes from the text function and not from the order of these
             // calls.
             c->setOfferMission(1);
             c->setOfferRank(1);
             c->setOfferPermit(1);
             c->setOfferRecruit(2);
             c->setSecondRecruit(3);
             c->setOfferEdict(1);
             c->setOfferBuyData(2);
             c->setSecondIntel(1);
             c->setOfferMarket(2);
             c->setOfferPardon(2);
             c->setOfferDiscount(32);
             c->setSecondRumorService(28);
             c->setOfferBuyRumor(29);
         },
         "Offers Smuggler Missions, Faction Rank, Trade Permits, Pilot or Medic Recruits, Edicts, Weaponry, "
         "to Buy Scientific Intel, to Buy Intel, Black Market, Universal Pardons, Discounted Fuel, Salvage Rumors, "
         "Economic Rumors"},
        {"market access needs two", [](KVEGameContactModel* c) { c->setOfferMarket(1); }, "Offers Weaponry"},
        {"a known market trait completes it",
         [](KVEGameContactModel* c) {
             // The offer and the market traits add up: 1 + 1 reaches the two that are needed. The
             // offer itself must not be 0, though, since the next case has 0 + 2 and lists no
             // market. The search text is looser and accepts two traits alone.
             c->setOfferMarket(1);
             c->setMarketTraitCount(1);
         },
         "Offers Weaponry, Black Market"},
        {"traits alone give no market here",
         [](KVEGameContactModel* c) { c->setMarketTraitCount(2); }, "Offers Weaponry"},
        {"a second recruit alone",
         [](KVEGameContactModel* c) { c->setSecondRecruit(3); }, "Offers Medic Recruits, Weaponry"},
        {"pardons and an unknown discount",
         [](KVEGameContactModel* c) {
             c->setOfferPardon(1);
             c->setOfferDiscount(99);
         },
         "Offers Weaponry, Pardons, Special Discount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        KVEGameContactModel* row = contact();
        // Runs after contact(), so a case can replace the default service 21, as the unknown
        // service does with 0.
        c.set(row);
        EXPECT_EQ(contactOffersText(row, &data), c.text);
    }
}

TEST_F(KVEGameContactModelTest, SearchText)
{
    KVEGameContactModel* row = contact();
    row->setTypeName("Fixer");
    row->setDisplayName("Oren VALE");
    // Faction 0 is written as "indie" in the search text.
    row->setFactionId(0);
    row->setName("Hollow Reach");
    row->setPlanetName("Kessa");
    row->setQuadName("Varn");
    row->setOfferService(26);
    row->setRareResourceId(1);
    row->setOfferRecruit(2);
    row->setOfferBuyData(1);
    row->setMarketTraitCount(2);  // black market through traits alone
    // Only the known trait may be found by searching: "greedy" ends the text and "hidden" is
    // missing. The result is all lower case, so "Oren VALE" becomes "oren vale".
    row->setTraits(traits({trait(34, true, "Greedy"), trait(36, false, "Hidden")}));
    buildContactSearchText(row, "Starred", &data);
    EXPECT_EQ(row->getSearchText(),
              "starred fixer oren vale indie hollow reach kessa varn pilot recruits rare trade goods sells biomass buy intel black market greedy");
}

TEST_F(KVEGameContactModelTest, MissionFamilyPresets)
{
    KVEGameContactModel* row = contact();
    row->setOfferMission(1);
    // A null trait list is valid. The weights of the offered missions are still filled in and the
    // row still counts as ready.
    row->computeModifiers(nullptr);
    EXPECT_TRUE(row->getModifiersReady());
    for (int family = 1; family <= KVEGameContactModel::kMissionFamilies; ++family) {
        // Mission offer 1 favours six families with weight 1, gives family 5 a weight of -1 and
        // leaves the rest at 0. Looping over every family also catches a weight that should not
        // have been touched.
        int expected = 0;
        if (family == 1 || family == 4 || family == 7 || family == 8 || family == 11 || family == 19) {
            expected = 1;
        } else if (family == 5) {
            expected = -1;
        }
        EXPECT_EQ(row->getMissionWeight(family), expected) << family;
    }
    EXPECT_EQ(row->getTraitNames(), "");

    KVEGameContactModel* scientist = contact();
    scientist->setOfferMission(16);
    // An empty list must work like null: offer 16 still sets its own weights, 3 for family 27 and
    // 1 for family 25, and nothing for family 1.
    scientist->computeModifiers(sg::SGArray::create());
    EXPECT_EQ(scientist->getMissionWeight27(), 3);
    EXPECT_EQ(scientist->getMissionWeight25(), 1);
    EXPECT_EQ(scientist->getMissionWeight1(), 0);
}

TEST_F(KVEGameContactModelTest, TraitEffects)
{
    // Two known black-market traits: their names, points and market count.
    KVEGameContactModel* broker = contact();
    broker->computeModifiers(traits({trait(36, true, "Smuggler"), trait(41, true, "Fence")}));
    EXPECT_EQ(broker->getMarketTraitCount(), 2);
    EXPECT_EQ(broker->getTraitPoints(), 20);
    EXPECT_EQ(broker->getTraitNames(), "Smuggler, Fence");

    // Trait 45 does nothing unless known; known, it adds a second rumour
    // service only where the contact does not sell that one already.
    KVEGameContactModel* hidden = contact();
    hidden->computeModifiers(traits({trait(45, false, "Gossip")}));
    EXPECT_FLOAT_EQ(hidden->getTraitFactor3(), 1.0f);
    EXPECT_EQ(hidden->getSecondRumorService(), 0);
    EXPECT_EQ(hidden->getTraitNames(), "");
    KVEGameContactModel* seller = contact();
    seller->setOfferBuyRumor(28);
    seller->computeModifiers(traits({trait(45, true, "Gossip")}));
    EXPECT_FLOAT_EQ(seller->getTraitFactor3(), 1.2f);
    EXPECT_FLOAT_EQ(seller->getTraitFactor4(), 1.2f);
    EXPECT_EQ(seller->getSecondRumorService(), 0);
    KVEGameContactModel* other = contact();
    other->computeModifiers(traits({trait(45, true, "Gossip")}));
    EXPECT_EQ(other->getSecondRumorService(), 28);

    // Doubling with a floor or a ceiling.
    KVEGameContactModel* barred = contact();
    // Doubling -1 gives -2, which the floor lifts to 1. The trait is not known, yet it takes
    // effect: for this one the flag matters only to the names.
    barred->setMissionWeight(1, -1);
    barred->computeModifiers(traits({trait(12, false)}));
    EXPECT_EQ(barred->getMissionWeight1(), 1);
    KVEGameContactModel* capped = contact();
    // Doubling 3 gives 6, and the ceiling then cuts it to 1, less than it was before. Weight 12
    // starts at 0 and stays there, so the ceiling does not raise a lower weight.
    capped->setMissionWeight(1, 3);
    capped->setMissionWeight(12, 0);
    capped->computeModifiers(traits({trait(32, false)}));
    EXPECT_EQ(capped->getMissionWeight1(), 1);
    EXPECT_EQ(capped->getMissionWeight12(), 0);

    // Halving cuts toward zero; trait 61 rounds a negative weight up.
    KVEGameContactModel* halved = contact();
    // -3 / 2 is -1.5 and becomes -1, while -1 / 2 becomes 0. Rounding down would leave -2 and -1
    // instead.
    halved->setMissionWeight(2, -3);
    halved->setMissionWeight(24, -1);
    halved->computeModifiers(traits({trait(59, false), trait(61, false)}));
    EXPECT_EQ(halved->getMissionWeight2(), -1);
    EXPECT_EQ(halved->getMissionWeight24(), 0);
    EXPECT_FLOAT_EQ(halved->getTraitFactor7(), 0.8f);

    // Faction traits, the influence trait, a scored known trait that names a
    // second recruit, and elements that are not traits.
    KVEGameContactModel* mixed = contact();
    // Must be set before computeModifiers(), which compares a trait's score with it. Score 3
    // differs from recruit 2 and becomes the second recruit; score 2 equals it and must not
    // replace the 3.
    mixed->setOfferRecruit(2);
    mixed->computeModifiers(traits({trait(4, false), sg::SGString::create("skipped"), trait(42, false),
                                    trait(70, true, "Scholar", 3), trait(71, true, "Odd", 2)}));
    EXPECT_EQ(mixed->getTraitFactionId(), 4);
    EXPECT_FLOAT_EQ(mixed->getInfluenceLossFactor(), 0.5f);
    EXPECT_EQ(mixed->getSecondIntel(), 1);
    EXPECT_FLOAT_EQ(mixed->getPriceFactor(), 1.1f);
    EXPECT_EQ(mixed->getSecondRecruit(), 3);  // score 2 is the kind's own recruit
    // Traits 4 and 42 had their effect above but are not known, so they are missing from the
    // names.
    EXPECT_EQ(mixed->getTraitNames(), "Scholar, Odd");

    // The combined gear service splits in two.
    KVEGameContactModel* outfitter = contact();
    outfitter->setOfferService(42);
    outfitter->computeModifiers(nullptr);
    // computeModifiers() rewrites the offer itself: 42 is replaced by 24, and 22 goes into the
    // second gear field. This needs no trait, as the null list shows.
    EXPECT_EQ(outfitter->getOfferService(), 24);
    EXPECT_EQ(outfitter->getSecondGearService(), 22);
}

TEST_F(KVEGameContactModelTest, Trait21TakesTheContactsFactionOnACoinFlip)
{
    // Both outcomes are forced in turn, so the test does not depend on chance.
    for (const bool even : {true, false}) {
        // Find a state whose next draw is even (or odd).
        uint32_t state = 1;
        for (;; ++state) {
            setRandomState(state);
            if ((nextRandomValue() % 2 == 0) == even) {
                break;
            }
        }
        // The search above has used up the draw it was testing. Setting the state again makes the
        // trait's coin flip get that same value.
        setRandomState(state);
        KVEGameContactModel* row = contact();
        row->setFactionId(6);
        row->computeModifiers(traits({trait(21, false)}));
        // Even takes the contact's own faction 6, odd leaves 0. The reputation factor and the
        // points are the same either way.
        EXPECT_EQ(row->getTraitFactionId(), even ? 6 : 0);
        EXPECT_FLOAT_EQ(row->getFactionRepFactor(), 0.5f);
        EXPECT_EQ(row->getTraitPoints(), 6);
    }
}

TEST_F(KVEGameContactModelTest, ModifiersAreComputedOnce)
{
    KVEGameContactModel* row = contact();
    sg::SGArray* first = traits({trait(12, true, "First")});
    row->computeModifiers(first);
    // Has to be ignored as a whole. Effects such as doubling change the weights in place, so a
    // second pass would pile up on the first. The list, the points and the names all stay those of
    // trait 12, and trait 36 adds nothing to the market count.
    row->computeModifiers(traits({trait(36, true, "Second")}));
    EXPECT_EQ(row->getTraits(), first);
    EXPECT_EQ(row->getTraitPoints(), 6);
    EXPECT_EQ(row->getTraitNames(), "First");
    EXPECT_EQ(row->getMarketTraitCount(), 0);
}

TEST_F(KVEGameContactModelTest, TraitListIsRetainedWhileHeld)
{
    sg::SGArray* list = traits({trait(12, true)});
    // Taken as a baseline, so the test checks only what the row adds and not how many references a
    // new array starts with.
    const unsigned before = list->retainCount();
    // Made with new instead of create(), so the test owns the row and release() destroys it right
    // here, before the pool is popped. Only then can the list's count be seen to drop back within
    // the test.
    auto* row = new KVEGameContactModel();
    ASSERT_TRUE(row->init());
    row->computeModifiers(list);
    EXPECT_EQ(list->retainCount(), before + 1);
    row->release();
    EXPECT_EQ(list->retainCount(), before);
}

TEST_F(KVEGameContactModelTest, ReputationAndDiscount)
{
    struct Case {
        int contactRep, factionRep;
        float factionRepFactor;
        int effective;
    };
    // The faction's reputation is scaled by a share and added to the contact's own, and the sum is
    // cut toward zero. For the case with factor 0.25, which is held at 0.5: 30 * 0.5 = 15, 15 *
    // 0.33 = 4.95, plus 10 is 14.95, so 14. The share is not fixed: contact reputation 5 uses 0.28
    // with a faction at -20 but 0.43 at -60.
    const Case cases[] = {
        {15, 0, 1.0f, 15},    {15, 100, 1.0f, 58},  // 100 * 0.43 + 15
        {5, 100, 1.0f, 33},                          // 100 * 0.28 + 5
        {25, 40, 1.0f, 44},                          // 40 * 0.48 + 25 = 44.2
        {5, -60, 1.0f, -20},                         // -60 * 0.43 + 5 = -20.8, cut toward zero
        {5, -20, 1.0f, 0},                           // -20 * 0.28 + 5 = -0.6
        {10, 30, 0.25f, 14},                         // weight held at 0.5: s 15, 15 * 0.33 + 10
        {10, 30, 1.5f, 24},                          // s 45
    };
    for (const Case& c : cases) {
        KVEGameContactModel* row = contact();
        row->setContactRep(c.contactRep);
        row->setFactionRepFactor(c.factionRepFactor);
        EXPECT_EQ(row->computeRepChange(c.factionRep), c.effective) << c.contactRep << " " << c.factionRep;
        // The result is stored as well as returned, while the contact's own reputation stays as it
        // was, so calling again does not build up.
        EXPECT_EQ(row->getEffectiveRep(), c.effective);
        EXPECT_EQ(row->getContactRep(), c.contactRep);
    }

    struct Discount {
        int effective, offerDiscount;
        float discountFactor;
        int percent;
    };
    // The percentage is whole steps of reputation times a rate set by the offer. The step is 5 at
    // factor 1, so 23 makes 4 steps: 20 for offer 32, 12 for 31 and 8 for 34. Steps stop at 5, so
    // 40 gives 25 and not 40. A negative reputation gives a negative discount: -12 is -2 steps, or
    // -10.
    const Discount discounts[] = {
        {23, 32, 1.0f, 20}, {23, 34, 1.0f, 8},  {23, 31, 1.0f, 12}, {40, 32, 1.0f, 25}, {40, 31, 1.0f, 15},
        {4, 32, 1.0f, 0},   {-7, 31, 1.0f, -3}, {-12, 32, 1.0f, -10}, {23, 31, 1.3f, 9},  // step 6
        {23, 31, 0.1f, 0},  // no step at all: no discount
    };
    for (const Discount& d : discounts) {
        KVEGameContactModel* row = contact();
        row->setContactRep(d.effective);  // a faction reputation of 0 leaves the contact's own
        row->setOfferDiscount(d.offerDiscount);
        // The factor stretches the step: 5 * 1.3 = 6.5 is cut to 6, and 23 makes 3 steps, so 9. At
        // 0.1 the step is cut to 0, which must not be used as a divisor, so the result is 0.
        row->setDiscountFactor(d.discountFactor);
        EXPECT_EQ(row->applyRepChange(0), d.percent) << d.effective << " " << d.offerDiscount;
        EXPECT_EQ(row->getEffectiveRep(), d.effective);
    }

    KVEGameContactModel* row = contact();
    row->setContactRep(3);
    row->setEffectiveRep(9);
    // The contact's own reputation goes 3 + 10 - 4 = 9. The effective one is 9 because it was set
    // to that: adding and reducing do not recompute it. The later drop to -11 shows there is no
    // stop at zero.
    row->addContactRep(10);
    row->reduceContactRep(4);
    EXPECT_EQ(row->getContactRep(), 9);
    EXPECT_EQ(row->getEffectiveRep(), 9);
    row->reduceContactRep(20);
    EXPECT_EQ(row->getContactRep(), -11);
}

TEST_F(KVEGameContactModelTest, Influence)
{
    struct Case {
        int influence, highest, amount;
        float lossFactor;
        int change, after, afterHighest;
    };
    // Influence stays between -10 and 100. Gains shrink near the top: 10 is worth 2 at 80 and
    // nothing at 98, and 1 still counts at 74 but not at 75. A loss of 10 at 50 takes 5, or only 1
    // with loss factor 0.5. The highest value follows gains, as from 60 to 100, and stays at 90
    // when influence falls to 45.
    const Case cases[] = {
        {80, 80, 10, 1.0f, 2, 82, 82},      {98, 98, 10, 1.0f, 0, 98, 98},   {50, 60, 150, 1.0f, 50, 100, 100},
        {-5, 0, -10, 1.0f, -5, -10, 0},     {0, 0, 1, 1.0f, 1, 1, 1},        {74, 74, 1, 1.0f, 1, 75, 75},
        {75, 75, 1, 1.0f, 0, 75, 75},       {50, 90, -10, 1.0f, -5, 45, 90}, {50, 90, -10, 0.5f, -1, 49, 90},
        {-9, 0, -1, 1.0f, -1, -10, 0},      {-10, 0, -5, 1.0f, 0, -10, 0},   {20, 30, 0, 1.0f, 0, 20, 30},
    };
    for (const Case& c : cases) {
        KVEGameContactModel* row = contact();
        row->setInfluenceScore(c.influence);
        row->setInfluenceScoreMax(c.highest);
        row->setInfluenceLossFactor(c.lossFactor);
        // Returns the change really made and not the amount asked for: 150 on top of 50 stops at
        // 100 and returns 50.
        EXPECT_EQ(row->addInfluence(c.amount), c.change) << c.influence << " " << c.amount;
        EXPECT_EQ(row->getInfluenceScore(), c.after) << c.influence << " " << c.amount;
        EXPECT_EQ(row->getInfluenceScoreMax(), c.afterHighest) << c.influence << " " << c.amount;
    }
}

TEST_F(KVEGameContactModelTest, Scaling)
{
    KVEGameContactModel* row = contact();
    row->setPriceFactor(1.15f);
    row->setPercentFactor(1.5f);
    row->setDiscountFactor(0.7f);
    // 1.15f is slightly less than 1.15. A double product would be about 114.999998 and be cut to
    // 114; a float product rounds to 115 before the cut.
    EXPECT_EQ(row->scaleByPriceFactor(100), 115);
    EXPECT_EQ(row->scaleByPriceFactor(-10), -11);  // cut toward zero
    EXPECT_EQ(row->scaleByPriceFactor(7), 8);
    EXPECT_EQ(row->scaleByPercentFactor(60), 90);
    // 80 * 1.5 is 120, but a percentage stops at 100. The price scaling above has no such limit,
    // since 100 becomes 115 there.
    EXPECT_EQ(row->scaleByPercentFactor(80), 100);
    // 5 * 0.7 is 3.5, cut to 3 and not rounded up to 4.
    EXPECT_EQ(row->scaleByDiscountFactor(5), 3);
}

}  // namespace
