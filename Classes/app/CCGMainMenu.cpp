#include "app/CCGMainMenu.h"

#include <algorithm>
#include <ctime>
#include <exception>
#include <map>
#include <optional>

#include "actions/SGDelayTime.h"
#include "actions/SGEaseIn.h"
#include "actions/SGMoveBy.h"
#include "actions/SGRepeatForever.h"
#include "actions/SGSequence.h"
#include "app/CCGOptionsKeybinding.h"
#include "app/CCGOptionsMenu.h"
#include "app/KVStartFilesAhead.h"
#include "menus/SGMenu.h"
#include "services/KVAchievements.h"
#include "services/KVAppConfig.h"
#include "services/KVGraphicsConfig.h"
#include "services/KVLocalStats.h"
#include "services/KVMenuScreens.h"
#include "services/KVRefusalNotices.h"
#include "services/KVSoundEffects.h"
#include "services/NativeInterface.h"
#include "services/KVCaptainFiles.h"
#include "db/CaptainHold.h"
#include "audio/SimpleAudioEngine.h"
#include "base/SGArray.h"
#include "base/SGString.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/DbFiles.h"
#include "db/coredb/KVECoreDb.h"
#include "db/datadb/CCGDataBaseDb.h"
#include "db/datadb/CCGDataDb.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include "director/SGLog.h"
#include "director/SGDirector.h"
#include "director/SGUserDefault.h"
#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "nodes/SGScene.h"
#include "nodes/SGTransitionFade.h"
#include "render/SGTextureCache.h"
#include "rules/KVRules.h"
#include "sprites/SGSprite.h"
#include "ui/KVWindowSpace.h"

namespace {

constexpr const char* kBackdrop = CCGMainMenu::kBackdropPicture;
constexpr const char* kLogo = CCGMainMenu::kLogoPicture;
constexpr float kSceneFade = 0.18f;

const char* const kWikiMessage =
    "This will open the Velmorrans: Drennvale WIKI in your system's default web browser. Proceed?";
const char* const kLoreBookMessage =
    "This will open the Velmorrans: Drennvale Lore Book in your system's default web browser. Proceed?.";

// Whether the menu tells this trouble of a file of the folder: once while it
// stands, by file, and again once it came back after the file was clear.
bool firstTellingOf(const std::string& file, const std::string& trouble)
{
    static std::map<std::string, std::string> told;
    if (trouble.empty()) {
        told.erase(file);
        return false;
    }
    const auto [at, fresh] = told.try_emplace(file, trouble);
    if (!fresh && at->second == trouble) {
        return false;
    }
    at->second = trouble;
    return true;
}

// The settings file's trouble in the player's words; empty when it can be
// used.
std::string settingsFileTrouble()
{
    const std::string standing = sg::SGUserDefault::standingInPlace();
    if (standing.empty()) {
        return "";
    }
    return "The settings file " + sg::SGUserDefault::getXMLFilePath() + " is " + standing +
           ", put where the game keeps a file of its own: take it away. Until then the game starts with its own "
           "window mode, window size and game scale, and Options cannot change them.";
}

}  // namespace

