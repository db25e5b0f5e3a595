#pragma once

#include <string>

class KVEGameMissionModel;

// The contact's offer list as plain rules: how many missions a contact lets
// the captain run at once, when an offer goes stale, the orders of the four
// sorts, the texts of a row and the campaign cards of the story contacts.
namespace offers {

// 1, plus one for each of the reputations 20, 50, 100 and 250 reached.
int concurrentMissionLimit(int effectiveRep);
// The next of those reputations above the given one; -1 from 250 on.
int nextRepThreshold(int effectiveRep);

// An offer below type 1000 goes stale once more than 0.4 of its window has
// passed; a window of 0 or less makes it stale at once.
bool offerExpired(int createdTurn, int endTurn, int currentTurn, int missionType);

// Whether the contact's mission category turns away conflicts of the type.
bool conflictExcluded(int offerMission, int conflictType);

// The sort modes of the list's sort buttons.
constexpr int kSortPrice = 1;
constexpr int kSortName = 2;
constexpr int kSortTime = 4;
constexpr int kSortDistance = 5;

// True when a goes before b. Every predicate is a strict weak ordering:
// ties fall back to the row id, and titles that agree over the shorter
// length put the shorter first.
bool compareOffersByPayment(KVEGameMissionModel* a, KVEGameMissionModel* b);
bool compareOffersByTitle(KVEGameMissionModel* a, KVEGameMissionModel* b);
bool compareOffersByDeadline(KVEGameMissionModel* a, KVEGameMissionModel* b);
bool compareOffersByDistance(KVEGameMissionModel* a, KVEGameMissionModel* b);

// A row's texts: its title cut at 28 characters, its whole route with the
// pay, and the way to its first step.
std::string offerRowTitle(const std::string& title);
std::string offerRouteText(int routeTotal, int payment);
std::string offerFirstStepText(int routeToFirstStep, int routeTotal);

// The campaign card of a contact of goal type 4: its title and speech ("" for
// a goal without a card). kinWord fills the speeches that name the family.
std::string campaignTitle(int missionGoalId);
std::string campaignSpeech(int missionGoalId, const std::string& kinWord);

}  // namespace offers
