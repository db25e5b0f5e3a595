/*
 * Lets the captain choose up to four fighters from the ship's crew, shows them in four slot boxes,
 * and writes them to the game database when the fight starts. While the screen is set up, init
 * gathers the candidates, builds the boxes and puts the last team back. From then on the list, the
 * assign menu, the boxes and their arrows change one shared dictionary, team, keyed by slot 0 to
 * 3. putInSlot and removeMember keep that dictionary, the member's own slot number and the box's
 * picture in step, and prepareMember has to run before a member is placed. startCombat then saves
 * the chosen places, draws crew for the empty ones and leaves the scene.
 */
#include "crewcombat/KVCombatCrewSelect.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGCreate.h"
#include "base/SGDictionary.h"
#include "base/SGHeld.h"
#include "base/SGInteger.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatScreens.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Combatants.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCombatCharacterModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "panels/KVCrewCell.h"
#include "panels/KVCrewSheet.h"
#include "panels/KVPanels.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVPanelText.h"
#include "rules/KVRandom.h"
#include "services/KVSoundEffects.h"
#include "services/KVTextFit.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/CCGDropdownWidget.h"
#include "state/KVMapShipSprite.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVCharacterFigure.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVLabelFit.h"
#include "ui/KVSenderInteger.h"
#include "ui/KVSpineManager.h"

namespace {

// The character id that isTemplar compares with. A member with this id is put on the team by init
// and is refused by the ways of taking someone off it.
constexpr int kSelectTemplar = 7;
constexpr int kSelectStarSound = 78;
constexpr int kSelectIconTag = 100;
// This caption and the next are children of the numbered icon, not of the box, so they are looked
// up through the icon. The figure and the two bars are children of the box itself.
constexpr int kSelectSlotNameTag = 350;
constexpr int kSelectPreferenceTag = 351;
constexpr int kSelectFigureTag = 352;
constexpr int kSelectHealthTag = 1000;
constexpr int kSelectMoraleTag = 1001;
constexpr int kSelectPanelPriority = -1024;
constexpr const char* kSelectNoCrew = "<No Crew Selected>";
constexpr const char* kSelectTitleFont = "fonts/font_kv2_table4_title.fnt";
constexpr const char* kSelectSmallFont = "fonts/kv2_body_small_blue.fnt";
// A slot's captions stand on its numbered icon, drawn at half size: their
// faces are the title's and the small text's letters drawn large enough to
// read there, the name's narrower where it would run past the slot.
constexpr const char* kSlotNameFont = "fonts/kv2_slot_caption_name.fnt";
constexpr const char* kSlotNarrowNameFont = "fonts/kv2_slot_caption_name_narrow.fnt";
constexpr const char* kSlotNoteFont = "fonts/kv2_slot_caption_note.fnt";
constexpr const char* kSelectTemplarMessage = "The Templar will not stand down.";
// A lower slot's numbered icon and arrows stand this far below its box, the
// icon at half size.
constexpr float kLowerIconY = -90.0f;
constexpr float kSlotIconScale = 0.5f;
// The To Battle button's middle, above the screen's bottom.
constexpr float kFightButtonY = 50.0f;
// The backdrop's height the slot boxes are stood by: the picture is drawn
// wide enough (for its height) that what hangs under the lower boxes clears
// the To Battle button at every window the game lays out.
constexpr float kBackdropHeight = 687.0f;

// The sum is worked out on first need and kept on the member, so later calls cost no query.
// Without a database the member may still have none, which is why callers check the result for
// null.
KVEJobModel* selectJobSkills(CCGGameDb* db, KVEGameCharacterModel* member)
{
    if (member->getJobSkills() == nullptr && db != nullptr) {
        member->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, member->getId()));
    }
    return member->getJobSkills();
}

// Tests the sums against zero, so a total below zero also counts here, while
// selectHasFightingSkill asks for one above zero. This one answers the list's filter, the other
// decides who may come at all.
bool selectIsFighter(CCGGameDb* db, KVEGameCharacterModel* member)
{
    KVEJobModel* skills = selectJobSkills(db, member);
    return skills != nullptr &&
           (skills->getSkLightFirearms() != 0 || skills->getSkHeavyFirearms() != 0 || skills->getSkMelee() != 0);
}

// An ordinary crew member comes to the fight only with some skill in
// pistols, rifles or blades from its jobs.
bool selectHasFightingSkill(CCGGameDb* db, KVEGameCharacterModel* member)
{
    KVEJobModel* skills = selectJobSkills(db, member);
    return skills != nullptr &&
           (skills->getSkHeavyFirearms() > 0 || skills->getSkLightFirearms() > 0 || skills->getSkMelee() > 0);
}

// Gives 0 when there is no ship figure or the figure carries no ship, so callers can pass the
// figure on unchecked.
int selectShipId(KVMapShipSprite* ship)
{
    return ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getId() : 0;
}

}  // namespace

KVCombatCrewSelect* KVCombatCrewSelect::create(KVCombatDelegate* combatDelegate, KVRegionMap* mapHost)
{
    return sg::createInitialised(new KVCombatCrewSelect(),
                                 [&](KVCombatCrewSelect* made) { return made->init(combatDelegate, mapHost); });
}

// Files a maker under the CrewSelect screen, so the screen can be opened through KVCombatScreens.
// The maker's third argument is not used here.
void KVCombatCrewSelect::registerCombatScreen()
{
    KVCombatScreens::setMaker(KVCombatScreen::CrewSelect,
                              [](KVCombatDelegate* delegate, KVRegionMap* mapHost, int) -> sg::SGNode* {
                                  return create(delegate, mapHost);
                              });
}

// The pinned state is set before init runs, because buildSlotBoxes reads it to decide whether the
// tap menus start visible.
KVCombatCrewSelect::KVCombatCrewSelect()
{
    setPinned(true);
    setPinStateKey(kPinStateType);
}

// Pairs with the three retainMember calls in init that fill these members. The delegate and the
// map host are kept as plain pointers and are not touched here.
KVCombatCrewSelect::~KVCombatCrewSelect()
{
    retainMember(team, static_cast<sg::SGDictionary*>(nullptr));
    retainMember(candidates, static_cast<sg::SGArray*>(nullptr));
    retainMember(spineManager, static_cast<KVSpineManager*>(nullptr));
}

// Accepts null, so it can be asked about the result of memberInSlot for an empty slot.
bool KVCombatCrewSelect::isTemplar(const KVEGameCharacterModel* member) const
{
    return member != nullptr && member->getCharacterId() == kSelectTemplar;
}

