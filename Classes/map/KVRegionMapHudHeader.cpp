/*
 * Builds the quadrant header at the top of the region map HUD, keeps it up to date, and plays
 * short effects over the map: banners, the contact ship and particles. buildHeader creates the
 * labels, faction banner and hovers once; after that refreshHud changes them in place, taking new
 * figures from the map through the delegate. Callers set dirty flags and then call refreshHud,
 * which redraws the marked parts and clears its own flags. refreshDate and refreshAll are
 * ready-made pairings of flags and refresh. The hud bar, the container and the particle pool must
 * exist before these methods run, since they are used without a null test.
 */
#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveTo.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGScaleTo.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/gamedb/Dialogue.h"
#include "db/gamedb/Missions.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "hud/KVHudBarRules.h"
#include "hud/KVHudBarkBox.h"
#include "host/KVMapOverlayDelegate.h"
#include "state/KVMapShipSprite.h"
#include "host/KVRegionMap.h"
#include "map/KVRegionMapHud.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "hud/KVHudEventList.h"
#include "particles/SGParticleSystemQuad.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVRumorTexts.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KV2HoverLayer.h"
#include "models/KVEGenericTableItem.h"
#include "ui/KVHover.h"
#include "ui/KVHoverDate.h"
#include "ui/KVHoverLateBindFaction.h"

namespace {
// Marks the hover on the faction banner, so that refreshHud can remove that one and leave the
// hovers of the other labels registered.
constexpr int kHudFactionHoverTag = 1;

// A snapshot of what the header shows, read afresh from the map for each build or refresh. The
// defaults stand for whatever the map cannot supply.
struct HudQuadrantFigures {
    std::string name;
    int factionId = 0;
    int danger = 0;
    int reputation = 0;
};

// Each part is looked up on its own, so a missing quadrant, region or rank leaves only its own
// field at the default. A null map gives an empty name and zeros.
HudQuadrantFigures hudQuadrantFigures(KVRegionMap* map)
{
    HudQuadrantFigures f;
    if (map == nullptr) {
        return f;
    }
    if (KVEMapQuadrantModel* quadrant = map->getCurrentQuadrant()) {
        f.name = quadrant->getName();
    }
    // The faction id comes from the map, not from the quadrant model, and it also picks the rank
    // below, so the banner and the reputation always speak of the same faction.
    f.factionId = map->localFactionId();
    if (KVERegionModel* region = map->getRegion()) {
        // Danger is the sum of the region's lowest and highest level, not their average: levels 3
        // and 5 show as 8.
        f.danger = region->getMinLevel() + region->getMaxLevel();
    }
    if (KVECharacterRankModel* rank = map->getCharacterRank(f.factionId)) {
        f.reputation = rank->getRep();
    }
    return f;
}

// buildHeader and refreshHud both take the frame name from here, so a refreshed banner comes from
// the same small set as the first one.
std::string hudSmallBanner(int factionId) { return std::string("small_") + factionBannerImage(factionId); }

// Without a map or game data the turn is 0, and the date label then shows whatever date turn 0
// formats to.
int hudTurn(KVRegionMap* map)
{
    KV2GameDataModel* game = map != nullptr ? map->getGameData() : nullptr;
    return game != nullptr ? game->getTurn() : 0;
}

int hudMoney(KVRegionMap* map)
{
    KV2GameDataModel* game = map != nullptr ? map->getGameData() : nullptr;
    return game != nullptr ? game->getMoney() : 0;
}

// Lets callers pass the result of a create call straight in: if the layer, the trigger or the
// hover is null, nothing is registered.
void hudRegister(KV2HoverLayer* layer, sg::SGNode* trigger, sg::SGNode* hover)
{
    if (layer != nullptr && trigger != nullptr && hover != nullptr) {
        layer->addHover(trigger, hover);
    }
}

sg::SGLabelBMFont* hudHeaderLabel(const std::string& text, const char* font)
{
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), font);
    if (label != nullptr) {
        // Anchored at the top centre, so a label hangs down from its y and grows evenly to both
        // sides when its text changes length.
        label->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
    }
    return label;
}
}  // namespace

