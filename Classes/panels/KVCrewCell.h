#pragma once

#include <string>

#include "menus/SGMenuItem.h"

namespace sg {
class SGNode;
class SGObject;
}  // namespace sg
class CCGDataDb;
class CCGGameDb;
class KVEGameCharacterModel;
class KVEInterfaceBuilder;
class KVLayer;
class KVMapShipSprite;

// The card that shows one crew member in a list: portrait, name, level, rank
// badge, faction banner, up to three job icons, a text line, bars for
// experience, health and morale, the star, the small-craft icon and the
// level-up marks. The crew manifest shows it in its grid; the small craft
// screen shows it as a table row, with a selection marker, the job line for
// text and without the level-up frame; the crew-combat team selection shows
// the same row with the member's preferred slot before the jobs and without
// the small-craft icon. A cell is built once and from then on refreshed in
// place for whichever member its place shows.
namespace kvcrewcell {

constexpr int kWidth = 525;
constexpr int kHeight = 182;

constexpr int kBackgroundTag = 9986;
constexpr int kBadgeTag = 9987;
constexpr int kSelectionTag = 9988;
constexpr int kStarMenuTag = 400;
constexpr int kStarTag = 1;
constexpr int kBannerTag = 125;
constexpr int kJob1Tag = 127;
constexpr int kJob2Tag = 140;
constexpr int kJob3Tag = 141;
constexpr int kPortraitTag = 124;
constexpr int kNameTag = 200;
constexpr int kLevelTag = 201;
constexpr int kTextTag = 350;
constexpr int kXpBarTag = 420;
constexpr int kHealthBarTag = 421;
constexpr int kMoraleBarTag = 422;
constexpr int kCraftTag = 333;
constexpr int kLevelUpFrameTag = 132;
constexpr int kLevelUpMarkTag = 131;

// The name's face: narrower than the shared title face, so that the longest
// name the crew's name lists make ends before the card's star.
constexpr const char* kNameFont = "fonts/kv2_crew_card_name.fnt";

enum class Variant { Manifest, CraftRow, CombatRow };

// What a cell reads besides its member: the screen that makes its labels and
// star button, the static data, the ship whose craft tell who flies, and the
// star's handler (its user object is the member's index).
struct Context {
    Variant variant = Variant::Manifest;
    KVEInterfaceBuilder* builder = nullptr;
    CCGDataDb* data = nullptr;
    KVMapShipSprite* ship = nullptr;
    sg::SGObject* starTarget = nullptr;
    sg::SEL_MenuHandler starSelector = nullptr;
};

// Adds the parts to an empty cell of the given size and fills them.
void build(sg::SGNode* cell, const Context& context, KVEGameCharacterModel* member, int index, bool selected,
           float width, float height);
// Fills a built cell for another member (or the same one changed).
void refresh(sg::SGNode* cell, const Context& context, KVEGameCharacterModel* member, int index, bool selected);

// How far the member has come from his level's threshold to the next's,
// 0 to 1; at the top level and past it, where no next level is listed, 0.
// Every experience bar of a member reads this.
double experienceFraction(KVEGameCharacterModel* member);
// The bars' widths before their 23-point minimum: experience over 243
// points, health and morale over 108 (empty for a maximum of 0).
int experienceBarWidth(KVEGameCharacterModel* member);
int healthBarWidth(KVEGameCharacterModel* member);
int moraleBarWidth(KVEGameCharacterModel* member);
// The member's level grants more job levels or talents than taken.
bool hasLevelUp(KVEGameCharacterModel* member);
// The star's frame base name for a mark (0 or out of range: disabled).
const char* starFrameName(int mark);
// The small craft screen's text line: the job names, alternative forms.
std::string jobLine(CCGDataDb* data, KVEGameCharacterModel* member);
// The crew-combat row's text line: "Prefers Slot %d; " and the job line.
std::string combatRowLine(CCGDataDb* data, KVEGameCharacterModel* member);

// Moves the member to the next star colour and stores it; false (with a
// notice on the screen) when the save refuses.
bool cycleStar(KVLayer* screen, CCGGameDb* db, KVEGameCharacterModel* member);

}  // namespace kvcrewcell
