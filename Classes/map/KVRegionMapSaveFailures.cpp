// The failure path of the running game's save: a write refused for a full
// disk or a folder that takes no writes, a step the save undid, a save that
// lost its open transaction. Each is taken here, told in a box with the
// save's reason, and the game either made again from what its save holds,
// returned to its last checkpoint, or stopped with the folder's box.

#include <algorithm>
#include <deque>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "actions/SGScheduler.h"
#include "base/SGArray.h"
#include "db/DbFiles.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KVESavepoint.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Exception.h"
#include <sqlite3.h>
#include "base/SGCallbackFailure.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudEventList.h"
#include "hud/KVRegionMapHudEverywhere.h"
#include "input/SGTouchDispatcher.h"
#include "map/KVRegionMapHud.h"
#include "map/KVRegionMapScene.h"
#include "map/KVRegionMapTurns.h"
#include "map/KVSaveFailureTaker.h"
#include "models/crew/KVERetainedMember.h"
#include "models/profile/KVECoreDataModel.h"
#include "nodes/SGTransitionScene.h"
#include "services/KVCaptainFiles.h"
#include "services/KVMenuScreens.h"
#include "services/KVRefusalWords.h"
#include "state/KVMapShipSprite.h"
#include "turn/KVTurnProcessing.h"
#include "turn/KVTurnProcessor.h"
#include "turn/KVTurnStoryProcessor.h"
std::string KVRegionMapScene::s_noticeOnEntry;
std::string KVRegionMapScene::s_leaveNotice;

namespace {

using refusalwords::couldNotBeReadOrWritten;
using refusalwords::Whose;

// What kind of failure it is, as the save's takers tell them apart.
enum class Kind { DiskFull, FolderUnwritable, Other };

struct FileFailure {
    Whose whose = Whose::Unknown;
    Kind kind = Kind::Other;
    // The file as the connection that met the failure opened it.
    std::string file;
};

// Every taker of a failure asks here first: the file decides whose failure
// it is, in every state of the game, and only then its kind.
FileFailure classifyInPlay(const std::exception& failure, CCGGameDb* saveDb, KV2CoreDb* profileDb)
{
    const refusalwords::FileFailure whose =
        refusalwords::classify(failure, saveDb != nullptr ? saveDb->getDb() : nullptr,
                               profileDb != nullptr ? profileDb->getDb() : nullptr);
    FileFailure met{whose.whose, Kind::Other, whose.file};
    if (const auto* error = dynamic_cast<const CppSQLite3Exception*>(&failure)) {
        met.kind = dbfiles::isDiskFull(*error)           ? Kind::DiskFull
                   : dbfiles::isFolderUnwritable(*error) ? Kind::FolderUnwritable
                                                         : Kind::Other;
    }
    return met;
}

// The save as the last return to its checkpoint left it on disk: while it
// is unchanged, nothing of the game brought back has been written since.
struct SaveOnDisk {
    std::string path;
    std::filesystem::file_time_type written;
    bool operator==(const SaveOnDisk&) const = default;
};

std::optional<SaveOnDisk> s_returnedTo;

std::optional<SaveOnDisk> saveOnDisk(const std::string& path)
{
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) {
        return std::nullopt;
    }
    return SaveOnDisk{path, written};
}

}  // namespace

bool KVRegionMapScene::takeFullDisk(const std::exception& failure)
{
    const auto* error = dynamic_cast<const CppSQLite3Exception*>(&failure);
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    KVECoreDataModel* game = getActiveGame();
    // The running game's map takes the failure wherever it was met: on the
    // map itself, while it enters, or on a screen laid over it; the
    // profile's is never the save's, whatever its kind.
    const FileFailure met = classifyInPlay(failure, m_db, getCoreDb());
    const bool unwritable = met.kind == Kind::FolderUnwritable;
    if (error == nullptr || met.whose == Whose::Profile || met.kind == Kind::Other ||
        KVRegionMap::runningGame() != this || save == nullptr || !save->isOpen() || game == nullptr ||
        game->getId() <= 0) {
        return false;
    }
    if (m_reloadGameId > 0 || !m_folderNotice.empty()) {
        // Already on its way back to the checkpoint, or stopped: nothing more
        // to undo.
        return true;
    }
    if (unwritable) {
        sg::SGLog("A write of the running game found its folder taking no writes: %s", failure.what());
        stopForUnwritableFolder(m_db->getDatabasePath(), dbfiles::refusalOf(*error));
        return true;
    }
    sg::SGLog("A write of the running game found the disk full: %s; the game returns to its last checkpoint.",
              failure.what());
    returnToCheckpoint(game->getId());
    return true;
}

namespace {

// The screen drawn on top of the node: the first screen met down its last
// visible branch (a screen's own panels are not screens of their own, nor
// are the HUD's bar and event list laid over one, which redraw their rows
// and would take a notice with them).
KVLayer* topScreenOf(sg::SGNode* node)
{
    sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
    for (unsigned i = children != nullptr ? children->count() : 0; i-- > 0;) {
        auto* child = static_cast<sg::SGNode*>(children->objectAtIndex(i));
        if (!child->isVisible() || dynamic_cast<KVHudEventList*>(child) != nullptr ||
            dynamic_cast<KVRegionMapHudEverywhere*>(child) != nullptr) {
            continue;
        }
        if (auto* screen = dynamic_cast<KVLayer*>(child)) {
            return screen;
        }
        if (KVLayer* inner = topScreenOf(child)) {
            return inner;
        }
    }
    return nullptr;
}

// The scene the player sees next: the one a transition brings in, or the
// one coming at the end of this frame, else the running one.
sg::SGScene* sceneShownNext()
{
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    sg::SGScene* shown = director->getNextScene() != nullptr ? director->getNextScene() : director->getRunningScene();
    if (auto* transition = dynamic_cast<sg::SGTransitionScene*>(shown)) {
        shown = transition->getInScene();
    }
    return shown;
}

}  // namespace

