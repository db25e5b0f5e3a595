/*
 * Builds the screen of a finished career and its three text pages. init opens the career once,
 * keeps the outcome in careerOpen, careerUnread and missingSave, and then lays out the backdrop,
 * frame, figure and tabs. The tab handlers share one path: beginPage empties the page layer,
 * readPage guards the database read, rows go into the layout, and endPage measures it and hands it
 * to the scroll view. A failed SQLite read becomes text on the page instead of an exception, so
 * the tabs and Back go on working. openCareer has to run before the first page and the figure, as
 * both depend on its result.
 */
#include "status/KVStatusGameOver.h"

#include <algorithm>
#include <cstdio>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/gamedb/Awards.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/gamedb/Logs.h"
#include "db/gamedb/NewGame.h"
#include "db/gamedb/Scores.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVECharacterAwardModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/profile/KVECoreDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVEShipsLogModel.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "rules/KVAwardTexts.h"
#include "rules/KVCaptainLooks.h"
#include "rules/KVCareerTexts.h"
#include "rules/KVLogTexts.h"
#include "services/KVRefusalWords.h"
#include "rules/KVMoneyTexts.h"
#include "services/KVMenuScreens.h"
#include "services/KVSoundEffects.h"
#include "skeleton/SkeletonAnimation.h"
#include "sprites/SGSprite.h"
#include "sprites/SGSpriteFrameCache.h"
#include "ui/KVELinearLayer.h"
#include "ui/KVSpineManager.h"

using sg::SGPoint;
using sg::SGSize;

namespace memorial {

// The last award type showAwards asks for, included in the loop. An award of type 80 in the save
// would not be listed until this is raised.
constexpr int kHighestAward = 79;
// These tags mark the children of one row from makeRow. Rows are separate parents, so the same
// numbers can repeat down a page without clashing.
constexpr int kIconTag = 124;
constexpr int kDateTag = 202;
constexpr int kTextTag = 203;
constexpr int kDescriptionTag = 204;
constexpr float kBackFade = 0.5f;
constexpr const char* kTitleFont = "fonts/font_kv2_modal_title.fnt";
constexpr const char* kSmallWhiteFont = "fonts/kv2_body_small_white.fnt";

// One possible sentence of the summary. showCareerSummary walks the table from top to bottom, so
// moving an entry moves its sentence on the page.
struct SummaryLine {
    int statistic;
    // The least score that is told. Statistic 2 has a minimum of 2, so a score of 1 is left out
    // and a score of 2 is told. No entry has a minimum under 1, so a score of 0 is skipped like a
    // missing one.
    int minimum;
    const char* icon;
};

// The career statistics in the order the summary tells them.
constexpr SummaryLine kSummaryLines[] = {
    {1, 1, "icon_prop_systemsize.png"}, {2, 2, "icon_prop_navigation.png"},  {3, 1, "icon_prop_charisma.png"},
    {4, 1, "icon_prop_population.png"}, {44, 1, "icon_prop_population.png"}, {45, 1, "icon_prop_population.png"},
    {5, 1, "icon_prop_danger.png"},     {6, 2, "icon_prop_starport.png"},    {8, 1, "icon_prop_missions.png"},
    {7, 1, "icon_prop_missions.png"},   {9, 1, "icon_prop_missions.png"},    {10, 1, "icon_prop_influence.png"},
    {13, 2, "icon_prop_intel.png"},     {12, 2, "icon_prop_military.png"},   {14, 2, "icon_prop_systemsize.png"},
    {11, 2, "icon_prop_reward.png"},    {28, 1, "icon_prop_intel.png"},      {49, 1, "icon_prop_intel_science.png"},
    {18, 1, "icon_prop_battle.png"},    {15, 1, "icon_prop_battle.png"},     {22, 1, "icon_prop_battle.png"},
    {23, 1, "icon_prop_battle.png"},    {20, 1, "icon_prop_battle.png"},     {19, 1, "icon_prop_battle.png"},
    {25, 1, "icon_prop_credits.png"},   {26, 1, "icon_prop_morale.png"},     {33, 1, "icon_prop_morale.png"},
    {35, 1, "icon_prop_morale.png"},    {32, 1, "icon_prop_stash.png"},      {30, 1, "icon_prop_stash.png"},
    {29, 1, "icon_prop_seen.png"},      {34, 1, "icon_prop_xeno.png"},       {39, 1, "icon_prop_xeno.png"},
    {40, 1, "icon_prop_xeno.png"},      {41, 1, "icon_prop_xeno.png"},       {31, 1, "icon_prop_xeno.png"},
    {37, 1, "icon_prop_xeno.png"},      {38, 1, "icon_prop_xeno.png"},
};

}  // namespace memorial

