/*
 * Runs a screen that deals five result cards, lets the player choose a talent and then shows the
 * outcome of one card. init() builds the frame and drawHand() lays out the hand; touches and keys
 * lead to useTalentOnCard(), resolveCard() or proceedAfterDraw(). The outcome is gathered line by
 * line through addResultLine(), and showResolvedCard() then plays it out on a timeline that ends
 * with offerWayOn() and afterCardShown(). cardDrawn, pendingCombatId and missionStepId decide
 * which input counts and which button is offered, and dropUndoneCard() resets them when the card's
 * changes to the save are undone.
 */
#include "cards/KVZoneBaseRoller.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "base/SGHeld.h"
#include "panels/KVPanels.h"
#include "render/SGGLProgram.h"
#include "ui/KVScrollStep.h"
#include "ui/KVLineFoot.h"
#include "ui/SGScrollViewHover.h"

#include "actions/SGActions.h"
#include "base/SGArray.h"
#include "base/SGInteger.h"
#include "cards/KVStandingLoss.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Ranks.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudBarkBox.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEExplorerResultModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVEGameMissionStepModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/world/KVERegionModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "rules/KVKindIcons.h"
#include "services/KVActivities.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KVButtonCaption.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVGreyDrawing.h"
#include "ui/KVHover.h"
#include "ui/KVLabelOrBlank.h"

namespace {

constexpr const char* kRollerBodyFont = "fonts/kv2_font_body.fnt";
constexpr const char* kRollerGoldSmallFont = "fonts/font_kv2_body_small_gold.fnt";
constexpr int kRollerGridCell = 110;

// A sprite of the frame, or an empty sprite when the frame is missing, so
// that a missing picture never leaves a hole in the tree.
sg::SGSprite* rollerSprite(const std::string& frame)
{
    // Callers use the result without a null check, so both the empty name and the unknown frame
    // have to end in a sprite.
    sg::SGSprite* sprite = frame.empty() ? nullptr : sg::SGSprite::createWithSpriteFrameName(frame.c_str());
    return sprite != nullptr ? sprite : sg::SGSprite::create();
}

// The default width of 0 stands for automatic width; a positive width makes the text wrap there.
sg::SGLabelBMFont* rollerLabel(const std::string& text, const char* font, float width = 0)
{
    return labelOrBlank(text.c_str(), font, width > 0 ? width : sg::kSGLabelAutomaticWidth);
}

// The new array is retained before the old one is released. If both are the same array with a
// single reference, the other order would free it before it could be retained. The slot then owns
// one reference, which the destructor gives back.
void replaceRetained(sg::SGArray*& slot, sg::SGArray* value)
{
    if (value != nullptr) {
        value->retain();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = value;
}

}  // namespace

KVZoneBaseRoller::KVZoneBaseRoller() = default;

KVZoneBaseRoller::~KVZoneBaseRoller()
{
    // These arrays and the selected talent are retained by the screen itself, so they are released
    // here. Nodes such as the labels and menus belong to the node tree and are not.
    for (sg::SGArray* held : {cardHand, talentList, resultLabels, resultIcons}) {
        if (held != nullptr) {
            held->release();
        }
    }
    if (selectedTalent != nullptr) {
        selectedTalent->release();
    }
}

int KVZoneBaseRoller::currentTurn()
{
    KV2GameDataModel* data = getGameData();
    return data != nullptr ? data->getTurn() : 0;
}

// ---- Building the frame ----

bool KVZoneBaseRoller::init(const std::string& title, const std::string& noTalentText,
                            const std::string& drawCaptionBase, int danger, int factionId)
{
    // Sprites are looked up by frame name in this shared cache, so the sheet goes in before the
    // pieces below ask for their pictures.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/explorebatch.plist");
    // The panels, buttons and grid below all take their places from the layout, so it is computed
    // before they are built.
    computeLayout();
    addMainMenuTrio(true, true, false, kitAction(KitAction::ShipStatus),
                    kitAction(KitAction::PopScene), kitAction(KitAction::ReturnToOrbit),
                    regionMap != nullptr ? regionMap->keyLabels() : std::map<int, std::string>());
    // Content and overlays get a layer each, so that openStatusList() can hide whole groups with
    // one call and overlayDidClose() can bring them back.
    contentLayer = sg::SGLayer::create();
    addChild(contentLayer, kContentZ);
    overlayLayer = sg::SGLayer::create();
    addChild(overlayLayer, kOverlayLayerZ);
    // addResultLine() uses both arrays without a check, so no line may be added before this point.
    replaceRetained(resultLabels, sg::SGArray::create());
    replaceRetained(resultIcons, sg::SGArray::create());

    const float width = static_cast<float>(layerWidth);
    const float height = static_cast<float>(layerHeight);
    if (auto* backdrop = sg::extension::SGScale9Sprite::createWithSpriteFrameName("block2.png")) {
        backdrop->setContentSize(sg::SGSize(width, height));
        backdrop->setAnchorPoint(sg::SGPoint(0, 0));
        // 178 of 255 is about 70 percent opaque, so what lies behind the screen shows through
        // faintly.
        backdrop->setOpacity(178);
        addChild(backdrop, -1);
    }
    const float panelTop = layout.leftPanelOrigin.y + layout.panelSize.y;
    sg::SGSprite* centreBox = rollerSprite("ui_hanging_centerbox.png");
    centreBox->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
    centreBox->setPosition(sg::SGPoint(width / 2, panelTop - 20));
    contentLayer->addChild(centreBox, 0, kCentreBoxTag);

    if (sg::SGMenuItemSprite* info = createButtonWithHover("btn_combatinfo", this,
                                                           menu_selector(KVZoneBaseRoller::onTalentInfo), this,
                                                           "Talent Info", "Show full details for selected Talent", "")) {
        sg::SGMenu* menu = sg::SGMenu::create(info, nullptr);
        menu->setPosition(sg::SGPoint(width / 2, panelTop - 124));
        contentLayer->addChild(menu, 1);
    }
    // The rectangle marks the 5 by 5 patch of the picture that stretches; everything around it
    // keeps its shape when the panel is sized.
    const sg::SGRect insets(210, 155, 5, 5);
    const int tags[2] = {kLeftPanelTag, kRightPanelTag};
    const sg::SGPoint origins[2] = {layout.leftPanelOrigin, layout.rightPanelOrigin};
    for (int i = 0; i < 2; ++i) {
        if (auto* panel = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg6.png", insets)) {
            panel->setContentSize(sg::SGSize(layout.panelSize.x, layout.panelSize.y));
            panel->setAnchorPoint(sg::SGPoint(0, 0));
            panel->setPosition(origins[i]);
            contentLayer->addChild(panel, 0, tags[i]);
        }
    }

    hud = KVRegionMapHudEverywhere::create();
    if (hud != nullptr) {
        hud->setDelegate(regionMap);
        const int left =
            hud->buildHeader(hudContext, currentTurn(), hud->reputationWith(factionId), danger, factionId, title);
        headerNode = hud;
        hud->buildWarnings(left);
        KV2GameDataModel* data = getGameData();
        hud->buildFooter(0, data != nullptr ? data->getMoney() : 0);
        contentLayer->addChild(hud, 23);
        hud->buildStatusLine();
        // The hook captures this without holding it. It must not be called once the screen is
        // gone.
        hud->setSaveRedraw([this] { followWaitingMissionStep(); });
    }

    // The talent grid fills the right panel inside its insets.
    const sg::SGSize gridSize(layout.panelSize.x - 2 * layout.panelInset.x,
                              layout.panelSize.y - 2 * layout.panelInset.y);
    // Whole cells only: a grid 480 points wide gives 480 / 110 = 4 columns. A panel narrower than
    // one cell would give 0, so one column is the least.
    const int columns = std::max(1, static_cast<int>(gridSize.width) / kRollerGridCell);
    talentGrid = KVEGridView::create(this, columns, gridSize, sg::SGSize(kRollerGridCell, kRollerGridCell), 2, 0);
    if (talentGrid != nullptr) {
        talentGrid->setDelegate(this);
        talentGrid->setPosition(sg::SGPoint(layout.rightPanelOrigin.x + layout.panelInset.x,
                                            layout.rightPanelOrigin.y + layout.panelInset.y));
        contentLayer->addChild(talentGrid, 2);
        talentGrid->reloadData();
        talentGridTop = static_cast<int>(talentGrid->getContentOffset().y);
    }
    noTalentLabel = rollerLabel(noTalentText, kRollerBodyFont, layout.panelSize.x - 3.25f * layout.panelInset.x);
    noTalentLabel->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    noTalentLabel->setPosition(sg::SGPoint(layout.rightPanelOrigin.x + layout.panelSize.x / 2 - layout.panelInset.x / 2,
                                           layout.rightPanelOrigin.y + layout.panelSize.y / 2));
    noTalentLabel->setVisible(false);
    contentLayer->addChild(noTalentLabel, 3);

    // All four buttons are built at the same spot. Only this one starts visible; the other three
    // wait for offerWayOn(), which shows one of them after the card's result.
    drawCardMenu = buildActionButton("Draw Card",
                                     "Pick one of the five result cards without using a Talent to change the odds",
                                     drawCaptionBase, 2, true);
    repeatMenu = buildActionButton("Repeat", "Draw a new set of 5 cards", "btn_text_repeat", 1, false);
    startFightMenu = buildActionButton("Start Fight", "An unavoidable battle awaits us -- prepare for combat!",
                                       "btn_text_fight", 1, false);
    missionSuccessMenu =
        buildActionButton("Mission Success", "Proceed to next step of mission", "btn_text_mission", 1, false);

    // overlayNode is only a hand-over slot: make() is given its address, the node is put into the
    // tree, and the member is cleared again so that it does not stand for an open overlay.
    barkBox = KVHudBarkBox::make(hudContext, regionMap, &overlayNode);
    if (barkBox != nullptr && overlayNode != nullptr) {
        barkBox->setOverlayDelegate(this);
        addChild(overlayNode, kOverlayLayerZ);
    }
    overlayNode = nullptr;
    if (hud != nullptr) {
        // missionStepWaiting is read while the panel is being built, so it has to be set before
        // init(). When the wait ends later, followWaitingMissionStep() hides the mark.
        hud->buildMenuPanel(menu_selector(KVZoneBaseRoller::onContactsButton),
                            menu_selector(KVZoneBaseRoller::onMissionsButton),
                            menu_selector(KVZoneBaseRoller::onPoliticsButton),
                            menu_selector(KVZoneBaseRoller::onRumorsButton),
                            menu_selector(KVZoneBaseRoller::onAtlasButton),
                            menu_selector(KVZoneBaseRoller::onGalacticMapButton),
                            menu_selector(KVZoneBaseRoller::onCrewButton),
                            menu_selector(KVZoneBaseRoller::onConsultButton), missionStepWaiting, this,
                            regionMap != nullptr ? regionMap->keyLabels() : std::map<int, std::string>());
    }
    return true;
}

sg::SGMenu* KVZoneBaseRoller::buildActionButton(const char* title, const char* body, const std::string& captionBase,
                                                int zOrder, bool shown)
{
    // The flag shown also picks the handler: the button visible from the start draws a card, and
    // the hidden ones lead on after the draw. A button that cannot be made gives a null menu,
    // which the users of these members check for.
    sg::SGMenuItemSprite* button = createButtonWithHover(
        "btn_minigame", this,
        shown ? menu_selector(KVZoneBaseRoller::onDrawCardButton) : menu_selector(KVZoneBaseRoller::onWayOnButton),
        this, title, body, regionMap != nullptr ? regionMap->keyLabel(kActionKey) : std::string());
    if (button == nullptr) {
        return nullptr;
    }
    captionedButton(button, captionBase.c_str(), sg::SGPoint(148, 40), 1);
    sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
    menu->setAnchorPoint(sg::SGPoint(0, 0));
    const float panelTop = layout.leftPanelOrigin.y + layout.panelSize.y;
    menu->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, panelTop - 8));
    if (!shown) {
        // Opacity 0 is where the fade of offerWayOn() begins. Being disabled and invisible as well
        // keeps a hidden button from taking presses meant for the one shown at the same place.
        menu->setOpacity(0);
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    contentLayer->addChild(menu, zOrder);
    return menu;
}

