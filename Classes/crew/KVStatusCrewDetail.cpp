/*
 * Shows one crew member's character sheet: a framed column on each side, the figure between them
 * and a tab bar on top. initWithCharacter lays out the fixed parts; onEnter then reads the
 * member's data section by section and builds the header and the statistics page. Later changes
 * come in through crewDataChanged, which rereads the sections concerned and sets needsRebuild; the
 * next setPanelMode or onEnter draws them and clears the flag. The panel mode decides which parts
 * stay visible while another panel is open.
 */
#include "crew/KVStatusCrewDetail.h"
#include "db/datadb/KVCrewEquipment.h"

#include <algorithm>
#include <string>

#include "actions/SGAnimate.h"
#include "actions/SGRepeatForever.h"
#include "base/SGArray.h"
#include "crew/KVCrewSubPanel.h"
#include "crew/KVStatusCrewList.h"
#include "crew/KVStatusCrewListDelegate.h"
#include "crew/KVStatusCrewStudio.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CombatPending.h"
#include "db/gamedb/Compartments.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Planets.h"
#include "db/gamedb/SmallCraft.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVECharacterTypeModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEGameSmallCraftModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "panels/KVCrewCell.h"
#include "render/SGTextureCache.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrame.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVCharacterFigure.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVHover.h"
#include "ui/KVLabelFit.h"
#include "ui/KVSpineManager.h"
#include "ui/SGScrollViewHover.h"

namespace {

// From this level on levelLine names no further threshold.
constexpr int kSheetTopLevel = 45;

// Swaps the picture in place, so the button keeps its position, hover and action. A node that is
// no sprite, or a frame the cache does not know, leaves the old picture standing. The names passed
// here carry the ".png" that createImageButton's names go without.
void sheetLendFrame(sg::SGNode* node, const std::string& frame)
{
    auto* sprite = dynamic_cast<sg::SGSprite*>(node);
    sg::SGSpriteFrame* source = sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame.c_str());
    if (sprite != nullptr && source != nullptr) {
        sprite->setDisplayFrame(source);
    }
}

// The insets mark the patch that stretches; the borders around it keep their size when a caller
// sets a larger content size. Callers test the result for null before using it.
sg::extension::SGScale9Sprite* sheetPanel(const char* frame, sg::SGRect insets)
{
    return sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame, insets);
}

}  // namespace

// A sheet that fails to initialise is deleted on the spot, as it has not been autoreleased yet.
// One that succeeds is autoreleased, so the caller has to put it in a scene or retain it to keep
// it.
KVStatusCrewDetail* KVStatusCrewDetail::create(KVEGameCharacterModel* character, KVRegionMap* regionMap)
{
    auto* sheet = new KVStatusCrewDetail();
    if (!sheet->initWithCharacter(character, regionMap)) {
        delete sheet;
        return nullptr;
    }
    sheet->autorelease();
    return sheet;
}

KVStatusCrewDetail::~KVStatusCrewDetail()
{
    // Setting a retained field to null gives up the reference it holds. The fields set through
    // retainMember in this class are all listed here; a new one needs its own line.
    retainMember(character, static_cast<KVEGameCharacterModel*>(nullptr));
    retainMember(talents, static_cast<sg::SGArray*>(nullptr));
    retainMember(activeJobs, static_cast<sg::SGArray*>(nullptr));
    retainMember(traits, static_cast<sg::SGArray*>(nullptr));
    retainMember(homeWorld, static_cast<KVEMapPlanetModel*>(nullptr));
    retainMember(pilotedCraft, static_cast<KVEGameSmallCraftModel*>(nullptr));
    retainMember(spineManager, static_cast<KVSpineManager*>(nullptr));
    // Both skeleton textures leave the shared cache with the sheet, whichever character it showed.
    sg::SGTextureCache::sharedTextureCache()->removeTextureForKey("spines/kv2_char_male_1.png");
    sg::SGTextureCache::sharedTextureCache()->removeTextureForKey("spines/kv2_char_female_1.png");
}

// Any id but 1 and 2 reads as a plain crew member, 0 and unknown ones included.
const char* KVStatusCrewDetail::crewTypeTitle(int crewTypeId)
{
    switch (crewTypeId) {
    case 1: return "Ship's Captain";
    case 2: return "Officer";
    default: return "Crew Member";
    }
}

