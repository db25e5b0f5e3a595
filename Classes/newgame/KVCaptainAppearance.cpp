/*
 * Lets the player pick a captain's face, uniform and gender, and shows the result as an animated
 * figure. Set-up draws a random look, lays out the controls, builds the lists of offered ids and
 * then draws the preview; the lists come first because they may replace an id that is not offered.
 * An arrow click moves an index through the current gender's list and copies the id found there
 * into the choice. A gender click starts again at that gender's first ids and rebuilds both lists.
 * Drawing the preview also renews the appearance key, so the key follows the figure.
 */
#include "newgame/KVCaptainAppearance.h"

#include "services/KVSoundEffects.h"
#include "base/SGArray.h"
#include "director/SGLog.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "rules/KVRules.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "models/KVEGenericTableItem.h"
#include "ui/KVHover.h"
#include "ui/KVSpineManager.h"

namespace {

// The preview's higher order puts it in front of the controls wherever the two overlap.
constexpr int kAppearanceControlZ = 1;
constexpr int kAppearancePreviewZ = 2;

// One picture serves both directions, flipped for the second. A missing frame gives an empty
// sprite instead of null, so the flip below and the menu item still have an object to work with.
sg::SGSprite* appearanceArrowImage(const char* frame, bool mirrored)
{
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(frame);
    if (sprite == nullptr) {
        sprite = sg::SGSprite::create();
    }
    sprite->setFlipX(mirrored);
    return sprite;
}

}  // namespace

// A failed set-up deletes the object directly because it has not been handed to the autorelease
// pool yet. On success the caller gets an autoreleased layer and must add it to a parent or retain
// it to keep it.
KVCaptainAppearance* KVCaptainAppearance::create(int professionOption7)
{
    auto* appearance = new KVCaptainAppearance();
    if (!appearance->initWithWeapon(professionOption7)) {
        delete appearance;
        return nullptr;
    }
    appearance->autorelease();
    return appearance;
}

// Passing null to the setters gives back the references they took. The spine manager is still null
// when the base layer's init failed, hence the check.
KVCaptainAppearance::~KVCaptainAppearance()
{
    setHeadItems(nullptr);
    setOutfitItems(nullptr);
    if (m_spineManager != nullptr) {
        m_spineManager->release();
    }
}

// The new list is retained before the old one is released, so it survives even if the old one held
// the last other reference to it. Null clears the member.
void KVCaptainAppearance::setHeadItems(sg::SGArray* items)
{
    if (items == m_headItems) {
        return;
    }
    if (items != nullptr) {
        items->retain();
    }
    if (m_headItems != nullptr) {
        m_headItems->release();
    }
    m_headItems = items;
}

// Takes its own reference in the same way as setHeadItems, so buildItems can hand over a freshly
// created array and forget about it.
void KVCaptainAppearance::setOutfitItems(sg::SGArray* items)
{
    if (items == m_outfitItems) {
        return;
    }
    if (items != nullptr) {
        items->retain();
    }
    if (m_outfitItems != nullptr) {
        m_outfitItems->release();
    }
    m_outfitItems = items;
}

bool KVCaptainAppearance::initWithWeapon(int professionOption7)
{
    if (!KVLayer::init()) {
        return false;
    }
    m_weaponOption = professionOption7;
    // The member needs the manager for as long as the layer lives, so it is retained here and
    // released in the destructor.
    m_spineManager = KVSpineManager::create();
    m_spineManager->retain();

    // A new captain starts as a random gender with a random face and uniform
    // of that gender's own art.
    m_isMale = coinFlip();
    // The gender must be drawn before this point, because both ids are picked for it.
    m_outfitId = randomOutfitId(m_isMale, -1);
    m_headId = randomHeadId(m_isMale, -1);

    const sg::SGSize size = getContentSize();
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    // The column is centred four fifths of the way across, in whole pixels: a width of 1024 gives
    // 1024 - 204 = 820.
    const float x = static_cast<float>(w - w / 5);

    // Places a caption by its bottom centre. A missing frame leaves the caption out and the
    // controls keep their places.
    auto caption = [&](const char* frame, float y) {
        if (sg::SGSprite* label = sg::SGSprite::createWithSpriteFrameName(frame)) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 0));
            label->setPosition(sg::SGPoint(x, y));
            addChild(label, kAppearanceControlZ);
        }
    };
    caption("text_label_chooseface.png", static_cast<float>(h - 150));
    m_faceSwitchMenu = arrowPair(menu_selector(KVCaptainAppearance::previousFace),
                                 menu_selector(KVCaptainAppearance::nextFace), "Change Captain Face",
                                 "You can change the face at\nany time after the game starts");
    m_faceSwitchMenu->setPosition(sg::SGPoint(x, static_cast<float>(h - 220)));
    caption("text_label_chooseskin.png", static_cast<float>(h - 300));
    m_uniformSwitchMenu = arrowPair(menu_selector(KVCaptainAppearance::previousUniform),
                                    menu_selector(KVCaptainAppearance::nextUniform), "Change Captain Uniform",
                                    "You can change the uniform at\nany time after the game starts");
    m_uniformSwitchMenu->setPosition(sg::SGPoint(x, static_cast<float>(h - 370)));
    // The button on show is the current gender's; its hover tells what a click does.
    m_maleButtonMenu =
        genderMenu("btn_gender_male", "Change to Female Uniforms", "Switch the Captain's gender to female");
    m_femaleButtonMenu =
        genderMenu("btn_gender_female", "Change to Male Uniforms", "Switch the Captain's gender to male");
    // Both gender menus take the same spot, which works because showGenderButtons leaves one of
    // them visible.
    for (sg::SGMenu* menu : {m_maleButtonMenu, m_femaleButtonMenu}) {
        menu->setPosition(sg::SGPoint(x, static_cast<float>(h - 520)));
    }
    showGenderButtons();

    // The spine manager has to exist by now, since the default art check in buildItems asks it
    // about images.
    buildAppearanceLists();
    refreshPreview();
    return true;
}

