/*
 * Builds a screen of story options and reports the one picked. Each option's button carries its
 * index in m_options as its tag; a tap reads that tag, the keys A to F compute the same index, and
 * both paths end in chooseOption, which checks it, tells the delegate and pops the scene. m_chosen
 * lets this happen once per box. The delegate is set after create; without one the screen closes
 * and nobody hears of the choice.
 */
#include "story/KVESelectBlockBox.h"

#include <cstdio>

#include "actions/SGFadeIn.h"
#include "base/SGArray.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/story/KVEBlock2Model.h"
#include "sprites/SGSprite.h"
#include "ui/KVEStoryBoxDelegates.h"

using sg::SGPoint;
using sg::SGSize;

namespace {

constexpr int kKeyA = 65;
constexpr int kKeyF = 70;

// Where option i sits and how its arrow points at it.
struct OptionPlace {
    // dx is an offset from the middle of the width; with neither flag set, dy is one from the
    // middle of the height, positive upwards.
    float dx;
    float dy;
    bool fromTop;     // dy counts from the top (or, with fromBottom, from the bottom)
    bool fromBottom;
    const char* arrow;
    float rotation;
    bool flipX;
    bool flipY;
    SGPoint anchor;
    // The arrow's own offset, which placeOf reads under the two arrow flags just as it reads dx
    // and dy under theirs.
    float ax;
    float ay;
    bool arrowFromTop;
    bool arrowFromBottom;
};

// The row index is the option index, so reordering rows moves options on the screen while their
// keys and tags stay the same.
const OptionPlace kPlaces[] = {
    {0, 180, true, false, "ui_blockplayer_arrow1.png", -90, false, false, SGPoint(0.5f, 0), 0, 320, true, false},
    {0, 180, false, true, "ui_blockplayer_arrow1.png", 90, false, false, SGPoint(0.5f, 0), 0, 320, false, true},
    {-466, 0, false, false, "ui_blockplayer_arrow1.png", 0, true, false, SGPoint(1, 0.5f), -100, 0, false, false},
    {466, 0, false, false, "ui_blockplayer_arrow1.png", 0, false, false, SGPoint(0, 0.5f), 100, 0, false, false},
    {500, 180, false, false, "ui_blockplayer_arrow2.png", 0, false, false, SGPoint(0, 0.5f), 120, 135, false, false},
    {-500, 180, false, false, "ui_blockplayer_arrow2.png", 0, true, false, SGPoint(1, 0.5f), -120, 135, false, false},
    {500, -180, false, false, "ui_blockplayer_arrow2.png", 0, false, true, SGPoint(0, 0.5f), 120, -135, false, false},
    {-500, -180, false, false, "ui_blockplayer_arrow2.png", 0, true, true, SGPoint(1, 0.5f), -120, -135, false, false},
};

// Halves are cut to whole points, as init does for its centre. On a 1280 x 720 screen option 0
// lands at (640, 720 - 180 = 540), option 1 at (640, 180) and option 2 at (640 - 466 = 174, 360).
SGPoint placeOf(float w, float h, float dx, float dy, bool fromTop, bool fromBottom)
{
    const float x = static_cast<float>(static_cast<int>(w) / 2) + dx;
    if (fromTop) {
        return SGPoint(x, h - dy);
    }
    if (fromBottom) {
        return SGPoint(x, dy);
    }
    return SGPoint(x, static_cast<float>(static_cast<int>(h) / 2) + dy);
}

}  // namespace