// The order matters. The dictionary and the candidate array must exist before the crew is walked,
// the backdrop before the boxes that are placed by its scale, and the boxes before
// restoreLastTeam, whose placements redraw them. The Templar comes after the restored team because
// it may have to push someone out.
bool KVCombatCrewSelect::init(KVCombatDelegate* delegate, KVRegionMap* host)
{
    if (!sg::SGLayer::init()) {
        return false;
    }
    combatDelegate = delegate;
    mapHost = host;
    // Taken once here and stamped by writeCombatant on the rows it inserts, which ties the
    // fighters to this pending combat.
    if (delegate != nullptr && delegate->getCombatPending() != nullptr) {
        gameCombatPendingId = delegate->getCombatPending()->getId();
    }
    if (host != nullptr) {
        borrowFrom(host, host->getStaticData());
    }
    // The crew rows' frames, bars, badges and level-up marks, whichever
    // screen the captain saw before the fight.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/crewbatch.plist");
    retainMember(spineManager, KVSpineManager::create());
    retainMember(candidates, sg::SGArray::create());
    retainMember(team, sg::SGDictionary::create());
    setRows(sg::SGArray::create());
    // The sheets are loaded before buildSlotBoxes and buildPanels run, since those ask for their
    // pictures by frame name.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/crewcombatbatch.plist");
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/contactbatch.plist");
    // The name sorts are the lists' common ones, on the trade sheet.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");

    CCGGameDb* db = getGameDb();
    KVMapShipSprite* ship = host != nullptr ? host->getShipFigure() : nullptr;
    // Ends as the highest weapon id among the ship's compartments of type 10, or 0 when there are
    // none: rooms with 1 and 3 give 3. prepareMember hands it to completeCombatLoadout, so it must
    // be settled before the first member is prepared.
    armoryLevel = 0;
    if (db != nullptr && ship != nullptr) {
        sg::SGArray* armouries = gamedb::readShipCompartmentsByType(*db, selectShipId(ship), 10);
        for (unsigned i = 0; armouries != nullptr && i < armouries->count(); ++i) {
            auto* room = static_cast<KVEShipDeckCompartmentModel*>(armouries->objectAtIndex(i));
            armoryLevel = std::max(armoryLevel, room->getShipWeaponId());
        }
    }
    KVEGameCharacterModel* templar = nullptr;
    if (ship != nullptr && ship->getCrew() != nullptr) {
        SGDICT_FOREACH(ship->getCrew(), element)
        {
            auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
            if (member == nullptr) {
                continue;
            }
            // Every member starts off the team; a preferred slot worked out
            // before stands, so a member is prepared once.
            member->setSlot(-1);
            // Checked before the other rules, so neither missing skill nor a launched craft keeps
            // the Templar off the list. The pointer is kept for the forced placement at the end of
            // init.
            if (isTemplar(member)) {
                candidates->addObject(member);
                templar = member;
                continue;
            }
            // Only crew type 3 has to show a fighting skill; members of other types go on to the
            // checks below without one.
            if (member->getCrewTypeId() == 3 && !selectHasFightingSkill(db, member)) {
                continue;
            }
            // These two jobs are let in before the launched craft check, so such a member stays a
            // candidate even while flying.
            if (member->hasJob(25) || member->hasJob(38)) {
                candidates->addObject(member);
                continue;
            }
            // A member who is piloting a launched craft is away from the ship and is left out.
            // Without a database the question cannot be asked and the member is kept.
            if (db != nullptr &&
                gamedb::countGameSmallCraftLaunchedByPilot(*db, member->getGameShipId(), member->getId()) != 0) {
                continue;
            }
            candidates->addObject(member);
        }
    }

    const sg::SGSize size = getContentSize();
    screenWidth = static_cast<int>(size.width);
    screenHeight = static_cast<int>(size.height);
    // The same 525 stands in the backdrop's position and in the box scale below, so a change to
    // the list's width has to be made in those places too.
    setListWidth(525);
    setRowHeight(182);
    initHalfTable(kHostCrewSelection, "SELECT COMBAT CREW", "No crew are available under this filter setting. Try again?");

    // The grid repeats across the screen at its own size.
    if (sg::SGSprite* grid = createTiledSprite(size.width, size.height, "tiles/scene_bg_grid.png")) {
        grid->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        grid->setPosition(sg::SGPoint(0.0f, 0.0f));
        addChild(grid, -1);
    }
    backdropSprite = sg::SGSprite::create("planets/crewcombat_bg_1.jpg");
    if (backdropSprite != nullptr) {
        // Scales the picture to the full screen width. The floor of 1 keeps a picture with no
        // width from causing a division by zero.
        const float scale = size.width / std::max(1.0f, backdropSprite->getContentSize().width);
        backdropSprite->setScale(scale);
        backdropSprite->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        // The left edge lands at 495, a little under the list's right side. The height centres a
        // band of 687 scaled units on the screen: at a height of 768 and a scale of 1 the bottom
        // is 384 - 343.5 = 40.5. slotBoxPosition repeats this sum and must be changed with it.
        backdropSprite->setPosition(sg::SGPoint(static_cast<float>(525 + 20 - 50),
                                                static_cast<float>(screenHeight / 2) - scale * kBackdropHeight * 0.5f));
        addChild(backdropSprite, -1);
    }
    slotBoxSize = sg::SGPoint(220.0f, 380.0f);
    // Below a width of 1505 the four boxes are shrunk to share what the list, the margins and 150
    // spare units leave. With a margin of 10 and a width of 1280 that is (1280 - 40 - 525 - 150) /
    // 4, about 141 a box, so a scale of about 0.64. On wider screens the scale keeps its starting
    // value.
    if (screenWidth < 525 + 980) {
        slotBoxScale = static_cast<float>((screenWidth - 4 * slotBoxMargin - 525 - 150) / 4) / 220.0f;
    }
    buildSlotBoxes();
    buildPanels();
    restoreLastTeam();
    // If the Templar is among the crew but was not in the saved team, it takes slot 0 and whoever
    // was restored there goes back to the list. The displaced member is taken out directly,
    // without removeMember, because putInSlot redraws the same box straight afterwards.
    if (templar != nullptr && slotOf(templar) == -1) {
        prepareMember(templar);
        if (KVEGameCharacterModel* held = memberInSlot(0)) {
            team->removeObjectForKey(0);
            held->setSlot(-1);
        }
        putInSlot(templar, 0);
    }
    refreshTable(false, true);
    return true;
}

// Gathers the member's talents, lets it choose a preferred slot and completes its weapons. A
// preferred position other than -1 marks the work as done, so calls after the first return at once
// and can be made freely before a member is shown or placed. Without a database nothing is set,
// and a later call tries again.
void KVCombatCrewSelect::prepareMember(KVEGameCharacterModel* member)
{
    if (member == nullptr || member->getPreferredPosition() != -1) {
        return;
    }
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return;
    }
    sg::SGArray* talents = gamedb::readTalentsCombat(*db, member->getId());
    // An empty array stands in for a missing one, so the talents of action 77 can be added and the
    // steps below have an array to work on.
    if (talents == nullptr) {
        talents = sg::SGArray::create();
    }
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;
    if (sg::SGArray* more = gamedb::readSingleGameCharacterTalentsByAction(*db, turn, member->getId(), 77)) {
        talents->addObjectsFromArray(more);
    }
    // The full list is set on the member before the slot is chosen and the loadout completed, and
    // the loadout is given that same array.
    member->setTalents(talents);
    member->choosePreferredSlot();
    if (getDataDb() != nullptr) {
        completeCombatLoadout(member, getDataDb(), talents, armoryLevel);
    }
}