// The turn processor's answer counts whenever the map has one; the database is asked only without
// it. With neither at hand no combat is pending.
bool KVStatusCrewDetail::isCombatPendingNow()
{
    if (regionMap != nullptr && regionMap->getTurnProcessor() != nullptr) {
        return regionMap->getTurnProcessor()->hasPendingCombat();
    }
    return getGameDb() != nullptr && gamedb::countGameCombatPending(*getGameDb()) > 0;
}

// Zero stands for no ship, whether the map, its ship figure or the figure's ship is absent.
int KVStatusCrewDetail::shipId()
{
    KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    return ship != nullptr && ship->getShip() != nullptr ? ship->getShip()->getId() : 0;
}

bool KVStatusCrewDetail::initWithCharacter(KVEGameCharacterModel* member, KVRegionMap* map)
{
    // Both pointers are used unchecked from here on, so a null one ends the build before anything
    // is made.
    if (!sg::SGLayer::init() || member == nullptr || map == nullptr) {
        return false;
    }
    const sg::SGSize size = getContentSize();
    layerHeight = static_cast<int>(size.height);
    layerWidth = static_cast<int>(size.width);
    const int w = layerWidth;
    const int h = layerHeight;
    retainMember(spineManager, KVSpineManager::create());
    borrowFrom(map, map->getStaticData());
    // Has to be set before the calls below: isCombatPendingNow would pass over the turn processor
    // without it, and refreshCredits reads it unchecked.
    regionMap = map;
    retainMember(character, member);
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // Sprites below are made by frame name, which finds only frames already in the cache.
    for (const char* sheet : {"sheets/crewbatch.plist", "sheets/crewcombatbatch.plist", "sheets/contactbatch.plist"}) {
        frames->addSpriteFramesWithFile(sheet);
    }

    hoverLayer = KV2HoverLayer::create();
    // The high order draws the hovers over the other children added here, whose orders run from -1
    // to 11.
    addChild(hoverLayer, 1000);
    addFittedSprite(size, this, -1, "tiles/Blue-planet-and-interior.jpg");

    // Kept for refreshSection, which treats the combat talents differently while a fight is
    // pending. The return to orbit also needs the map's consent.
    combatPending = isCombatPendingNow();
    const bool orbit = !combatPending && regionMap->canReturnToOrbit();
    addMainMenuTrio(!combatPending, true, orbit, menu_selector(KVStatusCrewDetail::onShipStatus),
                    kitAction(KitAction::Back), kitAction(KitAction::ReturnToOrbit),
                    regionMap->keyLabels());
    refreshCredits();

    headerLayer = sg::SGLayer::create();
    // With the backdrop, under the shaft of light and the figure.
    addChild(headerLayer, 0);
    sheetLayer = sg::SGLayer::create();
    // The sheet leaves a margin of 20 at each side and 40 above and below, but never shrinks under
    // 900 by 560. A layer of 1024 by 768 gives 984 by 688 and thirds of 328. On a layer 800 wide
    // the 900 stay, and the sheet overhangs by 50 on both sides.
    const int sheetW = std::max(w - 40, 900);
    const int sheetH = std::max(h - 80, 560);
    const int third = sheetW / 3;
    sheetSize = sg::SGPoint(static_cast<float>(sheetW), static_cast<float>(sheetH));
    buildFrame(0.0f, "Stats", kLeftTitleTag);
    columnSize = sg::SGPoint(static_cast<float>(third - 56), static_cast<float>(sheetH - 150));
    // statsOrigin and pageOrigin count from the layer's corner, while buildFrame's x counts from
    // the sheet's. At 1024 by 768 the margin of 20 and the inset of 42 put the statistics at x 62,
    // and the margin of 40 and the inset of 52 put them at y 92.
    statsOrigin = sg::SGPoint(static_cast<float>((w - sheetW) / 2 + 42), static_cast<float>((h - sheetH) / 2 + 52));
    buildFrame(static_cast<float>(2 * third), crewTypeTitle(character->getCrewTypeId()), kRightTitleTag);

    if (sg::SGMenuItemSprite* star = createImageButton(kvcrewcell::starFrameName(character->getIsStarred()),
                                                       this, menu_selector(KVStatusCrewDetail::onCycleZuza), -1,
                                                       true)) {
        // buildHeader finds the star by this tag to repaint it after a change.
        star->setTag(kStarTag);
        // The buttons' hovers belong to the buttons: the statistics page's
        // builds drop the page's own hovers, never these.
        star->attachHover(createHover("Bookmark Crew", "Zuza this character to locate them faster in the Crew list.",
                                      regionMap->keyLabel(6010)),
                          this);
        zuzaMenu = sg::SGMenu::create(star, nullptr);
        zuzaMenu->alignItemsHorizontally();
        zuzaMenu->setPosition(sg::SGPoint(2.0f * third + columnSize.x + 32.0f, sheetH - 42.0f));
        sheetLayer->addChild(zuzaMenu, 10);
    }
    pageOrigin = sg::SGPoint(static_cast<float>(2 * third + 62), static_cast<float>((h - sheetH) / 2 + 52));
    sheetLayer->setPosition(sg::SGPoint(static_cast<float>((w - sheetW) / 2), static_cast<float>((h - sheetH) / 2 - 10)));
    addChild(sheetLayer, 0);
    buildTabBar();
    if (auto* backdrop = sheetPanel("textarea_bg5.png", sg::SGRect(72, 25, 10, 5))) {
        backdrop->setAnchorPoint(sg::SGPoint(0.5f, 1.0f));
        backdrop->setPosition(sg::SGPoint(static_cast<float>(w / 2), static_cast<float>(h)));
        backdrop->setContentSize(sg::SGSize(510.0f, backdrop->getContentSize().height));
        // Order 10 keeps the backdrop under the tab bar, which has 11 although it was added first.
        addChild(backdrop, 10);
    }

    if (sg::SGSprite* shaft = sg::SGSprite::createWithSpriteFrameName("anim_shaftoflight0020.png")) {
        // The light swells through its frames and back, for ever.
        sg::SGAnimation* pulse = sg::SGAnimation::create();
        // A frame missing from the cache is skipped, which shortens the swell but does not stop
        // it.
        auto addFrame = [&](int i) {
            const std::string name = "anim_shaftoflight00" + std::to_string(i) + ".png";
            if (sg::SGSpriteFrame* frame = frames->spriteFrameByName(name.c_str())) {
                pulse->addSpriteFrame(frame);
            }
        };
        for (int i = 21; i <= 40; ++i) {
            addFrame(i);
        }
        for (int i = 40; i >= 21; --i) {
            addFrame(i);
        }
        // Twenty frames up and twenty back at a quarter of a second make a cycle of ten seconds.
        // Frame 40 comes twice in a row at the turn, and frame 21 where the cycle repeats, so each
        // of them holds for half a second.
        pulse->setDelayPerUnit(0.25f);
        shaft->runAction(sg::SGRepeatForever::create(sg::SGAnimate::create(pulse)));
        shaft->setScaleX(2.75f);
        shaft->setScaleY(1.5f);
        shaft->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        shaft->setPosition(sg::SGPoint(static_cast<float>(w / 2), 74.0f));
        addChild(shaft, 1);
    }
    return true;
}

