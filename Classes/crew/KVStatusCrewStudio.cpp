/*
 * Runs the screen on which one crew member's face, outfit, accessories, gender and name are
 * changed. The arrows step through faceList and outfitList or a range of numbers, write the new id
 * to the member's model and tell the delegate. Gender and name also go to the save through
 * runWrite, and for the captain on to the profile. buildChoiceLists fills the lists from isMale
 * and the ids worn, so a gender change has to load them again. outfitUnlocked decides whether one
 * whole outfit or three separate pieces are stepped, and showLockState brings the screen in line
 * with it.
 */
#include "crew/KVStatusCrewStudio.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "crew/KVStatusCrewDetailDelegate.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "director/SGUserDefault.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KVECoreDataModel.h"
#include "rules/KVKeptName.h"
#include "services/KVGraphicsConfig.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"
#include "ui/KVSenderInteger.h"
#include "ui/KVSpineManager.h"

namespace {

// Gender and name changes of a member of this crew type are also recorded in the profile.
constexpr int kStudioCaptainType = 1;
// Built-in ids up to 100 are men's and the women's start here. Faces and outfits share this
// numbering, so toggleGender uses one number for both.
constexpr int kStudioWomenFirst = 101;

// A stored setting a player may edit: below 0 it adds nothing, and the ids
// of the extras stay within their own range.
int studioExtraCount(const char* key)
{
    // Without a store the count is 0. A stored -4 also gives 0, and a value above kMaxCount is cut
    // to it, so that 2000 plus 1 up to the count stays within the upper bound of isExtraId.
    sg::SGUserDefault* store = sg::SGUserDefault::sharedUserDefault();
    const int value = store != nullptr ? store->getIntegerForKey(key, 0) : 0;
    return std::clamp(value, 0, GraphicsConfig::kMaxCount);
}

// Back from the first gives the last; forward from the last the first.
int studioStep(int position, int size, bool forward)
{
    // An empty list has no position to step to. The 0 returned is no valid index then, which is
    // why the callers leave before asking. With three entries, forward runs 0, 1, 2, 0, and back
    // from 0 gives 2.
    if (size <= 0) {
        return 0;
    }
    if (forward) {
        return position >= size - 1 ? 0 : position + 1;
    }
    return position <= 0 ? size - 1 : position - 1;
}

// Steps a value through first..last with the same wrap.
int studioStepRange(int value, int first, int last, bool forward)
{
    // A value below the range comes back into it: in a range of 1 to 5, a 0 steps forward to 1 and
    // back to 5.
    if (forward) {
        return value >= last ? first : value + 1;
    }
    return value <= first ? last : value - 1;
}

}  // namespace

// The upper bound matters as much as the lower: a mixed outfit such as 1002005 is also above 2000
// and must not be taken for an extra. mixedOutfitId relies on this.
bool KVStatusCrewStudio::isExtraId(int id) { return id >= kExtraFirst && id <= 2000 + GraphicsConfig::kMaxCount; }

// An extra face (2001 and up) says nothing of the gender: the outfit, when it
// is a built-in one, does; otherwise the figure stays a man's.
bool KVStatusCrewStudio::studioIsMale(const KVEGameCharacterModel* member)
{
    const int face = member->getFaceId();
    if (!isExtraId(face)) {
        return face <= 100;
    }
    const int skin = member->getCrewSkinId();
    if (isExtraId(skin)) {
        return true;
    }
    // The upper piece, held in the last three digits, decides for a mixed outfit: 1104102 leaves
    // 102, a woman's.
    return skin % 1000 <= 100;
}

// Gives null when the member or the map is null. The studio returned is autoreleased, so the
// caller has to add it to a parent or retain it to keep it.
KVStatusCrewStudio* KVStatusCrewStudio::create(KVEGameCharacterModel* character, KVRegionMap* regionMap)
{
    auto* studio = new KVStatusCrewStudio();
    if (!studio->initWithCharacter(character, regionMap)) {
        delete studio;
        return nullptr;
    }
    studio->autorelease();
    return studio;
}

