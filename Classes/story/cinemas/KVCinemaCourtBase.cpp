/*
 * Shows a hub of contacts to visit, where a tap reports the contact's story block to the delegate
 * and pops the scene. The contacts come from a table whose entries are resolved through block
 * groups to the first block whose preconditions pass, or from a kept list that skips the choosing.
 * They are stored in m_members as table items, which buildHub turns into a left and a right menu.
 * Closing sets m_leaving, which the tap and exit handlers rely on to ignore further input, so the
 * delegate has to be told before the court closes.
 */
#include "story/cinemas/KVCinemaCourtBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/story/KVEBlock2Model.h"
#include "models/story/KVEBlockGroupModel.h"
#include "models/story/KVEGameStateModel.h"
#include "rules/KVFactionTexts.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVBlockEngine.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KVEStoryBoxDelegates.h"

using sg::SGPoint;

namespace {

// Gathers the filled slots in slot order and drops those of 0 or less: slots 0, 5031, 0, 5040 give
// 5031, 5040. The order matters, because resolveMemberBlock takes the first block that passes.
std::vector<int> groupMembers(KVEBlockGroupModel* group)
{
    const int ids[] = {group->getBlock1(),  group->getBlock2(),  group->getBlock3(),  group->getBlock4(),
                       group->getBlock5(),  group->getBlock6(),  group->getBlock7(),  group->getBlock8(),
                       group->getBlock9(),  group->getBlock10(), group->getBlock11(), group->getBlock12(),
                       group->getBlock13(), group->getBlock14()};
    std::vector<int> members;
    for (int id : ids) {
        if (id > 0) {
            members.push_back(id);
        }
    }
    return members;
}

// Stands for "no block" with id -1 in place of null, so the caller of resolveMemberBlock can test
// the id without a null check.
KVEBlock2Model* emptyBlock()
{
    KVEBlock2Model* none = KVEBlock2Model::create();
    none->setId(-1);
    return none;
}

// The frame stands this far out from the picture it is drawn round: on
// the sides and at the top, and below, where the member's name is written.
constexpr float kFrameSide = 16.0f;
constexpr float kFrameFoot = 42.0f;

// A portrait face of a member item: the picture at its own size (a
// contact's picture is the size of the frame's inside), its frame, the name
// and the topic on their box.
sg::SGNode* memberFace(KVLayer& court, KVEGenericTableItem* member, bool mirrored, uint8_t opacity)
{
    sg::SGSprite* frame = sg::SGSprite::createWithSpriteFrameName("ui_blockplayer_dialogbox.png");
    sg::SGSprite* picture = sg::SGSprite::create(member->getIcon().c_str());
    sg::SGSize inside(192, 256);
    if (picture != nullptr) {
        inside = picture->getContentSize();
    } else if (frame != nullptr) {
        const sg::SGSize outside = frame->getContentSize();
        // Works back from the frame when the picture cannot be loaded: a frame of 224 by 314
        // leaves 192 by 256, after 16 on both sides and at the top and 42 below.
        inside = sg::SGSize(outside.width - 2 * kFrameSide, outside.height - kFrameSide - kFrameFoot);
    }
    sg::SGSprite* face = sg::SGSprite::create();
    // The face has the size of the picture alone, so the menu's spacing and touch area leave out
    // the frame's overhang and the text below.
    face->setContentSize(inside);
    face->setOpacity(opacity);
    if (picture != nullptr) {
        picture->setAnchorPoint(SGPoint(0.0f, 0.0f));
        picture->setPosition(SGPoint(0.0f, 0.0f));
        picture->setOpacity(opacity);
        face->addChild(picture);
    }
    if (frame != nullptr) {
        frame->setAnchorPoint(SGPoint(0.0f, 0.0f));
        // Shifted left and down by the margins, so the frame's opening falls on the picture, whose
        // corner is at 0, 0.
        frame->setPosition(SGPoint(-kFrameSide, -kFrameFoot));
        frame->setFlipX(mirrored);
        frame->setOpacity(opacity);
        face->addChild(frame);
    }
    sg::SGLabelBMFont* name = court.createLabel(member->getTitle().c_str(), 300, -1, "fonts/kv2_body_yellow.fnt");
    name->setAnchorPoint(SGPoint(0.5f, 0.0f));
    name->setPosition(SGPoint(200.0f, -36.0f));
    name->setOpacity(opacity);
    face->addChild(name, 12);
    sg::SGLabelBMFont* topic = court.createLabel(member->getBody().c_str(), 300, -1, "fonts/font_kv2_modal_title.fnt");
    topic->setAnchorPoint(SGPoint(0.5f, 1.0f));
    topic->setPosition(SGPoint(200.0f, -66.0f));
    topic->setOpacity(opacity);
    face->addChild(topic, 12);
    auto* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_blockplayer_textbg.png",
                                                                         sg::SGRect(20, 20, 237, 89));
    if (box != nullptr) {
        box->setAnchorPoint(SGPoint(0.5f, 1.0f));
        box->setPosition(SGPoint(200.0f, -46.0f));
        // Grows with the wrapped topic: a text 60 high gets a box 100 high. The box starts at -46
        // and the topic at -66, which leaves 20 above the text and 20 below it.
        box->setContentSize(sg::SGSize(320.0f, topic->getContentSize().height + 40.0f));
        box->setOpacity(opacity);
        face->addChild(box, -1);
    }
    return face;
}

}  // namespace

