/*
 * Lets the player choose crew of the beaten ship from a grid and press them into service. init
 * reads that ship's crew of type 3 into candidateCrew, and refreshGrid filters and sorts them into
 * shownCrew, which the cards and taps index. A tapped card is remembered in chosenIndex while a
 * confirmation box is open, and a yes runs conscript under a savepoint. That moves the recruit to
 * our ship, sets morale, traits, pay and home zone, and reports through victoryLink. The screen
 * stays open while berths remain and closes itself when the last is filled.
 */
#include "combatreso/KVCombatResolutionVictoryEnslave.h"

#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "base/SGCreate.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "combat/KVCombatDelegate.h"
#include "combat/KVCombatResoVicDel.h"
#include "db/datadb/CCGDataDb.h"
#include "db/datadb/KVCrewEquipment.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Cargo.h"
#include "db/gamedb/CharacterTraits.h"
#include "db/gamedb/CharacterUpdates.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/Effects.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/Scores.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "db/gamedb/Zones.h"
#include "director/SGDirector.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEGameCombatPendingModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/world/KVEGameScoreModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "panels/KVCrewCell.h"
#include "rules/KVEWeightedRoller.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"
#include "rules/KVTraitTables.h"
#include "services/KVSoundEffects.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGDropdownWidget.h"

namespace {

constexpr int kPressControlPriority = -1024;
// Tag of the small mark on the filter button's picture, which refreshGrid looks up to show that a
// filter is on.
constexpr int kPressFilterMarkTag = 1;
// Id of the score that conscript raises by one for each crew member pressed.
constexpr int kPressCrewScore = 23;
// Action id by which conscript asks for a talent aboard our ship that can improve a recruit's
// morale.
constexpr int kPressMoraleTalents = 84;
// The grid is created with this card size, and gridCellForItem places the star, banner and level
// mark from the same width and height, so they move together if it changes.
constexpr float kPressCardWidth = 525.0f;
constexpr float kPressCardHeight = 182.0f;

template <typename... Args>
std::string pressText(const char* format, Args... args)
{
    return formatText(format, args...);
}

// Marks 1 to 4 have a colour each, and any other value, 0 included, shows the disabled picture.
// The star filters follow the same order, with kind 10 for mark 1.
const char* pressStarImage(int starred)
{
    switch (starred) {
    case 1: return "zuza_gold_normal.png";
    case 2: return "zuza_red_normal.png";
    case 3: return "zuza_blue_normal.png";
    case 4: return "zuza_green_normal.png";
    default: return "zuza_disabled.png";
    }
}

}  // namespace

// Two tables of trait ids with weights; conscript draws one trait from each. A weight counts
// against its own table's sum: trait 79 has 16 of the second table's 63, and trait 108 has 10 of
// the first one's 66.
const std::array<KVCombatResolutionVictoryEnslave::TraitRoll, 2>& KVCombatResolutionVictoryEnslave::conscriptTraitRolls()
{
    static const std::array<TraitRoll, 2> rolls = {
        TraitRoll{{108, 10}, {110, 8}, {59, 8}, {139, 8}, {42, 8}, {196, 8}, {97, 8}, {31, 8}},
        TraitRoll{{95, 5}, {105, 10}, {85, 8}, {79, 16}, {96, 10}, {145, 4}, {89, 10}}};
    return rolls;
}

KVCombatResolutionVictoryEnslave* KVCombatResolutionVictoryEnslave::create(KVCombatDelegate* delegate,
                                                                           KVRegionMap* host, KVCombatResoVicDel* link)
{
    return sg::createInitialised(new KVCombatResolutionVictoryEnslave(), [&](KVCombatResolutionVictoryEnslave* made) {
        return made->init(delegate, host, link);
    });
}

// Releases the four lists this screen holds references to. The map, the combat delegate and the
// victory link are borrowed, so they are left alone.
KVCombatResolutionVictoryEnslave::~KVCombatResolutionVictoryEnslave()
{
    SG_SAFE_RELEASE(shownCrew);
    SG_SAFE_RELEASE(candidateCrew);
    SG_SAFE_RELEASE(filterButtons);
    SG_SAFE_RELEASE(sortButtons);
}

// The new list is retained before the old one is released, so passing in the list already held
// does not free it in between. A null list simply drops the old one.
void KVCombatResolutionVictoryEnslave::setShownCrew(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(shownCrew);
    shownCrew = list;
}

// Keeps the same order of retain and release as setShownCrew. This list holds those who can still
// be pressed, whatever the filter shows.
void KVCombatResolutionVictoryEnslave::setCandidateCrew(sg::SGArray* list)
{
    SG_SAFE_RETAIN(list);
    SG_SAFE_RELEASE(candidateCrew);
    candidateCrew = list;
}

void KVCombatResolutionVictoryEnslave::showNotice(std::string text)
{
    // Copied before the text is moved into the base class call, as its content cannot be relied on
    // after that.
    notice = text;
    KVLayer::showNotice(std::move(text));
}

// Answers -1 while there is no map, ship figure or ship; init refuses to build the screen in that
// case.
int KVCombatResolutionVictoryEnslave::ourShipId()
{
    KVMapShipSprite* own = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    return own != nullptr && own->getShip() != nullptr ? own->getShip()->getId() : -1;
}

// Counts crew of type 3 from the database, so a recruit is included as soon as its row has been
// moved to our ship.
int KVCombatResolutionVictoryEnslave::crewCount()
{
    return gamedb::countGameCharacterCrewType3ByShip(*getGameDb(), ourShipId());
}

// Without a ship the capacity is 0, which makes the room checks turn down every recruit.
int KVCombatResolutionVictoryEnslave::crewCapacity()
{
    KVMapShipSprite* own = regionMap != nullptr ? regionMap->getShipFigure() : nullptr;
    return own != nullptr ? own->getCappedValueA() : 0;
}