bool KVRegionMapScene::takeUndoneStep(const std::exception& failure)
{
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    // Asked first, so that a full disk taken above leaves nothing behind.
    const bool undone = save != nullptr && KVESaveRollbackWatch::takeUndoneFailure(*save);
    if (save == nullptr || KVRegionMap::runningGame() != this || !save->isOpen() || m_reloadGameId > 0 ||
        !m_folderNotice.empty() || classifyInPlay(failure, m_db, getCoreDb()).whose == Whose::Profile) {
        return false;
    }
    if (m_remakePending) {
        // On its way to being made again, the game drops whatever of the old
        // play fails now (a step the hold refused included); the failure
        // that undid the step is the one the player is told of.
        sg::SGLog("A step of the running game failed and was undone: %s", failure.what());
        if (undone) {
            m_remakeReason = KVESaveRollbackWatch::reasonOf(failure);
        }
        return true;
    }
    if (!undone) {
        return false;
    }
    const std::string reason = KVESaveRollbackWatch::reasonOf(failure);
    sg::SGLog("A step of the running game failed and was undone: %s", failure.what());
    // A map not in play has no game to make again: the reason is told on
    // the screen the player sees next (a screen leaving as the step fails,
    // the hub taking off, gives way to the one it leaves for).
    sg::SGScene* shown = sceneShownNext();
    KVLayer* screen = topScreenOf(shown);
    if (screen == nullptr) {
        screen = this;
    }
    screen->showRefusalBox(kUndoneStepTitle, kUndoneStepText + reason);
    return true;
}

bool KVRegionMapScene::takeProfileFailure(const std::exception& failure)
{
    const FileFailure met = classifyInPlay(failure, m_db, getCoreDb());
    if (met.whose != Whose::Profile || KVRegionMap::runningGame() != this) {
        return false;
    }
    // A step of the save the failure undid on its way is the game made
    // again's to tell; the mark is the failure's, and goes with it.
    if (CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr) {
        KVESaveRollbackWatch::takeUndoneFailure(*save);
    }
    const std::string reason = KVESaveRollbackWatch::reasonOf(failure);
    sg::SGLog("A failure of the profile reached the running game: %s; the game goes on as its save holds it",
              failure.what());
    // A game on its way to being made again, back to its checkpoint or
    // stopped keeps its screens as they are: the notice waits for the game
    // that can tell it.
    if (playsOn()) {
        if (KVLayer* screen = topScreenOf(sceneShownNext())) {
            screen->setInputEnabled(true);
        }
    }
    // Stopped for its folder, the game goes on no further.
    tellProfileRefused(couldNotBeReadOrWritten(Whose::Profile, met.file,
                                               reason.empty() ? std::string("the profile met an error") : reason) +
                       (m_folderNotice.empty() ? " The game goes on as its save holds it; the list" : " The list") +
                       " of saved captains reads it from the save.");
    return true;
}

bool KVRegionMapScene::takeCaughtFailure(const std::exception& failure)
{
    // A commit another program keeps pending (a slot's copy refused for it)
    // loses nothing: its own box tells it.
    const auto* error = dynamic_cast<const CppSQLite3Exception*>(&failure);
    if (error != nullptr && dbfiles::isKeptOutByALock(*error) && KVRegionMap::runningGame() == this &&
        m_db != nullptr && m_db->commitPending()) {
        commitHeld();
        return true;
    }
    return takeProfileFailure(failure) || takeFullDisk(failure) || takeUndoneStep(failure) || takeLostSave(failure);
}

namespace {

// The box of a commit kept pending, laid over whatever screen is shown: its
// answers go to the game in play, whichever screen it covers.
class KVHeldCommitBox : public KVLayer {
public:
    static KVHeldCommitBox* create()
    {
        auto* box = new KVHeldCommitBox();
        if (box->init()) {
            box->autorelease();
            return box;
        }
        delete box;
        return nullptr;
    }
    void tell(const std::string& text)
    {
        showModalBox(KVRegionMapScene::kHeldCommitTag, {"btn_retry", "btn_mainmenu", ""},
                     KVRegionMapScene::kHeldCommitTitle, text, "", this);
    }
    // Neither a click beside it nor the back key answers it: each answer
    // decides the play's fate.
    bool boxClosesOnlyByItsButtons(int) const override { return true; }
    void modalBoxClosed(int tag, int answer) override
    {
        auto* game = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
        if (tag != KVRegionMapScene::kHeldCommitTag || game == nullptr) {
            return;
        }
        if (answer == 1) {
            game->retryHeldCommit();
        } else if (answer == 2) {
            game->leaveWithoutHeldCommit();
        }
    }
};

// Above every screen and box of the scene it covers.
constexpr int kHeldCommitBoxZ = 100000;

}  // namespace