KVCinemaCourtBase::~KVCinemaCourtBase()
{
    // Setting null gives up the hold on both arrays.
    setMembers(nullptr);
    keepMembers(nullptr);
}

void KVCinemaCourtBase::keepMembers(sg::SGArray* kept) { retainMember(m_kept, kept); }

void KVCinemaCourtBase::setMembers(sg::SGArray* members) { retainMember(m_members, members); }

// One or two members stand at full size; from three on, a fifth of the width is shared out against
// a nominal 400. A width of 1600 gives 320 / 400 = 0.8, and from 2000 upwards the scale stays at
// 1. The division by 5 is in whole numbers.
float KVCinemaCourtBase::memberScale(int members, int width)
{
    if (members <= 2) {
        return 1.0f;
    }
    return std::min(1.0f, static_cast<float>(width / 5) / 400.0f);
}

bool KVCinemaCourtBase::initCourt(int, KVMapGameActivity* host)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    // Has to exist before fillMembers runs, which appends to it without a null check.
    setMembers(sg::SGArray::create());
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    if (host != nullptr) {
        setGameDb(host->getGameDb());
        setCoreDb(host->getCoreDb());
        setDataDb(host->getDataDb());
        setActiveGame(host->getActiveGame());
        setGameData(host->getGameData());
        setRegionMap(host->getRegionMap());
    }
    const float w = size.width;
    sg::SGLabelBMFont* watch =
        createLabel("<Remember, in a court, everyone is watching>", w, -1, "fonts/kv2_body_small_white.fnt");
    watch->setAnchorPoint(SGPoint(0.5f, 0.5f));
    watch->setPosition(SGPoint(static_cast<float>(layerWidth / 2), 82.0f));
    addChild(watch, 10);
    KVRegionMap* map = getRegionMap();
    // Takes the place of the map's key labels when there is no region map, so the menu is still
    // built, with no labels.
    static const std::map<int, std::string> noKeys;
    addMainMenuTrio(true, true, true, kitAction(KitAction::ShipStatus), menu_selector(KVCinemaCourtBase::onBack),
                    menu_selector(KVCinemaCourtBase::onReturn), map != nullptr ? map->keyLabels() : noKeys,
                    menu_selector(KVCinemaCourtBase::onReturnToMap));
    sg::SGLabelBMFont* hint = createLabel("<Click to visit a contact>", w, -1, "fonts/kv2_body_small_blue.fnt");
    hint->setAnchorPoint(SGPoint(0.5f, 0.5f));
    hint->setPosition(SGPoint(static_cast<float>(layerWidth / 2), 42.0f));
    addChild(hint, 10);
    // Must run before buildHub, which reads both the member list and the banner's faction set
    // here.
    fillMembers();
    buildHub();
    return true;
}