KVESelectBlockBox* KVESelectBlockBox::create(sg::SGArray* options, int groupBlockId, bool relaunch)
{
    auto* box = new KVESelectBlockBox();
    if (!box->initWithOptions(options, groupBlockId, relaunch)) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

KVESelectBlockBox::~KVESelectBlockBox()
{
    if (m_options != nullptr) {
        m_options->release();
    }
}

bool KVESelectBlockBox::initWithOptions(sg::SGArray* options, int groupBlockId, bool relaunch)
{
    // A null list becomes an empty one, so later code can count it unchecked. The list must be in
    // place before init, which makes one button per entry.
    m_options = options != nullptr ? options : sg::SGArray::create();
    m_options->retain();
    m_groupBlockId = groupBlockId;
    m_relaunch = relaunch;
    return init();
}

bool KVESelectBlockBox::init()
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    const SGSize size = getContentSize();
    const float w = size.width;
    const float h = size.height;
    layerWidth = static_cast<int>(w);
    layerHeight = static_cast<int>(h);
    const float cx = static_cast<float>(static_cast<int>(w) / 2);
    const float cy = static_cast<float>(static_cast<int>(h) / 2);

    if (sg::SGSprite* grid = createTiledSprite(w, h, "tiles/scene_bg_grid.png")) {
        grid->setAnchorPoint(SGPoint(0.0f, 0.0f));
        grid->setPosition(SGPoint(0.0f, 0.0f));
        addChild(grid, -1);
    }
    addMenuBorders(size, this);

    sg::SGSprite* toast = sg::SGSprite::createWithSpriteFrameName("ui_combat_toast.png");
    toast->setPosition(SGPoint(cx, cy - 20.0f));
    toast->setOpacity(0);
    toast->runAction(sg::SGFadeIn::create(0.5f));
    addChild(toast);
    sg::SGLabelBMFont* heading = createLabel("< CHOOSE >", 600.0f, -1, "fonts/font_kv2_modal_title.fnt");
    heading->setAnchorPoint(SGPoint(0.5f, 0.5f));
    heading->setScale(1.3f);
    heading->setPosition(SGPoint(cx, cy + 40.0f));
    heading->setOpacity(0);
    heading->runAction(sg::SGFadeIn::create(0.5f));
    addChild(heading);

    for (unsigned i = 0; i < m_options->count(); ++i) {
        auto* option = static_cast<KVEBlock2Model*>(m_options->objectAtIndex(i));
        char icon[40];
        std::snprintf(icon, sizeof icon, "btn_priority%u_normal.png", i % 8 + 1);
        auto image = [&](uint8_t opacity) {
            auto* panel = sg::extension::SGScale9Sprite::createWithSpriteFrameName(
                "ui_blockplayer_textbg.png", sg::SGRect(20.0f, 20.0f, 237.0f, 89.0f));
            panel->setContentSize(SGSize(460.0f, 140.0f));
            panel->setOpacity(opacity);
            sg::SGSprite* number = sg::SGSprite::createWithSpriteFrameName(icon);
            number->setAnchorPoint(SGPoint(0.0f, 0.5f));
            number->setPosition(SGPoint(14.0f, 70.0f));
            number->setOpacity(opacity);
            panel->addChild(number);
            sg::SGLabelBMFont* name =
                createLabel(option->getBlockName().c_str(), 380.0f, -1, "fonts/font_kv2_modal_title.fnt");
            name->setAnchorPoint(SGPoint(0.0f, 0.5f));
            name->setPosition(SGPoint(76.0f, 70.0f));
            panel->addChild(name);
            return panel;
        };
        sg::SGNode* normal = image(255);
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(
            normal, image(128), normal, this, menu_selector(KVESelectBlockBox::onOptionTapped));
        item->setTag(static_cast<int>(i));
        // Each option gets a menu of its own, so that it can be placed by itself.
        sg::SGMenu* menu = sg::SGMenu::create(item, nullptr);
        menu->setPosition(SGPoint(cx, cy));
        addChild(menu, kOptionZ);
        // kPlaces has eight rows, so a later option must not index it: its menu stays in the
        // centre, without an arrow.
        if (i >= 8) {
            continue;
        }
        const OptionPlace& place = kPlaces[i];
        menu->setPosition(placeOf(w, h, place.dx, place.dy, place.fromTop, place.fromBottom));
        sg::SGSprite* arrow = sg::SGSprite::createWithSpriteFrameName(place.arrow);
        arrow->setRotation(place.rotation);
        arrow->setFlipX(place.flipX);
        arrow->setFlipY(place.flipY);
        arrow->setAnchorPoint(place.anchor);
        arrow->setPosition(placeOf(w, h, place.ax, place.ay, place.arrowFromTop, place.arrowFromBottom));
        addChild(arrow);
    }
    return true;
}

void KVESelectBlockBox::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // This class turns the keys on only when the transition is over, not while the screen is still
    // coming in.
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVESelectBlockBox::onOptionTapped(sg::SGObject* sender)
{
    if (auto* item = dynamic_cast<sg::SGNode*>(sender)) {
        chooseOption(item->getTag());
    }
}

void KVESelectBlockBox::chooseOption(int index)
{
    // A key can name an option that is not there: with three options, D gives index 3 and is
    // ignored, as is any choice after the first.
    if (m_chosen || index < 0 || index >= static_cast<int>(m_options->count())) {
        return;
    }
    // Set before the delegate runs, so a choice made from inside its call is refused.
    m_chosen = true;
    auto* option = static_cast<KVEBlock2Model*>(m_options->objectAtIndex(static_cast<unsigned>(index)));
    // The scene may go with the pop: keep the box while it reports.
    retain();
    if (m_delegate != nullptr) {
        m_delegate->selectBlockBoxChose(option->getId());
        // The delegate hears the option first and the group second: option 12 in relaunching group
        // 7 gives 12, then 7. The option is still valid after the first call because the retained
        // box holds the list.
        if (option->getEventType() == "DialogEvent" && m_relaunch) {
            m_delegate->selectBlockBoxChose(m_groupBlockId);
        }
    }
    sg::SGDirector::sharedDirector()->popScene();
    release();
}

void KVESelectBlockBox::keyWentDown(int keyCode)
{
    if (keyCode >= kKeyA && keyCode <= kKeyF) {
        chooseOption(keyCode - kKeyA);
    }
}
