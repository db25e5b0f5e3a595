/*
 * Runs the recruiting screen: a table of job kinds on offer, an info panel beside it, and a review
 * box for a fresh recruit. The roster is worked out once when the screen is built, and from then
 * on rows are found by index, the number that the recruit buttons carry. A press goes through
 * showRecruitDetail, which checks berths and the zone's pool, writes the recruit inside
 * runHallAction, and then refreshes the totals, table and panel. When review is switched on,
 * openReview follows and its answer comes back through modalBoxClosed to dismissCrew. The stored
 * freeBerths decides whether buttons are enabled, so it has to be recounted before a redraw.
 */
#include "spicehall/KVZoneRecruit.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/TalentPicks.h"
#include "db/gamedb/Talents.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "extensions/SGTableView.h"
#include "host/KVRegionMap.h"
#include "host/KVZoneDelegate.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/KVEGenericTableItem.h"
#include "models/crew/KVEArmorModel.h"
#include "models/crew/KVECharacterRankModel.h"
#include "models/crew/KVEEffectModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameCharacterTraitModel.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVETalentModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameZoneStateModel.h"
#include "models/world/KVEMapPlanetModel.h"
#include "models/world/KVEMapQuadrantModel.h"
#include "models/world/KVEMapZoneModel.h"
#include "models/world/KVERegionModel.h"
#include "models/world/KVERumorQuadrantModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRankTitles.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "sprites/SGSprite.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessor.h"
#include "ui/KV2HoverLayer.h"
#include "ui/KVELinearLayerColumns.h"
#include "ui/KVHover.h"
#include "ui/KVScrollController.h"

namespace {

// Shared by the row buttons, the panel's button and the review checkbox, so the three answer
// touches at the same priority.
constexpr int kRecruitTablePriority = -1025;
constexpr int kRecruitTalentAction = 13;
constexpr int kReviewZOrder = 1001;
// The rows' job titles take a face of their own, narrower than the shared
// title face, so that the longest ("Academy Lieutenant (Lvl 12)") stands
// whole left of the name column's rule.
constexpr const char* kRowTitleFont = "fonts/kv2_recruit_row_title.fnt";

// The attribute lets the compiler check arguments against a literal format. It sits on a separate
// declaration because GCC does not accept it in this place on a definition. Formats kept in
// tables, such as kSkills further down, have to be matched to their arguments by hand.
std::string recruitFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Arguments pass through C varargs, so a std::string has to be handed over as c_str().
std::string recruitFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// Does nothing when the cell is null, the tag is absent or the child is not a bitmap label. That
// matters for recycled cells, because tableCellAtIndex leaves out a label that createLabel failed
// to make.
void recruitSetLabel(sg::SGNode* cell, int tag, const std::string& text)
{
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell != nullptr ? cell->getChildByTag(tag) : nullptr)) {
        label->setString(text.c_str());
    }
}

}  // namespace

KVZoneRecruit::KVZoneRecruit() { serviceKind = kRecruitKind; }

KVZoneRecruit::~KVZoneRecruit() = default;