// ---- Layout and cards ----

void KVZoneBaseRoller::computeLayout() { layout = computeCardLayout(layerWidth, layerHeight); }

sg::SGPoint KVZoneBaseRoller::cardPosition(int index) const { return cardCentre(layout, layerHeight, index); }

void KVZoneBaseRoller::playFlipSound(sg::SGNode*, void* number)
{
    // The sound's number travels inside the pointer value and is never dereferenced. Going through
    // intptr_t keeps the cast valid where a pointer is wider than an int.
    playSoundEffect(static_cast<int>(reinterpret_cast<intptr_t>(number)), false);
}

// Builds the card at a place from 1 to 5 and sets its turn going. The place is also the tag of
// both the menu and the button inside it, which is how highlightRiskCards() and showResolvedCard()
// find the card again. The record goes along as the button's user object for the touch handler.
void KVZoneBaseRoller::drawCard(int position, KVEExplorerResultModel* record)
{
    if (record == nullptr || position < 1 || position > 5) {
        return;
    }
    // A card already at this place goes first; otherwise two children would share the tag and a
    // lookup could return the old one.
    removeChildByTag(position, true);
    const int index = position - 1;
    const float s = layout.cardScale;
    const float W = layout.cardSize.x;
    const float H = layout.cardSize.y;
    const int number = record->getNumber();
    const sg::SGPoint at = cardPosition(index);

    // The turn is played in two halves: the back narrows to no width while it skews by 12 degrees,
    // then the face opens from no width and skews back to upright.
    sg::SGSprite* back = rollerSprite("ui_explorer_card_back.png");
    back->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    back->setPosition(at);
    back->setScale(s);
    addChild(back, kCardZ - 1);
    const KVCardFlipTiming t = cardFlipTiming(index, regionMap != nullptr && regionMap->isCardSpeedDouble());
    // Narrowing, sound and skew are separate actions with the same delay, so they run side by side
    // instead of one after another.
    back->runAction(sg::SGSequence::create(sg::SGDelayTime::create(t.delay), sg::SGScaleTo::create(t.duration, 0, s),
                                           nullptr));
    back->runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(t.delay),
        sg::SGCallFuncND::create(this, callfuncND_selector(KVZoneBaseRoller::playFlipSound),
                                 reinterpret_cast<void*>(static_cast<intptr_t>(28 + position))),
        nullptr));
    back->runAction(sg::SGSequence::create(sg::SGDelayTime::create(t.delay), sg::SGSkewBy::create(t.duration, 0, 12),
                                           nullptr));
    // Once narrowed, the back fades and removes itself from the tree, so nothing else has to clean
    // it up.
    back->runAction(sg::SGSequence::create(sg::SGDelayTime::create(t.delay + t.duration), sg::SGFadeOut::create(0.05f),
                                           sg::SGRemoveSelf::create(true), nullptr));

    const char* faceFrame = cardFaceFrame(number);
    // The button needs a picture for each of its three states, and a node can have only one
    // parent, so the same frame is made three times.
    sg::SGSprite* normal = rollerSprite(faceFrame);
    normal->setScale(s);
    sg::SGSprite* selected = rollerSprite(faceFrame);
    selected->setScale(s);
    sg::SGSprite* disabled = rollerSprite(faceFrame);
    disabled->setScale(s);
    sg::SGMenuItemSprite* button = sg::SGMenuItemSprite::create(normal, selected, disabled, this,
                                                                menu_selector(KVZoneBaseRoller::onCardTouched));
    // Scaling the pictures does not change the button's own size. It is set to the card's size on
    // screen, because the touch area and the parts placed below go by W and H.
    button->setContentSize(sg::SGSize(W, H));
    button->setTag(position);
    button->setUserObject(record);
    // The face starts with no width and leaning by -12, the end of the back's turn. Its delay is
    // the back's delay plus duration, so it opens just as the back has closed, and the skew of +12
    // brings it to 0.
    button->setScaleX(0);
    button->setSkewY(-12);
    button->runAction(sg::SGSequence::create(sg::SGDelayTime::create(t.delay + t.duration),
                                             sg::SGSkewBy::create(t.duration, 0, 12), nullptr));
    button->runAction(sg::SGSequence::create(sg::SGDelayTime::create(t.delay + t.duration),
                                             sg::SGScaleTo::create(t.duration, 1, 1), nullptr));

    // Adds a part in the button's own coordinates, counted from its lower left corner. A negative
    // scale, the default, means the card's scale s; a part that must fit a fixed height passes its
    // own.
    auto place = [&](sg::SGNode* node, sg::SGPoint anchor, sg::SGPoint p, int z = 0, float scale = -1) {
        node->setAnchorPoint(anchor);
        node->setPosition(p);
        node->setScale(scale < 0 ? s : scale);
        button->addChild(node, z);
    };
    place(rollerSprite(cardHeaderArt), sg::SGPoint(0.5f, 1.0f), sg::SGPoint(W / 2, H - 43 * s));
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_selector_largeitem.png")) {
        // This works out as W + 20 * s by H + 50 * s. With W = 200 and s = 0.5 the width is 0.5 *
        // (400 + 20) = 210, so the frame stands out 5 points on either side.
        frame->setContentSize(sg::SGSize(s * (W / s + 20), s * (H / s + 50)));
        frame->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        frame->setPosition(sg::SGPoint(W / 2, H / 2));
        frame->setVisible(false);
        // The pulse runs from the start, even while the frame is hidden, so highlightRiskCards()
        // only has to switch its visibility.
        frame->runAction(sg::SGRepeatForever::create(sg::SGSequence::create(
            sg::SGScaleTo::create(0.75f, 1, 1), sg::SGDelayTime::create(0.1f), sg::SGScaleTo::create(0.75f, 1, 0.95f),
            nullptr)));
        button->addChild(frame, 5, kSelectorTag);
    }
    // The picture: the banner of the faction on the orbital operations'
    // banner cards, a full-width plate, or a picture fitted to the card.
    const int id = record->getId();
    const bool orbital = screenMode == 1 || screenMode == 2 || screenMode == 3 || screenMode == 6;
    sg::SGSprite* picture = nullptr;
    // In the other screen modes the ids 7 and 104 are ordinary cards and show their own picture,
    // as they do when no banner could be made.
    if (orbital && (id == 7 || id == 104)) {
        picture = createFactionBanner(bannerFactionId, false);
    }
    if (picture != nullptr) {
        const float h = picture->getContentSize().height;
        // The banner is brought to 115 points in height, so one of 230 gets the scale 0.5. The
        // test for 0 keeps an empty picture from causing a division by zero.
        place(picture, sg::SGPoint(0.5f, 0.5f), sg::SGPoint(W / 2, H - 120 * s), 0, h > 0 ? 115 / h : 1);
    } else {
        picture = rollerSprite(record->getCardImage());
        const sg::SGSize size = picture->getContentSize();
        // A picture of exactly 234 by 139 is the full-width plate and hangs from the top edge at
        // the card's scale. Others are centred; above 130 points in height they are brought down
        // to 115, and smaller ones keep their size.
        if (static_cast<int>(size.width) == 234 && static_cast<int>(size.height) == 139) {
            place(picture, sg::SGPoint(0.5f, 1.0f), sg::SGPoint(W / 2, H - 43 * s));
        } else {
            place(picture, sg::SGPoint(0.5f, 0.5f), sg::SGPoint(W / 2, H - 120 * s), 0,
                  size.height > 130 ? 115 / size.height : 1);
        }
    }
    place(rollerLabel(record->getTitle(), "fonts/font_kv2_table4_title.fnt"), sg::SGPoint(0.5f, 0),
          sg::SGPoint(W / 2, H - 32 * s));
    place(rollerLabel(record->getDescription(), "fonts/kv2_body_small_blue.fnt", 230 * s), sg::SGPoint(0.5f, 1.0f),
          sg::SGPoint(W / 2, 206 * s));
    place(rollerLabel(record->getSubtitle(), "fonts/kv2_body_small_white.fnt", 176 * s), sg::SGPoint(0, 0.5f),
          sg::SGPoint(50 * s, 94 * s), 1);
    place(rollerSprite(record->getIcon()), sg::SGPoint(0, 0.5f), sg::SGPoint(12 * s, 92 * s), 1);
    if (!record->getNote().empty()) {
        place(rollerSprite("ui_explorer_card_bottom.png"), sg::SGPoint(0.5f, 0), sg::SGPoint(W / 2, 10 * s));
        place(rollerLabel(record->getNote(), "fonts/kv2_body_small_white.fnt", 230 * s), sg::SGPoint(0.5f, 0.5f),
              sg::SGPoint(W / 2, 32 * s));
    }
    place(rollerSprite(cardBadgeFrame(number)), sg::SGPoint(1, 0), sg::SGPoint(W - 183 * s, 242 * s));
    place(rollerSprite(cardMarkerFrame(number)), sg::SGPoint(0, 0.5f), sg::SGPoint(0, 92 * s));
    place(rollerLabel(cardValueText(number), "fonts/kv2_body_yellow.fnt"), sg::SGPoint(1, 0),
          sg::SGPoint(W - 187 * s, 246 * s), 0, 1.1f * s);

    // The button stays at the menu's origin and the menu stands at the card's centre, so moving
    // the menu, as showResolvedCard() does, moves the whole card.
    sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
    menu->setTouchPriority(0);
    menu->setPosition(at);
    menu->setTag(position);
    addChild(menu, kCardZ, position);
}