// Turns a grid index into a crew member of the filtered list. The negative test comes before the
// cast to unsigned, so the cleared chosenIndex of -1 gives null, as does an index past the end.
KVEGameCharacterModel* KVCombatResolutionVictoryEnslave::shownAt(int index) const
{
    if (index < 0 || shownCrew == nullptr || static_cast<unsigned>(index) >= shownCrew->count()) {
        return nullptr;
    }
    return dynamic_cast<KVEGameCharacterModel*>(shownCrew->objectAtIndex(static_cast<unsigned>(index)));
}

// ---- Building ----

bool KVCombatResolutionVictoryEnslave::init(KVCombatDelegate* delegate, KVRegionMap* host, KVCombatResoVicDel* link)
{
    // The delegate is tested before it is asked for the pending fight, whose ship id is needed
    // below to read the candidates.
    if (!KVLayer::init() || delegate == nullptr || host == nullptr || link == nullptr ||
        delegate->getCombatPending() == nullptr) {
        return false;
    }
    // The cards, the filters and the sorts are the crew lists' and the
    // exchange's.
    for (const char* sheet : {"sheets/tradebatch.plist", "sheets/crewbatch.plist", "sheets/crewcombatbatch.plist"}) {
        sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    borrowFrom(host, host->getStaticData());
    // Must be set before ourShipId is called a few lines down, since that answers -1 without a map
    // and init would then fail.
    regionMap = host;
    combatDelegate = delegate;
    victoryLink = link;
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    if (db == nullptr || data == nullptr || getGameData() == nullptr || ourShipId() == -1) {
        return false;
    }
    // refreshGrid empties this list without a null check, so it has to exist before the first
    // refresh.
    setShownCrew(sg::SGArray::create());
    sg::SGArray* read = gamedb::readGameCharactersByShip(*db, delegate->getCombatPending()->getCombatShipId(), 3);
    // A failed read becomes an empty list, and the screen then opens with the text for an empty
    // grid.
    setCandidateCrew(read != nullptr ? read : sg::SGArray::create());
    itemCount = 0;
    for (unsigned i = 0; i < candidateCrew->count(); ++i) {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(candidateCrew->objectAtIndex(i));
        if (member == nullptr) {
            continue;
        }
        // What follows fills in the values that cards, filters and sorts read, so they need no
        // queries of their own for them. Job skills, for one, decide the fighter and ship
        // operations filters.
        member->setCharacterType(data->readCharacterType(member->getCharacterId()));
        member->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, member->getId()));
        loadCrewEquipment(member, data);
        member->setJobName(data->readJobConfigName(member->getJobType(), true));
        // The level-up test reads what the candidate has already learned.
        member->setJobLevelTotal(gamedb::sumGameCharacterJobLevels(*db, member->getId()));
        member->setTalentCount(gamedb::countGameCharacterTalents(*db, member->getId()));
        // Candidates start without a star here, whatever mark their row may carry.
        member->setIsStarred(0);
    }
    const sg::SGSize size = getContentSize();
    const int w = static_cast<int>(size.width);
    const int h = static_cast<int>(size.height);
    sg::SGSize viewSize(0.0f, 0.0f);
    gridView = createGridWindow(size, this, this, this, sg::SGSize(kPressCardWidth, kPressCardHeight),
                                sg::SGSize(150, 57), sg::SGSize(150, 57), sg::SGSize(0, 0), viewSize,
                                "CONSCRIPT CREW");
    if (gridView == nullptr) {
        return false;
    }
    // The window starts with no items; the real number is set by refreshGrid at the end of init.
    gridView->setItemCount(0);
    // Added only if the helper has not already given the window a parent, since a node can have
    // just one.
    if (gridView->getParent() == nullptr) {
        addChild(gridView);
    }
    gridView->reloadData();
    gridTopOffset = static_cast<int>(gridView->getContainer()->getPosition().y);
    // The panels and the button bar are placed from the end of the centred title. If the title is
    // not found its width counts as 0, and they are placed from the middle of the screen.
    const float titleWidth = getChildByTag(662211) != nullptr ? getChildByTag(662211)->getContentSize().width : 0.0f;
    addMainMenuTrio(false, true, false, menu_selector(KVCombatResolutionVictoryEnslave::onShipStatusButton),
                    menu_selector(KVCombatResolutionVictoryEnslave::onBackPressed),
                    kitAction(KitAction::ReturnToOrbit), host->keyLabels());

    // Both lists are retained because they are used long after init, by filterChoice and
    // sortChoice, and the destructor releases them.
    filterButtons = sg::SGArray::create();
    filterButtons->retain();
    sortButtons = sg::SGArray::create();
    sortButtons->retain();
    // Builds one row of picture buttons. Each button carries its kind as a user object, which
    // chooseFilter and chooseSort read back from the sender, and is also put in the kept list for
    // lookup by kind. A button that cannot be made is left out and the rest close up.
    const auto buttonRow = [this](std::initializer_list<std::pair<const char*, int>> buttons, sg::SEL_MenuHandler action,
                                  sg::SGArray* keep, sg::SGPoint at, float spacing) {
        sg::SGMenu* menu = sg::SGMenu::createWithArray(sg::SGArray::create());
        for (const auto& [frame, kind] : buttons) {
            if (sg::SGMenuItemSprite* button = createImageButton(frame, this, action, -1, true)) {
                button->setUserObject(sg::SGInteger::create(kind));
                menu->addChild(button);
                keep->addObject(button);
            }
        }
        menu->alignItemsHorizontallyWithPadding(spacing);
        menu->setTouchPriority(kPressControlPriority);
        menu->setPosition(at);
        return menu;
    };
    sg::SGNode* filters = sg::SGNode::create();
    filters->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    filters->setContentSize(sg::SGSize(320, 152));
    const sg::SEL_MenuHandler filterAction = menu_selector(KVCombatResolutionVictoryEnslave::chooseFilter);
    filters->addChild(buttonRow({{"btn_filter_all_normal", 1}, {"btn_filter_leveling_normal", 2},
                                 {"btn_filter_injured_normal", 9}},
                                filterAction, filterButtons, sg::SGPoint(160, 126), 14));
    filters->addChild(buttonRow({{"btn_filter_officers_normal", 5}, {"btn_filter_fighters_normal", 6},
                                 {"btn_filter_shipops_normal", 7}, {"btn_filter_crew_craft_normal", 15}},
                                filterAction, filterButtons, sg::SGPoint(160, 74), 14));
    // The coloured stars are kinds 10 to 13, which is the star mark plus 9, and kind 14 stands for
    // no mark. passesFilter relies on that distance.
    filters->addChild(buttonRow({{"zuza_gold_normal", 10}, {"zuza_red_normal", 11}, {"zuza_blue_normal", 12},
                                 {"zuza_green_normal", 13}, {"zuza_disabled", 14}},
                                filterAction, filterButtons, sg::SGPoint(160, 22), 10));
    filterPanel = CCGDropdownWidget::create(size);
    filterPanel->setContent(filters);
    filterPanel->setTitle("Filter by:");
    filterPanel->layoutPanel(320, 210);
    filterPanel->showAt(static_cast<int>(static_cast<float>(w / 2) + titleWidth * 0.5f - 100), h - 278);
    // Both panels start hidden and are shown one at a time by their buttons.
    filterPanel->setVisible(false);
    addChild(filterPanel, 152);

    sg::SGNode* sorts = sg::SGNode::create();
    sorts->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
    sorts->setContentSize(sg::SGSize(240, 100));
    const sg::SEL_MenuHandler sortAction = menu_selector(KVCombatResolutionVictoryEnslave::chooseSort);
    // Kind 1 is the level order, which refreshGrid also uses for a kind outside 2 to 6.
    sorts->addChild(buttonRow({{"btn_sort_level_normal", 1}, {"btn_sort_name_az_normal", 2},
                               {"btn_sort_name_za_normal", 3}},
                              sortAction, sortButtons, sg::SGPoint(120, 74), 14));
    sorts->addChild(buttonRow({{"btn_sort_job_normal", 4}, {"btn_sort_name_recruit", 5}, {"btn_sort_salary_normal", 6}},
                              sortAction, sortButtons, sg::SGPoint(120, 22), 14));
    sortPanel = CCGDropdownWidget::create(size);
    sortPanel->setContent(sorts);
    sortPanel->setTitle("Sort by:");
    sortPanel->layoutPanel(280, 160);
    sortPanel->showAt(static_cast<int>(static_cast<float>(w / 2) + titleWidth * 0.5f - 46), h - 228);
    sortPanel->setVisible(false);
    addChild(sortPanel, 100);

    // Kept as a member, unlike the sort button, because refreshGrid switches the mark on its
    // picture.
    filterButton = createImageButton("btn_filter_normal", this,
                                     menu_selector(KVCombatResolutionVictoryEnslave::showFilterPanel), -1, true);
    sg::SGMenuItemSprite* sortButton = createImageButton(
        "btn_sort_normal", this, menu_selector(KVCombatResolutionVictoryEnslave::showSortPanel), -1, true);
    // The bar is built only when both buttons exist. The menu's argument list ends at the first
    // null, so a missing button would cut it short.
    if (filterButton != nullptr && sortButton != nullptr) {
        if (sg::SGSprite* mark = sg::SGSprite::createWithSpriteFrameName("btn_filter_on_normal.png")) {
            mark->setPosition(sg::SGPoint(23, 19));
            mark->setVisible(false);
            filterButton->getNormalImage()->addChild(mark, 1, kPressFilterMarkTag);
        }
        sg::SGMenu* bar = sg::SGMenu::create(filterButton, sortButton, nullptr);
        bar->alignItemsHorizontallyWithPadding(10);
        bar->setTouchPriority(kPressControlPriority);
        bar->setPosition(sg::SGPoint(static_cast<float>(w / 2) + titleWidth * 0.5f + 66, static_cast<float>(h - 27)));
        addChild(bar, 2);
        filterPanel->setOpenersBeside(bar);
        sortPanel->setOpenersBeside(bar);
    }
    // Comes last because it uses the lists, the grid and the filter button made above.
    refreshGrid(false);
    return true;
}

