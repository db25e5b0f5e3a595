#pragma once

#include <functional>
#include <optional>
#include <string>

// What an open of the profile file found wrong with it: a file that does not
// open under the profile's key, an emptied file, one whose pages fail their
// check, or a folder in its place is kept aside under a ".bad" name and a new
// profile started in its place; a missing file beside captains' saves starts
// a new profile too. A file the game may not read (its permissions) may be
// whole: it stays where it is untouched, and the run goes on with a profile
// held in memory only; so does a file of a later version of the game, and one
// it may read but not write. The notice waits for the first screen to tell the player.
struct KVDamagedProfile {
    std::string path;    // the profile file
    std::string keptAs;  // where the damaged file now lies; empty when it was missing
    std::string reason;  // what was wrong, in the system's words
    bool unreadable = false;  // left in place unread; this run's profile is in memory
    int laterVersion = 0;     // the file's version when a later game wrote it (then also unreadable)
    bool readOnly = false;    // read, but it takes no writes (then also unreadable); reason says why
    // Made read-only while a connection of the game held it open, which goes
    // on writing it (then readOnly, not unreadable).
    bool stillOpen = false;
};

// The notice of the last such open, once: taking it clears it.
std::optional<KVDamagedProfile> takeDamagedProfileNotice();
// Recorded by the profile's open, which then calls the teller, if one is
// set: whatever screen is shown learns at once that a notice waits.
void recordDamagedProfile(KVDamagedProfile notice);
// Sets the teller called as a notice is recorded; an empty one takes it away.
void setDamagedProfileTeller(std::function<void()> teller);

// Something other than a file (a folder, a pipe, a device) found at the name
// of the profile's journal as the profile opened, moved aside so that the
// profile opens as it stands: the words for the player, once; taking them
// clears them.
std::optional<std::string> takeProfileJournalAsideNotice();
