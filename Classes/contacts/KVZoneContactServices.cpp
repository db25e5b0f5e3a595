// The "Offered Services" grid, the offer panel and its purchase dialog, the
// level strip, and the doors to the court missions, the intel sale and the
// contact's story block.
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGFadeIn.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGRotateBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSizeTo.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "contacts/KVZoneContactDataList.h"
#include "contacts/KVZoneContactDetails.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVContactTexts.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MapLookups.h"
#include "db/gamedb/Missions.h"
#include "db/gamedb/Records.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "input/SGTouchDispatcher.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "missions/KVMissionSource.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEBlockGroupModel.h"
#include "models/story/KVEGameBlockContactModel.h"
#include "models/world/KVEGameContactModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapResourceQuadrantModel.h"
#include "nodes/SGRGBAProtocol.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVContactOfferTexts.h"
#include "rules/KVContactOffers.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVMissionOfferScreens.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "storyengine/KVBlockTest.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVButtonCaption.h"
#include "ui/KVELinearLayer.h"
#include "ui/SGScrollViewHover.h"

namespace {

// A service row: its kind, story block, title, description, icon and value.
KVEGenericTableItem* serviceRow(int kind, const std::string& title, const std::string& text, const std::string& icon,
                                int value, int blockId = 0)
{
    KVEGenericTableItem* row = KVEGenericTableItem::create();
    row->setValue1(kind);
    row->setValue2(blockId);
    row->setValue3(value);
    row->setTitle(title);
    row->setBody(text);
    row->setIcon(icon);
    return row;
}

const char* serviceOfferIcon(int kind) { return kind >= 1 && kind <= 44 ? contactOfferIcon(kind) : "icon_contact_intro.png"; }

// The caption pictures of a purchase button by kind: the first button's and
// the second's.
const char* firstCaption(int kind)
{
    switch (kind) {
    case KVZoneContactDetails::kRank:
        return "btn_text_promote";
    case KVZoneContactDetails::kBlackMarket:
        return "btn_text_continue";
    case KVZoneContactDetails::kRecruit:
    case KVZoneContactDetails::kRecruitSecond:
        return "btn_text_recruitcrew";
    case KVZoneContactDetails::kRecruitOfficer:
    case KVZoneContactDetails::kRecruitSecondOfficer:
        return "btn_text_recruitofficer";
    case KVZoneContactDetails::kSellIntel:
    case KVZoneContactDetails::kSellScientificIntel:
        return "btn_text_sell";
    default:
        return "btn_text_purchase";
    }
}

sg::SGAction* fadeInLater(float pause, float fade)
{
    return sg::SGSequence::create(sg::SGDelayTime::create(pause), sg::SGFadeIn::create(fade));
}

void fadeInNode(sg::SGNode* node, float pause, float fade)
{
    if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(node)) {
        rgba->setOpacity(0);
    }
    node->runAction(fadeInLater(pause, fade));
}

// The parts of a text block (its icon, frame and text) fade in after a
// quarter second.
void fadeInParts(sg::SGNode* block)
{
    for (int tag : {1, 100, 200}) {
        if (sg::SGNode* part = block->getChildByTag(tag)) {
            fadeInNode(part, 0.25f, 0.2f);
        }
    }
}

}  // namespace

// ---- The list ----

