// The career of the play-through played again with one step's write refused
// by the save, as a full disk or a failing write refuses it: the Nth release
// of a step, or the Nth write statement, on the career's save, its slots or
// the profile. The step unwinds and is undone, and the player is told, in
// the save's own words. Once the player has closed the box, what the game
// shows (the screen's lines and buttons, the HUD's figures, the event list,
// the ship's totals and crew pools, the queued map actions, the landing and
// the orbit) is what a fresh load of a copy of the save, taken as the player
// met the refusal and loaded as the player's Load loads it, shows. The career then goes on from
// what the game shows, and some steps later the game is compared with a
// fresh load of its save again.
//
// Or one of the files the save or the profile opens refuses, as the system
// refuses it: the Nth open of the save's, a slot's or the profile's file or
// journal fails (the system's table of open files full, or the folder taking
// no writes), or the Nth write to one fails with an I/O error. The player is
// told in the save's or the system's words, and what the game shows is
// compared with a fresh load in the same way; a game stopped for its folder
// ends once its box is closed, and a fresh load finds its last checkpoint.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Classes/playthrough/HudAgreesWithSave.h"
#include "Classes/playthrough/PlayThroughScript.h"
#include "Classes/zone/ZoneHubPresses.h"
#include "actions/SGActionManager.h"
#include "actions/SGScheduler.h"
#include "app/KVLoadingSceneRegionMap.h"
#include "app/KVMenuManageGames.h"
#include "base/SGHeld.h"
#include "db/KVEBaseDb.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVDamagedProfile.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/KnownPlanets.h"
#include "db/gamedb/CCGGameDbLite.h"
#include "models/profile/KVECoreDataModel.h"
#include "db/sqlite/CppSQLite3DB.h"
#include "db/sqlite/CppSQLite3Writes.h"
#include "host/KVRegionMap.h"
#include "hud/KVHudEventList.h"
#include "map/KVMapActionRunner.h"
#include "map/KVRegionMapScene.h"
#include "map/KVSaveFailureTaker.h"
#include "services/KVActivities.h"
#include "map/KVShipMutiny.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/world/KVEGameContactModel.h"
#include "nodes/SGTransitionScene.h"
#include "offers/KVZoneContactMissionOffer.h"
#include "contacts/KVZoneContactDetails.h"
#include "input/SGTouchDispatcher.h"
#include "extensions/SGControlSlider.h"
#include "base/SGInteger.h"
#include "map/KVGateJump.h"
#include "missionrun/KVZoneMissionRun.h"
#include "orbit/KVWorldOrbit.h"
#include "rules/KVRandom.h"
#include "services/KVMenuScreens.h"
#include "shipcombat/KVCombatRouter.h"
#include "shipcombat/KVCombatShip.h"
#include "shipcombat/KVCombatShipPreamble.h"
#include "state/KVMapShipSprite.h"
#include "story/KVBlockPlayer.h"
#include "story/advice/KVBarkBox.h"
#include "story/cinemas/KVCinema5000Intro.h"
#include "support/SGDrawOrder.h"
#include "support/SGFileFault.h"
#include "support/SGPressRow.h"
#include "support/SGReleaseRefusal.h"
#include "trade/KVZoneExchangeBuy.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGTextWriterWidget.h"
#include "trade/KVZoneExchangeSell.h"
#include "ui/KVLayer.h"
#include "ui/KVLayerCommandList.h"
#include "zone/KVZone.h"

namespace {
std::optional<sgtest::FileFault>& fileFault();
bool& saveLostItsTransaction();
bool isTheSave(sqlite3* db);
}  // namespace

// Every step of a statement the program runs, and every close of a
// connection, goes through the refusal's count: the write it is to refuse
// is turned away as it runs, and a closed connection is counted no more. A
// refused file call that ends the save's open transaction as the statement
// fails is noted.
extern "C" int sqlite3_step(sqlite3_stmt* statement)
{
    static const auto step = reinterpret_cast<int (*)(sqlite3_stmt*)>(dlsym(RTLD_NEXT, "sqlite3_step"));
    sqlite3* db = statement != nullptr ? sqlite3_db_handle(statement) : nullptr;
    const bool open = db != nullptr && sqlite3_get_autocommit(db) == 0;
    const int refused = fileFault().has_value() ? fileFault()->refused() : 0;
    const int rc = sgtest::ReleaseRefusal::stepStatement(statement, step);
    if (open && sqlite3_get_autocommit(db) != 0 && fileFault().has_value() && fileFault()->refused() > refused &&
        isTheSave(db)) {
        saveLostItsTransaction() = true;
    }
    return rc;
}
extern "C" int sqlite3_close(sqlite3* db)
{
    static const auto close = reinterpret_cast<int (*)(sqlite3*)>(dlsym(RTLD_NEXT, "sqlite3_close"));
    sgtest::ReleaseRefusal::forget(db);
    return close(db);
}
extern "C" int sqlite3_close_v2(sqlite3* db)
{
    static const auto close = reinterpret_cast<int (*)(sqlite3*)>(dlsym(RTLD_NEXT, "sqlite3_close_v2"));
    sgtest::ReleaseRefusal::forget(db);
    return close(db);
}

namespace {

namespace fs = std::filesystem;
using sgtest::ReleaseRefusal;

// Counts the releases and the writes of the career's save, its slots and the
// profile, and turns the chosen one away.
ReleaseRefusal& refusal()
{
    static ReleaseRefusal r;
    return r;
}

// The folder the game keeps its files in, ending with '/', and the folder a
// copy of them is loaded from, beside it.
std::string liveFolder()
{
    const char* folder = std::getenv("SG_WRITABLE_DIR");
    std::string path = folder != nullptr ? folder : "";
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}
std::string copyFolder()
{
    const std::string live = liveFolder();
    return live.substr(0, live.size() - 1) + "-fresh-load/";
}

// The connection sets its own authorizer once it is open: the watch goes on
// as its first statement runs, after that.
int watchFromFirstStatement(unsigned, void*, void* statement, void*)
{
    sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement));
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    refusal().watch(db);
    return 0;
}

int watchSave(sqlite3* db, char**, const sqlite3_api_routines*)
{
    ReleaseRefusal::forget(db);
    // The save and its slots, and the profile that lists the captains; the
    // copies loaded to compare with are not the career's.
    const char* file = sqlite3_db_filename(db, "main");
    const fs::path path = file != nullptr ? fs::path(file) : fs::path();
    const std::string name = path.filename().string();
    const std::string folder = path.parent_path().string() + "/";
    if ((name.rfind("game_", 0) == 0 || name == "core.db") && folder != copyFolder()) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &watchFromFirstStatement, nullptr);
    }
    return SQLITE_OK;
}

// The ways a file of the save or the profile refuses: its open fails as
// the system's table of open files is full, its open for writing is refused
// as in a folder (or of a file) that takes no writes, or a write to it fails
// with an I/O error, the journal's or the database's own, or the
// database's only (as a commit, or a full cache, writes its pages). Each
// with the words SQLite and the system give it, one of which the player is
// told.
struct FileRefusal {
    const char* kind;
    bool onOpen;
    int error;
    // Whether the journals' calls are counted with the databases'.
    bool withJournals;
    const char* savesWords;
    const char* systemWords;
    // Whether only the profile's files are counted (its database and its
    // journal), not the save's or its slots'.
    bool profileOnly = false;
};
constexpr FileRefusal kFileRefusals[] = {
    {"open", true, ENFILE, true, "unable to open database file", "Too many open files in system"},
    {"read-only open", true, EACCES, true, "attempt to write a readonly database", "(read-only)"},
    {"write", false, EIO, true, "disk I/O error", "Input/output error"},
    {"database write", false, EIO, false, "disk I/O error", "Input/output error"},
    {"profile journal open", true, EACCES, true, "attempt to write a readonly database", "(read-only)", true},
    {"profile write", false, EIO, true, "disk I/O error", "Input/output error", true},
};
const FileRefusal* fileRefusalOf(const char* kind)
{
    for (const FileRefusal& refusal : kFileRefusals) {
        if (std::string(refusal.kind) == kind) {
            return &refusal;
        }
    }
    return nullptr;
}

// The refusal of one run: the Nth release or write statement of the career,
// or the release of the step of that name, or its first write, met the
// given time; or the Nth open or write of a file of the career, or the
// first one after the step of that name began the given time.
struct Refused {
    const char* kind = "release";
    int n = 0;
    const char* step = "";
    int occurrence = 0;
    bool statement() const { return std::string(kind) == "statement"; }
    const FileRefusal* file() const { return fileRefusalOf(kind); }
};

std::ostream& operator<<(std::ostream& out, const Refused& r)
{
    if (r.file() != nullptr) {
        const char* call = r.file()->onOpen ? "open" : "write";
        if (r.n > 0) {
            return out << "the file's " << r.kind << " " << r.n;
        }
        return out << "the first file " << call << " (" << r.kind << ") after " << r.step << " #" << r.occurrence
                   << " began";
    }
    if (r.n > 0) {
        return out << r.kind << " " << r.n;
    }
    return out << (r.statement() ? "the first write of " : "the release of ") << r.step << " #" << r.occurrence;
}

// The refusal of the files of the career while a run that refuses one lasts.
std::optional<sgtest::FileFault>& fileFault()
{
    static std::optional<sgtest::FileFault> fault;
    return fault;
}

// Whether SQLite ended the save's open transaction as a refused file call
// failed its statement (an I/O error rolls the whole of it back): what was
// played since the last checkpoint is lost, not only the step.
bool& saveLostItsTransaction()
{
    static bool lost = false;
    return lost;
}
// What a box says of a game that cannot go on: closed, it ends the game.
constexpr const char* kGameEndsWithItsBox = "The game ends when this box is closed";
// What the player is told of a game that lost what was played since its
// last checkpoint, or that keeps only that.
constexpr const char* kBackToTheCheckpoint = "last checkpoint";

// The folder the career keeps its files in, as the run began (a fresh load
// points the game's folder elsewhere while it lasts).
fs::path& careerFolder()
{
    static fs::path folder;
    return folder;
}

// Whether a file is one of the career's: the save, its slots and the
// profile, and their journals, in the career's folder.
bool isCareerFile(const std::string& path);
// Whether the connection is the save of a game in play, "game_<n>.db" (not
// a new game's as it is built, nor a slot).
bool isTheSave(sqlite3* db)
{
    const char* file = sqlite3_db_filename(db, "main");
    const std::string name = file != nullptr ? fs::path(file).filename().string() : std::string();
    const std::string number = name.size() > 8 ? name.substr(5, name.size() - 8) : std::string();
    return name.rfind("game_", 0) == 0 && name.size() > 8 && name.compare(name.size() - 3, 3, ".db") == 0 &&
           std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) &&
           isCareerFile(file);
}
bool isCareerDatabase(const std::string& path)
{
    return isCareerFile(path) && path.find("-journal") == std::string::npos;
}
// Whether a file is the career's profile or its journal.
bool isProfileFile(const std::string& path)
{
    return isCareerFile(path) && fs::path(path).filename().string().rfind("core.db", 0) == 0;
}
bool isCareerFile(const std::string& path)
{
    const fs::path file(path);
    const std::string name = file.filename().string();
    if (name.rfind("game_", 0) != 0 && name.rfind("core.db", 0) != 0) {
        return false;
    }
    std::error_code ignored;
    const fs::path folder = file.parent_path();
    return folder == careerFolder() || fs::equivalent(folder, careerFolder(), ignored);
}

