// The nodes the ship-combat scene shows from its first frame, built in four
// parts between the loading steps of the init, and the drifting star field.
#include "shipcombat/KVCombatShip.h"

#include <cmath>
#include <cstdio>

#include "actions/SGCallFuncN.h"
#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveTo.h"
#include "actions/SGScaleBy.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "base/SGArray.h"
#include "combat/KVCombatDelegate.h"
#include "extensions/SGScale9Sprite.h"
#include "hud/KVHudBarkBox.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "rules/KVVisualRandom.h"
#include "shipcombat/KVCombatShipLayout.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "director/SGLog.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "sprites/SGSpriteFrameCache.h"
#include "services/KVSoundEffects.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHoverLateBindFaction.h"
#include "ui/KVHoverLateBindShip.h"
#include "ui/KVSpineManager.h"
#include "ui/SGScrollViewHover.h"

namespace {

// Both batch nodes draw from kCombatSheetImage, and the frames registered from kCombatSheet are
// the ones that can be their children. A sprite from the talent, boarding or icon sheet has to go
// on an ordinary node instead.
const char* const kCombatSheet = "sheets/combatbatch.plist";
const char* const kCombatSheetImage = "sheets/combatbatch.png";
const char* const kTalentSheet = "sheets/talentbatch.plist";
const char* const kBoardingSheet = "sheets/crewcombatbatch.plist";
const char* const kIconSheet = "sheets/gear_0.plist";
constexpr unsigned kBatchCapacity = 29;
constexpr int kOfficersContext = 16;

}  // namespace