// Adds one framed column to sheetLayer, with x as its left edge on the sheet. sheetLayer and
// sheetSize have to be set before the call. Each part is optional: a picture or label that cannot
// be made is left out and the rest still goes up.
void KVStatusCrewDetail::buildFrame(float x, const char* title, int titleTag)
{
    const float sheetH = sheetSize.y;
    // Divided as whole numbers, like the third in initWithCharacter, so that frames and columns
    // agree: 1000 gives 333 in both places.
    const float third = static_cast<float>(static_cast<int>(sheetSize.x) / 3);
    if (auto* body = sheetPanel("ui_table4_body.png", sg::SGRect(145, 110, 10, 10))) {
        body->setAnchorPoint(sg::SGPoint(0, 0));
        body->setPosition(sg::SGPoint(x + (x == 0.0f ? 5.0f : 0.0f), 0.0f));
        body->setContentSize(sg::SGSize(third, sheetH - 44.0f));
        sheetLayer->addChild(body);
    }
    if (auto* top = sheetPanel("ui_table4_top.png", sg::SGRect(193, 30, 5, 10))) {
        top->setAnchorPoint(sg::SGPoint(0, 0));
        top->setPosition(sg::SGPoint(x + 3.0f, sheetH - 74.0f));
        top->setContentSize(sg::SGSize(third + 6.0f, top->getContentSize().height));
        sheetLayer->addChild(top);
    }
    sg::SGLabelBMFont* label = createLabel(title, 0.0f, titleTag, "fonts/font_kv2_table4_title.fnt");
    if (label != nullptr) {
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(x + third / 2, sheetH - 28.0f));
        // Order 5 keeps the title over its box. The box is added afterwards because its width
        // comes from the label.
        sheetLayer->addChild(label, 5, titleTag);
    }
    if (auto* box = sheetPanel("ui_table4_titlebox.png", sg::SGRect(100, 30, 50, 10))) {
        box->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        box->setPosition(sg::SGPoint(x + third / 2, sheetH - 64.0f));
        const float labelWidth = label != nullptr ? label->getContentSize().width : 0.0f;
        // A title 200 wide gets a box of 300; one of 150 would need only 250 and gets the minimum
        // of 273, as does a frame without a label.
        box->setContentSize(sg::SGSize(std::max(labelWidth + 100.0f, 273.0f), box->getContentSize().height));
        sheetLayer->addChild(box);
    }
    if (auto* inner = sheetPanel("ui_table4_inner.png", sg::SGRect(125, 110, 40, 10))) {
        inner->setAnchorPoint(sg::SGPoint(0, 0));
        inner->setPosition(sg::SGPoint(x + 24.0f, 56.0f));
        inner->setContentSize(sg::SGSize(third - 38.0f, sheetH - 140.0f));
        sheetLayer->addChild(inner);
    }
}

