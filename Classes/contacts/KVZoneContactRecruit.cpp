// Recruiting through a contact: the Recruit offer with its bonuses and
// buttons, and the purchase of one crew member or officer.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "contacts/KVZoneContactDetails.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVContactTexts.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/TalentPicks.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVRecruitRoster.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "models/story/KVEGameStateModel.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVELinearLayerColumns.h"

namespace {

// Shared by the offer and the purchase. buildRecruitOffer adds it to the price on the officer
// button and purchaseRecruit adds it to the amount charged, so both must go on using this one
// constant. With a crew price of 1000 the officer button shows 3500.
constexpr int kOfficerSurcharge = 2500;
// Highest level recruitOfferLevel asks about, and so the most the contact contributes before
// bonuses. The final recruit level can be higher, because bonuses are added afterwards without a
// cap.
constexpr int kRecruitLevels = 8;
constexpr int kRecruitLog = 8;
constexpr int kRecruitSound = 17;
constexpr const char* kRecruitLineFont = "fonts/kv2_body_small_white.fnt";

// Declared apart from its definition because GCC does not accept the attribute after the
// declarator of a definition. The format is argument 1 and the checked values start at argument 2,
// so a std::string must be passed as c_str().
std::string recruitText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string recruitText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// Tells which job kinds, by their option1 value, go through the one-level correction.
// recruitLevelFor and purchaseRecruit must both use this test: the first adds a level for these
// kinds and the second takes it off again before recruiting.
bool lowLevelStep(int option1) { return option1 == 1 || option1 == 3 || option1 == 4; }

// The sentence shown in the offer, kept together with the level bonus it announces. A null text
// means the zone has nothing to say, and buildRecruitOffer then leaves the line out.
struct ZoneRecruitBonus {
    const char* text = nullptr;
    // Added for every job kind.
    int rumor = 0;
    // Added only for job config 2.
    int mechanic = 0;
};

// Used twice: recruitLevelFor takes the numbers and buildRecruitOffer takes the text. The bonus is
// written out inside each sentence, so a changed number needs its sentence changed too. Callers
// pass 0 when there is no zone delegate, which lands in the default case: no text and no bonus.
ZoneRecruitBonus zoneRecruitBonus(int rumorType)
{
    switch (rumorType) {
    case 8:
        return {"Due to the Mercenaries Rumor in this zone, all specialist recruits in this zone will be recruited "
                "with +2 bonus level",
                2, 0};
    case 4:
        return {"Due to the Taxes Rumor in this zone, all specialist recruits in this zone will be recruited with +1 "
                "bonus level",
                1, 0};
    case 18:
        return {"Drawn by the carnival atmosphere, quality recruits are available. All specialist recruits in this "
                "zone will be recruited with +1 bonus level.",
                1, 0};
    case 19:
        return {"This faction holding is flush with talent as the local academies are graduating wave after wave of "
                "highly qualified candidates. All specialist recruits in this zone will be recruited with +1 bonus "
                "level.",
                1, 0};
    case 21:
        return {"This faction holding is inundated with untrained hopefuls and professional soldiers seeking a better "
                "life and higher pay on the United Defense Force. All specialist recruits in this zone will be "
                "recruited with +3 bonus levels.",
                3, 0};
    // The one rumor whose bonus goes into the mechanic field, leaving the general bonus at 0, so
    // other kinds of recruit gain nothing from it.
    case 5:
        return {"With the starport here closed, talented Mechanics are seeking employment in the stars. All Mechanic "
                "recruits in this zone will be recruited with +2 bonus levels.",
                0, 2};
    default:
        return {};
    }
}

}  // namespace

// Climbs from level 1 and stops at the first level whose state is not kAvailable, returning the
// one below. If levels 1 to 3 are available and 4 is not, the result is 3, even if a higher level
// would be available. If level 1 already fails the result is 0, so callers must accept zero.
int KVZoneContactDetails::recruitOfferLevel()
{
    KVContactOfferLevels rules = levels();
    for (int level = 1; level <= kRecruitLevels; ++level) {
        if (rules.offerAvailability(kRecruit, level) != KVContactOfferLevels::kAvailable) {
            return level - 1;
        }
    }
    return kRecruitLevels;
}