std::string KVRegionMapScene::heldCommitText(const std::string& path, const std::string& holder, bool closeHeld)
{
    return "The game could not be saved: " + path + " is held by " +
           (holder.empty() ? std::string("another program") : holder) +
           ". Nothing is lost: what was played waits to be saved, and is saved as soon as that program lets go of "
           "the file. Close it, then press Retry. Main Menu leaves without it: what was played since the game was "
           "last saved is lost." +
           (closeHeld ? std::string(" The window closes once the play is saved; closing it again now leaves without "
                                    "it, and what was played since the game was last saved is lost.")
                      : std::string());
}

bool KVRegionMapScene::letsTheProgramEnd()
{
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    if (std::exchange(m_closeHeld, false)) {
        sg::SGLog("The window was closed again while the play waited to be saved: the program ends without it");
        // Given up as the box said: no later frame commits it on the way out.
        m_playGivenUp = true;
        return true;
    }
    if (save == nullptr || !save->isOpen() || save->isAutoCommit()) {
        return true;
    }
    // The checkpoint the end would make, made now: only a commit another
    // program keeps out holds the close.
    try {
        stopTravel();
        if (!runTurnCheckpoint()) {
            return true;
        }
    } catch (const std::exception& failure) {
        sg::SGLog("The game could not be saved before the program ended: %s", failure.what());
        return true;
    }
    if (!playWaitsToBeSaved()) {
        return true;
    }
    sg::SGLog("The window's close waits for the save's commit, which %s holds",
              m_db->commitHeldBy().empty() ? "another program" : m_db->commitHeldBy().c_str());
    m_closeHeld = true;
    m_heldCommitShown.clear();
    showHeldCommitBox();
    return false;
}

void KVRegionMapScene::commitHeld()
{
    if (m_db == nullptr || !m_db->commitPending()) {
        return;
    }
    // Nothing more is served while the play waits to be saved: the map
    // plays on only once no commit waits (mapPlaysOn), whatever resumes it.
    m_heldCommitSeen = true;
    sg::SGLog("The save's commit waits: %s is held by %s", m_db->getDatabasePath().c_str(),
              m_db->commitHeldBy().empty() ? "another program" : m_db->commitHeldBy().c_str());
}

bool KVRegionMapScene::playWaitsToBeSaved() const { return m_db != nullptr && m_db->commitPending(); }

void KVRegionMapScene::followHeldCommit()
{
    if (m_db == nullptr || m_db->getDb() == nullptr || !m_db->getDb()->isOpen() || !m_db->commitPending()) {
        // Gone by a commit of the game's own (a screen's, on its way), or
        // dropped with the play.
        if (m_heldCommitSeen || m_heldCommitBox != nullptr) {
            if (playsOn() && m_db != nullptr && m_db->getDb() != nullptr && m_db->getDb()->isOpen() &&
                !m_db->getDb()->isAutoCommit()) {
                heldCommitWent();
            } else {
                dropHeldCommitBox();
                m_heldCommitSeen = false;
            }
        }
        return;
    }
    if (m_playGivenUp ||
        dynamic_cast<sg::SGTransitionScene*>(sg::SGDirector::sharedDirector()->getRunningScene()) != nullptr) {
        return;
    }
    if (!tryHeldCommit()) {
        showHeldCommitBox();
    }
}

void KVRegionMapScene::retryHeldCommit()
{
    if (m_db != nullptr && m_db->commitPending() && !tryHeldCommit()) {
        // The press took the box down; it stands again at once.
        m_heldCommitShown.clear();
        showHeldCommitBox();
    }
}

bool KVRegionMapScene::tryHeldCommit()
{
    try {
        if (!m_db->commitSave()) {
            return false;
        }
    } catch (const std::exception& failure) {
        // Refused for another reason: told and taken as any failure of the
        // save's.
        dropHeldCommitBox();
        if (!takeSaveFailure(failure)) {
            sg::SGLog("The commit that waited failed: %s", failure.what());
        }
        return true;
    }
    heldCommitWent();
    return true;
}

void KVRegionMapScene::heldCommitWent()
{
    dropHeldCommitBox();
    sg::SGLog("The save's commit that waited for another program went");
    m_heldCommitSeen = false;
    if (KVTurnProcessor* turns = getTurnProcessor()) {
        turns->heldCommitWent();
    }
    // The close that waited for it is answered now.
    if (std::exchange(m_closeHeld, false)) {
        sg::SGLog("The play is saved: the window's close that waited for it goes on");
        sg::SGDirector::sharedDirector()->end();
    }
}

void KVRegionMapScene::showHeldCommitBox()
{
    sg::SGScene* shown = sceneShownNext();
    const std::string text = heldCommitText(m_db->getDatabasePath(), m_db->commitHeldBy(), m_closeHeld);
    if (m_heldCommitBox != nullptr && m_heldCommitBox->getParent() == shown && m_heldCommitShown == text) {
        return;
    }
    dropHeldCommitBox();
    KVHeldCommitBox* box = shown != nullptr ? KVHeldCommitBox::create() : nullptr;
    if (box == nullptr) {
        return;
    }
    shown->addChild(box, kHeldCommitBoxZ);
    box->tell(text);
    box->retain();
    m_heldCommitBox = box;
    m_heldCommitShown = text;
    // A screen standing still may have turned touches off; the box must
    // answer its press.
    if (sg::SGTouchDispatcher* touch = sg::SGDirector::sharedDirector()->getTouchDispatcher()) {
        touch->setDispatchEvents(true);
    }
}