// Must run once. The event list and the bark box are guarded against a second call, but the
// labels, plate and banner are not, and would be added again on top of the first set.
void KVRegionMapHud::buildHeader()
{
    if (eventList == nullptr && delegate != nullptr) {
        eventList = KVHudEventList::create(delegate);
        if (eventList != nullptr) {
            eventList->setHostIsRegionMap(true);
            eventList->setPosition(sg::SGPoint(0.0f, 0.0f));
            container->addChild(eventList, 22);
        }
    }
    // Stands outside the creation block, so a list that already existed is refreshed as well.
    if (eventList != nullptr) {
        eventList->refresh();
    }
    if (barkBox == nullptr) {
        sg::SGNode* node = nullptr;
        // The maker returns the box and hands back its node separately: the HUD talks to the box,
        // but it is the node that joins the scene tree.
        barkBox = KVHudBarkBox::make(1, delegate, &node);
        if (barkBox != nullptr) {
            // The cast gives null when the map does not implement the overlay interface, or when
            // there is no map.
            barkBox->setOverlayDelegate(dynamic_cast<KVMapOverlayDelegate*>(delegate));
            addChild(node, 26);
        }
    }
    const HudQuadrantFigures q = hudQuadrantFigures(delegate);
    const float w = static_cast<float>(winWidth);
    const float h = static_cast<float>(winHeight);
    const int c = winWidth / 2;

    auto* plate = sg::extension::SGScale9Sprite::createWithSpriteFrameName("main_hud_header.png",
                                                                           sg::SGRect(160.0f, 20.0f, 10.0f, 10.0f));
    quadrantNameLabel = hudHeaderLabel(q.name, kOptionTitleFont);
    int nameWidth = 0;
    if (quadrantNameLabel != nullptr) {
        // The name's width drives the whole layout: the plate, reputation, danger and banner are
        // all placed from it, so the label has to be made first.
        nameWidth = static_cast<int>(quadrantNameLabel->getContentSize().width);
        quadrantNameLabel->setPosition(sg::SGPoint(static_cast<float>(c), h));
        container->addChild(quadrantNameLabel, 25);
        hudRegister(hoverLayer, quadrantNameLabel,
                    KVHover::create(0, "Quadrant Name",
                                    "Each Quadrant was named by the Velmorrans who first colonized the worlds there. "
                                    "The great exodus scattered our people to the stars and it was not until the "
                                    "discovery of the hyperwarp drive that the factions were reunited.",
                                    "", ""));
    }
    float plateWidth = 0.0f;
    if (plate != nullptr) {
        // The plate stretches with the name and adds 348 for the figures at its sides. With a
        // window 1280 wide and a name 200 wide, the plate is 548 wide and runs from 366 to 914;
        // reputation is then centred at 410, the banner at 463 and danger at 872.
        plate->setContentSize(sg::SGSize(static_cast<float>(nameWidth + 348), plate->getOriginalSize().height));
        plateWidth = plate->getContentSize().width;
        plate->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        plate->setPosition(sg::SGPoint(static_cast<float>(c), h));
        container->addChild(plate, 24);
    }
    // The plate's left edge, 366 in the example above. Without a plate the width stays 0 and this
    // falls on the middle of the window. It has to be set before the bar builds its warnings,
    // which take it as an argument.
    headerLeft = static_cast<int>((w - plateWidth) * 0.5f);

    hudBar->setDelegate(delegate);
    hudBar->buildWarnings(headerLeft);
    hudBar->buildFooter(0, hudMoney(delegate));
    // The callbacks are matched to the menu by position alone, and all have the same signature, so
    // swapping two would still compile but open the wrong screen. They are called on this HUD,
    // passed as the target.
    hudBar->buildMenuPanel(menu_selector(KVRegionMapHud::onKnownContacts),
                           menu_selector(KVRegionMapHud::onCurrentMissions),
                           menu_selector(KVRegionMapHud::onFactionPolitics),
                           menu_selector(KVRegionMapHud::onKnownRumors), menu_selector(KVRegionMapHud::onZuzaAtlas),
                           menu_selector(KVRegionMapHud::onGalacticMap), menu_selector(KVRegionMapHud::onCrewManifest),
                           menu_selector(KVRegionMapHud::onConsult), false, this,
                           delegate != nullptr ? delegate->keyLabels() : std::map<int, std::string>());

    const int half = nameWidth / 2;
    // Starts empty; refreshHud fills in the text, so the date appears only after the first
    // refresh.
    dateLabel = hudHeaderLabel("", kSmallBlueFont);
    if (dateLabel != nullptr) {
        dateLabel->setPosition(sg::SGPoint(static_cast<float>(c), h - 26.0f));
        container->addChild(dateLabel, 24);
        hudRegister(hoverLayer, dateLabel, KVHoverDate::create(delegate));
    }
    reputationLabel = hudHeaderLabel(hudbar::signedFigure(q.reputation), kYellowFont);
    if (reputationLabel != nullptr) {
        reputationLabel->setPosition(sg::SGPoint(static_cast<float>(c - half - 130), h - 1.0f));
        container->addChild(reputationLabel, 24);
        hudRegister(hoverLayer, reputationLabel,
                    KVHover::create(0, "Quadrant Reputation",
                                    "Our Reputation with the quadrant's owner determines how easily we can operate in "
                                    "this quadrant. If our Reputation is too low, we may have problems buying fuel "
                                    "and avoiding military patrols.",
                                    "", ""));
    }
    dangerLabel = hudHeaderLabel(std::to_string(q.danger), kYellowFont);
    if (dangerLabel != nullptr) {
        dangerLabel->setPosition(sg::SGPoint(static_cast<float>(c + half + 132), h - 1.0f));
        container->addChild(dangerLabel, 24);
        hudRegister(hoverLayer, dangerLabel,
                    KVHover::create(0, "Quadrant Danger",
                                    "The danger level of this quadrant determines how safely we can travel, orbit and "
                                    "explore in this Quadrant. If the danger level is too high, we risk accidents, "
                                    "ship damage and crew injuries operating here.",
                                    "", ""));
    }
    factionBanner = sg::SGSprite::createWithSpriteFrameName(hudSmallBanner(q.factionId).c_str());
    if (factionBanner != nullptr) {
        factionBanner->setPosition(sg::SGPoint(static_cast<float>(c - half - 77), h - 4.0f));
        factionBanner->setScale(0.75f);
        factionBanner->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        container->addChild(factionBanner, 24);
        if (KVHoverLateBindFaction* hover = KVHoverLateBindFaction::create(q.factionId, delegate)) {
            hover->setHoverTag(kHudFactionHoverTag);
            hudRegister(hoverLayer, factionBanner, hover);
        }
    }
}