void KVStatusCrewDetail::buildTabBar()
{
    // One button of the bar: its frame name without ".png", the three texts of its hover and the
    // method a press calls. The bar shows the buttons in the order of the table.
    struct Tab {
        const char* frame;
        const char* title;
        const char* text;
        const char* extra;
        sg::SEL_MenuHandler action;
    };
    const Tab tabs[] = {
        {"btn_filter_prev_normal", "Previous", "View previous Crew member", "<-",
         menu_selector(KVStatusCrewDetail::onPreviousCrewMember)},
        {"btn_filter_stats_normal", "Crew Statistics", "View the Crew's personal file and stats", "",
         menu_selector(KVStatusCrewDetail::onShowStats)},
        {"btn_filter_equip_normal", "Equipment", "View and adjust the Crew's personal gear", "",
         menu_selector(KVStatusCrewDetail::onOpenEquipment)},
        {"btn_filter_visual_normal", "Visual Studio", "Adjust the Crew's individual appearance and accessories", "",
         menu_selector(KVStatusCrewDetail::onOpenStudio)},
        {"btn_filter_jobs_normal", "Crew Jobs", "Review this Crew's training records", "",
         menu_selector(KVStatusCrewDetail::onOpenJobs)},
        {"btn_filter_talents_normal", "Crew Talents", "Review this Crew's special abilities and event", "",
         menu_selector(KVStatusCrewDetail::onOpenTalents)},
        {"btn_filter_dismiss_normal", "Dismiss", "Permanently remove this Crew from duty", "",
         menu_selector(KVStatusCrewDetail::onDismiss)},
        {"btn_filter_next_normal", "Next", "View next Crew member", "->",
         menu_selector(KVStatusCrewDetail::onNextCrewMember)},
    };
    sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
    for (const Tab& tab : tabs) {
        // A button that cannot be made is left out of the bar. jobsButton and talentsButton may
        // therefore stay unset, and refreshSection tests them before use.
        sg::SGMenuItemSprite* item = createImageButton(tab.frame, this, tab.action, -1, true);
        if (item == nullptr) {
            continue;
        }
        item->attachHover(createHover(tab.title, tab.text, tab.extra), this);
        // The action tells the two buttons apart whose picture changes later, when the member has
        // a job or talent to spare.
        if (tab.action == menu_selector(KVStatusCrewDetail::onOpenJobs)) {
            jobsButton = item;
        } else if (tab.action == menu_selector(KVStatusCrewDetail::onOpenTalents)) {
            talentsButton = item;
        }
        menu->addChild(item);
    }
    menu->alignItemsHorizontallyWithPadding(14.0f);
    menu->setAnchorPoint(sg::SGPoint(0.0f, 0.5f));
    menu->setPosition(sg::SGPoint(static_cast<float>(layerWidth / 2), static_cast<float>(layerHeight - 30)));
    addChild(menu, 11, kTabBarTag);
}

// Whatever cannot be read counts as zero, so the tray is drawn in any case: without game data the
// money is 0, without a ship summary the hold is.
void KVStatusCrewDetail::refreshCredits()
{
    // The screens' plain credit tray: money and hold, and a press on it does nothing.
    CCGGameDb* db = getGameDb();
    KV2GameDataModel* data = getGameData();
    KVMapShipSprite* figure = regionMap->getShipFigure();
    KVEShipComponentModel* summary = figure != nullptr ? figure->getShipSummary() : nullptr;
    // Worked out as the shipId method does it; the local name hides that method here.
    const int shipId = figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : 0;
    updateCreditTray(this, layerWidth, data != nullptr ? data->getMoney() : 0,
                     db != nullptr ? gamedb::sumShipCargoCount(*db, shipId) : 0,
                     summary != nullptr ? summary->getHoldsCargo() : 0);
}