void KVRegionMapScene::dropHeldCommitBox()
{
    if (m_heldCommitBox == nullptr) {
        return;
    }
    sg::SGNode* box = std::exchange(m_heldCommitBox, nullptr);
    m_heldCommitShown.clear();
    box->removeFromParentAndCleanup(true);
    box->release();
}

void KVRegionMapScene::leaveWithoutHeldCommit()
{
    dropHeldCommitBox();
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    if (save == nullptr || !save->isOpen() || m_reloadGameId > 0 || !m_folderNotice.empty()) {
        return;
    }
    const std::string path = m_db->getDatabasePath();
    const std::string holder = m_db->commitHeldBy().empty() ? "another program" : m_db->commitHeldBy();
    try {
        if (!save->isAutoCommit()) {
            save->execDML("rollback transaction");
        }
    } catch (const std::exception& rollback) {
        sg::SGLog("The save's open transaction could not be rolled back: %s", rollback.what());
    }
    KVESaveRollbackWatch::transactionRolledBack(*save);
    sg::SGLog("The player left the game without the play that waited for %s", holder.c_str());
    s_leaveNotice = "What was played since the game was last saved was not kept: " + path + " was held by " +
                    holder + ". The captain's save is as it was then; load the captain again once that program "
                    "has let go of the file.";
    stillTheMap();
    KVECoreDataModel* game = getActiveGame();
    m_reloadGameId = game != nullptr && game->getId() > 0 ? game->getId() : std::max(1, m_db->getSlotNumber());
    schedule(schedule_selector(KVRegionMapScene::leaveForCheckpoint), 0.0f);
    if (!isRunning()) {
        sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
    }
}

bool KVRegionMapScene::takeSaveFailure(const std::exception& failure)
{
    if (takeCaughtFailure(failure)) {
        return true;
    }
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    KVECoreDataModel* game = getActiveGame();
    if (KVRegionMap::runningGame() != this || save == nullptr || !save->isOpen() || game == nullptr ||
        game->getId() <= 0) {
        return false;
    }
    if (m_reloadGameId > 0 || !m_folderNotice.empty() || m_remakePending) {
        // On its way back already: what fails now is the old play's.
        return true;
    }
    sg::SGLog("A failure of the running game's save reached the program's loop: %s", failure.what());
    // A read after a refusal in a folder that takes no writes fails for the
    // folder: its box says so.
    if (save->unwritableFailures() != m_unwritableSeen) {
        m_unwritableSeen = save->unwritableFailures();
        stopForUnwritableFolder(m_db->getDatabasePath(), dbfiles::lastRefusalOf(*save));
        return true;
    }
    const std::string reason = KVESaveRollbackWatch::reasonOf(failure);
    returnToCheckpoint(game->getId(),
                       couldNotBeReadOrWritten(Whose::Save, m_db->getDatabasePath(),
                                               reason.empty() ? std::string("the game met an error") : reason));
    return true;
}

int KVRegionMapScene::refusalsGameId() const { return m_db != nullptr ? m_db->getSlotNumber() : 0; }

void KVRegionMapScene::tellInBox(const std::string& title, const std::string& text)
{
    refusalnotices::keep(refusalsGameId(), {title, text});
}

void KVRegionMapScene::showNotListedNotice()
{
    // Only the game in play tells what waits for it. A map on its way back
    // to its checkpoint, or to being made again, leaves it to the map that
    // takes its place; a map no longer in play, to the main menu.
    const int gameId = refusalsGameId();
    if (KVRegionMap::runningGame() != this || m_reloadGameId > 0 || m_remakePending ||
        !refusalnotices::waitFor(gameId)) {
        return;
    }
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    if (!m_folderNotice.empty()) {
        // Stopped for its folder, the game ends as the folder's box closes:
        // that box comes last, and one open gives way to what waits (it
        // comes back once that is read).
        if (dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()) != nullptr || !isRunning()) {
            return;
        }
        if (getModalTag() == kFolderNoticeTag) {
            dismissModalBox();
            schedule(schedule_selector(KVRegionMapScene::showFolderNotice), 0.0f);
        }
    } else if (!m_undoneNotice.empty() || !s_noticeOnEntry.empty()) {
        // The map loaded again from the checkpoint, or made again from the
        // save, tells them once its own box has been read.
        return;
    }
    sg::SGScene* shown = sceneShownNext();
    // On the map's own scene the box is the map's, on its HUD; a screen of
    // another scene (the orbit laid over the map, the main menu the game
    // quits to) outlives the map or goes without it, and opens the box as
    // its own, answering it itself. A box opens only over none: the next
    // waits until the player has closed the one open.
    const bool onMap = shown == getParent();
    KVLayer* screen = onMap ? this : topScreenOf(shown);
    if (screen == nullptr || screen->getModalLayer() != nullptr) {
        return;
    }
    const std::optional<refusalnotices::Notice> notice = refusalnotices::takeNextFor(gameId);
    sg::SGNode* on = !onMap ? screen : m_mapHud != nullptr ? static_cast<sg::SGNode*>(m_mapHud) : this;
    screen->showModalBox(kNotListedNoticeTag, {"", "", KVLayer::kContinueButton}, notice->title, notice->text, "", on);
    // The map stood still for its folder turned every touch off; the box
    // must answer its press.
    if (!m_folderNotice.empty()) {
        if (sg::SGTouchDispatcher* touch = director->getTouchDispatcher()) {
            touch->setDispatchEvents(true);
        }
    }
}

