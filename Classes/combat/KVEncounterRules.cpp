/*
 * Works out the prices, attitudes, surrender terms and exit codes of a ship encounter from plain
 * numbers. The functions keep no state and depend on no call order: each takes what it needs as
 * arguments and returns a filled value. The kind of the other captain picks the row in most of the
 * tables, and a kind without a row of its own gets the default. Dispositions are used as passed;
 * only clampDisposition narrows them.
 */
#include "combat/KVEncounterRules.h"
#include "rules/KVTextFormat.h"

#include <algorithm>

namespace {

constexpr int kIndependentFaction = 0;
constexpr int kCoalitionFaction = 12;

// Every factor goes through here, so the fraction is lost at each step and merging two factors can
// shift a price: 501 by 1.5 is 751 and by 1.25 then 938, while 501 by 1.875 would be 939.
int truncatedProduct(float factor, int value)
{
    return static_cast<int>(factor * static_cast<float>(value));
}

const char* const kHoldSuffix = "and holding!";
const char* const kCloseSuffix = "and closing fast!";
const char* const kRetreatSentence = "They are preparing to retreat!";

// The attitude of a captain who would rather withdraw: retreat and bribe are open, surrender is
// not. Smugglers get it at -2 and everything below, merchants only at -2.
KVEncounterAttitude holding()
{
    KVEncounterAttitude a;
    a.scannerSuffix = kHoldSuffix;
    a.sentence = kRetreatSentence;
    a.retreat = true;
    a.bribe = true;
    return a;
}

}  // namespace

int clampDisposition(int value)
{
    return std::clamp(value, -5, 5);
}

KVEncounterPrices encounterPrices(int captainLevel, int aiType, int shipMass, int captainFactionId)
{
    KVEncounterPrices prices;
    // The floors carry low levels: the bribe base stays 500 up to level 6 and is 525 at level 7;
    // the tribute base stays 300 up to level 7 and is 320 at level 8.
    int bribeBase = std::max(75 * captainLevel, 500);
    int tributeBase = std::max(40 * captainLevel, 300);
    switch (aiType) {
    case kEncounterSmuggler: tributeBase = truncatedProduct(1.5f, tributeBase); break;
    case kEncounterPirate: prices.pirateRefusal = true; break;
    case kEncounterMerchant:
    case kEncounterExplorer:
    case kEncounterSpy: tributeBase = truncatedProduct(1.25f, tributeBase); break;
    case kEncounterZealot:
        // A zealot is cheap to threaten and dear to bribe: at level 10 the tribute base drops from
        // 400 to 200 and the bribe base rises from 750 to 1125.
        tributeBase = truncatedProduct(0.5f, tributeBase);
        bribeBase = truncatedProduct(1.5f, bribeBase);
        break;
    default: break;
    }
    // The division is done in integers, so only full 20000s count: 19999 gives 0 and 39999 gives
    // 1.
    const auto massSteps = static_cast<float>(shipMass / 20000);
    // The factor is 1 below 20000 mass, 0.25 from there to 39999 and -0.75 at 40000. A level 10
    // merchant has a base of 500 and pays 500, 125 or, after the clamp below, 0.
    prices.tribute = truncatedProduct(1.25f - std::max(massSteps, 0.25f), tributeBase);
    prices.bribe = truncatedProduct(1.0f + std::min(massSteps, 0.3f), bribeBase);
    switch (captainFactionId) {
    case 1:
    case 3: prices.bribe = truncatedProduct(1.5f, prices.bribe); break;
    case 6: prices.bribe = truncatedProduct(1.25f, prices.bribe); break;
    case kIndependentFaction:
        // The only faction case that touches the tribute as well; the others raise the bribe
        // alone.
        prices.bribe = truncatedProduct(0.8f, prices.bribe);
        prices.tribute = truncatedProduct(0.8f, prices.tribute);
        break;
    default: break;
    }
    // A heavy ship's factor turns negative: it would make the captain pay.
    prices.tribute = std::max(prices.tribute, 0);
    return prices;
}

