/*
 * Lists a crew member's held jobs followed by the ones still open to it, shows what the selected
 * row gives, and spends one job point when the Train bar is pressed. reloadJobs fills the row
 * array that the table callbacks and the detail column both read through rowAt, so selectedIndex
 * is a position in that joined list and has to be found again after a reload. A touch goes to
 * selectRow, which rebuilds the detail; buildJobDetail asks trainingRefusal whether to offer the
 * bar, and trainSelectedJob asks it again before writing. The database is written first, then the
 * character model, the ship's figures and this panel follow.
 */
#include "crew/KVStatusJobList.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "crew/KVStatusCrewDetailDelegate.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/CrewJobs.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/TalentPicks.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEGameJobModel.h"
#include "models/crew/KVEJobConfigModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "nodes/SGLayer.h"
#include "rules/KVEnumTexts.h"
#include "rules/KVTextFormat.h"
#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "state/KVMapShipSprite.h"
#include "ui/KVELinearLayer.h"

namespace {

// Values of the character's crew type id. Type 3 is held to one job, type 1 is barred from certain
// jobs, and other types meet neither of these two limits.
constexpr int kJobListCrewType = 3;
constexpr int kJobListCaptainType = 1;

// Printf-style formatting into a std::string. The arguments pass through C varargs, so strings
// have to be given as c_str(), not as std::string objects.
std::string jobListFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

}  // namespace