// Has to run before the other parts. It creates uiLayer, hoverLayer and the batches they add to,
// and it sets layoutScale, battleAreaWidth, shipSpan, captionBaseY and orderGridWidth, from which
// they work out their positions. The sheets are registered first because the sprites below are
// looked up by frame name.
void KVCombatShip::buildScreenFirstPart()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(kCombatSheet);
    // The order grid's talent icons and its selection frame come from the
    // talent and boarding sheets, which the map does not always hold.
    frames->addSpriteFramesWithFile(kTalentSheet);
    frames->addSpriteFramesWithFile(kBoardingSheet);
    // The status effects' icons.
    frames->addSpriteFramesWithFile(kIconSheet);

    uiLayer = sg::SGLayer::create();
    uiLayer->setPosition(sg::SGPoint(0.0f, 0.0f));
    uiLayer->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
    // At z 99 the interface covers the effects at 19, the ship figures at 14 and the target
    // buttons at 13. Only the hover layer, at 1000, goes above it on the scene.
    addChild(uiLayer, 99);
    // The ships' effect icons come from the icon sheet, so they cannot join
    // the effects batch; added first at its z, they draw under its shots.
    effectIconLayer = sg::SGNode::create();
    addChild(effectIconLayer, 19);
    effectsBatch = sg::SGSpriteBatchNode::create(kCombatSheetImage, kBatchCapacity);
    addChild(effectsBatch, 19);
    hoverLayer = KV2HoverLayer::create();
    addChild(hoverLayer, 1000);

    // Picks one of two backgrounds from the parity of the map object's id. The abs is needed
    // because % keeps the sign: -7 % 2 is -1, which becomes Spacebox_1. Without a region map the
    // id counts as 0 and gives Spacebox_0.
    const int mapObject = regionMap != nullptr ? regionMap->getCurrentMapObjectId() : 0;
    addFittedSprite(sg::SGSize(W, H), this, -1, "tiles/Spacebox_" + std::to_string(std::abs(mapObject % 2)) + ".jpg");
    // Shares z 0 with the shadow and the grid halves, and is added before them, so the stars it
    // holds are drawn beneath those.
    backdropBatch = sg::SGSpriteBatchNode::create(kCombatSheetImage, kBatchCapacity);
    addChild(backdropBatch, 0);

    if (auto* shadow = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_combat_shadow.png")) {
        // Only the width is stretched; the shadow keeps its own height and hangs from the top
        // right corner.
        shadow->setContentSize(sg::SGSize(W, shadow->getContentSize().height));
        shadow->setAnchorPoint(sg::SGPoint(1.0f, 1.0f));
        shadow->setPosition(sg::SGPoint(W, H));
        addChild(shadow, 0);
    }

    // The layout has to be known before the grid halves, the stars and the later parts are placed,
    // since their offsets are multiplied by layoutScale or taken from the battle area.
    const KVCombatShipLayout layout = computeCombatShipLayout(layerWidth, layerHeight, layoutRowHeight);
    layoutScaleWide = layout.layoutScaleWide;
    layoutScale = layout.layoutScale;
    battleAreaWidth = layout.battleAreaWidth;
    battleAreaHeight = layout.battleAreaHeight;
    // The span of one ship's target area in scaled points, from which buildTargetButtons centres
    // its buttons. At a layoutScale of 0.5 it is 334.5 by 120.
    shipSpan = sg::SGPoint(669.0f * layoutScale, 240.0f * layoutScale);
    captionBaseY = 340;
    // The lower limit of the star field, read by buildStars and by both respawns, so it must be
    // set before the stars are built.
    zuzaTopMargin = 180.0f;

    // The two grid halves stand on the same base line, 180 less 10 scaled points: y 170 at scale
    // 1, 175 at scale 0.5. They use separate frames, and the left one is flipped.
    if (sg::SGSprite* right = sg::SGSprite::createWithSpriteFrameName("ui_combat_grid2_e.png")) {
        right->setAnchorPoint(sg::SGPoint(1.0f, 0.0f));
        right->setPosition(sg::SGPoint(W, 180.0f - 10.0f * layoutScale));
        right->setScale(layoutScale);
        addChild(right, 0);
    }
    if (sg::SGSprite* left = sg::SGSprite::createWithSpriteFrameName("ui_combat_grid2.png")) {
        left->setFlipX(true);
        left->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        left->setPosition(sg::SGPoint(0.0f, 180.0f - 10.0f * layoutScale));
        left->setScale(layoutScale);
        addChild(left, 0);
    }
    // Needs backdropBatch and zuzaTopMargin, both set above.
    buildStars();

    // make returns the box object and hands its node back through the last argument. The two are
    // kept apart: m_officersBox for the object, barkBox for the node that goes on the screen.
    sg::SGNode* boxNode = nullptr;
    m_officersBox = KVHudBarkBox::make(kOfficersContext, regionMap, &boxNode);
    barkBox = boxNode;
    if (barkBox != nullptr) {
        uiLayer->addChild(barkBox, 102);
    }

    if (auto* footer = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
            "ui_combat_footer.png", sg::SGRect(640.0f, 0.0f, 10.0f, 175.0f))) {
        // The footer is only ever widened. With a 1024 point scene it grows to 984, but art
        // already wider than that keeps its own width rather than being squeezed.
        if (W - 40.0f > footer->getContentSize().width) {
            footer->setContentSize(sg::SGSize(W - 40.0f, footer->getContentSize().height));
        }
        footer->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        footer->setPosition(sg::SGPoint(W / 2.0f, 0.0f));
        uiLayer->addChild(footer);
    }
    if (auto* tabs = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_combat_tabholder.png")) {
        tabs->setContentSize(sg::SGSize(580.0f, 86.0f));
        tabs->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        tabs->setPosition(sg::SGPoint(W / 2.0f, 125.0f));
        uiLayer->addChild(tabs);
    }

    // The list and its count are emptied before the grid exists, because the grid is created with
    // the count and this scene is passed in as the one that serves it.
    setOrderItems(sg::SGArray::create());
    orderItemCount = 0;
    // The grid takes the scene's width less 620 points, centred under the
    // tabs whatever the footer's own width.
    orderGridWidth = layerWidth - 620;
    // A 1024 point scene leaves 404 for the grid, so 404 / 102 gives 3 columns. A 600 point scene
    // leaves -20: the column count is then held at 1 and the view's width at 0, while
    // orderGridWidth itself stays negative and is used like that in the positions.
    const int columns = std::max(1, orderGridWidth / 102);
    orderGrid = KVEGridView::create(this, columns, sg::SGSize(static_cast<float>(std::max(orderGridWidth, 0)), 120.0f),
                                    sg::SGSize(102.0f, 112.0f), 2, orderItemCount);
    if (orderGrid != nullptr) {
        orderGrid->setDelegate(this);
        orderGrid->setDirection(sg::extension::kSGScrollViewDirectionVertical);
        orderGrid->setVerticalFillOrder(sg::extension::kSGTableViewFillTopDown);
        // Centres the grid: at 1024 points it runs from x 310 to 714. The End Turn, officer and
        // pager positions are measured from that same right edge, so a change of the grid's width
        // moves them too.
        orderGrid->setPosition(sg::SGPoint(W / 2.0f - orderGridWidth / 2.0f, 0.0f));
        uiLayer->addChild(orderGrid);
        // The offset is read only after the reload, so that orderGridTopOffset holds the place
        // where the freshly loaded grid rests. It is cut to whole points.
        orderGrid->reloadData();
        orderGridTopOffset = static_cast<int>(orderGrid->getContentOffset().y);
    }
}