// Gives the point for a box's lower right corner. Slots run from right to left: at a box scale of
// 1, slot 0 stands 88 units in from the right margin, slot 1 at 308, slot 2 at 528 and slot 3 at
// 748. Without a backdrop a scale of 1 is assumed.
sg::SGPoint KVCombatCrewSelect::slotBoxPosition(int slot) const
{
    const float scale = backdropSprite != nullptr ? backdropSprite->getScale() : 1.0f;
    return sg::SGPoint(static_cast<float>(screenWidth - slotBoxMargin) -
                           slotBoxScale * slotBoxSize.x * (static_cast<float>(slot) + 0.4f),
                       static_cast<float>(screenHeight / 2) - scale * kBackdropHeight * 0.5f + 55.0f);
}

// Builds the four boxes in their empty look; updateSlotBox later finds them by kSlotBoxTag plus
// the slot. Even slots carry their icon and captions above the box and odd ones below, so the
// captions of neighbouring boxes stand at different heights and do not run into each other.
void KVCombatCrewSelect::buildSlotBoxes()
{
    const float w = slotBoxSize.x;
    const float h = slotBoxSize.y;
    for (int i = 0; i < 4; ++i) {
        const bool upper = i % 2 == 0;
        sg::SGNode* box = sg::SGNode::create();
        box->setTag(kSlotBoxTag + i);
        sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName("contact_service_impossible.png");
        // An empty sprite replaces a missing frame, because the number and the captions need the
        // icon as their parent. Its size is then zero and they are placed around that point.
        if (icon == nullptr) {
            icon = sg::SGSprite::create();
        }
        icon->setScale(kSlotIconScale);
        icon->setPosition(upper ? sg::SGPoint(w * 0.5f, h + 40.0f) : sg::SGPoint(w * 0.5f, kLowerIconY));
        box->addChild(icon, 1, kSelectIconTag);
        // The children below are placed in the icon's own unscaled units. Since the icon is drawn
        // at half size, a caption 38 above its top appears 19 above it in the box.
        const sg::SGSize iconSize = icon->getContentSize();
        if (sg::SGLabelBMFont* number =
                sg::SGLabelBMFont::create(std::to_string(i + 1).c_str(), "fonts/font_kv2_modal_title.fnt")) {
            number->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            number->setScale(1.3f);
            number->setPosition(sg::SGPoint(iconSize.width * 0.5f, iconSize.height * 0.5f));
            icon->addChild(number);
        }
        if (sg::SGLabelBMFont* name = sg::SGLabelBMFont::create(kSelectNoCrew, kSlotNameFont)) {
            name->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            name->setPosition(upper ? sg::SGPoint(iconSize.width * 0.5f, iconSize.height + 38.0f)
                                    : sg::SGPoint(iconSize.width * 0.5f, -4.0f));
            icon->addChild(name, 0, kSelectSlotNameTag);
        }
        if (sg::SGLabelBMFont* preference = sg::SGLabelBMFont::create("", kSlotNoteFont)) {
            preference->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
            preference->setPosition(upper ? sg::SGPoint(iconSize.width * 0.5f, iconSize.height + 23.0f)
                                          : sg::SGPoint(iconSize.width * 0.5f, -20.0f));
            icon->addChild(preference, 0, kSelectPreferenceTag);
        }
        // The tag carries the slot: moveToLowerSlot and moveToHigherSlot subtract 100 to get it
        // back. Slot 0's arrows share the number of kSelectIconTag, but they hang under the menu
        // rather than the box, so the box's own tag lookup does not meet them.
        sg::SGMenuItemSprite* lower = createButton("btn_skin_switch", this,
                                                   menu_selector(KVCombatCrewSelect::moveToLowerSlot), 100 + i, true);
        sg::SGMenuItemSprite* higher = createButton("btn_skin_switch", this,
                                                    menu_selector(KVCombatCrewSelect::moveToHigherSlot), 100 + i, true);
        if (lower != nullptr && higher != nullptr) {
            // Both arrows use one picture. A negative X scale turns the lower slot's arrow to the
            // other side, and under the lower boxes both are flipped upside down as well.
            lower->setScaleX(-1.0f);
            if (!upper) {
                lower->setScaleY(-1.0f);
                higher->setScaleY(-1.0f);
            }
            sg::SGMenu* arrows = sg::SGMenu::create(lower, higher, nullptr);
            // A row with no gap over the numbered icon, the lower slot's arrow
            // first; their pictures keep clear where they meet, so the number
            // reads between them. Laid out by hand: a row alignment counts the
            // mirrored arrow's width as negative and would stack the two.
            const float half = lower->getContentSize().width * 0.5f;
            lower->setPosition(sg::SGPoint(-half, 0.0f));
            higher->setPosition(sg::SGPoint(higher->getContentSize().width * 0.5f, 0.0f));
            arrows->setPosition(upper ? sg::SGPoint(w * 0.5f, h + 46.0f) : sg::SGPoint(w * 0.5f, kLowerIconY));
            box->addChild(arrows, 2);
        }
        const sg::SGPoint at = slotBoxPosition(i);
        box->setPosition(at);
        box->setContentSize(sg::SGSize(w, h));
        // The anchor at the lower right corner matches the point slotBoxPosition returns; with
        // another anchor the boxes would shift off their places.
        box->setAnchorPoint(sg::SGPoint(1.0f, 0.0f));
        box->setScale(slotBoxScale);
        // Grid, backdrop and boxes share the order -1, so they are drawn in the order they were
        // added and the boxes must come last.
        addChild(box, -1);
        // An invisible stretched picture serves as the tap area. It is a child of the layer, not
        // of the box, so its size and place have to apply the box scale themselves.
        auto* area = sg::extension::SGScale9Sprite::createWithSpriteFrameName("clear.png");
        auto* pressed = sg::extension::SGScale9Sprite::createWithSpriteFrameName("clear.png");
        if (area != nullptr && pressed != nullptr) {
            area->setContentSize(sg::SGSize(w * slotBoxScale, h * slotBoxScale));
            pressed->setContentSize(sg::SGSize(w * slotBoxScale, h * slotBoxScale));
            sg::SGMenuItemSprite* tap = sg::SGMenuItemSprite::create(
                area, pressed, this, menu_selector(KVCombatCrewSelect::onSlotBoxTapped));
            // The slot number travels on the item and is read back by senderInteger in
            // onSlotBoxTapped.
            tap->setUserObject(sg::SGInteger::create(i));
            sg::SGMenu* tapMenu = sg::SGMenu::create(tap, nullptr);
            // A menu item is centred on its menu, while the box hangs from its lower right corner,
            // hence half a width left and half a height up. At a scale of 1 that is 110 left and
            // 190 up, less the 35 that lowers the area.
            tapMenu->setPosition(sg::SGPoint(at.x - w * slotBoxScale * 0.5f, at.y + h * slotBoxScale * 0.5f - 35.0f));
            tapMenu->setTag(kSlotTapTag + i);
            tapMenu->setVisible(getPinned());
            addChild(tapMenu, 2);
        }
    }
}