// Rereads one part of the member's data. 0 stands for the jobs, 1 for combat talents and weapons,
// 2 for the craft flown, the talents and the credit tray, 3 for gear and effects, 4 for home world
// and traits; other numbers do nothing. Apart from the tray and the two tab buttons nothing is
// redrawn, so a caller who wants the change seen has to set needsRebuild. Without a database or a
// character it returns at once.
void KVStatusCrewDetail::refreshSection(int section)
{
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    if (db == nullptr || character == nullptr) {
        return;
    }
    const int id = character->getId();
    KVECharacterLevelModel* level = character->getLevelInfo();
    switch (section) {
    case 0:
        character->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, id));
        retainMember(activeJobs, gamedb::readJobsActive(*db, id));
        if (jobsButton != nullptr) {
            // Spare means that the level grants more than is used: 5 granted against 4 taken shows
            // the plus, 5 against 5 the plain button. Without level data the plain one is shown.
            const bool spare = level != nullptr && level->getJob() > character->getJobLevelTotal();
            sheetLendFrame(jobsButton->getNormalImage(),
                           spare ? "btn_filter_jobsplus_normal.png" : "btn_filter_jobs_normal.png");
        }
        break;
    case 1:
        // During a pending fight a list that already has entries is kept, so its state is not
        // replaced by a fresh read. An empty or absent list is read even then.
        if (!combatPending || character->getTalents() == nullptr || character->getTalents()->count() == 0) {
            character->setTalents(gamedb::readTalentsCombat(*db, id));
        }
        // A first slot with id 0 gets the weapon read under -1 before the lockers are consulted.
        if (character->getWeapon1Id() == 0 && data != nullptr) {
            character->setWeapon1(data->readWeapon(-1));
        }
        // The automatic weapon follows the skills the member's jobs give: the
        // job sums are read here too, as this section runs before the jobs'.
        character->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, id));
        character->computePreferredPosition();
        // What is left on automatic comes from the ship's weapon lockers.
        if (data != nullptr) {
            equipCombatDefaults(character, data, character->getTalents(),
                                           crewsubpanel::automaticLockerGroup(db, regionMap));
        }
        // Comes last because the stored look includes the weapons' ids, type and pictures, which
        // the steps above may still change.
        if (character->getCrewTypeId() == 1) {
            storeCaptainSetup();
        }
        break;
    case 2:
        refreshCredits();
        retainMember(pilotedCraft, gamedb::readGameSmallCraftByPilot(*db, character->getGameShipId(), id));
        // The craft's hover tells what it flies with.
        if (pilotedCraft != nullptr && pilotedCraft->getId() > 0) {
            // Hangs on the craft itself, so whoever holds pilotedCraft gets the weapon along with
            // it. A record without a positive id gets none.
            pilotedCraft->setAttachedObject(gamedb::readShipWeapon(*db, pilotedCraft->getShipWeaponId()));
        }
        retainMember(talents, gamedb::readGameCharacterTalents(*db, id));
        if (talentsButton != nullptr) {
            // The same rule as for the jobs, with the talents the level grants against those the
            // member has.
            const bool spare = level != nullptr && level->getTalent() > character->getTalentCount();
            sheetLendFrame(talentsButton->getNormalImage(),
                           spare ? "btn_filter_talentsplus_normal.png" : "btn_filter_talents_normal.png");
        }
        break;
    case 3:
        if (data != nullptr) {
            loadCrewEquipment(character, data);
            sumCrewEffects(character, data);
        }
        // The trait effects are looked up by getGameCharacterId, where the reads of sections 0 to
        // 2 take getId. They are added to the character after the gear's effects have been summed.
        if (sg::SGArray* effects = gamedb::readCharacterTraitEffects(*db, character->getGameCharacterId())) {
            for (unsigned i = 0; i < effects->count(); ++i) {
                character->addCharacterEffect(static_cast<KVEEffectModel*>(effects->objectAtIndex(i)));
            }
        }
        break;
    case 4: {
        // The home world is reached through its zone; a zone with id -1 counts as not found. If
        // either step fails, an empty planet with id -1 takes its place, so homeWorld is never
        // null after this section and readers test the id.
        KVEMapZoneModel* zone = gamedb::readMapZone(*db, character->getHomeMapZoneId());
        KVEMapPlanetModel* planet =
            zone != nullptr && zone->getId() != -1 ? gamedb::readMapPlanetById(*db, zone->getPlanetId()) : nullptr;
        if (planet == nullptr) {
            planet = KVEMapPlanetModel::create();
            planet->setId(-1);
        }
        retainMember(homeWorld, planet);
        retainMember(traits, character->getTraits());
        break;
    }
    default: break;
    }
}