// Construction is in two phases: the constructor cannot report failure, so buildRecruitTable does
// the work that may fail. A failed screen is deleted directly, as it has not yet been handed to
// the autorelease pool. A successful one is autoreleased, so the caller has to add it to a parent
// or retain it to keep it alive.
KVZoneRecruit* KVZoneRecruit::create(KVZoneDelegate* zone, KVRegionMap* host)
{
    auto* screen = new KVZoneRecruit();
    if (!screen->buildRecruitTable(zone, host)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// The order of the steps matters. The zone checks come before buildRoster, which uses the map zone
// and planet without testing them, and the cell size is set before buildRecruitHeader, which lays
// out the columns from it. The info panel is not built here but in onEnter.
bool KVZoneRecruit::buildRecruitTable(KVZoneDelegate* zone, KVRegionMap* host)
{
    if (!KVLayer::init() || zone == nullptr || !initServiceScreen(zone, host)) {
        return false;
    }
    // The zone state is required here too, because buildRecruitPanel reads the number of recruits
    // from it without a null test.
    if (zone->getMapZone() == nullptr || zone->getMapPlanet() == nullptr || zone->getZoneState() == nullptr) {
        return false;
    }
    // The stored record works as a flag: its presence turns the review on, whatever value it
    // holds. An id of -1 counts as no record. toggleReviewEachRecruit writes the same state type.
    KVEGameStateModel* review = getGameDb()->readGameState(kReviewStateType);
    if (review != nullptr && review->getId() != -1) {
        reviewEachRecruit = true;
    }
    freeBerths = countFreeBerths();
    buildRoster();
    buildModalFrame("RECRUIT CREW");
    cellWidth = static_cast<int>(tableSize.width);
    cellHeight = kRowHeight;
    buildRecruitHeader();
    buildTableView();
    return true;
}

// Gives -1 when there is no ship figure or it has no ship, and that value then goes into the crew
// queries as the ship id.
int KVZoneRecruit::shipId()
{
    KVMapShipSprite* figure = shipFigure();
    return figure != nullptr && figure->getShip() != nullptr ? figure->getShip()->getId() : -1;
}

// Free berths are the ship's crew cap less the crew aboard: a cap of 12 with 10 crew leaves 2. The
// result can fall below zero when more crew are aboard than the cap allows, so callers compare
// with zero by sign and not by equality. A missing figure, summary or ship type gives 0, which
// blocks recruiting.
int KVZoneRecruit::countFreeBerths()
{
    KVMapShipSprite* figure = shipFigure();
    if (figure == nullptr || figure->getShipSummary() == nullptr || figure->getShipType() == nullptr) {
        return 0;
    }
    return figure->getCappedValueA() - gamedb::countGameCharacterCrewType3ByShip(*getGameDb(), shipId());
}

// Works in two stages: computeRecruitLevels turns the zone, rumor and standing into levels, and
// recruitRoster uses those levels with the zone's ratings to choose the kinds on offer. Each kind
// then becomes one generic table row.
void KVZoneRecruit::buildRoster()
{
    KVZoneDelegate* z = zoneDelegate;
    KVEMapZoneModel* zone = z->getMapZone();
    KVECharacterRankModel* standing = z->getFactionRank();
    KVTurnProcessor* turns = turnProcessor();
    KVRecruitLevelInput levelIn;
    levelIn.zoneRumor = z->zoneRumorType();
    levelIn.starportRating = zone->getStarportRating();
    // Without a standing, reputation, rank and permit count as zero, so the roster is still built.
    levelIn.rep = standing != nullptr ? standing->getRep() : 0;
    levelIn.rank = standing != nullptr ? standing->getRank() : 0;
    levelIn.permit = standing != nullptr ? standing->getPermit() : 0;
    levelIn.zoneType = zone->getZoneType();
    levelIn.planetType = z->getMapPlanet()->getType();
    // Story progress adds at most 10: a progress of 4 gives 4 and a progress of 14 gives 10.
    // buildRecruitPanel repeats this cap for its Eras line, so the two have to change together.
    levelIn.eraBonus = turns != nullptr ? std::min(10, turns->getStoryProgress()) : 0;
    levels = computeRecruitLevels(levelIn);

    KVRecruitRosterInput in;
    in.zoneRumor = levelIn.zoneRumor;
    in.planetRumor = z->planetRumorType();
    KVERumorQuadrantModel* quadrant = z->getQuadrantRumor();
    // A quadrant rumor with id -1 is an empty record and is passed on as 0, the same as having
    // none.
    in.quadrantRumor = quadrant != nullptr && quadrant->getId() != -1 ? quadrant->getRumorType() : 0;
    in.zoneType = zone->getZoneType();
    in.econRating = zone->getEconRating();
    in.starportRating = zone->getStarportRating();
    in.militaryRating = zone->getMilitaryRating();
    in.spiceRating = z->effectiveSpiceRating();
    in.levels = levels;

    CCGDataDb* data = getDataDb();
    CCGGameDb* db = getGameDb();
    sg::SGArray* rows = sg::SGArray::create();
    for (const KVRecruitKind& kind : recruitRoster(in)) {
        // A kind whose job has no configuration is offered all the same, under
        // the readers' "ERROR" name and question-mark icon.
        KVEGenericTableItem* row = KVEGenericTableItem::create();
        // The title shows titleLevel, while value3 below keeps recruitLevel, the number from which
        // showRecruitDetail derives the new crew member's level. The two are separate fields and
        // need not be equal.
        row->setTitle(recruitFormat("%s (Lvl %d)", data->readJobConfigName(kind.jobId, kind.useName2).c_str(),
                                    kind.titleLevel));
        row->setIcon(data->readJobConfigIcon(kind.jobId));
        row->setText1(kind.skillText);
        row->setText2(kind.availabilityText);
        row->setValue1(kind.jobId);
        // The count before the row is added equals the index it is about to get, so the first row
        // stores 0. Buttons carry this number and rosterRow looks it up, which means that
        // reordering or removing rows later would point buttons at the wrong kind.
        row->setValue2(static_cast<int>(rows->count()));
        row->setValue3(kind.recruitLevel);
        // Counts the crew aboard who hold this job. showRecruitDetail and dismissCrew later adjust
        // the number in memory, and onEnter reads it again from the database.
        row->setCount(gamedb::countGameJobByType(*db, kind.jobId, shipId()));
        rows->addObject(row);
    }
    setCrewList(rows);
    rowCount = static_cast<int>(rows->count());
}

// The bounds are tested while the index is still signed, so -1, which stands for no row in
// selectedIndex and recruitRowIndex, gives null instead of becoming a huge unsigned index.
KVEGenericTableItem* KVZoneRecruit::rosterRow(int index)
{
    if (crewList == nullptr || index < 0 || index >= static_cast<int>(crewList->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEGenericTableItem*>(crewList->objectAtIndex(static_cast<unsigned>(index)));
}

// The header strip sits on the table's top edge, at y + H. The horizontal offsets here have to
// agree with those in tableCellAtIndex: the skills heading and the skill texts both start at 300,
// and the recruit heading and the row button are both centred 80 from the right edge.
void KVZoneRecruit::buildRecruitHeader()
{
    const float x = tablePosition.x;
    const float y = tablePosition.y;
    const float W = static_cast<float>(cellWidth);
    const float H = tableSize.height;
    if (sg::extension::SGScale9Sprite* header = createTableHeader(cellWidth, cellHeight)) {
        header->setPosition(sg::SGPoint(x, y + H));
        addChild(header);
    }
    // Widths start at zero so that a heading whose sprite frame is missing takes no space in the
    // name column sum below.
    float widths[3] = {0, 0, 0};
    const struct {
        const char* frame;
        float at;
        float anchorX;
    } heads[3] = {{"ui_exchange_header_resource.png", x + 70, 0},
                  {"ui_recruit_header_skills.png", x + 300, 0},
                  {"ui_recruit_header_recruit.png", x + W - 80, 0.5f}};
    for (int i = 0; i < 3; ++i) {
        if (sg::SGSprite* head = sg::SGSprite::createWithSpriteFrameName(heads[i].frame)) {
            head->setAnchorPoint(sg::SGPoint(heads[i].anchorX, 0.5f));
            head->setPosition(sg::SGPoint(heads[i].at, y + H + 23));
            widths[i] = head->getContentSize().width;
            addChild(head);
        }
    }
    // The name column takes what the headings leave, up to 200. With W at 900 and heading widths
    // of 100, 80 and 60 the sum is 900 - 82 - 100 - 60 - 160 = 498, so 200 is used; with W at 500
    // it is 98. tableCellAtIndex sizes its labels from this, so it has to be set before cells are
    // made.
    nameColumnWidth = std::min(200, static_cast<int>(W - 82 - widths[0] - widths[2] - 2 * widths[1]));
    // The column rules start near the table's bottom edge and are 53 taller than the table, so
    // they run up through the header as well. The last one, at W - 160, leaves a button column 160
    // wide with its middle at W - 80.
    for (float at : {x + 1, x + 290, x + W - 160}) {
        if (sg::extension::SGScale9Sprite* rule =
                sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table5_column.png")) {
            rule->setAnchorPoint(sg::SGPoint(0, 0));
            rule->setContentSize(sg::SGSize(rule->getContentSize().width, H + 53));
            rule->setPosition(sg::SGPoint(at, y + 1));
            addChild(rule, 5);
        }
    }
}

// Recruiting needs both a free bunk and a recruit left in the zone. The bunk test uses the stored
// freeBerths, so the answer is as fresh as the last countFreeBerths.
bool KVZoneRecruit::canRecruit()
{
    KVEGameZoneStateModel* state = zoneDelegate != nullptr ? zoneDelegate->getZoneState() : nullptr;
    return freeBerths > 0 && state != nullptr && state->getZoneRecruits() > 0;
}

// The holder may be a table cell or the node that showJobPanel makes. Both keep a menu tagged
// kRowMenuTag with a button tagged kRowButtonTag inside, and this lookup depends on that shared
// nesting.
void KVZoneRecruit::setRecruitButtonState(sg::SGNode* holder)
{
    auto* menu = holder != nullptr ? holder->getChildByTag(kRowMenuTag) : nullptr;
    if (auto* button = dynamic_cast<sg::SGMenuItemSprite*>(menu != nullptr ? menu->getChildByTag(kRowButtonTag)
                                                                            : nullptr)) {
        button->setEnabled(canRecruit());
    }
}

sg::extension::SGTableViewCell* KVZoneRecruit::tableCellAtIndex(sg::extension::SGTableView* table,
                                                                 unsigned int index)
{
    KVEGenericTableItem* row = rosterRow(static_cast<int>(index));
    // An index outside the roster still gets an empty cell, so the table receives a cell object
    // and not null.
    if (row == nullptr) {
        return KVZoneSpiceHallBaseCell::create();
    }
    const bool selected = static_cast<int>(index) == selectedIndex;
    // One text for a new cell and a recycled one: a row reads the same
    // however often the list is scrolled past it.
    const std::string onBoard = std::to_string(row->getCount()) + " on board";
    // A recycled cell still holds the children of the row it showed before. Whatever depends on
    // the row therefore has to be set in both branches, or after them: a new label added to the
    // first branch alone would keep showing the old row's text.
    sg::extension::SGTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = KVZoneSpiceHallBaseCell::create();
        if (sg::extension::SGScale9Sprite* back = createSplitRowBackground(cellWidth, cellHeight)) {
            cell->addChild(back);
        }
        // The highlight is added to unselected rows as well, with its state given by the flag,
        // because a recycled cell can only switch an existing node on or off.
        if (sg::extension::SGScale9Sprite* light = createSplitRowHighlight(cellWidth, cellHeight, selected)) {
            light->setTag(kHighlightTag);
            cell->addChild(light);
        }
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(row->getIcon().c_str())) {
            icon->setAnchorPoint(sg::SGPoint(0, 0.5f));
            icon->setPosition(sg::SGPoint(8, cellHeight / 2));
            icon->setTag(kRowIconTag);
            cell->addChild(icon);
        }
        // A contentWidth of 0 leaves the label at its own size. The title and count labels pass a
        // value derived from nameColumnWidth instead, so their box follows the name column.
        const auto label = [&](const std::string& text, const char* font, int tag, sg::SGPoint at, float width,
                               float contentWidth) {
            if (sg::SGLabelBMFont* l = createLabel(text.c_str(), width, tag, font)) {
                l->setAnchorPoint(sg::SGPoint(0, 0));
                l->setPosition(at);
                if (contentWidth > 0) {
                    l->setContentSize(sg::SGSize(contentWidth, l->getContentSize().height));
                }
                cell->addChild(l);
            }
        };
        const auto nameWidth = static_cast<float>(nameColumnWidth);
        label(row->getTitle(), kRowTitleFont, kRowTitleTag, sg::SGPoint(74, 28), 0, nameWidth + 36);
        label(onBoard, kOptionTitleFont, kRowCountTag, sg::SGPoint(80, 10), nameWidth + 40,
              nameWidth + 44);
        label(row->getText1(), kSmallBlueFont, kRowSkillTag, sg::SGPoint(300, 36), 0, 0);
        label(row->getText2(), kSmallWhiteFont, kRowAvailabilityTag, sg::SGPoint(300, 10), 0, 0);
        sg::SGMenuItemSprite* button =
            createButton("btn_recruit", this, menu_selector(KVZoneRecruit::showRecruitDetail), -1, false);
        button->setTag(kRowButtonTag);
        sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
        menu->alignItemsVertically();
        menu->setTag(kRowMenuTag);
        menu->setTouchPriority(kRecruitTablePriority);
        menu->setPosition(sg::SGPoint(static_cast<float>(cellWidth - 80), static_cast<float>(cellHeight / 2)));
        cell->addChild(menu);
    } else {
        if (sg::SGNode* light = cell->getChildByTag(kHighlightTag)) {
            light->setVisible(selected);
        }
        recruitSetLabel(cell, kRowTitleTag, row->getTitle());
        recruitSetLabel(cell, kRowCountTag, onBoard);
        recruitSetLabel(cell, kRowSkillTag, row->getText1());
        recruitSetLabel(cell, kRowAvailabilityTag, row->getText2());
        if (auto* icon = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kRowIconTag))) {
            setSpriteImage(icon, row->getIcon().c_str(), true);
        }
    }
    // Runs for new and recycled cells alike. A cell that showed row 2 and now shows row 9 has to
    // carry 9, otherwise its button would recruit the kind that was scrolled away.
    if (sg::SGNode* menu = cell->getChildByTag(kRowMenuTag)) {
        if (sg::SGNode* button = menu->getChildByTag(kRowButtonTag)) {
            button->setUserObject(sg::SGInteger::create(row->getValue2()));
        }
    }
    setRecruitButtonState(cell);
    return cell;
}