void KVZoneContactDetails::buildServiceList()
{
    if (serviceRows != nullptr) {
        serviceRows->release();
    }
    serviceRows = sg::SGArray::create();
    serviceRows->retain();
    CCGGameDb* db = getGameDb();
    addStoryRow();

    KVEGameContactModel* c = contact;
    const int faction = c->getFactionId();
    const std::string shortName = factionShortName(faction);
    KVContactOfferLevels rules = levels();
    const int rank = factionStanding != nullptr ? factionStanding->getRank() : 0;
    const int permit = factionStanding != nullptr ? factionStanding->getPermit() : 0;

    serviceRows->addObject(serviceRow(
        kKnownDetails, "Known Details",
        formatContactText("Review %s's known background, traits and relationships", c->getFullName().c_str()),
        "icon_contact_details.png", 0));

    const int pending = gamedb::countGameMissionsPendingIncludeStory(*db, c->getId());
    int missionsRow = -1;
    bool missionsChanged = false;
    if (c->getOfferMission() > 0 || pending > 0 || c->getMissionGoalId() > 0) {
        missionsRow = static_cast<int>(serviceRows->count());
        missionsChanged = pendingMissionCount != pending;
        pendingMissionCount = pending;
        serviceRows->addObject(serviceRow(
            kCourtMissions, c->getStoryContactId() == 5001 ? "Court Missions" : "Missions",
            formatContactText("Missions to faraway places will gain Rep and grow the %s's Influence",
                              c->getTitle().c_str()),
            "icon_contact_mission.png", pending));
    }
    if (c->getOfferRank() > 0 && faction != 0 && faction != 10 && faction != 11) {
        serviceRows->addObject(serviceRow(
            kRank, "Promote Rank",
            formatContactText("Climb the %s military hierarchy and get the perks", shortName.c_str()),
            "icon_contact_rank.png", rules.creditCost(kRank, rank + 1)));
    }
    if (c->getOfferPermit() > 0 && faction != 0 && faction != 11 && faction != 12) {
        serviceRows->addObject(serviceRow(
            kPermit, "Trade Permit",
            formatContactText("Gain the legal right to trade more restricted goods within %s Exchanges",
                              shortName.c_str()),
            "icon_contact_permit.png", rules.creditCost(kPermit, permit + 1)));
    }
    if (c->getOfferEdict() > 0 && faction != 0 && faction != 11) {
        serviceRows->addObject(serviceRow(
            kEdict, "Edict",
            formatContactText("A Death Warrant gives you the legal right to capture and kill for %s",
                              shortName.c_str()),
            "icon_contact_edict.png", rules.creditCost(kEdict, rules.currentOfferLevel(kEdict) + 1)));
    }
    if (c->getMarketTraitCount() + c->getOfferMarket() >= 2 && c->getOfferMarket() > 0) {
        serviceRows->addObject(serviceRow(kBlackMarket, "Black Market",
                                          "Access illegal trading house to sell low legality goods",
                                          "icon_contact_blackmarket.png", 0));
    }
    auto addIntelRow = [this](int which) {
        if (which == 1) {
            serviceRows->addObject(serviceRow(
                kSellIntel, "Sell Intel Records",
                "Trading in intel is profitable, but worth more in Rep and Influence than Credits",
                "icon_contact_intel.png", 0));
        } else if (which == 2) {
            serviceRows->addObject(serviceRow(kSellScientificIntel, "Sell Scientific Intel",
                                              "Trading in scientific discoveries is highly profitable and garners "
                                              "some Rep and Influence as well",
                                              "icon_contact_intel_science.png", 0));
        }
    };
    addIntelRow(c->getOfferBuyData());
    addIntelRow(c->getSecondIntel());
    if (c->getOfferPardon() > 0 && faction != 0) {
        const bool own = c->getOfferPardon() == 1;
        serviceRows->addObject(serviceRow(
            kPardon, own ? "Pardon" : "Universal Pardon",
            own ? formatContactText("Credits can buy forgiveness and absolve negative Rep with %s", shortName.c_str())
                : std::string("A universal pardon can broker forgiveness for negative Rep with any faction, but "
                              "only once per faction"),
            "icon_contact_pardon.png", 0));
    }
    if ((c->getOfferRecruit() > 0 || c->getSecondRecruit() > 0) && faction != 10) {
        serviceRows->addObject(serviceRow(
            kRecruit, "Recruit",
            formatContactText("Hire a new %s to come aboard as either an officer or crew",
                              contactRecruitOfferText(c, getDataDb()).c_str()),
            "icon_contact_recruit.png", 0));
    }
    if (c->getOfferDiscount() > 0) {
        serviceRows->addObject(serviceRow(kDiscount, contactDiscountName(c->getOfferDiscount()),
                                          "Gain access to reduced price for services in this landing zone",
                                          "icon_contact_discount.png", 0));
    }
    auto addServiceRow = [this](int kind) {
        serviceRows->addObject(
            serviceRow(kind, contactServiceName(kind), contactServiceBlurb(kind), serviceOfferIcon(kind), 0));
    };
    if (c->getOfferService() == 26) {
        KVEMapQuadrantModel* quadrant = regionMap != nullptr ? regionMap->getCurrentQuadrant() : nullptr;
        KVEMapResourceQuadrantModel* rare =
            quadrant != nullptr ? gamedb::readMapResourceQuadrant(*db, quadrant->getId()) : nullptr;
        if (rare != nullptr && rare->getId() != -1) {
            addServiceRow(26);
        }
    } else if (c->getOfferService() > 0) {
        addServiceRow(c->getOfferService());
        if (c->getSecondGearService() > 0) {
            addServiceRow(c->getSecondGearService());
        }
    }
    if (c->getOfferBuyRumor() > 0) {
        addServiceRow(c->getOfferBuyRumor());
    }
    if (c->getSecondRumorService() > 0) {
        addServiceRow(c->getSecondRumorService());
    }

    serviceRowCount = static_cast<int>(serviceRows->count());
    if (!servicesPanelBuilt) {
        buildServicesPanel();
        servicesPanelBuilt = true;
    }
    serviceGrid->setItemCount(serviceRowCount);
    serviceGrid->reloadData();
    serviceGridTopOffset = static_cast<int>(serviceGrid->getContentOffset().y);
    if (missionsChanged && missionsRow >= 0) {
        // A sweep of stars around the missions cell tells that its offers changed.
        const sg::SGSize cell = serviceGrid->getCellSize();
        const int columns = std::max(1, serviceGrid->getColumns());
        if (sg::SGSprite* sweep = sg::SGSprite::createWithSpriteFrameName("hwjump_stars2.png")) {
            sweep->setPosition(sg::SGPoint(servicesBodyPosition.x + 34 + static_cast<float>(missionsRow % columns) * cell.width,
                                           servicesBodyPosition.y + 50 + servicesGridSize.y));
            addChild(sweep, 100);
            sweep->runAction(sg::SGSequence::create(
                sg::SGMoveBy::create(0.3f, sg::SGPoint(cell.width, 0)),
                sg::SGMoveBy::create(0.4f, sg::SGPoint(0, -cell.height)),
                sg::SGMoveBy::create(0.3f, sg::SGPoint(-cell.width, 0)),
                sg::SGMoveBy::create(0.4f, sg::SGPoint(0, cell.height)),
                sg::SGCallFunc::create(sweep, callfunc_selector(sg::SGNode::removeFromParent))));
        }
    }
    effectiveRep = c->computeRepChange(factionStanding != nullptr ? factionStanding->getRep() : 0);
    if (hudFooter != nullptr) {
        hudFooter->buildFooter(0, currentMoney());
    }
}

blocktest::Ask KVZoneContactDetails::storyAsk(int blockId, bool withStanding)
{
    // A map without its story side runs no story block.
    return {blocktest::Ask::read(getDataDb(), blockId),
            getGameData(),
            getGameDb(),
            regionMap != nullptr ? regionMap->getBlockEngineDelegate() : nullptr,
            withStanding ? factionStanding : nullptr,
            withStanding ? contact : nullptr};
}

bool KVZoneContactDetails::storyBlockPasses(int blockId, bool withStanding)
{
    return storyAsk(blockId, withStanding).holds();
}

void KVZoneContactDetails::addStoryRow()
{
    CCGDataDb* data = getDataDb();
    if (data == nullptr) {
        return;
    }
    // The story row is decided once while the screen shows, its tests (some
    // of which write) in a step of their own: the rebuilds show it as it was
    // decided, and its press asks only the block's bounds again.
    if (!storyRowDecided) {
        storyRowDecided = true;
        try {
            storyRowBlock = gamedb::runUnderSavepoint(*getGameDb()->getDb(), "story_row", [this] {
                KVEBlock2Model* chosen = chooseStoryRow();
                return chosen != nullptr ? chosen->getId() : -1;
            });
        } catch (const std::exception& error) {
            sg::SGLog("The contact's story could not be tested: %s", error.what());
            storyRowBlock = -1;
        }
    }
    KVEBlock2Model* chosen = storyRowBlock > 0 ? data->readBlock2(storyRowBlock) : nullptr;
    if (chosen != nullptr && chosen->getId() != -1) {
        serviceRows->addObject(
            serviceRow(kStoryService, chosen->getBlockName(), "", "icon_contact_story.png", 0, chosen->getId()));
    }
}

void KVZoneContactDetails::decideStoryRowAgain() { storyRowDecided = false; }

