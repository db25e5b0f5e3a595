/*
 * Lists the crew whose wages are due, prices the ticked rows and pays them in one action.
 * rebuildCrewList fills two parallel lists, the crew and the level each one is about to reach, and
 * the table cells, the notes and the cost line all read them by the same row index. updateCostLine
 * totals the ticked rows, and payWages applies the same test again before it hands a record to the
 * zone delegate. The list has to exist before the table and the info panel are built, since both
 * depend on its row count.
 */
#include "spicehall/KVZoneSpiceHallPayCrew.h"

#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "db/datadb/CCGDataDb.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/crew/KVEZoneCrewResultModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVZoneServiceRules.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVCrewServiceRolls.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVELinearLayer.h"

namespace {

// The character whose mark the wages keep: the captain's own.
constexpr int kCaptainCharacter = 1;

// Yields null for a missing list, a row out of range or an object of another type, so levelNote
// needs just one null test.
KVECharacterLevelModel* wagesLevelAt(sg::SGArray* list, int index)
{
    if (list == nullptr || index < 0 || index >= static_cast<int>(list->count())) {
        return nullptr;
    }
    return dynamic_cast<KVECharacterLevelModel*>(list->objectAtIndex(static_cast<unsigned>(index)));
}

}  // namespace

KVZoneSpiceHallPayCrew::KVZoneSpiceHallPayCrew() { serviceKind = kWagesKind; }

// Goes through the setter with null, so that the member gives up its list the same way as when a
// new one replaces it.
KVZoneSpiceHallPayCrew::~KVZoneSpiceHallPayCrew() { setLevelTargets(nullptr); }

void KVZoneSpiceHallPayCrew::setLevelTargets(sg::SGArray* targets) { retainMember(levelTargets, targets); }