// Gives back the hold on the member that initWithCharacter took. After a failed init there is
// none, and character is then expected to be null.
KVStatusCrewStudio::~KVStatusCrewStudio() { retainMember(character, static_cast<KVEGameCharacterModel*>(nullptr)); }

// Packs three pieces into one id, three digits each: gloves 4, lower 12 and upper 7 give 4012007.
// Gloves 0, lower 2 and upper 5 would give 2005, an extra outfit's id, and become 1002005 instead.
// stepPiece takes the id apart in the same way, so both must change together.
int KVStatusCrewStudio::mixedOutfitId(int gloves, int lower, int upper)
{
    const int id = (gloves * 1000 + lower) * 1000 + upper;
    // Without gloves a man's second lower piece would read as an extra
    // outfit; the gloves part (never drawn) then holds the first pair.
    return isExtraId(id) ? (1000 + lower) * 1000 + upper : id;
}

// A number other than 0 is attached to both arrows and tells the shared piece and accessory
// handlers what to step. With 0 nothing is attached, as the face and whole outfit handlers do not
// read it. Where a picture is missing the menu still comes back, without that arrow, so callers
// can place, hide and disable it.
sg::SGMenu* KVStatusCrewStudio::arrowPair(sg::SEL_MenuHandler back, sg::SEL_MenuHandler forward, int number,
                                          sg::SGPoint at)
{
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    for (int i = 0; i < 2; ++i) {
        sg::SGSprite* normal = sg::SGSprite::createWithSpriteFrameName("btn_skin_switch_small_normal.png");
        sg::SGSprite* pressed = sg::SGSprite::createWithSpriteFrameName("btn_skin_switch_small_pressed.png");
        if (normal == nullptr || pressed == nullptr) {
            continue;
        }
        // One picture serves both directions: the second arrow, the forward one, is mirrored.
        normal->setFlipX(i == 1);
        pressed->setFlipX(i == 1);
        sg::SGMenuItemSprite* item = sg::SGMenuItemSprite::create(normal, pressed, this, i == 0 ? back : forward);
        if (number != 0) {
            item->setUserObject(sg::SGInteger::create(number));
        }
        menu->addChild(item);
    }
    menu->alignItemsHorizontallyWithPadding(0);
    menu->setPosition(at);
    addChild(menu, 1);
    return menu;
}