// Finds the button of a filter kind, or null if none was made for it. The plain cast holds because
// buttonRow puts nothing but these buttons in the list.
sg::SGMenuItemSprite* KVCombatResolutionVictoryEnslave::filterChoice(int kind) const
{
    for (unsigned i = 0; filterButtons != nullptr && i < filterButtons->count(); ++i) {
        auto* button = static_cast<sg::SGMenuItemSprite*>(filterButtons->objectAtIndex(i));
        auto* value = dynamic_cast<sg::SGInteger*>(button->getUserObject());
        if (value != nullptr && value->getValue() == kind) {
            return button;
        }
    }
    return nullptr;
}

// The counterpart of filterChoice for the sort buttons, with the same null answer for an unknown
// kind.
sg::SGMenuItemSprite* KVCombatResolutionVictoryEnslave::sortChoice(int kind) const
{
    for (unsigned i = 0; sortButtons != nullptr && i < sortButtons->count(); ++i) {
        auto* button = static_cast<sg::SGMenuItemSprite*>(sortButtons->objectAtIndex(i));
        auto* value = dynamic_cast<sg::SGInteger*>(button->getUserObject());
        if (value != nullptr && value->getValue() == kind) {
            return button;
        }
    }
    return nullptr;
}

// ---- Filters and sorting ----

