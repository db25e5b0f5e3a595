// How the fight tells the player what happens: floating notices over the
// ships, the headline, the toast, the turn banner, the Reactor Point lines,
// the ships' bars and the damage numbers; and the firing-order confirmation.
#include "shipcombat/KVCombatShip.h"

#include <cstdio>

#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGEaseOut.h"
#include "actions/SGFadeIn.h"
#include "actions/SGFadeOut.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRemoveSelf.h"
#include "actions/SGSequence.h"
#include "actions/SGSpawn.h"
#include "combat/KVCombatDelegate.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "host/KVRegionMap.h"
#include "menus/SGMenuItem.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "rules/KVRandom.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteBatchNode.h"
#include "ui/CCGTextWriterWidget.h"
#include "ui/KV2HoverLayer.h"

namespace {

// The two number fonts split the messages by meaning: notices and the headline are written in the
// bold one, damage in the red one.
const char* const kBoldNumbers = "fonts/font_kv2_numbers_bold.fnt";
const char* const kRedNumbers = "fonts/font_kv2_numbers_red.fnt";

// A null ship, or one without its game ship, counts as not the enemy, so callers treat it as
// belonging to the player's side.
bool isEnemy(KVMapShipSprite* ship)
{
    return ship != nullptr && ship->getGameShip() != nullptr && ship->getGameShip()->getShipPlayerId() == KVCombatShip::kEnemySide;
}

// The ship must not be null. A ship without an engine gets a maximum of 0, so 3 points left reads
// "3/0 Reactor Pts". Two full-length ints and the fixed text come to less than 40 characters, well
// within the buffer.
std::string reactorLine(KVMapShipSprite* ship)
{
    const int maximum = ship->getEngine() != nullptr ? ship->getEngine()->getActionPoints() : 0;
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d Reactor Pts", ship->getActionPointsLeft(), maximum);
    return text;
}

}  // namespace

// The notices of one side hang on a shared anchor that climbs 80 points for each new one, while
// the height given to the next notice drops by 80. With a counter at 0, the first notice sits at 0
// and the anchor rises to 80; the second sits at -80 and the anchor rises to 160. Each newcomer
// thus ends at the same height on screen, with the older ones stacked above it. The counter and
// the anchor's position must therefore be reset together.
void KVCombatShip::showFloatingNotice(KVMapShipSprite* ship, int mirror, const std::string& iconFrame,
                                      const std::string& text, const std::string&, const std::string&)
{
    const bool enemy = isEnemy(ship);
    sg::SGNode* anchor = getChildByTag(enemy ? kRightTextAnchorTag : kLeftTextAnchorTag);
    if (anchor == nullptr) {
        return;
    }
    // A reference, so that the step down at the end reaches the counter of the side that was
    // chosen here.
    int& offset = enemy ? rightTextCount : leftTextCount;
    const float y = static_cast<float>(offset);
    anchor->runAction(sg::SGMoveBy::create(0.35f, sg::SGPoint(0.0f, 80.0f)));
    // With the fades, a notice lasts 3.1 seconds in a fast fight and 6.1 seconds otherwise.
    const float hold = isFastCombat() ? 2.5f : 5.5f;
    // Builds a new sequence at each call, because the text and the icon each run one of their own;
    // equal timings keep the two in step.
    auto fade = [hold]() {
        return sg::SGSequence::create(sg::SGFadeIn::create(0.5f), sg::SGDelayTime::create(hold),
                                      sg::SGFadeOut::create(0.1f));
    };
    sg::SGLabelBMFont* line = createLabel(text.c_str(), static_cast<float>(layerWidth / 2), -1, kBoldNumbers);
    line->setOpacity(0);
    line->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
    line->setPosition(sg::SGPoint(80.0f, y));
    anchor->addChild(line);
    line->runAction(fade());
    // If no sprite comes back for the frame, the notice still shows its text, which starts at x 80
    // whether or not an icon fills the space before it.
    if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconFrame.c_str())) {
        icon->setFlipX(mirror == 1);
        icon->setOpacity(0);
        icon->setScale(0.6f);
        icon->setAnchorPoint(sg::SGPoint(0.0f, 1.0f));
        icon->setPosition(sg::SGPoint(0.0f, y));
        anchor->addChild(icon);
        icon->runAction(fade());
    }
    // Must match the 80 points the anchor climbs above; a different step would make successive
    // notices drift up or down the screen.
    offset -= 80;
}