void KVCinemaCourtBase::fillMembers()
{
    // Placeholders of a court that sets none of its own: each stands for
    // block 5030 as it is, with no topic and nothing resolved.
    KVRegionMap* map = getRegionMap();
    KVMapShipSprite* ship = map != nullptr ? map->getShipFigure() : nullptr;
    KVEGameCharacterModel* captain = ship != nullptr ? ship->getCaptain() : nullptr;
    // Falls back to faction 0 when the map, the ship or the captain is missing.
    m_bannerFactionId = captain != nullptr ? captain->getFactionId() : 0;
    const std::pair<const char*, const char*> placeholders[] = {{"dialogs/contact_1.jpg", "Prince Nobody"},
                                                                {"dialogs/contact_2.jpg", "Prince Nobody 2"},
                                                                {"dialogs/contact_1.jpg", "Prince Nobody 3"},
                                                                {"dialogs/contact_2.jpg", "Prince Nobody 4"}};
    for (const auto& [portrait, name] : placeholders) {
        KVEGenericTableItem* item = KVEGenericTableItem::create();
        // The block id: buildHub copies it onto the menu item, and a tap sends it to the delegate.
        item->setValue1(5030);
        item->setBody("");
        item->setTitle(name);
        item->setIcon(portrait);
        m_members->addObject(item);
    }
}

// Appends to m_members without clearing it, in table order, and that order decides which side a
// contact stands on. The banner's faction is set ahead of the kept list's early return, so it is
// right on a second showing too.
void KVCinemaCourtBase::fillFrom(const std::vector<Member>& table)
{
    KVRegionMap* map = getRegionMap();
    KVMapShipSprite* ship = map != nullptr ? map->getShipFigure() : nullptr;
    KVEGameCharacterModel* captain = ship != nullptr ? ship->getCaptain() : nullptr;
    m_bannerFactionId = captain != nullptr ? captain->getFactionId() : 0;
    if (m_kept != nullptr) {
        // Shown before and kept: neither chosen nor resolved again.
        m_members->addObjectsFromArray(m_kept);
        return;
    }
    CCGGameDb* db = getGameDb();
    for (const Member& member : table) {
        // A presence state of 0 sets no condition. Any other needs a row in the game database,
        // where id -1 means none was found; without a database such a member is left out.
        if (member.presenceState != 0 && (db == nullptr || db->readGameState(member.presenceState)->getId() == -1)) {
            continue;
        }
        KVEBlock2Model* block = resolveMemberBlock(member.memberBlock);
        // A contact with nothing to offer at present is left out of the court altogether, not
        // shown disabled.
        if (block->getId() == -1) {
            continue;
        }
        KVEGenericTableItem* item = KVEGenericTableItem::create();
        // Id and topic come from the resolved block, not from the table's entry: if entry 5030
        // resolves to block 5034, the tap reports 5034 and the face shows that block's name.
        item->setValue1(block->getId());
        item->setBody(block->getBlockName());
        item->setTitle(member.name);
        item->setIcon(member.portrait);
        m_members->addObject(item);
    }
}

// Accepts a null or id -1 block and answers false, so the result of a read can be passed straight
// in. It also answers false without a region map, story delegate or game database, and fillFrom
// then adds no members from its table.
bool KVCinemaCourtBase::passes(KVEBlock2Model* block)
{
    KVRegionMap* map = getRegionMap();
    KV2BlockEngineDelegate* story = map != nullptr ? map->getBlockEngineDelegate() : nullptr;
    if (block == nullptr || block->getId() == -1 || story == nullptr || getGameDb() == nullptr) {
        return false;
    }
    return checkBlockPreconditions(block, getGameData(), getGameDb(), story, nullptr, nullptr);
}