void KVZoneBaseRoller::drawHand()
{
    // Index i goes to place i + 1. An entry that is not a result card leaves its own place empty
    // without shifting the ones after it.
    for (unsigned i = 0; cardHand != nullptr && i < cardHand->count(); ++i) {
        if (auto* card = dynamic_cast<KVEExplorerResultModel*>(cardHand->objectAtIndex(i))) {
            drawCard(static_cast<int>(i) + 1, card);
        }
    }
}

std::vector<int> KVZoneBaseRoller::dealNewHand()
{
    sg::SGArray* ids = rollCardDraw();
    // The picks are taken out of a copy, so the array that rollCardDraw() returned stays whole.
    sg::SGArray* remaining = sg::SGArray::create();
    if (ids != nullptr) {
        remaining->addObjectsFromArray(ids);
    }
    // Each place in turn takes the engine array's pick of what is left, so
    // a hand replays from the engine generator's seed.
    std::vector<int> dealt;
    // Fewer than five ids give a shorter hand, and a null roll gives an empty one; the loop stops
    // as soon as nothing is left to pick from.
    while (dealt.size() < 5 && remaining->count() > 0) {
        sg::SGObject* pick = remaining->randomObject();
        dealt.push_back(static_cast<sg::SGInteger*>(pick)->getValue());
        remaining->removeObject(pick);
    }
    return dealt;
}

std::vector<int> KVZoneBaseRoller::handCardIds() const
{
    // Five entries come back whatever the hand holds, with 0 for a place without a card: cards 12
    // and 30 give 12, 30, 0, 0, 0.
    std::vector<int> ids(5, 0);
    for (unsigned i = 0; cardHand != nullptr && i < cardHand->count() && i < 5; ++i) {
        if (auto* card = dynamic_cast<KVEExplorerResultModel*>(cardHand->objectAtIndex(i))) {
            ids[i] = card->getId();
        }
    }
    return ids;
}

void KVZoneBaseRoller::setCardHand(sg::SGArray* hand) { replaceRetained(cardHand, hand); }

void KVZoneBaseRoller::addResultLine(const std::string& text, const std::string& icon, const std::string& font)
{
    // Labels and icons are two parallel arrays that showResolvedCard() pairs by index. One of each
    // is added every time, with an empty sprite where there is no picture, or later lines would
    // get the wrong icon.
    sg::SGSprite* sprite = rollerSprite(icon);
    const float w = sprite->getContentSize().width;
    // Wide icons shrink to 50 points and small ones are not enlarged: a width of 100 gives 0.5,
    // while 40 stays at 1. Height is dealt with only when the row is built.
    sprite->setScale(w > 0 ? std::min(1.0f, 50 / w) : 1.0f);
    resultIcons->addObject(sprite);
    resultLabels->addObject(rollerLabel(text, font.c_str(), layout.panelSize.x - 2 * layout.panelInset.x));
}

void KVZoneBaseRoller::toggleInfoNode(sg::SGObject*)
{
    if (infoNode != nullptr) {
        infoNode->setVisible(!infoNode->isVisible());
    }
}

void KVZoneBaseRoller::offerWayOn()
{
    // A waiting fight comes before a completed mission step, and either comes before a plain
    // repeat; -1 means there is none. The ids are read when this runs, so a change made before
    // then still counts.
    sg::SGMenu* way = pendingCombatId != -1 ? startFightMenu : missionStepId != -1 ? missionSuccessMenu : repeatMenu;
    if (way == nullptr) {
        return;
    }
    way->setVisible(true);
    way->setEnabled(true);
    // The way on fades in over one line step, as the result lines do.
    way->runAction(
        sg::SGFadeIn::create(cardResultTiming(regionMap != nullptr && regionMap->isCardSpeedDouble()).lineStep));
}

void KVZoneBaseRoller::followWaitingMissionStep()
{
    auto goneFromSave = [this](int stepId) {
        KVEGameMissionStepModel* step = gamedb::readGameMissionStep(*getGameDb(), stepId);
        // Null and a model with the id -1 both mean that the save no longer has the step.
        return step == nullptr || step->getId() == -1;
    };
    // The cheap tests come first, so the save is read only while a step is really waiting.
    if (missionStepWaiting && waitingMissionStepId != -1 && goneFromSave(waitingMissionStepId)) {
        missionStepWaiting = false;
        waitingMissionStepId = -1;
        if (sg::SGNode* mark = hud != nullptr ? hud->getMissionsHighlight() : nullptr) {
            mark->setVisible(false);
        }
    }
    // A step a card completed and whose mission was then given up leaves
    // nothing to carry on: the way on is the ordinary one again.
    if (missionStepId > 0 && goneFromSave(missionStepId)) {
        missionStepId = -1;
        // If the mission button is not showing yet, clearing the id is enough, since offerWayOn()
        // reads it later. If it is showing, its fade is stopped and the button hidden before
        // another one takes the same spot.
        if (missionSuccessMenu != nullptr && missionSuccessMenu->isVisible()) {
            missionSuccessMenu->stopAllActions();
            missionSuccessMenu->setVisible(false);
            missionSuccessMenu->setEnabled(false);
            offerWayOn();
        }
    }
}