void KVCombatShip::showHeadline(const std::string& text)
{
    // Only one headline stands at a time: a new one takes the old one off at once, even in
    // mid-fade. Left alone, a headline removes itself after 2.3 seconds.
    removeChildByTag(kHeadlineTag, true);
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), kBoldNumbers);
    if (label == nullptr) {
        return;
    }
    label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    label->setPosition(sg::SGPoint(static_cast<float>(layerWidth / 2), static_cast<float>(layerHeight) - 140.0f));
    label->setOpacity(0);
    addChild(label, 1000, kHeadlineTag);
    label->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.25f), sg::SGDelayTime::create(1.8f),
                                            sg::SGFadeOut::create(0.25f), sg::SGRemoveSelf::create(true)));
}

// The backing lives in the effects batch and is rebuilt for each toast, while the text sits on the
// layer itself. Without the batch the toast still appears, as text alone. The three parts fade on
// separate timings: the line is gone after 2.7 seconds, the title after 2.8 and the backing after
// 2.85, so the text does not outlast its plate.
void KVCombatShip::showToast(const std::string& title, const std::string& line)
{
    const float W = static_cast<float>(layerWidth);
    if (effectsBatch != nullptr) {
        effectsBatch->removeChildByTag(kToastBackingTag, true);
        if (sg::SGSprite* backing = sg::SGSprite::createWithSpriteFrameName("ui_combat_toast_batch.png")) {
            backing->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
            backing->setPosition(sg::SGPoint(W / 2.0f, 200.0f));
            backing->setOpacity(0);
            effectsBatch->addChild(backing, 0, kToastBackingTag);
            backing->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.35f), sg::SGDelayTime::create(2.0f),
                                                      sg::SGFadeOut::create(0.5f)));
        }
    }
    // The two labels stay on the layer, faded out, between toasts: the next
    // toast takes them over with its text (one layout each) rather than
    // building, anchoring and scaling new ones.
    auto toastLabel = [this, W](int tag, const std::string& text, float width, const char* font, sg::SGPoint anchor,
                             float scale, float y) -> sg::SGLabelBMFont* {
        auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(tag));
        if (label != nullptr) {
            // The earlier toast's sequence has to stop first; otherwise its pending fade-out would
            // go on acting on the new text. On this path only the text and opacity change: font,
            // width, anchor, scale and position stay as first built, which works because each tag
            // is used with one fixed set of them.
            label->stopAllActions();
            label->setString(text.c_str());
            label->setOpacity(0);
        } else {
            // Clears a node of another type that may hold the tag, so that the next lookup finds
            // the label.
            removeChildByTag(tag, true);
            label = createLabel(text.c_str(), width, -1, font);
            if (label == nullptr) {
                return nullptr;
            }
            label->setAnchorPoint(anchor);
            if (scale != 1.0f) {
                label->setScale(scale);
            }
            label->setPosition(sg::SGPoint(W / 2.0f, y));
            label->setOpacity(0);
            addChild(label, 98, tag);
        }
        return label;
    };
    // The title is anchored by its bottom edge at 286 and the line by its top edge at 270. A
    // longer text therefore grows away from the 16-point gap between them and not into it.
    if (sg::SGLabelBMFont* titleLabel =
            toastLabel(kToastTitleTag, title, 600.0f, kModalTitleFont, sg::SGPoint(0.5f, 0.0f), 1.0f, 286.0f)) {
        titleLabel->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.2f), sg::SGDelayTime::create(2.2f),
                                                     sg::SGFadeOut::create(0.4f)));
    }
    if (sg::SGLabelBMFont* lineLabel =
            toastLabel(kToastLineTag, line, 300.0f, kSmallBlueFont, sg::SGPoint(0.5f, 1.0f), 0.9f, 270.0f)) {
        lineLabel->runAction(sg::SGSequence::create(sg::SGFadeIn::create(0.3f), sg::SGDelayTime::create(2.1f),
                                                    sg::SGFadeOut::create(0.3f)));
    }
}