// Places the stars on both sides of the middle and starts each on its first flight. The order of
// the draws matters: they come from the rules' generator, so adding, dropping or moving one
// changes the values that later draws from it receive.
void KVCombatShip::buildStars()
{
    // The first field is drawn once as the fight opens, a fixed number of
    // draws, on the rules' generator; only the respawns, which follow the
    // clock, draw on the visuals' own.
    const float W = static_cast<float>(layerWidth);
    // Drawn once and shared by the whole left group, whereas each right star draws its own x
    // below. With a 1024 point scene and non-negative draws, the left column lies somewhere in 433
    // to 472 and the right stars in 552 to 591.
    const float leftX = W / 2.0f - static_cast<float>(nextRandomValue() % 40) - 40.0f;
    for (int index = 0; index < kStarCount; ++index) {
        const bool left = index < kLeftStarCount;
        const float x = left ? leftX : W / 2.0f + 40.0f + static_cast<float>(nextRandomValue() % 40);
        const char* frame = nextRandomValue() % 2 == 0 ? "combat_stars1.png" : "combat_stars2.png";
        sg::SGSprite* star = sg::SGSprite::createWithSpriteFrameName(frame);
        if (star == nullptr) {
            continue;
        }
        // The floor of 1 keeps the modulo from dividing by zero when the scene is no taller than
        // the margin. For a height of 768 and a margin of 180 the span is 588, so y falls in 190
        // to 777.
        const int span = std::max(1, static_cast<int>(layerHeight - zuzaTopMargin));
        const float y = static_cast<float>(nextRandomValue() % span) + zuzaTopMargin + 10.0f;
        star->setPosition(sg::SGPoint(x, y));
        star->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        star->setScale(0.6f);
        // Stars start invisible because runStar waits some seconds before its fade-in; otherwise
        // they would hang motionless in view until then.
        star->setOpacity(0);
        // Half a turn lets the same two frames serve the stars that fly to the right.
        star->setRotation(left ? 0.0f : -180.0f);
        // The position must already be set, since runStar reads the star's current place as the
        // start of its flight.
        runStar(star, left, true);
        backdropBatch->addChild(star, 6);
    }
}

// Runs one flight from the star's present position to 50 points beyond its side of the scene, then
// calls the respawn for that side. The respawn calls back here, so a star keeps flying as long as
// its actions run. Only the first flight, started by buildStars, may pass firstRun as true.
void KVCombatShip::runStar(sg::SGNode* star, bool left, bool firstRun)
{
    const float W = static_cast<float>(layerWidth);
    const sg::SGPoint start = star->getPosition();
    const sg::SGPoint end(left ? -50.0f : W + 50.0f, start.y);
    // d is the distance in steps of 23 points and scales the timings and the stretch. A left star
    // at x 450 has 500 points to go, so d is 21: it travels for 0.63 seconds and fades out over
    // 1.05.
    const int d = static_cast<int>(std::fabs(start.x - end.x) / 23.0f);
    // Chooses the generator for this flight. Respawns happen at moments set by the clock, so
    // drawing them from the rules' generator would make the rules' own values depend on timing.
    int (*const draw)() = firstRun ? nextRandomValue : nextVisualRandomValue;
    // The test avoids a modulo by zero when d is below 3. With d at 21 the extra stretch is 1 to
    // 7.
    const int extra = d / 3 >= 1 ? draw() % (d / 3) + 1 : 0;
    const int wait = draw() % 8 + 1;
    const float travel = static_cast<float>(d) * 0.03f;
    // On the first flight the fade starts after the star has arrived: 1.09 seconds against 0.63 of
    // travel for d at 21. On later flights it starts at 0.53, while the star is still moving.
    const float fadeDelay = static_cast<float>(d) * (firstRun ? 0.052f : 0.025f);
    sg::SEL_CallFuncN respawn =
        left ? callfuncN_selector(KVCombatShip::respawnLeftZuza) : callfuncN_selector(KVCombatShip::respawnRightZuza);
    // The wait comes first, then movement, stretching and fading run side by side. With d at 21
    // the width grows by a factor of 6 to 12 while the height shrinks to nothing. The respawn sits
    // at the end of the inner sequence, after the fade; even on later flights delay and fade
    // together take 0.075 seconds per step against 0.03 for the travel, so the move and the
    // stretch are over before the star is put back.
    star->runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(static_cast<float>(wait)),
        sg::SGSpawn::create(sg::SGFadeIn::create(0.01f), sg::SGMoveTo::create(travel, end),
                            sg::SGScaleBy::create(travel, static_cast<float>(d / 4 + extra), 0.0f),
                            sg::SGSequence::create(sg::SGDelayTime::create(fadeDelay),
                                                   sg::SGFadeOut::create(static_cast<float>(d) * 0.05f),
                                                   sg::SGCallFuncN::create(this, respawn)))));
}