// Brings the header and bar in line with the map. The date text, crew highlight and status line
// are redone on every call; the footer, quadrant and reputation only when their flags are set.
void KVRegionMapHud::refreshHud()
{
    if (dateLabel != nullptr) {
        dateLabel->setString((std::string("Date: ") + formatGameDate(hudTurn(delegate))).c_str());
    }
    // Either flag rebuilds the footer, which carries the money. allDirty does no more than this
    // here: it does not imply the quadrant or the reputation, which need their own flags.
    if (dateDirty || allDirty) {
        hudBar->buildFooter(0, hudMoney(delegate));
        dateDirty = false;
        allDirty = false;
    }
    const HudQuadrantFigures q = hudQuadrantFigures(delegate);
    if (quadrantDirty) {
        quadrantDirty = false;
        if (factionBanner != nullptr) {
            // When the frame is not in the cache, the banner keeps its previous picture.
            if (sg::SGSpriteFrame* frame = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                    hudSmallBanner(q.factionId).c_str())) {
                factionBanner->setDisplayFrame(frame);
            }
        }
        if (quadrantNameLabel != nullptr) {
            quadrantNameLabel->setString(q.name.c_str());
        }
        if (dangerLabel != nullptr) {
            dangerLabel->setString(std::to_string(q.danger).c_str());
        }
        if (hoverLayer != nullptr && factionBanner != nullptr) {
            // The old hover was made for the previous faction id, so it goes before the new one is
            // added; otherwise both would be registered on the same banner.
            hoverLayer->removeHoversWithTag(kHudFactionHoverTag);
            if (KVHoverLateBindFaction* hover = KVHoverLateBindFaction::create(q.factionId, delegate)) {
                hover->setHoverTag(kHudFactionHoverTag);
                hoverLayer->addHover(factionBanner, hover);
            }
        }
    }
    if (reputationDirty) {
        if (reputationLabel != nullptr) {
            reputationLabel->setString(hudbar::signedFigure(q.reputation).c_str());
        }
        reputationDirty = false;
    }
    KVMapShipSprite* ship = delegate != nullptr ? delegate->getShipFigure() : nullptr;
    if (sg::SGNode* crew = hudBar->getCrewHighlight()) {
        // The crew highlight shows only while the map has a ship figure with at least one crew
        // member counted as ready for a level.
        crew->setVisible(ship != nullptr && ship->getLevelReadyCount() > 0);
    }
    hudBar->buildStatusLine();
}