bool KVStatusCrewStudio::initWithCharacter(KVEGameCharacterModel* member, KVRegionMap* map)
{
    // The checks come before the member is retained, so create can delete a studio that fails here
    // without a hold to undo.
    if (!sg::SGLayer::init() || member == nullptr || map == nullptr) {
        return false;
    }
    setMaxTextLength(kNameLimit);
    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    const float W = static_cast<float>(layerWidth);
    // Whole-number division keeps the columns on whole points: a width of 1024 gives 204, not
    // 204.8.
    const float fifth = static_cast<float>(layerWidth / 5);
    const float half = static_cast<float>(layerHeight / 2);
    borrowFrom(map, map->getStaticData());
    retainMember(character, member);
    // Settled before the buttons and the lists are made, since both choose by it.
    isMale = studioIsMale(member);

    placeName(member->getDisplayName());
    addRenameField(RenameField::AsBuilt);
    auto single = [this](const char* base, sg::SEL_MenuHandler action, sg::SGPoint at, const char* hoverTitle = nullptr,
                         const char* hoverBody = nullptr) {
        // The menu is returned even when the button's picture is missing, so the visibility calls
        // on the gender and lock menus have something to work on.
        sg::SGMenuItemSprite* item = createImageButton(base, this, action, -1, true);
        sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
        if (item != nullptr) {
            if (hoverTitle != nullptr) {
                item->attachHover(createHover(hoverTitle, hoverBody, ""), this);
            }
            menu->addChild(item);
        }
        menu->setPosition(at);
        addChild(menu, 1);
        return menu;
    };
    // Gives null when the frame is missing; showLockState checks for that before it touches a
    // label.
    auto caption = [this](const char* frame, sg::SGPoint at) -> sg::SGNode* {
        sg::SGSprite* label = sg::SGSprite::createWithSpriteFrameName(frame);
        if (label != nullptr) {
            label->setAnchorPoint(sg::SGPoint(0.5f, 0));
            label->setPosition(at);
            addChild(label, 1);
        }
        return label;
    };
    const sg::SGPoint genderAt(W - fifth, half + 263);
    // Both buttons stand in the same place and call the same handler. The one shown is that of the
    // current gender, so their visibility must change together.
    maleButton = single("btn_gender_male", menu_selector(KVStatusCrewStudio::toggleGender), genderAt);
    femaleButton = single("btn_gender_female", menu_selector(KVStatusCrewStudio::toggleGender), genderAt);
    maleButton->setVisible(isMale);
    femaleButton->setVisible(!isMale);
    caption("text_label_chooseface.png", sg::SGPoint(fifth, half + 280));
    faceChooser = arrowPair(menu_selector(KVStatusCrewStudio::onPreviousFace),
                            menu_selector(KVStatusCrewStudio::onNextFace), 0, sg::SGPoint(fifth, half + 246));
    caption("text_label_choosehat.png", sg::SGPoint(fifth, half + 140));
    // The numbers given to the three accessory choosers, 2 for hats, 3 for eyewear and 1 for
    // armbands, must match the cases in stepAccessory.
    arrowPair(menu_selector(KVStatusCrewStudio::onPreviousAccessory),
              menu_selector(KVStatusCrewStudio::onNextAccessory), 2, sg::SGPoint(fifth, half + 106));
    caption("text_label_chooseeyewear.png", sg::SGPoint(fifth, half + 10));
    arrowPair(menu_selector(KVStatusCrewStudio::onPreviousAccessory),
              menu_selector(KVStatusCrewStudio::onNextAccessory), 3, sg::SGPoint(fifth, half - 24));
    caption("text_label_choosearmband.png", sg::SGPoint(fifth, half - 120));
    arrowPair(menu_selector(KVStatusCrewStudio::onPreviousAccessory),
              menu_selector(KVStatusCrewStudio::onNextAccessory), 1, sg::SGPoint(fifth, half - 154));
    single("btn_autooutfit_normal", menu_selector(KVStatusCrewStudio::onAssignUniforms),
           sg::SGPoint(fifth, half - 240), "Assign Crew Uniforms",
           "Assign this specific uniform setup across the entire crew or by this character's specific job.");
    // The whole outfit and the upper piece share one place on the screen, for the caption as well
    // as the arrows. showLockState shows one or the other.
    outfitLabel = caption("text_label_chooseskin.png", sg::SGPoint(W - fifth, half + 140));
    upperLabel = caption("text_label_chooseupper.png", sg::SGPoint(W - fifth, half + 140));
    lowerLabel = caption("text_label_chooselower.png", sg::SGPoint(W - fifth, half + 10));
    glovesLabel = caption("text_label_choosegloves.png", sg::SGPoint(W - fifth, half - 120));
    outfitChooser = arrowPair(menu_selector(KVStatusCrewStudio::onPreviousOutfit),
                              menu_selector(KVStatusCrewStudio::onNextOutfit), 0, sg::SGPoint(W - fifth, half + 106));
    upperChooser = arrowPair(menu_selector(KVStatusCrewStudio::onPreviousPiece),
                             menu_selector(KVStatusCrewStudio::onNextPiece), 1, sg::SGPoint(W - fifth, half + 106));
    lowerChooser = arrowPair(menu_selector(KVStatusCrewStudio::onPreviousPiece),
                             menu_selector(KVStatusCrewStudio::onNextPiece), 2, sg::SGPoint(W - fifth, half - 24));
    glovesChooser = arrowPair(menu_selector(KVStatusCrewStudio::onPreviousPiece),
                              menu_selector(KVStatusCrewStudio::onNextPiece), 3, sg::SGPoint(W - fifth, half - 154));
    outfitLockButton = single("btn_unlockoutfit_normal", menu_selector(KVStatusCrewStudio::onToggleOutfitLock),
                              sg::SGPoint(W - fifth, half - 240), "Lock/Unlock Outfit",
                              "Toggle between forcing the gloves, upper and lower outfit pieces to match.");
    showLockState();
    // Comes last because a mixed outfit unlocks the pieces right here, and that reaches for all
    // the choosers, the labels and the lock button.
    loadChoiceLists();
    return true;
}