// Called as the last step of a left star's flight. It gives the same node a new place near the
// middle and sends it off again, so no sprites are created during the fight. Unlike the first
// field, each left star now gets its own x.
void KVCombatShip::respawnLeftZuza(sg::SGNode* star)
{
    const float x = static_cast<float>(layerWidth) / 2.0f - static_cast<float>(nextVisualRandomValue() % 40) - 40.0f;
    const int span = std::max(1, static_cast<int>(layerHeight - zuzaTopMargin));
    const float y = static_cast<float>(nextVisualRandomValue() % span) + zuzaTopMargin + 10.0f;
    star->setPosition(sg::SGPoint(x, y));
    // Undoes the stretch of the last flight on both axes, including the height that had gone to
    // zero. The next stretch multiplies the current scale, so without this the star would stay
    // flat. The opacity needs no reset, as the fade-out left it at zero.
    star->setScale(0.6f);
    runStar(star, true, false);
}

// The right-hand counterpart of respawnLeftZuza, with x from 40 points right of the middle
// outwards. The half turn set in buildStars is left in place.
void KVCombatShip::respawnRightZuza(sg::SGNode* star)
{
    const float x = static_cast<float>(layerWidth) / 2.0f + 40.0f + static_cast<float>(nextVisualRandomValue() % 40);
    const int span = std::max(1, static_cast<int>(layerHeight - zuzaTopMargin));
    const float y = static_cast<float>(nextVisualRandomValue() % span) + zuzaTopMargin + 10.0f;
    star->setPosition(sg::SGPoint(x, y));
    star->setScale(0.6f);
    runStar(star, false, false);
}