// A few steps on each kind of screen the career reaches, known by their
// savepoints: the main menu's own step on the profile, the new captain's
// profile rows, the new game, the map, the orbit and its coming up, the hub
// and its landing and leaving, the exchange, the contact's offers, the mission's step, the
// intro's story block, the order to fight on the encounter, a turn of the
// fight, the draw's consequences (told by the combat router), the combat
// result, the gate's jump and the restored save slot; a course set and
// ended, a zone's market, a fight's screen as it is made and a mutiny's
// order. Each has its release refused, or its first write.
std::vector<Refused> sample()
{
    std::vector<Refused> runs;
    for (const char* step : {"profile_step", "new_game_profile", "orbit_landing", "exchange_sale", "zone_leaving",
                             "accept_mission_offer", "mission_step", "story_block", "shipCombatTurn", "combat_finish",
                             "restore_slot", "course_end", "zone_economy"}) {
        runs.push_back({"release", 0, step, 1});
    }
    runs.push_back({"release", 0, "map_action", 20});
    for (const char* step : {"updateShipActive", "orbit_entry", "refuel", "zone_landing", "accept_mission_offer", "mission_step",
                             "story_block", "encounter_fight", "draw_consequences", "gate_jump", "restore_slot",
                             "course_start", "combat_screen", "mutiny_order"}) {
        runs.push_back({"statement", 0, step, 1});
    }
    runs.push_back({"statement", 0, "map_action", 20});
    return runs;
}

// A few refusals of the career's files, each the first open or write after
// a step began, so that they land on different kinds of screen: the
// profile's journal as the ship lands in orbit (the game goes on, its turn
// not listed), the save's journal in a fight (the game stops for its
// folder), the save's journal on a course (the save loses its open
// transaction, and the game goes back to its last checkpoint), the save
// itself as the commit after a mission's step in the hub writes it (the
// same, where the mission's screen caught the failure), and the profile
// alone as a checkpoint in play gives it the career's copy: its journal
// refused, then a write of it (the game goes on as its save holds it, and
// the next checkpoint lists the career).
std::vector<Refused> fileSample()
{
    return {{"open", 0, "course_end", 1},
            {"read-only open", 0, "encounter_fight", 1},
            {"write", 0, "course_start", 1},
            {"database write", 0, "mission_step", 1},
            {"profile journal open", 0, "profile_turn", 1},
            {"profile write", 0, "profile_turn", 2}};
}

// Words run together in one name, each begun with a capital: "read-only
// open" gives "ReadOnlyOpen".
std::string inOneWord(const char* words)
{
    std::string name;
    bool upper = true;
    for (const char* c = words; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) == 0) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}
// A file refusal named by its kind and what it follows: "OpenAfterZoneLanding1"
// for the first open after that step began, "Write57" for the 57th write.
std::string fileRefusalName(const ::testing::TestParamInfo<Refused>& info)
{
    const std::string kind = inOneWord(info.param.kind);
    if (info.param.n > 0) {
        return kind + std::to_string(info.param.n);
    }
    return kind + "After" + inOneWord(info.param.step) + std::to_string(info.param.occurrence);
}

// Every release, or every write, of the career, under the flag: a few more
// than the career asks for (a case past its last is skipped), and one past
// those, which fails should the career have grown past the range.
constexpr int kCareerReleases = 500;
constexpr int kCareerStatements = 2700;
constexpr int kCareerFileOpens = 100;
constexpr int kCareerFileWrites = 1300;
std::vector<Refused> everyOne(const char* kind, const char* flag, int count)
{
    std::vector<Refused> runs;
    if (std::getenv(flag) != nullptr) {
        for (int i = 1; i <= count + 1; ++i) {
            runs.push_back({kind, i, "", 0});
        }
    }
    return runs;
}
// Every open of the career's files refused each way an open is, and every
// write of them.
std::vector<Refused> everyFileCall()
{
    std::vector<Refused> runs;
    for (const FileRefusal& way : kFileRefusals) {
        // A database's writes are among the writes counted with the
        // journals', and the profile's among the career's.
        if (!way.withJournals || way.profileOnly) {
            continue;
        }
        const std::vector<Refused> each =
            everyOne(way.kind, "KV_REFUSE_EVERY_FILE_CALL", way.onOpen ? kCareerFileOpens : kCareerFileWrites);
        runs.insert(runs.end(), each.begin(), each.end());
    }
    return runs;
}
int rangeOf(const Refused& refused)
{
    if (refused.file() != nullptr) {
        return refused.file()->onOpen ? kCareerFileOpens : kCareerFileWrites;
    }
    return refused.statement() ? kCareerStatements : kCareerReleases;
}

// Ends the run from the last comparison.
struct RunEnded {};

// What the save says when it turns a release or a write away.
constexpr const char* kSavesReason = "not authorized";
// The figure of the world whose arrival hazards struck.
constexpr const char* kHazardsStruck = "the world whose arrival hazards struck";
// The steps the career takes after the refused one before it is compared
// with a fresh load again.
constexpr int kStepsPlayedOn = 3;

std::vector<int> queuedTypes(KVRegionMapScene* map)
{
    std::vector<int> types;
    KVMapActionQueue copy = map->runner().queue();
    while (!copy.empty()) {
        types.push_back(copy.pop().type);
    }
    return types;
}

// The map of a fresh load takes the running game's place as the map being
// played, as the map made last does: the running game is given it back.
struct RunningGamePlace : KVRegionMap {
    static void giveBack(KVRegionMap* map) { (map->*(&RunningGamePlace::registerRunningGame))(); }
};

// The folder the game reads and writes, pointed elsewhere while it lasts.
class FolderMoved {
public:
    explicit FolderMoved(const std::string& to) : m_was(liveFolder()) { setenv("SG_WRITABLE_DIR", to.c_str(), 1); }
    ~FolderMoved() { setenv("SG_WRITABLE_DIR", m_was.c_str(), 1); }
    FolderMoved(const FolderMoved&) = delete;
    FolderMoved& operator=(const FolderMoved&) = delete;

private:
    std::string m_was;
};

// What a fresh load draws from the game's dice and SQLite's is given back
// to them: the running game goes on with the draws it would have had.
class DiceKept {
public:
    DiceKept() : m_state(getRandomState()) { sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SAVE); }
    ~DiceKept()
    {
        setRandomState(m_state);
        sqlite3_test_control(SQLITE_TESTCTRL_PRNG_RESTORE);
    }
    DiceKept(const DiceKept&) = delete;
    DiceKept& operator=(const DiceKept&) = delete;

private:
    uint32_t m_state;
};

// What a game shows, as compared: the screen on top, every line and button
// its scene draws, the event list's lines, and the figures the game holds
// for the HUD and the map (by name).
struct GameView {
    std::string screen;
    std::vector<std::string> lines;
    std::vector<std::string> events;
    std::vector<std::pair<std::string, std::string>> figures;
    // The lines a fight's result reported as it wrote the fight's
    // consequences, and whether it found them written already.
    std::vector<std::string> reported;
    bool result = false;
    bool settledBefore = false;
    // The scanner line of an encounter.
    std::string scanned;
    // The text of a box or notice shown.
    std::string box;
};

// Whether a failure left the engine part-way through its frame in this
// program: the cases after it have no engine to run on.
bool& engineLeftPartWay()
{
    static bool left = false;
    return left;
}