// Writes the captain's look into the profile as one line of text. Without a profile database or an
// active game nothing is stored.
void KVStatusCrewDetail::storeCaptainSetup()
{
    KV2CoreDb* core = getCoreDb();
    KVECoreDataModel* game = getActiveGame();
    if (core == nullptr || game == nullptr) {
        return;
    }
    KVEWeaponModel* w1 = character->getWeapon1();
    KVEWeaponModel* w2 = character->getWeapon2();
    // Eight values joined by dashes, their order fixed. Skin 3, face 7, first weapon 12 of type 2,
    // second weapon id 0, accessory 5, the picture "a.png" and no second weapon give
    // "3-7-12-2-0-5-a.png-". A missing weapon keeps its place with an empty path, and a missing
    // first one with type 0 as well.
    const std::string key = std::to_string(character->getCrewSkinId()) + "-" + std::to_string(character->getFaceId()) +
                            "-" + std::to_string(character->getWeapon1Id()) + "-" +
                            std::to_string(w1 != nullptr ? w1->getWeaponType() : 0) + "-" +
                            std::to_string(character->getWeapon2Id()) + "-" +
                            std::to_string(character->getSkinAccessoryId()) + "-" +
                            (w1 != nullptr ? w1->getPngPath() : std::string()) + "-" +
                            (w2 != nullptr ? w2->getPngPath() : std::string());
    // The saved captains' list draws the captain from this mirror, written
    // once the save has committed the look: play the save loses (a quit
    // before the next checkpoint, a commit refused) never shows in the list.
    // A profile that refuses it leaves the list with his earlier look, and
    // says so; the checkpoint's copy of the career catches it up.
    const int gameId = game->getId();
    // May run long after this method has returned, even after the sheet is gone, so it copies the
    // id and the key and does not capture the sheet. The profile database is held as a bare
    // pointer and has to outlive the wait.
    auto mirror = [core, gameId, key] {
        profilemirror::record(nullptr, core,
                              {"captain_figure",
                               [gameId, key](KV2CoreDb& profile) { profile.updateGameSetup(gameId, key); },
                               [](const std::string& reason) {
                                   return "The captain's look could not be recorded in the profile: " + reason +
                                          ". The list of saved captains shows him as he was until the next "
                                          "checkpoint.";
                               },
                               {},
                               nullptr});
    };
    CCGGameDb* save = getGameDb();
    if (save != nullptr && save->getDb() != nullptr) {
        // Without an open save there is no commit to wait for, and the other branch records the
        // look at once.
        KVESaveRollbackWatch::whenCommitted(*save->getDb(), std::move(mirror));
    } else {
        mirror();
    }
}

// Level 12 with 3400 points and the next level at 5000 reads "Level 12 (3400 / 5000 XP)". Level 45
// with 90000 reads "Level 45 (Max Level, 90000 XP)".
std::string KVStatusCrewDetail::levelLine() const
{
    if (character->getLevel() >= kSheetTopLevel) {
        return "Level " + std::to_string(character->getLevel()) + " (Max Level, " +
               std::to_string(character->getExperience()) + " XP)";
    }
    KVECharacterLevelModel* next = character->getNextLevelInfo();
    // An id of -1 marks a level record that was not found; a dash then stands for the threshold,
    // as in "Level 12 (3400 / - XP)".
    const bool known = next != nullptr && next->getId() != -1;
    return "Level " + std::to_string(character->getLevel()) + " (" + std::to_string(character->getExperience()) +
           " / " + (known ? std::to_string(next->getXp()) : std::string("-")) + " XP)";
}

// Adds the name to the layer itself and not to sheetLayer, so that it can stay visible while the
// sheet is hidden. Returns null when no label could be made.
sg::SGLabelBMFont* KVStatusCrewDetail::addNameLabel(const std::string& text)
{
    const float cw = columnSize.x;
    // Shown only: the studio's own name label takes the typing.
    const char* face = renameFieldNameFont(text, cw, KVStatusCrewStudio::kNameScale, NameOnField::Shown);
    sg::SGLabelBMFont* name = createLabel(text.c_str(), cw, kNameTag, face);
    if (name != nullptr) {
        name->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        // Must be the scale passed to renameFieldNameFont, which picks the font for the column's
        // width at that scale.
        name->setScale(KVStatusCrewStudio::kNameScale);
        name->setPosition(sg::SGPoint(static_cast<float>(layerWidth / 2), 86.0f));
        // The shaft of light glows over the name; the figure stands over both.
        addChild(name, 0, kNameTag);
    }
    return name;
}