// Adds the header and the ship figures, and needs the layers and the layout from the first part.
// Either ship or its captain may be absent: the header is then built with blank names and zero
// health, and the missing ship gets no figure.
void KVCombatShip::buildScreenSecondPart()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    KVEGameCombatPendingModel* pending = pendingCombat();
    KVEGameCharacterModel* enemyCaptain = enemyShipSprite != nullptr ? enemyShipSprite->getCaptain() : nullptr;
    KVEGameCharacterModel* playerCaptain = playerShipSprite != nullptr ? playerShipSprite->getCaptain() : nullptr;

    // Without a captain the label is still created, only empty and in another font, so the code
    // below can place it without a null test. That font also explains the different top offsets,
    // 40 instead of 37.
    auto headerLabel = [&](KVEGameCharacterModel* captain, const std::string& text) {
        sg::SGLabelBMFont* label =
            captain != nullptr ? createLabel(text.c_str(), 0.0f, -1, "fonts/font_kv2_table4_title.fnt")
                               : createLabel("", 0.0f, -1, "fonts/font_kv2_yellow.fnt");
        return label;
    };
    const int hostility = pending != nullptr ? pending->getHostilityIndex() : 0;
    sg::SGLabelBMFont* enemyHeader = headerLabel(
        enemyCaptain, enemyCaptain != nullptr ? formatText("%s (Level %d, %d Hostility)", enemyCaptain->getDisplayName().c_str(),
                                                           enemyCaptain->getLevel(), hostility)
                                              : std::string());
    enemyHeader->setTag(kEnemyHeaderTag);
    enemyHeader->setAnchorPoint(sg::SGPoint(1.0f, 1.0f));
    enemyHeader->setPosition(sg::SGPoint(W - headerMargin, H - (enemyCaptain != nullptr ? 37.0f : 40.0f)));
    uiLayer->addChild(enemyHeader);
    sg::SGLabelBMFont* playerHeader = headerLabel(
        playerCaptain, playerCaptain != nullptr
                           ? formatText("%s (Level %d)", playerCaptain->getDisplayName().c_str(), playerCaptain->getLevel())
                           : std::string());
    playerHeader->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
    playerHeader->setPosition(sg::SGPoint(2.0f * headerMargin, H - (playerCaptain != nullptr ? 37.0f : 40.0f)));
    uiLayer->addChild(playerHeader);

    // Created early because its width decides how long the health strips are, but added to the
    // layer only after them, so that it covers their inner ends.
    sg::SGSprite* header = sg::SGSprite::createWithSpriteFrameName("ui_combat_header.png");
    const float headerWidth = header != nullptr ? header->getContentSize().width : 0.0f;
    // Each strip reaches a quarter of the header's width past the header's edge. With a 1024 point
    // scene and a 400 point header the strips are 412 long and the header starts at 312, which
    // hides 100 points of each. Without the header art they meet in the middle.
    headerBarWidth = static_cast<int>(W / 2.0f - headerWidth * 0.25f);

    auto hpStrip = [&](bool mirrored) {
        auto* strip = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
            "main_hud_header_statbar.png", sg::SGRect(52.0f, 20.0f, 10.0f, 10.0f));
        if (strip == nullptr) {
            return;
        }
        strip->setContentSize(sg::SGSize(static_cast<float>(headerBarWidth), strip->getContentSize().height));
        strip->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        // The mirrored strip is anchored by its left edge at x W, and the negative scale makes it
        // extend leftwards from there.
        strip->setPosition(sg::SGPoint(mirrored ? W : 0.0f, H));
        if (mirrored) {
            strip->setScaleX(-1.0f);
        }
        uiLayer->addChild(strip);
    };
    // Builds one captain's health bar and its figure, and hands both back through the references,
    // which are the scene's own members. Without a captain it shows 0 of 100, so the maximum is
    // never taken as zero on that path.
    auto captainBar = [&](KVEGameCharacterModel* captain, int kind, bool right, sg::SGNode*& bar,
                          sg::SGLabelBMFont*& label) {
        const int health = captain != nullptr ? captain->getHealth() : 0;
        const int maximum = captain != nullptr ? captain->getMaxHealth() : 100;
        // The bar is 125 points shorter than its strip: 287 for a strip of 412. The health figure
        // then sits 48 points in from the strip's inner end.
        bar = createProgressBar(static_cast<float>(health), static_cast<float>(maximum), kind, headerBarWidth - 125,
                                false, false);
        if (bar != nullptr) {
            bar->setAnchorPoint(sg::SGPoint(right ? 1.0f : 0.0f, 1.0f));
            bar->setPosition(sg::SGPoint(right ? W - 12.0f : 12.0f, H - 12.0f));
            uiLayer->addChild(bar);
        }
        char text[32];
        std::snprintf(text, sizeof text, "%d HP", health);
        label = createLabel(text, 0.0f, -1, "fonts/kv2_body_yellow.fnt");
        label->setAnchorPoint(sg::SGPoint(right ? 0.0f : 1.0f, 0.5f));
        label->setPosition(sg::SGPoint(right ? W - headerBarWidth + 48.0f : headerBarWidth - 48.0f, H - 23.0f));
        label->setScale(0.75f);
        uiLayer->addChild(label);
    };
    // Strip before bar on each side: both land at the same z, so the order of adding decides that
    // the bar is drawn on top.
    hpStrip(false);
    captainBar(playerCaptain, 4, false, playerCaptainHpBar, playerCaptainHpLabel);
    hpStrip(true);
    captainBar(enemyCaptain, 5, true, enemyCaptainHpBar, enemyCaptainHpLabel);
    if (header != nullptr) {
        header->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        header->setPosition(sg::SGPoint(W / 2.0f, H));
        uiLayer->addChild(header);
    }

    // The two status nodes are created empty. Their fixed size is what the top corner anchors are
    // measured against, as an empty node has no extent of its own.
    playerStatusNode = sg::SGNode::create();
    playerStatusNode->setContentSize(sg::SGSize(120.0f, 80.0f));
    playerStatusNode->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
    playerStatusNode->setPosition(sg::SGPoint(headerMargin + 15.0f, H - 122.0f));
    uiLayer->addChild(playerStatusNode);
    enemyStatusNode = sg::SGNode::create();
    enemyStatusNode->setContentSize(sg::SGSize(120.0f, 80.0f));
    enemyStatusNode->setAnchorPoint(sg::SGPoint(1.0f, 1.0f));
    enemyStatusNode->setPosition(sg::SGPoint(W - headerMargin - 310.0f, H - 122.0f));
    uiLayer->addChild(enemyStatusNode);

    const int enemyFactionId =
        enemyShipSprite != nullptr && enemyShipSprite->getGameShip() != nullptr ? enemyShipSprite->getGameShip()->getFactionId() : 0;
    if (sg::SGSprite* banner = createFactionBanner(enemyFactionId, false)) {
        banner->setAnchorPoint(sg::SGPoint(1.0f, 1.0f));
        banner->setPosition(sg::SGPoint(W - headerMargin, H - 68.0f));
        banner->setScale(0.45f);
        uiLayer->addChild(banner);
        // The banner shows the faction of the enemy's ship, while its hover prefers enemyFaction
        // when that is set and falls back to the ship's faction otherwise.
        const int rankFaction = enemyFaction != nullptr ? enemyFaction->getFactionId() : enemyFactionId;
        if (KVHoverLateBindFaction* hover = KVHoverLateBindFaction::create(rankFaction, regionMap)) {
            hoverLayer->addHover(banner, hover);
        }
    }

    for (KVMapShipSprite* ship : {playerShipSprite, enemyShipSprite}) {
        if (ship == nullptr) {
            continue;
        }
        // The figure is stored on the ship at the end of this loop; buildScreenThirdPart attaches
        // bars only to ships that have one. A ship whose figure cannot be built is skipped.
        spine::SkeletonAnimation* figure = buildShipFigure(ship);
        if (figure == nullptr) {
            continue;
        }
        // The side is taken from the ship's own player id, not from which pointer it came through.
        // The two x positions mirror each other: with W at 1024, a battle area of 500 and a scale
        // of 0.5 they are 270 and 754.
        const bool enemy = ship->getGameShip() != nullptr && ship->getGameShip()->getShipPlayerId() == kEnemySide;
        const float x = enemy ? W - battleAreaWidth / 2.0f - 40.0f * layoutScale : battleAreaWidth / 2.0f + 40.0f * layoutScale;
        figure->setPosition(sg::SGPoint(x, 180.0f + 326.0f * layoutScale));
        addChild(figure, 14);
        ship->setFigure(figure);
    }
}