// Turns a contact's group block into the one block to play. The block must pass its own
// preconditions and be a group event; its members are then tried in slot order and the first that
// passes is returned. If slots hold 5031 and 5032 and only 5032 passes, the result is 5032.
// Failure at any step gives the id -1 block, never null.
KVEBlock2Model* KVCinemaCourtBase::resolveMemberBlock(int blockId)
{
    CCGDataDb* data = getDataDb();
    if (data == nullptr) {
        return emptyBlock();
    }
    KVEBlock2Model* block = data->readBlock2(blockId);
    if (!passes(block)) {
        return emptyBlock();
    }
    const std::string type = block->getEventType();
    const bool nested = type == "BlockGroupEventNested";
    if (type != "BlockGroupEvent" && !nested) {
        return emptyBlock();
    }
    KVEBlockGroupModel* group = data->readBlockGroup(block->getEventId());
    // A group with a nonzero run-multiple value is turned down here, since a contact stands for a
    // single block.
    if (group == nullptr || group->getId() == -1 || group->getRunMultiple() != 0) {
        return emptyBlock();
    }
    for (int memberId : groupMembers(group)) {
        KVEBlock2Model* member = data->readBlock2(memberId);
        if (!passes(member)) {
            continue;
        }
        // Only a nested group has its member groups opened, and only one level down; in a plain
        // group a passing member is returned as it is, whatever its type.
        if (nested && member->getEventType() == "BlockGroupEvent") {
            KVEBlockGroupModel* inner = data->readBlockGroup(member->getEventId());
            if (inner == nullptr || inner->getId() == -1) {
                continue;
            }
            for (int innerId : groupMembers(inner)) {
                KVEBlock2Model* candidate = data->readBlock2(innerId);
                if (passes(candidate)) {
                    return candidate;
                }
            }
            // The inner group passed but none of its blocks did, so the search goes on with the
            // outer group's next slot.
            continue;
        }
        return member;
    }
    return emptyBlock();
}

void KVCinemaCourtBase::buildHub()
{
    const int w = layerWidth;
    const int h = layerHeight;
    CCGTextWriterWidget* title = CCGTextWriterWidget::create(SGPoint(0.0f, 0.0f), 0);
    if (title != nullptr) {
        title->setAnchorPoint(SGPoint(0.5f, 0.0f));
        title->setPosition(SGPoint(static_cast<float>(w / 2), static_cast<float>(h / 2 + 300)));
        title->setScale(1.5f);
        title->setRemovedWhenDone(false);
        addChild(title, 100);
        title->writeText(m_title);
    }
    addFittedSprite(getContentSize(), this, -1, m_backgroundPath);
    addMenuBorders(getContentSize(), this);
    // The banner is optional: when no sprite can be made for the faction's image, the hub is built
    // without it.
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(factionBannerImage(m_bannerFactionId))) {
        banner->setAnchorPoint(SGPoint(0.5f, 0.5f));
        banner->setPosition(SGPoint(static_cast<float>(w / 2), static_cast<float>(h / 2 + 116)));
        banner->setScale(1.2f);
        addChild(banner, 5);
    }
    const int count = static_cast<int>(m_members->count());
    const float m = memberScale(count, w);
    sg::SGArray* left = sg::SGArray::create();
    sg::SGArray* right = sg::SGArray::create();
    for (int i = 0; i < count; ++i) {
        auto* member = static_cast<KVEGenericTableItem*>(m_members->objectAtIndex(static_cast<unsigned>(i)));
        // Members alternate between the sides: of five, numbers 0, 2 and 4 go left and 1 and 3 go
        // right. The left ones also get the mirrored frame.
        const bool even = i % 2 == 0;
        sg::SGNode* normal = memberFace(*this, member, even, 255);
        // The pressed look is a second full face at about half opacity. It has to be built
        // separately, because a node can have only one parent.
        sg::SGNode* selected = memberFace(*this, member, even, 128);
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(normal, selected, normal, this,
                                                                  menu_selector(KVCinemaCourtBase::onMemberTapped));
        item->setScale(m);
        // Carries the block id with the item, so onMemberTapped needs no lookup in m_members, only
        // this same integer type.
        item->setUserObject(sg::SGInteger::create(member->getValue1()));
        (even ? left : right)->addObject(item);
    }
    if (left->count() > 0) {
        sg::SGMenu* menu = sg::SGMenu::createWithArray(left);
        menu->alignItemsHorizontallyWithPadding(30.0f);
        // The two menus lie symmetrically about the middle: with a width of 1600 and a scale of
        // 0.8, the left centre is 400 - 40 = 360 and the right one 1200 + 40 = 1240.
        menu->setPosition(SGPoint(static_cast<float>(w / 4) - 50.0f * m, static_cast<float>(h / 2)));
        addChild(menu, kMemberMenuZ);
    }
    if (right->count() > 0) {
        sg::SGMenu* menu = sg::SGMenu::createWithArray(right);
        menu->alignItemsHorizontallyWithPadding(30.0f);
        menu->setPosition(SGPoint(static_cast<float>(3 * w / 4) + 50.0f * m, static_cast<float>(h / 2)));
        addChild(menu, kMemberMenuZ);
    }
}