void KVStatusCrewStudio::showLockState()
{
    outfitChooser->setVisible(!outfitUnlocked);
    upperChooser->setVisible(outfitUnlocked);
    lowerChooser->setVisible(outfitUnlocked);
    glovesChooser->setVisible(outfitUnlocked);
    // The lock button offers the other state: to lock the pieces, or to
    // unlock the whole outfit.
    auto* lock = dynamic_cast<sg::SGMenuItemSprite*>(outfitLockButton->getChildren() != nullptr &&
                                                             outfitLockButton->getChildren()->count() > 0
                                                         ? outfitLockButton->getChildren()->objectAtIndex(0)
                                                         : nullptr);
    sg::SGSpriteFrame* face = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
        outfitUnlocked ? "btn_lockoutfit_normal.png" : "btn_unlockoutfit_normal.png");
    if (lock != nullptr && face != nullptr) {
        // Both images get the new frame, or the button would show the old state while it is
        // pressed.
        for (sg::SGNode* image : {lock->getNormalImage(), lock->getSelectedImage()}) {
            if (auto* sprite = dynamic_cast<sg::SGSprite*>(image)) {
                sprite->setDisplayFrame(face);
            }
        }
    }
    // Each chooser shows under its own caption.
    const std::pair<sg::SGNode*, sg::SGMenu*> captions[] = {
        {outfitLabel, outfitChooser}, {upperLabel, upperChooser}, {lowerLabel, lowerChooser}, {glovesLabel, glovesChooser}};
    // The labels copy the visibility of their choosers, so this has to follow the calls that set
    // it.
    for (const auto& [label, chooser] : captions) {
        if (label != nullptr) {
            label->setVisible(chooser->isVisible());
        }
    }
    // An empty list leaves its arrows without anything to step to.
    faceChooser->setEnabled(!faceList.empty());
    // The gloves arrows are left out on purpose of this check: they step through a range of
    // numbers and need no list.
    outfitChooser->setEnabled(!outfitList.empty());
    upperChooser->setEnabled(!outfitList.empty());
    lowerChooser->setEnabled(!outfitList.empty());
}

void KVStatusCrewStudio::loadChoiceLists()
{
    const int v = character->getCrewSkinId();
    // An overlay over the studio keeps the lists it was opened over.
    if (getChildByTag(kOverlayTag) == nullptr) {
        buildChoiceLists(v);
    }
    // An extra outfit is one whole outfit, not a mixed one.
    if (v >= 1000 && !isExtraId(v) && !outfitUnlocked) {
        // A member in a mixed outfit opens with the pieces unlocked. The id is 1000 or more here,
        // so the toggle changes the flag and the screen but not the outfit worn.
        onToggleOutfitLock(outfitLockButton);
    }
    // Needed also when nothing was unlocked, because the arrows are enabled by whether the lists
    // just built hold something.
    showLockState();
}