void KVCombatResolutionVictoryEnslave::showFilterPanel(sg::SGObject*)
{
    // The other panel is hidden first so that the two, which overlap on screen, are not open
    // together.
    sortPanel->setVisible(false);
    filterPanel->setVisible(true);
}

void KVCombatResolutionVictoryEnslave::showSortPanel(sg::SGObject*)
{
    filterPanel->setVisible(false);
    sortPanel->setVisible(true);
}

// Closes the panel in any case, then takes the kind from the button that was pressed. A sender
// without a number leaves the current filter and list as they were.
void KVCombatResolutionVictoryEnslave::chooseFilter(sg::SGObject* sender)
{
    filterPanel->setVisible(false);
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value != nullptr) {
        filterKind = value->getValue();
        refreshGrid(false);
    }
}

void KVCombatResolutionVictoryEnslave::chooseSort(sg::SGObject* sender)
{
    sortPanel->setVisible(false);
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    if (value != nullptr) {
        sortKind = value->getValue();
        // The scroll position is not kept, since the cards have changed places and the old offset
        // would show other crew.
        refreshGrid(false);
    }
}

// Tells whether a crew member belongs in the list for a filter kind. The fighter and ship
// operations kinds accept a single skill above 0, and a member without loaded skills fails both.
bool KVCombatResolutionVictoryEnslave::passesFilter(KVEGameCharacterModel* m, int kind)
{
    KVEJobModel* s = m->getJobSkills();
    switch (kind) {
    case 1: return true;
    case 2: return kvcrewcell::hasLevelUp(m);
    case 5: return m->getCrewTypeId() != 3;
    case 6: return s != nullptr && (s->getSkHeavyFirearms() > 0 || s->getSkLightFirearms() > 0 || s->getSkMelee() > 0);
    case 7:
        return s != nullptr && (s->getSkShipOps() > 0 || s->getSkPilot() > 0 || s->getSkElectronics() > 0 ||
                                s->getSkGunnery() > 0 || s->getSkRepair() > 0 || s->getSkNavigation() > 0);
    case 9:
        // Low morale passes as well as poor health. The half is taken in floating point, so 25 of
        // 51 passes because it is below 25.5, while 25 of 50 does not.
        return static_cast<float>(m->getHealth()) < static_cast<float>(m->getMaxHealth()) * 0.5f || m->getSpirit() < 50;
    case 10:
    case 11:
    case 12:
    // Subtracting 9 turns the kind into the mark: kind 12 lists those with mark 3.
    case 13: return m->getIsStarred() == kind - 9;
    case 14: return m->getIsStarred() == 0;
    default: return false;
    }
}

// Rebuilds the shown list from the candidates and brings the grid, the money and cargo display and
// the empty text into line with it. It has to run after any change of filter, sort or candidates,
// because taps and cards find crew by their place in shownCrew.
void KVCombatResolutionVictoryEnslave::refreshGrid(bool keepOffset)
{
    // The members outlive this, since candidateCrew holds them too.
    shownCrew->removeAllObjects();
    if (filterButton != nullptr) {
        if (sg::SGNode* mark = filterButton->getNormalImage()->getChildByTag(kPressFilterMarkTag)) {
            // Kind 1 lets everyone through, so the mark shows only while some other kind is
            // narrowing the list.
            mark->setVisible(filterKind != 1);
        }
    }
    // Sorted as a plain vector, because std::sort needs iterators, and copied into the shown list
    // afterwards.
    std::vector<sg::SGObject*> listed;
    for (unsigned i = 0; candidateCrew != nullptr && i < candidateCrew->count(); ++i) {
        auto* member = dynamic_cast<KVEGameCharacterModel*>(candidateCrew->objectAtIndex(i));
        if (member != nullptr && passesFilter(member, filterKind)) {
            listed.push_back(member);
        }
    }
    // The crew orders are strict, so any sort keeps them; the level order
    // stands for every kind but the five others.
    std::sort(listed.begin(), listed.end(),
              sortKind >= 2 && sortKind <= 6 ? crewOrderForSortMode(sortKind) : crewSortByLevel);
    for (sg::SGObject* member : listed) {
        shownCrew->addObject(member);
    }
    itemCount = static_cast<int>(listed.size());
    // The count goes in before the reload, which asks for cards by index; an old, higher count
    // would ask for crew no longer listed.
    gridView->setItemCount(itemCount);
    // Read before the reload, which can move the content, so that it can be put back when
    // keepOffset is set.
    const sg::SGPoint offset = gridView->getContentOffset();
    gridView->reloadData();
    gridTopOffset = static_cast<int>(gridView->getContainer()->getPosition().y);
    if (keepOffset) {
        gridView->setContentOffset(offset, false);
    }
    KVMapShipSprite* own = regionMap->getShipFigure();
    KVEShipComponentModel* summary = own != nullptr ? own->getShipSummary() : nullptr;
    updateCreditTray(this, static_cast<int>(getContentSize().width), getGameData()->getMoney(),
                     gamedb::sumShipCargoCount(*getGameDb(), ourShipId()),
                     summary != nullptr ? summary->getHoldsCargo() : 0);
    // An earlier refresh may have left the empty text in place. It is taken away first, so that it
    // neither stacks up nor stays over a list that has entries again.
    while (getChildByTag(kEmptyTextTag) != nullptr) {
        removeChildByTag(kEmptyTextTag, true);
    }
    if (itemCount == 0) {
        if (sg::SGLabelBMFont* empty = createLabel(kEmptyText, 0, kEmptyTextTag, "fonts/font_kv2_numbers_red.fnt")) {
            empty->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
            empty->setPosition(sg::SGPoint(static_cast<float>(static_cast<int>(getContentSize().width) / 2),
                                           static_cast<float>(static_cast<int>(getContentSize().height) / 2)));
            addChild(empty, 1, kEmptyTextTag);
        }
    }
}