KVEBlock2Model* KVZoneContactDetails::chooseStoryRow()
{
    CCGDataDb* data = getDataDb();
    KVEGameBlockContactModel* due = gamedb::readGameBlockContact(*getGameDb(), contact->getId(), currentTurn());
    const bool scheduled = due != nullptr && due->getId() != -1;
    if (!scheduled && storyBlockOverride <= 0) {
        return nullptr;
    }
    KVEBlock2Model* block = scheduled ? data->readBlock2(due->getBlockId()) : nullptr;
    if ((block == nullptr || block->getId() == -1) && storyBlockOverride > 0) {
        block = data->readBlock2(storyBlockOverride);
    }
    if (block == nullptr || block->getId() == -1 || !storyBlockPasses(block->getId(), true)) {
        return nullptr;
    }
    KVEBlock2Model* chosen = nullptr;
    const std::string type = block->getEventType();
    if (type != "BlockGroupEvent" && type != "BlockGroupEventNested") {
        chosen = block;
    } else if (KVEBlockGroupModel* group = data->readBlockGroup(block->getEventId());
               group == nullptr || group->getRunMultiple() != 0) {
        chosen = block;
    } else {
        auto members = [](KVEBlockGroupModel* g) {
            return std::vector<int>{g->getBlock1(),  g->getBlock2(),  g->getBlock3(), g->getBlock4(),  g->getBlock5(),
                                    g->getBlock6(),  g->getBlock7(),  g->getBlock8(), g->getBlock9(),  g->getBlock10(),
                                    g->getBlock11(), g->getBlock12(), g->getBlock13()};
        };
        for (int member : members(group)) {
            if (member == 0 || !storyBlockPasses(member, true)) {
                continue;
            }
            KVEBlock2Model* passing = data->readBlock2(member);
            if (passing->getEventType() == "BlockGroupEvent" && type == "BlockGroupEventNested") {
                KVEBlockGroupModel* nested = data->readBlockGroup(passing->getEventId());
                for (int inner : nested != nullptr ? members(nested) : std::vector<int>{}) {
                    if (inner != 0 && storyBlockPasses(inner, false)) {
                        chosen = data->readBlock2(inner);
                        break;
                    }
                }
                if (chosen != nullptr) {
                    break;
                }
                continue;
            }
            chosen = passing;
            break;
        }
    }
    return chosen;
}

void KVZoneContactDetails::buildServicesPanel()
{
    const sg::SGPoint body = servicesBodyPosition;
    const sg::SGPoint size = servicesBodySize;
    const sg::SGPoint grid = servicesGridSize;
    const float top = body.y + std::max(static_cast<float>(layerHeight - 96), 544.0f);
    offerPanelWidth = static_cast<int>(grid.x - 45);

    auto nine = [](const char* frame, sg::SGRect insets) {
        auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
        if (s != nullptr) {
            s->setCapInsets(insets);
        }
        return s;
    };
    if (auto* frame = nine("ui_table4_body.png", sg::SGRect(145, 110, 10, 10))) {
        frame->setAnchorPoint(sg::SGPoint(0, 0));
        frame->setPosition(body);
        frame->setContentSize(sg::SGSize(size.x, size.y));
        addChild(frame, 0);
    }
    if (auto* strip = nine("ui_table4_top.png", sg::SGRect(193, 30, 5, 10))) {
        strip->setAnchorPoint(sg::SGPoint(0, 0));
        strip->setPosition(sg::SGPoint(body.x + 3, top - 64));
        strip->setContentSize(sg::SGSize(size.x + 6, strip->getContentSize().height));
        addChild(strip, 1);
    }
    offerTitleLabel = createLabel("Offered Services", 0, kTitleTag, "fonts/font_kv2_table4_title.fnt");
    // Centred on its plate, which grows with it both ways.
    offerTitleLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    offerTitleLabel->setPosition(sg::SGPoint(body.x + size.x / 2, top - 18));
    addChild(offerTitleLabel, 5);
    if (auto* box = nine("ui_table4_titlebox.png", sg::SGRect(100, 30, 50, 10))) {
        box->setAnchorPoint(sg::SGPoint(0.5f, 0));
        box->setPosition(sg::SGPoint(body.x + size.x / 2, top - 54));
        box->setContentSize(sg::SGSize(std::max(offerTitleLabel->getContentSize().width + 100, 273.0f),
                                       box->getContentSize().height));
        addChild(box, 4);
        offerTitleBox = box;
    }
    if (auto* inner = nine("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10))) {
        inner->setAnchorPoint(sg::SGPoint(0, 0));
        inner->setPosition(sg::SGPoint(body.x + 24, body.y + 46));
        inner->setContentSize(sg::SGSize(grid.x + 4, grid.y + 6));
        addChild(inner, 1);
    }
    sg::SGMenuItemSprite* close =
        createButton("btn_closemodal", this, menu_selector(KVZoneContactDetails::onCloseButton));
    offerCloseMenu = sg::SGMenu::create(close, nullptr);
    offerCloseMenu->setPosition(sg::SGPoint(body.x + size.x - 24, body.y + size.y - 11));
    offerCloseMenu->setVisible(false);
    addChild(offerCloseMenu, 5);

    const int columns = std::max(1, static_cast<int>(grid.x / 262));
    serviceGrid = KVEGridView::create(this, columns, sg::SGSize(grid.x, grid.y),
                                      sg::SGSize(grid.x / static_cast<float>(columns) - 10, 252), 10, serviceRowCount);
    serviceGrid->setDirection(sg::extension::kSGScrollViewDirectionVertical);
    serviceGrid->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
    serviceGrid->setDelegate(this);
    serviceGrid->setPosition(sg::SGPoint(body.x + 34, body.y + 50));
    addChild(serviceGrid, 2);
}

sg::SGSize KVZoneContactDetails::cellSizeForTable(sg::extension::SGTableView* table)
{
    auto* grid = dynamic_cast<KVEGridView*>(table);
    const sg::SGSize cell = grid != nullptr ? grid->getCellSize() : sg::SGSize(262, 252);
    return sg::SGSize(servicesGridSize.x, cell.height + 10);
}

sg::SGNode* KVZoneContactDetails::gridCellForItem(sg::extension::SGTableView* table, int index, sg::SGNode* existing)
{
    auto* row = static_cast<KVEGenericTableItem*>(serviceRows->objectAtIndex(static_cast<unsigned>(index)));
    const int kind = row->getValue1();
    const int value = row->getValue3();
    std::string status;
    if (kind == kStoryService) {
        status = "(Narrative)";
    } else if (kind == kCourtMissions) {
        status = value == 1 ? "1 Mission Offered" : value > 1 ? formatContactText("%d Missions Offered", value) : "";
    } else if (value > 0) {
        status = formatContactText("Next Rank costs %s", formatMoney(value));
    }
    if (existing != nullptr) {
        if (auto* title = dynamic_cast<sg::SGLabelBMFont*>(existing->getChildByTag(kCellTitleTag))) {
            title->setString(row->getTitle().c_str());
        }
        if (auto* text = dynamic_cast<sg::SGLabelBMFont*>(existing->getChildByTag(kCellTextTag))) {
            text->setString(row->getBody().c_str());
        }
        if (auto* line = dynamic_cast<sg::SGLabelBMFont*>(existing->getChildByTag(kCellStatusTag))) {
            line->setString(status.c_str());
        }
        if (auto* icon = dynamic_cast<sg::SGSprite*>(existing->getChildByTag(kCellIconTag))) {
            setSpriteImage(icon, row->getIcon().c_str(), true);
        }
        return existing;
    }
    // The grid asks for its cells while it is being made, before it is kept.
    auto* grid = dynamic_cast<KVEGridView*>(table);
    const sg::SGSize cell = grid != nullptr ? grid->getCellSize() : sg::SGSize(252, 252);
    const float w = cell.width;
    const float h = cell.height;
    sg::SGNode* node = sg::SGNode::create();
    node->setContentSize(cell);
    node->addChild(createSplitRowBackground(static_cast<int>(w), static_cast<int>(h)));
    node->addChild(createSplitRowHighlight(static_cast<int>(w), static_cast<int>(h), index == selectedServiceIndex));
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(row->getIcon().c_str())) {
        icon->setTag(kCellIconTag);
        icon->setAnchorPoint(sg::SGPoint(0.5f, 1));
        icon->setPosition(sg::SGPoint(w / 2, h - 10));
        node->addChild(icon);
    }
    sg::SGLabelBMFont* title = createLabel(row->getTitle().c_str(), w - 10, kCellTitleTag, "fonts/font_kv2_modal_title.fnt");
    title->setAnchorPoint(sg::SGPoint(0.5f, 1));
    title->setPosition(sg::SGPoint(w / 2, h - 74));
    node->addChild(title);
    sg::SGLabelBMFont* text = createBodyLabel(row->getBody().c_str(), w - 40, kCellTextTag);
    text->setAnchorPoint(sg::SGPoint(0, 1));
    text->setPosition(sg::SGPoint(20, h / 2 + 2));
    node->addChild(text);
    sg::SGLabelBMFont* line = createLabel(status.c_str(), 0, kCellStatusTag, "fonts/kv2_body_small_blue.fnt");
    line->setAnchorPoint(sg::SGPoint(0.5f, 0));
    line->setPosition(sg::SGPoint(w / 2, 10));
    node->addChild(line);
    return node;
}

