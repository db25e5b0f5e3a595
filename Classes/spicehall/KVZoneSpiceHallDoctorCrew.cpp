/*
 * Builds the clinic screen, where wounded crew are listed, marked, priced and healed. The crew
 * list is rebuilt first, then the info panel adds up the discounts, and only then can the cost
 * line price the marked rows. Marks and per-row costs live on the crew models themselves, so the
 * table, the bill and the heal all read the same state. A heal recomputes the bill, gathers the
 * marked rows into a result record, and lets the zone delegate treat them and the charge be
 * written inside one hall action. List, panel and table are then rebuilt in that same order.
 */
#include "spicehall/KVZoneSpiceHallDoctorCrew.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "db/gamedb/TalentPicks.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVZoneServiceRules.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVCrewServiceRolls.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVELinearLayer.h"

namespace {

// Output is cut to 255 characters by the buffer. A format with a single %d may be used too: the
// extra argument is evaluated and ignored, so callers pass 0 for it.
std::string clinicFormat(const char* format, int a, int b)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Depth-first search that tests the node itself before its children, so the first match in child
// order wins. Both the type and the tag must fit: a sprite carrying the tag is passed over, though
// its children are still searched. Gives null for a null node or when nothing matches.
sg::SGLabelBMFont* clinicFindLabel(sg::SGNode* node, int tag)
{
    if (node == nullptr) {
        return nullptr;
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node); label != nullptr && node->getTag() == tag) {
        return label;
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (sg::SGLabelBMFont* found = clinicFindLabel(static_cast<sg::SGNode*>(children->objectAtIndex(i)), tag)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

KVZoneSpiceHallDoctorCrew::KVZoneSpiceHallDoctorCrew() { serviceKind = kClinicKind; }

// Goes through the setter with null, so the talent is let go by the same path that took it.
KVZoneSpiceHallDoctorCrew::~KVZoneSpiceHallDoctorCrew() { setDiscountTalent(nullptr); }

void KVZoneSpiceHallDoctorCrew::setDiscountTalent(KVETalentModel* talent) { retainMember(discountTalent, talent); }

// A screen whose init fails is deleted directly, since it has not been handed to the autorelease
// pool yet. On success the caller gets an autoreleased object and must retain it or add it to a
// parent to keep it.
KVZoneSpiceHallDoctorCrew* KVZoneSpiceHallDoctorCrew::create(KVZoneDelegate* zone, KVRegionMap* host)
{
    auto* screen = new KVZoneSpiceHallDoctorCrew();
    if (!screen->init(zone, host)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// The order matters: the frame comes before the cell width, which is read from tableSize; the
// multiplier comes before the crew list, whose prices depend on it; the list comes before the
// table and the info panel, which both need rowCount.
bool KVZoneSpiceHallDoctorCrew::init(KVZoneDelegate* zone, KVRegionMap* host)
{
    if (!KVLayer::init() || zone == nullptr || !initServiceScreen(zone, host)) {
        return false;
    }
    buildModalFrame("MEDICAL CLINIC");
    cellWidth = static_cast<int>(tableSize.width);
    cellHeight = kRowHeight;
    rateMultiplier = zone->zoneRumorType() == kFirstInfections ? 2 : 1;
    buildTableHeader("Officer or Crew", "Cost");
    rebuildCrewList();
    buildTableView();
    buildInfoPanel();
    return true;
}

// Price of one point of healing before discounts. The multiplier only travels as a yes or no (2
// means yes), so another value would count as no. Without a map zone, the population rating and
// faction are both taken as 0.
int KVZoneSpiceHallDoctorCrew::pointRate()
{
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    return zoneDoctorPointPrice(rateMultiplier == 2, zone != nullptr ? zone->getPopulationRating() : 0,
                                zone != nullptr ? zone->getFactionId() : 0);
}

// Marks and costs are cleared on the whole crew, not just the listed members, because they stay on
// the models between rebuilds and someone healed since would otherwise keep an old mark. Calling
// this also throws away the player's own selection.
void KVZoneSpiceHallDoctorCrew::rebuildCrewList()
{
    for (KVEGameCharacterModel* m : crewMembers()) {
        m->setChecked(false);
        m->setServiceCost(0);
    }
    // The ward's own roll, as the hub treats: the supplies reach the first.
    KVEGameZoneStateModel* state = zoneDelegate->getZoneState();
    const KVCrewServiceRoll roll = zoneDoctorRoll(crewMembers(), state != nullptr ? state->getZoneDoctor() : 0, pointRate());
    sg::SGArray* list = sg::SGArray::create();
    for (size_t i = 0; i < roll.listed.size(); ++i) {
        KVEGameCharacterModel* m = roll.listed[i];
        // The first roll.served rows start marked: with five listed and two served, rows 0 and 1
        // are marked and rows 2 to 4 are not. The shares run parallel to the listed members, so
        // one index serves both.
        m->setChecked(static_cast<int>(i) < roll.served);
        // Each row shows what its member adds to the bill when marked.
        m->setServiceCost(roll.shares[i]);
        list->addObject(m);
    }
    setCrewList(list);
    rowCount = static_cast<int>(list->count());
}

// Prices the rows that are marked and still below full health. The totals are stored even before
// the panel exists; canHeal, the button and the labels are touched only once it is built.
void KVZoneSpiceHallDoctorCrew::updateCostLine()
{
    std::vector<KVDoctorPatient> marked;
    for (int i = 0; i < rowCount; ++i) {
        KVEGameCharacterModel* m = crewAt(i);
        if (m != nullptr && m->isChecked() && m->getHealth() < m->getMaxHealth()) {
            marked.push_back(zoneDoctorPatient(m));
        }
    }
    const KVDoctorBill bill = zoneDoctorBill(marked, pointRate(), discountPercent);
    const int count = bill.count;
    totalCost = bill.price;
    estimatedDays = bill.turns;
    if (!infoBuilt) {
        return;
    }
    KVEGameZoneStateModel* state = zoneDelegate->getZoneState();
    const int supplies = state != nullptr ? state->getZoneDoctor() : 0;
    // All three must hold: a supply for each patient, at least one patient, and enough money. With
    // 3 supplies and 4 patients the button is off however rich the ship is; a price equal to the
    // money at hand is accepted.
    canHeal = supplies >= count && count > 0 && totalCost <= currentMoney();
    if (actionButton != nullptr) {
        actionButton->setEnabled(canHeal);
    }
    if (rowCount > 0) {
        if (costLabel != nullptr) {
            costLabel->setString((std::string(formatMoney(totalCost)) + " for " + std::to_string(count) + " Crew").c_str());
        }
        if (timeLabel != nullptr) {
            timeLabel->setString((std::string("This visit to the medical clinic will require ") +
                                  formatDuration(bill.turns, false) + ".")
                                     .c_str());
        }
    } else if (timeLabel != nullptr) {
        timeLabel->setString("If no one goes to the medical clinic, it will not take any time.");
    }
}

// Rebuilds the panel from nothing. The label and button pointers are cleared first because the
// panel they belonged to has been emptied, and the percentages restart at 0 because they are added
// up below; otherwise each rebuild would raise the discount.
void KVZoneSpiceHallDoctorCrew::buildInfoPanel()
{
    beginInfoPanel();
    timeLabel = nullptr;
    actionButton = nullptr;
    discountPercent = 0;
    allyPercent = 0;
    talentPercent = 0;
    setDiscountTalent(nullptr);
    const float w = infoSize.width;
    KVEGameZoneStateModel* state = zoneDelegate->getZoneState();
    KVEMapZoneModel* zone = zoneDelegate->getMapZone();
    const int faction = zone != nullptr ? zone->getFactionId() : 0;
    KVELinearLayer* stack = KVELinearLayer::create();
    stack->addNode(createLabel(clinicFormat("%d Supplies for Medical Care", state != nullptr ? state->getZoneDoctor() : 0, 0)
                                   .c_str(),
                               w, -1, kTitleFont));
    stack->addNode(createLabel("Academy-trained doctors staff the medical clinic within the controlled district.", w, -1,
                               kSmallBlueFont));
    stack->addNode(createTextBlock("Hospitals choose to limit how much of their resources they will share with a single "
                                   "Captain.",
                                   w, -1, kSmallWhiteFont, 3, "icon_prop_health.png"));
    stack->addNode(createTextBlock("Living within the field of a void engine has many adverse effects on spacers but "
                                   "also extends our lifespan.",
                                   w, -1, kSmallWhiteFont, 3, "icon_prop_hull.png"));
    // Starts as a blank text; the label is found by its tag inside the block so that
    // updateCostLine can write the duration into it later.
    sg::SGNode* time = createTextBlock(" ", w, kTimeTag, kSmallWhiteFont, 3, "icon_prop_duration.png");
    timeLabel = clinicFindLabel(time, kTimeTag);
    stack->addNode(time);
    // These banners only add text: discountPercent is not changed here. The faction reaches the
    // price through pointRate.
    if (faction == 9) {
        stack->addNode(createTextBlock("Mingling holistic methods, a wide array of spiced products and medical tech, "
                                       "this Veruva clinic has reduced the price by 20%.",
                                       w, -1, kSmallWhiteFont, 1, "small_banner_9.png"));
    } else if (faction == 1) {
        stack->addNode(createTextBlock("With the latest technical advances widely available to all, this Ve Zevivo "
                                       "clinic has reduced the price by 20%.",
                                       w, -1, kSmallWhiteFont, 1, "small_banner_1.png"));
    }
    // A negative answer from the zone counts as no discount, so it can never raise the bill.
    allyPercent = std::max(0, zoneDelegate->serviceDiscount(kAllyKey));
    if (allyPercent > 0) {
        discountPercent = allyPercent;
        char text[256];
        std::snprintf(text, sizeof text,
                      "We are offered a %d%% discount at the medical clinic due to the patronage of our local ally, %s.",
                      allyPercent, zoneDelegate->serviceDiscountSource(kAllyKey).c_str());
        stack->addNode(createTextBlock(text, w, -1, kSmallBlueFont, 3, "icon_prop_credits.png"));
    }
    KVMapShipSprite* figure = shipFigure();
    // The talent the hub's quote was made with, never a draw of the clinic's own.
    KVETalentModel* talent = zoneDelegate->quotedServiceTalent(kDoctorTalentAction);
    // The talent counts only if its result type is 1 and its owner is found aboard the ship.
    // Otherwise discountTalent stays null and the talent adds nothing.
    KVEGameCharacterModel* owner = talent != nullptr && talent->getResultType() == 1 && figure != nullptr
                                       ? figure->getCrewMember(talent->getGameCharacterId())
                                       : nullptr;
    if (owner != nullptr) {
        // The talent's share adds to the ally's: a skill of 12 gives 22, and with an ally's 15 the
        // total becomes 37.
        talentPercent = owner->getSkillForTalent(talent) + 10;
        discountPercent += talentPercent;
        setDiscountTalent(talent);
        char text[320];
        std::snprintf(text, sizeof text, "%s's %s Talent grants us a %d%% discount for our crew's medical care.",
                      owner->getDisplayName().c_str(), talent->getTalentName().c_str(),
                      zoneClampDiscount(discountPercent));
        stack->addNode(createTextBlock(text, w, -1, kSmallWhiteFont, 3, talent->getButtonImageName()));
    }
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        spacer->setScale(0.5f);
        stack->addNode(spacer);
    }
    if (rowCount == 0) {
        stack->addNode(createLabel("Everyone is healthy by this clinic's standard. Good work, Captain.", w, -1,
                                   kSmallBlueFont));
    }
    stack->addNode(buildPriceHolder(menu_selector(KVZoneSpiceHallDoctorCrew::healSelected), &actionButton));
    showInfoStack(stack);
    // Comes last because it needs the finished discount and writes into the time label, cost label
    // and button made above.
    updateCostLine();
}

// An index outside the list yields an empty cell instead of null. The cost shown is the share
// stored by rebuildCrewList, so flipping marks does not change it.
sg::extension::SGTableViewCell* KVZoneSpiceHallDoctorCrew::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                            unsigned int index)
{
    KVEGameCharacterModel* m = crewAt(static_cast<int>(index));
    if (m == nullptr) {
        return KVZoneSpiceHallBaseCell::create();
    }
    return crewCell(table, m, clinicFormat("%d / %d HP", m->getHealth(), m->getMaxHealth()),
                    "$" + std::to_string(m->getServiceCost()), "");
}

void KVZoneSpiceHallDoctorCrew::healSelected(sg::SGObject*)
{
    // Refreshes canHeal and totalCost, so the checks below judge the present marks, money and
    // supplies.
    updateCostLine();
    // The refusals before the heal starts are told without a sound; only an
    // empty selection, found once the heal has begun, sounds the refusal.
    const auto refuseWith = [this](const char* text) { showNotice(text); };
    // Speaks up only when some row is marked. With none marked it falls through to the
    // empty-selection check further down.
    if (!canHeal && rowCount > 0) {
        bool any = false;
        for (int i = 0; i < rowCount && !any; ++i) {
            any = crewAt(i) != nullptr && crewAt(i)->isChecked();
        }
        if (any) {
            // Money is tested first, so when both money and supplies fall short the player hears
            // about the money.
            refuseWith(totalCost > currentMoney() ? "Cannot afford to pay the medical bills."
                                                  : "Too many crew are selected for the available supplies.");
            return;
        }
    }
    if (rowCount == 0) {
        refuseWith("No crew need healing.");
        return;
    }
    // A talent spent since the clinic quoted it no longer discounts: the
    // clinic says why and quotes again, and no one is treated.
    if (const std::string lapse = zoneDelegate->quotedTalentLapse(discountTalent, kDoctorTalentAction);
        !lapse.empty()) {
        // The talent is dropped before the rebuild, and buildInfoPanel then asks the zone for its
        // current quote. Marks return to the clinic's default selection.
        playSoundEffect(kRefusalSound, false);
        setDiscountTalent(nullptr);
        rebuildCrewList();
        buildInfoPanel();
        tableView->reloadData();
        zoneDelegate->refreshServicePanel();
        showNotice(lapse);
        return;
    }
    playSoundEffect(kActionSound, false);
    KVEZoneCrewResultModel* record = KVEZoneCrewResultModel::create();
    for (int i = 0; i < rowCount; ++i) {
        KVEGameCharacterModel* m = crewAt(i);
        if (m != nullptr && m->isChecked()) {
            record->getItems()->addObject(m);
        }
    }
    if (record->getItems()->count() == 0) {
        playSoundEffect(kRefusalSound, false);
        showNotice("No crew selected for heal.");
        return;
    }
    record->setServiceCode(3);
    record->setCost(totalCost);
    record->setValue3(static_cast<int>(record->getItems()->count()));
    record->setValue6(allyPercent);
    // The talent's part is what remains after the ally's: 37 in all less 15 leaves 22.
    record->setValue7(discountPercent - allyPercent);
    record->setTalent(discountTalent);
    // Keeps the record alive to the end of the method, as its texts and flags are read again after
    // the action has run.
    const sg::SGHeld heldRecord(record);
    // Together with done this separates three outcomes: healed, refused by the zone (done but not
    // healed), and failed with its writes undone (not done).
    bool healed = false;
    const bool done = runHallAction("clinic_heal", [&] {
        zoneDelegate->doctorAction(record);
        if (!record->getAvailable()) {
            return;
        }
        healed = true;
        // Charges the cost and turns found in the record after doctorAction, not the screen's own
        // estimate. Being inside the same action, the charge and the healing are kept or undone
        // together.
        chargeAndWrite(record->getCost(), record->getValue2(), true);
    });
    setDiscountTalent(nullptr);
    if (done && !healed) {
        refuseWith(record->getDetailText().empty() ? "Cannot afford to pay the medical bills."
                                                   : record->getDetailText().c_str());
    }
    // A heal that did not happen leaves the screen as it stands; one the save
    // refused shows the crew as the save has them.
    if (done && !healed) {
        return;
    }
    if (done) {
        zoneDelegate->loadZoneState();
        refreshAfterAction();
    }
    // Reached after a successful heal and after a failed action alike; the list must be rebuilt
    // before the panel and the table, which read rowCount and the new costs.
    rebuildCrewList();
    buildInfoPanel();
    tableView->reloadData();
    // Read after the reload, so the stored offset matches where the table now stands.
    tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
    zoneDelegate->refreshZoneHeader();
    zoneDelegate->refreshServicePanel();
}