void KVZoneBaseRoller::onCardTouched(sg::SGObject* sender) { useTalentOnCard(sender); }
void KVZoneBaseRoller::onDrawCardButton(sg::SGObject* sender) { resolveCard(sender); }
void KVZoneBaseRoller::onWayOnButton(sg::SGObject* sender) { proceedAfterDraw(sender); }

// ---- Skill save and standing ----

bool KVZoneBaseRoller::rollSkillSave(int skill, int attribute, int extraOpposition)
{
    // Adds two result lines, the dice and then the verdict, and returns true when the test is
    // passed by the dice or rescued by a talent. Without a ship figure the ship's values stay 0
    // and the test is still rolled.
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    KVSkillSaveInput in;
    in.skill = skill;
    in.attribute = attribute;
    in.extraOpposition = extraOpposition;
    if (figure != nullptr) {
        if (KVEShipComponentModel* summary = figure->getShipSummary(); summary != nullptr && skillUsesComponents(skill)) {
            in.componentSkill = summary->getSkillBonus(skill);
        }
        if (KVEJobModel* crew = figure->getCrewJobSkills()) {
            in.crewSkill = crew->getSkill(skill);
        }
        if (KVEJobModel* bonus = figure->getBonusJobSkills()) {
            in.bonusSkill = bonus->getSkill(skill);
        }
        if (KVEGameCharacterModel* captain = figure->getCaptain()) {
            in.captainAttribute = captain->getAttribute(attribute);
        }
    }
    KV2GameDataModel* data = getGameData();
    // The threat is derived from the turn and the hostility index. Without game data it is 1, the
    // same as the default in the input.
    in.threat = data != nullptr ? KVBaseGameActivity::hostilityFor(data->getTurn(), data->getHostileIndex()) : 1;
    if (regionMap != nullptr && regionMap->getRegion() != nullptr) {
        in.regionMinLevel = regionMap->getRegion()->getMinLevel();
    }
    const KVSkillSavePools pools = skillSavePools(in);
    // The dice line only tells what is rolled against what, before the roll:
    // it always wears the plain mark, and the verdict's line its own.
    addResultLine(skillSaveDiceLine(pools), "icon_event_good.png", kRollerBodyFont);
    // The roll happens in this call. A passed test returns before any talent is looked up, so no
    // talent is used up needlessly.
    if (skillSaveSucceeds(pools.ourStrong, pools.ourStandard, pools.theirStrong, pools.theirStandard)) {
        addResultLine(skillSavePassedLine(skill, attribute), "icon_event_good.png", kRollerGoldSmallFont);
        return true;
    }
    const int actionType = skillRescueActionType(skill);
    CCGGameDb* db = getGameDb();
    KVETalentModel* talent = nullptr;
    // Action type 0 means that no talent can rescue this skill, so the save is not searched at
    // all.
    if (actionType != 0 && db != nullptr && figure != nullptr && figure->getGameShip() != nullptr) {
        talent = gamedb::readShipTalentRandomByAction(*db, currentTurn(), actionType, figure->getGameShip()->getId());
    }
    // A rescue needs a real row as well as a game talent id above 0, because the use is recorded
    // under that id just below.
    if (talent != nullptr && talent->getId() != -1 && talent->getGameTalentId() > 0) {
        addResultLine(skillSaveRescuedLine(talent->getTalentName(), skill, attribute), talent->getPngPath() + "_normal.png",
                      kRollerGoldSmallFont);
        gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
        return true;
    }
    addResultLine(skillSaveFailedLine(skill, attribute), "icon_event_warning.png", "fonts/font_body_red.fnt");
    return false;
}

void KVZoneBaseRoller::addStandingLossLines(KVECharacterRankModel* rank, int repLoss, bool withRep)
{
    if (rank == nullptr || standingLossExempt(rank->getFactionId())) {
        return;
    }
    // loseRep() returns the change, in which -1 marks a lost grade. The rank is written to the
    // save after this call so that the save gets the state the loss left behind.
    KVECharacterRankModel* change = rank->loseRep(repLoss);
    if (CCGGameDb* db = getGameDb()) {
        gamedb::updateCharacterRank(*db, rank);
    }
    KVStandingStep step = KVStandingStep::None;
    // Tested in the order rank, permit, edict, so the line names one grade at most.
    if (change != nullptr && change->getRank() == -1) {
        step = KVStandingStep::Rank;
    } else if (change != nullptr && change->getPermit() == -1) {
        step = KVStandingStep::Permit;
    } else if (change != nullptr && change->getEdict() == -1) {
        step = KVStandingStep::Edict;
    }
    const std::string line = standingLossLine(step, withRep, repLoss, factionName(rank->getFactionId()));
    // An empty line only means that there is nothing to tell; the loss has already been written to
    // the save.
    if (!line.empty()) {
        addResultLine(line, std::string("small_") + factionBannerImage(rank->getFactionId()), kRollerGoldSmallFont);
    }
}

// ---- Talent grid ----

void KVZoneBaseRoller::setTalents(sg::SGArray* talents, const std::vector<int>& counts, const std::vector<bool>& ready)
{
    // Null is taken as no talents and becomes an empty array, so the count below and the later
    // lookups have a list to work on.
    replaceRetained(talentList, talents != nullptr ? talents : sg::SGArray::create());
    talentCounts = counts;
    talentReady = ready;
    talentCount = static_cast<int>(talentList->count());
    // Both vectors are brought to the length of the list, so that an index checked against
    // talentCount is valid in them too. For three talents, counts of just 2 become 2, 1, 1, and a
    // single true for ready becomes true, false, false.
    talentCounts.resize(static_cast<std::size_t>(talentCount), 1);
    talentReady.resize(static_cast<std::size_t>(talentCount), false);
    if (talentGrid != nullptr) {
        // The grid is told the new count before it reloads, because it asks for its cells by that
        // count.
        talentGrid->setItemCount(talentCount);
        talentGrid->reloadData();
    }
    if (noTalentLabel != nullptr) {
        noTalentLabel->setVisible(talentCount == 0);
    }
}

bool KVZoneBaseRoller::isTalentReady(int index) const
{
    // The range is tested before the cast: -1, which stands for no selection, would turn into a
    // huge unsigned index.
    return index >= 0 && index < talentCount && talentReady[static_cast<std::size_t>(index)];
}

int KVZoneBaseRoller::talentCopies(int index) const
{
    return index >= 0 && index < talentCount ? talentCounts[static_cast<std::size_t>(index)] : 0;
}

void KVZoneBaseRoller::setSelectedTalent(KVETalentModel* talent)
{
    // Retained before the release, so choosing the talent that is already held cannot free it. The
    // screen's own reference keeps the selection alive even after setTalents() replaces the list
    // it came from.
    if (talent != nullptr) {
        talent->retain();
    }
    if (selectedTalent != nullptr) {
        selectedTalent->release();
    }
    selectedTalent = talent;
}

sg::SGNode* KVZoneBaseRoller::gridCellForItem(sg::extension::SGTableView*, int index, sg::SGNode* existing)
{
    auto* talent = index >= 0 && index < talentCount ? dynamic_cast<KVETalentModel*>(talentList->objectAtIndex(
                                                           static_cast<unsigned>(index)))
                                                     : nullptr;
    // The grid needs some node for every index, so an index without a talent gets the old cell
    // back or a blank one.
    if (talent == nullptr) {
        return existing != nullptr ? existing : sg::SGNode::create();
    }
    const std::string art = talent->getPngPath() + "_normal.png";
    const std::string count = "x" + std::to_string(talentCopies(index));
    sg::SGNode* cell = existing;
    // A cell to be reused may be the blank node from the branch above, which has no pictures to
    // refill; it is replaced by a full cell.
    if (cell == nullptr || cell->getChildByTag(kColourArtTag) == nullptr) {
        cell = sg::SGNode::create();
        for (int tag : {kColourArtTag, kGreyArtTag}) {
            sg::SGSprite* sprite = rollerSprite(art);
            sprite->setAnchorPoint(sg::SGPoint(0, 0));
            sprite->setPosition(sg::SGPoint(5, 5));
            cell->addChild(sprite, 0, tag);
        }
        sg::SGLabelBMFont* label = rollerLabel(count, "fonts/font_body_gold.fnt");
        label->setAnchorPoint(sg::SGPoint(1, 0));
        label->setPosition(sg::SGPoint(103, 7));
        cell->addChild(label, 1, kCountTag);
    } else {
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kCountTag))) {
            label->setString(count.c_str());
        }
        for (int tag : {kColourArtTag, kGreyArtTag}) {
            if (auto* sprite = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(tag))) {
                // The new sprite serves only to look up the frame. The cell's own sprites stay in
                // place with their tags.
                if (sg::SGSprite* fresh = sg::SGSprite::createWithSpriteFrameName(art.c_str())) {
                    sprite->setDisplayFrame(fresh->displayFrame());
                }
            }
        }
    }
    const bool ready = isTalentReady(index);
    // While a talent is selected, the others are dimmed to 156 of 255, about 61 percent. With no
    // selection all are drawn in full.
    const int opacity = selectedTalentIndex != -1 && selectedTalentIndex != index ? 156 : 255;
    // The plain casts rely on both pictures having been added together under these tags, so a cell
    // that has the coloured one has the grey one too.
    auto* colour = static_cast<sg::SGSprite*>(cell->getChildByTag(kColourArtTag));
    auto* grey = static_cast<sg::SGSprite*>(cell->getChildByTag(kGreyArtTag));
    // The grey copy stands for a talent no crew member can use here.
    greydrawing::draw(grey, true);
    colour->setOpacity(static_cast<uint8_t>(opacity));
    grey->setOpacity(static_cast<uint8_t>(opacity));
    // The two copies lie on the same spot and just one of them is visible, so a reused cell can
    // change its state without being rebuilt.
    colour->setVisible(ready);
    grey->setVisible(!ready);
    return cell;
}