void KVRegionMapScene::saveUndidStep(const KVESaveRollbackWatch::Undone& step)
{
    // Only the map in play makes its game again: from its first entry to
    // its clean-up, while no failure of the save's file sends it elsewhere.
    if (!m_watchingFullDisk || KVRegionMap::runningGame() != this || m_reloadGameId > 0 || !m_folderNotice.empty()) {
        return;
    }
    if (!m_remakePending) {
        m_remakePending = true;
        m_remakeReason = step.reason;
        m_remakePartKept = step.partKept;
        m_remakeLost = step.transactionLost;
        // Nothing more of this game is served or written: the map made
        // again serves what the save holds.
        pauseMap();
        m_heldSave = m_db != nullptr ? m_db->getDb() : nullptr;
        KVESaveRollbackWatch::holdSteps(m_heldSave, true);
    } else {
        m_remakePartKept = m_remakePartKept || step.partKept;
        m_remakeLost = m_remakeLost || step.transactionLost;
        if (m_remakeReason.empty()) {
            m_remakeReason = step.reason;
        }
    }
}

void KVRegionMapScene::remakeAfterUndoneStep()
{
    if (!m_remakePending) {
        return;
    }
    m_remakePending = false;
    const std::string reason = std::exchange(m_remakeReason, std::string());
    const bool partKept = std::exchange(m_remakePartKept, false);
    const bool lost = std::exchange(m_remakeLost, false);
    KVESaveRollbackWatch::holdSteps(std::exchange(m_heldSave, nullptr), false);
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    if (m_reloadGameId > 0 || !m_folderNotice.empty() || KVRegionMap::runningGame() != this || save == nullptr ||
        !save->isOpen()) {
        return;
    }
    if (lost || save->isAutoCommit()) {
        // The failure ended the save's transaction as well, or a step could
        // not be undone and the transaction went in its place: what was
        // played since the checkpoint is gone, not only the step.
        returnFromLostSave("The save lost what was played since then (" + reason + "): nothing of it was kept.");
        return;
    }
    sg::SGLog("The game is made again from its save after an undone step");
    KVRegionMapScene* again = remakeFromSave();
    sg::SGScene* scene = again != nullptr ? sceneWithHud(again) : nullptr;
    if (scene == nullptr) {
        // Without a map made from the rows, the game goes back to what its
        // file holds.
        KVECoreDataModel* game = getActiveGame();
        if (game != nullptr && game->getId() > 0) {
            returnToCheckpoint(game->getId(), "The game could not be made again after a step the save refused (" +
                                                  reason + ").");
        } else {
            resumeMap();
        }
        return;
    }
    again->m_undoneNotice = std::string(partKept ? KVESaveRollbackWatch::kPartKeptText : kUndoneStepText) +
                            (reason.empty() ? std::string("the game met an error") : reason);
    // Nothing of this map hears or writes again.
    m_rollbackWatch.reset();
    stillTheMap();
    // The screens over the map go with the play they showed; the map's own
    // scene, covered or on its way in or out, lets go once the new one has
    // entered.
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    retainMember(again->m_replacedScene, dynamic_cast<sg::SGScene*>(getParent()));
    director->popToSceneStackLevel(1);
    director->replaceScene(scene);
}

KVRegionMapScene* KVRegionMapScene::remakeFromSave()
{
    auto* map = new KVRegionMapScene();
    const bool ownTurns =
        m_turnLink != nullptr && m_turns == static_cast<KVTurnProcessing*>(&m_turnLink->processor());
    if (ownTurns) {
        map->m_turnLink = std::make_unique<KVRegionMapTurns>(*map);
        m_turnLink->handOwnDataDbTo(*map->m_turnLink);
    }
    handOverTo(*map);
    // The career's row as the profile holds it, as a load reads it.
    try {
        map->rereadActiveCareer();
    } catch (const std::exception& failure) {
        sg::SGLog("The career could not be read again from the profile: %s", failure.what());
    }
    bool made = false;
    try {
        made = map->initWithSave(m_db, m_data, ownTurns ? nullptr : m_turns, m_withTileMap);
    } catch (const std::exception& failure) {
        sg::SGLog("The map could not be made again from the save: %s", failure.what());
    }
    if (!made) {
        sg::SGLog("The map could not be made again from the save: %s", map->m_loadFailure.c_str());
        map->handOverTo(*this);
        if (ownTurns) {
            map->m_turnLink->handOwnDataDbTo(*m_turnLink);
        }
        delete map;
        registerRunningGame();
        return nullptr;
    }
    // The player's volumes, speeds and key bindings, as a load applies them.
    map->applyProfileOptions();
    map->autorelease();
    return map;
}

void KVRegionMapScene::showUndoneNotice()
{
    if (m_undoneNotice.empty()) {
        return;
    }
    const std::string notice = std::exchange(m_undoneNotice, std::string());
    // The queue holds until the box is closed: a fight the save holds, or a
    // story block, would else cover it before it is read.
    pauseMap();
    sg::SGNode* on = m_mapHud != nullptr ? static_cast<sg::SGNode*>(m_mapHud) : this;
    showModalBox(kUndoneStepNoticeTag, {"", "", "btn_continue"}, kUndoneStepTitle, notice, "", on);
    // The map takes touches only after its first second; the box answers
    // its press at once (its own catcher keeps the map below from any).
    if (sg::SGTouchDispatcher* touch = sg::SGDirector::sharedDirector()->getTouchDispatcher()) {
        touch->setDispatchEvents(true);
    }
}