// A tap selects a row and a second tap on it clears the selection. With row 3 selected, tapping 3
// sets selectedIndex to -1 and brings back the general panel, while tapping 5 moves the selection
// and shows that job.
void KVZoneRecruit::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (cell == nullptr) {
        return;
    }
    const int index = static_cast<int>(cell->getIdx());
    if (index == selectedIndex) {
        selectedIndex = -1;
        playSoundEffect(kClickSound, false);
        buildRecruitPanel();
    } else {
        playSoundEffect(kRowSound, false);
        selectedIndex = index;
        showJobPanel(index);
    }
    // The highlight is drawn from selectedIndex, so the reload has to come after the index has
    // changed. The offset is then stored from the container, where the reload left it.
    reloadKeepingOffset();
    tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
}

// Berths are counted again on entry, since the crew may have changed while another screen was in
// front. If the number has moved, the per-job counts are read from the database and the table is
// reloaded. The panel is rebuilt in either case, and on the first entry this is where it is first
// made.
void KVZoneRecruit::onEnter()
{
    KVZoneSpiceHallBase::onEnter();
    const int before = freeBerths;
    freeBerths = countFreeBerths();
    if (freeBerths != before) {
        for (int i = 0; i < rowCount; ++i) {
            if (KVEGenericTableItem* row = rosterRow(i)) {
                row->setCount(gamedb::countGameJobByType(*getGameDb(), row->getValue1(), shipId()));
            }
        }
        tableView->reloadData();
    }
    buildRecruitPanel();
}