void KVStatusCrewStudio::buildChoiceLists(int v)
{
    facePosition = outfitPosition = lowerPosition = 0;
    const bool extraOutfit = isExtraId(v);
    const int upper = v % 1000;
    // -1 stands for no separate lower piece and matches no id below. For 1104102 the upper piece
    // is 102 and the lower 104; for a plain 7 the upper is 7 and the lower -1.
    const int lower = v >= 1000 && !extraOutfit ? (v / 1000) % 1000 : -1;
    outfitList.clear();
    const int outfits = isMale ? GraphicsConfig::maleOutfits : GraphicsConfig::femaleOutfits;
    const int outfitBase = isMale ? 0 : 100;
    for (int i = 1; i <= outfits; ++i) {
        const int id = outfitBase + i;
        // The extra outfit 2005 also leaves 5 after the division, so without the first test the
        // built-in outfit 5 would be taken for the one worn.
        if (!extraOutfit && id == upper) {
            outfitPosition = static_cast<int>(outfitList.size());
        }
        if (id == lower) {
            lowerPosition = static_cast<int>(outfitList.size());
        }
        outfitList.push_back(id);
    }
    const int extraOutfits = studioExtraCount("mod_key_armors");
    // Extras follow the built-in outfits in the same list, so stepping forward runs through them
    // before it wraps to the first built-in one.
    for (int i = 1; i <= extraOutfits; ++i) {
        if (2000 + i == v) {
            outfitPosition = static_cast<int>(outfitList.size());
        }
        outfitList.push_back(2000 + i);
    }
    faceList.clear();
    const int faces = isMale ? GraphicsConfig::maleHeads : GraphicsConfig::femaleHeads;
    const int faceBase = isMale ? 0 : 100;
    for (int i = 1; i <= faces; ++i) {
        faceList.push_back(faceBase + i);
    }
    const int extraFaces = studioExtraCount("mod_key_faces");
    for (int i = 1; i <= extraFaces; ++i) {
        faceList.push_back(2000 + i);
    }
    // A face that is not in the list counts as the first entry; the model keeps its id until an
    // arrow is used.
    const auto at = std::find(faceList.begin(), faceList.end(), character->getFaceId());
    facePosition = at != faceList.end() ? static_cast<int>(at - faceList.begin()) : 0;
}

// Called after the model holds the new ids, so that a delegate which reads the member sees the
// change. A studio without a delegate works too.
void KVStatusCrewStudio::notifyAppearanceChanged()
{
    if (delegate != nullptr) {
        delegate->appearanceChanged();
    }
}

void KVStatusCrewStudio::stepFace(bool forward)
{
    if (faceList.empty()) {
        return;
    }
    facePosition = studioStep(facePosition, static_cast<int>(faceList.size()), forward);
    // The step changes the model alone; nothing is written to the save here.
    character->setFaceId(faceList[static_cast<size_t>(facePosition)]);
    notifyAppearanceChanged();
}

void KVStatusCrewStudio::stepOutfit(bool forward)
{
    if (outfitList.empty()) {
        return;
    }
    outfitPosition = studioStep(outfitPosition, static_cast<int>(outfitList.size()), forward);
    // Replaces the whole id, so pieces chosen separately do not survive a step of the whole
    // outfit.
    character->setCrewSkinId(outfitList[static_cast<size_t>(outfitPosition)]);
    notifyAppearanceChanged();
}

void KVStatusCrewStudio::stepPiece(int piece, bool forward)
{
    const int v = character->getCrewSkinId();
    // Undoes the packing of mixedOutfitId: 3012007 is upper 7, lower 12 and gloves 3. The two
    // parts not stepped go back in as they were.
    int upper = v % 1000;
    int lower = (v / 1000) % 1000;
    int gloves = (v / 1000000) % 1000;
    if (piece == 1 || piece == 2) {
        if (outfitList.empty()) {
            return;
        }
        // The upper piece shares its position with the whole outfit, so locking the pieces again
        // falls back on the outfit of the upper piece. The remainder taken below keeps the piece
        // within its three digits.
        int& position = piece == 1 ? outfitPosition : lowerPosition;
        position = studioStep(position, static_cast<int>(outfitList.size()), forward);
        (piece == 1 ? upper : lower) = outfitList[static_cast<size_t>(position)] % 1000;
    } else if (piece == 3) {
        // The range starts at 1, so stepping does not lead to gloves 0.
        gloves = studioStepRange(gloves, 1, GraphicsConfig::gloves, forward);
    } else {
        return;
    }
    character->setCrewSkinId(mixedOutfitId(gloves, lower, upper));
    notifyAppearanceChanged();
}