KVEncounterAttitude encounterAttitude(int disposition, int aiType, int captainFactionId)
{
    KVEncounterAttitude a;
    // The bands are tested from the most hostile upwards and each one returns, so a later test can
    // rely on the disposition being above the earlier ones.
    if (disposition <= -4) {
        if (aiType == kEncounterSmuggler) {
            return holding();
        }
        if (aiType == kEncounterPirate || aiType == kEncounterExplorer) {
            // Both texts stay empty here; surrender is the one option set.
            a.surrender = true;
            return a;
        }
        // The remaining kinds leave no option open at all: all four flags stay false.
        a.scannerSuffix = kCloseSuffix;
        a.sentence = "They are preparing to attack!";
        return a;
    }
    if (disposition == -3) {
        if (aiType == kEncounterSmuggler) {
            return holding();
        }
        if (aiType == kEncounterMerchant) {
            a.scannerSuffix = kHoldSuffix;
            a.sentence = kRetreatSentence;
            // Unlike a smuggler at the same disposition, a merchant takes no bribe here.
            a.retreat = true;
            return a;
        }
        a.scannerSuffix = kCloseSuffix;
        a.sentence = "They are preparing to attack.";
        a.surrender = true;
        return a;
    }
    if (disposition == -2) {
        switch (aiType) {
        case kEncounterBountyHunter:
        case kEncounterPirate:
        case kEncounterExplorer:
        case kEncounterSpy:
        case kEncounterZealot:
            a.scannerSuffix = kCloseSuffix;
            a.sentence = "They are preparing to attack, however, we may be able to pay a bribe to avoid conflict.";
            a.surrender = true;
            a.bribe = true;
            return a;
        case kEncounterSmuggler:
        case kEncounterMerchant: return holding();
        // Kinds not listed above, the military and the xeno among them, take a surrender but no
        // bribe.
        default:
            a.scannerSuffix = kCloseSuffix;
            a.sentence = "They are preparing to attack.";
            a.surrender = true;
            return a;
        }
    }
    // From -1 upwards nobody closes in, so all the remaining outcomes share this suffix.
    a.scannerSuffix = kHoldSuffix;
    if (disposition <= 0) {
        a.sentence = captainFactionId == kIndependentFaction
                         ? "The indies are preparing to depart."
                         : "They are sweeping us with their long ranged scanners and may report our presence to "
                           "their faction.";
        a.retreat = true;
        a.bribe = true;
        a.surrender = aiType != kEncounterSmuggler && aiType != kEncounterMerchant;
        return a;
    }
    // 1 and 2 give the first sentence, 3 and above the second. A tribute is possible only at these
    // positive dispositions, where bribe and surrender stay closed.
    a.sentence = disposition <= 2 ? "They are preparing to depart."
                                  : "They are willing to exchange void and travel conditions.";
    a.retreat = true;
    a.tributePossible = true;
    return a;
}