void KVCombatCrewSelect::buildPanels()
{
    sg::SGMenu* assign = buildAssignMenu(4, 4, menu_selector(KVCombatCrewSelect::onAssignToSlot));
    assign->setPosition(sg::SGPoint(65.0f, 85.0f));
    // Each pair is a picture and its filter id. Ids 6 and 15 are answered by passesFilter in this
    // class, the others by KVCrewPicker.
    sg::SGNode* filters = buildFilterPanel(
        {{"btn_filter_all_normal", 1}, {"btn_filter_leveling_normal", 2}, {"btn_filter_injured_normal", 9}},
        {{"btn_filter_officers_normal", 5}, {"btn_filter_fighters_normal", 6}, {"btn_filter_crew_craft_normal", 15}},
        kSelectPanelPriority);
    sg::SGNode* sorts = buildSortPanel("btn_sort_name_az_normal", "btn_sort_name_za_normal", kSelectPanelPriority);
    setDropdownContents(assign, filters, sorts);

    // The footer under the To Battle button.
    if (sg::SGSprite* footer = sg::SGSprite::createWithSpriteFrameName("textarea_bg6.png")) {
        // Anchored by its top edge at the button's middle, so the footer hangs down from there.
        footer->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        footer->setPosition(sg::SGPoint(static_cast<float>(screenWidth / 2), kFightButtonY));
        addChild(footer);
    }

    if (sg::SGMenuItemSprite* fight = createCaptionedButton(
            "btn_text_fightblue_normal.png", "btn_text_fightblue_pressed.png", menu_selector(KVCombatCrewSelect::onFight))) {
        sg::SGMenu* menu = sg::SGMenu::create(fight, nullptr);
        menu->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        menu->setPosition(sg::SGPoint(static_cast<float>(screenWidth / 2), kFightButtonY));
        addChild(menu, 1, kFightMenuTag);
    }
}

// Reads back what startCombat saved: one game state per slot, whose status is the member's game
// character id. A slot stays empty when nothing was saved for it or when the saved member is no
// longer a candidate. Members drawn at random are not saved, so they do not return here.
void KVCombatCrewSelect::restoreLastTeam()
{
    CCGGameDb* db = getGameDb();
    if (db == nullptr) {
        return;
    }
    for (int slot = 0; slot < 4; ++slot) {
        KVEGameStateModel* state = db->readGameState(kTeamStateType + slot);
        if (state == nullptr || state->getId() == -1) {
            continue;
        }
        for (unsigned i = 0; i < candidates->count(); ++i) {
            auto* member = static_cast<KVEGameCharacterModel*>(candidates->objectAtIndex(i));
            // The slotOf check keeps one person from being put in two slots should two saved
            // states name the same id.
            if (member->getGameCharacterId() == state->getStateStatus() && slotOf(member) == -1) {
                prepareMember(member);
                putInSlot(member, slot);
                break;
            }
        }
    }
}

// Looks the member up in team by identity rather than trusting the slot number stored on it. Gives
// -1 for null and for a member who is not on the team.
int KVCombatCrewSelect::slotOf(KVEGameCharacterModel* member) const
{
    for (int slot = 0; slot < 4; ++slot) {
        if (member != nullptr && team->objectForKey(slot) == member) {
            return slot;
        }
    }
    return -1;
}

// Null means the slot is empty; a number outside 0 to 3 gives null as well, since nothing is
// stored under it.
KVEGameCharacterModel* KVCombatCrewSelect::memberInSlot(int slot) const
{
    return dynamic_cast<KVEGameCharacterModel*>(team->objectForKey(slot));
}

// Overwrites whatever the slot held but clears neither the replaced member's slot number nor an
// earlier slot of this member. Callers must settle both first, or one person would stand in two
// boxes.
void KVCombatCrewSelect::putInSlot(KVEGameCharacterModel* member, int slot)
{
    team->setObject(member, slot);
    member->setSlot(slot);
    updateSlotBox(slot, member);
}

// Does nothing for null or for a member off the team, so callers need not check. It does not
// protect the Templar; the tap handlers refuse that before they call it.
void KVCombatCrewSelect::removeMember(KVEGameCharacterModel* member)
{
    const int slot = slotOf(member);
    if (slot == -1) {
        return;
    }
    team->removeObjectForKey(slot);
    member->setSlot(-1);
    updateSlotBox(slot, nullptr);
}

void KVCombatCrewSelect::writeSlotName(sg::SGLabelBMFont* name, const std::string& text)
{
    if (name == nullptr) {
        return;
    }
    // The slot's breadth on the screen, where the name is drawn at its
    // icon's half size within the box's own scale.
    const textfit::Room room{slotBoxSize.x * slotBoxScale, 1, kSlotIconScale * slotBoxScale};
    rewriteInFace(name, text, textfit::fittingFont(text, {kSlotNameFont, kSlotNarrowNameFont}, 0, room));
}

// Brings one box into line with its member, or back to the empty look for null. The icon and
// captions are kept and rewritten, while the figure and the bars belong to one member and are
// built anew. It changes only the picture; the team dictionary is the caller's business.
void KVCombatCrewSelect::updateSlotBox(int slot, KVEGameCharacterModel* member)
{
    sg::SGNode* box = getChildByTag(kSlotBoxTag + slot);
    if (box == nullptr) {
        return;
    }
    // Removed before anything is added, for an empty slot too. Otherwise the previous member's
    // figure and bars would stay behind the new ones under the same tags.
    for (int tag : {kSelectHealthTag, kSelectMoraleTag, kSelectFigureTag}) {
        box->removeChildByTag(tag, true);
    }
    auto* icon = dynamic_cast<sg::SGSprite*>(box->getChildByTag(kSelectIconTag));
    auto* name = icon != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(icon->getChildByTag(kSelectSlotNameTag)) : nullptr;
    auto* preference =
        icon != nullptr ? dynamic_cast<sg::SGLabelBMFont*>(icon->getChildByTag(kSelectPreferenceTag)) : nullptr;
    if (member == nullptr) {
        if (icon != nullptr) {
            setSpriteImage(icon, "contact_service_impossible.png", true);
        }
        writeSlotName(name, kSelectNoCrew);
        if (preference != nullptr) {
            preference->setString("");
        }
        return;
    }
    if (icon != nullptr) {
        setSpriteImage(icon, "contact_service_enabled.png", true);
    }
    writeSlotName(name, member->getDisplayName());
    if (preference != nullptr) {
        // Positions count from 0 and captions from 1, so a preferred position of 2 reads as slot
        // 3. The member must have been prepared, since an unset -1 would read as slot 0.
        preference->setString(("Prefers Slot " + std::to_string(member->getPreferredPosition() + 1)).c_str());
    }
    if (spine::SkeletonAnimation* figure = spineForCharacter(member, spineManager)) {
        // The Templar has its own size; for the others the last three digits of the skin id
        // decide. A skin of 2101 leaves 101 and gets 0.46, while 2100 leaves 100 and gets 0.5.
        const float s = isTemplar(member) ? 0.32f : (member->getCrewSkinId() % 1000 > 100 ? 0.46f : 0.5f);
        // The minus sign mirrors the figure left to right without changing its size.
        figure->setScaleX(-s);
        figure->setScaleY(s);
        figure->setPosition(sg::SGPoint(slotBoxSize.x * 0.5f, 0.0f));
        // The random delay keeps figures placed at the same moment from moving in step.
        figure->addAnimation(0, member->getStandAnimationName(), true, static_cast<float>(randomBelow(3)));
        box->addChild(figure, 1, kSelectFigureTag);
    }
    // The bars take eight tenths of the box and start one tenth in, so they are centred: 176 wide
    // from 22 in a box of 220.
    const int length = static_cast<int>(slotBoxSize.x * 0.8f);
    if (auto* health = createProgressBar(static_cast<float>(member->getHealth()),
                                         static_cast<float>(member->getMaxHealth()), 1, length, false, false)) {
        health->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        health->setPosition(sg::SGPoint(slotBoxSize.x * 0.1f, -29.0f));
        box->addChild(health, 1, kSelectHealthTag);
    }
    if (auto* morale = createProgressBar(static_cast<float>(member->getSpirit()),
                                         static_cast<float>(member->getMaxSpirit()), 0, length, false, false)) {
        morale->setAnchorPoint(sg::SGPoint(0.0f, 0.0f));
        morale->setPosition(sg::SGPoint(slotBoxSize.x * 0.1f, -43.0f));
        box->addChild(morale, 1, kSelectMoraleTag);
    }
}