void KVStatusCrewStudio::stepAccessory(int accessory, bool forward)
{
    const int v = character->getSkinAccessoryId();
    // The parts lie three digits apart, but two of them are read: 2005003 is armband 3, hat 5 and
    // eyewear 2, and the line that stores the id builds the same number again.
    int armband = v % 100;
    int hat = (v / 1000) % 100;
    int eyewear = (v / 1000000) % 100;
    switch (accessory) {
    // Unlike the gloves, accessories have 0 as a step of its own, between the last and the first.
    case 1: armband = studioStepRange(armband, 0, GraphicsConfig::armbands, forward); break;
    case 2: hat = studioStepRange(hat, 0, GraphicsConfig::hats, forward); break;
    case 3: eyewear = studioStepRange(eyewear, 0, GraphicsConfig::glasses, forward); break;
    // An unknown number leaves before the model is written and the delegate told.
    default: return;
    }
    character->setSkinAccessoryId((eyewear * 1000 + hat) * 1000 + armband);
    notifyAppearanceChanged();
}

// An arrow without a number counts as 0, which stepPiece and stepAccessory both turn away.
void KVStatusCrewStudio::onPreviousPiece(sg::SGObject* sender) { stepPiece(senderInteger(sender, 0), false); }
void KVStatusCrewStudio::onNextPiece(sg::SGObject* sender) { stepPiece(senderInteger(sender, 0), true); }
void KVStatusCrewStudio::onPreviousAccessory(sg::SGObject* sender) { stepAccessory(senderInteger(sender, 0), false); }
void KVStatusCrewStudio::onNextAccessory(sg::SGObject* sender) { stepAccessory(senderInteger(sender, 0), true); }

void KVStatusCrewStudio::onToggleOutfitLock(sg::SGObject*)
{
    if (!outfitUnlocked) {
        outfitUnlocked = true;
        // A plain id is spread over the three pieces so that the member looks dressed as before:
        // outfit 104 with hand set 2 becomes 2104104. The lower position follows the outfit's, or
        // the first step of the lower piece would start elsewhere.
        if (character->getCrewSkinId() < 1000 && !outfitList.empty()) {
            lowerPosition = outfitPosition;
            const int k = outfitList[static_cast<size_t>(outfitPosition)] % 1000;
            character->setCrewSkinId(mixedOutfitId(KVSpineManager::handSetForOutfit(k), k, k));
        }
    } else {
        outfitUnlocked = false;
        // Locking keeps the outfit at the upper piece's position and gives up the separate lower
        // piece and gloves.
        lowerPosition = outfitPosition;
        if (!outfitList.empty()) {
            character->setCrewSkinId(outfitList[static_cast<size_t>(outfitPosition)]);
        }
    }
    showLockState();
    notifyAppearanceChanged();
}

// Runs write inside a savepoint and tells whether the save took it. Without a save, or when write
// throws, the result is false and the profile is not asked for anything. An empty profileWrite
// means that the change concerns the save alone.
bool KVStatusCrewStudio::runWrite(const char* name, const std::function<void()>& write,
                                  const std::function<void(KV2CoreDb&)>& profileWrite)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return false;
    }
    try {
        KVESavepoint savepoint(*db->getDb(), name);
        write();
        // Reached when write did not throw; otherwise the savepoint ends without its release.
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("The studio could not save crew member %d: %s", character->getId(), e.what());
        tellRefusal("The change could not be saved.", e);
        return false;
    }
    if (profileWrite) {
        // The save commits the change before the profile is asked for its
        // copy: a commit the save refuses goes on to the game's own
        // handling, and one another program holds back keeps the copy
        // waiting, so play given up before that commit never reaches the
        // profile.
        if (regionMap != nullptr) {
            regionMap->commitSaveTransaction();
        }
        // profileWrite is handed on and may run after this layer is gone, so it must hold copies
        // of its values and not this. The write given to the savepoint has already run and may
        // capture what it likes.
        profilemirror::recordAfterCommit(
            db->getDb(), db->commitPending(), getCoreDb(),
            {name,
             profileWrite,
             [](const std::string& reason) {
                 return "The captain's change is kept, but the profile could not record it: " + reason +
                        ". The list of saved captains reads the captain from the game's save.";
             },
             {},
             nullptr});
    }
    // True speaks of the save. A profile that could not take its copy is reported through the
    // message above and does not turn the result to false.
    return true;
}