// The plain arrow calls previous and the mirrored one calls next, side by side without a gap and
// with the same hover text. The menu becomes a child of this layer, so the returned pointer
// carries no extra reference.
sg::SGMenu* KVCaptainAppearance::arrowPair(sg::SEL_MenuHandler previous, sg::SEL_MenuHandler next, const char* title,
                                           const char* body)
{
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    for (bool mirrored : {false, true}) {
        sg::SGMenuItemSprite* arrow = sg::SGMenuItemSprite::create(
            appearanceArrowImage("btn_skin_switch_normal.png", mirrored),
            appearanceArrowImage("btn_skin_switch_pressed.png", mirrored), this, mirrored ? next : previous);
        arrow->attachHover(createHover(title, body, ""), this);
        menu->addChild(arrow);
    }
    menu->alignItemsHorizontallyWithPadding(0);
    addChild(menu, kAppearanceControlZ);
    return menu;
}

// Both gender buttons share the one handler, which toggles. If the image button cannot be made the
// menu stays empty but is not null, so the caller can still place and hide it.
sg::SGMenu* KVCaptainAppearance::genderMenu(const char* frame, const char* title, const char* body)
{
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    if (sg::SGMenuItemSprite* button =
            createImageButton(frame, this, menu_selector(KVCaptainAppearance::switchGender), -1, true)) {
        button->attachHover(createHover(title, body, ""), this);
        menu->addChild(button);
    }
    menu->alignItemsVertically();
    addChild(menu, kAppearanceControlZ);
    return menu;
}

void KVCaptainAppearance::showGenderButtons()
{
    m_maleButtonMenu->setVisible(m_isMale);
    m_femaleButtonMenu->setVisible(!m_isMale);
}

// Wraps each offered id in a table item and reports through index where currentId stands, or -1
// when it is not offered. With the ids 1, 2 and 2001 and a current id of 2001, index becomes 2.
sg::SGArray* KVCaptainAppearance::buildItems(bool isFace, int currentId, int& index)
{
    // Counts and check are chosen independently, so a screen may replace one and keep the
    // installed other.
    const KVCaptainLookCounts counts = m_countsOverride ? *m_countsOverride : readCaptainLookCounts();
    KVCaptainLookArtCheck check = m_artCheck;
    if (!check) {
        // A face is checked together with 1 or 101, the first id of the gender's own range; a
        // uniform is checked by its id alone.
        check = [this](bool face, int id, bool male) {
            return face ? m_spineManager->hasFaceImage(id, male ? 1 : 101) : m_spineManager->hasOutfitImages(id);
        };
    }
    const std::vector<int> ids = captainLookIds(isFace, m_isMale, counts, check);
    sg::SGArray* items = sg::SGArray::create();
    index = -1;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        KVEGenericTableItem* item = KVEGenericTableItem::create();
        item->setValue1(ids[i]);
        items->addObject(item);
        if (ids[i] == currentId) {
            index = static_cast<int>(i);
        }
    }
    return items;
}

void KVCaptainAppearance::buildAppearanceLists()
{
    int outfitIndex = -1;
    setOutfitItems(buildItems(false, m_outfitId, outfitIndex));
    int headIndex = -1;
    setHeadItems(buildItems(true, m_headId, headIndex));
    // A figure whose id is not offered (its art missing, or the count changed)
    // takes the first one offered, so the preview always shows a choice the
    // arrows can come back to.
    if (outfitIndex == -1 && m_outfitItems->count() > 0) {
        outfitIndex = 0;
        m_outfitId = static_cast<KVEGenericTableItem*>(m_outfitItems->objectAtIndex(0))->getValue1();
    }
    if (headIndex == -1 && m_headItems->count() > 0) {
        headIndex = 0;
        m_headId = static_cast<KVEGenericTableItem*>(m_headItems->objectAtIndex(0))->getValue1();
    }
    // An index is still -1 here when its list is empty. It becomes 0 and the id keeps its value;
    // stepThrough tests the size before it uses the index.
    m_outfitIndex = std::max(outfitIndex, 0);
    m_headIndex = std::max(headIndex, 0);
}