void KVRegionMapHud::refreshDate()
{
    // Flags go up before refreshHud, which reads them. dateDirty also redraws the money, as both
    // hang on the footer rebuild.
    dateDirty = true;
    hudBar->setFuelDirty(true);
    refreshHud();
}

void KVRegionMapHud::refreshAll()
{
    // The header names the quadrant the game record puts the ship in: after a
    // jump or an arrival it is another one.
    quadrantDirty = true;
    // Every flag is raised separately because refreshHud tests them one by one.
    reputationDirty = true;
    dateDirty = true;
    allDirty = true;
    hudBar->setCaptainHealthDirty(true);
    hudBar->setHullDirty(true);
    hudBar->setFuelDirty(true);
    refreshHud();
    CCGGameDb* db = delegate != nullptr ? delegate->getGameDb() : nullptr;
    // One game mission or one quest log entry is enough to light the missions highlight; without a
    // database it is hidden. The counts are queried here and not in refreshHud, so a plain date
    // refresh leaves the highlight as it was.
    const bool work = db != nullptr && (gamedb::countGameMissions(*db) > 0 || gamedb::countQuestLog2(*db) > 0);
    if (sg::SGNode* missions = hudBar->getMissionsHighlight()) {
        missions->setVisible(work);
    }
}

void KVRegionMapHud::addQuadrantRumorEvent(KVERumorQuadrantModel* rumor)
{
    // buildHeader makes the event list only when there is a map, so past this check the delegate
    // is used directly; it must not be cleared while the list is in use.
    if (rumor == nullptr || eventList == nullptr) {
        return;
    }
    KVEMapQuadrantModel* quadrant = delegate->getCurrentQuadrant();
    const std::string quadrantName = quadrant != nullptr ? quadrant->getName() : std::string();
    // The table item only carries the rumor's texts and numbers to the log model, which makes the
    // list entry from it. The rumor's own start turn travels in value 4, while the entry is made
    // with the current turn.
    KVEGenericTableItem* item = KVEGenericTableItem::create();
    item->setTitle(std::string("Quadrant-wide Rumor: ") + quadrantRumorName(rumor->getRumorType()));
    item->setDetail(quadrantRumorText(rumor->getRumorType(), quadrantName));
    item->setValue1(3);
    item->setValue2(rumor->getRumorType());
    item->setValue4(rumor->getTurnStarted());
    eventList->addEvent(KVEShipsLogModel::createEntryFromModel(hudTurn(delegate), item), false);
}