void KVZoneContactDetails::gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int index)
{
    if (serviceGrid == nullptr || index < 0 || index >= serviceGrid->getItemCount()) {
        return;
    }
    playSoundEffect(kClickSound, false);
    auto* row = static_cast<KVEGenericTableItem*>(serviceRows->objectAtIndex(static_cast<unsigned>(index)));
    openOffer(row->getValue1());
}

// ---- The offer panel ----

bool KVZoneContactDetails::openOffer(int kind)
{
    KVELinearLayer* body = nullptr;
    switch (kind) {
    case kCourtMissions:
        openCourtMissions();
        return false;
    case kEdict:
        body = buildEdictOffer();
        break;
    case kRank:
        body = buildRankOffer();
        break;
    case kPermit:
        body = buildPermitOffer();
        break;
    case kSellIntel:
        body = buildIntelSaleOffer(1);
        break;
    case kSellScientificIntel:
        body = buildIntelSaleOffer(2);
        break;
    case kPardon:
        body = buildPardonOffer();
        break;
    case kKnownDetails:
        setOfferTitle("Known Details");
        body = buildKnownDetails();
        break;
    case kBlackMarket:
        body = buildBlackMarketOffer();
        break;
    case kDiscount:
        body = buildDiscountOffer();
        break;
    case kRecruit:
        body = buildRecruitOffer();
        break;
    case kStoryService: {
        int blockId = -1;
        for (unsigned i = 0; serviceRows != nullptr && i < serviceRows->count(); ++i) {
            auto* row = static_cast<KVEGenericTableItem*>(serviceRows->objectAtIndex(i));
            if (row->getValue1() == kStoryService) {
                blockId = row->getValue2();
            }
        }
        if (blockId != -1) {
            runStoryBlock(blockId);
        }
        return false;
    }
    case 21:
    case 22:
    case 23:
    case 24:
    case 41:
        dealerKind = kind;
        body = buildEquipmentOffer();
        break;
    case kIntroduction:
        body = buildIntroductionOffer();
        break;
    case kRareGoods:
        body = buildRareGoodsOffer();
        break;
    case kRecondition:
        body = buildReconditionOffer();
        break;
    case kSalvageRumors:
    case kEconomicRumors:
    case kRecruitRumors:
        body = buildRumorOffer(kind);
        break;
    default:
        break;
    }
    showOfferBody(body);
    return true;
}

void KVZoneContactDetails::showOfferBody(KVELinearLayer* body)
{
    if (body == nullptr) {
        body = KVELinearLayer::create();
    }
    offerBody = body;

    // The panel catches the touches over it.
    auto makePanel = [this]() {
        auto* panel = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table4_inner.png");
        panel->setCapInsets(sg::SGRect(125, 110, 40, 10));
        panel->setContentSize(sg::SGSize(servicesGridSize.x + 4, servicesGridSize.y + 6));
        return panel;
    };
    removeOfferPanel();
    auto* catcher = sg::SGMenuItemSprite::create(makePanel(), makePanel(), makePanel(), nullptr, nullptr);
    sg::SGMenu* panelMenu = sg::SGMenu::create(catcher, nullptr);
    panelMenu->setPosition(sg::SGPoint(servicesBodyPosition.x + servicesGridSize.x / 2 + 26,
                                       servicesBodyPosition.y + servicesGridSize.y / 2 + 49));
    // The panel takes the services' place until it is closed: drawn under
    // it they would show through.
    addChild(panelMenu, 1, kOfferPanelTag);
    if (serviceGrid != nullptr) {
        serviceGrid->setVisible(false);
    }

    offerViewOpen = true;
    showOfferClose();
    const float height = std::max(static_cast<float>(body->getTotalHeight()), 1.0f);
    sg::SGNode* page = sg::SGNode::create();
    page->setContentSize(sg::SGSize(static_cast<float>(layerWidth), height));
    body->setPosition(sg::SGPoint(0, height));
    page->addChild(body);
    placeInScrollView(offerHolder, page, sg::SGPoint(servicesBodyPosition.x + 39, servicesBodyPosition.y + 46),
                      sg::SGSize(servicesGridSize.x, servicesGridSize.y),
                      sg::SGSize(static_cast<float>(layerWidth), height), -1024);
    offerScrollViewBuilt = true;
    if (getScrollView() != nullptr) {
        getScrollView()->setVisible(true);
    }
}

