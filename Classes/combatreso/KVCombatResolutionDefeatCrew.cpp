/*
 * Settles a lost crew fight and shows what it cost. On opening, init writes the damage, the dread
 * and the cargo loss once through settleOnce, and each of them adds a line to resultLines; a
 * reopened screen retells its lines and writes nothing. The orders table is then drawn as one
 * Depart row followed by those lines, so the list has to exist before the consequences run. When
 * the fight carries a loss block that qualifies, the panels are hidden and the block is marked
 * ready to run.
 */
#include "combatreso/KVCombatResolutionDefeatCrew.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/ShipEffects.h"
#include "director/SGDirector.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/ship/KVEGameShipEffectModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/world/KVEGameContactModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVRandom.h"
#include "rules/KVRuleTables.h"
#include "services/KVBlockPlayerOpener.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "ui/KVELinearLayer.h"

namespace {

constexpr const char* kCrewDefeatFont = "fonts/kv2_body_small_white.fnt";
constexpr const char* kCrewDefeatItalicFont = "fonts/kv2_font_body_italics.fnt";
// Every fighter past the next level's experience is told of it.
constexpr int kNoLevelCap = std::numeric_limits<int>::max();

using combatreso::resoText;

}  // namespace

KVCombatResolutionDefeatCrew* KVCombatResolutionDefeatCrew::create(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    return combatreso::create<KVCombatResolutionDefeatCrew>(delegate, mapHost);
}

void KVCombatResolutionDefeatCrew::registerCombatScreen()
{
    combatreso::registerScreen<KVCombatResolutionDefeatCrew>(KVCombatScreen::CrewDefeat);
}

KVCombatResolutionDefeatCrew::~KVCombatResolutionDefeatCrew() { SG_SAFE_RELEASE(resultLines); }

void KVCombatResolutionDefeatCrew::setResultLines(sg::SGArray* lines)
{
    // The new list is retained before the old one is released, so handing in the list already held
    // cannot free it halfway.
    SG_SAFE_RETAIN(lines);
    SG_SAFE_RELEASE(resultLines);
    resultLines = lines;
}

bool KVCombatResolutionDefeatCrew::init(KVCombatDelegate* delegate, KVRegionMap* mapHost)
{
    if (!initCrewResult(delegate, mapHost, "qv_event_crewcom_defeat")) {
        return false;
    }
    setResultLines(sg::SGArray::create());
    addTab(1, "Results", "In the emptiness of space, only you know your mind", "btn_tab_orders");
    addTab(4, "Combat Log", "Battle report of the last set of actions", "btn_tab_combatlog");
    addTab(2, "Crew Report", "Every battle has consequences", "btn_tab_crew");

    // What the defeat costs is written together with its mark, so that a
    // reopened screen finds it done and writes nothing twice.
    settleOnce("crew_defeat_consequences", false, [this] { applyConsequences(); });
    if (alreadySettled) {
        retellResultLines(resultLines, "The consequences of this defeat were recorded when it was first reported.",
                          "clist_result_reploss.png");
    }
    initCommandList(kTitle);
    buildOptionList();
    // The tests run from cheap to costly: the block is judged only when the fight names one (an id
    // above 0) and it has not been played yet. Hiding the panels leaves the drawn rows in place
    // underneath.
    if (pending()->getLossBlockId() > 0 && !outcomeBlockPlayed() && lossBlockQualifies()) {
        setOutcomeBlockReady(true);
        showPanels(false);
    }
    return true;
}

// Runs inside settleOnce, so each write here happens once per fight. Scores are raised for any
// defeat, the damage and the dread need a fight aboard our ship, and the cargo loss depends on the
// boarders' kind alone.
void KVCombatResolutionDefeatCrew::applyConsequences()
{
    KVEGameCombatPendingModel* row = pending();
    CCGGameDb* db = getGameDb();
    raiseScore(21);
    if (row->getCombatFactionId() == 50 || row->getCombatFactionId() == 51) {
        raiseScore(38);
    }
    KVMapShipSprite* own = playerShip();
    if (onOurShip()) {
        if (row->getCompartmentId() > 0) {
            KVEShipDeckCompartmentModel* compartment = gamedb::readShipDeckCompartment(*db, row->getCompartmentId());
            if (compartment != nullptr && compartment->getId() > 0) {
                // Adds 31 to 80 points and caps the total at 100. A component at 40 with a roll of
                // 35 would come to 106 and is stored as 100. The line told below gives this new
                // total, not the points added.
                const int damage = std::min(100, compartment->getComponentDamage() + randomBelow(50) + 31);
                // The model and its database row are both changed, so whoever holds this model
                // reads the same damage as a later load.
                compartment->setComponentDamage(damage);
                gamedb::updateShipDeckCompartmentDamage(*db, compartment->getId(), damage);
                addLine("Ship Sabotaged",
                        resoText("Enemy damaged our %s, component damage is %d.",
                                       compartment->getComponentName().c_str(), damage),
                        "clist_result_sabotage.png");
            }
        }
        // The dread is laid whether or not a compartment was hit. It goes on the ship the fight
        // was recorded against, for kCripplingDreadTurns turns.
        KVEGameShipEffectModel* dread = KVEGameShipEffectModel::create();
        dread->setGameShipId(row->getCombatShipId());
        dread->setEffectType(kCripplingDread);
        dread->setActiveTurns(kCripplingDreadTurns);
        gamedb::insertGameShipEffect(*db, dread);
        addLine("Crippling Dread!", "Your ship and crew are now suffering from 'Crippling Dread' effect.",
                "clist_result_cripplecrew.png");
    }
    if (row->getResAltTypeId() == kCargoTheft) {
        // The stored cargo and the total kept on the ship's sprite are separate, so both are
        // emptied; otherwise the map would go on showing a load that is gone.
        gamedb::deleteShipCargoByShip(*db, own->getShip()->getId());
        own->setCargoTotal(0);
        addLine("Cargo Stolen!", "All of our cargo has been stolen by the pirate's daring boarding assault crew.",
                "clist_result_loot.png");
    }
}