void KVStatusCrewStudio::toggleGender(sg::SGObject*)
{
    isMale = !isMale;
    // Face and outfit both start again at the first id of the new gender, 1 or 101, since the
    // lists hold the built-in ids of one gender at a time. Accessories stay as they are.
    const int first = isMale ? 1 : kStudioWomenFirst;
    character->setCrewSkinId(first);
    character->setFaceId(first);
    std::function<void(KV2CoreDb&)> profileFace;
    if (character->getCrewTypeId() == kStudioCaptainType) {
        // Written at the save's commit, which this screen may not outlast.
        profileFace = [slot = getGameDb()->getSlotNumber(), face = character->getFaceId()](KV2CoreDb& profile) {
            profile.updateGameCharacterId(slot, face);
        };
    }
    // The write is given the model itself, so the new ids must be on it before this call.
    const bool saved = runWrite(
        "studio_gender", [this] { gamedb::updateCharacterSkinFields(*getGameDb(), character); }, profileFace);
    if (!saved) {
        return;
    }
    maleButton->setVisible(isMale);
    femaleButton->setVisible(!isMale);
    facePosition = outfitPosition = lowerPosition = 0;
    notifyAppearanceChanged();
    // Fills the lists for the new gender. The plain outfit id just set does not unlock the pieces
    // by itself.
    loadChoiceLists();
}

void KVStatusCrewStudio::onAssignUniforms(sg::SGObject*)
{
    if (delegate != nullptr) {
        delegate->assignUniforms();
    }
}

void KVStatusCrewStudio::onRename(sg::SGObject*)
{
    // One button starts and ends the typing: a tap while the name is being entered keeps what was
    // typed, another tap opens the field.
    if (renaming && isTextEntryActive()) {
        finishRename();
        return;
    }
    startRename();
}

void KVStatusCrewStudio::startRename()
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kNameTag))) {
        // Stays false when the prompt did not open, so later text events are not taken for a name.
        renaming = addActivatePrompt(kNameTag, label, character->getDisplayName());
    }
}

void KVStatusCrewStudio::addRenameField(RenameField when)
{
    // The old button goes first, so calling this for each typed letter does not pile up buttons
    // under one tag.
    removeChildByTag(kRenameTag, true);
    sg::SGMenuItemSprite* rename = nullptr;
    if (when == RenameField::Renamed) {
        const sg::SGRect insets(12, 1, 1, 1);
        auto* normal = sg::extension::SGScale9Sprite::createWithSpriteFrameName("btn_rename_normal.png", insets);
        auto* pressed = sg::extension::SGScale9Sprite::createWithSpriteFrameName("btn_rename_normal.png", insets);
        if (normal != nullptr && pressed != nullptr) {
            // The same picture serves as the pressed state, at about half opacity (128 of 255).
            pressed->setOpacity(128);
            rename = sg::SGMenuItemSprite::create(normal, pressed, this, menu_selector(KVStatusCrewStudio::onRename));
        }
    } else {
        rename = createImageButton("btn_rename_normal", this, menu_selector(KVStatusCrewStudio::onRename), -1, true);
    }
    if (rename == nullptr) {
        return;
    }
    if (when == RenameField::AsBuilt) {
        rename->attachHover(createHover("Rename Character", "Change the name and design of this character.", ""), this);
    }
    sg::SGMenu* menu = sg::SGMenu::create(rename, nullptr);
    // Built again while the name is typed or once it is changed: three
    // points higher, without its hover.
    menu->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, when == RenameField::AsBuilt ? 94.0f : 97.0f));
    addChild(menu, 1, kRenameTag);
}