// Redraws the cards without filtering or sorting again. It suits a change such as a star mark,
// which leaves the indexes alone: under a star filter, a card whose mark has changed stays in view
// until the next refreshGrid.
void KVCombatResolutionVictoryEnslave::reloadKeepingOffset()
{
    const sg::SGPoint offset = gridView->getContentOffset();
    gridView->reloadData();
    gridTopOffset = static_cast<int>(gridView->getContainer()->getPosition().y);
    gridView->setContentOffset(offset, false);
}

// ---- Cards ----

sg::SGNode* KVCombatResolutionVictoryEnslave::gridCellForItem(sg::extension::SGTableView*, int itemIndex,
                                                              sg::SGNode* existing)
{
    // A card is built once and then refilled as it comes round for other candidates. The first
    // half makes the children under fixed tags, and the second half finds them by tag and sets
    // whatever depends on the member, for new and reused cards alike.
    sg::SGNode* card = existing != nullptr ? existing : sg::SGNode::create();
    KVEGameCharacterModel* member = shownAt(itemIndex);
    // With no member at this index the card goes back as it came, so a new one is an empty node.
    if (member == nullptr) {
        return card;
    }
    const float w = kPressCardWidth;
    const float h = kPressCardHeight;
    const int jobs[3] = {member->getJobType(), member->getJobType2(), member->getJobType3()};
    const int jobTags[3] = {127, 140, 141};
    const std::string bannerFrame = std::string("small_") + factionBannerImage(member->getFactionId());
    // Read as every crew card reads it.
    const float progress = static_cast<float>(kvcrewcell::experienceFraction(member));
    // Taken as at least 1, so that a member with no maximum does not cause a division by zero in
    // the bar widths.
    const float maxHealth = static_cast<float>(std::max(member->getMaxHealth(), 1));
    const float maxSpirit = static_cast<float>(std::max(member->getMaxSpirit(), 1));
    // Widths follow the share filled but do not go below 23. Health of 30 out of 60 gives 54 of
    // 108, while 5 out of 60 would give 9 and is drawn at 23.
    const struct {
        const char* frame;
        float x, y, width;
        int tag;
    } bars[3] = {{"table_crew_xpbar.png", 195, 107, std::max(243.0f * progress, 23.0f), 420},
                 {"table_crew_hpbar.png", 177, 85, std::max(108.0f * static_cast<float>(member->getHealth()) / maxHealth, 23.0f), 421},
                 {"table_crew_mpbar.png", 333, 85, std::max(108.0f * static_cast<float>(member->getSpirit()) / maxSpirit, 23.0f), 422}};
    sg::SGSpriteFrameCache* frames = sg::SGSpriteFrameCache::sharedSpriteFrameCache();
    // The name label, tag 200, serves as the sign that a card already has its children. Without
    // this test a reused card would get a second set on top of the first.
    const bool reused = card->getChildByTag(200) != nullptr;
    if (!reused) {
        // A new card: its children are made once; a reused card keeps them
        // and takes the new candidate's values below.
        if (sg::SGSprite* back = sg::SGSprite::createWithSpriteFrameName("table_crew_grid.png")) {
            back->setAnchorPoint(sg::SGPoint(0, 0));
            card->addChild(back, 0, 9986);
        }
        if (sg::SGMenuItemSprite* star = createImageButton(pressStarImage(member->getIsStarred()), this,
                                                           menu_selector(KVCombatResolutionVictoryEnslave::toggleZuza), -1,
                                                           false)) {
            // This tag is how the refill below finds the star inside its menu.
            star->setTag(1);
            sg::SGMenu* menu = sg::SGMenu::create(star, nullptr);
            menu->setTouchPriority(-998);
            menu->setPosition(sg::SGPoint(w - 100, h - 32));
            card->addChild(menu, 0, kStarMenuTag);
        }
        if (sg::SGSprite* banner = sg::SGSprite::createWithSpriteFrameName(bannerFrame.c_str())) {
            banner->setAnchorPoint(sg::SGPoint(0, 1));
            banner->setPosition(sg::SGPoint(w - 75, h - 9));
            card->addChild(banner, 0, 125);
        }
        for (int i = 0; i < 3; ++i) {
            if (sg::SGSprite* icon =
                    sg::SGSprite::createWithSpriteFrameName(getDataDb()->readJobConfigIcon(jobs[i]).c_str())) {
                icon->setScale(0.7f);
                icon->setPosition(sg::SGPoint(164.0f + 50.0f * static_cast<float>(i), 52));
                card->addChild(icon, 0, jobTags[i]);
            }
        }
        if (sg::SGSprite* portrait = member->buildPortrait(2, nullptr)) {
            portrait->setAnchorPoint(sg::SGPoint(0, 0));
            portrait->setPosition(sg::SGPoint(15, 18));
            portrait->setScale(0.38f);
            card->addChild(portrait, 0, 124);
        }
        const auto label = [this, card](float width, const char* font, sg::SGPoint anchor, sg::SGPoint at, int tag) {
            if (sg::SGLabelBMFont* l = createLabel("", width, -1, font)) {
                l->setAnchorPoint(anchor);
                l->setPosition(at);
                card->addChild(l, 0, tag);
            }
        };
        // The labels start out empty and get their text further down, where reused cards get
        // theirs.
        label(w, kvcrewcell::kNameFont, sg::SGPoint(0, 0), sg::SGPoint(144, 132), 200);
        label(w, "fonts/kv2_body_yellow.fnt", sg::SGPoint(0, 0), sg::SGPoint(136, 102), 201);
        label(200, "fonts/kv2_body_small_blue.fnt", sg::SGPoint(0, 1), sg::SGPoint(290, 80), 350);
        for (const auto& bar : bars) {
            if (auto* bit = sg::extension::SGScale9Sprite::createWithSpriteFrameName(bar.frame, sg::SGRect(10, 15, 6, 1))) {
                bit->setAnchorPoint(sg::SGPoint(0, 0));
                bit->setPosition(sg::SGPoint(bar.x, bar.y));
                card->addChild(bit, 1, bar.tag);
            }
        }
        // Made for every new card, even if this member has no level-up, because the card may later
        // be reused for one who has.
        if (sg::SGSprite* mark = sg::SGSprite::createWithSpriteFrameName("table_crew_levelup.png")) {
            mark->setPosition(sg::SGPoint(130, h - 34));
            card->addChild(mark, 20, 131);
        }
    } else if (sg::SGNode* old = card->getChildByTag(124)) {
        // The portrait is drawn in layers of its own: the new candidate's
        // takes the old one's place.
        old->removeFromParentAndCleanup(true);
        if (sg::SGSprite* portrait = member->buildPortrait(2, nullptr)) {
            portrait->setAnchorPoint(sg::SGPoint(0, 0));
            portrait->setPosition(sg::SGPoint(15, 18));
            portrait->setScale(0.38f);
            card->addChild(portrait, 0, 124);
        }
    }
    // Swaps the picture of an existing sprite. If the node is missing, is not a sprite, or the
    // frame is unknown, the node is left as it was.
    const auto takeFrame = [frames](sg::SGNode* node, const std::string& frameName) {
        auto* sprite = dynamic_cast<sg::SGSprite*>(node);
        sg::SGSpriteFrame* frame = frames->spriteFrameByName(frameName.c_str());
        if (sprite != nullptr && frame != nullptr) {
            sprite->setDisplayFrame(frame);
        }
    };
    if (sg::SGNode* menu = card->getChildByTag(kStarMenuTag)) {
        if (auto* star = dynamic_cast<sg::SGMenuItemSprite*>(menu->getChildByTag(1))) {
            // The star carries the index of the card it sits on now. Left over from an earlier use
            // of the card, it would make toggleZuza mark somebody else.
            star->setUserObject(sg::SGInteger::create(itemIndex));
            // The button has a picture for each of its three states, and all must change, or the
            // old colour would come back while it is pressed or disabled.
            for (sg::SGNode* image : {star->getNormalImage(), star->getSelectedImage(), star->getDisabledImage()}) {
                takeFrame(image, pressStarImage(member->getIsStarred()));
            }
        }
    }
    takeFrame(card->getChildByTag(125), bannerFrame);
    for (int i = 0; i < 3; ++i) {
        sg::SGNode* icon = card->getChildByTag(jobTags[i]);
        takeFrame(icon, getDataDb()->readJobConfigIcon(jobs[i]));
        if (icon != nullptr) {
            // The first job is shown even when it is 0; the second and third only when they are
            // set. On a reused card this also brings back icons hidden for the previous member.
            icon->setVisible(i == 0 || jobs[i] != 0);
        }
    }
    if (auto* name = dynamic_cast<sg::SGLabelBMFont*>(card->getChildByTag(200))) {
        name->setString(member->getDisplayName().c_str());
    }
    if (auto* level = dynamic_cast<sg::SGLabelBMFont*>(card->getChildByTag(201))) {
        level->setString(pressText("Lvl %d", member->getLevel()).c_str());
        level->setScale(0.8f);
    }
    if (auto* description = dynamic_cast<sg::SGLabelBMFont*>(card->getChildByTag(350))) {
        description->setString(crewDescription(member, getDataDb()).c_str());
    }
    for (const auto& bar : bars) {
        if (sg::SGNode* bit = card->getChildByTag(bar.tag)) {
            // A new bar keeps its picture's height; a reused one is 15 high.
            bit->setContentSize(sg::SGSize(bar.width, reused ? 15.0f : bit->getContentSize().height));
        }
    }
    if (sg::SGNode* mark = card->getChildByTag(131)) {
        mark->setVisible(kvcrewcell::hasLevelUp(member));
    }
    return card;
}