// Puts a button behind each ship, at z 13 under the figures at 14 and on the same height as they
// are. Both report to confirmFiringOrder; the tag tells them apart, -1 for the left and 1 for the
// right, and the hover is given the same number.
void KVCombatShip::buildTargetButtons()
{
    const float W = static_cast<float>(layerWidth);
    const float y = 180.0f + 326.0f * layoutScale;
    KV2GameDataModel* gameData = getGameData();
    for (const bool right : {false, true}) {
        const char* frame = right ? "ui_combat_grid_select_ship2_e.png" : "ui_combat_grid_select_ship2.png";
        sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName(frame);
        // The menu item needs a node of its own for each state, so the same frame is made into two
        // sprites; the selected one is shown at about half opacity. If either is missing, that
        // side gets no button.
        sg::SGSprite* selected = sg::SGSprite::createWithSpriteFrameName(frame);
        if (normal == nullptr || selected == nullptr) {
            continue;
        }
        selected->setOpacity(128);
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(normal, selected, nullptr, this,
                                                                  menu_selector(KVCombatShip::confirmFiringOrder));
        item->setTag(right ? 1 : -1);
        if (right) {
            item->setScale(layoutScale);
        } else {
            // The left button is mirrored through its scale, so a later setScale with one positive
            // value would turn it round again.
            item->setScaleX(-layoutScale);
            item->setScaleY(layoutScale);
        }
        KVHoverLateBindShip* hover =
            KVHoverLateBindShip::create(playerShipSprite, enemyShipSprite, pendingCombat(), right ? 1 : -1);
        if (hover != nullptr) {
            if (right && gameData != nullptr) {
                hover->setCombatScale(static_cast<float>(gameData->getCombatScale()));
            }
            hoverLayer->addHover(item, hover);
        }
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        menu->setTouchPriority(0);
        menu->setHoverSwallowed(false);
        menu->setRightButtonAccepted(true);
        menu->alignItemsHorizontallyWithPadding(0.0f);
        // Half a ship span plus 33 scaled points from each edge. At scale 0.5 and W at 1024 the
        // centres are at 183.75 and 840.25.
        menu->setPosition(right ? sg::SGPoint(W - shipSpan.x / 2.0f - 33.0f * layoutScale, y)
                                : sg::SGPoint(shipSpan.x / 2.0f + 33.0f * layoutScale, y));
        addChild(menu, 13);
    }
}