// ---- The recruiting panel ----

sg::SGNode* KVZoneRecruit::createCheckboxRow(int menuTag, const char* labelText, const char* imageName, const char*)
{
    // The caller shows the checked state through the image name, and nothing here switches it: a
    // toggle rebuilds the panel with the other image. If the button cannot be made, the row still
    // shows its label.
    sg::SGNode* row = sg::SGNode::create();
    row->setContentSize(sg::SGSize(260, 70));
    sg::SGMenuItemSprite* box =
        createImageButton(imageName, this, menu_selector(KVZoneRecruit::toggleReviewEachRecruit), -1, true);
    if (box != nullptr) {
        sg::SGMenu* menu = sg::SGMenu::create(box, nullptr);
        menu->setTag(menuTag);
        menu->setTouchPriority(kRecruitTablePriority);
        menu->setPosition(sg::SGPoint(30, 30));
        row->addChild(menu);
    }
    if (sg::SGLabelBMFont* label = createLabel(labelText, 300, -1, kBodyFont)) {
        label->setAnchorPoint(sg::SGPoint(0, 0.5f));
        label->setPosition(sg::SGPoint(70, 35));
        label->setScale(0.9f);
        row->addChild(label);
    }
    return row;
}

// Builds the general panel from nothing on each call, so a change in crew, recruits or the review
// setting shows up by calling it again. panelTexts collects the wording of the lines as they are
// added.
void KVZoneRecruit::buildRecruitPanel()
{
    beginInfoPanel();
    panelTexts.clear();
    panelLayout = KVELinearLayerColumns::create();
    const float w = infoSize.width;
    const auto add = [this](sg::SGNode* node) {
        if (node == nullptr) {
            return;
        }
        // Text is picked up automatically for bare labels only. Text blocks, progress bars and
        // nodes placed in a chosen column have their wording pushed into panelTexts separately.
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            panelTexts.push_back(label->getString());
        }
        panelLayout->addNode(node);
    };
    const auto iconLine = [&](const std::string& text, const char* icon) {
        panelTexts.push_back(text);
        add(createTextBlock(text.c_str(), w, -1, kSmallWhiteFont, 3, icon));
    };
    KVZoneDelegate* z = zoneDelegate;
    KVEGameZoneStateModel* state = z->getZoneState();
    KVEMapZoneModel* zone = z->getMapZone();
    KVECharacterRankModel* standing = z->getFactionRank();
    // Without a standing the zone's own faction is used, and the zero rank and permit keep the
    // rank and permit lines below from appearing.
    const int faction = standing != nullptr ? standing->getFactionId() : zone->getFactionId();
    const int rank = standing != nullptr ? standing->getRank() : 0;
    const int permit = standing != nullptr ? standing->getPermit() : 0;

    add(createLabel(recruitFormat("%d Recruits Available", state->getZoneRecruits()).c_str(), w, -1, kTitleFont));
    add(createLabel("Spice halls are gathering places for adventurers, hardy souls, prospectors or those running from "
                    "something.",
                    w, -1, kSmallBlueFont));
    add(createCheckboxRow(kCheckboxMenuTag, "Review Each Recruit",
                          reviewEachRecruit ? "btn_option_checked_normal" : "btn_option_unchecked_normal", ""));

    // The first ready talent lends its button image to the line. If the list has entries but the
    // first is not a talent or has id -1, no talent line is shown.
    sg::SGArray* talents = gamedb::readShipTalentsByAction(*getGameDb(), currentTurn(), kRecruitTalentAction, shipId());
    const int ready = talents != nullptr ? static_cast<int>(talents->count()) : 0;
    auto* first = ready > 0 ? dynamic_cast<KVETalentModel*>(talents->objectAtIndex(0)) : nullptr;
    if (ready == 0) {
        iconLine("There are no Talents ready that will improve recruiting.", "icon_prop_trait.png");
    } else if (first != nullptr && first->getId() != -1) {
        iconLine(ready == 1 ? recruitFormat("%d Talent that will improve recruiting is ready.", ready)
                            : recruitFormat("There are %d Talents that will improve recruiting ready.", ready),
                 first->getButtonImageName());
    }
    // Shows the same capped bonus that buildRoster fed into the levels, and stays silent when it
    // is zero.
    KVTurnProcessor* turns = turnProcessor();
    const int era = turns != nullptr ? std::min(10, turns->getStoryProgress()) : 0;
    if (era > 0) {
        iconLine(recruitFormat("As Eras have come and gone, all recruits now gain a +%d level bonus.", era),
                 "icon_prop_duration.png");
    }
    // The chain shows at most one rumor line, and the zone's rumor comes first: the two planet
    // rumors are reached only if the zone has none of 8, 4, 18 or 9, and only in a zone of type
    // 10. The bonuses are fixed wording, while the real levels come from computeRecruitLevels, so
    // a change to one has to be carried to the other.
    const int rumor = z->zoneRumorType();
    const int planetRumor = z->planetRumorType();
    const bool orbital = zone->getZoneType() == 10;
    if (rumor == 8) {
        iconLine("Due to the Mercenaries Rumor, all recruits gain +2 additional levels and Pistoleers, Soldiers and "
                 "Swordsman, are always available.",
                 "icon_prop_rumor.png");
    } else if (rumor == 4) {
        iconLine("Due to the Tariffs Rumor, all recruits gains +1 additional level.", "icon_prop_rumor.png");
    } else if (rumor == 18) {
        iconLine("Due to the Spice Festival Rumor, all recruits gains +1 additional level and Smugglers are "
                 "available.",
                 "icon_prop_rumor.png");
        // Grades 2 and 3 announce +1 and grades from 4 up announce +2. Below grade 2 the line is
        // left out.
        if (permit >= 2) {
            iconLine(recruitFormat("Because we are a licensed %s (grade %d) with %s, Smugglers recruited gain +%d "
                                   "additional levels.",
                                   traderRankTitle(permit), permit, factionShortName(faction), permit > 3 ? 2 : 1),
                     "icon_prop_permit.png");
        }
    } else if (rumor == 9) {
        iconLine("Due to the Starport Boom Rumor, Engineers are available.", "icon_prop_rumor.png");
    } else if (orbital && planetRumor == 12) {
        iconLine("Due to the Orbital Construction Rumor, Engineers are available.", "icon_prop_rumor.png");
    } else if (orbital && planetRumor == 11) {
        iconLine("Due to the Orbital Disaster Rumor, Engineers are available.", "icon_prop_rumor.png");
    }
    // Ranks below 2 get no line. The ladder passed for the title is -1 for faction 0, 0 for
    // factions 4 to 11 and 1 for the others, such as faction 3 or 12.
    if (rank >= 2) {
        const int ladder = faction == 0 ? -1 : (faction >= 4 && faction <= 11 ? 0 : 1);
        const char* title = militaryRankTitle(rank, ladder);
        // Tested from the highest rank down, since a rank of 12 also meets the test for 5: ranks 2
        // to 4 give the +1 line, 5 to 11 the +2 line, and 12 or more the line with the extra level
        // for any recruit.
        const char* what = rank >= 12 ? "any recruit gains +1 additional level and all military Jobs gain +2 "
                                        "additional levels."
                           : rank >= 5 ? "all military Jobs gain +2 additional levels."
                                       : "all military Jobs gain +1 additional levels.";
        iconLine(recruitFormat("Because we bear the military Rank of %s (grade %d) with %s, %s", title, rank,
                               factionShortName(faction), what),
                 "icon_prop_rank.png");
    }

    add(createLabel("Current Head Count and Skill Pools", w, -1, kTitleFont));
    // The figure and its parts may each be missing. The numbers taken from them then become 0 and
    // the bars are still drawn, so the panel keeps its shape.
    KVMapShipSprite* figure = shipFigure();
    KVEShipComponentModel* summary = figure != nullptr ? figure->getShipSummary() : nullptr;
    KVEJobModel* crewSkills = figure != nullptr ? figure->getCrewJobSkills() : nullptr;
    KVEJobModel* officerSkills = figure != nullptr ? figure->getBonusJobSkills() : nullptr;
    CCGGameDb* db = getGameDb();
    const auto crewSkill = [&](int skill) { return crewSkills != nullptr ? crewSkills->getSkill(skill) : 0; };
    struct Bar {
        const char* prefix;
        int tag;
        int current;
        int maximum;
        const char* title;
        const char* text;
    };
    // Filled anew on each call because it holds live counts next to the fixed texts. The crew
    // maximum is the same capped value that countFreeBerths subtracts from, so a bar reading 10/12
    // goes with 2 free berths.
    const Bar bars[] = {
        {"Officers (", 20000, gamedb::countGameCharacterOfficersByShip(*db, shipId()),
         figure != nullptr ? figure->getCappedValueB() : 0,
         "Officers Current/Max",
         "The Captain's closest aides and allies, officers require cabins. Each officer can be trained in up to 3 "
         "Jobs and they gain Talents faster than crew as they level. Officers can be recruited from Contacts or "
         "promoted from among your crew."},
        {"Crew (", 21000, gamedb::countGameCharacterCrewType3ByShip(*db, shipId()),
         figure != nullptr ? figure->getCappedValueA() : 0,
         "Crew Current/Max",
         "The ship's heart, crew members can be trained in a single Job. Crew can be recruited from Contacts or at "
         "the Spice Hall. Each member of the crew requires a bunk in a barracks on the ship."},
        {"Pilot (", 22000, crewSkill(7), summary != nullptr ? summary->getSkPilot() : 0, "Pilot (Crew/Ship)",
         "Your entire crew provides the Pilot skills required to control the helm of the Ship. If your Crew's Pilot "
         "skill drops below 100%, deep space travel and zone landings are more dangerous. Above 100% Pilot, you gain "
         "additional dice until you reach 200%. No additional bonuses are gained for skill above 200%."},
        {"Ship Ops (", 23000, crewSkill(8), summary != nullptr ? summary->getSkShipOps() : 0, "Operations (Crew/Ship)",
         "Your entire crew provides the Ship Op skills required to power the Ship's Void Reactor. If your Crew's Ops "
         "skill drops below 100%, deep space travel is more dangerous. Above 100% Ship Ops, you gain additional dice "
         "until you reach 200%. No additional bonuses are gained for skill above 200%."},
        {"Gunnery (", 24000, crewSkill(9), summary != nullptr ? summary->getSkGunnery() : 0, "Gunnery (Crew/Ship)",
         "Your entire crew provides the Gunnery skills required to control the weapons of the Ship. If your Crew's "
         "Gunnery skill drops below 100%, the ship will be ineffective in combat. Above 100% Gunnery, you gain "
         "additional dice until you reach 200%. No additional bonuses are gained for skill above 200%."},
        {"Electronics (", 25000, crewSkill(11), summary != nullptr ? summary->getSkElectronics() : 0,
         "Engineering (Crew/Ship)",
         "Your entire crew provides the Electronics skills required to control the systems of the Ship. If your "
         "Crew's Electronics skill drops below 100%, deep space travel and ship combat will be more dangerous. Above "
         "100% Electronics, you gain additional dice until you reach 200%. No additional bonuses are gained for "
         "skill above 200%."},
        {"Navigation (", 26000, crewSkill(12), summary != nullptr ? summary->getSkNavigation() : 0,
         "Navigation (Crew/Ship)",
         "Your entire crew provides the Navigation skills required to control the course of the Ship. If your "
         "Crew's Navigation skill drops below 100%, deep space travel and hyperwarp jumps will be more dangerous. "
         "Above 100% Navigation, you gain additional dice until you reach 200%. No additional bonuses are gained "
         "for skill above 200%."},
    };
    for (const Bar& b : bars) {
        // The prefix already ends with the opening bracket and the format closes it: "Crew (" with
        // 10 and 12 becomes "Crew (10/12)". A new prefix has to keep that bracket.
        const std::string caption = recruitFormat("%s%d/%d)", b.prefix, b.current, b.maximum);
        panelTexts.push_back(caption);
        sg::SGNode* bar = createProgressBarNode(caption.c_str(), b.tag, nullptr, static_cast<float>(b.current),
                                                static_cast<float>(b.maximum), false,
                                                static_cast<int>(w - 80), false);
        if (bar != nullptr) {
            add(bar);
            // The hover text is tied to the bar node itself, so it is made only when the bar
            // exists.
            if (KVHover* hover = KVHover::create(0, b.title, b.text, "", "")) {
                hoverLayer->addHover(bar, hover);
            }
        }
    }
    if (sg::SGSprite* spacer = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
        spacer->setScale(0.5f);
        add(spacer);
    }
    add(createLabel("Personnel Skills", 500, -1, kTitleFont));
    // The two columns are set up after the full-width lines and the heading have been added, so
    // that just the skill labels are split between them.
    panelLayout->setColumnsWidth(static_cast<int>(w));
    panelLayout->setColumnCount(2);
    struct Skill {
        const char* format;
        int skill;
        const char* title;
        const char* text;
    };
    // Each format takes exactly two integers, first the crew's skill and then the officers'
    // figure, and the loop below passes them in that order without a compile-time check to rely
    // on.
    static constexpr Skill kSkills[] = {
        {"Command: %d [+%d]", 14, "Command Skill [+Officer Bonus]",
         "Your entire crew's Command skill is used in deep space travel, ship combat, orbit and on missions. The "
         "final value shown in brackets is your crew and officers' total."},
        {"Intimidate: %d [+%d]", 16, "Intimidate Skill [+Officer Bonus]",
         "Your entire crew's Intimidate skill is used in deep space travel, in crew combat and on missions. The final "
         "value shown in brackets is your crew and officers' total."},
        {"Negotiate: %d [+%d]", 15, "Negotiate Skill [+Officer Bonus]",
         "Your entire crew's Negotiate skill is used on missions, during mutiny and at zone Exchanges. The final value "
         "shown in brackets is your crew and officers' total."},
        {"Tactics: %d [+%d]", 5, "Tactics Skill [+Officer Bonus]",
         "Your entire crew's Tactics skill is used in deep space travel, ship combat, crew combat and on missions. "
         "The final value shown in brackets is your crew and officers' total."},
        {"Repair: %d [+%d]", 10, "Repair Skill [+Officer Bonus]",
         "Your entire crew's Repair Skill is used in deep space travel, ship combat and at zone Starports. The final "
         "value shown in brackets is your crew and officers' total."},
        {"Explore: %d [+%d]", 17, "Explore Skill [+Officer Bonus]",
         "Your entire crew's Explorer skill is used while exploring, doing missions and dealing with Xenos and "
         "mysterious events. The final value shown in brackets is your crew and officers' total."},
        {"Doctor: %d [+%d]", 13, "Doctor Skill [+Officer Bonus]",
         "Your entire crew's Doctor skill is used in deep space travel, while exploring and in crew combat. The final "
         "value shown in brackets is your crew and officers' total."},
        {"Stealth: %d [+%d]", 6, "Stealth Skill [+Officer Bonus]",
         "Your entire crew's Stealth skill is used in crew combat, while exploring and on missions. The final value "
         "shown in brackets is your crew and officers' total."},
    };
    // The bound is the number of entries in kSkills, so a ninth skill needs it raised. Entries 0
    // to 3 go to the left column and 4 to 7 to the right, which makes the order in the table the
    // order on screen.
    for (int i = 0; i < 8; ++i) {
        const Skill& s = kSkills[i];
        const int officer = officerSkills != nullptr ? officerSkills->getSkill(s.skill) : 0;
        const std::string text = recruitFormat(s.format, crewSkill(s.skill), officer);
        panelTexts.push_back(text);
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), w / 2 - 10, -1, kBodyFont)) {
            // Added straight to the layout because the add helper cannot name a column; that is
            // why the text was pushed to panelTexts by hand above.
            panelLayout->addNode(label, i < 4 ? 1 : 2);
            if (KVHover* hover = KVHover::create(0, s.title, s.text, "", "")) {
                hoverLayer->addHover(label, hover);
            }
        }
    }
    panelLayout->resetLayout();
    showInfoStack(panelLayout);
}

