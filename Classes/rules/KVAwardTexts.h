#pragma once

// Awards (types 1..79) and the unlocks they grant (lock ids 0..33, also the
// game's achievements).

// "ERROR" outside 1..79.
const char* awardName(int awardType);

// "ERROR" outside 0..33.
const char* achievementName(int lockId);
const char* achievementGoal(int lockId);
const char* achievementTimeLimitText(int lockId);
// The unlock's key image; "icon_event_travel_good.png" outside 0..33.
const char* unlockKeyImage(int lockId);
