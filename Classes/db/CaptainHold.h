#pragma once

#include <string>

// A captain of the writable folder held against other copies of the program
// running on the same folder: one copy plays a captain, and no other launches,
// deletes or restores it meanwhile. The holds are locks on one byte each (the
// captain's id) of the folder's "captains.lock", taken per open file, so two
// holds conflict within one process as between two; the system drops them
// when the program ends, however it ends.
namespace captainhold {

enum class Take {
    Taken,          // this hold has the captain
    HeldElsewhere,  // another hold has it, or, the lock file lost, another program has his save open
    NoLock,         // the lock file cannot be used (something else at its name, a folder taking no writes): nothing is held
};

class CaptainHold {
public:
    CaptainHold() = default;
    ~CaptainHold();
    CaptainHold(const CaptainHold&) = delete;
    CaptainHold& operator=(const CaptainHold&) = delete;

    // Gives up any captain held before, then takes gameId.
    Take take(int gameId);
    void release();
    // The captain taken, held or (where the lock file could not hold him)
    // not; 0 when none, or when another hold has him.
    int gameId() const { return m_gameId; }
    // Whether the lock file holds the captain taken.
    bool held() const { return m_fd >= 0; }
    // The lock file of the folder the captain was taken in.
    const std::string& lockFile() const { return m_lockFile; }
    // Why the last take held nothing, in the player's words (the lock file,
    // what stands there or the system's reason, and what to do); empty when
    // it held the captain or another hold has him.
    const std::string& trouble() const { return m_trouble; }

private:
    // A captain taken that the lock file cannot hold: NoLock.
    Take takeUnheld(int gameId);

    int m_fd = -1;
    int m_gameId = 0;
    std::string m_lockFile;
    std::string m_trouble;
};

// The hold of this program's play: the captain launched, held until the
// play ends (the main menu is shown again, or the program ends). A captain
// the lock file could not hold is still the one in play.
Take holdCaptainInPlay(int gameId);
void releaseCaptainInPlay();
// The captain in play in the writable folder as it is named now; 0 when none.
int captainInPlay();
// Why the play's captain is not held (CaptainHold::trouble of its take).
const std::string& playHoldTrouble();

// Why the folder's lock file cannot hold captains, as CaptainHold::trouble
// says it; empty when it can, or when it is not made yet. It is not made here.
std::string lockFileTrouble();
// The player's notice of captains not held for that trouble: what follows,
// and what to do.
std::string notHeldNotice(const std::string& trouble);
// The box told as a captain is launched, new or saved, whom the play's hold
// could not hold: its title, and its words for the play's trouble.
inline constexpr const char* kLaunchNotHeldTitle = "Captain not held";
std::string launchNotHeldNotice();

// Whether a hold other than this program's play has the captain; with the
// lock file lost, whether another program has his save open in a transaction.
bool heldElsewhere(int gameId);

// The player's notice of a captain another copy plays, naming the folder.
std::string heldElsewhereNotice();

}  // namespace captainhold