// Moves a candidate's mark on to the next one. The star's number is an index into shownCrew, so a
// tap whose index is no longer listed ends without a change.
void KVCombatResolutionVictoryEnslave::toggleZuza(sg::SGObject* sender)
{
    playSoundEffect(78, false);
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* value = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    KVEGameCharacterModel* member = value != nullptr ? shownAt(value->getValue()) : nullptr;
    if (member == nullptr) {
        return;
    }
    const int mark = nextCrewStarMark(member->getIsStarred());
    // The mark goes to the database first and then onto the model, from which the redrawn card
    // takes its colour.
    gamedb::runUnderSavepoint(*getGameDb()->getDb(), "crew_star", [this, member, mark] {
        gamedb::updateCharacterStarred(*getGameDb(), member->getGameCharacterId(), mark);
    });
    member->setIsStarred(mark);
    reloadKeepingOffset();
}

// ---- Confirmation and conscription ----

void KVCombatResolutionVictoryEnslave::gridItemTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell*,
                                                       int itemIndex)
{
    // Input is held off while the box is prepared; both ways out turn it on again.
    setInputEnabled(false);
    KVEGameCharacterModel* member = itemIndex < itemCount ? shownAt(itemIndex) : nullptr;
    // With the crew full no question is asked: 12 aboard with room for 12 ends here, while 11 goes
    // on to the box.
    if (member == nullptr || crewCapacity() <= crewCount()) {
        setInputEnabled(true);
        return;
    }
    // Only the index is kept while the box is open. conscript looks the member up again through
    // shownAt, so the list must not be rebuilt in between.
    chosenIndex = itemIndex;
    const std::string job = getDataDb()->readJobConfigName(member->getJobType(), false);
    question = pressText("Are you sure you want to press this %d Level %s to join your crew? This cannot be undone, "
                         "though you can later Dismiss %s at a landing zone.",
                         member->getLevel(), job.c_str(), member->getDisplayName().c_str());
    showModalBox(kConfirmTag, {"btn_yes", "btn_no", ""}, "Conscript Crew", question, "", this);
    setInputEnabled(true);
}