// Gives the level printed on the buttons, and purchaseRecruit calls it again for the actual
// recruit. It starts from the contact's level and adds zone, standing, trait and era bonuses.
// Example: offer level 3, a zone bonus of 1 and permit 4 for an option4 of 2 give 3 + 1 + 2 = 6.
// Missing models count as 0, so the method still answers without a faction standing, zone or turn
// processor.
int KVZoneContactDetails::recruitLevelFor(int jobConfigId)
{
    CCGDataDb* data = getDataDb();
    KVEJobConfigModel* job = data != nullptr ? data->readJobConfigAt(jobConfigId) : nullptr;
    // A record with id -1 is treated like a missing one. Both options then become 0, which matches
    // none of the bonus kinds below.
    const int option1 = job != nullptr && job->getId() != -1 ? job->getOption1() : 0;
    const int option4 = job != nullptr && job->getId() != -1 ? job->getOption4() : 0;
    const int rank = factionStanding != nullptr ? factionStanding->getRank() : 0;
    const int permit = factionStanding != nullptr ? factionStanding->getPermit() : 0;
    const int edict = factionStanding != nullptr ? factionStanding->getEdict() : 0;
    const ZoneRecruitBonus zone = zoneRecruitBonus(zoneDelegate != nullptr ? zoneDelegate->zoneRumorType() : 0);
    KVTurnProcessor* turns = regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr;
    const int era = turns != nullptr ? turns->getStoryProgress() : 0;

    int level = recruitOfferLevel() + zone.rumor;
    // option4 decides which of the three standings helps this job, so at most one of the next
    // three bonuses applies. An edict of 2 to 4 adds one level and 5 or more adds two.
    if (option4 == 3 && edict >= 2) {
        level += edict > 4 ? 2 : 1;
    }
    // Rank 2 to 4 adds one level and rank 5 adds two.
    if (option4 == 1 && rank >= 2) {
        level += 1 + (rank >= 12 ? 2 : rank >= 5 ? 1 : 0);
    }
    if (option4 == 2 && permit >= 2) {
        level += permit > 3 ? 2 : 1;
    }
    // Not tied to option4: this level goes to every kind of recruit, on top of any bonus above.
    if (rank >= 12) {
        level += 1;
    }
    level += contact->getTraitCounter();
    // The kinds of the low-level step are asked one lower above level 2; the
    // shared recruiting raises them by one again.
    if (level > 2 && lowLevelStep(option1)) {
        level -= 1;
    }
    // The mechanic and era bonuses are added after the threshold test, so they raise the result
    // without affecting whether the step is taken off.
    if (jobConfigId == 2) {
        level += zone.mechanic;
    }
    level += era;
    return lowLevelStep(option1) ? level + 1 : level;
}

// Compares the number aboard with the ship's limit: officers against getCappedValueB, other crew
// against getCappedValueA. The test is strict, so with a limit of 4 a fourth recruit fits and a
// fifth does not. The offer uses it to block buttons, and the purchase asks again before charging.
bool KVZoneContactDetails::hasRoomAboard(bool officer)
{
    KVMapShipSprite* figure = shipFigure();
    KVEShipTypeModel* type = figure != nullptr ? figure->getShipType() : nullptr;
    KVEShipComponentModel* summary = figure != nullptr ? figure->getShipSummary() : nullptr;
    // Without a ship figure both pointers are null, so this one test also protects the uses of
    // figure below. An unknown ship counts as having no room.
    if (type == nullptr || summary == nullptr) {
        return false;
    }
    CCGGameDb* db = getGameDb();
    if (officer) {
        return gamedb::countGameCharacterOfficersByShip(*db, shipId()) < figure->getCappedValueB();
    }
    return gamedb::countGameCharacterCrewType3ByShip(*db, shipId()) < figure->getCappedValueA();
}