void KVZoneContactDetails::setOfferTitle(std::string text)
{
    if (offerTitleLabel == nullptr) {
        return;
    }
    offerTitleLabel->setString(text.c_str());
    if (offerTitleBox != nullptr) {
        const float w = offerTitleLabel->getContentSize().width + 100;
        offerTitleBox->setContentSize(sg::SGSize(std::max(w, 273.0f), offerTitleBox->getContentSize().height));
    }
}

sg::SGNode* KVZoneContactDetails::showPurchaseDialog(int kind, int credits, int personalRepCost, int repRequired,
                                                     int influenceRequired, int userValue, int secondKind,
                                                     const std::string& title, const std::string& note)
{
    const float W = static_cast<float>(offerPanelWidth);
    const int plain = std::abs(kind);
    const bool rareGoods = plain == kRareGoods;
    // The rare goods' quantity section raises everything above it.
    const float E = rareGoods ? 200.0f : 0.0f;
    sg::SGNode* dialog = sg::SGNode::create();
    float noteHeight = 0;
    unitsLabel = nullptr;
    totalPriceLabel = nullptr;

    auto* backdrop = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg11.png");
    if (backdrop != nullptr) {
        backdrop->setAnchorPoint(sg::SGPoint(0.5f, 0));
        backdrop->setPosition(sg::SGPoint(W / 2, 35));
        dialog->addChild(backdrop);
    }
    if (sg::SGSprite* plate = sg::SGSprite::createWithSpriteFrameName("ui_contact_purchase_offer.png")) {
        plate->setAnchorPoint(sg::SGPoint(0.5f, 0));
        plate->setPosition(sg::SGPoint(W / 2, rareGoods ? 240 : 40));
        dialog->addChild(plate);
        fadeInNode(plate, 0.2f, 0.2f);
    }

    if (rareGoods) {
        dialog->addChild(buildRareGoodsQuantity(kind), 1);
    } else {
        // The buttons: one, or a left and a right one; a kind of 0 or less
        // is shown disabled.
        auto makeButton = [this, userValue](const char* face, int tag, const char* caption, sg::SGPoint at) {
            sg::SGMenuItemSprite* item =
                createButton(face, this, menu_selector(KVZoneContactDetails::onPurchaseButton), tag, tag > 0);
            captionedButton(item, caption, at, 1);
            // A disabled button still says what it would do, in its pressed
            // caption.
            sg::SGNode* disabled = item != nullptr ? item->getDisabledImage() : nullptr;
            if (disabled != nullptr && disabled != item->getNormalImage() && disabled != item->getSelectedImage()) {
                if (sg::SGSprite* label = sg::SGSprite::createWithSpriteFrameName((std::string(caption) + "_pressed.png").c_str())) {
                    label->setPosition(at);
                    disabled->addChild(label, 1, 1);
                }
            }
            if (userValue > 0) {
                item->setUserObject(sg::SGInteger::create(userValue));
            }
            return item;
        };
        sg::SGMenu* buttons = nullptr;
        if (secondKind != 0) {
            sg::SGMenuItemSprite* left =
                makeButton("btn_minigameblue3_left", kind, firstCaption(plain), sg::SGPoint(148, 39));
            sg::SGMenuItemSprite* right =
                makeButton("btn_minigameblue3_right", secondKind,
                           plain == 9 ? "btn_text_sell" : "btn_text_purchase", sg::SGPoint(72, 39));
            buttons = sg::SGMenu::create(left, right, nullptr);
            buttons->alignItemsHorizontallyWithPadding(0);
        } else {
            buttons = sg::SGMenu::create(
                makeButton("btn_minigameblue", kind, firstCaption(plain), sg::SGPoint(148, 40)), nullptr);
            buttons->alignItemsVertically();
        }
        buttons->setTouchPriority(-1025);
        buttons->setPosition(sg::SGPoint(W / 2, 23));
        dialog->addChild(buttons, 1);
    }

    // The costs.
    std::string money = credits == 0 && (plain == 9 || plain == 10 || plain == 15 || plain == 43)
                            ? std::string("--")
                            : std::string(formatMoney(credits));
    money.erase(0, 1);
    if (rareGoods) {
        money += "/u";
    }
    struct Cost {
        std::string text;
        float x;
        float anchorX;
    } costs[] = {
        {money, W / 2 - 264, 0},
        {personalRepCost != 0 ? formatContactText("%d", personalRepCost) : "-", W / 2 - 68, 0.5f},
        {repRequired != 0 ? formatContactText("%d", repRequired) : "-", W / 2 + 66, 0.5f},
        {influenceRequired != 0 ? formatContactText("%d", influenceRequired) : "-", W / 2 + 220, 0.5f},
    };
    for (const Cost& c : costs) {
        sg::SGLabelBMFont* label = createLabel(c.text.c_str(), 0, -1, "fonts/font_body_gold.fnt");
        label->setAnchorPoint(sg::SGPoint(c.anchorX, 0.5f));
        label->setPosition(sg::SGPoint(c.x, E + 118));
        dialog->addChild(label, 2);
        fadeInNode(label, 0.2f, 0.2f);
    }

    if (!note.empty()) {
        std::string icon = "icon_prop_navigation.png";
        if (plain == kPardon) {
            icon = credits == 0 ? "icon_prop_rep.png" : "icon_prop_fail.png";
        } else if (plain == kUniversalPardon) {
            icon = factionSmallBannerImage(userValue);
        } else if (plain == kRecondition) {
            icon = "icon_prop_trait.png";
        } else if (kind > 0) {
            icon = kind == kBlackMarket ? "icon_prop_tradelaw.png"
                   : (kind == 9 || kind == 10) ? "icon_prop_rep.png"
                                               : "icon_prop_navigation.png";
        } else {
            icon = "icon_prop_fail.png";
        }
        // Reconditioning leaves room on the left for the crew member's face,
        // which only the dialog the captain can buy shows.
        const bool withFace = kind == kRecondition;
        sg::SGNode* block = createTextBlock(note.c_str(), withFace ? W - 210 : W - 120, 1,
                                            "fonts/kv2_body_small_white.fnt", 3, icon);
        block->setAnchorPoint(sg::SGPoint(0, 0));
        block->setPosition(sg::SGPoint(withFace ? 138 : 48, E + 160));
        dialog->addChild(block, 2);
        fadeInParts(block);
        noteHeight = block->getContentSize().height;
        if (kind == kBlackMarket) {
            const int reached = levels().currentOfferLevel(kBlackMarket);
            const int grade = reached == 2 || reached == 3 ? 2 : reached == 4 ? 3 : reached == 5 ? 4 : 1;
            sg::SGNode* permit = createTextBlock(
                formatContactText("Due to our contact's standing, we are guaranteed to access the Black Market as if "
                                  "we traded with a grade %d Permit or higher.",
                                  grade)
                    .c_str(),
                W - 120, 1, "fonts/kv2_body_small_white.fnt", 3, "icon_prop_icon_contact_permit.png");
            permit->setAnchorPoint(sg::SGPoint(0, 0));
            permit->setPosition(sg::SGPoint(48, E + 164 + noteHeight));
            dialog->addChild(permit, 2);
            fadeInParts(permit);
            noteHeight += permit->getContentSize().height;
        }
    }
    if (kind == kRecondition) {
        KVEGameCharacterTraitModel* trait = gamedb::readGameCharacterTrait(*getGameDb(), userValue);
        KVMapShipSprite* figure = shipFigure();
        KVEGameCharacterModel* member = trait != nullptr && trait->getId() != -1 && figure != nullptr
                                            ? figure->getCrewMember(trait->getGameCharacterId())
                                            : nullptr;
        if (sg::SGSprite* face = member != nullptr ? member->buildPortrait(0, nullptr) : nullptr) {
            face->setAnchorPoint(sg::SGPoint(0, 0));
            face->setPosition(sg::SGPoint(14, 42));
            face->setScale(0.44f);
            dialog->addChild(face, 2);
        }
    }
    if (backdrop != nullptr) {
        // The backdrop opens out sideways to the dialog's width.
        const float height = E + noteHeight + 150;
        backdrop->setContentSize(sg::SGSize(backdrop->getContentSize().width, height));
        backdrop->runAction(sg::SGSizeTo::create(0.25f, W, height));
    }
    sg::SGLabelBMFont* heading = createLabel(title.c_str(), 0, -1, "fonts/font_kv2_modal_title.fnt");
    heading->setPosition(sg::SGPoint(W / 2, E + noteHeight + 196));
    dialog->addChild(heading, 2);
    fadeInNode(heading, 0, 0.3f);
    dialog->setContentSize(sg::SGSize(W, E + noteHeight + 220));
    return dialog;
}