void KVZoneBaseRoller::gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int index)
{
    // Once a card is drawn, the choice of talent is closed.
    if (cardDrawn || index < 0 || index >= talentCount) {
        return;
    }
    // Touching the selected talent again takes the choice back: the risk frames go out and
    // clearTalentSelection() brings the Draw Card button back.
    if (index == selectedTalentIndex) {
        highlightRiskCards(false);
        clearTalentSelection();
        playSoundEffect(kDeselectSound, false);
        return;
    }
    auto* talent = static_cast<KVETalentModel*>(talentList->objectAtIndex(static_cast<unsigned>(index)));
    // A talent that is not ready only gets a spoken refusal, and an earlier selection stays as it
    // was. The text speaks of the craft because offerTalentsOfAction() marks a talent as not ready
    // on that ground.
    if (!isTalentReady(index)) {
        playSoundEffect(kRefusalSound, false);
        showBark(formatText("This Talent requires its crew member to be assigned to a %s.",
                            smallCraftTypeName(talent->getReqCraftType())));
        return;
    }
    playSoundEffect(kClickSound, false);
    // With a talent chosen, the next step is a touch on a card, so the button for drawing without
    // a talent is hidden until the choice is taken back.
    if (drawCardMenu != nullptr) {
        drawCardMenu->setVisible(false);
    }
    selectedTalentIndex = index;
    setSelectedTalent(talent);
    highlightRiskCards(true);
    if (talentGrid != nullptr) {
        talentGrid->reloadData();
    }
}

void KVZoneBaseRoller::clearTalentSelection()
{
    setSelectedTalent(nullptr);
    // The index is reset before the reload, because gridCellForItem() reads it to decide which
    // cells are dimmed.
    selectedTalentIndex = -1;
    if (talentGrid != nullptr) {
        talentGrid->reloadData();
    }
    if (drawCardMenu != nullptr) {
        drawCardMenu->setVisible(true);
    }
}

// Only cards with a number below 0 are touched; 0 and above are passed over. The search goes from
// menu to button to frame, and a missing link, such as a card taken off the table, is skipped.
void KVZoneBaseRoller::highlightRiskCards(bool show)
{
    for (int position = 1; position <= 5 && cardHand != nullptr; ++position) {
        if (static_cast<unsigned>(position) > cardHand->count()) {
            break;
        }
        auto* card = dynamic_cast<KVEExplorerResultModel*>(cardHand->objectAtIndex(static_cast<unsigned>(position - 1)));
        if (card == nullptr || card->getNumber() >= 0) {
            continue;
        }
        sg::SGNode* menu = getChildByTag(position);
        sg::SGNode* button = menu != nullptr ? menu->getChildByTag(position) : nullptr;
        sg::SGNode* frame = button != nullptr ? button->getChildByTag(kSelectorTag) : nullptr;
        if (frame != nullptr) {
            frame->setVisible(show);
        }
    }
}

sg::SGNode* KVZoneBaseRoller::buildTalentPanel(KVETalentModel* talent)
{
    sg::SGNode* panel = sg::SGNode::create();
    sg::SGLabelBMFont* name = rollerLabel(talent->getTalentName(), "fonts/font_kv2_modal_title.fnt", 600);
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    KVEGameCharacterModel* member = figure != nullptr ? figure->getCrewMember(talent->getGameCharacterId()) : nullptr;
    // The talent's effect rows by the ids' absolute values, and the weapon
    // it throws or else the one its member carries; a talent that acts
    // through the ship reads as the ship's talents do.
    CCGDataDb* data = getDataDb();
    std::string description;
    // Ship-wide talents have their effect ids looked up among the ship effects, the others among
    // the crew effects, so the two kinds of id must not be mixed.
    if (data != nullptr && actsThroughShip(talent->getActionType())) {
        description = shipTalentDescription(talent, data->readShipEffect(std::abs(talent->getEffect())),
                                            data->readShipEffect(std::abs(talent->getTargetEffect())));
    } else {
        KVEEffectModel* own = data != nullptr ? data->readEffect(std::abs(talent->getEffect())) : nullptr;
        KVEEffectModel* aimed = data != nullptr ? data->readEffect(std::abs(talent->getTargetEffect())) : nullptr;
        KVEWeaponModel* weapon = talent->getWeapon() > 0 && data != nullptr ? data->readWeapon(talent->getWeapon())
                                 : member != nullptr                        ? member->getWeapon1()
                                                                            : nullptr;
        description = talentDescription(talent, member, own, aimed, weapon);
    }
    sg::SGLabelBMFont* body = rollerLabel(description, kRollerBodyFont, 600);
    // The height of the lines is summed before anything is placed, because they are stacked
    // downwards from a top that depends on the sum.
    float layoutHeight = name->getContentSize().height + 5 + body->getContentSize().height;
    // A wing talent's last line names the craft beside the small-craft icon.
    sg::SGLabelBMFont* craft = nullptr;
    sg::SGSprite* craftIcon = nullptr;
    if (talent->getReqCraftType() != 0) {
        craft = rollerLabel(formatText("Wing Talents require that the crew member is assigned to a specific type of "
                                       "small craft. This Talent requires the crew is assigned to a %s.",
                                       smallCraftTypeName(talent->getReqCraftType())),
                            "fonts/kv2_body_small_white.fnt", 570);
        craftIcon = rollerSprite("icon_prop_smallcraft.png");
        layoutHeight += 5 + std::max(craft->getContentSize().height, craftIcon->getContentSize().height);
    }
    // With a name of 30 and a body of 60, the lines take 30 + 5 + 60 = 95, so the minimums apply:
    // text from 140, a panel of 160 and art from 120. A craft row of 40 makes it 140, and then the
    // text starts at 160, the panel is 180 high and the art starts at 150.
    const float top = std::max(layoutHeight + 20, 140.0f);
    float y = top;
    // craft is null for a talent without a craft requirement and is skipped. Its icon shares the
    // row, so the text moves right by the icon's width plus 6 and the row takes the taller of the
    // two heights.
    for (sg::SGLabelBMFont* line : {name, body, craft}) {
        if (line == nullptr) {
            continue;
        }
        float x = 120;
        float height = line->getContentSize().height;
        if (line == craft && craftIcon != nullptr) {
            craftIcon->setAnchorPoint(sg::SGPoint(0, 1));
            craftIcon->setPosition(sg::SGPoint(x, y));
            panel->addChild(craftIcon, 5);
            x += craftIcon->getContentSize().width + 6;
            height = std::max(height, craftIcon->getContentSize().height);
        }
        line->setAnchorPoint(sg::SGPoint(0, 1));
        line->setPosition(sg::SGPoint(x, y));
        panel->addChild(line, 5);
        y -= height + 5;
    }
    const sg::SGSize size(740, std::max(layoutHeight + 40, 160.0f));
    panel->setContentSize(size);
    sg::SGSprite* art = rollerSprite(talent->getPngPath() + "_normal.png");
    art->setAnchorPoint(sg::SGPoint(0, 1));
    art->setPosition(sg::SGPoint(10, std::max(layoutHeight + 10, 120.0f)));
    panel->addChild(art, 5);
    if (auto* back = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_hoverbox_3.png")) {
        back->setContentSize(size);
        back->setAnchorPoint(sg::SGPoint(0, 0));
        panel->addChild(back, 0);
    }
    return panel;
}

void KVZoneBaseRoller::gridItemHoverBegan(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int index,
                                          const sg::SGPoint& location)
{
    // There is one pointer for one panel, so the panel of the previous cell goes before a new one
    // is made, even when the new index is out of range.
    if (talentPanel != nullptr) {
        talentPanel->removeFromParentAndCleanup(true);
        talentPanel = nullptr;
    }
    if (index < 0 || index >= talentCount) {
        return;
    }
    talentPanel = buildTalentPanel(static_cast<KVETalentModel*>(talentList->objectAtIndex(static_cast<unsigned>(index))));
    // The panel is added to the screen itself, so the pointer's location is converted into the
    // screen's own coordinates.
    sg::SGPoint at = convertToNodeSpace(location);
    const float width = talentPanel->getContentSize().width;
    // A panel that would run off the right edge is moved to end 50 points before it: on a screen
    // 1024 wide, a panel of 740 at 400 moves to 1024 - 740 - 50 = 234.
    if (at.x + width > layerWidth) {
        at.x = layerWidth - width - 50;
    }
    talentPanel->setPosition(at);
    addChild(talentPanel, kTalentPanelZ);
}