// Null when init fails; otherwise the cell is autoreleased, so whoever wants to keep it has to
// retain it.
KVStatusJobListCell* KVStatusJobListCell::create()
{
    auto* cell = new KVStatusJobListCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// Null when the character or the map is null, since initWithCharacter refuses both; the half-built
// list is deleted here and its destructor copes with fields still null.
KVStatusJobList* KVStatusJobList::create(KVEGameCharacterModel* character, KVRegionMap* regionMap)
{
    auto* list = new KVStatusJobList();
    if (!list->initWithCharacter(character, regionMap)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// Putting null in place of each retained object drops this panel's hold on it. The layers and the
// table are children of the node tree and need nothing here.
KVStatusJobList::~KVStatusJobList()
{
    retainMember(jobRows, static_cast<sg::SGArray*>(nullptr));
    retainMember(character, static_cast<KVEGameCharacterModel*>(nullptr));
    retainMember(gameJobs, static_cast<sg::SGArray*>(nullptr));
}

// The order matters: the rows are loaded and the cell size is set before the table is filled, and
// detailLayer exists before buildJobDetail, which empties it without a null check.
bool KVStatusJobList::initWithCharacter(KVEGameCharacterModel* member, KVRegionMap* map)
{
    if (!sg::SGLayer::init() || member == nullptr || map == nullptr) {
        return false;
    }
    retainMember(character, member);
    // The table's inlay is a frame of the trade sheet.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/tradebatch.plist");
    borrowFrom(map, map->getStaticData());
    // Sets rowCount, which the table asks for during reloadData and which decides below whether
    // there is a first row to show.
    reloadJobs();

    const sg::SGSize size = getContentSize();
    layerWidth = static_cast<int>(size.width);
    layerHeight = static_cast<int>(size.height);
    const float W = size.width;
    const float H = size.height;
    // The panel is at least 860 by 560 and otherwise leaves 20 across and 80 down. On a 1280 by
    // 720 layer it is 1260 by 640, the list column 805 and the detail column 402 wide, which makes
    // the table 785 by 456 and the detail 362 by 456. On a layer narrower than 860 the centring
    // below gives a negative x, so the panel overhangs both sides.
    panelSize = sg::SGPoint(std::max(W - 20, 860.0f), std::max(H - 80, 560.0f));
    const int listColumn = static_cast<int>((panelSize.x - 40) * 0.66f);
    const int detailColumn = static_cast<int>((panelSize.x - 40) * 0.33f);
    tableSize = sg::SGPoint(static_cast<float>(listColumn - 20), panelSize.y - 184);
    detailSize = sg::SGPoint(static_cast<float>(detailColumn - 40), panelSize.y - 184);
    cellWidth = static_cast<int>(tableSize.x);
    cellHeight = 80;

    panelLayer = sg::SGLayer::create();
    panelLayer->setContentSize(sg::SGSize(panelSize.x, panelSize.y));
    panelLayer->setPosition(sg::SGPoint((W - panelSize.x) / 2, (H - panelSize.y) / 2));
    addChild(panelLayer, 1);
    // Places a stretched frame by its lower left corner, in the panel's coordinates. A frame that
    // cannot be made is left out and the rest of the panel is still built.
    auto nine = [this](const char* frame, sg::SGPoint at, sg::SGSize box, int z) {
        auto* s = sg::extension::SGScale9Sprite::createWithSpriteFrameName(frame);
        if (s != nullptr) {
            s->setAnchorPoint(sg::SGPoint(0, 0));
            s->setPosition(at);
            s->setContentSize(box);
            panelLayer->addChild(s, z);
        }
    };
    nine("ui_table4_body.png", sg::SGPoint(0, 0), sg::SGSize(panelSize.x, panelSize.y - 40), 0);
    nine("ui_table4_top.png", sg::SGPoint(3, panelSize.y - 70), sg::SGSize(panelSize.x, 40), 0);
    nine("ui_table4_inner.png", sg::SGPoint(20, 20), sg::SGSize(static_cast<float>(listColumn), panelSize.y - 130),
         0);
    nine("ui_table4_inner.png", sg::SGPoint(static_cast<float>(20 + listColumn), 20),
         sg::SGSize(static_cast<float>(detailColumn), panelSize.y - 130), 0);
    // The rows start above the HUD's cargo tray in the bottom corner.
    nine("ui_table5_inner.png", sg::SGPoint(28, 52), sg::SGSize(tableSize.x + 4, tableSize.y + 4), 1);
    if (auto* box = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_table4_titlebox.png")) {
        box->setAnchorPoint(sg::SGPoint(0.5f, 0));
        box->setPosition(sg::SGPoint(panelSize.x / 2, panelSize.y - 94));
        panelLayer->addChild(box, 2, kTitleBoxTag);
    }
    if (sg::SGLabelBMFont* label = createLabel("", 0, kTitleTag, "fonts/font_kv2_table4_title.fnt")) {
        // Centred on its plate, which grows with it both ways.
        label->setAnchorPoint(sg::SGPoint(0.5f, 0.5f));
        label->setPosition(sg::SGPoint(panelSize.x / 2, panelSize.y - 74));
        panelLayer->addChild(label, 5, kTitleTag);
    }
    refreshTitle();
    detailOrigin = sg::SGPoint(static_cast<float>(40 + listColumn), 30);
    detailLayer = sg::SGLayer::create();
    detailLayer->setContentSize(sg::SGSize(detailSize.x, detailSize.y));
    detailLayer->setPosition(detailOrigin);
    panelLayer->addChild(detailLayer, 3);
    sg::SGMenu* closeMenu =
        sg::SGMenu::create(createButton("btn_closemodal", this, menu_selector(KVStatusJobList::closeList)), nullptr);
    closeMenu->setPosition(sg::SGPoint(panelSize.x - 22, panelSize.y - 50));
    closeMenu->setTouchPriority(-1024);
    panelLayer->addChild(closeMenu, 5);

    // Set before reloadData, so that the first row is drawn highlighted and matches the detail
    // built below. In an empty list 0 names no row, and rowAt answers null for it.
    selectedIndex = 0;
    // The table is a child of this layer and not of panelLayer, so the panel's position is added
    // by hand. The offsets 30 and 54 lie 2 inside the inlay at 28 and 52, which is 4 larger than
    // the table each way.
    tableOrigin = sg::SGPoint(panelLayer->getPosition().x + 30, panelLayer->getPosition().y + 54);
    tableView = createTableView(this, sg::SGSize(tableSize.x, tableSize.y), this);
    tableView->setPosition(tableOrigin);
    tableView->setTouchPriority(-512);
    addChild(tableView, 4);
    tableView->reloadData();
    // An index of -1 leaves the detail column empty when there are no rows.
    buildJobDetail(rowCount > 0 ? 0 : -1);
    topOffset = tableView->getContentOffset().y;
    return true;
}

// Builds the rows as held jobs first, then open ones, and keeps the member's own job records
// beside them for training and for the job limit. Both arrays end up non-null, though empty
// without a database. The table, the detail and selectedIndex are left alone, so a caller that
// changes the rows has to bring those up to date itself.
void KVStatusJobList::reloadJobs()
{
    CCGGameDb* db = getGameDb();
    sg::SGArray* rows = sg::SGArray::create();
    sg::SGArray* held = sg::SGArray::create();
    if (db != nullptr) {
        sg::SGArray* active = gamedb::readJobsActive(*db, character->getId());
        sg::SGArray* open = gamedb::readJobsAvailable(*db, character->getId());
        for (unsigned i = 0; active != nullptr && i < active->count(); ++i) {
            rows->addObject(active->objectAtIndex(i));
        }
        for (unsigned i = 0; open != nullptr && i < open->count(); ++i) {
            rows->addObject(open->objectAtIndex(i));
        }
        if (sg::SGArray* jobs = gamedb::readGameJobs(*db, character->getId())) {
            held = jobs;
        }
    }
    // The new arrays replace the old ones here, so a row pointer taken before this call must not
    // be used after it.
    retainMember(jobRows, rows);
    retainMember(gameJobs, held);
    rowCount = static_cast<int>(jobRows->count());
}

// The bounds check that the other methods lean on: they pass -1 for no selection, or a stale
// index, and test for null instead of checking the range themselves.
KVEJobModel* KVStatusJobList::rowAt(int index) const
{
    if (jobRows == nullptr || index < 0 || index >= static_cast<int>(jobRows->count())) {
        return nullptr;
    }
    return static_cast<KVEJobModel*>(jobRows->objectAtIndex(static_cast<unsigned>(index)));
}

// A row carrying -1 as its character id belongs to nobody and is a job still open. An index
// outside the list also counts as not held.
bool KVStatusJobList::isHeld(int index) const
{
    KVEJobModel* row = rowAt(index);
    return row != nullptr && row->getGameCharacterId() != -1;
}

bool KVStatusJobList::isCrew() const { return character->getCrewTypeId() == kJobListCrewType; }

// Points earned by level less the ranks already bought: 12 earned and 10 bought leave 2. Without
// level info the earned part is 0, so the result is 0 or below; callers therefore compare with 0
// and do not test for equality.
int KVStatusJobList::pointsToSpend() const
{
    KVECharacterLevelModel* level = character->getLevelInfo();
    return (level != nullptr ? level->getJob() : 0) - character->getJobLevelTotal();
}

// The points are named just while there are some to spend; a total of 0 or below gives the plain
// title, with the singular for standard crew.
std::string KVStatusJobList::getTitle() const
{
    const int points = pointsToSpend();
    if (points > 0) {
        return jobListFormat("%s's Jobs (%d Pt to Spend)", character->getDisplayName().c_str(), points);
    }
    return jobListFormat("%s's %s", character->getDisplayName().c_str(), isCrew() ? "Job" : "Jobs");
}

void KVStatusJobList::refreshTitle() { crewsubpanel::refreshTitle(panelLayer, getTitle()); }

int KVStatusJobList::shipId() const { return crewsubpanel::shipId(regionMap, character); }

// Picks the largest remaining bonus in each of four passes. The comparison is strict, so on a tie
// the lower skill number comes first, and bonuses of 0 or less are not picked. With skill 3 at 5,
// skill 7 at 5 and skill 9 at 2 the result is 3, 7, 9, and the fourth pass adds nothing.
std::vector<int> KVStatusJobList::mainSkills(const KVEJobModel* top)
{
    std::vector<int> picked;
    if (top == nullptr) {
        return picked;
    }
    for (int pass = 0; pass < 4; ++pass) {
        int best = 0;
        int bestValue = 0;
        for (int skill = 1; skill <= 17; ++skill) {
            const int value = top->getSkill(skill);
            if (value > bestValue && std::find(picked.begin(), picked.end(), skill) == picked.end()) {
                best = skill;
                bestValue = value;
            }
        }
        if (best != 0) {
            picked.push_back(best);
        }
    }
    return picked;
}

// Every rule of training, asked again when the command runs: the Train bar
// is only shown for a row that passes them.
std::string KVStatusJobList::trainingRefusal() const
{
    KVEJobModel* row = rowAt(selectedIndex);
    if (row == nullptr) {
        return "No Job is selected.";
    }
    // Checked before the points, so a job at rank 36 gives this reason even when points are left.
    if (row->getJobLevel() >= kHighestRank) {
        return jobListFormat("Job Rank %d is the highest possible Job Rank.", kHighestRank);
    }
    const bool held = isHeld(selectedIndex);
    if (isCrew() && !held) {
        return "Standard crew members can only fulfill one Job on a spacing vessel.";
    }
    // Applies to new jobs and to further ranks alike, since each costs one point.
    if (pointsToSpend() <= 0) {
        return "Not enough Job Levels to train.";
    }
    // The limit concerns taking up another job: with three jobs held, a fourth is refused, while a
    // further rank in any of the three passes this check.
    if (!held && gameJobs != nullptr && static_cast<int>(gameJobs->count()) >= kMaxJobs) {
        return "An Officer or Captain can train in up to 3 different Jobs. You have reached your maximum.";
    }
    // getDataDb cannot be called on a const object, hence the cast. When no job config is found
    // the captain's check below is passed over and does not refuse.
    CCGDataDb* data = const_cast<KVStatusJobList*>(this)->getDataDb();
    KVEJobConfigModel* config = data != nullptr ? data->readJobConfigAt(row->getJobType()) : nullptr;
    if (character->getCrewTypeId() == kJobListCaptainType && config != nullptr &&
        (config->getOption1() == 2 || config->getOption1() == 3)) {
        return "A Captain must command from the bridge and cannot train as a Craft specialist pilot.";
    }
    return "";
}

// Rebuilds the column from nothing for the given row, which may differ from selectedIndex. Texts,
// layer and trainOffered are cleared before the row is looked up, so an index such as -1 serves to
// empty the column.
void KVStatusJobList::buildJobDetail(int index)
{
    detailLayer->removeAllChildrenWithCleanup(true);
    detailTexts.clear();
    trainOffered = false;
    KVEJobModel* row = rowAt(index);
    CCGDataDb* data = getDataDb();
    if (row == nullptr || data == nullptr) {
        return;
    }
    const float width = detailSize.x;
    KVELinearLayer* layout = KVELinearLayer::create();
    // Records the text even when its label cannot be made, so detailTexts holds what was meant to
    // be shown.
    auto add = [&](const std::string& text, const char* font, float w) {
        detailTexts.push_back(text);
        if (sg::SGLabelBMFont* label = createLabel(text.c_str(), w, -1, font)) {
            layout->addNode(label);
        }
    };
    auto spacer = [&] {
        if (sg::SGSprite* gap = sg::SGSprite::createWithSpriteFrameName("small_clear_button2.png")) {
            layout->addNode(gap);
        }
    };
    const int type = row->getJobType();
    // The skills are chosen from the job's row at the highest rank, not from the present one, so
    // the same skills are named in the same order at every level.
    const std::vector<int> skills = mainSkills(data->readJob(type, kHighestRank));
    std::string skillsLine = "Jobs Skills (Primary, Secondary): ";
    for (size_t i = 0; i < skills.size(); ++i) {
        skillsLine += (i > 0 ? ", " : "") + std::string(skillName(skills[i]));
    }
    const bool held = isHeld(index);
    // The row whose bonuses are quoted. An open job quotes its own row; a held one quotes the next
    // level, so a job at level 5 shows what level 6 grants. If the next level cannot be read, the
    // present row stands in and the line names the present level.
    KVEJobModel* grant = row;
    if (held && row->getJobLevel() < kHighestRank) {
        KVEJobModel* next = data->readJob(type, row->getJobLevel() + 1);
        grant = next != nullptr ? next : row;
    }
    std::string grants;
    for (size_t i = 0; i < skills.size(); ++i) {
        grants += (i > 0 ? ", " : "") + jobListFormat("+%d %s", grant->getSkill(skills[i]), skillName(skills[i]));
    }
    const std::string description = data->readJobConfigDescription(type);
    // Three forms: an open job lists its main skills and what level 1 grants, a held job shows its
    // level and the next one's grants, and a job at rank 36 says that it can go no higher.
    if (!held) {
        add(row->getJobName(), "fonts/font_kv2_modal_title.fnt", width);
        add(description + "\n \n" + skillsLine, "fonts/kv2_font_body.fnt", width - 34);
        add("Level 1 grants " + grants, "fonts/kv2_body_yellow.fnt", width - 34);
    } else if (row->getJobLevel() < kHighestRank) {
        add(jobListFormat("%s (Level %d)", row->getJobName().c_str(), row->getJobLevel()),
            "fonts/font_kv2_modal_title.fnt", width);
        add(description, "fonts/kv2_font_body.fnt", width - 34);
        add(jobListFormat("Level %d grants %s", grant->getJobLevel(), grants.c_str()), "fonts/kv2_body_yellow.fnt",
            width - 34);
    } else {
        add(row->getJobName(), "fonts/font_kv2_modal_title.fnt", width);
        add(description, "fonts/kv2_font_body.fnt", width - 34);
        add(jobListFormat("Job Rank %d is the highest possible Job Rank.", kHighestRank),
            "fonts/kv2_font_body_italics.fnt", width);
    }
    if (row->getJobLevel() < kHighestRank) {
        // trainingRefusal judges selectedIndex, so that is lent to the row being built and put
        // back straight afterwards.
        const int savedIndex = selectedIndex;
        selectedIndex = index;
        const std::string refusal = trainingRefusal();
        selectedIndex = savedIndex;
        // Comes ahead of the general refusal to give standard crew a longer text that mentions
        // promotion.
        if (isCrew() && !held) {
            add("Standard crew members can only fulfill one Job on a spacing vessel. Consider promotion to an officer "
                "position in order to train in up to 3 Jobs.",
                "fonts/kv2_font_body_italics.fnt", width);
        } else if (pointsToSpend() <= 0) {
            // Nothing to spend: no bar and no note.
        } else if (refusal.empty()) {
            sg::SGNode* bar = createMiniGameBar(static_cast<int>(width), this,
                                                menu_selector(KVStatusJobList::trainSelectedJob), -1, 2,
                                                "btn_text_train", "Train " + row->getJobName(),
                                                "Increasing this Job level will improve your Skills and may unlock "
                                                "new Talents.",
                                                "");
            if (bar != nullptr) {
                bar->setTag(kTrainBarTag);
                layout->addNode(bar);
            }
            trainOffered = true;
            spacer();
            add("Note that an Officer or Captain can train in up to a maximum of 3 different Jobs.",
                "fonts/kv2_font_body_italics.fnt", width);
        } else {
            spacer();
            add(refusal, "fonts/kv2_font_body_italics.fnt", width);
        }
    }
    spacer();
    CCGGameDb* db = getGameDb();
    // Without a database the count is 0, which gives the line for a job nobody knows, with the
    // fail icon.
    const int crew = db != nullptr ? gamedb::countGameJobByType(*db, type, shipId()) : 0;
    const std::string crewLine = crew > 1    ? jobListFormat("%d members of the crew are trained in this Job", crew)
                                 : crew == 1 ? std::string("1 member of the crew is trained in this Job.")
                                             : std::string("No members of the crew know this Job.");
    // Recorded by hand, because this line is made as a framed block and does not go through add.
    detailTexts.push_back(crewLine);
    if (sg::SGNode* area = createTextBlock(crewLine.c_str(), width, kCrewCountTag, "fonts/kv2_font_body_italics.fnt",
                                           kCrewCountStyle,
                                           crew >= 1 ? "icon_prop_checkmark.png" : "icon_prop_fail.png")) {
        layout->addNode(area);
    }
    // Anchored at its top left corner, so a longer text grows downwards from 40 below the top of
    // the column.
    layout->setAnchorPoint(sg::SGPoint(0, 1));
    layout->setPosition(sg::SGPoint(0, detailSize.y - 40));
    detailLayer->addChild(layout);
}

// Spends one point on the selected row: a held job rises by one level, an open one is inserted at
// level 1. The character's totals and job slots change after the save has gone through, so a
// failed write returns before touching them.
void KVStatusJobList::trainSelectedJob(sg::SGObject*)
{
    KVEJobModel* row = rowAt(selectedIndex);
    CCGGameDb* db = getGameDb();
    CCGDataDb* data = getDataDb();
    if (row == nullptr || db == nullptr || data == nullptr) {
        return;
    }
    // A refusal is shown as a notice and ends the command before anything is written.
    const std::string refusal = trainingRefusal();
    if (!refusal.empty()) {
        showNotice(refusal);
        playSoundEffect(24, false);
        return;
    }
    // Copied out of the row because reloadJobs replaces the rows further down, while the type is
    // still needed to find the job again.
    const int type = row->getJobType();
    int newLevel = 1;
    bool tookUp = false;
    try {
        // Encloses the write; release is reached when nothing has thrown. An exception skips it,
        // leaves this scope and is logged and told to the player below.
        KVESavepoint savepoint(*db->getDb(), "job_training");
        if (isHeld(selectedIndex)) {
            KVEGameJobModel* job = nullptr;
            for (unsigned i = 0; gameJobs != nullptr && i < gameJobs->count(); ++i) {
                auto* held = static_cast<KVEGameJobModel*>(gameJobs->objectAtIndex(i));
                // Finds the member's own record for this job type. The loop runs to the end, so
                // with two records of one type the later one would be taken.
                job = held->getJobType() == type ? held : job;
            }
            // A held row without a matching record has nothing to raise, so the command ends with
            // nothing written.
            if (job == nullptr) {
                return;
            }
            newLevel = job->getJobLevel() + 1;
            job->setJobLevel(newLevel);
            gamedb::updateGameJob(*db, job);
        } else {
            KVEGameJobModel* job = KVEGameJobModel::create();
            job->setGameCharacterId(character->getId());
            job->setJobType(type);
            job->setJobLevel(1);
            gamedb::insertGameJob(*db, job);
            tookUp = true;
        }
        savepoint.release();
    } catch (const std::exception& e) {
        sg::SGLog("Training job %d of crew member %d failed: %s", type, character->getId(), e.what());
        tellRefusal("The training could not be saved.", e);
        return;
    }
    playSoundEffect(19, false);
    KV2GameDataModel* game = getGameData();
    NativeInterface().trackPageView("qv_event_job_level", character->getLevel(),
                                                      game != nullptr ? game->getDifficult() : 0, type, newLevel);
    // A newly taken job goes into the first free extra slot, where 0 means free: with slot 2 at 7
    // and slot 3 at 0, job 12 lands in slot 3. With both filled neither changes. The type that the
    // config ties to the character's first job is not entered, and a further rank in a held job
    // does not come here.
    if (tookUp && type != data->readJobConfigGroup2Option3(character->getJobType())) {
        if (character->getJobType2() == 0) {
            character->setJobType2(type);
        } else if (character->getJobType3() == 0) {
            character->setJobType3(type);
        }
    }
    // Keeps the model in step with the save: a new job and a further rank each add one, which
    // lowers pointsToSpend by one.
    character->setJobLevelTotal(character->getJobLevelTotal() + 1);
    KVECharacterLevelModel* level = character->getLevelInfo();
    // Once neither job points nor talent picks are left, the member no longer counts among those
    // ready to level. With 5 job points earned, the total going from 4 to 5 meets the first half;
    // one unspent talent would still hold the count up. The count stops at 0.
    if (level != nullptr && level->getJob() <= character->getJobLevelTotal() &&
        level->getTalent() <= character->getTalentCount()) {
        if (KVMapShipSprite* ship = regionMap != nullptr ? regionMap->getShipFigure() : nullptr) {
            ship->setLevelReadyCount(std::max(ship->getLevelReadyCount() - 1, 0));
        }
    }
    // From here the rows are new: a job just taken up is now read as held and may stand at another
    // index.
    reloadJobs();
    if (crewDetailDelegate != nullptr) {
        crewDetailDelegate->crewDataChanged(1);
    }
    // The ship's skill pools and the crew's points to spend count the new
    // level from now on, wherever they are drawn.
    if (regionMap != nullptr) {
        regionMap->refreshShipCrewTotals();
    }
    refreshTitle();
    // Looks the trained job up by type, as its old index may now name a different row. If it is
    // not found, -1 leaves no row highlighted and the detail empty.
    selectedIndex = -1;
    for (int i = 0; i < rowCount; ++i) {
        if (rowAt(i)->getJobType() == type) {
            selectedIndex = i;
            break;
        }
    }
    buildJobDetail(selectedIndex);
    tableView->reloadData();
    topOffset = tableView->getContentOffset().y;
}

// ---- the table ----

sg::SGSize KVStatusJobList::cellSizeForTable(sg::extension::SGTableView*)
{
    return sg::SGSize(static_cast<float>(cellWidth), static_cast<float>(cellHeight));
}

// Uses the count stored by reloadJobs, so the table and rowAt agree as long as the table is
// reloaded after the rows change.
unsigned int KVStatusJobList::numberOfCellsInTableView(sg::extension::SGTableView*)
{
    return static_cast<unsigned>(std::max(rowCount, 0));
}

// Fills a new or reused cell for one row. Whatever differs between rows, visibility and opacity
// included, has to be set on each call, or a reused cell would show the state of the row it served
// before.
sg::extension::SGTableViewCell* KVStatusJobList::tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx)
{
    auto* cell = static_cast<KVStatusJobListCell*>(table->dequeueCell());
    if (cell == nullptr) {
        cell = KVStatusJobListCell::create();
    }
    const int index = static_cast<int>(idx);
    KVEJobModel* row = rowAt(index);
    CCGDataDb* data = getDataDb();
    if (row == nullptr || data == nullptr) {
        return cell;
    }
    const bool held = isHeld(index);
    const float h = static_cast<float>(cellHeight);
    const std::string iconFrame = data->readJobConfigIcon(row->getJobType());
    // A reused cell keeps its children: only a new cell builds them, and
    // every row's texts, marks and icon are set on them below.
    if (cell->getChildByTag(kNameTag) == nullptr) {
        if (auto* back = createSplitRowBackground(cellWidth, cellHeight)) {
            back->setAnchorPoint(sg::SGPoint(0, 0));
            cell->addChild(back, 0, kBackgroundTag);
        }
        if (auto* light = createSplitRowHighlight(cellWidth, cellHeight, false)) {
            light->setAnchorPoint(sg::SGPoint(0, 0));
            cell->addChild(light, 1, kHighlightTag);
        }
        if (sg::SGSprite* icon = sg::SGSprite::createWithSpriteFrameName(iconFrame.c_str())) {
            icon->setPosition(sg::SGPoint(45, h / 2));
            cell->addChild(icon, 2, kIconTag);
        }
        if (sg::SGLabelBMFont* name = createLabel("", 0, kNameTag, "fonts/font_kv2_modal_title.fnt")) {
            name->setAnchorPoint(sg::SGPoint(0, 1));
            name->setPosition(sg::SGPoint(126, h - 8));
            cell->addChild(name, 2, kNameTag);
        }
        if (sg::SGLabelBMFont* level = createLabel("", 100, kLevelTag, kLevelFont)) {
            level->setAnchorPoint(sg::SGPoint(0, 1));
            level->setPosition(sg::SGPoint(static_cast<float>(cellWidth - 140), h - 10));
            cell->addChild(level, 2, kLevelTag);
        }
        if (sg::SGLabelBMFont* label =
                createLabel("", static_cast<float>(cellWidth - 200), kAddsTag, "fonts/kv2_font_body.fnt")) {
            label->setAnchorPoint(sg::SGPoint(0, 1));
            label->setPosition(sg::SGPoint(126, h - 40));
            cell->addChild(label, 2, kAddsTag);
        }
    }
    // The highlight follows selectedIndex, which is why a change of selection needs a reload of
    // the table to be seen.
    if (sg::SGNode* light = cell->getChildByTag(kHighlightTag)) {
        light->setVisible(index == selectedIndex);
    }
    if (auto* icon = dynamic_cast<sg::SGSprite*>(cell->getChildByTag(kIconTag))) {
        if (sg::SGSpriteFrame* frame =
                sg::SGSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(iconFrame.c_str())) {
            icon->setDisplayFrame(frame);
        }
        // Held jobs show a full icon, open ones a half-transparent one.
        icon->setOpacity(held ? 255 : 128);
    }
    if (auto* name = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kNameTag))) {
        name->setString(row->getJobName().c_str());
    }
    if (auto* level = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kLevelTag))) {
        // Both formats take the one number: the present level for a held job, the level to be
        // trained for an open one.
        level->setString(jobListFormat(held ? "Currently Level %d  " : "Train Level %d  ", row->getJobLevel()).c_str());
        // Standard crew cannot take up an open job, so its rows do not invite training; held rows
        // keep their level.
        level->setVisible(!(isCrew() && !held));
    }
    std::string adds = "Adds " + row->getSkillBonusText();
    if (data->hasJobConfigOption1InRange(row->getJobType(), 0, 0)) {
        adds += ". Wing Jobs do not contribute to Ship Skill Pools.";
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(cell->getChildByTag(kAddsTag))) {
        label->setString(adds.c_str());
    }
    return cell;
}