// Replaces the general panel with one for the selected row. An index without a row returns before
// anything is cleared, so the current panel stays up.
void KVZoneRecruit::showJobPanel(int rowIndex)
{
    KVEGenericTableItem* row = rosterRow(rowIndex);
    if (row == nullptr) {
        return;
    }
    beginInfoPanel();
    panelTexts.clear();
    panelLayout = KVELinearLayerColumns::create();
    const float w = infoSize.width;
    const auto line = [&](const std::string& text, const char* font) {
        panelTexts.push_back(text);
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), w, -1, font)) {
            panelLayout->addNode(label, -1);
        }
    };
    line(row->getTitle(), kTitleFont);
    line(getDataDb()->readJobConfigDescription(row->getValue1()), kSmallWhiteFont);
    line(row->getText1(), kSmallBlueFont);
    line(row->getText2(), kSmallBlueFont);
    line(recruitCrewTrainedLine(row->getCount()), kItalicFont);
    sg::SGNode* holder = sg::SGNode::create();
    holder->setContentSize(sg::SGSize(w * 0.5f, 40));
    sg::SGMenuItemSprite* button =
        createButton("btn_recruit", this, menu_selector(KVZoneRecruit::showRecruitDetail), -1, false);
    // The button carries the row's index just as the one in the table does, so both lead into
    // showRecruitDetail and find the same row.
    button->setUserObject(sg::SGInteger::create(row->getValue2()));
    button->setTag(kRowButtonTag);
    sg::SGMenu* menu = sg::SGMenu::create(button, nullptr);
    menu->alignItemsVertically();
    menu->setTag(kRowMenuTag);
    menu->setTouchPriority(kRecruitTablePriority);
    menu->setPosition(sg::SGPoint(w * 0.5f, 0));
    holder->addChild(menu);
    panelLayout->addNode(holder, -1);
    // The holder has the same menu and button tags as a table cell, so the shared check can
    // disable this button too. It has to run after the menu is attached, or the lookup finds
    // nothing.
    setRecruitButtonState(holder);
    showInfoStack(panelLayout);
}