// Moves one step through the list and redraws. The click sounds even when there is nothing to step
// through.
void KVCaptainAppearance::stepThrough(bool isFace, bool forward)
{
    playSoundEffect(78, false);
    sg::SGArray* items = isFace ? m_headItems : m_outfitItems;
    const int size = items != nullptr ? static_cast<int>(items->count()) : 0;
    if (size == 0) {
        // Nothing of this kind is installed for the gender: the arrows rest.
        return;
    }
    // A reference, so the step below is written straight into the member for the face or the
    // uniform.
    int& index = isFace ? m_headIndex : m_outfitIndex;
    index = captainLookStep(index, size, forward);
    // The id is read from the item because ids have gaps: in the list 1, 2, 2001 a step from index
    // 1 to 2 leads to id 2001, not 3.
    const int id = static_cast<KVEGenericTableItem*>(items->objectAtIndex(static_cast<unsigned int>(index)))->getValue1();
    (isFace ? m_headId : m_outfitId) = id;
    refreshPreview();
}

void KVCaptainAppearance::previousFace(sg::SGObject*) { stepThrough(true, false); }
void KVCaptainAppearance::nextFace(sg::SGObject*) { stepThrough(true, true); }
void KVCaptainAppearance::previousUniform(sg::SGObject*) { stepThrough(false, false); }
void KVCaptainAppearance::nextUniform(sg::SGObject*) { stepThrough(false, true); }

// The gender flips first, because the ids, the buttons and the lists below all follow it. The
// earlier face and uniform are not remembered, so switching twice ends on the first look.
void KVCaptainAppearance::switchGender(sg::SGObject*)
{
    playSoundEffect(78, false);
    m_isMale = !m_isMale;
    // These are the first ids of each gender's range. If the art for one is missing,
    // buildAppearanceLists replaces it with the first id on offer.
    m_outfitId = m_isMale ? 1 : 101;
    m_headId = m_isMale ? 1 : 101;
    showGenderButtons();
    m_headIndex = 0;
    m_outfitIndex = 0;
    buildAppearanceLists();
    refreshPreview();
}

sg::SGNode* KVCaptainAppearance::createCaptainSkeleton()
{
    const KVCaptainWeapon& weapon = captainWeaponFor(m_weaponOption);
    spine::SkeletonAnimation* node =
        m_spineManager->characterSkeletonFor(1, m_outfitId, m_headId, m_accessoryId, weapon.weaponType, 0,
                                             weapon.holdMode, weapon.skinName, "");
    // Built from the same choice and weapon as the figure, and set before the caller can test for
    // null. Uniform 1, face 2, accessory 0 and option 2 give a key that starts
    // 1-2-4-3-0-0-weapon_pistol_infantry.
    m_appearanceKey = captainAppearanceKey(m_outfitId, m_headId, m_accessoryId, weapon);
    return node;
}

void KVCaptainAppearance::refreshPreview()
{
    // Removes every child with the tag, so figures do not pile up. The figure and the notice below
    // are both added under this tag for the next refresh to find.
    while (getChildByTag(kPreviewTag) != nullptr) {
        removeChildByTag(kPreviewTag, true);
    }
    const sg::SGSize size = getContentSize();
    const float w = static_cast<float>(static_cast<int>(size.width));
    const float h = static_cast<float>(static_cast<int>(size.height));
    sg::SGNode* node = createCaptainSkeleton();
    if (node == nullptr) {
        // The figure files are missing or unreadable: say so where the
        // figure would stand; the choice itself still counts.
        sg::SGLog("Captain preview: no figure for uniform %d and face %d", m_outfitId, m_headId);
        sg::SGLabelBMFont* notice = createLabel("Preview unavailable", 300, -1, CCGInterfaceBuilder::kSmallBlueFont);
        node = sg::SGNode::create();
        node->setContentSize(sg::SGSize(300, 60));
        node->setAnchorPoint(sg::SGPoint(0.5f, 0));
        node->setPosition(sg::SGPoint(w / 2, 172));
        if (notice != nullptr) {
            notice->setAnchorPoint(sg::SGPoint(0.5f, 0));
            notice->setPosition(sg::SGPoint(150, 150));
            node->addChild(notice);
        }
        addChild(node, kAppearancePreviewZ, kPreviewTag);
        return;
    }
    node->setAnchorPoint(sg::SGPoint(0.5f, 0));
    node->setPosition(sg::SGPoint(w / 2, 172));
    KVSpineManager::scaleCharacterSkeleton(node, sg::SGSize(w, h), m_outfitId);
    // createCaptainSkeleton can be overridden and returns a plain node, so the type is tested; any
    // other node is shown without animation.
    if (auto* figure = dynamic_cast<spine::SkeletonAnimation*>(node)) {
        const char* stand = captainWeaponFor(m_weaponOption).standAnimation;
        // A skeleton that lacks the weapon's stance is still shown, standing still, and the log
        // names the missing animation.
        if (figure->getSkeletonData().findAnimation(stand) != nullptr) {
            figure->setAnimation(0, stand, true);
        } else {
            sg::SGLog("Spine: Animation not found: %s", stand);
        }
    }
    addChild(node, kAppearancePreviewZ, kPreviewTag);
}