// Acts only on the conscription question. Answer 1 goes ahead, 2 and -1 forget the choice, and a
// box with another tag merely gives input back.
void KVCombatResolutionVictoryEnslave::modalBoxClosed(int tag, int answer)
{
    if (tag != kConfirmTag) {
        setInputEnabled(true);
        return;
    }
    if (answer == 1) {
        // The conscript's rows, traits and morale are one step.
        gamedb::runUnderSavepoint(*getGameDb()->getDb(), "conscript", [this] { conscript(); });
        // Leaves without turning input on, because conscript does that itself on each way out.
        return;
    }
    if (answer == 2 || answer == -1) {
        chosenIndex = -1;
    }
    setInputEnabled(true);
}

// Moves the chosen candidate into our crew. The order of the steps matters: the ship is changed
// first, then morale and traits are settled, then what depends on the traits is read back, and
// only after that does the recruit join the crew in memory. The notes to the score, victory screen
// and log come last.
void KVCombatResolutionVictoryEnslave::conscript()
{
    setInputEnabled(false);
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    KVMapShipSprite* own = regionMap->getShipFigure();
    // Taken before the move, since crewCount would include the recruit afterwards. The closing
    // test at the end adds that one itself.
    const int count = crewCount();
    KVEGameCharacterModel* recruit = shownAt(chosenIndex);
    // Checked again although the tap already did so, because the box was open in the meantime.
    if (recruit == nullptr || crewCapacity() <= count) {
        setInputEnabled(true);
        return;
    }
    // Held while it leaves the candidates for the crew.
    recruit->retain();
    showNotice("Crew conscripted!");
    const int turn = getGameData()->getTurn();
    const int shipId = ourShipId();
    const int memberId = recruit->getGameCharacterId();
    recruit->setGameShipId(shipId);
    recruit->setCreatedTurn(turn);
    gamedb::updateCharacterGameShip(*db, memberId, shipId, turn);

    KVETalentModel* talent = gamedb::readShipTalentRandomByAction(*db, turn, kPressMoraleTalents, shipId);
    // Morale of a recruit whom no talent helps to persuade.
    int spirit = 25;
    bool skipTraits = false;
    // A talent with id -1 counts as none found, just like null.
    const bool found = talent != nullptr && talent->getId() != -1;
    if (found) {
        KVEGameCharacterModel* owner = own->getCrewMember(talent->getGameCharacterId());
        // A persuader who has left the crew persuades no better than anyone.
        if (talent->getResultType() == 1 && owner != nullptr) {
            // A talent of result type 1 whose holder is aboard gives 60 plus the holder's
            // charisma, so 14 makes 74, and spares the recruit the two trait rolls.
            spirit = owner->getAttCharisma() + 60;
            skipTraits = true;
        } else {
            // A talent of another result type, or one whose holder is gone, still lifts morale
            // from 25 to 45, but the traits are rolled.
            spirit = 45;
        }
    }
    gamedb::updateCharacterSpirit(*db, memberId, spirit);
    recruit->setSpirit(spirit);
    // The talent is stamped as used this turn in both cases, even if its holder was not found.
    if (found) {
        gamedb::updateGameTalentUsedTurn(*db, turn, talent->getGameTalentId());
    }
    recruit->setCharacterType(data->readCharacterType(recruit->getCharacterId()));
    if (!skipTraits) {
        for (const TraitRoll& table : conscriptTraitRolls()) {
            // Each table gets a new roller, so the weights of the first do not take part in the
            // second draw.
            KVEWeightedRoller* roller = KVEWeightedRoller::create();
            for (const auto& [traitId, weight] : table) {
                roller->setWeight(traitId, weight);
            }
            KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
            trait->setGameCharacterId(memberId);
            trait->setTraitId(roller->roll());
            // Traits from these tables are known from the start, whereas those from the home zone
            // are mostly stored as unknown.
            trait->setCharacterKnows(1);
            trait->setOptionId(0);
            gamedb::insertGameCharacterTrait(*db, trait);
        }
    }
    recruit->setJobSkills(gamedb::sumGameCharacterJobSkills(*db, recruit->getId()));
    loadCrewEquipment(recruit, data);
    // Skills and equipment are loaded just above, before the effects are summed up from the
    // recruit.
    sumCrewEffects(recruit, data);
    recruit->setTalentCount(gamedb::countGameCharacterTalents(*db, recruit->getId()));
    recruit->setJobLevelTotal(gamedb::sumGameCharacterJobLevels(*db, recruit->getId()));
    recruit->setPayTurn(turn);
    // Pay counts from the turn of conscription.
    gamedb::updateCharacterPayTurn(*db, recruit->getId(), turn);
    const int level = recruit->getLevel();
    // The rate is a die on the level, plus the level, plus 30, times the game's level scale, with
    // fractions dropped: level 10, a roll of 4 and a scale of 1.5 give 66.
    gamedb::updateCharacterPayRate(
        *db, recruit->getId(),
        static_cast<int>(static_cast<double>(rollDie(level) + level + 30) * getGameData()->getLvlScale()));
    // Read after the rolled traits have been inserted, so that their effects are among those added
    // to the recruit.
    sg::SGArray* effects = gamedb::readCharacterTraitEffects(*db, recruit->getId());
    for (unsigned i = 0; effects != nullptr && i < effects->count(); ++i) {
        if (auto* effect = dynamic_cast<KVEEffectModel*>(effects->objectAtIndex(i))) {
            recruit->addCharacterEffect(effect);
        }
    }
    // Home is a random zone of the recruit's own faction, not ours. If there is none, -1 is stored
    // and no zone traits are added.
    KVEMapZoneModel* home = gamedb::readMapZoneRandomByFaction(*db, recruit->getFactionId());
    const int homeId = home != nullptr ? home->getId() : -1;
    recruit->setHomeMapZoneId(homeId);
    gamedb::updateGameCharacterHomeZone(*db, memberId, homeId);
    KVEMapZoneModel* zone = homeId != -1 ? gamedb::readMapZone(*db, homeId) : nullptr;
    if (zone != nullptr && zone->getId() != -1) {
        addHomeZoneTraits(memberId, zone);
    }
    // Waits until both the rolled and the home zone traits are in the database, so the model gets
    // the full set.
    recruit->setTraits(gamedb::readGameCharacterTraits(*db, memberId));
    if (own->getCrew() != nullptr) {
        own->getCrew()->setObject(recruit, memberId);
    }
    // Comes after the recruit has been put among the ship's crew, so that the refreshed totals can
    // include them.
    if (KVTurnProcessor* processor = regionMap->getTurnProcessor()) {
        processor->refreshShipCrewTotals();
    }
    // If the score cannot be read this part is passed over, and the conscription stands without
    // it.
    if (KVEGameScoreModel* score = gamedb::readGameScore(*db, kPressCrewScore)) {
        score->setScoreValue(score->getScoreValue() + 1);
        gamedb::saveGameScore(*db, score);
        regionMap->applyBlockCode(score);
    }
    const std::string job = data->readJobConfigName(recruit->getJobType(), false);
    KVEGenericTableItem* line = KVEGenericTableItem::create();
    line->setTitle("Crew Pressed");
    line->setBody(pressText("We have pressed a level %d %s into service in our Crew.", level, job.c_str()));
    line->setIcon("clist_result_presscrew.png");
    line->setValue1(1);
    line->setValue2(1);
    line->setStyle(1);
    victoryLink->addResultRow(line);
    // Pressing crew costs at least 1 point of reputation, as the random part starts at 0: a draw
    // of 3 costs 4.
    victoryLink->loseReputation(1 + randomBelow(6));
    const int aiType = combatDelegate->getCombatPending()->getAiType();
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    entry->setRegionId(regionMap->getRegion() != nullptr ? regionMap->getRegion()->getId() : 0);
    entry->setEntryTypeId(14);
    entry->setGameTurn(turn);
    // The profession is looked up only for values from 1 to 51; anything outside that range is
    // logged with the fixed word instead.
    entry->setLogEntry(pressText("Pressed %s, a level %d %s, into service from the %s %s.",
                                 recruit->getDisplayName().c_str(), level, job.c_str(),
                                 factionShortName(recruit->getFactionId()),
                                 aiType >= 1 && aiType <= 51 ? professionName(aiType) : "ERROR"));
    gamedb::insertCaptainsLog(*db, entry);
    // The saved count plus one is the crew now. With room for 12, a count of 10 before gives 11
    // and the screen stays open; a count of 11 fills the last berth and closes it.
    if (crewCapacity() > count + 1) {
        // Cleared because the recruit leaves the list, and the same index would then point at
        // another candidate.
        chosenIndex = -1;
        // Must come before refreshGrid, which builds the shown list from the candidates and would
        // otherwise offer the recruit again.
        candidateCrew->removeObject(recruit);
        recruit->release();
        refreshGrid(false);
        setInputEnabled(true);
        return;
    }
    // The last berth is filled, so the list is not rebuilt; the hold on the recruit is given up
    // here as on the other way out.
    recruit->release();
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kCloseFade);
    setInputEnabled(true);
}