void KVCinemaCourtBase::onMemberTapped(sg::SGObject* sender)
{
    if (m_leaving) {
        return;
    }
    setInputEnabled(false);
    auto* item = dynamic_cast<sg::SGNode*>(sender);
    auto* blockId = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (blockId == nullptr) {
        return;
    }
    // The choice is reported before closing, and tellLeft is not called on this path, so this
    // handler does not also report the court as closed without a choice.
    if (m_delegate != nullptr) {
        m_delegate->selectBlockBoxChose(blockId->getValue());
    }
    closeCourt();
}

// The first call wins: a second one during the fade would pop the scene beneath the court as well.
void KVCinemaCourtBase::closeCourt()
{
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kCloseFade);
}

// Tells the delegate that the player left without choosing. It must be called ahead of closeCourt,
// which sets m_leaving and so would silence it.
void KVCinemaCourtBase::tellLeft()
{
    if (!m_leaving && m_delegate != nullptr) {
        m_delegate->selectBlockBoxClosed();
    }
}

void KVCinemaCourtBase::onBack(sg::SGObject*)
{
    // Only the sound needs a test of its own here; tellLeft and closeCourt check m_leaving
    // themselves.
    if (!m_leaving) {
        playSoundEffect(1, false);
    }
    tellLeft();
    closeCourt();
}

void KVCinemaCourtBase::onReturn(sg::SGObject* sender)
{
    if (m_leaving) {
        return;
    }
    // Told first: the returns pop past the block player, or may, and it
    // then never comes back to learn it.
    tellLeft();
    returnToOrbit();
}

void KVCinemaCourtBase::onReturnToMap(sg::SGObject* sender)
{
    if (m_leaving) {
        return;
    }
    // The same order as in onReturn: the delegate hears of the leaving before the scenes are
    // unwound.
    tellLeft();
    returnToQuadrant();
}

void KVCinemaCourtBase::keyBackClicked()
{
    // Pressing back again during the fade does nothing, because both calls stop at m_leaving.
    tellLeft();
    closeCourt();
}

void KVCinemaCourtBase::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // The back key is listened for only from the end of the entering transition to the start of
    // the leaving one, so it cannot close a court that is still fading in.
    setKeypadEnabled(true);
}

void KVCinemaCourtBase::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeypadEnabled(false);
}