void KVRegionMapHud::showBanner(int style, std::string bigText, std::string caption, std::string image)
{
    const bool warning = style == 28;
    const char* font = warning ? "fonts/font_kv2_table4_title.fnt" : "fonts/font_kv2_modal_title.fnt";
    const char* streak = warning ? "animation_warning1.png" : "animation_welcome1.png";
    const char* plist = warning ? "peffs/peffect_combat_welcome.plist" : "peffs/peffect_quad_welcome.plist";
    const float W = static_cast<float>(winWidth);
    const float H = static_cast<float>(winHeight);
    // All parts of the banner are placed around a line one third of the window height up from the
    // bottom.
    const float third = H / 3.0f;

    if (CCGTextWriterWidget* writer = CCGTextWriterWidget::create(sg::SGPoint(W, H), style)) {
        writer->setPosition(sg::SGPoint(W * 0.5f, third + 50.0f));
        writer->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        writer->setScale(1.5f);
        addChild(writer, 100);
        writer->writeText(bigText);
    }
    float bigWidth = 0.0f;
    // This label is never added to the HUD; it only measures the big text, so that the picture can
    // be placed clear of it.
    if (sg::SGLabelBMFont* measure = sg::SGLabelBMFont::create(bigText.c_str(), font)) {
        bigWidth = measure->getContentSize().width;
    }
    if (sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(caption.c_str(), kTitleFont)) {
        label->setOpacity(0);
        label->setScale(1.3f);
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(W * 0.5f, third + 100.0f));
        addChild(label, 100);
        label->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.7f),
                                                sg::SGFadeOut::create(0.3f), sg::SGRemoveSelf::create(true)));
    }
    if (!image.empty()) {
        if (sg::SGSprite* picture = sg::SGSprite::createWithSpriteFrameName(image.c_str())) {
            picture->setOpacity(0);
            picture->setScale(0.6f);
            picture->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            // The 1.5 repeats the writer's scale above and must change with it. With a window 1280
            // wide and text measured at 400, the text starts at 640 - 300 = 340 and the picture is
            // centred 160 further left, at 180.
            picture->setPosition(sg::SGPoint(W * 0.5f - bigWidth * 1.5f * 0.5f - 160.0f, third + 40.0f));
            addChild(picture, 99);
            picture->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.15f), sg::SGScaleTo::create(1.9f, 0.8f),
                                                      sg::SGFadeOut::create(0.15f), sg::SGRemoveSelf::create(true)));
        }
    }
    // Makes an invisible streak whose x is its left edge, because of the anchor. Returns null when
    // the frame is missing, and the banner then plays without that streak.
    auto streakSprite = [&](float x, float y, float scale) -> sg::SGSprite* {
        sg::SGSprite* s = sg::SGSprite::createWithSpriteFrameName(streak);
        if (s != nullptr) {
            s->setOpacity(0);
            s->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
            s->setScale(scale);
            s->setPosition(sg::SGPoint(x, y));
            addChild(s, 98);
        }
        return s;
    };
    // Builds a new sequence on each call, since a running action belongs to one sprite and the two
    // streaks cannot share it.
    auto fade = [] {
        return sg::SGSequence::create(sg::SGFadeIn::create(0.15f), sg::SGDelayTime::create(1.9f),
                                      sg::SGFadeOut::create(0.15f));
    };
    // The first streak crosses from left to right and the second from right to left, a little
    // lower and smaller. Movement and fade run side by side as separate actions. The second takes
    // 1.2 + 1.2 = 2.4 seconds, the length given by kBannerSeconds.
    if (sg::SGSprite* a = streakSprite(-330.0f, third, 1.0f)) {
        a->runAction(sg::SGSequence::create(
            sg::SGEaseIn::create(sg::SGMoveTo::create(1.0f, sg::SGPoint(W * 0.5f, third)), 0.5f),
            sg::SGEaseOut::create(sg::SGMoveTo::create(1.0f, sg::SGPoint(W + 330.0f, third)), 0.5f),
            sg::SGRemoveSelf::create(true)));
        a->runAction(fade());
    }
    if (sg::SGSprite* b = streakSprite(W + 330.0f, third - 35.0f, 0.8f)) {
        b->runAction(sg::SGSequence::create(
            sg::SGEaseIn::create(sg::SGMoveTo::create(1.2f, sg::SGPoint(W * 0.5f, third - 35.0f)), 0.8f),
            sg::SGEaseOut::create(sg::SGMoveTo::create(1.2f, sg::SGPoint(-330.0f, third - 35.0f)), 0.8f),
            sg::SGRemoveSelf::create(true)));
        b->runAction(fade());
    }
    // The same effect from both sides, the right one turned by 180 degrees. The first is still on
    // the HUD when the second is asked for, so the pool comes to hold two systems for this plist.
    playParticleEffect(plist, sg::SGPoint(-100.0f, third), 100, 0.0f, 0.8f);
    playParticleEffect(plist, sg::SGPoint(W + 100.0f, third), 100, 180.0f, 0.8f);
}