void KVRegionMapScene::checkCaughtFullDisk()
{
    // The mark of a step undone by a failure its screen caught lasts no
    // longer than its frame: no later failure is taken for it.
    if (m_db != nullptr && m_db->getDb() != nullptr) {
        KVESaveRollbackWatch::takeUndoneFailure(*m_db->getDb());
    }
    // A screen caught a write refused by a folder that takes no writes and
    // undid its own step: the play goes on no further than that step could.
    if (CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
        save != nullptr && save->isOpen() && save->unwritableFailures() != m_unwritableSeen) {
        m_unwritableSeen = save->unwritableFailures();
        KVECoreDataModel* game = getActiveGame();
        if (m_reloadGameId <= 0 && m_folderNotice.empty() && KVRegionMap::runningGame() == this && game != nullptr &&
            game->getId() > 0) {
            sg::SGLog("A write of the running game found its folder taking no writes and was undone");
            stopForUnwritableFolder(m_db->getDatabasePath(), dbfiles::lastRefusalOf(*save));
            return;
        }
    }
    // The map keeps its save inside one open transaction from its load to
    // its clean-up. Found out of it, a failure a screen caught (a commit's
    // write refused, an I/O error that made SQLite roll everything back)
    // ended the transaction: what was played since the checkpoint is gone,
    // and the game goes back to it. A step undone on the way is told by the
    // game made again, which finds the same.
    if (CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
        m_watchingFullDisk && !m_remakePending && save != nullptr && save->isOpen() && save->isAutoCommit() &&
        !KVESaveRollbackWatch::stepsHeld(*save) && m_reloadGameId <= 0 && m_folderNotice.empty() &&
        KVRegionMap::runningGame() == this && getActiveGame() != nullptr && getActiveGame()->getId() > 0) {
        const std::string reason = save->lastFailure();
        sg::SGLog("A failure a screen caught ended the save's transaction: %s", reason.c_str());
        returnFromLostSave("The save lost what was played since then (" +
                           (reason.empty() ? std::string("the game met an error") : reason) +
                           "): nothing of it was kept.");
        return;
    }
    // Nothing of the save is read until some connection has met a full disk.
    if (CppSQLite3DB::allDiskFullFailures() == m_allDiskFullsSeen) {
        return;
    }
    m_allDiskFullsSeen = CppSQLite3DB::allDiskFullFailures();
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    if (save == nullptr || !save->isOpen() || save->diskFullFailures() == m_diskFullsSeen) {
        return;
    }
    m_diskFullsSeen = save->diskFullFailures();
    KVECoreDataModel* game = getActiveGame();
    if (m_reloadGameId > 0 || KVRegionMap::runningGame() != this || game == nullptr || game->getId() <= 0) {
        return;
    }
    // A screen caught the failure and undid its own step: the rest of the
    // play since the checkpoint is no surer to reach the disk than that step.
    sg::SGLog("A write of the running game found the disk full and was undone; the game returns to its last "
              "checkpoint.");
    returnToCheckpoint(game->getId());
}

bool KVRegionMapScene::takeLostSave(const std::exception& failure)
{
    const auto* error = dynamic_cast<const CppSQLite3Exception*>(&failure);
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    if (error == nullptr || save == nullptr || !save->isOpen() || !save->isAutoCommit() ||
        KVRegionMap::runningGame() != this || classifyInPlay(failure, m_db, getCoreDb()).whose == Whose::Profile) {
        return false;
    }
    if (m_reloadGameId <= 0 && m_folderNotice.empty()) {
        sg::SGLog("A write of the running game failed and ended the save's transaction: %s", failure.what());
        returnFromLostSave("The save lost what was played since then (" + error->detail() +
                           "): nothing of it was kept.");
    }
    return true;
}

void KVRegionMapScene::returnFromLostSave(const std::string& lost)
{
    CppSQLite3DB* save = m_db != nullptr ? m_db->getDb() : nullptr;
    KVECoreDataModel* game = getActiveGame();
    if (m_reloadGameId > 0 || !m_folderNotice.empty()) {
        return;
    }
    if (save == nullptr || !save->isOpen() || game == nullptr || game->getId() <= 0) {
        // Without a profile's game there is nothing to load it from.
        stillTheMap();
        return;
    }
    // SQLite ends the transaction itself on the failure that lost it: what
    // the save met there is what the player is told.
    if (save->unwritableFailures() != m_unwritableSeen) {
        m_unwritableSeen = save->unwritableFailures();
        stopForUnwritableFolder(m_db->getDatabasePath(), dbfiles::lastRefusalOf(*save));
        return;
    }
    if (save->diskFullFailures() != m_diskFullsSeen) {
        returnToCheckpoint(game->getId());
        return;
    }
    returnToCheckpoint(game->getId(), lost);
}