// Builds the controls along the bottom edge. Several are placed from orderGridWidth, so the first
// part must have run.
void KVCombatShip::buildFooterButtons()
{
    const float W = static_cast<float>(layerWidth);
    // Looks up the name of the key bound to an action, for the hover text. An unbound action gives
    // an empty string, and buttons created with action 0 skip the lookup altogether.
    auto keyLine = [this](int action) {
        auto found = actionKeyNames.find(action);
        return found != actionKeyNames.end() ? found->second : std::string();
    };
    auto button = [&](const char* base, sg::SEL_MenuHandler selector, sg::SGNode* hoverParent, const char* title,
                      const char* body, int action) {
        return createButtonWithHover(base, this, selector, hoverParent, title, body,
                                     action > 0 ? keyLine(action) : std::string());
    };
    // Collects the buttons in an array and leaves out those that could not be created. In a
    // null-terminated argument list, a missing button would cut off the ones after it.
    auto menuOf = [](std::initializer_list<sg::SGMenuItemSprite*> items) {
        sg::SGArray* list = sg::SGArray::create();
        for (sg::SGMenuItemSprite* item : items) {
            if (item != nullptr) {
                list->addObject(item);
            }
        }
        return sg::SGMenu::createWithArray(list);
    };

    // This button's hover belongs to uiLayer, while the other buttons here pass the scene itself.
    sg::SGMenu* endTurn = menuOf({button("btn_endturn", menu_selector(KVCombatShip::sendOrders), uiLayer, "End Turn",
                                         "Finish giving order and commence the Turn. All ships will attempt to "
                                         "execute on their orders",
                                         6031)});
    endTurn->alignItemsVertically();
    endTurn->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
    endTurn->setPosition(sg::SGPoint(W / 2.0f + orderGridWidth / 2.0f + 172.0f, 124.0f));
    uiLayer->addChild(endTurn, 0, kEndTurnMenuTag);

    sg::SGMenu* officers = menuOf(
        {button("btn_combatconsult", menu_selector(KVCombatShip::consultOfficers), this, "Consult Officers",
                "Ask officers for advice on combat operations and what to do next", 0),
         button("btn_combatstatus", menu_selector(KVCombatShip::openShipStatus), this, "Ship Status",
                "Review the current health and status of your ship and crew in detail", 6032),
         button("btn_combatlog", menu_selector(KVCombatShip::showCombatLog), this, "Combat Log",
                "Review the detailed blow-by-blow of every combat turn", 6033)});
    officers->alignItemsHorizontally();
    officers->setPosition(sg::SGPoint(W / 2.0f + orderGridWidth / 2.0f + 168.0f, 46.0f));
    uiLayer->addChild(officers, 0, kOfficersMenuTag);

    weaponsButton = button("btn_combat_weapons", menu_selector(KVCombatShip::showWeaponsTab), this, "Fire Weapons",
                           "Fire as many weapons as you can by using available Reactor points", 6035);
    repeatFireButton = button("btn_combat_weapons_repeat", menu_selector(KVCombatShip::repeatFiringOrders), this,
                              "Repeat Firing Orders",
                              "Attempt to fire the exact same weapons that were fired last turn. Weapons that are "
                              "damaged or out of range will not fire.",
                              6042);
    talentsButton = button("btn_combat_talents", menu_selector(KVCombatShip::showTalentsTab), this, "Choose Talent",
                           "Use one of your crew of officer's Talents to your tactical advantage. You may use a "
                           "single Talent per Turn.",
                           6036);
    fightersButton = button("btn_combat_fighters", menu_selector(KVCombatShip::showFightersTab), this, "Fighters",
                            "Launch fighters from your bays and execute daring commands", 0);
    // The four tab buttons are also kept as members, so they can be reached one by one as well as
    // through the menu's tag. The menu starts hidden.
    sg::SGMenu* tabs = menuOf({weaponsButton, repeatFireButton, talentsButton, fightersButton});
    tabs->alignItemsHorizontallyWithPadding(0.0f);
    tabs->setPosition(sg::SGPoint(W / 2.0f, 154.0f));
    tabs->setVisible(false);
    uiLayer->addChild(tabs, 0, kTabMenuTag);
    firingOrdersConfirmed = 0;

    // The status text and the checkmark lie in the same band as the hidden tabs, y 155 against
    // 154, at z 10 over them. The text starts empty and the checkmark invisible.
    ordersStatusLabel = createLabel("", 0.0f, -1, kSmallBlueFont);
    ordersStatusLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    ordersStatusLabel->setPosition(sg::SGPoint(W / 2.0f - 120.0f, 155.0f));
    uiLayer->addChild(ordersStatusLabel, 10);
    ordersCheckmark = sg::SGSprite::createWithSpriteFrameName("icon_prop_checkmark.png");
    if (ordersCheckmark != nullptr) {
        ordersCheckmark->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
        ordersCheckmark->setPosition(sg::SGPoint(W / 2.0f + 58.0f, 155.0f));
        ordersCheckmark->setVisible(false);
        uiLayer->addChild(ordersCheckmark, 10);
    }

    // One centre for the arrows, the pager frame and the page number; at W 1024 it is x 732, y 64.
    // The 32 points of padding keep the arrows apart around the number, which has z 5 to stay over
    // the frame.
    const sg::SGPoint pagerAt(W / 2.0f + orderGridWidth / 2.0f + 18.0f, 64.0f);
    pagerMenu = menuOf({button("btn_table_up", menu_selector(KVCombatShip::ordersPageUp), this, "Page Up",
                               "Scroll up in Grid", 0),
                        button("btn_table_down", menu_selector(KVCombatShip::ordersPageDown), this, "Page Down",
                               "Scroll down in grid", 0)});
    pagerMenu->alignItemsVerticallyWithPadding(32.0f);
    pagerMenu->setPosition(pagerAt);
    uiLayer->addChild(pagerMenu);
    if (sg::SGSprite* frame = sg::SGSprite::createWithSpriteFrameName("btn_table_pager.png")) {
        frame->setPosition(pagerAt);
        uiLayer->addChild(frame);
    }
    pageLabel = createLabel("1/1", 100.0f, -1, kModalTitleFont);
    pageLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    pageLabel->setPosition(pagerAt);
    pageLabel->setScale(0.8f);
    pageLabel->setVisible(false);
    uiLayer->addChild(pageLabel, 5);
}