void KVZoneContactDetails::onPurchaseButton(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGNode*>(sender);
    if (item == nullptr) {
        return;
    }
    const int kind = item->getTag();
    int value = 0;
    if (kind == 25 || kind == 27 || kind == kUniversalPardon) {
        auto* carried = dynamic_cast<sg::SGInteger*>(item->getUserObject());
        if (carried == nullptr) {
            return;
        }
        value = carried->getValue();
    }
    purchaseOffer(kind, value);
}

void KVZoneContactDetails::purchaseOffer(int kind, int value)
{
    switch (kind) {
    case kEdict:
        purchaseEdict();
        break;
    case kRank:
        purchaseRank();
        break;
    case kPermit:
        purchasePermit();
        break;
    case kBlackMarket:
        purchaseBlackMarketAccess();
        break;
    case kRecruit:
        purchaseRecruit(contact->getOfferRecruit(), false);
        break;
    case kRecruitOfficer:
        purchaseRecruit(contact->getOfferRecruit(), true);
        break;
    case kRecruitSecond:
        purchaseRecruit(contact->getSecondRecruit(), false);
        break;
    case kRecruitSecondOfficer:
        purchaseRecruit(contact->getSecondRecruit(), true);
        break;
    case kSellIntel:
        openIntelSaleList(1);
        break;
    case kPardon:
        purchasePardon();
        break;
    case kUniversalPardon:
        purchaseUniversalPardon(value);
        break;
    case kSellScientificIntel:
        openIntelSaleList(2);
        break;
    case kBuyEquipment:
        openEquipmentBuyList();
        break;
    case kSellEquipment:
        openEquipmentSellList();
        break;
    case kIntroduction:
        purchaseIntroduction(value);
        break;
    case kRareGoods:
        purchaseRareGoods();
        break;
    case kRecondition:
        purchaseReconditioning(value);
        break;
    case kSalvageRumors:
    case kEconomicRumors:
    case kRecruitRumors:
        purchaseRumor(kind);
        break;
    default:
        break;
    }
    buildServiceList();
}

void KVZoneContactDetails::chargeOffer(int kind, int creditDiscountPercent, int repDiscountPercent, int extraCredits)
{
    KVContactOfferLevels rules = levels();
    int level = rules.currentOfferLevel(kind);
    if (kind == kEdict || kind == kRank || kind == kPermit) {
        ++level;
    }
    level = std::max(level, 1);
    const int rep = reduceBurnByPercent(rules.personalRepCost(kind, level), repDiscountPercent);
    const int credits = rules.creditCost(kind, level);
    int charge = kind == 26 ? 0 : kind == 25 ? std::max(extraCredits, credits) : extraCredits + credits;
    charge = reduceByPercent(charge, creditDiscountPercent);
    if (KV2GameDataModel* data = getGameData()) {
        data->addMoney(-charge);
    }
    contact->setContactRep(contact->getContactRep() - rep);
    gamedb::updateGameContact(*getGameDb(), contact);
}

// ---- Story blocks ----