void KVZoneRecruit::toggleReviewEachRecruit(sg::SGObject*)
{
    CCGGameDb* db = getGameDb();
    // Written from the old value, before the flip on the next line: if the review was on, an empty
    // value is stored, and if it was off, 1 is stored. Swapping the two lines would save the
    // opposite of what the checkbox shows.
    db->keepGameState(kReviewStateType, reviewEachRecruit ? std::nullopt : std::optional<int>(1));
    reviewEachRecruit = !reviewEachRecruit;
    if (KVRegionMap* map = getRegionMap()) {
        map->commitSaveTransaction();
    }
    // Rebuilding the panel is what changes the checkbox image.
    buildRecruitPanel();
}

// ---- Recruiting ----

void KVZoneRecruit::reloadAfterCrewChange()
{
    // The panel's skill pools are the ship figure's sums, which a recruit
    // joins only when they are recomputed: recomputed here, before the
    // panel reads them.
    if (KVTurnProcessor* turns = turnProcessor()) {
        turns->refreshShipCrewTotals();
    }
    // Recounted before the reload, because the cells enable their buttons from freeBerths as they
    // are redrawn. The selection is cleared first as well, so no row stays highlighted while the
    // general panel replaces the job panel.
    freeBerths = countFreeBerths();
    selectedIndex = -1;
    reloadKeepingOffset();
    tableOffsetY = static_cast<int>(tableView->getContainer()->getPosition().y);
    buildRecruitPanel();
}