void KVZoneBaseRoller::gridHoverEnded(sg::extension::SGTableView*, sg::extension::SGTableViewCell*)
{
    if (talentPanel != nullptr) {
        talentPanel->removeFromParentAndCleanup(true);
        talentPanel = nullptr;
    }
}

void KVZoneBaseRoller::showTalentPanelModal(KVETalentModel* talent, sg::SGPoint at)
{
    // Closing first also removes an earlier catcher, so two of them never lie over each other.
    closeTalentPanel(nullptr);
    talentPanel = buildTalentPanel(talent);
    talentPanel->setAnchorPoint(sg::SGPoint(0.5f, 0));
    talentPanel->setPosition(at);
    addChild(talentPanel, kTalentPanelZ);
    // The kit's veil as it is drawn: the screen stays in sight, dimmed,
    // behind the panel.
    sg::SGSprite* images[3] = {rollerSprite("block.png"), rollerSprite("block.png"), rollerSprite("block.png")};
    sg::SGMenuItemSprite* catcher = sg::SGMenuItemSprite::create(images[0], images[1], images[2], this,
                                                                 menu_selector(KVZoneBaseRoller::closeTalentPanel));
    // The catcher itself is stretched over the whole screen, so that a press
    // anywhere off the panel lands on it, not only one on its picture's size.
    const sg::SGSize size = images[0]->getContentSize();
    // rollerSprite() may have returned an empty sprite without a size, and dividing by it would
    // spoil the scale. Otherwise a picture 100 points wide on a screen of 1024 is stretched by
    // 10.24.
    if (size.width > 0 && size.height > 0) {
        catcher->setScaleX(layerWidth / size.width);
        catcher->setScaleY(layerHeight / size.height);
    }
    sg::SGMenu* menu = sg::SGMenu::create(catcher, nullptr);
    menu->setPosition(sg::SGPoint(static_cast<float>(layerWidth) / 2, static_cast<float>(layerHeight) / 2));
    // Lower values are asked first, so the catcher gets a press before the cards, whose menus are
    // at 0.
    menu->setTouchPriority(-292);
    // The panel opens with either button, and either closes it.
    menu->setRightButtonAccepted(true);
    // One step below the panel: the veil dims the screen but not the panel itself.
    addChild(menu, kTalentPanelZ - 1, kPanelCatcherTag);
}

void KVZoneBaseRoller::gridItemRightClicked(sg::extension::SGTableView*, sg::extension::SGTableViewCell*, int index)
{
    if (index < 0 || index >= talentCount) {
        return;
    }
    showTalentPanelModal(static_cast<KVETalentModel*>(talentList->objectAtIndex(static_cast<unsigned>(index))),
                         sg::SGPoint(static_cast<float>(layerWidth) / 2, layout.leftPanelOrigin.y + 150));
}

void KVZoneBaseRoller::onTalentInfo(sg::SGObject*)
{
    // Any open panel is closed first, so without a selection the button only closes.
    closeTalentPanel(nullptr);
    if (selectedTalentIndex != -1 && selectedTalent != nullptr) {
        showTalentPanelModal(selectedTalent, sg::SGPoint(static_cast<float>(layerWidth) / 2, 120));
    }
}

void KVZoneBaseRoller::closeTalentPanel(sg::SGObject*)
{
    removeChildByTag(600, true);
    removeChildByTag(kPanelCatcherTag, true);
    // The pointer is cleared with the node, so that a later close or hover does not reach for a
    // panel that has left the tree.
    if (talentPanel != nullptr) {
        talentPanel->removeFromParentAndCleanup(true);
        talentPanel = nullptr;
    }
}

void KVZoneBaseRoller::showBark(const std::string& text)
{
    // The text is kept even when there is no bark box to show it.
    spokenLine = text;
    KVMapShipSprite* figure = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    if (barkBox != nullptr) {
        barkBox->addCrewBark(figure != nullptr ? figure->rollRandomCrewMember() : nullptr, text, true);
    }
}

// ---- HUD, overlays and keys ----

void KVZoneBaseRoller::openStatusList(statusoverlay::List list)
{
    if (overlayOpen) {
        return;
    }
    playSoundEffect(kClickSound, false);
    sg::SGNode* overlay = statusoverlay::make(list, regionMap, this);
    // Nothing has been hidden or marked as open yet, so after a refusal the screen can be used as
    // before.
    if (overlay == nullptr) {
        showNotice(statusoverlay::refusal(list));
        return;
    }
    addChild(overlay, kOverlayZ, kOverlayTag);
    // The list is a child of the screen and not of these layers, so it stays visible when they are
    // hidden. The cast gives the braces a single element type, which the loop needs.
    for (sg::SGNode* part : {static_cast<sg::SGNode*>(hud), contentLayer, overlayLayer}) {
        if (part != nullptr) {
            part->setVisible(false);
        }
    }
    hideMainMenuTrio();
    overlayOpen = true;
}

void KVZoneBaseRoller::onMissionsButton(sg::SGObject*) { openStatusList(statusoverlay::List::Missions); }
void KVZoneBaseRoller::onPoliticsButton(sg::SGObject*) { openStatusList(statusoverlay::List::Politics); }
void KVZoneBaseRoller::onRumorsButton(sg::SGObject*) { openStatusList(statusoverlay::List::Rumors); }
void KVZoneBaseRoller::onContactsButton(sg::SGObject*) { openStatusList(statusoverlay::List::Contacts); }
void KVZoneBaseRoller::onAtlasButton(sg::SGObject*) { openStatusList(statusoverlay::List::Atlas); }

void KVZoneBaseRoller::onGalacticMapButton(sg::SGObject*)
{
    // The map is already open, so the way to it is back by one scene instead of opening it again.
    if (regionMap != nullptr && regionMap->quadrantMapOpen) {
        setInputEnabled(false);
        sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
        return;
    }
    // Input goes off before the attempt so that a second press cannot open the map twice. On
    // failure it has to be switched on again, because no return to this scene would do it.
    setInputEnabled(false);
    if (!KVStatusOpeners::open(KVStatusOpeners::Target::GalacticMap, regionMap)) {
        sg::SGLog("Error: the card screen could not open the galactic map");
        setInputEnabled(true);
        showNotice("The galactic map is not available.");
    }
}

void KVZoneBaseRoller::onCrewButton(sg::SGObject*)
{
    // The manifest is made before input is switched off, so the failure path has nothing to
    // restore.
    sg::SGNode* manifest = KVCrewListMaker::create(regionMap);
    if (manifest == nullptr) {
        sg::SGLog("Error: the card screen could not make the crew manifest");
        showNotice("The crew manifest is not available.");
        return;
    }
    setInputEnabled(false);
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(manifest);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(0.18f, scene));
}

void KVZoneBaseRoller::onConsultButton(sg::SGObject*)
{
    // The officers' word is taken: the button's mark goes out.
    if (hud != nullptr && hud->hasConsultMarker()) {
        hud->setConsultMarker(false);
    }
    // The advice counts as an open overlay although nothing is hidden and no child gets the
    // overlay's tag. The flag blocks the keys and the lists until the closing is reported to
    // overlayDidClose().
    if (barkBox != nullptr) {
        barkBox->showAdvice(hudContext);
        overlayOpen = true;
    }
}

void KVZoneBaseRoller::overlayDidClose()
{
    // A repeated report of the closing does nothing. The flag also guards against showing the
    // parts again when no overlay had been open.
    if (!overlayOpen) {
        return;
    }
    overlayOpen = false;
    removeChildByTag(kOverlayTag, true);
    for (sg::SGNode* part : {static_cast<sg::SGNode*>(hud), contentLayer, overlayLayer}) {
        if (part != nullptr) {
            part->setVisible(true);
        }
    }
    showMainMenuTrio();
}

void KVZoneBaseRoller::overlayRefresh()
{
    if (hud != nullptr) {
        hud->setCaptainHealthDirty(true);
        hud->setHullDirty(true);
        hud->setFuelDirty(true);
        hud->buildStatusLine();
    }
}

void KVZoneBaseRoller::keyBackClicked()
{
    // The first press closes the open overlay, and only a further one leaves the screen. Input is
    // switched off for the transition so that no more presses arrive on the way out.
    if (overlayOpen) {
        overlayDidClose();
        return;
    }
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
}