bool KVZoneContactDetails::runStoryBlock(int blockId, int dueId)
{
    if (blockId == -1) {
        return false;
    }
    CCGGameDb* db = getGameDb();
    if (dueId > 0) {
        // A block a story hook kept due: its codes tested once, as it falls
        // due.
        const std::optional<gamedb::DueBlock> due = gamedb::readGameBlockDue(*db, dueId);
        if (!due.has_value() || !blocktest::dueHolds(*db, *due, storyAsk(blockId, true))) {
            return false;
        }
    } else {
        // The story row's block held when the row was decided; the press
        // judges its bounds again. It is kept due as tested, so that a game
        // made again before it plays has the map ask only its bounds.
        if (blockId != storyRowBlock || !blocktest::boundsHoldNow(*db, storyAsk(blockId, true))) {
            return false;
        }
        gamedb::DueBlock due = storyDue(blockId);
        due.queued = true;
        dueId = gamedb::runUnderSavepoint(*db->getDb(), "block_due",
                                          [db, &due] { return gamedb::insertGameBlockDue(*db, due); });
    }
    sg::SGNode* player =
        KVBlockPlayerOpener::makeDue(this, *db, dueId, blockId, factionStanding, contact, zoneDelegate);
    if (player == nullptr) {
        return false;
    }
    // Once the block has played, the story row is decided again.
    decideStoryRowAgain();
    sg::SGDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(false);
    storyBlockRan = true;
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(player);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
    return true;
}

void KVZoneContactDetails::runStoryBlockSoon(int blockId)
{
    // Settled now and played a moment later: due in the save until the
    // block's own step plays it, so that a game made again before then
    // plays it on the map with this contact.
    CCGGameDb* db = getGameDb();
    const gamedb::DueBlock due = storyDue(blockId);
    pendingStoryDue =
        gamedb::runUnderSavepoint(*db->getDb(), "block_due", [db, &due] { return gamedb::insertGameBlockDue(*db, due); });
    pendingStoryBlock = blockId;
    runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(0.1f),
        sg::SGCallFunc::create(this, callfunc_selector(KVZoneContactDetails::runPendingStoryBlock))));
}

gamedb::DueBlock KVZoneContactDetails::storyDue(int blockId)
{
    gamedb::DueBlock due;
    due.blockId = blockId;
    due.contactId = contact != nullptr ? contact->getId() : 0;
    due.factionId = factionStanding != nullptr ? factionStanding->getFactionId() : -1;
    return due;
}

void KVZoneContactDetails::runPendingStoryBlock()
{
    const int blockId = std::exchange(pendingStoryBlock, -1);
    const int dueId = std::exchange(pendingStoryDue, 0);
    // One that no longer holds, or that nothing can play, is due no more:
    // its row went with its test or its player.
    try {
        runStoryBlock(blockId, dueId);
    } catch (const std::exception& error) {
        sg::SGLog("The due story block %d could not be played: %s", blockId, error.what());
    }
}

// ---- Court missions and the intel sale ----

void KVZoneContactDetails::openCourtMissions()
{
    sg::SGLayer* offers = openMissionOffers(this, this, contact->getId(), regionMap,
                                            dynamic_cast<KVMissionSource*>(zoneDelegate));
    if (offers == nullptr) {
        showNotice("The mission offers are not available.");
        return;
    }
    missionOfferOpen = true;
    hideMainMenuTrio();
    if (screenCloseMenu != nullptr) {
        screenCloseMenu->setVisible(false);
    }
    if (serviceGrid != nullptr) {
        serviceGrid->setTouchEnabled(false);
    }
    closeOfferView();
}

KVELinearLayer* KVZoneContactDetails::buildIntelSaleOffer(int sort)
{
    KVELinearLayer* body = KVELinearLayer::create();
    const float w = static_cast<float>(offerPanelWidth);
    const std::string name = contact->getDisplayName();
    const std::string title = contact->getTitle();
    const char* faction = factionName(contact->getFactionId());
    int kind = 0;
    std::string heading;
    std::string note;
    if (sort == 1) {
        const int records = gamedb::countGameRecord(*getGameDb());
        setOfferTitle("Sell Intel");
        body->addNode(createBodyLabel("Intelligence data has great value in the political, economic, military and "
                                      "personal sphere. We can both help our friends and harm our enemies by selling "
                                      "Intel Records.",
                                      w, -1));
        body->addNode(createBodyLabel(
            formatContactText("By selling secrets to %s, we can earn Credits as well as build positive Reputation "
                              "with both the %s and %s. Intel that is directly related to %s's Conflicts will be "
                              "most valuable, but also any Intel related to %s's linked Contacts will also carry "
                              "great weight. ",
                              name.c_str(), title.c_str(), faction, faction, name.c_str())
                .c_str(),
            w, -1));
        kind = records == 0 ? -kSellIntel : kSellIntel;
        heading = records == 0 ? "No Intel to Sell" : "Sell Intel";
        note = records == 0 ? "We have no Intel Records to sell at this time." : "";
    } else {
        const int records = gamedb::countGameRecordScientific(*getGameDb());
        setOfferTitle("Sell Scientific Intel");
        body->addNode(createBodyLabel("Scientific research and field analysis have great value in the research and "
                                      "advancement of a faction's technologies both on the ground and in the void.",
                                      w, -1));
        body->addNode(createBodyLabel(
            formatContactText("By selling research discoveries and possible avenues of study to %s, we can earn a "
                              "hefty reward in Credits as well as build positive Reputation with both the %s and %s.",
                              name.c_str(), title.c_str(), faction)
                .c_str(),
            w, -1));
        body->addNode(createBodyLabel(
            "However, the sale of Scientific Intel -- which is so regularly distilled from xeno encounters -- has "
            "negative ripple effects through all active Conflicts and may cause further damage to other Contacts and "
            "Factions based on the buyer's Traits.",
            w, -1));
        kind = records == 0 ? -kSellScientificIntel : kSellScientificIntel;
        heading = records == 0 ? "No Scientific Intel to Sell" : "Sell Scientific Intel";
        note = records == 0 ? "We have no Scientific Intel to sell at this time." : "";
    }
    body->addNode(showPurchaseDialog(kind, 0, 0, 0, 0, 0, 0, heading, note));
    return body;
}

void KVZoneContactDetails::openIntelSaleList(int sort)
{
    // No second touch opens a second list before the fade takes over; the
    // fade switches touch on again when it ends.
    sg::SGTouchDispatcher* touches = sg::SGDirector::sharedDirector()->getTouchDispatcher();
    touches->setDispatchEvents(false);
    KVZoneContactDataList* list = KVZoneContactDataList::create(contact->getId(), regionMap, sort);
    if (list == nullptr) {
        touches->setDispatchEvents(true);
        contactSays("I am not buying records today, Captain.");
        return;
    }
    list->setHost(this);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(list);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kPushFade, scene));
}