// Builds the checkbox line: a button that calls toggleReviewEachRecruit, with its label to the
// right. The caller picks the checked or unchecked image, so the row keeps no state of its own and
// has to be rebuilt when the option changes.
sg::SGNode* KVZoneContactDetails::buildReviewToggleRow(int menuTag, const std::string& text, const char* image)
{
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(sg::SGSize(260, 70));
    sg::SGMenuItemSprite* box =
        createButton(image, this, menu_selector(KVZoneContactDetails::toggleReviewEachRecruit), menuTag, true);
    sg::SGMenu* menu = sg::SGMenu::create(box, nullptr);
    menu->setTag(menuTag);
    menu->setTouchPriority(-1025);
    menu->setPosition(sg::SGPoint(30, 30));
    row->addChild(menu);
    sg::SGLabelBMFont* label = createLabel(text.c_str(), 300, 1000, "fonts/kv2_font_body.fnt");
    label->setScale(0.9f);
    label->setAnchorPoint(sg::SGPoint(0, 0.5f));
    label->setPosition(sg::SGPoint(70, 35));
    row->addChild(label);
    return row;
}

// The option is stored as the presence of a game state record: inserting it turns review on and
// deleting it turns review off. The value 1 is not read back here.
void KVZoneContactDetails::toggleReviewEachRecruit(sg::SGObject*)
{
    CCGGameDb* db = getGameDb();
    runPurchase("reviewRecruits", [&] {
        if (reviewEachRecruit) {
            db->deleteGameState(kReviewRecruitsState);
        } else {
            db->insertGameState(kReviewRecruitsState, 1);
        }
    });
    // The flag is read back from the database instead of simply being flipped, so it follows what
    // is really stored even if the write did not go through.
    KVEGameStateModel* state = db->readGameState(kReviewRecruitsState);
    reviewEachRecruit = state != nullptr && state->getId() != -1;
    buildServiceList();
    // The offer is closed and opened afresh, the header refreshed with it.
    closeOfferView();
    openOffer(kRecruit);
}

