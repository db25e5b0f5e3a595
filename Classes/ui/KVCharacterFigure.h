#pragma once
// The animated figure of a crew member or captain: the character row turned
// into the arguments of the skeleton manager's character table.

#include <string>

class KVEGameCharacterModel;
class KVSpineManager;

namespace spine {
class SkeletonAnimation;
}

struct KVCharacterFigureArgs {
    int characterType = 0;
    int skin = 0;
    int head = 0;
    int accessory = 0;
    int weapon1Id = -1;
    int weapon2Id = -1;
    int weapon1Type = 0;
    std::string weapon1Image;
    std::string weapon2Image;
};

// The nine values of the row: its equipment's weapon rows (when loaded and
// real) give the weapons' ids, type and images; a job type of 1011..1013 or
// 2005..2014 stands in for the skin.
KVCharacterFigureArgs characterFigureArgs(const KVEGameCharacterModel* character);

// The figure the manager builds for the row; null without a row, a manager
// or the skeleton files.
spine::SkeletonAnimation* spineForCharacter(const KVEGameCharacterModel* character, KVSpineManager* manager);