KVSurrenderKind surrenderKind(int aiType, int rep, int permit, int shipFactionId, int captainFactionId)
{
    const char* disgrace = "We will suffer major Reputation loss and possible injuries to crew and officers.";
    switch (aiType) {
    case kEncounterXenoA:
    case kEncounterXenoB:
        return {"Surrender to Certain Death", "Our ship will be destroyed, the crew devoured. Xeno take no prisoners.",
                5};
    case kEncounterBountyHunter:
    case kEncounterMilitary:
    case kEncounterSpy:
    case kEncounterZealot:
        // The limits are strict and run from the worst standing up: -46 means execution, -45
        // imprisonment, -35 disgrace and -20 an inspection.
        if (rep < -45) {
            return {"Surrender to Execution",
                    "The executioner will make a deal -- you will be summarily executed but your crew and officers "
                    "will be spared.",
                    4};
        }
        if (rep < -35) {
            return {"Surrender to Imprisonment",
                    "For your crimes, you will be sentenced and imprisoned. At the end of your term, you will be "
                    "released again to your ship.",
                    3};
        }
        if (rep < -20) {
            return {"Surrender in Disgrace", disgrace, 6};
        }
        // Only the description depends on the ship's faction; the code is 2 either way.
        if (shipFactionId == kCoalitionFaction) {
            return {"Submit to Inspection",
                    "The Coalition naval forces will search our cargo hold and confiscate any goods for which we lack "
                    "at least one faction Trade Permit allowing it. Our Mission Cargo will be inspected and may be "
                    "confiscated.",
                    2};
        }
        return {"Submit to Inspection",
                "Our cargo hold will be searched for goods requiring Permits that we do not hold. Our Mission Cargo "
                "will be inspected and may be confiscated.",
                2};
    case kEncounterSmuggler:
    case kEncounterMerchant:
    case kEncounterExplorer:
        if (rep < -20) {
            return {"Surrender in Disgrace", disgrace, 6};
        }
        // The captain's own faction, not the ship's, decides whether the text announces a
        // Reputation loss; the code is 8 in both cases.
        if (captainFactionId != kIndependentFaction) {
            return {"Surrender and be Reported",
                    "Our Mission Cargo will be inspected and may be confiscated. We will suffer minor Reputation loss.",
                    8};
        }
        return {"Surrender and be Reported",
                "Our Mission Cargo will be inspected and may be confiscated. However, as these are indies, we will "
                "suffer no Reputation loss.",
                8};
    case kEncounterPirate:
        // Protection and looting share code 1, so only the title and the description tell them
        // apart.
        if (permit >= 2) {
            return {"Protected by Trade Permit", "", 1};  // the caller names the permit
        }
        return {"Surrender to Looting", "Any cargo we are carrying will be stolen.", 1};
    default: return {"Unknown", "", std::nullopt};
    }
}

KVLeaveCodes leaveEncounterCodes(int disposition, bool acknowledged)
{
    if (disposition >= 0) {
        return {1, acknowledged ? 12 : 9};
    }
    // The salute makes no difference below 0: -1 gives 3 and 9, anything lower 3 and 7.
    return {3, disposition == -1 ? 9 : 7};
}

KVLeaveCodes escapeCodes(int hostilityIndex)
{
    // Stricter than leaving by choice: a disposition of 0 already gets the hostile pair here.
    return hostilityIndex >= 1 ? KVLeaveCodes{1, 9} : KVLeaveCodes{3, 7};
}

KVEncounterTalentActions encounterTalentActions(int aiType)
{
    switch (aiType) {
    case kEncounterBountyHunter: return {73, 0};
    case kEncounterSmuggler: return {103, 0};
    case kEncounterPirate: return {72, 0};
    case kEncounterMilitary: return {71, 0};
    case kEncounterMerchant: return {74, 0};
    // The only kind with a second action type, the one the military uses.
    case kEncounterSpy: return {118, 71};
    case kEncounterZealot: return {71, 0};
    default: return {};
    }
}

int banditBonusPercent(int bandits)
{
    // A negative count is raised to 0 first, so the result stays within 0 to 30: 2 give 20, 5 give
    // 30.
    return std::min(std::max(bandits, 0) * 10, 30);
}

int tributeWithBonus(int price, int bonusPercent)
{
    if (bonusPercent <= 0) {
        return price;
    }
    // The fraction is cut: 333 with 10 percent becomes 366.
    return static_cast<int>(static_cast<float>(price) * (1.0f + static_cast<float>(bonusPercent) / 100.0f));
}

std::string cargoScanText(int raw, int manufactured, int rare)
{
    // Only exactly 1 takes the singular, so an empty hold reads "0 raw materials".
    const std::string rawText = raw == 1 ? "1 unit of raw materials" : formatText("%d raw materials", raw);
    const std::string madeText =
        manufactured == 1 ? "1 unit of manufactured goods" : formatText("%d manufactured goods", manufactured);
    const std::string rareText = rare == 1 ? "1 unit of rare trade goods" : formatText("%d rare trade goods", rare);
    return "The encountered ship is carrying " + rawText + ", " + madeText + " and " + rareText + ".";
}