KVZoneSpiceHallPayCrew* KVZoneSpiceHallPayCrew::create(KVZoneDelegate* zone, KVRegionMap* host)
{
    auto* screen = new KVZoneSpiceHallPayCrew();
    // Until autorelease is called nothing else owns the screen, so a failed init deletes it
    // directly. On success the caller gets an autoreleased object and must retain it or add it to
    // a parent to keep it.
    if (!screen->init(zone, host)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool KVZoneSpiceHallPayCrew::init(KVZoneDelegate* zone, KVRegionMap* host)
{
    // The null test comes before initServiceScreen, so the base set-up never runs without a zone.
    if (!KVLayer::init() || zone == nullptr || !initServiceScreen(zone, host)) {
        return false;
    }
    buildModalFrame("PAY WAGES");
    cellWidth = static_cast<int>(tableSize.width);
    cellHeight = kRowHeight;
    // The wages table only measures its columns by the head icons.
    buildTableHeader("Officer or Crew", "Wages");
    // Also totals the wages, but no text is written yet: the cost label is left alone until
    // infoBuilt is set.
    rebuildCrewList();
    buildTableView();
    buildInfoPanel();
    return true;
}

// Passes on the turns since the last pay day, not a date: last paid on turn 100 and now on turn
// 145, the wage is worked out for 45 turns. A null member is owed 0.
int KVZoneSpiceHallPayCrew::wageOf(KVEGameCharacterModel* member)
{
    return member != nullptr ? zoneWageDue(member->getPayRate(), currentTurn() - member->getPayTurn()) : 0;
}

bool KVZoneSpiceHallPayCrew::canToggle(KVEGameCharacterModel* member)
{
    return member->getCharacterId() != kCaptainCharacter;
}

// Starts by clearing the mark on all crew, because the roll returns only those who are due and
// anyone left off it would otherwise keep an old tick.
void KVZoneSpiceHallPayCrew::rebuildCrewList()
{
    const std::vector<KVEGameCharacterModel*> crew = crewMembers();
    for (KVEGameCharacterModel* m : crew) {
        m->setChecked(false);
    }
    // The hub's pay roll: who is listed and in what order, each ticked.
    std::vector<KVECharacterLevelModel*> levels;
    const KVCrewServiceRoll roll = zoneWagesRoll(getDataDb(), crew, currentTurn(), &levels);
    sg::SGArray* list = sg::SGArray::create();
    sg::SGArray* targets = sg::SGArray::create();
    for (size_t i = 0; i < roll.listed.size(); ++i) {
        KVEGameCharacterModel* m = roll.listed[i];
        m->setChecked(true);
        m->setServiceCost(roll.shares[i]);
        list->addObject(m);
        // Added in the same pass as the crew member, so row i means the same person in both lists.
        // The levels vector must be at least as long as roll.listed.
        targets->addObject(levels[i]);
    }
    setCrewList(list);
    setLevelTargets(targets);
    rowCount = static_cast<int>(list->count());
    updateCostLine();
}

void KVZoneSpiceHallPayCrew::updateCostLine()
{
    const int turn = currentTurn();
    int total = 0;
    int count = 0;
    for (int i = 0; i < rowCount; ++i) {
        KVEGameCharacterModel* m = crewAt(i);
        // The comparison is strict: a member whose last pay day is exactly kZonePayPeriod turns
        // ago is not counted yet. payWages must keep the same test, or the price shown and the sum
        // checked would differ.
        if (m != nullptr && m->isChecked() && turn - m->getPayTurn() > kZonePayPeriod) {
            total += wageOf(m);
            ++count;
        }
    }
    totalCost = total;
    tickedCount = count;
    if (infoBuilt && rowCount > 0 && costLabel != nullptr) {
        costLabel->setString((std::string(formatMoney(total)) + " for " + std::to_string(count) + " Crew").c_str());
    }
}

// Compares the talent and job figures of the waiting level with those of the present one. Crew
// types 1 and 2 pick both for themselves, while type 3 picks a talent but has its job rank set
// automatically. Any other type gets an empty note when either figure rises.
std::string KVZoneSpiceHallPayCrew::levelNote(int index)
{
    KVEGameCharacterModel* c = crewAt(index);
    KVECharacterLevelModel* t = wagesLevelAt(levelTargets, index);
    // An id of -1 marks a level row that was not found, and an equal level means that nothing is
    // waiting.
    if (c == nullptr || t == nullptr || t->getId() == -1 || t->getLevel() == c->getLevel()) {
        return std::string();
    }
    CCGDataDb* data = getDataDb();
    KVECharacterLevelModel* cur = data != nullptr ? data->readCharacterLevel(c->getLevel(), c->getCrewTypeId()) : nullptr;
    // When the present level has no row, its talent and job count as 0, so any positive figure in
    // the target reads as a gain.
    const int curTalent = cur != nullptr && cur->getId() != -1 ? cur->getTalent() : 0;
    const int curJob = cur != nullptr && cur->getId() != -1 ? cur->getJob() : 0;
    const int type = c->getCrewTypeId();
    if (t->getTalent() > curTalent && t->getJob() > curJob) {
        return type == 1 || type == 2 ? "Pick New Talent and Job Rank" : type == 3 ? "Pick New Talent; Auto Job Rank" : "";
    }
    if (t->getTalent() > curTalent) {
        return type >= 1 && type <= 3 ? "Pick New Talent" : "";
    }
    if (t->getJob() > curJob) {
        return type == 1 || type == 2 ? "Assign New Job Rank" : type == 3 ? "Auto Job Rank" : "";
    }
    // Reached when neither talent nor job rises. The number is the present level plus one: a
    // member at level 4 reads "Gain Char Level (5)".
    return "Gain Char Level (" + std::to_string(c->getLevel() + 1) + ")";
}

void KVZoneSpiceHallPayCrew::buildInfoPanel()
{
    beginInfoPanel();
    // Cleared before the rebuild so that it cannot point at the previous panel's button;
    // buildPriceHolder fills it in again.
    payButton = nullptr;
    const float w = infoSize.width;
    KVELinearLayer* stack = KVELinearLayer::create();
    stack->addNode(createLabel("Pay Crew Wages", w, -1, kTitleFont));
    stack->addNode(createLabel("Crew and officers expect to be paid once every 30 days, per the contract they signed "
                               "when joining your ship.",
                               w, -1, kSmallBlueFont));
    stack->addNode(createTextBlock("Crew and officers only gain new levels upon being paid.", w, -1, kSmallWhiteFont, 3,
                                   "icon_prop_xp.png"));
    stack->addNode(createTextBlock("Getting paid increases Morale. Any crew or officer who is owed wages but is not "
                                   "paid will lose Morale.",
                                   w, -1, kSmallWhiteFont, 3, "icon_prop_morale.png"));
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        spacer->setScale(0.5f);
        stack->addNode(spacer);
    }
    if (rowCount == 0) {
        stack->addNode(createLabel("No crew or officers need to be paid wages at this time. Good work, Captain.", w, -1,
                                   kSmallBlueFont));
    }
    // With nobody listed the holder gets no callback, and the button is disabled below as well.
    stack->addNode(buildPriceHolder(rowCount > 0 ? menu_selector(KVZoneSpiceHallPayCrew::payWages) : nullptr,
                                          &payButton));
    if (payButton != nullptr) {
        payButton->setEnabled(rowCount > 0);
    }
    showInfoStack(stack);
    updateCostLine();
}

sg::extension::SGTableViewCell* KVZoneSpiceHallPayCrew::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                         unsigned int index)
{
    KVEGameCharacterModel* m = crewAt(static_cast<int>(index));
    if (m == nullptr) {
        return KVZoneSpiceHallBaseCell::create();
    }
    // The dash for crew type 1 affects this cell alone; the total still takes the figure from
    // wageOf.
    const std::string wage = m->getCrewTypeId() == 1 ? std::string("-") : "$" + std::to_string(wageOf(m));
    return crewCell(table, m, "Char Level " + std::to_string(m->getLevel()), wage,
                    levelNote(static_cast<int>(index)));
}