// Does nothing unless needsRebuild is set, and leaves the flag standing for the caller to clear.
// The parts are removed by tag and made again, so repeated calls do not pile them up. With
// keepFigure the skeleton stays as it is and goes on with its animation.
void KVStatusCrewDetail::buildHeader(bool keepFigure)
{
    if (!needsRebuild) {
        return;
    }
    const int w = layerWidth;
    const float cw = columnSize.x;
    if (auto* title = dynamic_cast<sg::SGLabelBMFont*>(sheetLayer->getChildByTag(kRightTitleTag))) {
        title->setString(crewTypeTitle(character->getCrewTypeId()));
    }
    if (auto* star = dynamic_cast<sg::SGMenuItemSprite*>(zuzaMenu != nullptr ? zuzaMenu->getChildByTag(kStarTag)
                                                                             : nullptr)) {
        // starFrameName gives the name without its ending, which the frame cache needs. Both
        // pictures are changed, or the old star would show again while the button is pressed.
        const std::string frame = std::string(kvcrewcell::starFrameName(character->getIsStarred())) + ".png";
        sheetLendFrame(star->getNormalImage(), frame);
        sheetLendFrame(star->getSelectedImage(), frame);
    }
    // The old parts hang on two parents: the name and its field on the layer, the banner, level
    // line and bar on headerLayer. A tag has to be removed from the parent its part was added to.
    for (int tag : {kNameTag, kRenameMenuTag}) {
        removeChildByTag(tag, true);
    }
    for (int tag : {kBannerTag, kLevelLineTag, kXpBarTag}) {
        headerLayer->removeChildByTag(tag, true);
    }
    float nameWidth = 0.0f;
    if (sg::SGLabelBMFont* name = addNameLabel(character->getDisplayName())) {
        nameWidth = name->getContentSize().width;
    }
    if (sg::SGMenuItemSprite* rename =
            createImageButton("btn_rename_normal", this, menu_selector(KVStatusCrewDetail::onRename), -1, true)) {
        rename->attachHover(createHover("Rename Character", "Change the name and design of this character.", ""),
                            this);
        sg::SGMenu* menu = sg::SGMenu::create(rename, nullptr);
        menu->setPosition(sg::SGPoint(static_cast<float>(w / 2), 94.0f));
        // The statistics page's scroll view begins under the field's upper
        // half and claims touches first: the field answers wherever it is seen.
        menu->setTouchPriority(kStatsScrollPriority - 1);
        // Over the name, which reads through the field's light fill.
        addChild(menu, 0, kRenameMenuTag);
    }
    if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(factionSmallBannerImage(character->getFactionId()))) {
        banner->setAnchorPoint(sg::SGPoint(1.0f, 0.5f));
        // The banner stands left of the name and moves out for a long one. With a column of 272
        // the least distance from the middle is 118; a name 200 wide asks for 110 and leaves it
        // there, one of 300 moves it to 160.
        const int offset = std::max(static_cast<int>(cw * 0.25f + 50.0f), static_cast<int>(nameWidth * 0.5f + 10.0f));
        banner->setPosition(sg::SGPoint(static_cast<float>(w / 2 - offset), 80.0f));
        headerLayer->addChild(banner, 0, kBannerTag);
    }
    if (sg::SGLabelBMFont* line = createLabel(levelLine().c_str(), cw, kLevelLineTag, "fonts/kv2_body_small_blue.fnt")) {
        line->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
        line->setPosition(sg::SGPoint(static_cast<float>(w / 2), 50.0f));
        headerLayer->addChild(line, 0, kLevelLineTag);
    }
    // The share the member's card shows, in thousandths: the bar counts
    // whole steps.
    constexpr float kSteps = 1000.0f;
    // A member a quarter of the way to the next level fills 250 of the 1000 steps.
    if (auto* bar = createSlimBar(static_cast<float>(kvcrewcell::experienceFraction(character)) * kSteps, kSteps, 1,
                                  static_cast<int>(cw * 0.5f), false)) {
        bar->setPosition(sg::SGPoint(w / 2 - cw * 0.25f, 20.0f));
        headerLayer->addChild(bar, 0, kXpBarTag);
    }
    if (!keepFigure) {
        buildFigure();
    }
    // The name and its field are made anew: over an open panel that draws
    // its own, the sheet's stay hidden.
    showPartsOfMode();
}