void KVStatusCrewStudio::placeName(const std::string& text)
{
    const float width = static_cast<float>(layerWidth) / 2;
    if (auto* shown = dynamic_cast<sg::SGLabelBMFont*>(getChildByTag(kNameTag))) {
        // The name being typed goes on on the label in its new face.
        moveTextFieldTo(rewriteOnRenameField(shown, text));
        return;
    }
    // The font is picked for this text and width, so a longer name may need another one; that is
    // why the text is not simply replaced on an existing label above.
    sg::SGLabelBMFont* name = createLabel(text.c_str(), width, kNameTag, renameFieldNameFont(text, width, kNameScale));
    if (name == nullptr) {
        return;
    }
    name->setScale(kNameScale);
    name->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    name->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, 86));
    // The tag is how the next placeName and startRename find the label.
    addChild(name, 2, kNameTag);
}

void KVStatusCrewStudio::textEntryChanged()
{
    // Text events outside a rename are ignored, so they do not overwrite the name shown.
    if (renaming) {
        placeName(getEnteredText());
        addRenameField(RenameField::Typing);
    }
}

void KVStatusCrewStudio::finishRename()
{
    // Copied before the prompt is taken down and the text field let go.
    const std::string text = getEnteredText();
    removeChildByTag(55721, true);
    removeChildByTag(55722, true);
    activateTextFieldWithTag(-1);
    // Cleared before the name is stored, so that what follows no longer counts as typing.
    renaming = false;
    setEnteredText(text);
}

void KVStatusCrewStudio::setEnteredText(const std::string& typed)
{
    const std::string text = keptName(typed);
    // Compared after keptName has worked on the input, so a name that comes out the same causes no
    // write and no message to the delegate.
    if (text == character->getDisplayName()) {
        return;
    }
    KVECoreDataModel* game = getActiveGame();
    std::function<void(KV2CoreDb&)> profileTitle;
    if (character->getCrewTypeId() == kStudioCaptainType && game != nullptr) {
        // The id and the text are copied because the profile may be written later. The save's
        // write below can use references, since it runs before runWrite returns.
        profileTitle = [gameId = game->getId(), text](KV2CoreDb& profile) { profile.updateGameTitle(gameId, text); };
    }
    const bool saved = runWrite(
        "studio_rename",
        [&] { gamedb::updateGameCharacterName(*getGameDb(), character->getGameCharacterId(), text); },
        profileTitle);
    if (!saved) {
        return;
    }
    // The model, the open game's title, the label and the delegate follow once the save holds the
    // name; a refused write leaves the model with the old one.
    character->setDisplayName(text);
    if (character->getCrewTypeId() == kStudioCaptainType && game != nullptr) {
        game->setGame_title(text);
    }
    placeName(text);
    addRenameField(RenameField::Renamed);
    if (delegate != nullptr) {
        delegate->nameChanged(text);
    }
}

void KVStatusCrewStudio::keyReleased(int keyCode)
{
    // The base class sees the key first. Key 13 then ends a rename just as a second tap on the
    // rename button does, provided that the field is taking input.
    KVLayer::keyReleased(keyCode);
    if (keyCode == 13 && renaming && fieldTakesTyping()) {
        finishRename();
    }
}

void KVStatusCrewStudio::keyBackClicked()
{
    if (delegate != nullptr) {
        delegate->setPanelMode(1);
    }
    // Removing the layer can free it, so the delegate is told before and nothing may use the
    // members after this line.
    removeFromParentAndCleanup(true);
}

void KVStatusCrewStudio::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // Keys are taken from the end of the entering transition until the start of the leaving one,
    // so the studio does not answer them while it moves.
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVStatusCrewStudio::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVStatusCrewStudio::onExit()
{
    if (regionMap != nullptr) {
        // Commits the save's open transaction on leaving, while the map is still at hand and
        // before the base class runs its own exit.
        regionMap->commitSaveTransaction();
    }
    KVLayer::onExit();
}