// Gives the recruit traits rolled from the facts of their home zone, one row for each id returned.
// conscript calls it only with a zone that was found, and before it reads the traits back.
void KVCombatResolutionVictoryEnslave::addHomeZoneTraits(int gameCharacterId, KVEMapZoneModel* zone)
{
    for (int traitId : rollTraitIds(KVZoneFacts(zone), false, -1)) {
        KVEGameCharacterTraitModel* trait = KVEGameCharacterTraitModel::create();
        trait->setGameCharacterId(gameCharacterId);
        trait->setTraitId(traitId);
        // Trait 50 is the one stored as known to the character; other ids from the roll start as
        // unknown.
        trait->setCharacterKnows(traitId == 50 ? 1 : 0);
        trait->setOptionId(0);
        gamedb::insertGameCharacterTrait(*getGameDb(), trait);
    }
}

// ---- Navigation and keys ----

void KVCombatResolutionVictoryEnslave::onShipStatusButton(sg::SGObject*)
{
    if (regionMap != nullptr) {
        regionMap->openShipStatus();
    }
}

// Adds the button's sound and then leaves exactly as the back key does.
void KVCombatResolutionVictoryEnslave::onBackPressed(sg::SGObject*)
{
    playSoundEffect(1, false);
    keyBackClicked();
}

void KVCombatResolutionVictoryEnslave::keyBackClicked()
{
    // Input goes off before the fade starts, so a second tap during it cannot close the screen
    // underneath as well.
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kCloseFade);
}

// The offset noted at the last reload tells the scrolling where the top of the list is, so it must
// be taken again whenever the grid is reloaded.
void KVCombatResolutionVictoryEnslave::keyReleased(int keyCode) { scrollByKey(keyCode, gridView, gridTopOffset, -1); }

// Keys are listened to only once the transition is over, so a press during the fade-in does not
// act on this screen.
void KVCombatResolutionVictoryEnslave::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

// Keys are given up as soon as leaving begins, before the next screen has fully arrived.
void KVCombatResolutionVictoryEnslave::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}