class RefusedReleasePlayThroughTest : public playthrough::PlayThroughTest, public ::testing::WithParamInterface<Refused> {
protected:
    void SetUp() override
    {
        if (engineLeftPartWay()) {
            notRun = true;
            GTEST_FAIL() << "not run: a failure of an earlier case of this program left the engine part-way through "
                            "its frame";
        }
        refusal() = ReleaseRefusal{};
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchSave));
        PlayThroughTest::SetUp();
        // As the program's start installs it: what no screen takes, and a
        // notice of the profile's open, are told on the screen shown.
        savefailures::installAtLoop();
        // The count starts before the career's main menu is made: what the
        // menu writes to the profile as it opens is a step of the career.
        refusal().releases = 0;
        refusal().statements = 0;
        refusal().stood = 0;
        refusal().counted.clear();
        const Refused& chosen = GetParam();
        if (const FileRefusal* way = chosen.file()) {
            refuseFile(chosen, *way);
        } else if (chosen.statement()) {
            refusal().refuseStatementAt = chosen.n;
            refusal().statementStep = chosen.step;
            refusal().statementOccurrence = chosen.occurrence;
        } else {
            refusal().refuseAt = chosen.n;
            refusal().name = chosen.step;
            refusal().occurrence = chosen.occurrence;
        }
    }
    void TearDown() override
    {
        if (notRun) {
            return;
        }
        tearingDown = true;
        fileFault().reset();
        // A profile that could not be opened is told by the next main menu
        // made: not this program's next case's.
        takeDamagedProfileNotice();
        refusal().begun = nullptr;
        refusal().refuseAt = 0;
        refusal().refuseStatementAt = 0;
        refusal().name.clear();
        refusal().statementStep.clear();
        savefailures::removeFromLoop();
        PlayThroughTest::TearDown();
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watchSave));
        std::error_code ignored;
        fs::remove_all(copyFolder(), ignored);
    }

    // The career's files refuse the chosen open or write: by its count, or
    // the first after the chosen step began.
    static void refuseFile(const Refused& chosen, const FileRefusal& way)
    {
        saveLostItsTransaction() = false;
        const std::string live = liveFolder();
        std::error_code ignored;
        careerFolder() = fs::canonical(live.substr(0, live.size() - 1), ignored);
        const sgtest::FileFault::NthCall refused{chosen.n, way.error};
        bool (*counted)(const std::string&) =
            way.profileOnly ? &isProfileFile : (way.withJournals ? &isCareerFile : &isCareerDatabase);
        fileFault().emplace(sgtest::FileFault::nthCall(counted, way.onOpen ? refused : sgtest::FileFault::NthCall{},
                                                       way.onOpen ? sgtest::FileFault::NthCall{} : refused));
        if (chosen.n > 0) {
            return;
        }
        const std::string step = chosen.step;
        const int occurrence = chosen.occurrence;
        const bool onOpen = way.onOpen;
        refusal().begun = [step, occurrence, onOpen, seen = 0](const std::string& begun) mutable {
            if (begun != step || ++seen != occurrence || !fileFault().has_value()) {
                return;
            }
            if (onOpen) {
                fileFault()->refuseOpenFromNow(1);
            } else {
                fileFault()->refuseWriteFromNow(1);
            }
        };
    }
    // Whether the chosen refusal has been met.
    static bool anyRefused()
    {
        return refusal().refused != 0 || (fileFault().has_value() && fileFault()->refused() > 0);
    }
    // The words of the save's or the system's, one of which tells the player
    // of the refusal.
    std::vector<std::string> reasonWords() const
    {
        if (const FileRefusal* way = GetParam().file()) {
            return {way->savesWords, way->systemWords};
        }
        return {kSavesReason};
    }
    bool namesTheReason(const std::string& text) const
    {
        const std::vector<std::string> words = reasonWords();
        return std::any_of(words.begin(), words.end(),
                           [&text](const std::string& word) { return text.find(word) != std::string::npos; });
    }

    static KVRegionMapScene* runningMap() { return dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame()); }

    // The refusal as the failures name it: its kind and number, the step it
    // was met in and a refused statement's words.
    std::string refusedOne() const
    {
        if (const FileRefusal* way = GetParam().file()) {
            const sgtest::FileFault& fault = *fileFault();
            return std::string("file ") + way->kind + " " +
                   std::to_string(fault.refusedAt()) + " (of " +
                   fs::path(fault.refusedFile()).filename().string() + ", " + std::strerror(way->error) + ")";
        }
        const ReleaseRefusal& r = refusal();
        std::string text = r.refusedKind + " " + std::to_string(r.refusedAt) + " (" +
                           (r.refusedStep.empty() ? std::string("in no step") : r.refusedStep);
        if (!r.refusedStatement.empty()) {
            // The statement's words on one line.
            std::string words;
            for (const char c : r.refusedStatement) {
                if (std::isspace(static_cast<unsigned char>(c)) == 0) {
                    words += c;
                } else if (!words.empty() && words.back() != ' ') {
                    words += ' ';
                }
            }
            text += ": " + words.substr(0, 70);
        }
        return text + ")";
    }
    // The steps that stood since the career went on from the refusal.
    int stepsPlayedOn() const { return refusal().stood - stoodWhenTakenUp; }

    void afterInput() override
    {
        if (tearingDown || comparing) {
            return;
        }
        noteShellChoices();
        if (!anyRefused()) {
            return;
        }
        if (!looked) {
            looked = true;
            lookAtTheRefusal();
            stoodWhenTakenUp = refusal().stood;
            // The player takes up what they were doing from what the game
            // shows.
            throw StepRefused{};
        }
        if (!comparedAgain && stepsPlayedOn() >= kStepsPlayedOn && atRest()) {
            comparedAgain = true;
            compareWithFreshLoad(std::to_string(stepsPlayedOn()) + " steps after the refused " + refusedOne(), false);
            throw RunEnded{};
        }
    }

    // The player is told of the refusal, in the save's own words, closes the
    // box and meets the game as the refusal left it.
    void lookAtTheRefusal()
    {
        comparing = true;
        // The figures redraw before the next frame draws them; a screen
        // that was leaving has left.
        ScreenTest::frame();
        waitOutTransitions();
        // A game sent back to its last checkpoint tells it once its map is
        // loaded again, and a game stopped for its folder once its map shows.
        for (int i = 0; i < 600 && told().empty(); ++i) {
            ScreenTest::frame();
        }
        waitOutTransitions();
        where = "after the refused " + refusedOne() + " on " + topScreen();
        const std::string said = told();
        std::cout << "[refusal] " << where << ": told \"" << said << "\"" << std::endl;
        if (said.empty() && profileOpenedAgainWhole()) {
            // The profile's plain open, refused, was followed at once by its
            // keyed open, which opened the file to be written: nothing was
            // lost, and there is nothing to tell.
            std::cout << "[refusal] " << where << ": the profile was opened again whole; nothing to tell"
                      << std::endl;
        } else {
            EXPECT_NE(told(), "") << where << ": the player was told";
            // What is told is the save's own reason, not whatever notice or
            // title the screen shows.
            EXPECT_TRUE(namesTheReason(said))
                << where << ": the player was told the save's reason (\"" << reasonWords().front() << "\")";
        }
        // A save that lost its open transaction lost more than the step:
        // the player is told that the game goes back to its last checkpoint.
        if (saveLostItsTransaction()) {
            EXPECT_NE(said.find(kBackToTheCheckpoint), std::string::npos)
                << where << ": the save lost what was played since its last checkpoint, and the player was told so";
        }
        // Outside play, a folder that takes no writes stops the game with
        // its box, and the game ends as it is closed: no save was open to
        // lose, and nothing more is played.
        if (runningMap() == nullptr && said.find(kGameEndsWithItsBox) != std::string::npos) {
            comparing = false;
            std::cout << "[refusal] " << where << ": stopped; the game ends as its box is closed" << std::endl;
            throw RunEnded{};
        }
        // The copy of the save is taken as the player meets the refusal,
        // with the state of the game's dice: what the game then serves from
        // its queue, and the save's rows it changes meanwhile (a story block
        // played and struck off), a fresh load of that copy serves as well.
        if (KVRegionMapScene* map = runningMap()) {
            copiedOnRefusal = copyTheSave(map);
            diceOnRefusal = getRandomState();
            // A game that cannot be saved stops with the folder's box, and
            // ends as it is closed: what it keeps is its last checkpoint,
            // which the next start loads.
            if (map->getModalTag() == KVRegionMapScene::kFolderNoticeTag) {
                comparing = false;
                compareWithFreshLoad("after the refused " + refusedOne(), true, true);
                throw RunEnded{};
            }
        }
        closeBox();
        comparing = false;
        // A write beside the committed game refused (the profile's copy of
        // its turn for the captains' list) undoes nothing of the game, which
        // goes on with the screen and the queue it had: a fresh load opens
        // no orbit and no menu over its map and serves nothing yet. It is
        // compared with one once the career has played on.
        if (said.rfind(KVTurnProcessor::kTurnNotListedText, 0) == 0) {
            EXPECT_TRUE(GetParam().file() != nullptr || refusal().refusedStep == "profile_turn")
                << where << ": only the profile's copy of the turn is told as left behind";
            std::cout << "[refusal] " << where << ": the game goes on as committed; compared after playing on"
                      << std::endl;
            return;
        }
        compareWithFreshLoad("after the refused " + refusedOne(), true);
    }

    // Whether a refused open was of the profile, and the profile of the
    // screen shown is its file, open to be written, not one held in memory.
    bool profileOpenedAgainWhole()
    {
        const FileRefusal* way = GetParam().file();
        if (way == nullptr || !way->onOpen || !fileFault().has_value() ||
            fs::path(fileFault()->refusedFile()).filename() != "core.db") {
            return false;
        }
        KV2CoreDb* profile = nullptr;
        if (KVRegionMapScene* map = runningMap()) {
            profile = map->getCoreDb();
        } else if (auto* activity = dynamic_cast<KVCoreGameActivity*>(openShellScreen())) {
            profile = activity->getCoreDb();
        } else if (auto* game = dynamic_cast<KVBaseGameActivity*>(openShellScreen())) {
            profile = game->getCoreDb();
        }
        return profile != nullptr && profile->heldInMemoryBecause().empty() && profile->getDb() != nullptr &&
               profile->getDb()->isOpen() && sqlite3_db_readonly(profile->getDb()->handle(), "main") == 0;
    }

    void waitOutTransitions()
    {
        for (int i = 0; i < 120 && (dynamic_cast<sg::SGTransitionScene*>(director->getRunningScene()) != nullptr ||
                                    director->getNextScene() != nullptr);
             ++i) {
            ScreenTest::frame();
        }
    }
    // The game as the player meets it: no screen halfway on or off, the
    // loading scene done, the combat router's screen come up, a broken-off
    // fight's ending given way to its result, the map's queue served and a
    // banner it writes over the map gone (up to fifteen seconds of its clock
    // in all). A box stops the wait: what stands under it is what the player
    // meets.
    void settleShown(KVRegionMapScene* map)
    {
        // The officers' advice open on the map shown (a game made again on
        // its first turn meets the first advice again, as a fresh load may):
        // the map plays nothing on beneath it, and the player taps it
        // through where it is drawn.
        const auto adviceOpen = [this, map]() -> KVBarkBox* {
            auto* box = map != nullptr ? dynamic_cast<KVBarkBox*>(map->getMapHud()->getBarkBox()) : nullptr;
            return box != nullptr && box->isBoxOpen() && director->getRunningScene() == map->getParent() ? box
                                                                                                       : nullptr;
        };
        const auto unsettled = [this, map, &adviceOpen] {
            sg::SGScene* running = director->getRunningScene();
            if (running == nullptr) {
                return false;
            }
            if (dynamic_cast<sg::SGTransitionScene*>(running) != nullptr || director->getNextScene() != nullptr) {
                return true;
            }
            if (boxButton() != nullptr) {
                return false;
            }
            if (adviceOpen() != nullptr) {
                return true;
            }
            if (find<KVCombatRouter>(running) != nullptr || find<KVLoadingSceneRegionMap>(running) != nullptr) {
                return true;
            }
            if (auto* fight = find<KVCombatShip>(running); fight != nullptr && fight->getEndNotice() != 0) {
                return true;
            }
            return map != nullptr && running == map->getParent() &&
                   (!map->isIdle() || find<CCGTextWriterWidget>(running) != nullptr);
        };
        for (int i = 0; i < 900 && unsettled(); ++i) {
            if (KVBarkBox* advice = adviceOpen()) {
                tapThroughAdvice(advice, true);
                continue;
            }
            ScreenTest::frame();
        }
    }
    // No box waits, no screen comes or goes, the map's queue is served and
    // the ship stands; the screen shown is the one a load of the save
    // shows (the bare map: a load opens no orbit and no hub, landed or not),
    // or one of the shell's.
    bool atRest()
    {
        sg::SGScene* running = director->getRunningScene();
        if (running == nullptr || dynamic_cast<sg::SGTransitionScene*>(running) != nullptr ||
            director->getNextScene() != nullptr || boxButton() != nullptr || !told().empty() ||
            find<KVCombatRouter>(running) != nullptr) {
            return false;
        }
        KVRegionMapScene* map = runningMap();
        if (map == nullptr) {
            return openShellScreen() != nullptr;
        }
        return running == map->getParent() && map->isIdle() && !map->getShipFigure()->isMoving() &&
               !map->getMapHud()->isOverlayOpen();
    }

    // ---- What is shown ----

    static bool visibleUp(sg::SGNode* node)
    {
        for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
            if (!n->isVisible()) {
                return false;
            }
        }
        return true;
    }
    // The screens a player can be on, by class.
    static bool isScreen(sg::SGNode* node)
    {
        return dynamic_cast<KVRegionMapScene*>(node) != nullptr || dynamic_cast<KVWorldOrbit*>(node) != nullptr ||
               dynamic_cast<KVZone*>(node) != nullptr || dynamic_cast<KVZoneContactDetails*>(node) != nullptr ||
               dynamic_cast<KVZoneContactMissionOffer*>(node) != nullptr ||
               dynamic_cast<KVZoneMissionRun*>(node) != nullptr || dynamic_cast<KVCombatResoBase*>(node) != nullptr ||
               dynamic_cast<KVCombatShipPreamble*>(node) != nullptr || dynamic_cast<KVCombatShip*>(node) != nullptr ||
               dynamic_cast<KVShipMutiny*>(node) != nullptr || dynamic_cast<KVBlockPlayer*>(node) != nullptr ||
               dynamic_cast<KVGateJump*>(node) != nullptr || dynamic_cast<KVCombatRouter*>(node) != nullptr ||
               dynamic_cast<KVCinema5000Intro*>(node) != nullptr || dynamic_cast<CCGMainMenu*>(node) != nullptr ||
               dynamic_cast<KVNewGame*>(node) != nullptr || dynamic_cast<KVNewGameProfile*>(node) != nullptr ||
               dynamic_cast<KVMenuManageGames*>(node) != nullptr ||
               dynamic_cast<KVLoadingSceneRegionMap*>(node) != nullptr;
    }
    // The screen drawn on top of the running scene, with the service open
    // over a hub; "no screen" for none.
    std::string topScreen()
    {
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(director->getRunningScene(), order);
        sg::SGNode* top = nullptr;
        for (sg::SGNode* node : order) {
            if (isScreen(node)) {
                top = node;
            }
        }
        if (top == nullptr) {
            return "no screen";
        }
        std::string name = typeid(*top).name();
        auto* hub = dynamic_cast<KVZone*>(top);
        if (sg::SGNode* service = hub != nullptr ? hub->getOpenServiceScreen() : nullptr) {
            name += " with " + std::string(typeid(*service).name());
        }
        return name;
    }
    // The notice or the box's text that tells of the refusal: the one that
    // names the save's reason when there are several.
    std::string told()
    {
        std::string text;
        sgtest::findNode(director->getRunningScene(), [this, &text](sg::SGNode* node) {
            const std::string shown = visibleUp(node) ? hudsave::text(node) : std::string();
            const bool notice = node->getTag() == KVLayer::kNoticeTag || node->getTag() == KVLayer::kModalTextTag;
            // Any line on screen that gives the save's reason tells it.
            if (!shown.empty() && ((notice && text.empty()) || namesTheReason(shown))) {
                text = shown;
            }
            // A crew member may say it in a bark over the screen.
            if (auto* bark = dynamic_cast<KVBarkBox*>(node);
                bark != nullptr && bark->isBarkShowing() && namesTheReason(bark->shownBarkText())) {
                text = bark->shownBarkText();
            }
            return false;
        });
        return text;
    }
    // The text of every box and notice the running scene shows.
    std::string shownBox()
    {
        std::string text;
        sgtest::findNode(director->getRunningScene(), [&text](sg::SGNode* node) {
            bool boxed = false;
            for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
                boxed = boxed || n->getTag() == KVLayer::kNoticeTag || n->getZOrder() >= KVLayer::kModalLayerZOrder;
            }
            if (const std::string shown = boxed && visibleUp(node) ? hudsave::text(node) : std::string();
                !shown.empty()) {
                text += (text.empty() ? "" : " / ") + shown;
            }
            return false;
        });
        return text;
    }
    // A button drawn in the box a screen shows: one with a face, not the
    // catchers spread under and beside the box.
    sg::SGNode* boxButton()
    {
        sg::SGNode* button = nullptr;
        sgtest::findNode(director->getRunningScene(), [&button](sg::SGNode* node) {
            auto* screen = dynamic_cast<KVLayer*>(node);
            sg::SGNode* box = screen != nullptr ? screen->getModalLayer() : nullptr;
            if (button == nullptr && box != nullptr && visibleUp(box)) {
                button = sgtest::findNode(box, [](sg::SGNode* below) {
                    return dynamic_cast<sg::SGMenuItem*>(below) != nullptr && visibleUp(below) &&
                           !sgtest::itemWithIcon("block.png")(below) && !sgtest::itemWithIcon("clear.png")(below);
                });
            }
            return button != nullptr;
        });
        return button;
    }
    // A box is closed with its button; a notice goes by itself.
    void closeBox()
    {
        if (sg::SGNode* button = boxButton()) {
            // Pressed once the box has faded in far enough to be seen, and
            // again, as a player presses it, while a box still coming up
            // lets the press pass.
            ::testing::AssertionResult pressed = ScreenTest::pressDrawn(button, "the box's button");
            for (int i = 0; i < 120 && !pressed; ++i) {
                ScreenTest::frame();
                pressed = ScreenTest::pressDrawn(button, "the box's button");
            }
            EXPECT_TRUE(pressed) << where;
            ScreenTest::frame();
            for (int i = 0; i < 12 && pressed && boxButton() == button; ++i) {
                for (int wait = 0; wait < 10; ++wait) {
                    ScreenTest::frame();
                }
                if (boxButton() == button) {
                    pressed = ScreenTest::pressDrawn(button, "the box's button");
                    ScreenTest::frame();
                }
            }
        } else {
            for (int i = 0; i < 200 && !told().empty(); ++i) {
                ScreenTest::frame();
            }
        }
    }

    // Return to Orbit is ready where the orbit screen lies beneath, as the
    // player came; a screen opened straight on a fresh load has none.
    static bool returnsToOrbit(sg::SGMenuItem* item) { return sgtest::itemWithIcon("btn_main_orbit_normal.png")(item); }
    // What a scene draws for the player to read and press, in drawing
    // order: each line of text shown and each button with its caption and
    // whether it takes a press. Left out, each by its own rule: the event
    // list (compared on its own), a crew member's bark (said at random, held
    // in no save), the box or notice that told of the refusal, and the parts
    // the caller names.
    static std::vector<std::string> shownLines(sg::SGNode* root, const std::vector<sg::SGNode*>& leftOut = {})
    {
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(root, order);
        std::vector<std::string> lines;
        for (sg::SGNode* node : order) {
            bool passing = false;
            for (sg::SGNode* n = node; n != nullptr && n != root->getParent(); n = n->getParent()) {
                if (dynamic_cast<KVHudEventList*>(n) != nullptr || dynamic_cast<KVBarkBox*>(n) != nullptr ||
                    n->getTag() == KVLayer::kNoticeTag || n->getZOrder() >= KVLayer::kModalLayerZOrder ||
                    std::find(leftOut.begin(), leftOut.end(), n) != leftOut.end()) {
                    passing = true;
                }
            }
            if (passing) {
                continue;
            }
            if (auto* item = dynamic_cast<sg::SGMenuItem*>(node)) {
                // A button of no action only keeps touches off what lies
                // under it: nothing a player presses.
                if (item->getSelector() == nullptr) {
                    continue;
                }
                std::string caption;
                sgtest::findNode(item, [&caption](sg::SGNode* below) {
                    caption += hudsave::text(below);
                    return false;
                });
                const sg::SGPoint at = item->convertToWorldSpace(sg::SGPoint(0, 0));
                const sg::SGObject* target = item->getTarget();
                const std::string owner = target != nullptr ? typeid(*target).name() : "";
                lines.push_back("button \"" + caption + "\" of " + owner + " at " +
                                std::to_string(static_cast<int>(at.x)) + "," + std::to_string(static_cast<int>(at.y)) +
                                (item->isEnabled() || returnsToOrbit(item) ? "" : " (off)"));
            } else if (const std::string shown = hudsave::text(node); !shown.empty()) {
                lines.push_back(shown);
            }
        }
        return lines;
    }
    // The lines of the event lists a scene draws.
    static std::vector<std::string> eventLines(sg::SGNode* root)
    {
        std::vector<sg::SGNode*> order;
        sgtest::drawOrder(root, order);
        std::vector<std::string> lines;
        for (sg::SGNode* node : order) {
            for (sg::SGNode* n = node; n != nullptr; n = n->getParent()) {
                if (dynamic_cast<KVHudEventList*>(n) != nullptr) {
                    if (const std::string shown = hudsave::text(node); !shown.empty()) {
                        lines.push_back(shown);
                    }
                    break;
                }
            }
        }
        return lines;
    }

    // Each crew member's id with health, spirit and wage.
    static std::string crewOf(KVMapShipSprite* figure)
    {
        std::map<int, std::string> crew;
        SGDICT_FOREACH(figure->getCrewMembers(), element)
        {
            if (auto* member = dynamic_cast<KVEGameCharacterModel*>(element->getObject())) {
                crew[member->getId()] = std::to_string(member->getHealth()) + "/" +
                                        std::to_string(member->getSpirit()) + "/" +
                                        std::to_string(member->getPayRate());
            }
        }
        std::string text;
        for (const auto& [id, figures] : crew) {
            text += std::to_string(id) + ":" + figures + " ";
        }
        return text;
    }

    // What the running scene shows, and what the game of the map holds.
    GameView viewOf(KVRegionMapScene* map, const std::vector<sg::SGNode*>& leftOut = {})
    {
        GameView view;
        sg::SGScene* running = director->getRunningScene();
        view.screen = topScreen();
        std::vector<sg::SGNode*> passed = leftOut;
        // The map hides its worlds' names while the ship flies its course.
        if (map != nullptr && map->getShipFigure() != nullptr && map->getShipFigure()->isMoving()) {
            passed.push_back(map->getMarkLayer());
        }
        view.lines = shownLines(running, passed);
        view.events = eventLines(running);
        if (auto* result = find<KVCombatResoBase>(running)) {
            view.result = true;
            view.settledBefore = result->wasAlreadySettled();
            sg::SGArray* rows = result->getRows();
            for (unsigned i = 0; rows != nullptr && i < rows->count(); ++i) {
                auto* row = dynamic_cast<KVEGenericTableItem*>(rows->objectAtIndex(i));
                // A line of the report, not an order.
                if (row != nullptr && row->getStyle() == 1) {
                    view.reported.push_back(row->getTitle());
                    view.reported.push_back(row->getBody());
                }
            }
        }
        if (auto* encounter = find<KVCombatShipPreamble>(running)) {
            view.scanned = encounter->getScannerText();
        }
        view.box = shownBox();
        if (map == nullptr) {
            return view;
        }
        const auto add = [&view](const std::string& name, const std::string& value) {
            view.figures.emplace_back(name, value);
        };
        const auto number = [&add](const std::string& name, long long value) { add(name, std::to_string(value)); };
        KV2GameDataModel* data = map->getGameData();
        number("the turn", data->getTurn());
        number("the credits", data->getMoney());
        number("the quadrant", data->getRegionId());
        KVMapShipSprite* figure = map->getShipFigure();
        KVEGameShipModel* ship = figure->getShip();
        number("the fuel", ship->getFuel());
        number("the hull", ship->getHull());
        add("the course's end", std::to_string(ship->getDestTileX()) + "," + std::to_string(ship->getDestTileY()));
        add("the ship's tile", std::to_string(figure->getTileX()) + "," + std::to_string(figure->getTileY()));
        number("the crew aboard", figure->getCrewCount());
        number("the cargo aboard", figure->getCargoTotal());
        number("the crew low on health", figure->getLowHealthCount());
        number("the crew low on morale", figure->getLowMoraleCount());
        number("the crew's average spirit", figure->getAverageSpirit());
        add("the crew's health, spirit and wages", crewOf(figure));
        std::string crewPool;
        std::string officersPool;
        for (int skill = 1; skill <= 17; ++skill) {
            crewPool += std::to_string(figure->getCrewTally()->getSkill(skill)) + " ";
            officersPool += std::to_string(figure->getOfficerTally()->getSkill(skill)) + " ";
        }
        add("the crew's pools of skills", crewPool);
        add("the officers' pools of skills", officersPool);
        number("the zone landed at", map->getLandedZoneId());
        // The orbit screen holds the world's number in the quadrant, and
        // records the world's row in the save, which a load holds: whether
        // the ship is in a world's orbit is compared.
        number("whether the ship is in a world's orbit", map->orbitWorldId != 0 ? 1 : 0);
        number(kHazardsStruck, map->getGameDb() != nullptr ? gamedb::readArrivalHazardsWorld(*map->getGameDb()) : 0);
        number("the travel's interruption", map->interruptionState);
        std::string queued;
        for (int type : queuedTypes(map)) {
            queued += std::to_string(type) + " ";
        }
        add("the queued map actions", queued);
        number("the ship flying", figure->isMoving() ? 1 : 0);
        return view;
    }

    // ---- The fresh load ----

    // The main schema as the connection sees it, its open transaction and
    // all, copied into a file of its own under the key; empty, or why not.
    // The pages are read through the connection (a backup from it would
    // wait for its transaction to end), then written to the file through a
    // connection of their own.
    static std::string backUp(sqlite3* from, const std::string& to, const std::string& key)
    {
        sqlite3_int64 size = 0;
        unsigned char* image = sqlite3_serialize(from, "main", &size, 0);
        if (image == nullptr) {
            return std::string("its pages could not be read: ") + sqlite3_errmsg(from);
        }
        sqlite3* pages = nullptr;
        if (sqlite3_open(":memory:", &pages) != SQLITE_OK ||
            sqlite3_deserialize(pages, "main", image, size, size,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
            const std::string why = pages != nullptr ? sqlite3_errmsg(pages) : "no memory";
            sqlite3_close(pages);
            return "its pages could not be held: " + why;
        }
        std::error_code ignored;
        fs::remove(to, ignored);
        std::string why;
        {
            CppSQLite3DB copy;
            try {
                copy.open(to.c_str());
                copy.setKey(key);
            } catch (const std::exception& error) {
                why = error.what();
            }
            sqlite3_backup* backup = why.empty() ? sqlite3_backup_init(copy.handle(), "main", pages, "main") : nullptr;
            if (why.empty() && backup == nullptr) {
                why = sqlite3_errmsg(copy.handle());
            }
            if (backup != nullptr) {
                const int step = sqlite3_backup_step(backup, -1);
                const int finish = sqlite3_backup_finish(backup);
                if (step != SQLITE_DONE || finish != SQLITE_OK) {
                    why = std::string("the copy stopped: ") + sqlite3_errstr(step != SQLITE_DONE ? step : finish);
                }
            }
        }
        sqlite3_close(pages);
        return why;
    }
    // The connection of the file whose view of it is copied: the one a
    // refused step was met on while it is open, else the running game's.
    static sqlite3* viewOf(const std::string& file, sqlite3* running)
    {
        sqlite3* refused = refusal().refusedDb;
        if (refused != nullptr && ReleaseRefusal::watched(refused)) {
            const char* name = sqlite3_db_filename(refused, "main");
            if (name != nullptr && fs::path(name).filename() == file) {
                return refused;
            }
        }
        return running;
    }
    // A copy of the live folder taken now: every file as it lies, and the
    // save and the profile as their connections see them, open transaction
    // and all. False, with the failure added, when it could not be taken.
    bool copyTheSave(KVRegionMapScene* map)
    {
        const std::string live = liveFolder();
        const std::string copy = copyFolder();
        std::error_code error;
        fs::remove_all(copy, error);
        fs::create_directories(copy, error);
        for (const fs::directory_entry& entry : fs::directory_iterator(live, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.find("-journal") == std::string::npos) {
                fs::copy_file(entry.path(), copy + name, fs::copy_options::overwrite_existing, error);
            }
        }
        if (map != nullptr && map->getGameDb() != nullptr && map->getGameDb()->getDb() != nullptr) {
            CppSQLite3DB* save = map->getGameDb()->getDb();
            const std::string name = fs::path(map->getGameDb()->getDatabasePath()).filename().string();
            if (const std::string why = backUp(viewOf(name, save->handle()), copy + name, KVEBaseDb::saveDatabaseKey());
                !why.empty()) {
                ADD_FAILURE() << where << ": the save could not be copied: " << why;
                return false;
            }
        }
        KV2CoreDb* profile = map != nullptr ? map->getCoreDb() : nullptr;
        sqlite3* profileView = viewOf("core.db", profile != nullptr && profile->getDb() != nullptr &&
                                                         profile->getDb()->isOpen()
                                                     ? profile->getDb()->handle()
                                                     : nullptr);
        if (profileView != nullptr) {
            if (const std::string why = backUp(profileView, copy + "core.db", KVEBaseDb::coreDatabaseKey());
                !why.empty()) {
                ADD_FAILURE() << where << ": the profile could not be copied: " << why;
                return false;
            }
        }
        return true;
    }

    // The screens the player opened over the screen the save names, opened
    // again on the fresh load as the player opened them: the service open
    // over the hub (its tab, row and quantity), a contact's details and
    // offers, a step's screen, the tab of a fight's screen.
    void openAgainAsThePlayerDid(sg::SGScene* shownScene)
    {
        sg::SGScene* freshScene = director->getRunningScene();
        auto* freshHub = onTop<KVZone>();
        std::vector<sg::SGNode*> shownOrder;
        sgtest::drawOrder(shownScene, shownOrder);
        KVZone* hub = nullptr;
        sg::SGNode* over = nullptr;
        for (sg::SGNode* node : shownOrder) {
            if (auto* zone = dynamic_cast<KVZone*>(node)) {
                hub = zone;
            }
            if (dynamic_cast<KVZoneContactDetails*>(node) != nullptr ||
                dynamic_cast<KVZoneContactMissionOffer*>(node) != nullptr ||
                dynamic_cast<KVZoneMissionRun*>(node) != nullptr) {
                over = node;
            }
        }
        const int zone = hub != nullptr ? hub->getZoneId() : zoneUnder(over);
        if (zone > 0 && freshHub != nullptr && freshHub->getZoneId() == zone) {
            if (over == nullptr && hub != nullptr && hub->getOpenServiceScreen() != nullptr) {
                openServiceAgain(hub, freshHub);
                chooseRowAgain(hub, freshHub);
                chooseQuantityAgain(hub, freshHub);
            } else if (auto* details = dynamic_cast<KVZoneContactDetails*>(over)) {
                openContactAgain(freshHub, details->getContact(), false);
            } else if (auto* offers = dynamic_cast<KVZoneContactMissionOffer*>(over)) {
                openContactAgain(freshHub, offers->getContact(), true);
                chooseOfferAgain(offers);
            } else if (auto* run = dynamic_cast<KVZoneMissionRun*>(over); run != nullptr && run->getStep() != nullptr) {
                pressHubButton(freshHub, zonetest::stepCard(run->getStep()->getId()), run->getStep()->getId());
            }
        }
        auto* shownList = dynamic_cast<KVLayerCommandList*>(find<KVCombatShipPreamble>(shownScene));
        auto* freshList = dynamic_cast<KVLayerCommandList*>(find<KVCombatShipPreamble>(freshScene));
        if (shownList == nullptr) {
            shownList = find<KVShipMutiny>(shownScene);
            freshList = find<KVShipMutiny>(freshScene);
        }
        if (shownList != nullptr && freshList != nullptr) {
            chooseTabAgain(shownList, freshList);
        }
    }
    // The zone of the hub a screen standing over it was opened from; 0 for
    // none.
    static int zoneUnder(sg::SGNode* over)
    {
        if (auto* details = dynamic_cast<KVZoneContactDetails*>(over)) {
            auto* hub = dynamic_cast<KVZone*>(details->getZoneDelegate());
            return hub != nullptr ? hub->getZoneId() : 0;
        }
        if (auto* offers = dynamic_cast<KVZoneContactMissionOffer*>(over)) {
            return offers->getContact() != nullptr ? offers->getContact()->getMapZoneId() : 0;
        }
        if (auto* run = dynamic_cast<KVZoneMissionRun*>(over)) {
            return run->getZone() != nullptr ? run->getZone()->getId() : 0;
        }
        return 0;
    }
    // The hub's card of a contact or a step (zonetest::contactCard,
    // zonetest::stepCard) for the id, pressed where it is drawn, and the
    // screen it opens let come up.
    bool pressHubButton(KVZone* hub, const std::function<bool(sg::SGNode*)>& card, int id)
    {
        sg::SGNode* button = sgtest::findNode(hub->getContactsLayer(), card);
        if (button == nullptr || !ScreenTest::pressDrawn(button, "the fresh hub's button for " + std::to_string(id))) {
            ADD_FAILURE() << where << ": the fresh hub offers no button for " << id;
            return false;
        }
        settle();
        waitOutTransitions();
        settle();
        return true;
    }
    void openContactAgain(KVZone* freshHub, KVEGameContactModel* contact, bool offers)
    {
        if (contact == nullptr ||
            !pressHubButton(freshHub, zonetest::contactCard(contact->getId()), contact->getId())) {
            return;
        }
        auto* details = find<KVZoneContactDetails>(director->getRunningScene());
        if (details == nullptr) {
            ADD_FAILURE() << where << ": the fresh hub opened no contact's details";
            return;
        }
        if (offers && !ScreenTest::pressCellCaption(details->getServiceGrid(), "Missions")) {
            ADD_FAILURE() << where << ": the fresh contact offers no Missions";
        }
        settle();
        waitOutTransitions();
        settle();
    }
    void chooseOfferAgain(KVZoneContactMissionOffer* shown)
    {
        auto* fresh = find<KVZoneContactMissionOffer>(director->getRunningScene());
        if (fresh == nullptr) {
            ADD_FAILURE() << where << ": the fresh contact opened no offers";
            return;
        }
        const int chosen = shown->getSelectedIndex();
        if (chosen >= 0 && fresh->getSelectedIndex() != chosen) {
            EXPECT_TRUE(sgtest::pressRow(fresh->getTableView(), chosen, pressWay())) << where;
            settle();
        }
    }
    void chooseRowAgain(KVZone* hub, KVZone* freshHub)
    {
        auto* shown = dynamic_cast<KVZoneExchangeBase*>(hub->getOpenServiceScreen());
        auto* fresh = dynamic_cast<KVZoneExchangeBase*>(freshHub->getOpenServiceScreen());
        if (shown == nullptr || fresh == nullptr) {
            return;
        }
        const int chosen = shown->getSelectedRow();
        if (chosen >= 0 && fresh->getSelectedRow() != chosen) {
            EXPECT_TRUE(sgtest::pressRow(fresh->getTableView(), chosen, pressWay())) << where;
            settle();
        }
    }

    // What the game shows, against a fresh load of a copy of its save taken
    // now (right after the refusal: as the player met it), loaded by the game's own load path as the player's Load loads it
    // (the running game waits under it), with what the player opened over
    // the screen the save names opened again on it as the player opened it.
    // The event list, and the world whose arrival hazards struck, are
    // compared where the game was made afresh since the map last came up;
    // later the list lists the turns played since, and the map remembers
    // the world of its last arrival until the ship sets out again: a save
    // holds neither.
    void compareWithFreshLoad(const std::string& moment, bool afresh, bool stopped = false)
    {
        comparing = true;
        KVRegionMapScene* map = runningMap();
        settleShown(map);
        map = runningMap();
        where = moment + " on " + topScreen();
        if (map == nullptr || director->getRunningScene() == nullptr) {
            compareShellWithFreshRead();
            comparing = false;
            return;
        }
        sg::SGScene* shownScene = director->getRunningScene();
        const GameView shown = viewOf(map);
        const bool copiedBefore = afresh && std::exchange(copiedOnRefusal, false);
        if (!copiedBefore && !copyTheSave(map)) {
            comparing = false;
            return;
        }
        GameView fresh;
        bool supplies = false;
        {
            const unsigned depth = director->getSceneStackCount();
            sg::SGTouchDispatcher* touches = director->getTouchDispatcher();
            const bool dispatching = touches->isDispatchEvents();
            KVRegionMap* playing = KVRegionMap::runningGame();
            auto moved = std::make_unique<FolderMoved>(copyFolder());
            auto dice = std::make_unique<DiceKept>();
            if (copiedBefore) {
                setRandomState(diceOnRefusal);
            }
            sg::SGScene* loaded = nullptr;
            try {
                loaded = KVRegionMapSceneFactory::create();
            } catch (const std::exception& error) {
                ADD_FAILURE() << where << ": a fresh load of a copy of the save failed: " << error.what();
            }
            auto* freshMap = dynamic_cast<KVRegionMapScene*>(KVRegionMap::runningGame());
            if (loaded == nullptr || freshMap == nullptr || freshMap == playing) {
                ADD_FAILURE() << where << ": a fresh load of a copy of the save made no game ("
                              << KVRegionMapSceneFactory::lastFailure() << ")";
            } else {
                director->pushScene(loaded);
                ScreenTest::frame();
                settleShown(freshMap);
                openAgainAsThePlayerDid(shownScene);
                fresh = viewOf(freshMap);
                supplies = sqlitewrites::lastWriteTo(*freshMap->getGameDb()->getDb(), {"GameZoneState"}) != 0;
            }
            // The fresh load stops where it stands, and the running game
            // comes back with its own folder and dice.
            if (director->getSceneStackCount() > depth) {
                stillRunningScene();
            }
            dice.reset();
            moved.reset();
            while (director->getSceneStackCount() > depth) {
                director->popScene();
            }
            if (playing != nullptr) {
                RunningGamePlace::giveBack(playing);
            }
            ScreenTest::frame();
            waitOutTransitions();
            touches->setDispatchEvents(dispatching);
            ScreenTest::frame();
        }
        comparing = false;
        if (fresh.screen.empty()) {
            return;
        }
        if (stopped) {
            EXPECT_EQ(fresh.box, "") << where << ": the last checkpoint loads with nothing to tell";
            std::cout << "[refusal] " << where << ": stopped; a fresh load finds the last checkpoint on "
                      << fresh.screen << std::endl;
            return;
        }
        expectTheSame(shown, fresh, afresh, supplies);
    }

    // Every node of the running scene stilled: nothing of it runs again
    // before it goes (a scene covered by it runs nothing already).
    void stillRunningScene()
    {
        sgtest::findNode(director->getRunningScene(), [this](sg::SGNode* node) {
            director->getScheduler()->pauseTarget(node);
            director->getActionManager()->pauseTarget(node);
            return false;
        });
    }

    // The line a result screen made again from its save tells first: its
    // title, or its words.
    static bool isRecordedBeforeLine(const std::string& line)
    {
        return line == "Already Recorded" || (line.rfind("The consequences of this ", 0) == 0 &&
                                               line.find(" were recorded when it was first reported.") != std::string::npos) ||
               line == "The rewards of this victory were recorded when it was first reported.";
    }

    void expectTheSame(GameView shown, GameView fresh, bool afresh, bool supplies)
    {
        std::vector<std::string> differing;
        const auto same = [&differing](const std::string& what, const std::string& asShown,
                                       const std::string& asLoaded) {
            if (asShown != asLoaded) {
                differing.push_back(what);
            }
            return asShown == asLoaded;
        };
        const std::string loaded = "a fresh load of a copy of the save";
        EXPECT_TRUE(same("the screen", shown.screen, fresh.screen))
            << where << ": the screen shown is " << shown.screen << "; " << loaded << " shows " << fresh.screen;
        EXPECT_TRUE(same("the box", shown.box, fresh.box))
            << where << ": the box shown says \"" << shown.box << "\"; " << loaded << " shows one that says \""
            << fresh.box << "\"";
        for (const auto& figure : shown.figures) {
            const std::string& name = figure.first;
            const std::string& value = figure.second;
            const auto found = std::find_if(fresh.figures.begin(), fresh.figures.end(),
                                            [&name](const auto& held) { return held.first == name; });
            const std::string again = found != fresh.figures.end() ? found->second : std::string("nothing");
            EXPECT_TRUE(same(name, value, again))
                << where << ": " << name << " held is " << value << "; " << loaded << " holds " << again;
        }
        // A fight's result that wrote the fight's consequences as it opened
        // reports each of them in a line; made again on the save that holds
        // them it writes nothing twice and says they were recorded before,
        // and made on a copy taken before they were written it rolls them
        // with dice of its own. What each one was is known only to the
        // screen that wrote it: those lines are left out of both.
        // Made again on a save that holds them, it tells the same lines
        // under the one that says they were recorded before: that one is left
        // out, and the rest compared.
        if (shown.result && fresh.result && !shown.settledBefore && fresh.settledBefore) {
            std::erase_if(fresh.lines, [](const std::string& line) { return isRecordedBeforeLine(line); });
        } else if (shown.result && fresh.result && !shown.settledBefore) {
            for (GameView* view : {&shown, &fresh}) {
                std::erase_if(view->lines, [view](const std::string& line) {
                    return std::find(view->reported.begin(), view->reported.end(), line) != view->reported.end();
                });
            }
        }
        // The encounter's scanner line gives the contact's range in digits
        // the screen rolls each time it lists its orders, held in no save:
        // those two digits are left out of the line; the contact's mass,
        // read from the save, is compared.
        for (GameView* view : {&shown, &fresh}) {
            leaveOutScannerRoll(view->scanned, view->lines);
        }
        // A hub made afresh that rolls its zone's supplies (their first roll
        // refused, or due again) shows the save and a roll of its own: its
        // lines have nothing to be compared with.
        if (supplies) {
            std::cout << "[refusal] " << where << ": the fresh hub rolled its supplies again; its lines not compared"
                      << std::endl;
        } else {
            EXPECT_TRUE(same("what the screen draws", joined(shown.lines), joined(fresh.lines)))
                << where << ": what the screen draws, as shown and as " << loaded << " draws it:\n"
                << lineDifference(shown.lines, fresh.lines);
        }
        if (afresh) {
            EXPECT_TRUE(same("the event list", joined(shown.events), joined(fresh.events)))
                << where << ": the event list, as shown and as " << loaded << " lists it:\n"
                << lineDifference(shown.events, fresh.events);
        }
        std::string parts;
        for (const std::string& part : differing) {
            parts += (parts.empty() ? "" : "; ") + part;
        }
        std::cout << "[refusal] " << where << ": "
                  << (differing.empty() ? std::string("as a fresh load shows it") : "differs in " + parts)
                  << std::endl;
    }
    static void leaveOutScannerRoll(const std::string& scanned, std::vector<std::string>& lines)
    {
        const std::string before = "range 3";
        const std::size_t digits = scanned.find(before);
        if (digits == std::string::npos || digits + before.size() + 2 > scanned.size()) {
            return;
        }
        std::string masked = scanned;
        masked.replace(digits + before.size(), 2, "..");
        for (std::string& line : lines) {
            if (line.rfind(scanned, 0) == 0) {
                line.replace(0, scanned.size(), masked);
            }
        }
    }
    static std::string joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }
    // The lines only one of the two shows, each marked with the side that
    // shows it.
    static std::string lineDifference(const std::vector<std::string>& shown, const std::vector<std::string>& fresh)
    {
        std::vector<std::string> onlyShown = shown;
        std::vector<std::string> onlyFresh;
        for (const std::string& line : fresh) {
            const auto at = std::find(onlyShown.begin(), onlyShown.end(), line);
            if (at != onlyShown.end()) {
                onlyShown.erase(at);
            } else {
                onlyFresh.push_back(line);
            }
        }
        std::string text;
        for (const std::string& line : onlyShown) {
            text += "  shown only:  " + line + "\n";
        }
        for (const std::string& line : onlyFresh) {
            text += "  loaded only: " + line + "\n";
        }
        return text.empty() ? "  the same lines in another order\n" : text;
    }

    // ---- The screens of the hub and the fight, opened again ----

    // The service open over the hub: an exchange is known by its screen,
    // as the hub forgets it once the exchange changed tab; another by the
    // hub's record.
    static int openService(KVZone* hub)
    {
        return dynamic_cast<KVZoneExchangeBase*>(hub->getOpenServiceScreen()) != nullptr ? zoneservice::kExchange
                                                                                        : hub->getCurrentService();
    }
    // The hub's opener of the service open over it, as a player knows it:
    // the exchange's buy button (the first of its two), the news button, a
    // block's header by the service's name, a starport bar's button by its
    // picture; empty for one not known here.
    static std::function<bool(sg::SGNode*)> serviceOpener(KVZone* hub)
    {
        switch (openService(hub)) {
        case zoneservice::kExchange: return zonetest::serviceButton("icon_landed_buy");
        case zoneservice::kSpiceHall: return sgtest::itemWithIcon("btn_service_news_normal.png");
        case zoneservice::kRefuel: return zonetest::serviceHeader("Refuel");
        case zoneservice::kRepair: return zonetest::serviceHeader("Repair");
        case zoneservice::kDoctor: return zonetest::serviceHeader("Medic");
        case zoneservice::kSpiceLeave: return zonetest::serviceHeader("Spice Hall");
        case zoneservice::kWages: return zonetest::serviceHeader("Pay Wages");
        case zoneservice::kRecruit: return zonetest::serviceHeader("Recruit");
        case zoneservice::kUpgradeShip: return zonetest::serviceButton("icon_landed_upgradeship");
        case zoneservice::kNewShip: return zonetest::serviceButton("icon_landed_newship");
        case zoneservice::kDryDock: return zonetest::serviceButton("icon_landed_drydock");
        default: return {};
        }
    }
    // On the fresh hub the service the player has open is opened again as
    // the player opens it: its button pressed where the hub draws it, then
    // the tab the player has open on it.
    void openServiceAgain(KVZone* hub, KVZone* freshHub)
    {
        const std::function<bool(sg::SGNode*)> button = serviceOpener(hub);
        if (!button) {
            ADD_FAILURE() << where << ": the service open over the hub has no opener known here";
            return;
        }
        const bool exchange = openService(hub) == zoneservice::kExchange;
        if (!ScreenTest::pressMatching(freshHub,
                                       "the fresh hub's button of service " + std::to_string(openService(hub)),
                                       button)) {
            ADD_FAILURE() << where << ": the fresh hub offers no button of the service open";
            return;
        }
        settle();
        if (freshHub->getOpenServiceScreen() == nullptr || openService(freshHub) != openService(hub)) {
            ADD_FAILURE() << where << ": the fresh hub opened no service " << openService(hub)
                          << " (its officers said \"" << freshHub->lastSpokenLine() << "\")";
            return;
        }
        if (exchange) {
            chooseExchangeTab(hub, freshHub);
        }
    }
    void chooseExchangeTab(KVZone* hub, KVZone* freshHub)
    {
        auto* shown = dynamic_cast<KVZoneExchangeBase*>(hub->getOpenServiceScreen());
        auto* fresh = dynamic_cast<KVZoneExchangeBase*>(freshHub->getOpenServiceScreen());
        if (shown == nullptr || fresh == nullptr) {
            return;
        }
        const bool selling = dynamic_cast<KVZoneExchangeSell*>(shown) != nullptr;
        if (selling && dynamic_cast<KVZoneExchangeSell*>(fresh) == nullptr) {
            EXPECT_TRUE(ScreenTest::pressDrawn(fresh->getSellTab(), "the fresh exchange's Sell Cargo tab")) << where;
            settle();
        } else if (!selling && dynamic_cast<KVZoneExchangeSell*>(fresh) != nullptr) {
            EXPECT_TRUE(ScreenTest::pressDrawn(fresh->getBuyTab(), "the fresh exchange's Purchase Cargo tab"))
                << where;
            settle();
        }
        auto* buying = dynamic_cast<KVZoneExchangeBuy*>(shown);
        auto* freshBuying = dynamic_cast<KVZoneExchangeBuy*>(freshHub->getOpenServiceScreen());
        if (buying != nullptr && freshBuying != nullptr && buying->getMarketMode() != freshBuying->getMarketMode()) {
            EXPECT_TRUE(ScreenTest::pressDrawn(buying->getMarketMode() == 1 ? freshBuying->getBuyTab()
                                                                            : freshBuying->getDemandTab(),
                                               "the fresh exchange's market tab"))
                << where;
            settle();
        }
    }
    // The quantity the player set on the exchange's slider, set again on
    // the fresh one by dragging its thumb along the track to the same place
    // (past the end for either end), as the player drags it.
    void chooseQuantityAgain(KVZone* hub, KVZone* freshHub)
    {
        auto* shown = dynamic_cast<KVZoneExchangeBase*>(hub->getOpenServiceScreen());
        auto* fresh = dynamic_cast<KVZoneExchangeBase*>(freshHub->getOpenServiceScreen());
        if (shown == nullptr || fresh == nullptr || shown->getSlider() == nullptr || fresh->getSlider() == nullptr ||
            shown->getQuantity() == fresh->getQuantity()) {
            return;
        }
        sg::extension::SGControlSlider* slider = shown->getSlider();
        const float span = slider->getMaximumValue() - slider->getMinimumValue();
        const float share = span > 0.0f ? (slider->getValue() - slider->getMinimumValue()) / span : 0.0f;
        sg::extension::SGControlSlider* again = fresh->getSlider();
        sgtest::DrawnControl thumb;
        if (!sgtest::findDrawn(again->getThumbSprite(), "the fresh slider's thumb", &thumb)) {
            ADD_FAILURE() << where << ": the fresh slider's thumb is not drawn";
            return;
        }
        sg::SGNode* track = again->getBackgroundSprite();
        const float width = track->getContentSize().width;
        const float x = share <= 0.0f ? -20.0f : (share >= 1.0f ? width + 20.0f : width * share);
        const sg::SGPoint to = track->convertToWorldSpace(sg::SGPoint(x, track->getContentSize().height / 2));
        ScreenTest::dragFrom(thumb.point, sg::SGPoint(to.x, thumb.point.y));
        settle();
        // A quantity the fresh slider cannot reach is one the save does not
        // allow: the screens are compared all the same.
        EXPECT_EQ(fresh->getQuantity(), shown->getQuantity())
            << where << ": the player's quantity set again on the fresh slider (of "
            << again->getMinimumAllowedValue() << " to " << again->getMaximumAllowedValue() << ")";
    }
    // The tab the player has open on an encounter or a mutiny, opened again
    // on the fresh one by its button in the tab row (a press on an order
    // carries the order out: no order is chosen again).
    void chooseTabAgain(KVLayerCommandList* shown, KVLayerCommandList* again)
    {
        if (shown->getCurrentTab() == again->getCurrentTab()) {
            return;
        }
        sg::SGNode* tab = again->getTabMenu() != nullptr ? again->getTabMenu()->getChildByTag(shown->getCurrentTab())
                                                         : nullptr;
        if (tab == nullptr || !ScreenTest::pressDrawn(tab, "the fresh screen's tab")) {
            ADD_FAILURE() << where << ": the fresh screen has no tab " << shown->getCurrentTab();
            return;
        }
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 30; ++i) {
            ScreenTest::frame();
        }
    }
    // ---- The shell's screens ----

    // The choices the player made on the shell's screens, noted as they are
    // made until a step is refused: the captain template of the new-game
    // wizard, the faction on the captain's profile, and the captain chosen
    // among the saved captains with whether their save slots were opened.
    // The shell's screens stand straight in the running scene, or over the
    // main menu that opened them.
    void noteShellChoices()
    {
        if (anyRefused() || director == nullptr || director->getRunningScene() == nullptr) {
            return;
        }
        std::vector<sg::SGObject*> standing;
        sg::SGArray* children = director->getRunningScene()->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            standing.push_back(children->objectAtIndex(i));
            auto* menu = dynamic_cast<CCGMainMenu*>(children->objectAtIndex(i));
            sg::SGArray* over = menu != nullptr ? menu->getChildren() : nullptr;
            for (unsigned j = 0; over != nullptr && j < over->count(); ++j) {
                standing.push_back(over->objectAtIndex(j));
            }
        }
        for (sg::SGObject* child : standing) {
            if (auto* templates = dynamic_cast<KVNewGame*>(child)) {
                chosenTemplate = templates->getSelectedIndex();
            } else if (auto* profile = dynamic_cast<KVNewGameProfile*>(child)) {
                chosenFaction = profile->getFactionId();
            } else if (auto* captains = dynamic_cast<KVMenuManageGames*>(child)) {
                chosenCaptain = captains->getSelectedIndex();
                slotsOpened = captains->getSlotPanelShown();
            }
        }
    }
    // The shell's screen the running scene shows under its overlays, where
    // no map runs: the main menu, the captain's profile of the new-game
    // wizard or the saved captains; null for another. The saved captains
    // stand over the menu that opened them: the one drawn on top is the one
    // shown.
    sg::SGNode* openShellScreen()
    {
        sg::SGNode* screen = nullptr;
        sg::SGNode* templates = nullptr;
        sgtest::findNode(director->getRunningScene(), [&screen, &templates](sg::SGNode* node) {
            if (dynamic_cast<CCGMainMenu*>(node) != nullptr || dynamic_cast<KVNewGameProfile*>(node) != nullptr ||
                dynamic_cast<KVMenuManageGames*>(node) != nullptr) {
                screen = node;
            }
            if (dynamic_cast<KVNewGame*>(node) != nullptr) {
                templates = node;
            }
            return false;
        });
        // The wizard's templates, where the player stands on them.
        return screen != nullptr ? screen : templates;
    }
    // A screen shown in a scene of its own over the running one, as its
    // opener shows it, and run through its fade-in.
    sg::SGScene* showAlone(sg::SGNode* layer)
    {
        sg::SGScene* shown = sg::SGScene::create();
        shown->addChild(layer);
        director->pushScene(shown);
        for (int i = 0; i < 120; ++i) {
            ScreenTest::frame();
        }
        return shown;
    }
    // The screen a step of the shell was refused on, made again by the
    // shell's own maker on a copy of the profile (no map is loaded yet, or
    // any more), with the player's choices made again where drawn. The
    // captain's profile is reached as the player reached it: the template
    // chosen on a fresh template list and launched.
    sg::SGNode* freshShellScreen(sg::SGNode* screen)
    {
        if (dynamic_cast<CCGMainMenu*>(screen) != nullptr) {
            sg::SGNode* menu = createMainMenuScreen();
            if (menu != nullptr) {
                showAlone(menu);
            }
            return menu;
        }
        if (dynamic_cast<KVMenuManageGames*>(screen) != nullptr) {
            auto* captains = dynamic_cast<KVMenuManageGames*>(createSavedCaptainsScreen(nullptr));
            if (captains == nullptr) {
                return nullptr;
            }
            showAlone(captains);
            if (chosenCaptain >= 0 && captains->getSelectedIndex() != chosenCaptain) {
                EXPECT_TRUE(sgtest::pressRow(captains->getTableView(), chosenCaptain, pressWay())) << where;
                ScreenTest::frame();
            }
            if (slotsOpened && !captains->getSlotPanelShown()) {
                EXPECT_TRUE(ScreenTest::pressMatching(captains->getDetailPanel(), "Save Slots",
                                                      sgtest::itemWithIcon("btn_newgame_saveslots_normal.png")))
                    << where;
                for (int i = 0; i < 90; ++i) {
                    ScreenTest::frame();
                }
            }
            return captains;
        }
        const bool onTemplates = dynamic_cast<KVNewGame*>(screen) != nullptr;
        if (dynamic_cast<KVNewGameProfile*>(screen) == nullptr && !onTemplates) {
            return nullptr;
        }
        auto* templates = dynamic_cast<KVNewGame*>(createNewGameScreen());
        if (templates == nullptr) {
            return nullptr;
        }
        showAlone(templates);
        if (chosenTemplate >= 0 && templates->getSelectedIndex() != chosenTemplate) {
            EXPECT_TRUE(sgtest::pressRow(templates->getTableView(), chosenTemplate, pressWay())) << where;
            ScreenTest::frame();
        }
        if (onTemplates) {
            return templates;
        }
        EXPECT_TRUE(ScreenTest::pressDrawn(templates->getLaunchButton(), "Launch")) << where;
        KVNewGameProfile* profile = nullptr;
        for (int i = 0; i < 120; ++i) {
            ScreenTest::frame();
            if (profile == nullptr && director->getRunningScene() != nullptr) {
                profile = find<KVNewGameProfile>(director->getRunningScene());
            }
        }
        if (profile == nullptr || profile == screen) {
            return nullptr;
        }
        if (chosenFaction > 0 && profile->getFactionId() != chosenFaction) {
            chooseFactionAgain(profile);
        }
        return profile;
    }
    // The text of the box a screen has open and of its notice; empty for
    // none.
    static std::string toldOn(sg::SGNode* screen)
    {
        auto* layer = dynamic_cast<KVLayer*>(screen);
        std::string text;
        for (sg::SGNode* part : {layer != nullptr ? static_cast<sg::SGNode*>(layer->getModalLayer()) : nullptr,
                                 screen->getChildByTag(KVLayer::kNoticeTag)}) {
            sgtest::findNode(part, [&text](sg::SGNode* node) {
                text += hudsave::text(node);
                return false;
            });
        }
        return text;
    }
    // The name a new captain is given by the wizard's dice until the player
    // types one: the wizard's own roll, held in no profile, which a wizard
    // made afresh rolls anew. Null on another screen.
    static sg::SGNode* rolledName(sg::SGNode* screen)
    {
        auto* profile = dynamic_cast<KVNewGameProfile*>(screen);
        return profile != nullptr ? profile->getChildByTag(KVNewGameProfile::kNameLabelTag) : nullptr;
    }
    // The faction picked again on the profile's faction list, with the two
    // touches of its row the player gave it.
    void chooseFactionAgain(KVNewGameProfile* profile)
    {
        if (!ScreenTest::pressIcon(profile, "btn_cc_faction_normal.png")) {
            ADD_FAILURE() << where << ": the fresh profile has no faction button";
            return;
        }
        KVNewGameFactionList* factions = nullptr;
        for (int i = 0; i < 60 && factions == nullptr; ++i) {
            ScreenTest::frame();
            factions = find<KVNewGameFactionList>(director->getRunningScene());
        }
        if (factions == nullptr) {
            ADD_FAILURE() << where << ": the fresh profile opened no faction list";
            return;
        }
        for (int i = 0; i < 20; ++i) {
            ScreenTest::frame();
        }
        std::string shownName;
        for (unsigned i = 0; factions->getFactions() != nullptr && i < factions->getFactions()->count(); ++i) {
            auto* row = static_cast<KVEMapFactionModel*>(factions->getFactions()->objectAtIndex(i));
            if (row->getId() == chosenFaction) {
                shownName = row->getFactionName();
            }
        }
        EXPECT_FALSE(shownName.empty()) << where << ": the list offers faction " << chosenFaction;
        for (int touch = 0; touch < 2 && !shownName.empty(); ++touch) {
            EXPECT_TRUE(ScreenTest::pressCellCaption(factions->getFactionTable(), shownName)) << where;
            ScreenTest::frame();
        }
        for (int i = 0; i < 30; ++i) {
            ScreenTest::frame();
        }
    }
    // Where no game runs, the shell's screen shown against the same screen
    // made again by its maker on a copy of the profile taken now (the
    // running shell waits under it).
    void compareShellWithFreshRead()
    {
        sg::SGNode* screen = openShellScreen();
        if (screen == nullptr) {
            ADD_FAILURE() << where << ": no game runs, and no screen of the shell is shown";
            return;
        }
        const std::string name = typeid(*screen).name();
        const std::vector<std::string> shown = shownLines(screen, {rolledName(screen)});
        if (!copyTheSave(nullptr)) {
            return;
        }
        std::vector<std::string> again;
        std::string toldAgain;
        bool made = false;
        {
            const unsigned depth = director->getSceneStackCount();
            sg::SGTouchDispatcher* touches = director->getTouchDispatcher();
            const bool dispatching = touches->isDispatchEvents();
            FolderMoved moved(copyFolder());
            DiceKept dice;
            sg::SGNode* fresh = freshShellScreen(screen);
            if (fresh != nullptr) {
                made = true;
                toldAgain = toldOn(fresh);
                again = shownLines(fresh, {rolledName(fresh)});
            }
            while (director->getSceneStackCount() > depth) {
                director->popScene();
            }
            ScreenTest::frame();
            waitOutTransitions();
            touches->setDispatchEvents(dispatching);
            ScreenTest::frame();
        }
        if (!made) {
            ADD_FAILURE() << where << ": " << name << " could not be made again on a copy of the profile";
            return;
        }
        // Made on the profile as it now stands, the screen has nothing to
        // tell: a profile the refused step left held turns its own steps away.
        EXPECT_EQ(toldAgain, "") << where << ": " << name << " made again";
        const bool same = joined(shown) == joined(again);
        EXPECT_TRUE(same) << where << ": " << name << " as shown, and as a fresh read of a copy of the profile shows it:\n"
                          << lineDifference(shown, again);
        std::cout << "[refusal] " << where << ": "
                  << (same ? std::string("as a fresh read shows it") : std::string("differs in what the screen draws"))
                  << std::endl;
    }

    // The captains' list and the profile's copy of each career, against its
    // save as the save's file holds it: the list reads the captain, the ship
    // and the turn from the save, and the profile's rows were written from
    // the save at its last checkpoint (or restore), whatever the profile
    // refused before.
    void expectTheProfileFollowsTheSave(const std::string& moment)
    {
        KV2CoreDb profile;
        profile.openDatabase();
        auto* captains = dynamic_cast<KVMenuManageGames*>(createSavedCaptainsScreen(nullptr));
        ASSERT_NE(captains, nullptr) << moment << ": the captains' list";
        const sg::SGHeld heldList(captains);
        for (const int id : profile.gameIds()) {
            const CCGGameDbLite::Summary save = CCGGameDbLite::readSummary(CCGGameDb::gameDatabasePath(id));
            if (save.state != CCGGameDbLite::SlotState::Ready || save.gameData == nullptr || save.captain == nullptr ||
                save.ship == nullptr) {
                continue;
            }
            const std::string career = moment + ": career " + std::to_string(id);
            const int dead = save.captain->getStatus() == 5 ? 1 : 0;
            KVECoreDataModel* row = profile.readGamesWithCoreDataById(id);
            ASSERT_NE(row->getId(), -1) << career;
            EXPECT_EQ(row->getLevel(), save.captain->getLevel()) << career << ": the profile's level";
            EXPECT_EQ(row->getStatus(), dead) << career << ": the profile's mark of the captain's fate";
            EXPECT_EQ(row->getShipName(), save.ship->getDisplayName()) << career << ": the profile's ship";
            EXPECT_EQ(row->getTurn(), save.gameData->getTurn()) << career << ": the profile's turn";
            EXPECT_EQ(row->getGame_title(), save.captain->getDisplayName()) << career << ": the profile's captain";
            KVECoreDataModel* listed = nullptr;
            sg::SGArray* games = captains->getGames();
            for (unsigned i = 0; games != nullptr && i < games->count(); ++i) {
                auto* game = static_cast<KVECoreDataModel*>(games->objectAtIndex(i));
                if (game->getId() == id) {
                    listed = game;
                }
            }
            ASSERT_NE(listed, nullptr) << career << ": listed";
            EXPECT_EQ(listed->getLevel(), save.captain->getLevel()) << career << ": the list's level";
            EXPECT_EQ(listed->getStatus(), dead) << career << ": the list's mark of the captain's fate";
            EXPECT_EQ(listed->getShipName(), save.ship->getDisplayName()) << career << ": the list's ship";
            EXPECT_EQ(listed->getTurn(), save.gameData->getTurn()) << career << ": the list's turn";
            EXPECT_EQ(listed->getGame_title(), save.captain->getDisplayName()) << career << ": the list's captain";
        }
        profile.closeDatabase();
    }

    // The career played through the chosen refusal, compared with a fresh
    // load after it and again at its end.
    void playThroughTheRefusal()
    {
        try {
            playCareer();
        } catch (const RunEnded&) {
            EXPECT_LE(GetParam().n, rangeOf(GetParam()))
                << "the career asks for more than the " << rangeOf(GetParam()) << " of the range run under the flag";
            return;
        } catch (const std::exception& failure) {
            // A failure no screen took reaches the program's loop, which ends
            // the program; here it has left the engine part-way through its
            // frame.
            engineLeftPartWay() = true;
            if (anyRefused()) {
                std::cout << "[refusal] the refused " << refusedOne() << " on " << topScreen()
                          << ": escaped every screen" << std::endl;
            }
            FAIL() << "the failure of the refused " << (anyRefused() ? refusedOne() : std::string("nothing"))
                   << " reached the player's input uncaught, on " << topScreen() << ": " << failure.what();
        }
        if (!anyRefused()) {
            std::string names;
            for (const std::string& name : refusal().counted) {
                names += " " + name;
            }
            // A release or a write the career never asks for is no fault of the
            // game, but a career that asks for none, or never reaches a sampled
            // step, has lost the watch on its save: nothing was refused and
            // nothing shown.
            ASSERT_GT(refusal().releases, 0) << "no release of the career was watched";
            ASSERT_GT(refusal().statements, 0) << "no write of the career was watched";
            ASSERT_GT(GetParam().n, 0) << "the career never meets " << GetParam() << ":" << names;
            GTEST_SKIP() << "the career asks for only " << refusal().releases << " releases and "
                         << refusal().statements << " writes, and opens its files "
                         << (fileFault().has_value() ? fileFault()->opens() : 0) << " times and writes them "
                         << (fileFault().has_value() ? fileFault()->writes() : 0) << " times:" << names;
        }
        ASSERT_LE(GetParam().n, rangeOf(GetParam()))
            << "the career asks for more than the " << rangeOf(GetParam()) << " of the range run under the flag";
        ASSERT_TRUE(looked) << "the refusal was met as the career ended";
        // The career went on from the refusal to its end: the game is compared
        // once more there.
        if (careerPlayed) {
            compareWithFreshLoad("at the end of the career, " + std::to_string(stepsPlayedOn()) +
                                     " steps after the refused " + refusedOne(),
                                 false);
            expectTheProfileFollowsTheSave("at the end of the career, after the refused " + refusedOne());
            return;
        }
        ADD_FAILURE() << "the career could not go on after the refused " << refusedOne() << ": " << stepsPlayedOn()
                      << " steps stood after it";
    }

    int chosenTemplate = -1;
    int chosenFaction = 0;
    int chosenCaptain = -1;
    bool slotsOpened = false;
    bool looked = false;
    bool comparedAgain = false;
    bool copiedOnRefusal = false;
    uint32_t diceOnRefusal = 0;
    bool comparing = false;
    bool tearingDown = false;
    bool notRun = false;
    int stoodWhenTakenUp = 0;
    std::string where;
};

