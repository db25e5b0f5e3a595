/*
 * Formats credits, spans of turns and game dates as short texts. Each formatter tests its special
 * cases first, then builds the text in an autoreleased string so that the returned characters
 * outlive the call. Durations and dates share the same turn constants, so changing one moves both.
 */
#include "rules/KVMoneyTexts.h"

#include <string>

#include "base/SGString.h"

namespace {
constexpr int kTurnsPerWeek = 10;
constexpr int kTurnsPerYear = 520;
constexpr float kTurnsPerDay = 1.4f;

const char* autoreleased(const std::string& text)
{
    return sg::SGString::create(text)->getCString();
}

// The singular text carries its own number, while the plural one gets the count put before it.
void appendPart(std::string& text, int count, const char* one, const char* many)
{
    if (!text.empty()) {
        text += ", ";
    }
    text += count == 1 ? std::string(one) : std::to_string(count) + many;
}
}  // namespace

const char* formatMoney(int credits)
{
    // The tests run from the largest amount down. Negative amounts pass them all and print
    // plainly, so -12000 gives "$-12000".
    if (credits > 999999) {
        return sg::SGString::createWithFormat("$%0.1fm", static_cast<float>(credits) / 1000000.0f)->getCString();
    }
    if (credits >= 10000) {
        return sg::SGString::createWithFormat("$%0.1fk", static_cast<float>(credits) / 1000.0f)->getCString();
    }
    if (credits >= 1000) {
        // The padding keeps the zeros of the remainder: 4050 gives "$4,050", not "$4,50".
        return sg::SGString::createWithFormat("$%d,%03d", credits / 1000, credits % 1000)->getCString();
    }
    return sg::SGString::createWithFormat("$%d", credits)->getCString();
}

const char* formatDuration(int turns, bool shortForm)
{
    if (turns <= 0) {
        return "no time";
    }
    std::string text;
    int rest = turns;
    const int years = rest / kTurnsPerYear;
    if (years >= 1) {
        appendPart(text, years, "1 year", " years");
        rest %= kTurnsPerYear;
    }
    const int weeks = rest / kTurnsPerWeek;
    if (weeks >= 1) {
        appendPart(text, weeks, "1 week", " weeks");
        rest %= kTurnsPerWeek;
    }
    // For 537 turns the year leaves 17 and the week leaves 7, which is 5 days. The short form
    // stops at the week, but 7 turns alone still read "5 days".
    if (!shortForm || text.empty()) {
        const int days = static_cast<int>(static_cast<float>(rest) / kTurnsPerDay);
        if (days >= 1) {
            // Tests the whole span and not the rest, so 521 turns stay "1 year" and are not
            // overwritten by "hours".
            appendPart(text, days, "1 day", " days");
        } else if (turns == 1) {
            text = "hours";
        }
    }
    return autoreleased(text);
}

const char* formatGameDate(int turn)
{
    if (turn < 1) {
        return "";
    }
    // Turn 551 gives "211.03AE": one full year, then 31 turns, which is week 3. Weeks count from 0
    // to 51.
    return sg::SGString::createWithFormat("%d.%02dAE", 210 + turn / kTurnsPerYear,
                                          (turn % kTurnsPerYear) / kTurnsPerWeek)
        ->getCString();
}