bool KVCombatCrewSelect::passesFilter(KVEGameCharacterModel* member, int filterId)
{
    switch (filterId) {
    // May run a query the first time a member is tested; selectJobSkills keeps the sum, so
    // filtering again is cheap.
    case 6: return selectIsFighter(getGameDb(), member);
    case 15: return member->hasJob(35) || member->hasJob(25) || member->hasJob(36) || member->hasJob(38);
    default: return KVCrewPicker::passesFilter(member, filterId);
    }
}

// Refills the rows from the whole candidate array, so a filter chosen earlier does not narrow the
// next one. The second argument is ignored and the base class is given true in its place. A team
// member hidden by the filter stays on the team, as team is not touched.
void KVCombatCrewSelect::refreshTable(bool keepOffset, bool)
{
    fillCrewRows(candidates, {2, 5, 6, 9, 15, 10, 11, 12, 13, 14},
                 [this](KVEGameCharacterModel* member) { prepareMember(member); });
    KVLayerHalfTable::refreshTable(keepOffset, true);
}

sg::extension::SGTableViewCell* KVCombatCrewSelect::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                      unsigned int idx)
{
    return crewCell(table, idx, kvcrewcell::Variant::CombatRow, mapHost != nullptr ? mapHost->getShipFigure() : nullptr,
                    menu_selector(KVCombatCrewSelect::cycleZuzaMark));
}

// Builds the sheet for one row, or null when the index is out of range or the row is no crew
// member. The sections are stacked in the order of the calls, so moving a call moves its section.
sg::SGNode* KVCombatCrewSelect::buildDetailPanel(int index)
{
    if (index < 0 || rows == nullptr || index >= static_cast<int>(rows->count())) {
        return nullptr;
    }
    auto* member = dynamic_cast<KVEGameCharacterModel*>(rows->objectAtIndex(static_cast<unsigned>(index)));
    if (member == nullptr) {
        return nullptr;
    }
    prepareMember(member);
    // Called for its side effect: it makes sure the job skills are stored on the member before the
    // sheet is built. The returned value is not needed.
    selectJobSkills(getGameDb(), member);
    KVELinearLayerColumns* layout = KVELinearLayerColumns::create();
    const kvcrewsheet::Sheet sheet{this, getDataDb(), layout, getDetailViewSize().x};
    kvcrewsheet::addHeading(sheet, "Combat Position");
    kvcrewsheet::addCombatPosition(sheet, member);
    kvcrewsheet::addGear(sheet, member);
    kvcrewsheet::addLevelAndBars(sheet, member);
    kvcrewsheet::addAttributes(sheet, member);
    kvcrewsheet::addSkills(sheet, member);
    kvcrewsheet::addHeading(sheet, "Combat and Boarding Talents");
    addTalentLines(layout, member, sheet.width);
    kvcrewsheet::addTraits(sheet, member);
    kvcrewsheet::addSpacer(sheet);
    kvcrewsheet::addSpacer(sheet);
    return layout;
}

// Reads the member's talents from the database instead of using the list prepareMember put
// together, so the lines do not depend on what the member currently carries.
void KVCombatCrewSelect::addTalentLines(KVELinearLayerColumns* layout, KVEGameCharacterModel* member, float width)
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* talents = db != nullptr ? gamedb::readGameCharacterTalents(*db, member->getId()) : nullptr;
    for (unsigned i = 0; talents != nullptr && i < talents->count(); ++i) {
        auto* talent = dynamic_cast<KVETalentModel*>(talents->objectAtIndex(i));
        const int action = talent != nullptr ? talent->getActionType() : 0;
        // Only four action types are listed here; a null entry is dropped by the same test. Action
        // -1 is a talent paid for with initiative, and 29 one that fires at the start of a combat
        // turn, as their status texts show.
        if (talent == nullptr || (action != -1 && action != 29 && action != 77 && action != 121)) {
            continue;
        }
        if (sg::SGNode* row = buildTalentRow(talent, member, width)) {
            layout->addNode(row, -1);
        }
    }
}