// Fills the offer panel from top to bottom: introduction, era and talent lines, review checkbox,
// the bonuses that apply, and the level track. After that comes either one blocked entry with its
// reason, or a crew and an officer button for each job the contact offers. Nothing is charged
// here.
KVELinearLayer* KVZoneContactDetails::buildRecruitOffer()
{
    CCGDataDb* data = getDataDb();
    KVContactOfferLevels rules = levels();
    // Raised to at least 1, so a contact with no level reached still shows the requirements and
    // price of the first one. purchaseRecruit uses the same expression, which keeps its price
    // equal to the one shown.
    const int level = std::max(rules.currentOfferLevel(kRecruit), 1);
    const int state = rules.offerAvailability(kRecruit, level);
    const int influence = rules.influenceRequired(kRecruit, level);
    const int repRequired = rules.repRequired(kRecruit, level);
    const int burn = rules.personalRepCost(kRecruit, level);
    const int price = rules.creditCost(kRecruit, level);
    const float W = static_cast<float>(offerPanelWidth);
    const int faction = contact->getFactionId();
    const std::string offerText = contactRecruitOfferText(contact, data);
    const std::string title = recruitText("Recruit %s", offerText.c_str());
    setOfferTitle(title);

    KVELinearLayer* body = KVELinearLayer::create();
    const char* family = faction >= 1 && faction <= 3 ? "cohort" : faction == 10 ? "sect" : "family";
    body->addNode(createLabel(recruitText("%s %s can help us locate a well-trained %s who would be willing to leave "
                                          "their %s and join a Velmorran's crew.",
                                          contact->getTitle().c_str(), contact->getDisplayName().c_str(),
                                          offerText.c_str(), family)
                                  .c_str(),
                              W, -1, "fonts/kv2_font_body.fnt"));
    KVTurnProcessor* turns = regionMap != nullptr ? regionMap->getTurnProcessor() : nullptr;
    const int era = turns != nullptr ? turns->getStoryProgress() : 0;
    if (era > 0) {
        body->addNode(createTextBlock(
            recruitText("As Eras have come and gone, all recruits now gain a +%d level bonus.", era).c_str(),
            servicesBodySize.x, -1, kRecruitLineFont, 3, "icon_prop_duration.png"));
    }
    // The query is skipped when there is no ship. A null list, an empty list and a first entry
    // with id -1 all end in the line saying that no Talents are ready. Otherwise the first Talent
    // lends its icon to the line, whatever the count.
    sg::SGArray* talents =
        shipId() != -1 ? gamedb::readShipTalentsRandomByAction(*getGameDb(), currentTurn(), 13, shipId()) : nullptr;
    const int ready = talents != nullptr ? static_cast<int>(talents->count()) : 0;
    auto* first = ready > 0 ? dynamic_cast<KVETalentModel*>(talents->objectAtIndex(0)) : nullptr;
    if (first != nullptr && first->getId() != -1 && ready > 1) {
        body->addNode(createTextBlock(
            recruitText("There are %d Talents that will improve recruiting ready.", ready).c_str(),
            servicesBodySize.x, -1, "fonts/kv2_font_body_italics.fnt", 3, first->getButtonImageName()));
    } else if (first != nullptr && first->getId() != -1) {
        body->addNode(createTextBlock(recruitText("%d Talent that will improve recruiting is ready.", ready).c_str(),
                                      servicesBodySize.x, -1, "fonts/kv2_font_body_italics.fnt", 3,
                                      first->getButtonImageName()));
    } else {
        body->addNode(createTextBlock("There are no Talents ready that will improve recruiting.", servicesBodySize.x,
                                      -1, "fonts/kv2_font_body_italics.fnt", 3, "icon_prop_trait.png"));
    }
    body->addNode(buildReviewToggleRow(1, "Review Each Recruit",
                                       reviewEachRecruit ? "btn_option_checked" : "btn_option_unchecked"));
    auto line = [&](const std::string& text, const char* icon) {
        body->addNode(createTextBlock(text.c_str(), W, -1, kRecruitLineFont, 3, icon));
    };
    const ZoneRecruitBonus zone = zoneRecruitBonus(zoneDelegate != nullptr ? zoneDelegate->zoneRumorType() : 0);
    if (zone.text != nullptr) {
        line(zone.text, "icon_prop_xp.png");
    }
    if (contact->getTraitCounter() > 0) {
        line(recruitText("Due to our Contact's Traits, all specialist recruits in this zone will be recruited with +%d "
                         "additional Levels.",
                         contact->getTraitCounter()),
             "icon_prop_xp.png");
    }
    const int rank = factionStanding != nullptr ? factionStanding->getRank() : 0;
    const int permit = factionStanding != nullptr ? factionStanding->getPermit() : 0;
    const int edict = factionStanding != nullptr ? factionStanding->getEdict() : 0;
    const char* shortName = factionShortName(faction);
    // Selects the title ladder for militaryRankTitle: -1 for faction 0, 0 for factions 4 to 11,
    // and 1 for the remaining ones, such as 1 to 3 and 12.
    const int ladder = faction == 0 ? -1 : (faction >= 4 && faction <= 11) ? 0 : 1;
    // The thresholds in these standing lines repeat those in recruitLevelFor by hand, so a change
    // to the rules there has to be carried over to the wording here. Both variants of each
    // sentence take the same arguments in the same order, because one argument list serves
    // whichever is chosen.
    if (edict >= 2) {
        line(recruitText(edict > 4 ? "Because we carry a %s Edict (grade %d) with %s, any Bounty Hunters, Snipers or "
                                     "Assassins recruited gain +2 additional levels."
                                   : "Because we carry a %s Edict (grade %d) with %s, any Bounty Hunters, Snipers or "
                                     "Assassins recruited gain +1 additional levels.",
                         hunterRankTitle(edict, faction), edict, shortName),
             "icon_prop_edict.png");
    }
    if (rank >= 12) {
        line(recruitText("Because we bear the military Rank of %s (grade %d) with %s, any recruit gains +1 additional "
                         "level.",
                         militaryRankTitle(rank, ladder), rank, shortName),
             "icon_prop_rank.png");
    }
    if (rank >= 2) {
        line(recruitText(rank >= 5 ? "Because we bear the military Rank of %s (grade %d) with %s, any Military "
                                     "Officers, Soldiers, Pistoleers or Swordsman recruited gain +2 additional levels."
                                   : "Because we bear the military Rank of %s (grade %d) with %s, any Military "
                                     "Officers, Soldiers, Pistoleers or Swordsman recruited gain +1 additional levels.",
                         militaryRankTitle(rank, ladder), rank, shortName),
             "icon_prop_rank.png");
    }
    if (permit >= 2) {
        line(recruitText(permit > 3 ? "Because we are a licensed %s (grade %d) with %s, any Merchants, Diplomats or "
                                      "Smugglers recruited gain +2 additional levels."
                                    : "Because we are a licensed %s (grade %d) with %s, any Merchants, Diplomats or "
                                      "Smugglers recruited gain +1 additional levels.",
                         traderRankTitle(permit), permit, shortName),
             "icon_prop_permit.png");
    }
    body->addNode(buildLevelTrack(kRecruit));

    // Lacking Reputation or Influence blocks every recruit alike, so one entry with the reason
    // replaces all the buttons. Lacking credits is deliberately absent from the test: money is
    // judged per button below, since crew and officer cost different amounts.
    if (state == KVContactOfferLevels::kLacksEffectiveRep || state == KVContactOfferLevels::kLacksInfluence ||
        state == KVContactOfferLevels::kLacksPersonalRep) {
        std::string note;
        if (state == KVContactOfferLevels::kLacksEffectiveRep) {
            note = recruitText("The %s will only help trusted Velmorrans recruit new skilled crew members. Our Effective "
                               "Reputation is too low to justify such assistance. We must further impress either %s "
                               "or %s to gain access to better trained recruits.",
                               contact->getTitle().c_str(), factionName(faction), contact->getDisplayName().c_str());
        } else if (state == KVContactOfferLevels::kLacksInfluence) {
            note = recruitText("%s lacks the faction Influence required to encourage well-trained citizens to join with "
                               "a Velmorran Captain. We can help the %s gain Influence through Missions or taking "
                               "action in local Conflicts.",
                               contact->getDisplayName().c_str(), contact->getTitle().c_str());
        } else {
            note = recruitText("%s expects reciprocity for locating skilled recruits, which would burn %d Personal "
                               "Reputation. We can improve our Reputation through Missions or taking action in "
                               "Conflicts.",
                               contact->getDisplayName().c_str(), burn);
        }
        // The negated kind marks a blocked entry. Throughout this method a negative kind goes
        // together with a note that explains it.
        body->addNode(showPurchaseDialog(-kRecruit, price, burn, repRequired, influence, 0, 0, title, note));
        return body;
    }
    const int money = currentMoney();
    const bool crewRoom = hasRoomAboard(false);
    const bool officerRoom = hasRoomAboard(true);
    // Each job carries its own pair of purchase kinds, so the button pressed identifies both the
    // job slot and whether an officer is wanted.
    const struct {
        int job;
        int crewKind;
        int officerKind;
    } kinds[] = {{contact->getOfferRecruit(), kRecruit, kRecruitOfficer},
                 {contact->getSecondRecruit(), kRecruitSecond, kRecruitSecondOfficer}};
    for (const auto& k : kinds) {
        // An unused slot holds no positive job id. A contact with a single kind of recruit
        // therefore shows two buttons instead of four.
        if (k.job <= 0) {
            continue;
        }
        const std::string name = data != nullptr ? data->readJobConfigName(k.job, false) : std::string();
        const int shown = recruitLevelFor(k.job);
        std::string crewNote;
        int crewKind = k.crewKind;
        // Room is tested before money, so a full ship that is also short of credits reports only
        // the missing beds.
        if (!crewRoom) {
            crewNote = "There are no empty beds in the barracks for another crew member.";
        } else if (money < price) {
            crewNote = recruitText("We lack the %s required to recruit a %s as a crew member.", formatMoney(price),
                                   name.c_str());
        }
        if (!crewNote.empty()) {
            crewKind = -crewKind;
        }
        body->addNode(showPurchaseDialog(crewKind, price, burn, repRequired, influence, 0, 0,
                                         recruitText("Recruit Level %d %s as Crew", shown, name.c_str()), crewNote));
        // Crew and officer are judged separately. With 2000 credits and a crew price of 1000, the
        // crew button stays open while the officer button, at 3500, is blocked.
        const int officerPrice = price + kOfficerSurcharge;
        std::string officerNote;
        int officerKind = k.officerKind;
        if (!officerRoom) {
            officerNote = " There are no empty cabins for a new officer.";
        } else if (money < officerPrice) {
            officerNote = recruitText(" However, we lack the %s required to recruit a %s as an officer.",
                                      formatMoney(officerPrice), name.c_str());
        }
        if (!officerNote.empty()) {
            officerKind = -officerKind;
        }
        body->addNode(showPurchaseDialog(officerKind, officerPrice, burn, repRequired, influence, 0, 0,
                                         recruitText("Recruit Level %d %s as Officer", shown, name.c_str()),
                                         officerNote));
    }
    return body;
}