void KVRegionMapScene::returnToCheckpoint(int gameId, const std::string& reason)
{
    CppSQLite3DB* save = m_db->getDb();
    const std::string path = m_db->getDatabasePath();
    m_diskFullsSeen = save->diskFullFailures();
    // Dropped at once: a commit later in this frame must not make part of
    // the failed play permanent.
    try {
        if (!save->isAutoCommit()) {
            save->execDML("rollback transaction");
        }
    } catch (const std::exception& rollback) {
        sg::SGLog("The save's open transaction could not be rolled back: %s", rollback.what());
    }
    // A game loaded again from its checkpoint that meets the full disk before
    // any of it has reached the disk (or before its map has even shown the
    // notice) cannot go on: the player is sent to the main menu with it
    // instead of round the loading screen for ever.
    const std::optional<SaveOnDisk> now = saveOnDisk(path);
    const bool reloadedInVain = !s_noticeOnEntry.empty() || (now.has_value() && s_returnedTo == now);
    s_returnedTo = reloadedInVain ? std::nullopt : now;
    // The room asked for: the save may be written whole again.
    const std::string full = reason.empty() ? dbfiles::diskFullNotice(path) : reason;
    s_noticeOnEntry = "The game goes on from its last checkpoint. " + full;
    if (reloadedInVain) {
        s_noticeOnEntry.clear();
        s_leaveNotice = std::string("The game could not go on: it returned to its last checkpoint, and ") +
                        (reason.empty() ? "the disk stayed full. " : "the save lost its play again. ") + full +
                        " Then load the captain again.";
    }
    // Nothing of this map writes again: the save's connection is out of its
    // transaction now, and a write would be permanent at once.
    stillTheMap();
    m_reloadGameId = gameId;
    // Left from a frame of the map's own: covered by screens of its own, the
    // map shows again first (they go now), and nothing of it runs then.
    schedule(schedule_selector(KVRegionMapScene::leaveForCheckpoint), 0.0f);
    if (!isRunning()) {
        sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
    }
}

void KVRegionMapScene::stillTheMap()
{
    if (m_shipFigure != nullptr) {
        stopCourseNodes();
        // A course stopped here has no end of its own to write (its play is
        // dropped), which is where a course marks the figure at rest: a
        // step refused before the figure left its tile (the galaxy's update
        // a travel roll queues) left it flying on the spot.
        m_shipFigure->setMoving(false);
    }
    stopAllActions();
    pauseMap();
    unscheduleUpdate();
    setTouchEnabled(false);
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
}

void KVRegionMapScene::stopForUnwritableFolder(const std::string& path, const dbfiles::FolderRefusal& why)
{
    CppSQLite3DB* save = m_db->getDb();
    // What was played since the checkpoint cannot reach the disk: dropped,
    // so that nothing of it is committed on the way out.
    try {
        if (!save->isAutoCommit()) {
            save->execDML("rollback transaction");
        }
    } catch (const std::exception& rollback) {
        sg::SGLog("The save's open transaction could not be rolled back: %s", rollback.what());
    }
    stillTheMap();
    m_folderNotice = "The game cannot be saved. " + dbfiles::unwritableFolderNotice(path, why) +
                     " The game ends when this box is closed; its last checkpoint is kept.";
    // The screens over the map go with the play they were part of; the box
    // shows on the map once it is the running scene again.
    schedule(schedule_selector(KVRegionMapScene::showFolderNotice), 0.0f);
    if (!isRunning()) {
        sg::SGDirector::sharedDirector()->popToSceneStackLevel(1);
    }
}

void KVRegionMapScene::showFolderNotice(float)
{
    // What the profile refused is told first: the folder's box ends the
    // game as it closes.
    if (dynamic_cast<sg::SGTransitionScene*>(sg::SGDirector::sharedDirector()->getRunningScene()) != nullptr ||
        !isRunning() || getModalLayer() != nullptr || refusalnotices::waitFor(refusalsGameId())) {
        return;
    }
    unschedule(schedule_selector(KVRegionMapScene::showFolderNotice));
    sg::SGNode* on = m_mapHud != nullptr ? static_cast<sg::SGNode*>(m_mapHud) : this;
    showModalBox(kFolderNoticeTag, {"", "", "btn_continue"}, "Not saved", m_folderNotice, "", on);
    // The still map turned every touch off; the box must answer its press
    // (its own catcher keeps the map below from any).
    if (sg::SGTouchDispatcher* touch = sg::SGDirector::sharedDirector()->getTouchDispatcher()) {
        touch->setDispatchEvents(true);
    }
}

void KVRegionMapScene::modalBoxClosed(int tag, int /*answer*/)
{
    if (tag == kFolderNoticeTag) {
        sg::SGDirector::sharedDirector()->end();
        return;
    }
    if (tag == kUndoneStepNoticeTag || tag == kFullDiskNoticeTag) {
        resumeMap();
        return;
    }
    if (tag == kNotListedNoticeTag) {
        if (std::exchange(m_figureNotCountedTold, false)) {
            countFigureAgain();
        }
    }
}

void KVRegionMapScene::leaveForCheckpoint(float)
{
    // The director switches scenes only once a transition has ended.
    if (dynamic_cast<sg::SGTransitionScene*>(sg::SGDirector::sharedDirector()->getRunningScene()) != nullptr) {
        return;
    }
    unschedule(schedule_selector(KVRegionMapScene::leaveForCheckpoint));
    // What the profile refused waits for the game loaded again, or for the
    // main menu the game gives way to.
    if (!s_leaveNotice.empty()) {
        leaveGameForMainMenu({"Not saved", std::exchange(s_leaveNotice, std::string())});
    } else {
        enterGameOnRegionMap(m_reloadGameId);
    }
}