// Comes after the second part, because the ship bars need the figures stored there. Ships without
// a figure are passed over.
void KVCombatShip::buildScreenThirdPart()
{
    const float W = static_cast<float>(layerWidth);
    for (KVMapShipSprite* ship : {playerShipSprite, enemyShipSprite}) {
        if (ship != nullptr && ship->getFigure() != nullptr) {
            attachShipBars(ship);
        }
    }
    buildTargetButtons();
    buildFooterButtons();

    spine::SkeletonAnimation* rangeFinder =
        spineManager != nullptr ? spineManager->loadSkeleton("sprites/combat_rangefinder.json",
                                                             "sprites/combat_rangefinder.txt")
                                : nullptr;
    if (rangeFinder != nullptr) {
        rangeFinder->setSkin("Range");
        // Choosing a skin does not by itself put its attachments into the slots; returning the
        // slots to the setup pose does. It is done before the animation starts, so that the pose
        // does not overwrite what the animation sets.
        rangeFinder->setSlotsToSetupPose();
        // The name is checked first, so a skeleton without this animation leaves a line in the log
        // and stays in its setup pose, still added to the scene.
        if (rangeFinder->getSkeletonData().findAnimation("R5") != nullptr) {
            rangeFinder->setAnimation(0, "R5", false);
        } else {
            sg::SGLog("Spine: Animation not found: %s", "R5");
        }
        // 100 scaled points above the ships' centre line: at scale 0.5 that is y 393 against 343
        // for the figures.
        rangeFinder->setPosition(sg::SGPoint(W / 2.0f, 180.0f + 326.0f * layoutScale + 100.0f * layoutScale));
        rangeFinder->setScale(0.6f * layoutScale);
        addChild(rangeFinder, 0, kRangeFinderTag);
    }
}

// Adds the labels that start without text, then the log. Their positions and wrap widths depend on
// battleAreaWidth and captionBaseY from the first part.
void KVCombatShip::buildScreenLastPart()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    reactorPointsLabel = createLabel("", static_cast<float>(battleAreaWidth), -1, kModalTitleFont);
    reactorPointsLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    reactorPointsLabel->setPosition(sg::SGPoint(W / 2.0f + 10.0f, 182.0f));
    uiLayer->addChild(reactorPointsLabel, 22);

    orderCaptionLabel = createLabel("", 0.0f, 1501, kModalTitleFont);
    orderCaptionLabel->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
    // captionBaseY is 340 after the first part, so the caption's top edge starts at 310.
    orderCaptionLabel->setPosition(sg::SGPoint(98.0f, static_cast<float>(captionBaseY - 30)));
    orderCaptionLabel->setVisible(false);
    uiLayer->addChild(orderCaptionLabel, 22);

    bannerLabel = createLabel("", static_cast<float>(battleAreaWidth), kBannerLabelTag, kModalTitleFont);
    bannerLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    bannerLabel->setPosition(sg::SGPoint(W / 2.0f, 0.78f * H));
    bannerLabel->setVisible(false);
    // Over the frame of the overlay it names (z 23 in the same layer).
    uiLayer->addChild(bannerLabel, 24);

    buildLogPanel();
}

// Prepares the combat log as a hidden scroll view holding a single blank line.
void KVCombatShip::buildLogPanel()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    logLayer = sg::SGLayer::create();
    KVELinearLayer* lines = KVELinearLayer::create();
    const float width = W / 2.0f - 40.0f;
    // The blank is a space, not an empty string, so that the stack has a line to measure. Its
    // height then serves as the first content height of the scroll view.
    lines->addNode(createLabel(" ", width, -1, kModalTitleFont));
    const float height = lines->getContentSize().height;
    lines->setPosition(sg::SGPoint(0.0f, height));
    logLayer->addChild(lines);
    const sg::SGPoint at(W / 4.0f + 10.0f, 0.15f * H + 10.0f);
    // With a scene of 1024 by 768 the view is 472 wide and about 459 high, with its position at
    // 266, 125.2.
    createScrollView(logLayer, at, uiLayer, sg::SGSize(width, 0.65f * H - 40.0f), sg::SGSize(width, height));
    // The wheel scrolls the log through the layer's own scroll handling.
    setHasScrollView(true);
    if (SGScrollViewHover* view = getScrollView()) {
        view->setVisible(false);
        // The view was put on its parent by createScrollView, so its z is changed afterwards. 24
        // lifts it over the labels at 22.
        if (view->getParent() != nullptr) {
            view->getParent()->reorderChild(view, 24);
        }
        // Lower numbers are served first, so an open log gets touches ahead of the ship buttons,
        // whose menus use 0.
        view->setTouchPriority(-512);
    }
}


// Target of the Ship Status button. The screen itself belongs to the region map, so without one
// the press does nothing.
void KVCombatShip::openShipStatus(sg::SGObject*)
{
    if (regionMap != nullptr) {
        regionMap->openShipStatus();
    }
}