// Carries out a purchase in a fixed order: check room, check price and state, charge and create
// the recruit inside runPurchase, then finish. With review switched on, the last steps are left to
// answerRecruitSheet, which runs once the player has decided.
void KVZoneContactDetails::purchaseRecruit(int jobConfigId, bool officer)
{
    if (!hasRoomAboard(officer)) {
        buildServiceList();
        closeOfferView();
        contactSays(officer ? "Your ship lacks the cabins, captain." : "Your ship lacks the bunks, captain");
        return;
    }
    // The button may be stale: the level and the price are taken again.
    KVContactOfferLevels rules = levels();
    const int level = std::max(rules.currentOfferLevel(kRecruit), 1);
    const int price = rules.creditCost(kRecruit, level) + (officer ? kOfficerSurcharge : 0);
    const int state = rules.offerAvailability(kRecruit, level);
    // kLacksCredits is let through because the comparison with currentMoney, surcharge included,
    // already settles the money question. The other lacking states still refuse.
    if (jobConfigId <= 0 || currentMoney() < price ||
        (state != KVContactOfferLevels::kAvailable && state != KVContactOfferLevels::kLacksCredits)) {
        contactSays("You don't have the credits, Captain.");
        return;
    }
    playSoundEffect(kRecruitSound, false);
    CCGDataDb* data = getDataDb();
    // Worked out before anything is charged, so the recruit gets the level that was offered
    // whatever the payment changes.
    const int recruitLevel = recruitLevelFor(jobConfigId);
    KVEJobConfigModel* job = data != nullptr ? data->readJobConfigAt(jobConfigId) : nullptr;
    const bool stepped = job != nullptr && job->getId() != -1 && lowLevelStep(job->getOption1());
    int faction = contact->getFactionId();
    KVEMapZoneModel* zone = zoneDelegate != nullptr ? zoneDelegate->getMapZone() : nullptr;
    // A contact of faction 12 recruits for the faction that holds the zone. Without a zone the
    // recruit keeps faction 12.
    if (faction == 12 && zone != nullptr) {
        faction = zone->getFactionId();
    }
    // Filled in by the lambda below through its reference capture. It is used only after
    // runPurchase has reported success.
    int made = -1;
    const bool done = runPurchase("recruit", [&] {
        chargeOffer(kRecruit, 0, 0, officer ? kOfficerSurcharge : 0);
        // Stepped kinds are handed over one level lower, because the shared recruiting adds that
        // level back. A shown level of 6 is passed as 5; other kinds pass the shown level
        // unchanged.
        made = recruitCharacter(jobConfigId, stepped ? recruitLevel - 1 : recruitLevel, faction, officer,
                                zoneDelegate != nullptr ? zoneDelegate->getMapPlanet() : nullptr, zone, true);
        writeGameData();
        const std::string name = data != nullptr ? data->readJobConfigName(jobConfigId, false) : std::string();
        writeCaptainsLog(kRecruitLog,
                         recruitText(officer ? "With the help of %s, we recruited a new %s to come aboard as an officer."
                                             : "With the help of %s, we recruited a new %s to join our crew.",
                                     contact->getFullName().c_str(), name.c_str()));
        if (KV2GameDataModel* game = getGameData()) {
            game->addTurns(1);
        }
        // Written a second time because addTurns changes the game data after the first write.
        writeGameData();
    });
    if (!done) {
        return;
    }
    pendingRecruitId = made;
    // The recruit already exists and is paid for here, so the sheet only decides whether to keep
    // it. Learning the trait and committing the save wait for the answer.
    if (reviewEachRecruit) {
        showRecruitSheet();
        return;
    }
    learnContactTrait();
    if (regionMap != nullptr) {
        regionMap->commitSaveTransaction();
    }
    buildServiceList();
    closeOfferView();
}