// The old figure goes before the new one is made, so when no skeleton can be had the middle of the
// sheet stays empty.
void KVStatusCrewDetail::buildFigure()
{
    removeChildByTag(kFigureTag, true);
    spine::SkeletonAnimation* figure = spineForCharacter(character, spineManager);
    if (figure == nullptr) {
        return;
    }
    figure->setAnchorPoint(sg::SGPoint(0.5f, 0.0f));
    figure->setPosition(sg::SGPoint(static_cast<float>(layerWidth / 2), 150.0f));
    KVSpineManager::scaleCharacterSkeleton(figure, getContentSize(), character->getCrewSkinId());
    const std::string stand = character->getStandAnimationName();
    // The name is looked up first because not every skeleton need have it; one without it is still
    // shown, only unmoving, and the name goes to the log.
    if (figure->getSkeletonData().findAnimation(stand) != nullptr) {
        // Loops on track 0. The last argument is a random delay in seconds, so the start differs
        // from one build to the next.
        figure->addAnimation(0, stand, true, static_cast<float>(randomBelow(3)));
    } else {
        sg::SGLog("Spine: Animation not found: %s", stand.c_str());
    }
    addChild(figure, 2, kFigureTag);
}

// Mode 1 shows everything, 2 hides the sheet but keeps name and header, 3 keeps the header alone,
// 4 and 5 hide all three. An unknown mode changes nothing. The figure and the tab bar are not
// touched in any mode.
void KVStatusCrewDetail::showPartsOfMode()
{
    auto show = [this](bool sheet, bool name, bool header) {
        sheetLayer->setVisible(sheet);
        if (getScrollView() != nullptr) {
            getScrollView()->setVisible(sheet);
        }
        hoverLayer->setVisible(sheet);
        // Looked up by tag on each call, since buildHeader replaces these nodes and a kept pointer
        // would go stale. One that was not made is skipped.
        for (int tag : {kNameTag, kRenameMenuTag}) {
            if (sg::SGNode* node = getChildByTag(tag)) {
                node->setVisible(name);
            }
        }
        headerLayer->setVisible(header);
    };
    switch (panelMode) {
    case 1: show(true, true, true); break;
    case 2: show(false, true, true); break;
    case 3: show(false, false, true); break;
    case 4:
    case 5: show(false, false, false); break;
    default: break;
    }
}

// Mode 1 is the sheet without a panel, so the pointer to the open one is dropped; the panel itself
// is not removed here. Changes reported while a panel was open are drawn on this call, whichever
// mode is set.
void KVStatusCrewDetail::setPanelMode(int mode)
{
    panelMode = mode;
    if (mode == 1) {
        openPanel = nullptr;
    }
    if (needsRebuild) {
        // The flag is cleared only after both builds: buildHeader tests it and would return at
        // once if it were already down.
        buildHeader();
        buildStatsPage();
        needsRebuild = false;
    }
    // Needed although buildHeader calls it too: that call comes before buildStatsPage and is left
    // out when no rebuild is due.
    showPartsOfMode();
}

void KVStatusCrewDetail::onEnter()
{
    KVLayer::onEnter();
    // Once the statistics page stands, coming back to the sheet reads nothing here; later changes
    // arrive through crewDataChanged. The sections are read before the builds below, which show
    // their results.
    if (!statsPageBuilt) {
        for (int section : {2, 4, 3, 1, 0}) {
            refreshSection(section);
        }
    }
    if (needsRebuild) {
        buildHeader();
        buildStatsPage();
        needsRebuild = false;
    }
}

void KVStatusCrewDetail::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    // The screen that opened this one turned input off for the change.
    setInputEnabled(true);
}

void KVStatusCrewDetail::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    // Keys are turned off as the change of screens begins, so that a press during it cannot act on
    // a sheet that is leaving.
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

// Kind 1 reports changed jobs, kind 3 changed talents; any other is ignored and causes no rebuild.
// Both end with section 1, because the automatic weapons depend on skills and talents, and for a
// captain this also stores his look again.
void KVStatusCrewDetail::crewDataChanged(int kind)
{
    if (kind == 1) {
        refreshSection(0);
        refreshSection(1);
    } else if (kind == 3) {
        refreshSection(2);
        refreshSection(1);
    } else {
        return;
    }
    // Only marks the sheet. Drawing waits for the next setPanelMode or onEnter, so several changes
    // in a row cost one rebuild.
    needsRebuild = true;
}