void KVZoneBaseRoller::keyReleased(int keyCode)
{
    // While an overlay is open, the keys have no effect on the screen beneath it.
    if (overlayOpen) {
        return;
    }
    // A key that scrolls is kept from the base layer. Either way it is still looked up as an
    // action below.
    if (!scrollByPage(keyCode)) {
        KVLayer::keyReleased(keyCode);
    }
    const int action = regionMap != nullptr ? regionMap->keyActionOf(keyCode) : 0;
    switch (action) {
    case kActionKey:
        // One key serves both stages: before the draw it resolves a card, and afterwards it leads
        // on. proceedStarted keeps repeated presses from starting the way on twice.
        if (!cardDrawn) {
            resolveCard(this);
        } else if (!proceedStarted) {
            proceedAfterDraw(this);
        }
        break;
    case kMissionsKey: onMissionsButton(this); break;
    case kPoliticsKey: onPoliticsButton(this); break;
    case kContactsKey: onContactsButton(this); break;
    case kRumorsKey: onRumorsButton(this); break;
    case kAtlasKey: onAtlasButton(this); break;
    case kGalacticMapKey: onGalacticMapButton(this); break;
    case kCrewKey: onCrewButton(this); break;
    case kCargoKey:
        if (hud != nullptr) {
            hud->openCargoList();
        }
        break;
    case kShipStatusKey:
        // The map's opener plays the click itself.
        if (regionMap != nullptr) {
            regionMap->openShipStatus();
        }
        break;
    case kRootKey: returnToQuadrant(); break;
    default: break;
    }
}

void KVZoneBaseRoller::onEnterTransitionDidFinish()
{
    // Input was switched off whenever this screen opened another scene; it comes back here, once
    // the transition to this screen is over. The status line is redrawn because hull, fuel or
    // health may have changed in between.
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    setInputEnabled(true);
    if (hud != nullptr) {
        hud->setCaptainHealthDirty(true);
        hud->setHullDirty(true);
        hud->setFuelDirty(true);
        hud->buildStatusLine();
    }
}
// ---- The drawn card's result ----

void KVZoneBaseRoller::showResolvedCard(int position, KVEExplorerResultModel* card)
{
    // Shows the outcome of the card at a place. The result lines have to be complete by now, since
    // their number sets the timeline. Everything is scheduled at once with delays counted from
    // this call, so the parts keep step only if they use the same timing values.
    const KVCardResultTiming t = cardResultTiming(regionMap != nullptr && regionMap->isCardSpeedDouble());
    const float kFadeStep = t.fadeStep;
    const float kFadeOut = t.fadeOut;
    const float kMove = t.move;
    const float kCardStart = t.cardStart;
    const float kResultStart = t.resultStart;
    const float kFrameFade = t.frameFade;
    const float kLineStep = t.lineStep;
    const float kAfterBase = t.afterBase;
    const float lineFade = resultLineFade(t);

    // The other cards fade in a random order.
    sg::SGArray* others = sg::SGArray::create();
    for (int slot = 1; slot <= 5; ++slot) {
        if (slot != position && slot != removedCardPosition) {
            others->addObject(sg::SGInteger::create(slot));
        }
    }
    // Every pass takes one slot out, so the loop ends, and i serves as the place in the queue.
    // With a step of 0.2 seconds, the first card picked starts to fade at 0.2 and the fourth at
    // 0.8.
    for (std::size_t i = 0; others->count() > 0; ++i) {
        sg::SGObject* pick = others->randomObject();
        const int slot = static_cast<sg::SGInteger*>(pick)->getValue();
        if (sg::SGNode* holder = getChildByTag(slot)) {
            // The menu and the button inside it fade together. Each gets an action of its own,
            // because one action cannot run on two nodes.
            holder->runAction(sg::SGSequence::create(sg::SGDelayTime::create(static_cast<float>(i + 1) * kFadeStep),
                                                     sg::SGFadeOut::create(kFadeOut), nullptr));
            if (sg::SGNode* shown = holder->getChildByTag(slot)) {
                shown->runAction(sg::SGSequence::create(
                    sg::SGDelayTime::create(static_cast<float>(i + 1) * kFadeStep), sg::SGFadeOut::create(kFadeOut),
                    nullptr));
            }
        }
        others->removeObject(pick);
    }
    if (sg::SGNode* holder = getChildByTag(position)) {
        // Indices here count from 0, so the card moves to the second place; the result frame
        // starts at the left edge of the third.
        holder->runAction(sg::SGSequence::create(sg::SGDelayTime::create(kCardStart),
                                                 sg::SGMoveTo::create(kMove, cardPosition(1)), nullptr));
    }
    // The sound is played later by a callback without arguments, so its number waits in a member.
    // A number above 0 gives 76; zero, a negative number or no card gives 75.
    resultSound = card != nullptr && card->getNumber() > 0 ? 76 : 75;
    runAction(sg::SGSequence::create(sg::SGDelayTime::create(kCardStart),
                                     sg::SGCallFunc::create(this, callfunc_selector(KVZoneBaseRoller::playResultSound)),
                                     nullptr));

    if (infoNode != nullptr) {
        infoNode->removeAllChildrenWithCleanup(true);
    }
    // The hand's factors give way to the result, and so does the view that
    // scrolled them: left behind, it would still point at the freed factors.
    if (factorLayer != nullptr) {
        sg::SGNode* view = factorLayer->getParent();
        if (view != nullptr && view == static_cast<sg::SGNode*>(getScrollView())) {
            // The screen lets go of the view before it is removed, so that the page keys cannot
            // reach a view that is gone.
            setScrollView(nullptr);
            view->removeFromParentAndCleanup(true);
        } else {
            factorLayer->removeFromParentAndCleanup(true);
        }
        factorLayer = nullptr;
        riskOddsLabel = nullptr;
        rewardOddsLabel = nullptr;
    }
    if (resultNode != nullptr) {
        // A result shown earlier is replaced. If its lines are still the screen's scroll view,
        // that link is cut before the node goes.
        if (getScrollView() != nullptr && getScrollView()->getParent() == resultNode) {
            setScrollView(nullptr);
        }
        resultNode->removeFromParentAndCleanup(true);
    }
    const sg::SGSize panel(layout.panelSize.x, layout.cardSize.y);
    const sg::SGPoint beside = cardPosition(2);
    resultNode = sg::SGNode::create();
    resultNode->setContentSize(panel);
    resultNode->setAnchorPoint(sg::SGPoint(0, 0.5f));
    resultNode->setPosition(sg::SGPoint(beside.x - layout.cardSize.x / 2, beside.y));
    addChild(resultNode, kContentZ);
    if (auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_frame_base.png")) {
        frame->setContentSize(panel);
        frame->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        frame->setPosition(sg::SGPoint(panel.width / 2, panel.height / 2));
        frame->setOpacity(0);
        frame->runAction(sg::SGSequence::create(sg::SGDelayTime::create(kResultStart),
                                                sg::SGFadeIn::create(kFrameFade), nullptr));
        resultNode->addChild(frame);
    }
    KVELinearLayer* column = KVELinearLayer::create();
    const unsigned lines = resultLabels != nullptr ? resultLabels->count() : 0;
    for (unsigned i = 0; i < lines; ++i) {
        auto* label = static_cast<sg::SGNode*>(resultLabels->objectAtIndex(i));
        auto* icon = i < resultIcons->count() ? static_cast<sg::SGNode*>(resultIcons->objectAtIndex(i)) : nullptr;
        const float labelHeight = label->getContentSize().height;
        const float iconHeight = icon != nullptr ? icon->getContentSize().height : 0;
        const float iconScale = icon != nullptr ? icon->getScaleY() : 1.0f;
        sg::SGNode* row = sg::SGNode::create();
        row->setContentSize(
            sg::SGSize(panel.width, static_cast<float>(resultRowHeight(labelHeight, iconHeight, iconScale))));
        label->setAnchorPoint(sg::SGPoint(0, 0));
        label->setPosition(sg::SGPoint(60, 0));
        row->addChild(label);
        if (icon != nullptr) {
            // addResultLine() limited only the width, so a narrow, tall icon can still be too
            // high: 40 by 80 kept the scale 1 there and is brought down here.
            if (iconHeight * iconScale > 50) {
                icon->setScale(resultIconScale(iconHeight, iconScale));
            }
            icon->setPosition(sg::SGPoint(30, labelHeight / 2));
            row->addChild(icon);
        }
        // The lines appear one after another: with a start of 1.0 seconds and a step of 0.5, the
        // third line begins at 2.0.
        const float at = kResultStart + static_cast<float>(i) * kLineStep;
        for (sg::SGNode* part : {label, icon}) {
            // The cast gives null for a missing icon as well as for a node without opacity, so
            // neither needs a test of its own.
            if (auto* rgba = dynamic_cast<sg::SGRGBAProtocol*>(part)) {
                rgba->setOpacity(0);
                part->runAction(sg::SGSequence::create(sg::SGDelayTime::create(at), sg::SGFadeIn::create(lineFade),
                                                       nullptr));
            }
        }
        column->addNode(row);
    }
    // The lines scroll inside the frame when there are more than it holds,
    // in a view 20 points in from its left edge and 10 up from its foot.
    sg::SGPoint viewOrigin(20.0f, 10.0f);
    // The margin is taken off at the top and the bottom; a panel too low for that gives a height
    // of 0, not a negative one.
    sg::SGSize view(panel.width, std::max(0.0f, panel.height - 2 * viewOrigin.y));
    // Its foot rests between two lines, not across one: lower, by half the
    // margin under it at most, or higher.
    const float grown = viewGrowthClearOfLines(column, view.height, viewOrigin.y / 2);
    // Height and origin change by the same amount in opposite directions, so the top edge stays
    // put: 10 + 380 = 390, and after growing by 4 it is 6 + 384 = 390.
    view.height += grown;
    viewOrigin.y -= grown;
    // The content is at least as tall as the view, and the column hangs from its top, so a few
    // lines stand at the top of the frame and not at its foot.
    const float contentHeight = std::max(view.height, static_cast<float>(column->getTotalHeight()));
    sg::SGLayer* content = sg::SGLayer::create();
    content->setAnchorPoint(sg::SGPoint(0, 0));
    content->setContentSize(sg::SGSize(view.width, contentHeight));
    column->setPosition(sg::SGPoint(0, contentHeight));
    content->addChild(column);
    if (SGScrollViewHover* scroller = SGScrollViewHover::create(view, content)) {
        scroller->setDirection(sg::extension::kSGScrollViewDirectionVertical);
        scroller->setPosition(viewOrigin);
        // This offset shows the top of the text first: a view of 384 over a content of 600 starts
        // at -216. When everything fits, it is 0.
        scroller->setContentOffset(sg::SGPoint(0, view.height - contentHeight), false);
        resultNode->addChild(scroller, 1, kResultScrollTag);
        // The result's lines are the screen's scroll view now: the wheel and
        // the page keys scroll them.
        setScrollView(scroller);
        setHasScrollView(true);
    }
    // The button comes after the last line. The second delay leaves out the start already waited
    // for, so afterCardShown() runs at kAfterBase plus all the line steps: with a start of 1, a
    // base of 3 and four lines of 0.5, the button comes at 3 and the call at 5 seconds.
    runAction(sg::SGSequence::create(
        sg::SGDelayTime::create(kResultStart + static_cast<float>(lines) * kLineStep),
        sg::SGCallFunc::create(this, callfunc_selector(KVZoneBaseRoller::offerWayOn)),
        sg::SGDelayTime::create(kAfterBase - kResultStart),
        sg::SGCallFunc::create(this, callfunc_selector(KVZoneBaseRoller::afterCardShown)), nullptr));
}