// ---- The review sheet ----

void KVZoneContactDetails::showRecruitSheet()
{
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* m = figure != nullptr ? figure->getCrewMember(pendingRecruitId) : nullptr;
    CCGDataDb* data = getDataDb();
    if (m == nullptr || data == nullptr) {
        // Nothing to review: the recruit stays as bought.
        answerRecruitSheet(1);
        return;
    }
    const int W = std::min(layerWidth - 200, 900);
    // The division is on integers: at the full width of 900, (900 - 80) / 3 gives 273 for each
    // column.
    const float col = static_cast<float>((W - 80) / 3);
    KVELinearLayerColumns* box = KVELinearLayerColumns::create();
    box->setContentSize(sg::SGSize(static_cast<float>(W), 0));
    recruitSheetTexts.clear();
    // Adds a node to a column and records its text in recruitSheetTexts, but only when the node
    // itself is a label. The initiative and health lines are text blocks, so they push their
    // strings explicitly.
    const auto add = [this, box](sg::SGNode* node, int column) {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            recruitSheetTexts.push_back(label->getString());
        }
        box->addNode(node, column);
    };
    const char* titleFont = "fonts/font_kv2_modal_title.fnt";
    const char* bodyFont = "fonts/kv2_font_body.fnt";
    add(createLabel(recruitText("Keep %s (level %d %s)?", m->getDisplayName().c_str(), m->getLevel(),
                                data->readJobConfigName(m->getJobType(), false).c_str())
                        .c_str(),
                    static_cast<float>(W), -1, titleFont),
        0);
    box->setColumnsWidth(W);
    box->setColumnCount(3);
    const char* titles[3] = {"Attributes", "Skills", "Traits"};
    for (int c = 0; c < 3; ++c) {
        add(createTextBlock(titles[c], col - 20, -1, titleFont, 2, ""), c + 1);
    }
    const std::pair<const char*, int> attributes[] = {
        {" %2d Strength", m->getAttStrength()},   {" %2d Charisma", m->getAttCharisma()},
        {" %2d Quickness", m->getAttQuickness()}, {" %2d Wisdom", m->getAttWisdom()},
        {" %2d Fortitude", m->getAttFortitude()}, {" %2d Resilience", m->getAttResilience()},
    };
    for (const auto& [format, value] : attributes) {
        std::string text = format;
        // The number is formatted through a literal and put in place of the three characters of
        // the placeholder, so the table entry is never used as a printf format itself. A value of
        // 7 becomes a space and 7, which keeps one- and two-digit values aligned. Each entry must
        // contain the placeholder, or replace throws.
        text.replace(text.find("%2d"), 3, recruitText("%2d", value));
        add(createLabel(text.c_str(), col, -1, bodyFont), 1);
    }
    KVEJobModel* jobs = m->getJobSkills();
    for (int skill : crewSkillLineOrder()) {
        const int job = jobs != nullptr ? jobs->getSkill(skill) : 0;
        // Splits the skill into the share from the job and the remainder. A skill of 6 with 2 from
        // the job is passed as 2 and 4. An empty result means there is no line to show for that
        // skill.
        const std::string text = crewSkillLine(skill, job, m->getSkill(skill) - job);
        if (!text.empty()) {
            add(createLabel((text + "\n").c_str(), col, -1, bodyFont), 2);
        }
    }
    int unknown = 0;
    sg::SGArray* traits = m->getTraits();
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* t = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (t == nullptr) {
            continue;
        }
        // Traits the player has not learned are only counted, so their names stay hidden. The
        // total goes into the single line built after the loop.
        if (t->getCharacterKnows() != 1) {
            ++unknown;
            continue;
        }
        add(createLabel(t->getTraitName().c_str(), col, -1, "fonts/font_kv2_white.fnt"), 3);
        add(createLabel(traitDisplayText(t, data->readEffect(t->getCharacterEffectId())).c_str(), col - 10, -1,
                        bodyFont),
            3);
    }
    const std::string unknownLine = recruitUnknownTraitsLine(m->getDisplayName(), unknown, m->getFaceId());
    if (!unknownLine.empty()) {
        add(createLabel(unknownLine.c_str(), col - 10, -1, "fonts/kv2_font_body_italics.fnt"), 3);
    }
    // Closes the three-column section, so that the lines added to column 0 afterwards run across
    // the whole box again.
    box->resetLayout();
    box->setColumnCount(0);
    // Armor and effects each count as 0 when missing, so a recruit without either still gets an
    // initiative line.
    const int bonus = (m->getArmor() != nullptr ? m->getArmor()->getInitScore() : 0) +
                      (m->getEffectTotal() != nullptr ? m->getEffectTotal()->getInitBonus() : 0);
    const std::string init = recruitInitiativeLine(m->getAttQuickness(), m->getAttWisdom(), bonus);
    recruitSheetTexts.push_back(init);
    add(createTextBlock(init.c_str(), static_cast<float>(W), -1, kRecruitLineFont, 3, "icon_prop_init.png"), 0);
    const std::string health = recruitText("Hit Points: %d // Morale: %d", m->getMaxHealth(), m->getMaxSpirit());
    recruitSheetTexts.push_back(health);
    add(createTextBlock(health.c_str(), static_cast<float>(W), -1, kRecruitLineFont, 3, "icon_prop_health.png"), 0);
    add(createLabel("Keep this crew member? Dismissing this new recruit will not refund the credits or Reputation we "
                    "have already paid the Contact.",
                    static_cast<float>(W), -1, "fonts/font_body_red.fnt"),
        0);
    recruitSheetOpen = true;
    buildMenuBox(kRecruitSheetTag, {"btn_keeptext", "btn_dismisstext", ""}, box, this, 1001);
}

// Receives the answer from the sheet by its tag. When any other box closes, the pending recruit is
// forgotten without being dismissed.
void KVZoneContactDetails::modalBoxClosed(int tag, int answer)
{
    if (tag == kRecruitSheetTag) {
        answerRecruitSheet(answer);
        return;
    }
    pendingRecruitId = -1;
}

// Finishes a reviewed purchase. Choice 2 dismisses the recruit and any other value keeps it; both
// ways then learn the trait, commit the save and reopen the offer for another purchase.
void KVZoneContactDetails::answerRecruitSheet(int choice)
{
    // The id is copied and cleared before anything else runs, so a repeated answer finds -1 and
    // cannot dismiss the same recruit twice.
    const int id = pendingRecruitId;
    pendingRecruitId = -1;
    recruitSheetOpen = false;
    if (choice == 2 && id != -1) {
        runPurchase("dismissRecruit", [&] { dismissRecruit(id); });
    }
    learnContactTrait();
    if (regionMap != nullptr) {
        // Comes after the dismissal and the trait, so the commit covers the player's final
        // decision.
        regionMap->commitSaveTransaction();
    }
    buildServiceList();
    closeOfferView();
    openOffer(kRecruit);
}