void KVCombatShip::showTurnBanner()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    // The writer is built once and written to again each turn.
    if (turnBannerNode == nullptr) {
        CCGTextWriterWidget* writer = CCGTextWriterWidget::create(sg::SGPoint(W, H), 0);
        if (writer == nullptr) {
            return;
        }
        writer->setPosition(sg::SGPoint(W / 2.0f, H - 19.0f));
        writer->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        // The node must outlive its own writing, since turnBannerNode keeps pointing at it for the
        // following turns.
        writer->setRemovedWhenDone(false);
        writer->setScale(1.2f);
        // Under the interface layer: written below the header's plate.
        addChild(writer);
        turnBannerNode = writer;
    }
    KVEGameCombatPendingModel* pending = pendingCombat();
    // The stored turn counts from zero and the banner from one: a stored 4 is shown as "Turn 5".
    // Without a pending combat the banner says "Turn 1".
    const int turn = pending != nullptr ? pending->getCombatTurn() + 1 : 1;
    // The unchecked cast relies on turnBannerNode holding nothing but the writer created above.
    static_cast<CCGTextWriterWidget*>(turnBannerNode)->writeText("Turn " + std::to_string(turn));
    auto* rangeFinder = dynamic_cast<spine::SkeletonAnimation*>(getChildByTag(kRangeFinderTag));
    if (rangeFinder != nullptr && pending != nullptr) {
        // The animation's name is built from the range, so range 3 plays "R3" once, without
        // looping. The name is looked up first, and a range that has no animation is logged and
        // leaves the range finder as it was.
        const std::string name = "R" + std::to_string(pending->getCombatRange());
        if (rangeFinder->getSkeletonData().findAnimation(name) != nullptr) {
            rangeFinder->setAnimation(0, name, false);
        } else {
            sg::SGLog("Spine: Animation not found: %s", name.c_str());
        }
    }
}

// The label belongs to the ship now giving orders, so the active ship is read whichever ship the
// caller passes.
void KVCombatShip::updateReactorPointsLabel(KVMapShipSprite*)
{
    if (reactorPointsLabel == nullptr || activeShipSprite == nullptr) {
        return;
    }
    reactorPointsLabel->setString(reactorLine(activeShipSprite).c_str());
    reactorPointsLabel->setVisible(true);
}

void KVCombatShip::updateShipReactorLabels()
{
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    // Each line keeps its label from one update to the next: only a line
    // whose text changed is laid out again.
    auto line = [&](KVMapShipSprite* ship, int tag, bool right) {
        // A ship that is gone loses its line, so no old name or points stay on screen.
        if (ship == nullptr || ship->getGameShip() == nullptr) {
            uiLayer->removeChildByTag(tag, true);
            return;
        }
        const std::string text = ship->getGameShip()->getDisplayName() + " with " + reactorLine(ship);
        if (auto* shown = dynamic_cast<sg::SGLabelBMFont*>(uiLayer->getChildByTag(tag))) {
            if (text != shown->getString()) {
                shown->setString(text.c_str());
            }
            return;
        }
        // Reached when the tag holds no label; a node of another type is cleared away before the
        // new label takes the tag.
        uiLayer->removeChildByTag(tag, true);
        sg::SGLabelBMFont* label = createLabel(text.c_str(), static_cast<float>(battleAreaWidth), tag, kSmallBlueFont);
        label->setTag(tag);
        // Each line is pinned at its outer end, the enemy's on the right and the player's on the
        // left, so a change in text length moves only the inner end.
        label->setAnchorPoint(sg::SGPoint(right ? 1.0f : 0.0f, 1.0f));
        label->setPosition(right ? sg::SGPoint(W - headerMargin - 64.0f, H - 70.0f)
                                 : sg::SGPoint(2.0f * headerMargin, H - 70.0f));
        uiLayer->addChild(label, 10);
    };
    line(enemyShipSprite, kEnemyReactorLineTag, true);
    line(playerShipSprite, kPlayerReactorLineTag, false);
    // Refreshes the text only; making this label visible is left to updateReactorPointsLabel.
    if (reactorPointsLabel != nullptr && activeShipSprite != nullptr) {
        const std::string points = reactorLine(activeShipSprite);
        if (points != reactorPointsLabel->getString()) {
            reactorPointsLabel->setString(points.c_str());
        }
    }
    // Two confirmed orders show as "(2)"; at zero the label is emptied.
    if (ordersStatusLabel != nullptr) {
        const std::string confirmed =
            firingOrdersConfirmed > 0 ? "(" + std::to_string(firingOrdersConfirmed) + ")" : "";
        if (confirmed != ordersStatusLabel->getString()) {
            ordersStatusLabel->setString(confirmed.c_str());
        }
    }
}