void KVCombatResolutionDefeatCrew::addLine(const std::string& title, const std::string& text, const std::string& icon)
{
    tellResultLine(resultLines, resultLine(title, text, icon));
}

bool KVCombatResolutionDefeatCrew::lossBlockQualifies()
{
    // The pre-test knows no enemy standing yet: an empty rank stands in. The
    // block player judges the bounds again with the enemy's standing.
    return blockQualifies(pending()->getLossBlockId(), KVECharacterRankModel::create());
}

// Without a pending row the answer is 0, the same value that init's test above 0 takes for no
// block.
int KVCombatResolutionDefeatCrew::outcomeBlockId()
{
    KVEGameCombatPendingModel* row = pending();
    return row != nullptr ? row->getLossBlockId() : 0;
}

void KVCombatResolutionDefeatCrew::runOutcomeBlock()
{
    // No touch or key reaches the screen while the block's scene fades in;
    // the fade's end gives the touches back, the return the keys.
    setInputEnabled(false);
    // If no scene was pushed, no fade end and no return will follow to give the input back, so it
    // is restored here.
    if (!pushOutcomeBlock(kBlockFade)) {
        setInputEnabled(true);
    }
}

void KVCombatResolutionDefeatCrew::buildOptionList()
{
    // Drawn once the open step, if any, stands: after the lines it told.
    whenStepStands([this] { drawOptionList(); });
}

// Builds the table and the narrative from scratch, so it may run any number of times. The order
// goes in first and keeps row 0, with the told lines below it.
void KVCombatResolutionDefeatCrew::drawOptionList()
{
    rows->removeAllObjects();
    // The account of the fight stands in the narrative box above the orders.
    sg::SGNode* box = getOrdersPage() != nullptr ? getOrdersPage() : panelLayer;
    if (box != nullptr) {
        // Takes off every label with the summary's tag, so that a second drawing does not lay its
        // text over the first.
        while (box->getChildByTag(kSummaryTag) != nullptr) {
            box->removeChildByTag(kSummaryTag, true);
        }
    }
    rows->addObject(orderRow("Depart", "We can depart after reviewing the results of the battle.",
                             "clist_result_leave.png", 1));
    summaryText = "Our crew fought bravely, but were defeated ";
    // Being aboard our own ship is asked first, because a ship id is recorded for that case as
    // well. Only then does a ship id other than 0 mean a boarding, and 0 a fight without a ship.
    if (onOurShip()) {
        summaryText += "in defense of our ship against a hostile boarding party.";
    } else if (pending()->getCombatShipId() != 0) {
        summaryText += "while boarding an enemy ship.";
    } else {
        summaryText += "in battle.";
    }
    if (box != nullptr) {
        const bool inOrders = box == getOrdersPage();
        const float width = (inOrders ? tableSize.x : panelSize.x) - 300.0f;
        if (sg::SGLabelBMFont* label = createLabel(summaryText.c_str(), width, kSummaryTag, kCrewDefeatFont)) {
            label->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
            // The anchor is the label's top left corner and y grows upward, so the text hangs 8
            // points below the top edge: in a table 600 high it starts at 592.
            label->setPosition(inOrders ? sg::SGPoint(20.0f, tableSize.y - 8.0f)
                                        : sg::SGPoint(10.0f, panelSize.y - 8.0f));
            label->setTag(kSummaryTag);
            box->addChild(label, 2);
        }
    }
    for (unsigned i = 0; i < resultLines->count(); ++i) {
        rows->addObject(resultLines->objectAtIndex(i));
    }
    rowCount = static_cast<int>(rows->count());
    reloadCommandRows();
}

// Result lines share the table with the order, so a touch on one of them arrives here too. Only a
// row with value 1 and style 0 acts; other rows and indexes outside the table are ignored.
void KVCombatResolutionDefeatCrew::runCommand(int rowIndex)
{
    if (rowIndex < 0 || static_cast<unsigned>(rowIndex) >= rows->count()) {
        return;
    }
    auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(static_cast<unsigned>(rowIndex)));
    if (row != nullptr && row->getValue1() == 1 && row->getStyle() == 0) {
        // Depart takes the same way out as the back key, so the two cannot come to differ.
        keyBackClicked();
    }
}

// Only tabs 2 and 4 are handed over as report pages, so the else branch stands for tab 4, the
// combat log.
void KVCombatResolutionDefeatCrew::showTab(int tabId)
{
    showReportTab(tabId, {2, 4}, [this](KVELinearLayer* page, int tab) {
        if (tab == 2) {
            addLogEntries(page, kCrewDefeatItalicFont, "We were defeated in battle.");
            // A defeat leaves none of our fighters in the fight's rows: the
            // panels name those the fight set up.
            addFighterPanels(page, "Crew Status", crewCombatExperience(pending()->getCombatTurn()), kNoLevelCap,
                             true);
        } else {
            addCrewCombatLog(page);
        }
    });
}
