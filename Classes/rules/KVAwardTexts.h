#pragma once

// Awards (types 1..79) and the unlocks they grant (lock ids 0..33, also the
// game's achievements).

// "ERROR" outside 1..79.
const char* awardName(int awardType);
// The lock id of the unlock the award grants; -1 for none (and outside 1..79).
int awardUnlockIndex(int awardType);
// "ui_frame_dropout.png" outside 1..79; "VMR_UNLOCK_AWARD.png" for an award
// without an image of its own or an unlock.
const char* awardImage(int awardType);

// "ERROR" outside 0..33.
const char* achievementName(int lockId);
const char* achievementGoal(int lockId);
const char* achievementTimeLimitText(int lockId);
// The unlock's key image; "icon_event_travel_good.png" outside 0..33.
const char* unlockKeyImage(int lockId);
// What the unlock gives; "ERROR" outside 0..33.
const char* unlockRewardText(int lockId);
// The picture of the reward; "icon_event_travel_good.png" outside 0..33.
const char* unlockImage(int lockId);