// Serves the buttons in the table and in the job panel. The sender's boxed index leads to the row,
// and a sender without one, or with an index outside the roster, is ignored.
void KVZoneRecruit::showRecruitDetail(sg::SGObject* sender)
{
    auto* item = dynamic_cast<sg::SGMenuItemSprite*>(sender);
    auto* boxed = item != nullptr ? dynamic_cast<sg::SGInteger*>(item->getUserObject()) : nullptr;
    KVEGenericTableItem* row = boxed != nullptr ? rosterRow(boxed->getValue()) : nullptr;
    if (row == nullptr) {
        return;
    }
    // The buttons follow the berths and the zone's recruits only as far as
    // their last redraw: both are asked again before anything is written.
    freeBerths = countFreeBerths();
    KVEGameZoneStateModel* state = zoneDelegate->getZoneState();
    if (freeBerths <= 0 || state == nullptr || state->getZoneRecruits() <= 0) {
        playSoundEffect(kRefusalSound, false);
        // When the bunks are full and the zone is empty as well, the message about the bunks wins.
        const char* line = freeBerths <= 0 ? "All bunks in our crew barracks are currently full."
                                           : "There are no promising recruits left to be found.";
        zoneDelegate->showMessageLine(line);
        showNotice(line);
        // Redraws the rows so that buttons still enabled from an older count are switched off.
        reloadKeepingOffset();
        return;
    }
    // Remembered so that dismissCrew can lower this row's count if the recruit is turned away.
    recruitRowIndex = row->getValue2();
    playSoundEffect(kRecruitSound, false);
    const int level = recruitAskLevel(row->getValue1(), row->getValue3());
    int made = -1;
    // The new character, the smaller pool and the charge are written inside one action, so they
    // belong together. The lambda captures by reference, which is how the new id gets out through
    // made.
    const bool done = runHallAction("recruit", [&] {
        made = recruitCharacter(row->getValue1(), level, zoneDelegate->getMapZone()->getFactionId(), false,
                                zoneDelegate->getMapPlanet(), zoneDelegate->getMapZone(), true);
        state->setZoneRecruits(state->getZoneRecruits() - 1);
        chargeAndWrite(0, 1, true);
    });
    // After a failed action the row count, the totals and the pending id are left as they were,
    // and no review opens.
    if (!done) {
        return;
    }
    pendingRecruitId = made;
    // The count is raised in memory rather than queried again, and it has to happen before the
    // reload that draws it.
    row->setCount(row->getCount() + 1);
    reloadAfterCrewChange();
    zoneDelegate->refreshZoneHeader();
    refreshAfterAction();
    zoneDelegate->refreshServicePanel();
    // Comes last, so the table and panel behind the box already show the new recruit. Without the
    // review the recruit simply stays aboard.
    if (reviewEachRecruit) {
        openReview();
    }
}

// ---- The review ----