TEST_P(RefusedReleasePlayThroughTest, TheGameAfterARefusedStepShowsWhatAFreshLoadOfItsSaveFinds)
{
    playThroughTheRefusal();
}

// The same career where a file of the save or the profile refuses.
class RefusedFilePlayThroughTest : public RefusedReleasePlayThroughTest {};

TEST_P(RefusedFilePlayThroughTest, TheGameAfterAFileRefusesItsOpenOrWriteShowsWhatAFreshLoadOfItsSaveFinds)
{
    playThroughTheRefusal();
}

INSTANTIATE_TEST_SUITE_P(Sample, RefusedReleasePlayThroughTest, ::testing::ValuesIn(sample()));
INSTANTIATE_TEST_SUITE_P(EveryRelease, RefusedReleasePlayThroughTest,
                         ::testing::ValuesIn(everyOne("release", "KV_REFUSE_EVERY_RELEASE", kCareerReleases)));
INSTANTIATE_TEST_SUITE_P(EveryStatement, RefusedReleasePlayThroughTest,
                         ::testing::ValuesIn(everyOne("statement", "KV_REFUSE_EVERY_STATEMENT", kCareerStatements)));
INSTANTIATE_TEST_SUITE_P(Sample, RefusedFilePlayThroughTest, ::testing::ValuesIn(fileSample()), fileRefusalName);
INSTANTIATE_TEST_SUITE_P(EveryFileCall, RefusedFilePlayThroughTest, ::testing::ValuesIn(everyFileCall()),
                         fileRefusalName);

}  // namespace