// Returns an autoreleased screen, or null when init fails. A caller that wants to keep the screen
// has to retain it or add it to a parent.
KVStatusGameOver* KVStatusGameOver::create(int gameId)
{
    auto* screen = new KVStatusGameOver();
    if (!screen->init(gameId)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

void KVStatusGameOver::registerMaker()
{
    // Callers that make the memorial through KVMemorialMaker need not know this class. The result
    // can be null, as create's can.
    KVMemorialMaker::setFactory([](int gameId) -> sg::SGNode* { return KVStatusGameOver::create(gameId); });
}

// Gives back the reference that setSpineManager took. The page layer needs no release here,
// because this class does not retain it.
KVStatusGameOver::~KVStatusGameOver() { SG_SAFE_RELEASE(spineManager); }

void KVStatusGameOver::setSpineManager(KVSpineManager* manager)
{
    // The new manager is retained before the old one is released. In the other order, passing in
    // the manager already held could destroy it between the two steps.
    SG_SAFE_RETAIN(manager);
    SG_SAFE_RELEASE(spineManager);
    spineManager = manager;
}

// Returns true when the save was found and its game data read without a SQLite error. On false,
// either missingSave or careerUnread may hold the reason, and tellCannotOpen picks its words from
// them.
bool KVStatusGameOver::openCareer()
{
    // A career that cannot be read is told on the page; the player still
    // leaves by Back.
    try {
        if (!openActiveGameIfSaved()) {
            sg::SGLog("The memorial's career has no save to read");
            // Without an active game the id is 0 and missingSave stays empty, so the page shows
            // the general message alone and no path.
            const int id = getActiveGame() != nullptr ? getActiveGame()->getId() : 0;
            missingSave = id > 0 ? "The captain's save " + CCGGameDb::gameDatabasePath(id) + " is not there." : "";
            return false;
        }
        CppSQLite3DB& db = *getGameDb()->getDb();
        // SQLite refuses a begin inside a running transaction, so one is started only while the
        // connection is in autocommit mode. The reads of the pages then fall inside that
        // transaction.
        if (db.isAutoCommit()) {
            db.execDML("begin transaction;");
        }
        // A null result is accepted: the career still counts as open, and the pages read their own
        // rows.
        KV2GameDataModel* data = gamedb::readGameDataModel2(*getGameDb(), 1);
        if (data != nullptr) {
            // Retained before the earlier data is released, so the exchange also holds if both
            // pointers are the same object.
            data->retain();
        }
        if (getGameData() != nullptr) {
            getGameData()->release();
        }
        setGameData(data);
        return true;
    } catch (const CppSQLite3Exception& e) {
        sg::SGLog("The memorial's career could not be opened: %s", e.errorMessage());
        // Kept as text because no page exists yet: init creates the page layer after this call,
        // and tellCannotOpen shows the text there.
        careerUnread = unreadText("career", e);
        return false;
    }
}

// Fails only when the base layer does. A career that cannot be read still gives a complete screen
// with its tabs and Back button.
bool KVStatusGameOver::init(int /*gameId*/)
{
    if (!KVLayer::init()) {
        return false;
    }
    const SGSize size = getContentSize();
    const float width = size.width;
    const float height = size.height;
    // Loaded ahead of the createWithSpriteFrameName calls below, which look their frames up in
    // this cache by name.
    sg::SGSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheets/statusbatch.plist");
    careerOpen = openCareer();
    // The manager has to be in place before buildCaptainFigure, which uses it without a null
    // check. setSpineManager keeps it alive after the autorelease pool lets go.
    setSpineManager(KVSpineManager::create());

    if (sg::SGSprite* backdrop = sg::SGSprite::create("tiles/Blue-planet-and-interior.jpg")) {
        const SGSize image = backdrop->getContentSize();
        // A window wider than the picture scales it by width alone. Otherwise the larger ratio is
        // taken, so that neither direction is left bare. A 2000 by 1000 picture in a 1600 by 900
        // window has the ratios 0.8 and 0.9; 0.9 makes it 1800 by 900, while 0.8 would leave 100
        // points of height uncovered.
        float scale = width / image.width;
        if (width <= image.width) {
            scale = std::max(width / image.width, height / image.height);
        }
        backdrop->setScale(scale);
        backdrop->setPosition(SGPoint(width / 2.0f, height / 2.0f));
        addChild(backdrop, 0);
    }
    addMenuBorders(size, this);

    sg::SGMenuItemSprite* back = createButton("btn_floating_back", this, menu_selector(KVStatusGameOver::onBack));
    sg::SGMenu* backMenu = sg::SGMenu::create(back, nullptr);
    backMenu->alignItemsVertically();
    backMenu->setPosition(SGPoint(width - 135.0f, height - 30.0f));
    addChild(backMenu, 1);

    auto* frame = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_frame_base.png");
    // At a width of 1600 the frame is 800 wide and starts at x 780. pageWidth gives the text 720
    // of that, so a change to one of the two usually needs a change to the other.
    frame->setContentSize(SGSize(width / 2.0f, height - 90.0f));
    frame->setAnchorPoint(SGPoint(0.0f, 0.0f));
    frame->setPosition(SGPoint(width / 2.0f - 20.0f, 40.0f));
    addChild(frame, 0);

    // Made once and reused by all three pages. It has to exist before showCareerSummary, since
    // beginPage empties it without checking for null.
    page = sg::SGLayer::create();
    page->setAnchorPoint(SGPoint(0.0f, 0.0f));
    showCareerSummary();

    auto* figureBack = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg7.png");
    figureBack->setContentSize(SGSize(width / 4.0f, 820.0f));
    figureBack->setPosition(SGPoint(width / 4.0f, height / 2.0f));
    addChild(figureBack, 0);
    const std::string looks =
        careerOpen && getActiveGame() != nullptr ? getActiveGame()->getGame_setup1() : std::string();
    // The screen goes without a figure when none can be built. At z 2 the figure stands in front
    // of its background panel, which is at 0.
    if (spine::SkeletonAnimation* figure = buildCaptainFigure(looks)) {
        figure->setAnchorPoint(SGPoint(0.5f, 0.0f));
        figure->setPosition(SGPoint(width / 4.0f, height / 5.0f));
        figure->setTag(kFigureTag);
        addChild(figure, 2);
    }

    sg::SGArray* tabs = sg::SGArray::create();
    for (auto [frameName, handler] :
         {std::pair{"ui_table6_tab_clog_normal", menu_selector(KVStatusGameOver::onTabCaptainsLog)},
          std::pair{"ui_table6_tab_scores_normal", menu_selector(KVStatusGameOver::onTabScores)},
          std::pair{"ui_table6_tab_awards_normal", menu_selector(KVStatusGameOver::onTabAwards)}}) {
        // A button that could not be made is left out of the array, so the alignment below spaces
        // just the tabs that exist.
        if (sg::SGMenuItemSprite* tab = createImageButton(frameName, this, handler, -1, true)) {
            tabs->addObject(tab);
        }
    }
    sg::SGMenu* tabMenu = sg::SGMenu::createWithArray(tabs);
    tabMenu->alignItemsHorizontally();
    tabMenu->setPosition(SGPoint(0.75f * width + 8.0f, 35.0f));
    addChild(tabMenu, 1);

    playGameOverMusic();
    return true;
}

void KVStatusGameOver::onEnterTransitionDidFinish()
{
    // Keys are taken from here until onExitTransitionDidStart, so none act while the screen fades
    // in or out.
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
}

void KVStatusGameOver::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVStatusGameOver::onBack(sg::SGObject* /*sender*/)
{
    // Input goes off first, so that a second press during the fade does not start another change
    // of scene.
    setInputEnabled(false);
    sg::SGScene* scene = sg::SGScene::create();
    if (sg::SGLayer* menu = createMainMenuScreen()) {
        scene->addChild(menu);
    }
    // The scene is replaced, not pushed, so the memorial does not stay on the stack under the
    // menu.
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(memorial::kBackFade, scene));
}

void KVStatusGameOver::onTabCaptainsLog(sg::SGObject* /*sender*/) { showCaptainsLog(); }

void KVStatusGameOver::onTabScores(sg::SGObject* /*sender*/) { showCareerSummary(); }

void KVStatusGameOver::onTabAwards(sg::SGObject* /*sender*/) { showAwards(); }

// ---- Figure ----

float KVStatusGameOver::figureScale(float width, int outfit)
{
    // Up to a width of 1560 the scale is 1. Above that it grows with the width and stops at 1.25:
    // a width of 1716 gives 1.1, and from 1950 on it stays at 1.25.
    float scale = 1.0f;
    if (width > 1560.0f) {
        scale = std::min(width / 1560.0f, 1.25f);
    }
    // Outfits numbered 100 and up are drawn at 92 percent of that size, so at a width of 1950 the
    // result is 1.25 times 0.92, which is 1.15.
    return outfit >= 100 ? scale * 0.92f : scale;
}

const char* KVStatusGameOver::standAnimation(int stance)
{
    // A stance without a case of its own, such as 1 or 3, falls back to the sabre stand. The
    // returned names are handed to setAnimation as they are.
    switch (stance) {
    case 2: return "Stand weapon_lmg";
    case 4: return "Stand weapon_sniper";
    case 5: return "Stand weapon_snubber";
    default: return "Stand weapon_blade_sabre";
    }
}

spine::SkeletonAnimation* KVStatusGameOver::buildCaptainFigure(const std::string& appearance)
{
    const KVCaptainLooks looks = parseCaptainLooks(appearance);
    const auto& n = looks.numbers;
    // The numbers are not passed in index order: after 0 and 1 come 5, 2, 4 and 3. They share one
    // type, so a swapped pair would compile and show up just as a wrong figure.
    spine::SkeletonAnimation* figure =
        spineManager->characterSkeletonFor(1, n[0], n[1], n[5], n[2], n[4], n[3], looks.weapon1, looks.weapon2);
    if (figure == nullptr) {
        return nullptr;
    }
    // A captain whose looks say not shown still gets a figure, but an invisible one. Null is
    // returned solely when the skeleton could not be made.
    figure->setVisible(looks.shown);
    const float scale = figureScale(getContentSize().width, looks.outfit());
    // The negative x scale mirrors the figure. Code that reads the x scale back gets a negative
    // number.
    figure->setScaleX(-scale);
    figure->setScaleY(scale);
    figure->setAnimation(0, standAnimation(looks.stance()), true);
    return figure;
}

// ---- Pages ----

int KVStatusGameOver::pageWidth() { return static_cast<int>(getContentSize().width / 2.0f - 80.0f); }

// Returns a layout that is not yet attached to anything and is autoreleased. The caller has to
// finish with endPage in the same pass, on its early returns too, or the layout is lost and the
// page stays empty.
KVELinearLayer* KVStatusGameOver::beginPage(const std::string& title)
{
    page->removeAllChildrenWithCleanup(true);
    KVELinearLayer* layout = KVELinearLayer::create();
    layout->setSpacing(10);
    layout->addNode(createTextBlock(title.c_str(), static_cast<float>(pageWidth()), -1, memorial::kTitleFont, 2, ""));
    return layout;
}

bool KVStatusGameOver::readPage(KVELinearLayer* layout, const char* what, const std::function<void()>& read)
{
    if (careerOpen) {
        try {
            // If the read throws, the assignment inside it does not happen. The caller's pointer
            // stays null, or its map empty, and its loop adds no rows under the message.
            read();
            return true;
        } catch (const CppSQLite3Exception& e) {
            sg::SGLog("The memorial's %s could not be read: %s", what, e.errorMessage());
            layout->addNode(createLabel(unreadText(what, e).c_str(), static_cast<float>(pageWidth()), -1,
                                        memorial::kSmallWhiteFont));
            return false;
        }
    }
    tellCannotOpen(layout);
    return false;
}

std::string KVStatusGameOver::unreadText(const std::string& what, const CppSQLite3Exception& failure)
{
    // The file named by the failure comes first, then the path of the open database. If both are
    // empty, the words about the save are dropped. With what as "awards" and a path, the text
    // begins "The memorial's awards could not be read from the save", followed by the path and the
    // reason in brackets.
    const std::string file = !failure.file().empty() ? failure.file() : getGameDb()->getDatabasePath();
    return "The memorial's " + what + " could not be read" + (file.empty() ? "" : " from the save " + file) + " (" +
           KVESaveRollbackWatch::reasonOf(failure) + "). Press Back to return to the main menu.";
}

void KVStatusGameOver::tellCannotOpen(KVELinearLayer* layout)
{
    // A recorded read error takes the place of the general message. The missing save's path is
    // added below only when there was no such error, so the page does not give two different
    // reasons.
    const char* text = careerUnread.empty() ? kCannotOpen : careerUnread.c_str();
    layout->addNode(createLabel(text, static_cast<float>(pageWidth()), -1, memorial::kSmallWhiteFont));
    if (careerUnread.empty() && !missingSave.empty()) {
        layout->addNode(createLabel(missingSave.c_str(), static_cast<float>(pageWidth()), -1, memorial::kSmallWhiteFont));
    }
}

void KVStatusGameOver::endPage(KVELinearLayer* layout)
{
    // Measured here because the height is known only when the last row is in. Rows added to the
    // layout after endPage would not count towards the scrolling.
    const float height = static_cast<float>(layout->getTotalHeight());
    page->addChild(layout);
    // The page gets its size before it is handed to the scroll view, so that the view works with
    // the full height.
    page->setContentSize(SGSize(static_cast<float>(pageWidth()), height));
    setScrollContent(page, getContentSize());
    // The y axis points up, so the top of the page is at its full height. A page 1200 points high
    // puts the layout at y 1200, and the rows run down from there.
    layout->setPosition(SGPoint(getContentSize().width / 2.0f + 10.0f, height));
}

void KVStatusGameOver::showCareerSummary()
{
    // Without an active game, or with an id of 0, the title reads "The Captain is dead!".
    const std::string name =
        getActiveGame() != nullptr && getActiveGame()->getId() > 0 ? getActiveGame()->getGame_title() : "The Captain";
    KVELinearLayer* layout = beginPage(name + " is dead!");
    const float width = static_cast<float>(pageWidth());
    // Emptied before any early return, so getScores does not go on giving the figures of an
    // earlier reading when this one fails.
    scores.clear();
    // readPage would give the same message, but leaving here keeps the introduction and the Career
    // Summary heading off a page that has nothing to summarise.
    if (!careerOpen) {
        tellCannotOpen(layout);
        endPage(layout);
        return;
    }
    layout->addNode(createLabel("This character has been defeated and cannot be played. This screen is provided so "
                                "you can review your accomplishments and awards.",
                                width, -1, memorial::kSmallWhiteFont));
    layout->addNode(createLabel("", getContentSize().width / 2.0f, -1, memorial::kTitleFont));
    layout->addNode(createTextBlock("Career Summary", width, -1, memorial::kTitleFont, 2, ""));
    if (!readPage(layout, "career statistics", [this] { scores = gamedb::readCareerScores(*getGameDb()); })) {
        endPage(layout);
        return;
    }
    for (const memorial::SummaryLine& line : memorial::kSummaryLines) {
        auto found = scores.find(line.statistic);
        // A statistic missing from the map and one below its minimum are both passed over, so the
        // page has no line for things the captain did not do.
        if (found == scores.end() || found->second < line.minimum) {
            continue;
        }
        layout->addNode(createTextBlock(careerSummarySentence(line.statistic, found->second), width, -1,
                                        memorial::kSmallWhiteFont, 3, line.icon));
    }
    endPage(layout);
}

std::string KVStatusGameOver::awardDate(int turnCreated) { return turnCreated > 0 ? formatGameDate(turnCreated) : ""; }

// Builds one row for the log or the awards page. A non-empty description makes it a two-line award
// row. The log passes an empty one, and an award without goal text would be laid out as a log row
// too.
sg::SGNode* KVStatusGameOver::makeRow(const std::string& icon, const std::string& date, const std::string& text,
                                      const std::string& description)
{
    // At a width of 1600 the row is 740 wide and the text may take 540 from x 66, ending at 606.
    // The date ends at 710, ten points inside pageWidth, which leaves it 104 points before it
    // touches the longest text.
    const float width = getContentSize().width;
    const float rowWidth = width / 2.0f - 60.0f;
    const float textWidth = width / 2.0f - 260.0f;
    const bool award = !description.empty();
    const float middle = award ? 45.0f : 48.0f;
    auto* row = sg::extension::SGScale9Sprite::createWithSpriteFrameName("textarea_bg3.png");
    row->setContentSize(SGSize(rowWidth, 95.0f));
    if (sg::SGSprite* sprite = sg::SGSprite::createWithSpriteFrameName(icon.c_str())) {
        sprite->setAnchorPoint(SGPoint(0.0f, 0.5f));
        sprite->setPosition(SGPoint(16.0f, middle));
        sprite->setTag(memorial::kIconTag);
        row->addChild(sprite);
    }
    sg::SGLabelBMFont* dateLabel = createLabel(date.c_str(), -1.0f, memorial::kDateTag, "fonts/kv2_body_yellow.fnt");
    // Anchored at its right edge, so that dates of different lengths line up at the same x.
    dateLabel->setAnchorPoint(SGPoint(1.0f, 0.5f));
    dateLabel->setPosition(SGPoint(static_cast<float>(pageWidth()) - 10.0f, middle));
    row->addChild(dateLabel);
    sg::SGLabelBMFont* main = createBodyLabel(text.c_str(), textWidth, memorial::kTextTag);
    main->setAnchorPoint(SGPoint(0.0f, 0.5f));
    main->setPosition(SGPoint(66.0f, award ? 60.0f : 48.0f));
    row->addChild(main);
    if (award) {
        sg::SGLabelBMFont* about =
            createLabel(description.c_str(), textWidth, memorial::kDescriptionTag, memorial::kSmallWhiteFont);
        about->setAnchorPoint(SGPoint(0.0f, 0.5f));
        about->setPosition(SGPoint(66.0f, 30.0f));
        row->addChild(about);
    }
    return row;
}

void KVStatusGameOver::showCaptainsLog()
{
    KVELinearLayer* layout = beginPage("Captain's Log");
    sg::SGArray* entries = nullptr;
    // The result is not needed: on failure entries stays null, which ends the loop below before it
    // starts. Capturing by reference works because readPage runs the function before it returns.
    readPage(layout, "captain's log", [&] { entries = gamedb::readCaptainsLogs(*getGameDb()); });
    for (unsigned i = 0; entries != nullptr && i < entries->count(); ++i) {
        auto* entry = dynamic_cast<KVECaptainsLogModel*>(entries->objectAtIndex(i));
        if (entry == nullptr) {
            continue;
        }
        layout->addNode(makeRow(logEntryTypeIcon(entry->getEntryTypeId()), formatGameDate(entry->getGameTurn()),
                                entry->getLogEntry(), ""));
    }
    endPage(layout);
}

void KVStatusGameOver::showAwards()
{
    KVELinearLayer* layout = beginPage("Awards");
    sg::SGDictionary* awards = nullptr;
    readPage(layout, "awards", [&] { awards = gamedb::readCharacterAwardsDict(*getGameDb()); });
    // The dictionary is keyed by award type, so asking for the types in turn lists the awards by
    // number and not by the date they were earned. A type without an entry gives null, which the
    // check below skips.
    for (int type = 1; awards != nullptr && type <= memorial::kHighestAward; ++type) {
        auto* award = dynamic_cast<KVECharacterAwardModel*>(awards->objectForKey(type));
        if (award == nullptr) {
            continue;
        }
        layout->addNode(makeRow("icon_prop_unlock.png", awardDate(award->getTurnCreated()), awardName(type),
                                KVEShipsLogModel::awardGoalText(type)));
    }
    endPage(layout);
}