void KVZoneRecruit::openReview()
{
    // The new member is looked up by id in the ship figure's crew. If the id is not found there,
    // no box opens and the recruit stays.
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* m = figure != nullptr ? figure->getCrewMember(pendingRecruitId) : nullptr;
    if (m == nullptr) {
        return;
    }
    CCGDataDb* data = getDataDb();
    // The box leaves 200 of the screen's width free and stops at 900: a screen of 1280 gives 900
    // and one of 1000 gives 800.
    const int W = std::min(screenWidth - 200, 900);
    KVELinearLayerColumns* box = KVELinearLayerColumns::create();
    box->setContentSize(sg::SGSize(static_cast<float>(W), 0));
    reviewTexts.clear();
    // Column 0 takes the lines that span the box, while 1 to 3 are the attribute, skill and trait
    // columns. As in the panel, the wording is recorded for bare labels only.
    const auto add = [this, box](sg::SGNode* node, int column) {
        if (node == nullptr) {
            return;
        }
        if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
            reviewTexts.push_back(label->getString());
        }
        box->addNode(node, column);
    };
    add(createLabel(recruitFormat("Keep %s (level %d %s)?", m->getDisplayName().c_str(), m->getLevel(),
                                  data->readJobConfigName(m->getJobType(), false).c_str())
                        .c_str(),
                    static_cast<float>(W), -1, kTitleFont),
        0);
    // The division is done in integers before the cast: a box of 900 gives 820 / 3 = 273 for a
    // column, not 273.33.
    const float col = static_cast<float>((W - 80) / 3);
    box->setColumnsWidth(W);
    box->setColumnCount(3);
    const char* titles[3] = {"Attributes", "Skills", "Traits"};
    for (int c = 0; c < 3; ++c) {
        add(createTextBlock(titles[c], col - 20, -1, kTitleFont, 2, ""), c + 1);
    }
    const std::pair<const char*, int> attributes[] = {
        {" %2d Strength", m->getAttStrength()}, {" %2d Charisma", m->getAttCharisma()},
        {" %2d Quickness", m->getAttQuickness()}, {" %2d Wisdom", m->getAttWisdom()},
        {" %2d Fortitude", m->getAttFortitude()}, {" %2d Resilience", m->getAttResilience()},
    };
    // The formats pad the number to two places, so a 7 and a 12 take the same number of characters
    // before the attribute's name.
    for (const auto& [format, value] : attributes) {
        add(createLabel(recruitFormat(format, value).c_str(), col, -1, kBodyFont), 1);
    }
    KVEJobModel* jobs = m->getJobSkills();
    for (int skill : crewSkillLineOrder()) {
        const int job = jobs != nullptr ? jobs->getSkill(skill) : 0;
        // The member's skill is split into the part from the job and the rest: a skill of 9 with 4
        // from the job is passed as 4 and 5. An empty result means there is nothing to show for
        // that skill, and no line is added.
        const std::string text = crewSkillLine(skill, job, m->getSkill(skill) - job);
        if (!text.empty()) {
            add(createLabel(recruitFormat("%s\n", text.c_str()).c_str(), col, -1, kBodyFont), 2);
        }
    }
    int unknown = 0;
    sg::SGArray* traits = m->getTraits();
    // The null test sits in the loop condition, so a member without a trait list skips the loop
    // and ends with no unknown traits.
    for (unsigned i = 0; traits != nullptr && i < traits->count(); ++i) {
        auto* t = dynamic_cast<KVEGameCharacterTraitModel*>(traits->objectAtIndex(i));
        if (t == nullptr) {
            continue;
        }
        // Traits not yet known are counted but not named, so the review tells the player at most
        // that something is hidden.
        if (t->getCharacterKnows() != 1) {
            ++unknown;
            continue;
        }
        add(createLabel(t->getTraitName().c_str(), col, -1, "fonts/font_kv2_white.fnt"), 3);
        std::string desc = t->getTraitDesc();
        // The effect's description is joined to the trait's own, except for traits of group 22 or
        // without an effect. "Brave" with "+1 Tactics" becomes "Brave, +1 Tactics"; if the trait
        // has no text, the effect's stands alone without a leading comma.
        if (t->getCharacterEffectId() > 0 && t->getTraitGroupId() != 22) {
            KVEEffectModel* effect = data->readEffect(t->getCharacterEffectId());
            const std::string more = effect != nullptr ? effect->getEffectDesc() : std::string();
            if (!more.empty()) {
                desc = desc.empty() ? more : desc + ", " + more;
            }
        }
        add(createLabel(desc.c_str(), col - 10, -1, kBodyFont), 3);
    }
    const std::string unknownLine = recruitUnknownTraitsLine(m->getDisplayName(), unknown, m->getFaceId());
    if (!unknownLine.empty()) {
        add(createLabel(unknownLine.c_str(), col - 10, -1, kItalicFont), 3);
    }
    // Closes the three-column part before the summary lines, which are added to column 0 at the
    // full width of the box.
    box->resetLayout();
    box->setColumnCount(0);
    // Armor and summed effects each add to initiative and count as 0 when absent: 2 from armor and
    // 1 from effects give 3.
    const int bonus = (m->getArmor() != nullptr ? m->getArmor()->getInitScore() : 0) +
                      (m->getEffectTotal() != nullptr ? m->getEffectTotal()->getInitBonus() : 0);
    const std::string init = recruitInitiativeLine(m->getAttQuickness(), m->getAttWisdom(), bonus);
    reviewTexts.push_back(init);
    add(createTextBlock(init.c_str(), static_cast<float>(W), -1, kSmallWhiteFont, 3, "icon_prop_init.png"), 0);
    reviewTexts.push_back(recruitFormat("Hit Points: %d // Morale: %d", m->getMaxHealth(), m->getMaxSpirit()));
    add(createTextBlock(recruitFormat("Hit Points: %d // Morale: %d", m->getMaxHealth(), m->getMaxSpirit()).c_str(),
                        static_cast<float>(W), -1, kSmallWhiteFont, 3, "icon_prop_health.png"),
        0);
    add(createLabel("Keep this crew member? Dismissing this new recruit will still reduce the pool of available "
                    "recruits in the spice hall.",
                    static_cast<float>(W), -1, kRedFont),
        0);
    // The box reports to this object with kReviewBoxKind as its tag. The order of the captions
    // matters, since dismissCrew treats answer 2 as the dismissal.
    buildMenuBox(kReviewBoxKind, {"btn_keeptext", "btn_dismisstext", ""}, box, this, kReviewZOrder);
}

void KVZoneRecruit::modalBoxClosed(int tag, int answer) { dismissCrew(tag, answer); }

void KVZoneRecruit::dismissCrew(int kind, int choice)
{
    // Both values are copied and cleared before anything else, so whatever the answer was, the
    // same recruit cannot be dismissed by a second call.
    const int id = pendingRecruitId;
    const int rowIndex = recruitRowIndex;
    pendingRecruitId = -1;
    recruitRowIndex = -1;
    // Dismissal needs exactly the review box and answer 2. Any other answer keeps the recruit, and
    // nothing has to be written for that since showRecruitDetail has already done so.
    if (kind != kReviewBoxKind || choice != 2) {
        return;
    }
    KVMapShipSprite* figure = shipFigure();
    KVEGameCharacterModel* m = figure != nullptr ? figure->getCrewMember(id) : nullptr;
    if (m == nullptr) {
        return;
    }
    // The zone's pool is not raised again here, in line with the warning in the review box.
    const bool done = runHallAction("dismiss", [&] { dismissRecruit(id); });
    if (done) {
        if (KVEGenericTableItem* row = rosterRow(rowIndex)) {
            // Takes back the one added in showRecruitDetail and stops at zero, so the row never
            // reads a negative number on board.
            row->setCount(std::max(0, row->getCount() - 1));
        }
    }
    // The screen is refreshed even if the dismissal failed, so that it shows the crew as it now
    // stands. Only refreshAfterAction is kept for a dismissal that went through.
    reloadAfterCrewChange();
    zoneDelegate->refreshZoneHeader();
    if (done) {
        refreshAfterAction();
    }
    zoneDelegate->refreshServicePanel();
}
