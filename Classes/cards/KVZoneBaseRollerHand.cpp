// The hand flow that the card screens built on the frame share: their set-up
// on the region map, the factor panel's scroll, refusals, the steps of Draw
// Card and of a talent's card, and the HUD after a card's result.

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "actions/SGActions.h"
#include "base/SGArray.h"
#include "cards/KVZoneBaseRoller.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "ui/KVELinearLayer.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "host/KVRegionMap.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "menus/SGMenu.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "services/KVBlockPlayerOpener.h"
#include "labels/SGLabelBMFont.h"
#include "ui/KVLabelOrBlank.h"
#include "ui/KVLineFoot.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"
#include "turn/KVTurnProcessor.h"

namespace {
constexpr const char* kOddsFont = "fonts/font_kv2_table4_title.fnt";
}  // namespace

sg::SGSize KVZoneBaseRoller::startOnMap(KVRegionMap* map)
{
    setCardHand(sg::SGArray::createWithCapacity(5));
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    KVTurnProcessor* turns = map->getTurnProcessor();
    borrowFrom(map, turns != nullptr ? turns->host().turnDataDb() : nullptr);
    regionMap = map;
    return size;
}

void KVZoneBaseRoller::placeFactorColumn(sg::SGNode* column, float insetsAcross)
{
    sg::SGSize area(layout.panelSize.x - insetsAcross * layout.panelInset.x,
                    layout.panelSize.y - 2 * layout.panelInset.y);
    sg::SGPoint origin(layout.leftPanelOrigin.x + layout.panelInset.x, layout.leftPanelOrigin.y + layout.panelInset.y);
    // The column lays its rows downward from its origin, so it stands at the
    // top of a holder as tall as its rows (or the view); the holder is what
    // scrolls, and what a draw takes away. Rows below the view's foot are
    // scrolled in.
    auto* linear = dynamic_cast<KVELinearLayer*>(column);
    const float rows = linear != nullptr ? static_cast<float>(linear->getTotalHeight()) : column->getContentSize().height;
    // At rest the view shows the column's top, and its foot would cut the
    // line it meets through its letters: it ends under that line instead, in
    // the panel's lower margin (half of it at most, clear of the frame), or
    // over it where the line reaches further.
    const float grown = viewGrowthClearOfLines(linear, area.height, layout.panelInset.y / 2);
    area.height += grown;
    origin.y -= grown;
    const sg::SGSize content(area.width, std::max(area.height, rows));
    sg::SGLayer* holder = sg::SGLayer::create();
    holder->setAnchorPoint(sg::SGPoint(0, 0));
    column->setPosition(sg::SGPoint(0, content.height));
    holder->addChild(column);
    factorLayer = holder;
    createScrollView(holder, origin, contentLayer, area, content);
}

sg::SGLabelBMFont* KVZoneBaseRoller::addOddsLine(sg::SGNode* block)
{
    const int width = static_cast<int>(block->getContentSize().width);
    sg::SGLabelBMFont* line = labelOrBlank("   ", kOddsFont, static_cast<float>(width));
    if (line == nullptr) {
        return nullptr;
    }
    line->setAnchorPoint(sg::SGPoint(0.5f, 0));
    line->setPosition(sg::SGPoint(static_cast<float>(width / 2), 0));
    block->addChild(line);
    return line;
}

sg::SGNode* KVZoneBaseRoller::oddsLineRow(float width, sg::SGLabelBMFont*& line)
{
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(sg::SGSize(width, 0));
    line = addOddsLine(row);
    // As tall as its one line, so the rows below keep their places.
    row->setContentSize(sg::SGSize(width, line != nullptr ? line->getContentSize().height : 0));
    return row;
}

void KVZoneBaseRoller::refuse(const std::string& text)
{
    showBark(text);
    playSoundEffect(kRefusalSound, false);
    setInputEnabled(true);
}

bool KVZoneBaseRoller::beginDraw()
{
    setInputEnabled(false);
    if (cardDrawn || proceedStarted) {
        setInputEnabled(true);
        return false;
    }
    return true;
}

void KVZoneBaseRoller::markCardDrawn()
{
    playSoundEffect(kClickSound, false);
    playSoundEffect(kDrawSound, false);
    cardDrawn = true;
    if (drawCardMenu != nullptr) {
        drawCardMenu->setVisible(false);
    }
}

KVEExplorerResultModel* KVZoneBaseRoller::talentTargetCard(sg::SGObject* sender, int& position)
{
    auto* node = dynamic_cast<sg::SGNode*>(sender);
    position = node != nullptr ? node->getTag() : 0;
    auto* card = position >= 1 && position <= 5 && cardHand != nullptr &&
                         static_cast<unsigned>(position) <= cardHand->count()
                     ? dynamic_cast<KVEExplorerResultModel*>(cardHand->objectAtIndex(static_cast<unsigned>(position - 1)))
                     : nullptr;
    // Talents act on risk cards only, before the draw.
    if (selectedTalent == nullptr || cardDrawn || card == nullptr || card->getNumber() >= 0) {
        return nullptr;
    }
    return card;
}