void KVZoneSpiceHallPayCrew::payWages(sg::SGObject*)
{
    if (rowCount == 0) {
        playSoundEffect(kRefusalSound, false);
        showNotice("No Crew to pay.");
        return;
    }
    const int turn = currentTurn();
    KVEZoneCrewResultModel* record = KVEZoneCrewResultModel::create();
    int flagged = 0;
    for (int i = 0; i < rowCount; ++i) {
        KVEGameCharacterModel* m = crewAt(i);
        if (m == nullptr) {
            continue;
        }
        // A ticked row that is not due is neither flagged nor recorded. Unticked rows do go on the
        // record, with their pay flag cleared, so the wages action receives both groups.
        const bool due = turn - m->getPayTurn() > kZonePayPeriod;
        if (m->isChecked() && due) {
            m->setPayDue(true);
            flagged += wageOf(m);
            record->getItems()->addObject(m);
        } else if (!m->isChecked()) {
            m->setPayDue(false);
            record->getItems()->addObject(m);
        }
    }
    // Checked before the action runs, so a refusal charges nothing. A sum equal to the money in
    // hand passes.
    if (flagged > currentMoney()) {
        playSoundEffect(kRefusalSound, false);
        showNotice("Cannot afford to pay these wages.");
        return;
    }
    playSoundEffect(kActionSound, false);
    record->setServiceCode(5);
    record->setValue2(1);
    // Starts at 0; the charge below reads the cost back from the record once wagesAction has run.
    record->setCost(0);
    const sg::SGHeld heldRecord(record);
    const bool done = runHallAction("wages_pay", [&] {
        zoneDelegate->wagesAction(record);
        // Rebuilt before the pay's own turn passes, so that nobody who falls
        // due through it shows up here.
        rebuildCrewList();
        chargeAndWrite(record->getCost(), record->getValue2(), false);
    });
    // On success the list was already rebuilt inside the action; after a failure it is rebuilt
    // here, so the rows match the crew's state either way.
    if (done) {
        refreshAfterAction();
    } else {
        rebuildCrewList();
    }
    buildInfoPanel();
    tableView->reloadData();
    // Read after the reload, so the stored offset matches where the container now stands.
    tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
    zoneDelegate->refreshZoneHeader();
    zoneDelegate->refreshServicePanel();
}
