/*
 * Pure functions over plain numbers, strings and mission models: they keep no state and change
 * nothing they are given. The two reputation functions read one shared threshold table, so the
 * limit shown and the next goal stay in step. The sort predicates form a chain, in which deadline
 * and distance fall back to payment, and payment and title fall back to the id. Route values carry
 * their unit in the sign: negative is a distance in AU, positive a number of jumps, zero local.
 * The campaign texts are looked up by goal id, title and speech separately.
 */
#include "offers/KVMissionOfferRules.h"

#include <cstring>

#include "models/story/KVEGameMissionModel.h"
#include "rules/KVMoneyTexts.h"
#include "rules/KVTextFormat.h"

namespace offers {

namespace {

// Must stay in ascending order: nextRepThreshold returns the first entry above the reputation,
// which is the nearest one only in a sorted table. A new entry also raises the highest mission
// limit by one.
constexpr int kThresholds[] = {20, 50, 100, 250};
constexpr std::size_t kTitleLimit = 28;

// Last tie-break of the sorts. Two rows with the same id count as equal, since neither goes before
// the other.
bool byId(KVEGameMissionModel* a, KVEGameMissionModel* b) { return a->getId() < b->getId(); }


}  // namespace

// Reaching a threshold exactly counts: 99 gives 3, 100 gives 4. Negative reputations still give 1,
// and the limit stops at 5.
int concurrentMissionLimit(int effectiveRep)
{
    int limit = 1;
    for (int threshold : kThresholds) {
        limit += effectiveRep >= threshold ? 1 : 0;
    }
    return limit;
}

// The comparison is strict, so a captain standing exactly on 50 is pointed to 100 and not to the
// threshold already reached.
int nextRepThreshold(int effectiveRep)
{
    for (int threshold : kThresholds) {
        if (threshold > effectiveRep) {
            return threshold;
        }
    }
    return -1;
}

bool offerExpired(int createdTurn, int endTurn, int currentTurn, int missionType)
{
    // Tested before the window, so these types stay open even with a window of 0 or less.
    if (missionType >= 1000) {
        return false;
    }
    const int window = endTurn - createdTurn;
    const int elapsed = currentTurn - createdTurn;
    // Also keeps the division below away from zero.
    if (window <= 0) {
        return true;
    }
    // Both sides are cast because an integer division would give 0 until the whole window had
    // passed. With a window of 10 turns, 4 elapsed turns are still open and the fifth makes the
    // offer stale.
    return static_cast<float>(elapsed) / static_cast<float>(window) > 0.4f;
}

// Looks the pair up in a fixed table. Category 8 with conflict type 7 is turned away, category 8
// with type 5 is not; a category without a case, such as 2, turns nothing away.
bool conflictExcluded(int offerMission, int conflictType)
{
    auto in = [conflictType](std::initializer_list<int> types) {
        for (int t : types) {
            if (t == conflictType) {
                return true;
            }
        }
        return false;
    };
    switch (offerMission) {
    case 1:
        return in({4, 5, 6});
    case 3:
    case 8:
    case 11:
    case 12:
    case 15:
    case 16:
        return in({4, 7});
    case 4:
        return in({1, 5, 6});
    case 5:
        return in({1, 2, 6});
    case 6:
    case 9:
    case 13:
        return in({5, 6});
    case 7:
        return in({1});
    case 14:
        return in({1, 2, 5, 6});
    default:
        return false;
    }
}

// Highest pay first; equal pay is ordered by ascending id.
bool compareOffersByPayment(KVEGameMissionModel* a, KVEGameMissionModel* b)
{
    if (a->getTotalPayment() != b->getTotalPayment()) {
        return a->getTotalPayment() > b->getTotalPayment();
    }
    return byId(a, b);
}

// Compares byte by byte, so capitals sort before lower case. The cast to signed char fixes the
// order whatever the platform's plain char is: bytes from 0x80 up become negative and go before
// ASCII.
bool compareOffersByTitle(KVEGameMissionModel* a, KVEGameMissionModel* b)
{
    const std::string& x = a->getMissionTitle();
    const std::string& y = b->getMissionTitle();
    const std::size_t shorter = x.size() < y.size() ? x.size() : y.size();
    for (std::size_t i = 0; i < shorter; ++i) {
        const auto cx = static_cast<signed char>(x[i]);
        const auto cy = static_cast<signed char>(y[i]);
        if (cx != cy) {
            return cx < cy;
        }
    }
    if (x.size() != y.size()) {
        return x.size() < y.size();
    }
    return byId(a, b);
}

// Earliest end turn first; offers ending on the same turn go by higher pay, then by id.
bool compareOffersByDeadline(KVEGameMissionModel* a, KVEGameMissionModel* b)
{
    if (a->getEndTurn() != b->getEndTurn()) {
        return a->getEndTurn() < b->getEndTurn();
    }
    return compareOffersByPayment(a, b);
}

bool compareOffersByDistance(KVEGameMissionModel* a, KVEGameMissionModel* b)
{
    const int ra = a->getRouteValue1();
    const int rb = b->getRouteValue1();
    if (ra == rb) {
        return compareOffersByPayment(a, b);
    }
    // AU distances are negative, so a plain comparison would put the farthest first. Flipping the
    // signs puts -200 before -350.
    if (ra < 0 && rb < 0) {
        return -ra < -rb;
    }
    // With at most one negative value left, the plain comparison puts AU routes before local ones
    // (0), and those before jumps in ascending number.
    return ra < rb;
}

// The limit counts bytes and leaves out the dots: 28 pass unchanged, while 29 become the first 28
// plus three dots.
std::string offerRowTitle(const std::string& title)
{
    if (title.size() <= kTitleLimit) {
        return title;
    }
    return title.substr(0, kTitleLimit) + "...";
}

// The sign picks the unit: -350 reads as 350 AU, 3 as 3 Jumps. One jump has its own branch for the
// singular.
std::string offerRouteText(int routeTotal, int payment)
{
    const char* money = formatMoney(payment);
    if (routeTotal < 0) {
        return formatText("Total of %d AU for %s", -routeTotal, money);
    }
    if (routeTotal == 0) {
        return std::string("Local Mission for ") + money;
    }
    if (routeTotal == 1) {
        return std::string("Total of 1 Jump for ") + money;
    }
    return formatText("Total of %d Jumps for %s", routeTotal, money);
}

std::string offerFirstStepText(int routeToFirstStep, int routeTotal)
{
    // Must come first, or a route of 3 with its first step 3 jumps away would read as "3 Jumps to
    // 1st Step". The test for a positive total leaves equal AU values to the next branch and 0
    // with 0 to the empty text.
    if (routeToFirstStep == routeTotal && routeTotal > 0) {
        return "One-Way Mission";
    }
    if (routeToFirstStep < 0) {
        return formatText("%d AU to 1st Step", -routeToFirstStep);
    }
    if (routeToFirstStep == 0) {
        return std::string();
    }
    if (routeToFirstStep == 1) {
        return "1 Jump to 1st Step";
    }
    return formatText("%d Jumps to 1st Step", routeToFirstStep);
}

namespace {

// Shared by goals 2081, 2311 and 2312, whose titles differ.
const char* const kCrowningSpeech =
    "\"Years of quiet work, Captain: favours owed, ledgers kept, rivals watched. The underworld of this galaxy is "
    "ready for a new crown, and I mean to wear it. Carry my business and you will stand beside the throne.\"";

}  // namespace

// Handles the same goal ids as campaignSpeech; an id added to one needs its case in the other, or
// the card has only half its text.
std::string campaignTitle(int missionGoalId)
{
    switch (missionGoalId) {
    case 2081:
    case 2311:
        return missionGoalId == 2081 ? "Crowning Plan" : "Voveruzi Shadow";
    case 2312:
        return "Admiral Teyrash's Fleet";
    case 5010:
        return "Political Crusade";
    case 5011:
        return "Blood Feud";
    case 5012:
        return "Proving Your Charter";
    case 5013:
        return "To the Death";
    case 5014:
        return "Unforgiven Blood";
    case 6022:
        return "Coalition Foundation";
    case 8014:
        return "Seeking a Cure";
    case 8015:
        return "Researching the Pox";
    case 8026:
        return "Medical Relief";
    case 9028:
    case 9029:
        return "Stemming the Brood";
    case 10020:
        return "Fleet and Force";
    default:
        return std::string();
    }
}

// Only goals 5010, 5011 and 5012 use kinWord. It is inserted in mid-sentence after "my", so it
// should be a bare noun without article or punctuation.
std::string campaignSpeech(int missionGoalId, const std::string& kinWord)
{
    switch (missionGoalId) {
    case 2081:
    case 2311:
    case 2312:
        return kCrowningSpeech;
    case 5010:
        return "\"The princess who covets our seat will not stop at words. Press her from every side, Captain: her "
               "trade, her friends, her agents. Every blow you strike keeps my " +
               kinWord + " and my heir out of her reach.\"";
    case 5011:
        return "\"She has sent assassins against my " + kinWord +
               ". The court of the Duel of Assassins now writes warrants, and a captain who carries my Edict may hunt "
               "under them. Hunt well.\"";
    case 5012:
        return "\"A new charter proves nothing yet. Run a few simple errands for my " + kinWord +
               " beside the escort duty, and the court will learn your name.\"";
    case 5013:
        return "\"My heir's blood was spilled on the palace floor. The feud is open now, and it will be repaid in "
               "kind, to the last drop.\"";
    case 5014:
        return "\"My heir lives, no thanks to them. But blood was drawn, and the feud will be repaid in kind.\"";
    case 6022:
        return "\"The coalition is ratified, but a charter is only ink. It must stand on every faction at once, or "
               "it will fall on the first of them that leaves. Help me lay that foundation.\"";
    case 8014:
        return "\"I was chosen to lead the synthesis of a cure for the crimson pox. I need research from the "
               "labs, patients from the wards and specimens from the worlds it burns through. Carry them for me.\"";
    case 8015:
        return "\"Our order works day and night against the crimson pox. Research, patients, specimens: every "
               "cargo you carry for us brings the cure a little closer.\"";
    case 8026:
        return "\"The plague has reached the faction holdings and their stores are empty. The coalition needs "
               "medicine landed where the pox is worst, and quickly.\"";
    case 9028:
    case 9029:
        return "\"The brood is waking, Captain. Every nest we burn now is a world we do not lose later. Fight it "
               "before it spreads beyond our reach.\"";
    case 10020:
        return "\"The coalition's defence force is a fleet without enough captains and a cause without enough "
               "voices. Carry our negotiators and our new commanders where they are needed.\"";
    default:
        return std::string();
    }
}

}  // namespace offers