void KVRegionMapScene::showNoticeOnEntry()
{
    if (s_noticeOnEntry.empty()) {
        return;
    }
    const std::string notice = std::exchange(s_noticeOnEntry, std::string());
    // A box the player closes: the notice names a file and the room to free,
    // longer than a passing notice can be read in. It is the map's own box,
    // laid on its HUD, so that the map's keys answer it first (Escape opened
    // the game menu under it), and the queue holds until it is closed.
    pauseMap();
    sg::SGNode* on = m_mapHud != nullptr ? static_cast<sg::SGNode*>(m_mapHud) : this;
    showModalBox(kFullDiskNoticeTag, {"", "", "btn_continue"}, "Not saved", notice, "", on);
}


namespace savefailures {

namespace {

bool isFailureOfTheFiles(const std::exception& failure)
{
    return dynamic_cast<const CppSQLite3Exception*>(&failure) != nullptr ||
           dynamic_cast<const std::filesystem::filesystem_error*>(&failure) != nullptr;
}

// Tells the boxes of what failed outside the game in play on the screen
// shown, one after another, each at the loop's next turn (a failure met as
// a screen is made comes before that screen shows) and once the box open
// there is closed. A notice of the profile's open is told the same way;
// the main menu tells one it finds as it is made in its own box, and one it
// took before this turn is not told again.
class LoopBoxTeller : public sg::SGObject {
public:
    static LoopBoxTeller& shared()
    {
        // Held by the scheduler while it waits; never let go.
        static LoopBoxTeller* teller = new LoopBoxTeller();
        return *teller;
    }
    void tellBox(std::string title, std::string text)
    {
        m_boxes.push_back({std::move(title), std::move(text)});
        waitForTurn();
    }
    void tellProfileNotice()
    {
        m_profileNoticeWaits = true;
        waitForTurn();
    }
    void stopWaiting()
    {
        m_boxes.clear();
        m_profileNoticeWaits = false;
        unschedule();
    }
    void tell(float)
    {
        if (dynamic_cast<sg::SGTransitionScene*>(sg::SGDirector::sharedDirector()->getRunningScene()) != nullptr) {
            return;
        }
        KVLayer* screen = topScreenOf(sceneShownNext());
        if (screen == nullptr || screen->getModalLayer() != nullptr) {
            return;
        }
        if (std::exchange(m_profileNoticeWaits, false)) {
            if (const std::optional<KVDamagedProfile> notice = takeDamagedProfileNotice()) {
                const captainfiles::ProfileNoticeBox box = captainfiles::profileNoticeBox(*notice);
                m_boxes.push_front({box.title, box.text});
            }
        }
        if (!m_boxes.empty()) {
            const Box box = std::move(m_boxes.front());
            m_boxes.pop_front();
            screen->showRefusalBox(box.title, box.text);
        }
        if (m_boxes.empty()) {
            unschedule();
        }
    }

private:
    struct Box {
        std::string title;
        std::string text;
    };
    void waitForTurn()
    {
        if (sg::SGScheduler* scheduler = sg::SGDirector::sharedDirector()->getScheduler()) {
            scheduler->scheduleSelector(schedule_selector(LoopBoxTeller::tell), this, 0.0f, false);
        }
    }
    void unschedule()
    {
        if (sg::SGScheduler* scheduler = sg::SGDirector::sharedDirector()->getScheduler()) {
            scheduler->unscheduleSelector(schedule_selector(LoopBoxTeller::tell), this);
        }
    }
    std::deque<Box> m_boxes;
    bool m_profileNoticeWaits = false;
};

}  // namespace

const char* boxTitleFor(const std::exception& failure)
{
    const auto* error = dynamic_cast<const CppSQLite3Exception*>(&failure);
    if (error == nullptr) {
        return kBoxTitle;
    }
    const int primary = error->errorCode() & 0xff;
    const bool writeRefused = primary == SQLITE_READONLY || primary == SQLITE_FULL ||
                              dbfiles::isRefusedByPermission(error->systemError()) || dbfiles::isDiskFull(*error);
    return writeRefused ? kBoxTitle : kReadBoxTitle;
}

bool takeAtLoop(const std::exception& failure)
{
    if (!isFailureOfTheFiles(failure)) {
        return false;
    }
    if (KVRegionMap* game = KVRegionMap::runningGame(); game != nullptr && game->takeSaveFailure(failure)) {
        return true;
    }
    std::string reason = KVESaveRollbackWatch::reasonOf(failure);
    if (reason.empty()) {
        reason = "the files met an error";
    }
    // Without a screen shown, none can tell it.
    if (topScreenOf(sceneShownNext()) == nullptr) {
        return false;
    }
    sg::SGLog("A failure of the game's files reached the program's loop: %s", failure.what());
    // Outside play as in it, the file the failure met is named, and whose
    // it is.
    const refusalwords::FileFailure met = refusalwords::classify(failure);
    LoopBoxTeller::shared().tellBox(boxTitleFor(failure), met.file.empty() ? kBoxText + reason
                                                                          : couldNotBeReadOrWritten(met.whose, met.file,
                                                                                                    reason));
    return true;
}

namespace {
const int loopTaker = 0;
}  // namespace

void installAtLoop()
{
    sg::SGAddCallbackFailureHandler(&loopTaker, takeAtLoop);
    setDamagedProfileTeller([] { LoopBoxTeller::shared().tellProfileNotice(); });
}

void removeFromLoop()
{
    sg::SGRemoveCallbackFailureHandler(&loopTaker);
    setDamagedProfileTeller({});
    LoopBoxTeller::shared().stopWaiting();
}

}  // namespace savefailures