void KVZoneBaseRoller::foldCard(int position)
{
    sg::SGNode* holder = getChildByTag(position);
    if (sg::SGNode* face = holder != nullptr ? holder->getChildByTag(position) : nullptr) {
        face->runAction(sg::SGScaleTo::create(0.2f, 0, 1));
        face->runAction(sg::SGSkewBy::create(0.2f, 0, 12));
        face->runAction(
            sg::SGSequence::create(sg::SGDelayTime::create(0.2f), sg::SGFadeOut::create(0.05f), nullptr));
    }
}

void KVZoneBaseRoller::showCards(const std::vector<KVEExplorerResultModel*>& cards)
{
    sg::SGArray* hand = sg::SGArray::createWithCapacity(5);
    for (KVEExplorerResultModel* card : cards) {
        hand->addObject(card);
    }
    setCardHand(hand);
}

void KVZoneBaseRoller::replaceShownCard(int position, KVEExplorerResultModel* record)
{
    cardHand->replaceObjectAtIndex(static_cast<unsigned>(position - 1), record);
}

void KVZoneBaseRoller::refreshHudAfterCard()
{
    if (hud == nullptr) {
        return;
    }
    // The bar's warnings and gauges were built with the screen: building
    // them again would stack a second set over the first and leave the bar's
    // fields on the new one, while the old figures stayed drawn. The header
    // keeps the faction it opened with, the card's change to its standing read
    // again.
    hud->refreshHeader();
    KV2GameDataModel* data = getGameData();
    hud->buildFooter(0, data != nullptr ? data->getMoney() : 0);
    // The card may have left crew ready to take a level.
    if (sg::SGNode* mark = hud->getCrewHighlight()) {
        KVMapShipSprite* figure = regionMap->getShipFigure();
        mark->setVisible(figure != nullptr && figure->getLevelReadyCount() > 0);
    }
    // The card's effects on the hull, the tanks and the captain show at once.
    hud->setCaptainHealthDirty(true);
    hud->setHullDirty(true);
    hud->setFuelDirty(true);
    hud->buildStatusLine();
}

namespace {

// As every screen that fires a story block pushes its player.
constexpr float kQueuedBlockFade = 0.18f;

}  // namespace

void KVZoneBaseRoller::setPendingBlockId(int value)
{
    pendingBlockId = value;
    pendingBlockDue = 0;
    pendingBlockFaction = value > 0 ? storyFactionId() : 0;
    CCGGameDb* db = getGameDb();
    if (value <= 0 || db == nullptr) {
        return;
    }
    gamedb::DueBlock due;
    due.blockId = value;
    due.factionId = pendingBlockFaction;
    pendingBlockDue =
        gamedb::runUnderSavepoint(*db->getDb(), "block_due", [db, &due] { return gamedb::insertGameBlockDue(*db, due); });
}

void KVZoneBaseRoller::playQueuedBlock(const char* failure)
{
    if (pendingBlockId <= 0) {
        return;
    }
    const int block = std::exchange(pendingBlockId, 0);
    const int dueId = std::exchange(pendingBlockDue, 0);
    KVECharacterRankModel* rank =
        regionMap != nullptr ? regionMap->getCharacterRank(std::exchange(pendingBlockFaction, 0)) : nullptr;
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KV2BlockEngineDelegate* story = regionMap != nullptr ? regionMap->getBlockEngineDelegate() : nullptr;
    const blocktest::Ask ask{blocktest::Ask::read(data, block), getGameData(), db, story, rank, nullptr};
    // The block's codes are tested once, as it falls due, in the step that
    // marks its due row tested (or lets it go): the player, and the map when
    // the game is made again before then, judge only its bounds again.
    const std::optional<gamedb::DueBlock> due =
        dueId > 0 && db != nullptr ? gamedb::readGameBlockDue(*db, dueId) : std::nullopt;
    sg::SGNode* player = nullptr;
    try {
        if (due.has_value() && blocktest::dueHolds(*db, *due, ask)) {
            player = KVBlockPlayerOpener::makeDue(this, *db, dueId, block, rank, nullptr);
        } else if (!due.has_value() && db != nullptr && blocktest::once(*db, blocktest::kUntested, ask, {})) {
            player = KVBlockPlayerOpener::make(this, block, rank, nullptr);
        } else {
            sg::SGLog("The story block %d no longer holds: not played", block);
            return;
        }
    } catch (const std::exception& error) {
        sg::SGLog("The due story block %d could not be tested: %s", block, error.what());
        return;
    }
    if (player == nullptr) {
        // The line names the block where it says %d.
        std::string line = failure;
        const std::size_t at = line.find("%d");
        if (at != std::string::npos) {
            line.replace(at, 2, std::to_string(block));
        }
        sg::SGLog("%s", line.c_str());
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(player);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kQueuedBlockFade, scene));
}