// Works out the weapon, the description and the status first and then lays the row out from them.
// The talent must not be null, which addTalentLines has checked. Without the static database the
// weapon and the description stay empty, but the row is still built.
sg::SGNode* KVCombatCrewSelect::buildTalentRow(KVETalentModel* talent, KVEGameCharacterModel* member, float width)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    const int action = talent->getActionType();
    const bool crewTalent = action == -1 || action == 29;
    const int turn = getGameData() != nullptr ? getGameData()->getTurn() : 0;

    // The weapon the talent is used with: its own weapon row, else the one
    // the member would take up for it.
    KVEWeaponModel* weapon = nullptr;
    if (crewTalent && data != nullptr) {
        if (talent->getWeapon() > 0) {
            weapon = data->readWeapon(talent->getWeapon());
        } else if (action == -1) {
            weapon = weaponForTalent(member, talent, data);
        }
    }
    // Set even when no weapon was found, so that one left from an earlier use does not linger on
    // the talent.
    talent->setCombatWeapon(weapon);

    std::string description;
    if (data != nullptr && !actsThroughShip(action)) {
        // Effect ids may carry a minus sign, while the rows are looked up by the plain number: -40
        // and 40 read the same effect.
        KVEEffectModel* own = data->readEffect(std::abs(talent->getEffect()));
        KVEEffectModel* aimed = data->readEffect(std::abs(talent->getTargetEffect()));
        description = talentDescription(talent, member, own, aimed,
                                        talent->getWeapon() > 0 ? weapon : member->getWeapon1());
    } else if (data != nullptr) {
        description = shipTalentDescription(talent, data->readShipEffect(std::abs(talent->getEffect())),
                                            data->readShipEffect(std::abs(talent->getTargetEffect())));
    }
    bool usable = true;
    // A talent tied to a craft type is usable only while the member is pilot of a craft of exactly
    // that type. With no database to ask, it counts as not usable.
    if (talent->getReqCraftType() != 0) {
        usable = db != nullptr &&
                 gamedb::readGameSmallCraftTypeByPilot(*db, member->getGameShipId(), member->getGameCharacterId()) ==
                     talent->getReqCraftType();
    }
    // The first matching case wins, so a missing craft is reported ahead of a running cooldown,
    // and crew talents do not reach the cooldown cases at all.
    std::string status;
    if (action == -1) {
        status = talent->getInitiativeCostText(weapon, false);
    } else if (action == 29) {
        status = "One team member's On Init Talent activates at the start of each combat turn";
    } else if (talent->getReqCraftType() != 0 && !usable) {
        status = panelText("Talent cannot be used, pilot must be assigned to a %s craft",
                           smallCraftTypeName(talent->getReqCraftType()));
    } else if (turn - talent->getCooldown() < talent->getTalentUsedTurn()) {
        // With a talent used on turn 100 and a cooldown of 20, turn 110 gives 90 < 100 and leaves
        // 100 + 20 - 110 = 10 turns. On turn 120 the test no longer holds and the talent is ready.
        status = panelText("On Cooldown (%s remaining)",
                           formatDuration(talent->getTalentUsedTurn() + talent->getCooldown() - turn, false));
    } else if (talent->getCooldown() == 0) {
        status = "Ready! (No Cooldown)";
    } else {
        status = panelText("Ready! (%s Cooldown)", formatDuration(talent->getCooldown(), false));
    }

    const float w = width - 25.0f;
    const float h = kTalentRowHeight;
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(sg::SGSize(w, h));
    // Adds a picture to the row and returns it, or returns null and adds nothing when the name is
    // empty or the frame is missing. Callers that adjust the result therefore test it first.
    auto sprite = [row](const std::string& frame, sg::SGPoint anchor, sg::SGPoint at, int z, int tag) {
        sg::SGSprite* node = frame.empty() ? nullptr : sg::SGSprite::createWithSpriteFrameName(frame.c_str());
        if (node != nullptr) {
            node->setAnchorPoint(anchor);
            node->setPosition(at);
            row->addChild(node, z, tag);
        }
        return node;
    };
    auto label = [this, row](const std::string& text, float labelWidth, const char* font, sg::SGPoint anchor,
                             sg::SGPoint at, int tag) {
        sg::SGLabelBMFont* node = createLabel(text.c_str(), labelWidth, tag, font);
        if (node != nullptr) {
            node->setAnchorPoint(anchor);
            node->setPosition(at);
            row->addChild(node, 1, tag);
        }
        return node;
    };
    if (auto* back = createSplitRowBackground(static_cast<int>(w), static_cast<int>(h))) {
        back->setAnchorPoint(sg::SGPoint(0, 0));
        row->addChild(back, 0);
    }
    sprite(talent->getButtonImageName(), sg::SGPoint(0, 1), sg::SGPoint(4, h - 2), 1, kTalentRowIconTag);
    // Lies on the talent's picture, one layer higher. It is added for other talents too and just
    // hidden, so its tag can be found in a row of either kind.
    if (sg::SGSprite* badge = sprite("talent_badge_crewcombat.png", sg::SGPoint(0, 1), sg::SGPoint(4, h - 2), 2,
                                     kTalentRowBadgeTag)) {
        badge->setVisible(crewTalent);
    }
    if (sg::SGSprite* job = sprite(data != nullptr ? data->readJobConfigIcon(talent->getJobType()) : std::string(),
                                   sg::SGPoint(1, 1), sg::SGPoint(w - 14, h - 8), 1, kTalentRowJobTag)) {
        job->setScale(0.85f);
    }
    label(talent->getTalentName(), w - 225.0f, "fonts/font_kv2_modal_title.fnt", sg::SGPoint(0, 0),
          sg::SGPoint(110, h - 26), kTalentRowNameTag);
    label(description, w - 225.0f, kSelectSmallFont, sg::SGPoint(0, 1), sg::SGPoint(110, h - 30),
          kTalentRowTextTag);
    label(status, w - 225.0f, "fonts/kv2_body_small_white.fnt", sg::SGPoint(0.5f, 0), sg::SGPoint(w * 0.5f, 8),
          kTalentRowStatusTag);

    // The position strip: the member's own line from its fourth slot to its
    // first, then the line it is aimed at.
    sprite(action == -1 ? "ui_combat_rangefinder.png" : "ui_combat_rangefinder_empty.png", sg::SGPoint(0, 0),
           sg::SGPoint(5, 0), 1, kTalentRowStripTag);
    if (sg::SGLabelBMFont* trigger = label(panelText("%s", talentTriggerLabel(action)), w, kSelectSmallFont,
                                           sg::SGPoint(0.5f, 0), sg::SGPoint(55, 2), kTalentRowTriggerTag)) {
        trigger->setScale(0.9f);
    }
    const std::string& target = talent->getTargetType();
    const bool self = target == "TARGET_SELF";
    const bool ownLineAgain = self || target == "FRIEND_CREW";
    const std::string own = self ? "ui_combat_rangefinder_green.png" : "ui_combat_rangefinder_blue.png";
    const std::string aimed = target == "ENEMY_CREW" ? "ui_combat_rangefinder_red.png" : "ui_combat_rangefinder_green.png";
    // Only a weapon skill turned against the enemy line lets the weapon's type matter below. In
    // other cases the type is taken as 0, which crosses nothing out.
    const bool weaponAttack = target == "ENEMY_CREW" &&
                              (talent->getSkillType() == "SKILLS_HEAVY_FIREARMS" ||
                               talent->getSkillType() == "SKILLS_LIGHT_FIREARMS" || talent->getSkillType() == "SKILLS_MELEE");
    const int weaponType = weaponAttack && weapon != nullptr ? weapon->getWeaponType() : 0;
    // Marks 0 to 3 are the member's own line, marks 4 to 7 the line aimed at. A talent usable from
    // slots 0 to 1 lights marks 3 and 2, because the own line runs from slot 3 on the left to slot
    // 0.
    for (int k = 0; k < 8; ++k) {
        std::string frame;
        if (k < 4) {
            const int slot = 3 - k;
            // The crossed mark takes precedence over the talent's range: weapon type 4 rules out
            // slot 0 and type 5 slot 3, even where the talent itself would allow them.
            if ((slot == 0 && weaponType == 4) || (slot == 3 && weaponType == 5)) {
                frame = "ui_combat_rangefinder_crew_x.png";
            } else {
                const bool inRange = slot >= talent->getUseMinPos() && slot <= talent->getUseMaxPos();
                frame = inRange ? own : "ui_combat_rangefinder_gray.png";
            }
        } else {
            // An enemy line runs from slot 0 to 3 outward, but the own line shown again keeps its
            // order of 3 to 0. A reach of slots 2 to 3 therefore lights marks 6 and 7 for enemies,
            // and marks 4 and 5 for friends.
            const int slot = ownLineAgain ? 7 - k : k - 4;
            const bool inRange = slot >= talent->getMinPos() && slot <= talent->getMaxPos();
            frame = inRange ? aimed : "ui_combat_rangefinder_gray.png";
        }
        // The own line's marks start at 6, 16, 26 and 36 and the others at 58, 68, 78 and 88; the
        // larger step between 36 and 58 separates the two lines.
        const float x = k < 4 ? 6.0f + 10.0f * static_cast<float>(k) : 18.0f + 10.0f * static_cast<float>(k);
        if (sg::SGSprite* mark = sprite(frame, sg::SGPoint(0, 0), sg::SGPoint(x, 3), 2, kTalentRowFirstMarkTag + k)) {
            // Marks are made in any case and only hidden: all eight when the action is not -1, and
            // the last four when the talent acts on the member itself.
            mark->setVisible(action == -1 && !(k >= 4 && self));
        }
    }
    const bool area = action == -1 && talent->getTargets() == 2;
    // Each marker lies over a pair of the target side's marks.
    const float areaX[] = {67.0f, 87.0f};
    for (int a = 0; a < 2; ++a) {
        if (sg::SGSprite* bar = sprite("ui_combat_rangefinder_aoe.png", sg::SGPoint(0.5f, 0), sg::SGPoint(areaX[a], 3),
                                       10, kTalentRowAreaTag + a)) {
            // The first marker shows for a talent with two targets, the second only if its reach
            // goes as far as slot 3.
            bar->setVisible(area && (a == 0 || talent->getMaxPos() == 3));
        }
    }
    return row;
}