CCGMainMenu* CCGMainMenu::create()
{
    auto* menu = new CCGMainMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

CCGMainMenu::~CCGMainMenu()
{
    sg::SGTextureCache* textures = sg::SGTextureCache::sharedTextureCache();
    textures->removeTextureForKey(kBackdrop);
    textures->removeTextureForKey(kLogo);
}

bool CCGMainMenu::init()
{
    if (!KVLayer::init()) {
        return false;
    }
    seedRandomFromClock();
    setTag(kScreenTag);
    // Back at the menu, no captain is in play: other copies may have it.
    captainhold::releaseCaptainInPlay();
    {
        NativeInterface native;
        native.trackPageView("qv_event_startgame", 0, 0, 0, 0);
    }
    const sg::SGSize size = sg::SGDirector::sharedDirector()->getWinSize();
    if (const std::optional<std::string> failure = openStartFiles()) {
        // Nothing of the menu works without its files: the backdrop and the
        // box that says which file and what to do, then the program ends.
        addFittedSprite(size, this, 1000, kBackdrop);
        showModalBox(kStartFailedTag, {"", "", "btn_continue"}, "Cannot start", *failure, "", this);
        return true;
    }
    KV2CoreDb* core = getCoreDb();

    const float w = size.width;
    const float h = size.height;
    m_menuLayer = sg::SGLayer::create();

    // The backdrop drifts in a closed loop of eight moves.
    addFittedSprite(size, this, 1000, kBackdrop);
    if (sg::SGNode* backdrop = getChildByTag(1000)) {
        backdrop->setScale(backdrop->getScale() + 0.35f);
        const sg::SGPoint moves[] = {{40, -20}, {-20, 40}, {-40, 20}, {20, -40},
                                     {30, -50}, {-20, 40}, {-20, 20}, {10, -10}};
        const float seconds[] = {8, 7, 6, 5, 8, 7, 6, 5};
        sg::SGFiniteTimeAction* loop = nullptr;
        for (int i = 0; i < 8; ++i) {
            sg::SGFiniteTimeAction* step = sg::SGSequence::createWithTwoActions(
                sg::SGEaseIn::create(sg::SGMoveBy::create(seconds[i], moves[i]), 1.0f), sg::SGDelayTime::create(1.2f));
            loop = loop == nullptr ? step : sg::SGSequence::createWithTwoActions(loop, step);
        }
        backdrop->runAction(sg::SGRepeatForever::create(static_cast<sg::SGActionInterval*>(loop)));
    }

    addMenuBorders(size, m_menuLayer);

    // Saves that no profile row names are offered on the Load screen too.
    const bool hasGames = core->countGames() > 0 || !captainfiles::unlistedSaves(core).empty();
    struct Entry {
        const char* base;
        sg::SEL_MenuHandler action;
        const char* title;
        const char* body;
    };
    const Entry entries[] = {
        {"btn_newgame", menu_selector(CCGMainMenu::onNewGame), "New  Game", "Start a new Captain"},
        {"btn_loadgame", menu_selector(CCGMainMenu::onLoadGame), "Load Game", "Resume career of existing Captain"},
        {"btn_mainmenu_unlocks", menu_selector(CCGMainMenu::onUnlocks), "Unlocks", "Combined Record of Achievements"},
        {"btn_options", menu_selector(CCGMainMenu::onOptions), "Options", "User Settings and Volume"},
        {"btn_keybinds", menu_selector(CCGMainMenu::onKeyBinding), "Key Binding", "User customized keys"},
        {"btn_credits", menu_selector(CCGMainMenu::onCredits), "Credits", "Our thanks to the team"},
        {"btn_quit", menu_selector(CCGMainMenu::onQuit), "Quit?", "Exit Velmorrans: Drennvale"},
    };
    sg::SGArray* items = sg::SGArray::createWithCapacity(6);
    for (const Entry& entry : entries) {
        if (entry.action == menu_selector(CCGMainMenu::onLoadGame) && !hasGames) {
            continue;
        }
        if (sg::SGMenuItemSprite* button =
                createButtonWithHover(entry.base, this, entry.action, this, entry.title, entry.body, "")) {
            items->addObject(button);
        }
    }
    m_entryMenu = sg::SGMenu::createWithArray(items);
    m_entryMenu->alignItemsVerticallyWithPadding(15);
    m_entryMenu->setPosition(sg::SGPoint(w / 2, h / 2 - 30));
    m_menuLayer->addChild(m_entryMenu, 5);

    float containerHeight = 0;
    if (auto* container = sg::extension::SGScale9Sprite::createWithSpriteFrameName("ui_mainmenu_container.png",
                                                                                    sg::SGRect(422, 188, 10, 10))) {
        container->setPosition(sg::SGPoint(w / 2, h / 2 - 40));
        const float own = static_cast<float>(static_cast<int>(container->getContentSize().height));
        containerHeight = std::max(own, 65.0f * static_cast<float>(items->count()) + 100.0f);
        container->setContentSize(sg::SGSize(container->getContentSize().width, containerHeight));
        m_menuLayer->addChild(container, 0);
    }

    if (sg::SGSprite* logo = sg::SGSprite::create(kLogo)) {
        logo->setAnchorPoint(sg::SGPoint(0.5f, 0));
        logo->setPosition(sg::SGPoint(w / 2, h / 2 + containerHeight / 2 - 10));
        m_menuLayer->addChild(logo);
    }

    float centreLine = w - 20 - w / 12;
    if (sg::SGSprite* news = sg::SGSprite::createWithSpriteFrameName("ui_overlay_announcement.png")) {
        news->setAnchorPoint(sg::SGPoint(1, 1));
        news->setPosition(sg::SGPoint(w - 20, h - 100));
        news->setScale((w / 6) / news->getContentSize().width);
        centreLine = (w - 20) - news->getScale() * news->getContentSize().width / 2;
        m_menuLayer->addChild(news);
    }

    {
        NativeInterface native;
        m_versionText = native.versionString()->getCString();
    }
    if (sg::SGLabelBMFont* version = createLabel(m_versionText.c_str(), 300, -1, kSmallWhiteFont)) {
        version->setAnchorPoint(sg::SGPoint(0.5f, 0));
        version->setPosition(sg::SGPoint(centreLine, h - 96));
        m_menuLayer->addChild(version, 6);
    }

    sg::SGArray* pages = sg::SGArray::create();
    for (const auto& [frame, action] :
         {std::make_pair("btn_mainmenu_library_normal", menu_selector(CCGMainMenu::onLoreBook)),
          std::make_pair("btn_mainmenu_wiki_normal", menu_selector(CCGMainMenu::onWiki))}) {
        if (sg::SGMenuItemSprite* button = createImageButton(frame, this, action, -1, true)) {
            pages->addObject(button);
        }
    }
    sg::SGMenu* pageMenu = sg::SGMenu::createWithArray(pages);
    pageMenu->setPosition(sg::SGPoint(centreLine, h - 162 - 82));
    pageMenu->alignItemsVerticallyWithPadding(12);
    m_menuLayer->addChild(pageMenu);

    sg::SGArray* socials = sg::SGArray::create();
    for (const auto& [frame, action] :
         {std::make_pair("social_reddit", menu_selector(CCGMainMenu::onReddit)),
          std::make_pair("social_facebook", menu_selector(CCGMainMenu::onFacebook)),
          std::make_pair("social_twitter", menu_selector(CCGMainMenu::onTwitter)),
          std::make_pair("social_discord", menu_selector(CCGMainMenu::onDiscord))}) {
        if (sg::SGMenuItemSprite* button = createImageButton(frame, this, action, -1, true)) {
            button->setScale(0.7f);
            socials->addObject(button);
        }
    }
    sg::SGMenu* socialMenu = sg::SGMenu::createWithArray(socials);
    socialMenu->setPosition(sg::SGPoint(centreLine, h - 162));
    socialMenu->alignItemsHorizontallyWithPadding(12);
    m_menuLayer->addChild(socialMenu);

    addChild(m_menuLayer, 11);
    optionsChanged();
    GraphicsConfig::loadFile("graphicsConfig.json");
    // Every notice left for this menu is told here, one box after another,
    // the running game's first (it says why the player is here): none waits
    // for a later menu, where it would no longer be true.
    if (std::optional<KVMainMenuNotice> notice = takeMainMenuNotice()) {
        m_noticesToCome.push_back({kGameNoticeTag, std::move(notice->title), std::move(notice->text)});
    }
    if (const std::optional<KVDamagedProfile> damaged = takeDamagedProfileNotice()) {
        const captainfiles::ProfileNoticeBox box = captainfiles::profileNoticeBox(*damaged);
        m_noticesToCome.push_back({kDamagedProfileTag, box.title, box.text});
    }
    if (std::optional<std::string> aside = takeProfileJournalAsideNotice()) {
        m_noticesToCome.push_back({kDamagedProfileTag, "Profile's journal moved aside", std::move(*aside)});
    }
    if (!m_profileRefusal.empty()) {
        m_noticesToCome.push_back({kProfileNotUpdatedTag, "Profile not updated",
                                   "The profile's galaxy could not be updated and stays as it was: " +
                                       m_profileRefusal});
    }
    // What stands at the name of a file of the folder that the game cannot
    // then use: told once, in a box that stays.
    const std::string lock = captainhold::lockFileTrouble();
    if (firstTellingOf("captains.lock", lock)) {
        m_noticesToCome.push_back({kFileNoticeTag, "Captains not held", captainhold::notHeldNotice(lock)});
    }
    const std::string settings = settingsFileTrouble();
    if (firstTellingOf("UserDefault.xml", settings)) {
        m_noticesToCome.push_back({kFileNoticeTag, "Settings not kept", settings});
    }
    // The awards and scores a file the game could not read held are lost to
    // the player: told once, as the files above are.
    const std::string achievements = KVLocalStats::shared().troubleOnLoad();
    if (firstTellingOf(KVLocalStats::kFileName, achievements)) {
        m_noticesToCome.push_back({kFileNoticeTag, "Achievements not read", achievements});
    }
    showNextNotice();
    return true;
}

std::optional<std::string> CCGMainMenu::openStartFiles()
{
    // The first menu of the program finds the static data checked while the
    // window opened; the wait comes before any database is used here.
    const std::optional<std::exception_ptr> checkedAhead = KVStartFilesAhead::takeOutcome();
    std::string file = KVECoreDb::profileDatabasePath();
    try {
        openCoreDb();
        try {
            getCoreDb()->refreshDefaultMap();
        } catch (const CppSQLite3Exception& refused) {
            if (dbfiles::isDiskFull(refused) || dbfiles::isFolderUnwritable(refused)) {
                throw;
            }
            // The step is undone whole: the profile keeps its galaxy as it
            // was, the menu opens on it, and the player reads why.
            sg::SGLog("The profile's galaxy could not be updated: %s", refused.what());
            m_profileRefusal = refused.detail().empty() ? std::string(refused.what()) : refused.detail();
        }
        // Opening makes sure the static data database is present, current
        // and whole, every page checked, once the menu opens: the first menu
        // of the program takes the check made as the window opened.
        file = CCGDataBaseDb::dataDatabasePath();
        if (!checkedAhead) {
            CCGDataDb::checkAtStart(CCGDataBaseDb::shippedFilePath());
        } else if (*checkedAhead) {
            std::rethrow_exception(*checkedAhead);
        }
    } catch (const CppSQLite3Exception& failure) {
        // Only a full disk or a folder that takes no writes is the player's to
        // mend; anything else is the program's own fault.
        std::string notice;
        if (dbfiles::isDiskFull(failure)) {
            notice = dbfiles::diskFullNotice(file);
        } else if (dbfiles::isFolderUnwritable(failure)) {
            notice = dbfiles::unwritableFolderNotice(file, dbfiles::refusalOf(failure));
        } else {
            throw;
        }
        sg::SGLog("The game cannot start: %s", failure.what());
        return "The game cannot start. " + notice + " The game ends when this box is closed.";
    }
    return std::nullopt;
}

void CCGMainMenu::update(float)
{
    if (m_entered) {
        m_entered = false;
    }
    // What the profile refused in a game that gave way to the menu, left
    // untold there, is told here once nothing else is.
    if (getModalLayer() == nullptr) {
        showNextNotice();
    }
}

void CCGMainMenu::onEnterTransitionDidFinish()
{
    KVLayer::onEnterTransitionDidFinish();
    setKeyboardEnabled(true);
    setKeypadEnabled(true);
    AchievementsSingleton::getInstance()->requestStats();
    scheduleUpdate();
    m_entered = true;
}

void CCGMainMenu::onExitTransitionDidStart()
{
    KVLayer::onExitTransitionDidStart();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
    unscheduleUpdate();
}

void CCGMainMenu::optionsChanged()
{
    loadOptions(getCoreDb(), 0);
    const int musicSteps = getVolumeSteps(5);
    const int effectSteps = getVolumeSteps(4);
    const bool musicMuted = getOptionValue(2) == 1;
    const bool effectsMuted = getOptionValue(1) == 1;
    sgaudio::SimpleAudioEngine* audio = sgaudio::SimpleAudioEngine::sharedEngine();
    musicVolume = static_cast<float>(musicSteps) / 10.0f;
    audio->setBackgroundMusicVolume(musicVolume);
    effectsVolume = static_cast<float>(effectSteps) / 10.0f;
    audio->setEffectsVolume(effectsVolume);
    effectsOff = effectsMuted;
    musicOff = musicMuted;
    if (musicOff) {
        audio->stopBackgroundMusic(true);
        currentTrack = 0;
    } else {
        preloadMusicTracks();
        playTitleMusic();
    }
}

void CCGMainMenu::optionsClosed()
{
    if (m_menuLayer != nullptr) {
        m_menuLayer->setVisible(true);
    }
    m_overlayOpen = false;
}

bool CCGMainMenu::boxClosesOnlyByItsButtons(int tag) const
{
    // The notice of a game that could not go on comes up as the loading
    // screen ends: a back press or a click the player meant for that screen
    // would close it before it is read. Its Continue closes it; so does a
    // file's, which says what to mend before play.
    return tag == kGameNoticeTag || tag == kFileNoticeTag;
}

void CCGMainMenu::keyBackClicked()
{
    if (boxClosesOnlyByItsButtons(getModalTag())) {
        return;
    }
    // An open confirmation takes the back key as its cancel.
    if (getModalTag() != 0) {
        KVLayer::keyBackClicked();
        return;
    }
    if (m_overlayOpen) {
        optionsClosed();
    }
}

void CCGMainMenu::keyReleased(int keyCode)
{
    if (keyCode == 32 && !m_overlayOpen && !boxClosesOnlyByItsButtons(getModalTag())) {
        onLoadGame(nullptr);
    }
}

void CCGMainMenu::openOverlay(sg::SGNode* overlay)
{
    if (overlay != nullptr) {
        m_overlayOpen = true;
        m_menuLayer->setVisible(false);
        // A menu fitted to a resized window still opens its screens to the
        // window's full size.
        windowspace::addOverHost(this, overlay, kOverlayZOrder);
    }
    setInputEnabled(true);
}

void CCGMainMenu::onNewGame(sg::SGObject*) { startNewGameFrom(this); }

void CCGMainMenu::startNewGameFrom(KVLayer* from)
{
    playSoundEffect(1, false);
    from->setInputEnabled(false);
    sg::SGLayer* screen = createNewGameScreen();
    if (screen == nullptr) {
        // Nothing to go to: the screen stays and takes its presses.
        from->setInputEnabled(true);
        from->showNotice("The new game screen is not available.");
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->replaceScene(sg::SGTransitionFade::create(kSceneFade, scene));
}

void CCGMainMenu::onLoadGame(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    openOverlay(createSavedCaptainsScreen(this));
}

void CCGMainMenu::onUnlocks(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    sg::SGLayer* screen = createUnlocksScreen();
    if (screen == nullptr) {
        setInputEnabled(true);
        showNotice("The unlocks screen is not available.");
        return;
    }
    sg::SGScene* scene = sg::SGScene::create();
    scene->addChild(screen);
    sg::SGDirector::sharedDirector()->pushScene(sg::SGTransitionFade::create(kSceneFade, scene));
}

void CCGMainMenu::onOptions(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    CCGOptionsMenu* options = CCGOptionsMenu::create();
    if (options != nullptr) {
        options->setDelegate(this);
        // Back reaches the screen on top alone: the screen tells the menu.
        options->setNotifyOnBack(true);
    }
    openOverlay(options);
}

void CCGMainMenu::onKeyBinding(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    openOverlay(CCGOptionsKeybinding::create(this));
}

void CCGMainMenu::onCredits(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    openOverlay(createCreditsScreen(this));
}

void CCGMainMenu::onQuit(sg::SGObject*)
{
    playSoundEffect(1, false);
    setInputEnabled(false);
    sg::SGDirector::sharedDirector()->end();
}

void CCGMainMenu::askForPage(int tag, const char* title, const char* message)
{
    showModalBox(tag, {"btn_yes", "btn_cancel", ""}, title, message, "", this);
}

void CCGMainMenu::askForSocialPage(int tag, const char* title, const char* message)
{
    // The social buttons click like the entries; the input stays on, for the
    // box to be answered.
    playSoundEffect(1, false);
    askForPage(tag, title, message);
}

void CCGMainMenu::onTwitter(sg::SGObject*)
{
    askForSocialPage(kTwitterTag, "Open Twitter?",
               "This will open the Velmorrans: Drennvale Twitter in your system's default web browser. Proceed?");
}

void CCGMainMenu::onReddit(sg::SGObject*)
{
    askForSocialPage(kRedditTag, "Open Reddit?",
               "This will open the Velmorrans: Drennvale subreddit in your system's default web browser. Proceed?");
}

void CCGMainMenu::onFacebook(sg::SGObject*)
{
    askForSocialPage(kFacebookTag, "Open Facebook?",
               "This will open the Velmorrans: Drennvale Facebook page in your system's default web browser. "
               "Proceed?");
}

void CCGMainMenu::onDiscord(sg::SGObject*)
{
    askForSocialPage(kDiscordTag, "Open Discord?",
               "This will open the Quilvane Discord server in your system's default web browser. Proceed?");
}

void CCGMainMenu::onWiki(sg::SGObject*) { askForPage(kWikiTag, "Open Wiki?", kWikiMessage); }

void CCGMainMenu::onLoreBook(sg::SGObject*) { askForPage(kLoreBookTag, "Open Lore Book?", kLoreBookMessage); }

std::string CCGMainMenu::pageForTag(int tag)
{
    const KVAppConfig& config = KVAppConfig::shared();
    switch (tag) {
    case kTwitterTag:
        return config.twitterPage;
    case kRedditTag:
        return config.redditPage;
    case kFacebookTag:
        return config.facebookPage;
    case kDiscordTag:
        return config.discordPage;
    case kWikiTag:
        return config.wikiPage;
    case kLoreBookTag:
        return config.loreBookPage;
    default:
        return "";
    }
}

void CCGMainMenu::showNextNotice()
{
    if (m_noticesToCome.empty()) {
        if (std::optional<refusalnotices::Notice> refused = refusalnotices::takeNext()) {
            showModalBox(refusalnotices::kBoxTag, {"", "", kContinueButton}, refused->title, refused->text, "", this);
        }
        return;
    }
    const Notice notice = std::move(m_noticesToCome.front());
    m_noticesToCome.erase(m_noticesToCome.begin());
    showModalBox(notice.tag, {"", "", kContinueButton}, notice.title, notice.text, "", this);
}

void CCGMainMenu::modalBoxClosed(int tag, int answer)
{
    if (tag == kStartFailedTag) {
        sg::SGDirector::sharedDirector()->end();
        return;
    }
    if (tag == kGameNoticeTag || tag == kDamagedProfileTag || tag == kProfileNotUpdatedTag ||
        tag == refusalnotices::kBoxTag || tag == kFileNoticeTag) {
        showNextNotice();
        return;
    }
    if (tag < kTwitterTag || tag > kLoreBookTag || answer != 1) {
        return;
    }
    playSoundEffect(1, false);
    NativeInterface native;
    native.openUrl(pageForTag(tag));
}