bool KVZoneBaseRoller::scrollByPage(int keyCode)
{
    const bool up = keyCode == kPageUpKey || keyCode == kWheelUpKey;
    const bool down = keyCode == kPageDownKey || keyCode == kWheelDownKey;
    if (!up && !down) {
        return false;
    }
    // The factors' panel until the draw, the result's lines after it.
    scrollWithinLimits(getScrollView(), up ? -kPageStep : kPageStep);
    return true;
}

void KVZoneBaseRoller::playResultSound() { playSoundEffect(resultSound, false); }


void KVZoneBaseRoller::cardWasUndone(const std::string& reason)
{
    // The state of the undone card is cleared before anything is told, and input comes back last,
    // so the player can go on only when the screen is ready for a new draw.
    dropUndoneCard();
    showBark(reason);
    playSoundEffect(kRefusalSound, false);
    setInputEnabled(true);
}

void KVZoneBaseRoller::cardWasUndone(const std::string& what, const std::exception& failure)
{
    dropUndoneCard();
    playSoundEffect(kRefusalSound, false);
    tellRefusal(what, failure);
    setInputEnabled(true);
}

void KVZoneBaseRoller::dropUndoneCard()
{
    // The lines of the undone card are emptied out, or they would turn up again in the result of
    // the next one.
    if (resultLabels != nullptr) {
        resultLabels->removeAllObjects();
    }
    if (resultIcons != nullptr) {
        resultIcons->removeAllObjects();
    }
    pendingCombatId = -1;
    missionStepId = -1;
    // Its due row went with the card's step.
    pendingBlockId = 0;
    pendingBlockDue = 0;
    // This reopens the choice of a talent and lets the action key draw again instead of leading
    // on.
    cardDrawn = false;
    if (drawCardMenu != nullptr) {
        drawCardMenu->setVisible(true);
    }
}

bool KVZoneBaseRoller::runTalentStep(KVETalentModel* talent, const std::function<void()>& play)
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr || db->getDb() == nullptr || talent == nullptr) {
        return false;
    }
    // play() may replace the list or the selection the talent came from; this hold keeps it alive
    // until the step is over.
    const sg::SGHeld heldTalent(talent);
    bool stood = false;
    try {
        KVESavepoint step(*db->getDb(), "card_talent");
        // The talent's use is recorded inside the savepoint and before the draw, so the two stand
        // or fall together.
        gamedb::updateGameTalentUsedTurn(*db, currentTurn(), talent->getGameTalentId());
        play();
        // A draw that did not happen takes the talent's use with it.
        if (cardDrawn) {
            step.releaseOrCommitted();
            stood = true;
        }
    } catch (const std::exception& error) {
        sg::SGLog("The talent played on a card failed and was undone: %s", error.what());
        cardWasUndone("The talent could not be recorded.", error);
    }
    return stood;
}

// ---- Shared by the card-draw screens ----

sg::SGNode* KVZoneBaseRoller::factorIconLabel(const std::string& icon, const std::string& text, sg::SGPoint at)
{
    sg::SGNode* holder = sg::SGNode::create();
    sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(icon.c_str());
    sg::SGLabelBMFont* label = labelOrBlank(text.c_str(), "fonts/kv2_body_small_blue.fnt");
    const float iconWidth = sprite != nullptr ? sprite->getContentSize().width : 0;
    // The pair is centred on the holder's origin: an icon of 20 and a text of 56 make 20 + 4 + 56
    // = 80, so the icon starts at -40 and the text at -16.
    const float width = iconWidth + 4 + label->getContentSize().width;
    if (sprite != nullptr) {
        sprite->setAnchorPoint(sg::SGPoint(0, 0));
        sprite->setPosition(sg::SGPoint(-width / 2, 0));
        holder->addChild(sprite);
    }
    label->setAnchorPoint(sg::SGPoint(0, 0));
    label->setPosition(sg::SGPoint(-width / 2 + iconWidth + 4, 0));
    holder->addChild(label);
    holder->setPosition(at);
    return holder;
}


void KVZoneBaseRoller::offerTalentsOfAction(int actionType, const std::function<bool(KVETalentModel*)>& keep)
{
    CCGGameDb* db = getGameDb();
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEGameShipModel* ship = figure != nullptr ? figure->getGameShip() : nullptr;
    sg::SGArray* read =
        ship != nullptr ? gamedb::readShipTalentsByAction(*db, currentTurn(), actionType, ship->getId()) : nullptr;
    // Talents are grouped by type so that the grid shows one cell for each type, with the number
    // of copies, instead of a cell for every crew member who has it.
    std::map<int, int> copies;
    std::map<int, bool> usable;
    std::map<int, KVETalentModel*> lastOfType;
    std::vector<int> order;
    for (unsigned i = 0; read != nullptr && i < read->count(); ++i) {
        auto* t = dynamic_cast<KVETalentModel*>(read->objectAtIndex(i));
        if (t == nullptr) {
            continue;
        }
        const int type = t->getTalentType();
        // Looking up a new type inserts it with 0, so the test is true only at its first
        // appearance; order then lists each type once, in the order read.
        if (copies[type]++ == 0) {
            order.push_back(type);
        }
        // A talent without a craft requirement always fits; otherwise its member must pilot
        // exactly the type asked for. ship cannot be null here, because without it nothing was
        // read.
        const bool fits =
            t->getReqCraftType() == 0 ||
            gamedb::readGameSmallCraftTypeByPilot(*db, ship->getId(), t->getGameCharacterId()) == t->getReqCraftType();
        // One fitting copy is enough: with two copies and only one pilot in the right craft, the
        // type counts as ready.
        usable[type] = usable[type] || fits;
        lastOfType[type] = t;
    }
    std::vector<KVETalentModel*> kept;
    for (int type : order) {
        KVETalentModel* t = lastOfType[type];
        // An empty keep means no filter. Calling it would throw, so it is tested first.
        if (keep && !keep(t)) {
            continue;
        }
        kept.push_back(t);
    }
    // Result types go up, and within one of them talent types go down: the pairs 1/5, 2/3 and 1/9
    // end up as 1/9, 1/5, 2/3.
    std::stable_sort(kept.begin(), kept.end(), [](KVETalentModel* a, KVETalentModel* b) {
        if (a->getResultType() != b->getResultType()) {
            return a->getResultType() < b->getResultType();
        }
        return a->getTalentType() > b->getTalentType();
    });
    sg::SGArray* list = sg::SGArray::create();
    std::vector<int> counts;
    std::vector<bool> ready;
    // All three lists are filled in the same pass, because setTalents() expects one index to mean
    // the same talent in each of them.
    for (KVETalentModel* t : kept) {
        list->addObject(t);
        counts.push_back(copies[t->getTalentType()]);
        ready.push_back(usable[t->getTalentType()]);
    }
    setTalents(list, counts, ready);
}