void KVCombatCrewSelect::cycleZuzaMark(sg::SGObject* sender) { cycleRowStar(sender, kSelectStarSound); }

// Finds a place for a member who is not on the team yet and returns it, or -1 when the team is
// full. The preferred slot comes first, then its partner, then the first free one of 1, 2, 3 and
// 0. With slots 2 and 3 taken, a member who prefers 2 goes to slot 1.
int KVCombatCrewSelect::placeMember(KVEGameCharacterModel* member)
{
    if (team->count() >= 4) {
        return -1;
    }
    prepareMember(member);
    // The clamp turns the -1 of a member who could not be prepared into slot 0, so the partner
    // below is a real slot too.
    const int preferred = std::clamp(member->getPreferredPosition(), 0, 3);
    // Flipping the lowest bit pairs 0 with 1 and 2 with 3.
    const int partner = preferred ^ 1;
    int slot = -1;
    if (memberInSlot(preferred) == nullptr) {
        slot = preferred;
    } else if (memberInSlot(partner) == nullptr) {
        slot = partner;
    } else {
        for (int candidate : {1, 2, 3, 0}) {
            if (memberInSlot(candidate) == nullptr) {
                slot = candidate;
                break;
            }
        }
    }
    if (slot != -1) {
        putInSlot(member, slot);
    }
    return slot;
}

// Input is switched off while the tap is handled, so each way out has to switch it on again, the
// early return included. A tap selects the row and, while the screen is pinned, also puts the
// member on the team or takes them off.
void KVCombatCrewSelect::tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell)
{
    setInputEnabled(false);
    const int index = static_cast<int>(cell->getIdx());
    auto* member = index >= 0 && rows != nullptr && index < static_cast<int>(rows->count())
                       ? dynamic_cast<KVEGameCharacterModel*>(rows->objectAtIndex(static_cast<unsigned>(index)))
                       : nullptr;
    if (getPinned() && member != nullptr) {
        if (slotOf(member) != -1) {
            if (isTemplar(member)) {
                // Returns before selectCell, so a refused tap leaves the selection as it was.
                showNotice(kSelectTemplarMessage);
                setInputEnabled(true);
                return;
            }
            removeMember(member);
            member->setTalents(nullptr);
        } else if (team->count() >= 4) {
            // The row is still selected below, so the member can then be placed from the action
            // menu, which replaces whoever holds the chosen slot.
            showNotice("Combat team is full. Remove a crew member or assign from the action menu.");
        } else {
            placeMember(member);
        }
    }
    selectCell(table, cell);
    if (tableView != nullptr) {
        reloadRows();
    }
    setInputEnabled(true);
}

// Puts the selected row's member into the chosen slot and sends its holder back to the list. Only
// the slot's present holder is tested for the Templar, so the Templar itself may be assigned
// elsewhere.
void KVCombatCrewSelect::onAssignToSlot(sg::SGObject* sender)
{
    setInputEnabled(false);
    if (getActionDropdown() != nullptr) {
        getActionDropdown()->setVisible(false);
    }
    const int slot = senderInteger(sender);
    auto* member = selectedIndex >= 0 && rows != nullptr && selectedIndex < static_cast<int>(rows->count())
                       ? dynamic_cast<KVEGameCharacterModel*>(rows->objectAtIndex(static_cast<unsigned>(selectedIndex)))
                       : nullptr;
    if (slot < 0 || slot > 3 || member == nullptr) {
        setInputEnabled(true);
        return;
    }
    KVEGameCharacterModel* held = memberInSlot(slot);
    if (isTemplar(held)) {
        showNotice(kSelectTemplarMessage);
        setInputEnabled(true);
        return;
    }
    // The holder's box is not cleared here, since putInSlot draws the new member into it. If the
    // holder is the selected member, they are simply taken out and put back.
    if (held != nullptr) {
        team->removeObjectForKey(slot);
        held->setSlot(-1);
    }
    // Empties the slot the member held before: moving someone from slot 3 to slot 1 clears box 3.
    // Left out, the member would stand in both.
    removeMember(member);
    prepareMember(member);
    putInSlot(member, slot);
    reloadRows();
    setInputEnabled(true);
}

void KVCombatCrewSelect::onSlotBoxTapped(sg::SGObject* sender)
{
    setInputEnabled(false);
    KVEGameCharacterModel* member = memberInSlot(senderInteger(sender));
    if (member != nullptr) {
        if (isTemplar(member)) {
            showNotice(kSelectTemplarMessage);
        } else {
            removeMember(member);
            member->setTalents(nullptr);
            reloadRows();
        }
    }
    setInputEnabled(true);
}

// Swaps the member with the one in the slot below, or moves them there if it is empty; slot 0 has
// nowhere to go. The number of members does not change, so the Templar may be moved this way as
// well.
void KVCombatCrewSelect::moveToLowerSlot(sg::SGObject* sender)
{
    setInputEnabled(false);
    auto* item = dynamic_cast<sg::SGNode*>(sender);
    const int i = item != nullptr ? item->getTag() - 100 : -1;
    KVEGameCharacterModel* member = i >= 0 && i < 4 ? memberInSlot(i) : nullptr;
    if (member != nullptr && i - 1 >= 0) {
        KVEGameCharacterModel* other = memberInSlot(i - 1);
        // Holds the member through the moment when the team dictionary no longer does, between
        // removal and the placement at the end.
        const sg::SGHeld heldMember(member);
        team->removeObjectForKey(i);
        if (other != nullptr) {
            // For a moment the neighbour is stored under both slots. The putInSlot that follows
            // overwrites the old entry, so the member has to be placed last.
            putInSlot(other, i);
        } else {
            updateSlotBox(i, nullptr);
        }
        putInSlot(member, i - 1);
    }
    setInputEnabled(true);
}