void KVRegionMapHud::showContactShip(const std::string& imagePath)
{
    sg::SGSprite* ship = sg::SGSprite::create(imagePath.c_str());
    if (ship == nullptr) {
        sg::SGLog("Error: the contact ship picture %s could not be loaded", imagePath.c_str());
        return;
    }
    ship->setTag(kContactShipTag);
    ship->setPosition(sg::SGPoint(static_cast<float>(winWidth) * 0.75f, static_cast<float>(winHeight) * 0.5f));
    // Anchored at the bottom centre, so the scaling below moves the top and sides while the ship's
    // foot stays at half height.
    ship->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    ship->setScale(1.25f);
    ship->setFlipX(true);
    ship->setOpacity(0);
    addChild(ship, 99);
    // The steps run one after another for 2.82 seconds in all: a short wait, the fade in, the
    // bounce from 1.25 through 1.1, 1.0 and 1.06 back to 1.0, a second's hold and a second's fade.
    // The ship then removes itself, so nobody has to clean it up.
    ship->runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(0.25f), sg::SGEaseIn::create(sg::SGFadeIn::create(0.25f), 4.0f),
        sg::SGEaseOut::create(sg::SGScaleTo::create(0.1f, 1.1f), 2.0f),
        sg::SGEaseIn::create(sg::SGScaleTo::create(0.1f, 1.0f), 2.0f),
        sg::SGEaseOut::create(sg::SGScaleTo::create(0.06f, 1.06f), 2.0f),
        sg::SGEaseIn::create(sg::SGScaleTo::create(0.06f, 1.0f), 2.0f), sg::SGDelayTime::create(1.0f),
        sg::SGFadeOut::create(1.0f), sg::SGRemoveSelf::create(true)));
}

// Takes a system for this plist from the pool, or makes one when all are still playing. A pool
// thus grows to the largest number that ever played at once.
void KVRegionMapHud::playParticleEffect(std::string plist, sg::SGPoint position, int zOrder, float angle, float scale)
{
    auto* pool = static_cast<sg::SGArray*>(particlePool->objectForKey(plist));
    sg::SGParticleSystemQuad* system = nullptr;
    if (pool == nullptr) {
        system = sg::SGParticleSystemQuad::create(plist.c_str());
        pool = sg::SGArray::create();
        if (system != nullptr) {
            pool->addObject(system);
        }
        // The array is stored even when the system could not be made. The next call then finds an
        // empty pool and tries to create one again.
        particlePool->setObject(pool, plist);
    } else {
        // A finished system has left the HUD and can run again.
        for (unsigned int i = 0; i < pool->count() && system == nullptr; ++i) {
            auto* candidate = static_cast<sg::SGParticleSystemQuad*>(pool->objectAtIndex(i));
            if (candidate->getParent() == nullptr) {
                system = candidate;
                // A finished system has to be reset before it goes back on the HUD, or it would
                // emit nothing.
                system->resetSystem();
            }
        }
        if (system == nullptr) {
            system = sg::SGParticleSystemQuad::create(plist.c_str());
            if (system != nullptr) {
                pool->addObject(system);
            }
        }
    }
    if (system == nullptr) {
        return;
    }
    // Set on every use, as a reused system still has the place, scale and angle of its last run,
    // such as the 180 degrees of a banner's right side.
    system->setPosition(position);
    // Leaving the parent when finished is what marks a system as free in the search above; without
    // it no system would ever be reused.
    system->setAutoRemoveOnFinish(true);
    system->setPositionType(sg::kSGPositionTypeRelative);
    system->setScale(scale);
    system->setRotation(angle);
    addChild(system, zOrder);
}
