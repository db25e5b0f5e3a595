/*
 * Builds a spice hall page that holds nothing but scrolling news. The setup runs in a fixed order:
 * the shared service setup, then the frame, then the texts, because the news needs the sizes and
 * the frame layer that buildNewsFrame leaves behind. The texts come from the game database's
 * system log, for the region of the map's current quadrant, and go both into newsLines and into a
 * stack of labels. The base's showInfoStack puts that stack into the scroll view, and the wheel
 * keys move it through the shared scroll controller.
 */
#include "spicehall/KVZoneSpiceHall.h"

#include <algorithm>
#include <climits>
#include <string>

#include "base/SGArray.h"
#include "db/gamedb/Logs.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/story/KVESystemLogModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "rules/KVMoneyTexts.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVScrollController.h"
#include "ui/SGScrollViewHover.h"

namespace {

constexpr int kNewsCloseTouchPriority = -1024;

// With ownHeight set, the height passed in is replaced by the picture's own, so such callers pass
// 0. A frame that yields no sprite gives null, which the frame's add helper skips.
sg::extension::SGScale9Sprite* newsFramePiece(const char* frame, sg::SGRect insets, sg::SGPoint anchor,
                                              sg::SGPoint position, sg::SGSize size, bool ownHeight)
{
    sg::extension::SGScale9Sprite* sprite = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets);
    if (sprite == nullptr) {
        return nullptr;
    }
    if (ownHeight) {
        size.height = sprite->getContentSize().height;
    }
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setContentSize(size);
    return sprite;
}

}  // namespace

KVZoneSpiceHall* KVZoneSpiceHall::create(KVZoneDelegate* zone, KVRegionMap* host)
{
    auto* screen = new KVZoneSpiceHall();
    if (!screen->init(zone, host)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

bool KVZoneSpiceHall::init(KVZoneDelegate* zone, KVRegionMap* host)
{
    if (!KVLayer::init() || !initServiceScreen(zone, host)) {
        return false;
    }
    serviceKind = kHubKind;
    buildNewsFrame();
    showQuadrantNews();
    // Without a table the keys always belong to the news.
    scrollController->setMode(1);
    return true;
}

void KVZoneSpiceHall::keyReleased(int keyCode)
{
    if (keyCode == kWheelUpKey || keyCode == kWheelDownKey) {
        scrollController->handleKey(keyCode);
    }
}

void KVZoneSpiceHall::buildNewsFrame()
{
    // The layer made by initServiceScreen has no parent yet and is simply replaced; a frame
    // already on screen is taken down first, so that two never overlap.
    if (frameLayer != nullptr && frameLayer->getParent() != nullptr) {
        frameLayer->removeFromParentAndCleanup(true);
    }
    frameLayer = sg::SGLayer::create();
    const int W = screenWidth;
    const int H = screenHeight;
    const int w = kFrameWidth;
    // The height leaves 180 free but stays within 560 to 850: a screen 768 high gives 588, one
    // 1080 high gives 850, one 700 high gives 560.
    const int h = std::max(560, std::min(850, H - 180));
    frameSize = sg::SGSize(w, h);
    const auto add = [this](sg::SGNode* node, int z) {
        if (node != nullptr) {
            frameLayer->addChild(node, z);
        }
    };
    add(newsFramePiece("ui_table4_body.png", sg::SGRect(145, 110, 10, 10), sg::SGPoint(0, 0), sg::SGPoint(5, 0),
                       sg::SGSize(w, h - 74), false),
        0);
    add(newsFramePiece("ui_table4_top.png", sg::SGRect(193, 30, 5, 10), sg::SGPoint(0, 0), sg::SGPoint(3, h - 74),
                       sg::SGSize(w + 6, 0), true),
        0);
    float titleWidth = 0;
    if (sg::SGLabelBMFont* label = createLabel("QUADRANT NEWS", 0, kTitleTag, kOptionTitleFont)) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(138, h - 28));
        titleWidth = label->getContentSize().width;
        add(label, 5);
    }
    // The box grows with the title but is at least 273 wide: a title of 200 gives 300, one of 150
    // still gives 273.
    add(newsFramePiece("ui_table4_titlebox.png", sg::SGRect(100, 30, 50, 10), sg::SGPoint(0.5f, 0),
                       sg::SGPoint(138, h - 64), sg::SGSize(std::max(titleWidth + 100, 273.0f), 0), true),
        0);
    add(newsFramePiece("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10), sg::SGPoint(0, 0), sg::SGPoint(36, 56),
                       sg::SGSize(1152, h - 146), false),
        0);
    tableSize = sg::SGSize(1152, h - 214);
    tablePosition = sg::SGPoint((W - w) / 2, (H - h) / 2 + 76);
    infoSize = sg::SGSize(1152, h - 124);
    infoPosition = sg::SGPoint(48, 62);
    sg::SGMenuItemSprite* close =
        createCloseButton();
    sg::SGMenu* closeMenu = sg::SGMenu::create(close, nullptr);
    closeMenu->setTouchPriority(kNewsCloseTouchPriority);
    closeMenu->setPosition(sg::SGPoint(1176, infoSize.height + infoPosition.y + 16));
    add(closeMenu, 5);
    // Narrower screens see the frame overhang both edges equally.
    frameLayer->setPosition(sg::SGPoint((W - w) / 2, (H - h) / 2 + 14));
    addChild(frameLayer);
}

void KVZoneSpiceHall::showQuadrantNews()
{
    KVRegionMap* map = getRegionMap();
    KVEMapQuadrantModel* quadrant = map != nullptr ? map->getCurrentQuadrant() : nullptr;
    CCGGameDb* db = getGameDb();
    const int region = quadrant != nullptr ? quadrant->getRegionId() : 0;
    sg::SGArray* rows = db != nullptr ? gamedb::readSystemLogsByRegion(*db, region, INT_MIN) : nullptr;
    newsLines.clear();
    KVELinearLayer* stack = KVELinearLayer::create();
    // The text is recorded before its label is made, so the very first line already sees a size of
    // 1 and takes the white font; later lines take the blue one.
    const auto line = [&](const std::string& text, float width) {
        newsLines.push_back(text);
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), width, -1,
                                                   newsLines.size() == 1 ? kSmallWhiteFont : kSmallBlueFont)) {
            stack->addNode(label);
        }
    };
    line("Spice halls are hubs of information, revelry, rumors and news. It does not take long to hear the local "
         "reports.",
         infoSize.width);
    // A null result runs no pass, and an object that is not a log entry is passed over.
    for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
        if (auto* entry = dynamic_cast<KVESystemLogModel*>(rows->objectAtIndex(i))) {
            // The log's text is shown as it stands, never used as a format.
            line(std::string(formatGameDate(entry->getGameTurn())) + " - " + entry->getLogEntry(),
                 infoSize.width - 40);
        }
    }
    // Still only the opening sentence means that no log entry was added.
    if (newsLines.size() == 1) {
        line("Keep an ear open in the hall, and you are sure to hear something.", infoSize.width);
    }
    showInfoStack(stack);
}