// Touching the selected row again clears the selection; touching another moves it. The scroll
// offset is read first and put back after the reload, so the list stays where the player left it.
void KVStatusJobList::selectRow(int index)
{
    const sg::SGPoint offset = tableView->getContentOffset();
    if (index == selectedIndex) {
        buildJobDetail(-1);
        selectedIndex = -1;
        playSoundEffect(1, false);
    } else {
        selectedIndex = index;
        playSoundEffect(20, false);
        buildJobDetail(index);
    }
    tableView->reloadData();
    tableView->setContentOffset(offset, false);
    topOffset = tableView->getContentOffset().y;
}

void KVStatusJobList::tableCellTouched(sg::extension::SGTableView*, sg::extension::SGTableViewCell* cell)
{
    if (cell != nullptr) {
        selectRow(static_cast<int>(cell->getIdx()));
    }
}

// The close button takes the same way out as the back key, with a sound first. Nothing may follow
// keyBackClicked here, since it removes the panel.
void KVStatusJobList::closeList(sg::SGObject*)
{
    playSoundEffect(1, false);
    keyBackClicked();
}

// The delegate is told first and the removal comes last, because taking the panel out of its
// parent can destroy it and its fields must not be touched after that.
void KVStatusJobList::keyBackClicked()
{
    if (crewDetailDelegate != nullptr) {
        crewDetailDelegate->setPanelMode(1);
    }
    removeFromParentAndCleanup(true);
}

// The two wheel keys scroll the table and go no further; other keys, and the wheel while there is
// no table, pass to KVLayer. The offset handed on is the one noted after the last reload.
void KVStatusJobList::keyReleased(int keyCode)
{
    if ((keyCode == kWheelUpKey || keyCode == kWheelDownKey) && tableView != nullptr) {
        scrollByKey(keyCode, tableView, static_cast<int>(topOffset), -1);
        return;
    }
    KVLayer::keyReleased(keyCode);
}

// Key input starts once the entering transition is over, after the base class has done its part.
void KVStatusJobList::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeypadEnabled(true);
    setKeyboardEnabled(true);
}

// The reverse of entering: key input stops before the base class handles the exit, so the panel
// does not react to keys while it is leaving.
void KVStatusJobList::onExitTransitionDidStart()
{
    setKeypadEnabled(false);
    setKeyboardEnabled(false);
    KVLayer::onExitTransitionDidStart();
}