// Turns the selected weapon into a recorded order and pays for it. Input is shut for the duration,
// so every way out has to open it again.
void KVCombatShip::confirmFiringOrder(sg::SGObject* sender)
{
    setInputEnabled(false);
    KVMapShipSprite* acting = activeShipSprite;
    auto* item = dynamic_cast<sg::SGMenuItem*>(sender);
    KVEShipWeaponModel* weapon = acting != nullptr ? acting->getSelectedWeapon() : nullptr;
    // Refuses without recording or spending anything unless the player's own ship is active, the
    // sender is a menu item with a tag other than -1, and a weapon is selected.
    if (acting == nullptr || isEnemy(acting) || item == nullptr || item->getTag() == -1 || weapon == nullptr) {
        setInputEnabled(true);
        return;
    }
    recordFireOrder(weapon);
    // Spent before the labels are refreshed, so that they show the points left after this order.
    acting->spendActionPoints(weapon->getAp());
    updateShipReactorLabels();
    showHeadline("Firing Orders Confirmed!");
    // Cleared only after the weapon has been recorded and paid for. Until another weapon is
    // selected, a further confirmation fails the check above, so the same press cannot charge
    // twice.
    acting->setSelectedWeapon(nullptr);
    gridSelectionA = -1;
    // The captain may go on giving orders for the turn.
    setInputEnabled(true);
}

// Hangs the hull and morale bars under the ship's figure, so they move and flip with it. The ship
// must not be null; one without a figure or game ship gets no bars.
void KVCombatShip::attachShipBars(KVMapShipSprite* ship)
{
    sg::SGNode* figure = ship->getFigure();
    if (figure == nullptr || ship->getGameShip() == nullptr) {
        return;
    }
    sg::SGNode* bars = sg::SGNode::create();
    // updateHullBar later finds the hull bar through this node and its tag.
    ship->setBarNode(bars);
    sg::SGSprite* backing = sg::SGSprite::createWithSpriteFrameName("ui_combat_hpbar.png");
    int backingWidth = 0;
    if (backing != nullptr) {
        backing->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        bars->addChild(backing);
        bars->setContentSize(backing->getContentSize());
        backingWidth = static_cast<int>(backing->getContentSize().width);
    }
    const float s = layoutScale;
    int spanX = static_cast<int>(shipSpan.x);
    int spanY = static_cast<int>(shipSpan.y);
    int offset;
    // Above a scale of 1 the sizes are divided by it and the drop factor becomes 0.6. With a scale
    // of 1.25, a span of 400 by 200 and a backing 160 wide, they become 320 by 160 and 128, and
    // the bars go to x 64 - 160 = -96 and y -96. Each step truncates to whole points.
    if (s > 1.0f) {
        spanX = static_cast<int>(spanX / s);
        backingWidth = static_cast<int>(backingWidth / s);
        spanY = static_cast<int>(spanY / s);
        offset = static_cast<int>(spanY * 0.6f);
    } else {
        offset = static_cast<int>(spanY * 0.48f);
    }
    bars->setPosition(sg::SGPoint(static_cast<float>(backingWidth / 2 - spanX / 2), static_cast<float>(-offset)));
    figure->addChild(bars);
    // A negative horizontal scale on the figure would also mirror the bars. Each bar is flipped
    // back and its small x offset changes sign, so the two flips cancel out and hull stays to the
    // left of morale on either ship.
    const bool mirrored = figure->getScaleX() < 0.0f;
    KVEGameShipModel* row = ship->getGameShip();
    if (sg::SGNode* hull = createProgressBar(static_cast<float>(row->getHull()), static_cast<float>(row->getHullMax()),
                                             2, 76, false, false)) {
        hull->setTag(kHullBarTag);
        hull->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
        hull->setPosition(sg::SGPoint(mirrored ? -2.0f : 2.0f, 0.0f));
        if (mirrored) {
            hull->setScaleX(-1.0f);
        }
        bars->addChild(hull);
    }
    bars->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    // Morale is the ship's average spirit measured against a fixed 100, unlike hull, which has the
    // ship's own maximum.
    if (sg::SGNode* morale =
            createProgressBar(static_cast<float>(ship->getAverageSpirit()), 100.0f, 3, 76, false, false)) {
        morale->setTag(kMoraleBarTag);
        morale->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
        morale->setPosition(sg::SGPoint(mirrored ? 2.0f : -2.0f, 0.0f));
        if (mirrored) {
            morale->setScaleX(-1.0f);
        }
        bars->addChild(morale);
    }
}

// Redraws the bar from the ship's current hull, so the loss must already be taken off before this
// is called; the change is handed on but not subtracted here. Does nothing for a ship whose bars
// were never attached.
void KVCombatShip::updateHullBar(KVMapShipSprite* ship, int change)
{
    sg::SGNode* bars = ship->getBarNode();
    auto* hull = bars != nullptr ? dynamic_cast<sg::extension::SGScale9Sprite*>(bars->getChildByTag(kHullBarTag))
                                 : nullptr;
    if (hull == nullptr || ship->getGameShip() == nullptr) {
        return;
    }
    // Damage may take the hull below zero; a hull of -5 is drawn as 0.
    const int value = std::max(0, ship->getGameShip()->getHull());
    const int maximum = std::max(0, ship->getGameShip()->getHullMax());
    updateProgressBar(hull, static_cast<float>(value), static_cast<float>(maximum), 2, 76, false, false, true, change);
}