// ---- The level strip ----

sg::SGNode* KVZoneContactDetails::buildLevelTrack(int kind)
{
    KVContactOfferLevels rules = levels();
    const int cur = rules.currentOfferLevel(kind);
    const int top = contactOfferMaxLevel(kind);
    int first = std::max(cur, 1);
    const int last = std::min(top, first + 4);
    if (first == top) {
        first = std::max(last - 4, 1);
    }
    const int count = last - first + 2;
    const float w = static_cast<float>(static_cast<int>(servicesGridSize.x / static_cast<float>(count)));
    sg::SGNode* track = sg::SGNode::create();
    track->setContentSize(sg::SGSize(servicesBodySize.x, 250));
    for (const char* frame : {"contact_service_enabled.png", serviceOfferIcon(kind)}) {
        if (sg::SGSprite* s = sg::SGSprite::createWithSpriteFrameName(frame)) {
            s->setPosition(sg::SGPoint(50, 130));
            track->addChild(s, 1);
        }
    }
    float progress = 0;
    bool partial = true;
    for (int level = first; level <= last; ++level) {
        const int state = rules.offerAvailability(kind, level);
        const bool owned = level > 0 && level == cur;
        const char* frame = "contact_service_disabled.png";
        if (owned) {
            frame = "contact_service_owned.png";
            progress += 1;
        } else if (state == KVContactOfferLevels::kAvailable) {
            frame = "contact_service_enabled.png";
            progress += 1;
        } else if (state == KVContactOfferLevels::kAboveZone || state == KVContactOfferLevels::kAboveContact) {
            frame = "contact_service_impossible.png";
        }
        if (!owned && state != KVContactOfferLevels::kAvailable) {
            if (partial && (state == KVContactOfferLevels::kLacksEffectiveRep ||
                            state == KVContactOfferLevels::kLacksInfluence ||
                            state == KVContactOfferLevels::kLacksPersonalRep)) {
                float have = 0;
                float need = 0;
                float needBefore = 0;
                if (state == KVContactOfferLevels::kLacksEffectiveRep) {
                    have = static_cast<float>(effectiveRep);
                    need = static_cast<float>(rules.repRequired(kind, level));
                    needBefore = static_cast<float>(rules.repRequired(kind, level - 1));
                } else if (state == KVContactOfferLevels::kLacksInfluence) {
                    have = static_cast<float>(contact->getInfluenceScore());
                    need = static_cast<float>(rules.influenceRequired(kind, level));
                    needBefore = static_cast<float>(rules.influenceRequired(kind, level - 1));
                } else {
                    have = static_cast<float>(contact->getContactRep());
                    need = static_cast<float>(rules.personalRepCost(kind, level));
                    needBefore = static_cast<float>(rules.personalRepCost(kind, level - 1));
                }
                const float share = need != needBefore ? (have - needBefore) / (need - needBefore) : 0.0f;
                progress += std::max(share, 58.0f / w);
            }
            partial = false;
        }
        const float x = 60 + w * static_cast<float>(level - first + 1);
        sg::SGSprite* tile = sg::SGSprite::createWithSpriteFrameName(frame);
        if (tile == nullptr) {
            continue;
        }
        tile->setPosition(sg::SGPoint(x, 130));
        track->addChild(tile, 1);
        if (owned) {
            if (sg::SGSprite* glow = sg::SGSprite::createWithSpriteFrameName("tile_highlight.png")) {
                glow->setScale(0.9f);
                glow->setPosition(sg::SGPoint(x, 130));
                track->addChild(glow, -1);
                glow->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
                    sg::SGEaseIn::create(sg::SGRotateBy::create(1.25f, 540, 540), 2), sg::SGDelayTime::create(1.2f))));
            }
        }
        const sg::SGSize ts = tile->getContentSize();
        const int shown = kind == kRecruit && regionMap != nullptr && regionMap->getTurnProcessor() != nullptr
                              ? level + regionMap->getTurnProcessor()->getStoryProgress()
                              : level;
        sg::SGLabelBMFont* number =
            createLabel(formatContactText("%d", shown).c_str(), 0, -1, "fonts/font_kv2_modal_title.fnt");
        number->setScale(1.3f);
        number->setPosition(sg::SGPoint(ts.width / 2, ts.height / 2));
        tile->addChild(number);
        const bool even = level % 2 == 0;
        sg::SGLabelBMFont* name =
            createLabel(rules.offerLevelText(kind, level).c_str(), 0, -1, "fonts/font_kv2_table4_title.fnt");
        name->setPosition(sg::SGPoint(ts.width / 2, even ? ts.height + 28 : -4));
        tile->addChild(name);
        sg::SGLabelBMFont* stateLine =
            createLabel(rules.offerStateText(kind, level, state).c_str(), 0, -1, "fonts/kv2_body_small_blue.fnt");
        stateLine->setAnchorPoint(sg::SGPoint(0.5f, 1));
        stateLine->setPosition(sg::SGPoint(ts.width / 2, even ? ts.height + 13 : -20));
        tile->addChild(stateLine);
        if (!owned && state > 0) {
            name->setOpacity(128);
            if (state >= KVContactOfferLevels::kAboveMax) {
                number->setOpacity(128);
            }
        }
    }
    const float barWidth = static_cast<float>(last == top ? count - 1 : count) * w;
    if (auto* border = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_progress_border.png")) {
        border->setContentSize(sg::SGSize(barWidth, 6));
        border->setAnchorPoint(sg::SGPoint(0, 0.5f));
        border->setPosition(sg::SGPoint(50, 130));
        track->addChild(border, -1, 10);
    }
    if (auto* bar = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_progress_blue.png")) {
        bar->setCapInsets(sg::SGRect(11, 11, 1, 2));
        bar->setContentSize(sg::SGSize(std::max(w * progress, 1.0f), 24));
        bar->setAnchorPoint(sg::SGPoint(0, 0.5f));
        bar->setPosition(sg::SGPoint(50, 130));
        track->addChild(bar, 0, 10);
    }
    if (last < top) {
        if (sg::SGSprite* next = sg::SGSprite::createWithSpriteFrameName("contact_service_next.png")) {
            next->setAnchorPoint(sg::SGPoint(0, 0.5f));
            next->setPosition(sg::SGPoint(servicesGridSize.x - 75, 130));
            track->addChild(next, 1);
        }
    }
    return track;
}