// The mirror of moveToLowerSlot: the same swap with the slot above, ending at slot 3.
void KVCombatCrewSelect::moveToHigherSlot(sg::SGObject* sender)
{
    setInputEnabled(false);
    auto* item = dynamic_cast<sg::SGNode*>(sender);
    const int i = item != nullptr ? item->getTag() - 100 : -1;
    KVEGameCharacterModel* member = i >= 0 && i < 4 ? memberInSlot(i) : nullptr;
    if (member != nullptr && i + 1 < 4) {
        KVEGameCharacterModel* other = memberInSlot(i + 1);
        const sg::SGHeld heldMember(member);
        team->removeObjectForKey(i);
        if (other != nullptr) {
            putInSlot(other, i);
        } else {
            updateSlotBox(i, nullptr);
        }
        putInSlot(member, i + 1);
    }
    setInputEnabled(true);
}

void KVCombatCrewSelect::pinToggled()
{
    // The slots take taps only while they are shown.
    for (int slot = 0; slot < 4; ++slot) {
        if (sg::SGNode* tapMenu = getChildByTag(kSlotTapTag + slot)) {
            tapMenu->setVisible(getPinned());
        }
    }
}

// A full team goes straight into the fight. Otherwise the question is put up under tag 1, and the
// reply arrives later in modalBoxClosed, so input is switched on again for the screen.
void KVCombatCrewSelect::onFight(sg::SGObject*)
{
    setInputEnabled(false);
    if (team->count() == 4) {
        startCombat();
        return;
    }
    showModalBox(1, {"btn_yes", "btn_no", ""}, "Start Combat Understaffed?",
                 "Your combat crew should be fully staffed with 4 crew members. If you choose to send less than 4 "
                 "combatants, the rest of the crew will be filled with random crew members!",
                 "Are you sure you wish to continue to battle unprepared?", this);
    setInputEnabled(true);
}

void KVCombatCrewSelect::modalBoxClosed(int tag, int answer)
{
    if (tag == 1 && answer == 1) {
        startCombat();
    }
}

// Used for chosen and for drawn members, so both kinds get the same row apart from who they are
// and where they stand. It uses the game database unchecked; startCombat has made sure there is
// one.
void KVCombatCrewSelect::writeCombatant(KVEGameCharacterModel* member, int slot)
{
    KVMapShipSprite* ship = mapHost != nullptr ? mapHost->getShipFigure() : nullptr;
    KVEGameCombatCharacterModel* row = KVEGameCombatCharacterModel::create();
    row->setGameCombatPendingId(gameCombatPendingId);
    row->setCombatType(2);
    row->setGameCharacterId(member->getGameCharacterId());
    row->setSlot(slot);
    row->setCharacterPlayerId(-1);
    row->setFromCombatShipId(selectShipId(ship));
    row->setInitScore(-1);
    gamedb::insertGameCombatCharacter(*getGameDb(), row);
}

// Saves the chosen places, writes a row for each fighter, fills the gaps and leaves the scene. The
// started flag lets this run once, so a second tap or a late answer cannot insert the fighters
// again.
void KVCombatCrewSelect::startCombat()
{
    CCGGameDb* db = getGameDb();
    if (started || db == nullptr) {
        return;
    }
    started = true;
    setInputEnabled(false);
    // Stays true only while each fighter, chosen or drawn, has at least one point in one of the
    // three weapon skills; a single unarmed one turns it false for good.
    bool armed = true;
    auto unarmed = [](const KVEGameCharacterModel* m) {
        return m->getSkLightFirearms() < 1 && m->getSkHeavyFirearms() < 1 && m->getSkMelee() < 1;
    };
    // The team's places and its fighters' rows are one step.
    KVESavepoint teamStep(*db->getDb(), "crew_team");
    // All four saved places are cleared first, so a slot left empty this time does not bring back
    // a member from an earlier fight.
    for (int slot = 0; slot < 4; ++slot) {
        db->deleteGameState(kTeamStateType + slot);
    }
    for (int slot = 0; slot < 4; ++slot) {
        KVEGameCharacterModel* member = memberInSlot(slot);
        if (member == nullptr) {
            continue;
        }
        db->deleteGameState(kTeamStateType + slot);
        db->insertGameState(kTeamStateType + slot, member->getGameCharacterId());
        writeCombatant(member, slot);
        armed = armed && !unarmed(member);
    }
    // The empty places are drawn from the ship's whole crew by the engine's
    // pick (not the rules' generator), drawn again when the pick is placed
    // already. A crew smaller than the team starts short-handed rather than
    // drawing for ever.
    KVMapShipSprite* ship = mapHost != nullptr ? mapHost->getShipFigure() : nullptr;
    sg::SGDictionary* crew = ship != nullptr ? ship->getCrew() : nullptr;
    // Counts the crew who are not on the team and can still be drawn, including those init kept
    // off the candidate list. With a crew of three and one chosen, two are drawn and one slot
    // stays empty.
    int unplaced = 0;
    if (crew != nullptr) {
        SGDICT_FOREACH(crew, element)
        {
            auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject());
            if (member != nullptr && slotOf(member) == -1) {
                ++unplaced;
            }
        }
    }
    for (int slot : {1, 2, 3, 0}) {
        if (memberInSlot(slot) != nullptr || unplaced == 0) {
            continue;
        }
        KVEGameCharacterModel* member = nullptr;
        // Draws again on a null or on someone already placed. The loop can end because unplaced is
        // above zero here, so at least one member is still free.
        while (member == nullptr || slotOf(member) != -1) {
            member = dynamic_cast<KVEGameCharacterModel*>(crew->randomObject());
        }
        --unplaced;
        // Stored without putInSlot, as the boxes need no redrawing when the screen is about to
        // close. The member must be in team before the next draw, since slotOf is what stops them
        // from being drawn twice.
        team->setObject(member, slot);
        member->setSlot(slot);
        writeCombatant(member, slot);
        armed = armed && !unarmed(member);
    }
    KVEGameCombatPendingModel* pending = combatDelegate != nullptr ? combatDelegate->getCombatPending() : nullptr;
    if (pending != nullptr && pending->getAiType() == 8 && !armed) {
        // Deleted before it is inserted, so a flag from an earlier fight does not leave a second
        // entry.
        db->deleteGameState(2232);
        db->insertGameState(2232, 1);
    }
    // Comes after the last write, so the saved places, the fighters' rows and the flag above all
    // belong to the one step.
    teamStep.release();
    sg::SGDirector::sharedDirector()->popSceneWithTransition(0.17f);
}