void KVCombatShip::showDamageNumber(KVMapShipSprite* ship, int amount, bool critical)
{
    int offset = 0;
    // In a fast fight numbers can overlap in time, so each side keeps a counter that lifts the
    // next number by 30: 0, then 30, then 60. At normal speed they all start from the same height.
    if (isFastCombat()) {
        int& counter = ship->getGameShip() != nullptr && ship->getGameShip()->getShipPlayerId() == -1 ? damageTextCountA
                                                                                                     : damageTextCountB;
        offset = counter;
        counter += 30;
    }
    const std::string text = "-" + std::to_string(amount) + (critical ? " Crit!" : "");
    // A ship without a figure has its number shown from the layer's origin.
    const sg::SGPoint at = ship->getFigure() != nullptr ? ship->getFigure()->getPosition() : sg::SGPoint(0.0f, 0.0f);
    spawnDamageLabel(kRedNumbers, sg::SGPoint(at.x, at.y + static_cast<float>(offset)), text, critical ? 1.1f : 1.0f);
    // The amount comes in as a positive loss and is passed on as a negative change.
    updateHullBar(ship, -amount);
}

// The number is placed by the craft's slot and side, not by its figure, and no bar is updated. The
// craft must not be null.
void KVCombatShip::showCraftDamageNumber(KVCombatCraftSprite* craft, int amount, bool critical)
{
    KVEGameSmallCraftModel* row = craft->getCraftModel();
    const sg::SGPoint at = row != nullptr ? craftSlotPosition(row->getCraftSlot(), row->getCraftSide())
                                          : sg::SGPoint(0.0f, 0.0f);
    spawnDamageLabel(kRedNumbers, at, "-" + std::to_string(amount) + (critical ? " Crit!" : ""),
                     critical ? 1.1f : 1.0f);
}

void KVCombatShip::spawnDamageLabel(const char* font, sg::SGPoint position, const std::string& text, float scale)
{
    sg::SGLabelBMFont* label = sg::SGLabelBMFont::create(text.c_str(), font);
    if (label == nullptr) {
        return;
    }
    // Two draws of the fight's generator: a number is shown by a step, a
    // fixed two per number, so the fight still replays from its seed.
    const int sign = nextRandomValue() % 2 == 1 ? 1 : -1;
    // The order of the draws matters as well as their count: sign first, then size. Draws of 7 and
    // 26 give 1 and 6, moving the number 6 points right; the shift stays within 9 points either
    // way, which keeps numbers from lying exactly on each other.
    const int size = nextRandomValue() % 10;
    position.x += static_cast<float>(sign * size);
    position.y += layoutScale * 60.0f;
    label->setOpacity(0);
    // An ordinary number is drawn at 1.2 and a critical one at 1.1 * 1.2 = 1.32.
    label->setScale(scale * 1.2f);
    label->setPosition(position);
    addChild(label, 22);
    label->runAction(sg::SGFadeIn::create(0.2f));
    // Runs alongside the fade-in. The number rises 24 points, bounces by 8 and then by 5, and ends
    // 24 above its start, since each dip is undone by an equal rise. It removes itself after 2.8
    // seconds, so no one needs to keep a pointer to it.
    label->runAction(sg::SGSequence::create(
        sg::SGEaseIn::create(sg::SGMoveBy::create(0.75f, sg::SGPoint(0.0f, 24.0f)), 1.0f),
        sg::SGEaseOut::create(sg::SGMoveBy::create(0.2f, sg::SGPoint(0.0f, -8.0f)), 1.0f),
        sg::SGEaseIn::create(sg::SGMoveBy::create(0.2f, sg::SGPoint(0.0f, 8.0f)), 1.0f),
        sg::SGEaseOut::create(sg::SGMoveBy::create(0.15f, sg::SGPoint(0.0f, -5.0f)), 1.0f),
        sg::SGEaseIn::create(sg::SGMoveBy::create(0.15f, sg::SGPoint(0.0f, 5.0f)), 1.0f),
        sg::SGDelayTime::create(1.25f), sg::SGFadeOut::create(0.1f), sg::SGRemoveSelf::create(true)));
}
