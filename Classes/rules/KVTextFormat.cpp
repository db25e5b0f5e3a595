#include "rules/KVTextFormat.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Stands after an article whose next word a conversion puts in; it is taken
// out again once the words are known. No text of the game holds it.
constexpr char kArticleMark = '\x1f';

bool isLetter(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// The format with the mark after every standalone "a " or "an " (either
// case) before a %s, so that the article can be settled on the formatted text.
std::string markArticles(const char* format)
{
    std::string marked;
    for (const char* p = format; *p != '\0'; ++p) {
        marked += *p;
        if ((*p != 'a' && *p != 'A') || (p != format && isLetter(p[-1]))) {
            continue;
        }
        const char* after = p[1] == 'n' || p[1] == 'N' ? p + 2 : p + 1;
        if (after[0] == ' ' && after[1] == '%' && after[2] == 's') {
            marked.append(p + 1, after + 1);
            marked += kArticleMark;
            p = after;
        }
    }
    return marked;
}

// The length of the standalone "a " or "an " that ends the text (0: none).
size_t articleAtEnd(const std::string& text)
{
    const size_t n = text.size();
    if (n < 2 || text[n - 1] != ' ') {
        return 0;
    }
    size_t start = n - 2;
    if ((text[start] == 'n' || text[start] == 'N') && start > 0) {
        --start;
    }
    const bool article = (text[start] == 'a' || text[start] == 'A') && (start == 0 || !isLetter(text[start - 1]));
    return article ? n - start : 0;
}

std::string settleArticles(const std::string& text)
{
    std::string settled;
    settled.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kArticleMark) {
            settled += text[i];
            continue;
        }
        size_t end = i + 1;
        while (end < text.size() && isLetter(text[end])) {
            ++end;
        }
        appendAfterArticle(settled, text.substr(i + 1, end - i - 1));
        i = end - 1;
    }
    return settled;
}

// Stands after a whole-number conversion, so that the noun the number counts
// can be made to agree with it once the number is known; taken out again.
constexpr char kCountMark = '\x1e';
// Stands on each side of every text put in, so that a name between a count
// and the thing it counts ("%d %s Systems") is passed over, and an empty one
// leaves no second blank; taken out again.
constexpr char kValueMark = '\x1d';

// The format with the mark on each side of every %s conversion.
std::string markValues(const std::string& format)
{
    std::string marked;
    marked.reserve(format.size() + 8);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            marked += "%%";
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            marked += kValueMark;
            marked += "%s";
            marked += kValueMark;
            ++i;
        } else {
            marked += format[i];
        }
    }
    return marked;
}

struct CountedNoun {
    const char* one;
    const char* many;
};

// The things the game's texts count, in lower case, as they follow a number.
// The formats are written for one number, the counts come from play. Longer
// phrases stand before the words they begin with; a phrase whose two forms
// are alike names a size ("a 3 Jump Hyperwarp Course") and keeps its form.
const CountedNoun kCountedNouns[] = {
    {"jump hyperwarp", "jump hyperwarp"},
    {"jump cost", "jump cost"},
    {"jump route", "jump route"},
    {"jump waypoint", "jump waypoint"},
    {"reactor point", "reactor points"},
    {"reactor pt", "reactor pts"},
    {"experience point", "experience points"},
    {"hull point", "hull points"},
    {"hit point", "hit points"},
    {"skill point", "skill points"},
    {"skill pt", "skill pts"},
    {"attribute pt", "attribute pts"},
    {"strong die", "strong dice"},
    {"standard die", "standard dice"},
    {"crew member", "crew members"},
    {"positive trait", "positive traits"},
    {"negative trait", "negative traits"},
    {"ground combat", "ground combats"},
    {"personnel combat", "personnel combats"},
    {"black market trading house", "black market trading houses"},
    {"profitable trade", "profitable trades"},
    {"hyperwarp jump", "hyperwarp jumps"},
    {"intel record", "intel records"},
    {"science record", "science records"},
    {"salvage run", "salvage runs"},
    {"salvage expedition", "salvage expeditions"},
    {"spying run", "spying runs"},
    {"spy run", "spy runs"},
    {"new planet", "new planets"},
    {"ship battle", "ship battles"},
    {"crew battle", "crew battles"},
    {"ship component", "ship components"},
    {"ship weapon", "ship weapons"},
    {"relic find", "relic finds"},
    {"artifact find", "artifact finds"},
    {"xeno artifact", "xeno artifacts"},
    {"medical supply", "medical supplies"},
    {"spice round", "spice rounds"},
    {"orbital salvage", "orbital salvages"},
    {"offered mission", "offered missions"},
    {"velmorran ship", "velmorran ships"},
    {"landing zone", "landing zones"},
    {"wild zone", "wild zones"},
    {"salvaged relic", "salvaged relics"},
    {"damaged item", "damaged items"},
    {"empty bed", "empty beds"},
    {"empty cabin", "empty cabins"},
    {"officer cabin", "officer cabins"},
    {"empty crew bunk", "empty crew bunks"},
    {"empty bunk", "empty bunks"},
    {"unit", "units"},
    {"item", "items"},
    {"turn", "turns"},
    {"jump", "jumps"},
    {"time", "times"},
    {"mission", "missions"},
    {"contact", "contacts"},
    {"record", "records"},
    {"slot", "slots"},
    {"target", "targets"},
    {"officer", "officers"},
    {"hangar", "hangars"},
    {"patrol", "patrols"},
    {"blockade", "blockades"},
    {"trait", "traits"},
    {"talent", "talents"},
    {"quadrant", "quadrants"},
    {"member", "members"},
    {"point", "points"},
    {"pt", "pts"},
    {"hit", "hits"},
    {"system", "systems"},
    {"blow", "blows"},
    {"battle", "battles"},
    {"encounter", "encounters"},
    {"expedition", "expeditions"},
    {"stash", "stashes"},
    {"recruit", "recruits"},
    {"prisoner", "prisoners"},
    {"passenger", "passengers"},
    {"mutineer", "mutineers"},
    {"weapon", "weapons"},
    {"option", "options"},
    {"day", "days"},
    {"week", "weeks"},
    {"year", "years"},
};

// Words before a number that make it a name ("Level 2 Officers") rather than
// a count of what follows.
const char* const kNumberNames[] = {"level", "rank", "tier", "mark", "grade"};

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Whether the text holds the phrase at the position, in any case, as whole
// words: "units" is not "unit" and "mission-critical" names no mission.
bool phraseAt(const std::string& text, size_t at, const char* phrase)
{
    size_t i = 0;
    for (; phrase[i] != '\0'; ++i) {
        if (at + i >= text.size() || lower(text[at + i]) != phrase[i]) {
            return false;
        }
    }
    const size_t end = at + i;
    if (end == text.size()) {
        return true;
    }
    const unsigned char next = static_cast<unsigned char>(text[end]);
    return std::isalnum(next) == 0 && next != '-' && next != '(' && next != '_';
}

// The format with the mark after every %d, %i or %u conversion.
std::string markCounts(const std::string& format)
{
    std::string marked;
    marked.reserve(format.size() + 8);
    for (size_t i = 0; i < format.size(); ++i) {
        marked += format[i];
        if (format[i] != '%') {
            continue;
        }
        size_t end = i + 1;
        while (end < format.size() && std::strchr("-+ #0'123456789.*hlzjtL", format[end]) != nullptr) {
            ++end;
        }
        if (end >= format.size()) {
            continue;
        }
        marked.append(format, i + 1, end - i);
        if (std::strchr("diu", format[end]) != nullptr) {
            marked += kCountMark;
        }
        i = end;
    }
    return marked;
}

// Whether the number that ends the text is a count, and whether it is one.
bool countBefore(const std::string& text, bool& one)
{
    size_t start = text.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1])) != 0) {
        --start;
    }
    if (start == text.size()) {
        return false;
    }
    const std::string digits = text.substr(start);
    one = digits.find_first_not_of('0') == digits.size() - 1 && digits.back() == '1';
    if (start > 0 && (text[start - 1] == '-' || text[start - 1] == '+')) {
        --start;
    }
    // "3/8 Skill pts": the noun goes with the whole, not with the part.
    if (start > 0 && text[start - 1] == '/') {
        return false;
    }
    if (start < 2 || text[start - 1] != ' ') {
        return true;
    }
    size_t word = start - 1;
    while (word > 0 && isLetter(text[word - 1])) {
        --word;
    }
    std::string before;
    for (size_t i = word; i < start - 1; ++i) {
        before += lower(text[i]);
    }
    for (const char* name : kNumberNames) {
        if (before == name) {
            return false;
        }
    }
    return true;
}

// The text without its empty put-in texts: one that stood between two blanks
// leaves one ("to our %s ship" with no name). The marks of the others stay.
std::string settleEmptyValues(const std::string& text)
{
    std::string settled;
    settled.reserve(text.size());
    bool inside = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kValueMark) {
            settled += text[i];
            continue;
        }
        if (inside || i + 1 >= text.size() || text[i + 1] != kValueMark) {
            inside = !inside;
            settled += text[i];
            continue;
        }
        ++i;
        const size_t n = settled.size();
        const bool blankBefore =
            n > 0 && (settled[n - 1] == ' ' || (settled[n - 1] == kArticleMark && n > 1 && settled[n - 2] == ' '));
        if (blankBefore && i + 1 < text.size() && text[i + 1] == ' ') {
            ++i;
        }
    }
    return settled;
}

// The counted thing that stands at the position, in the form written there
// (null: none).
const char* countedNounAt(const std::string& text, size_t at, const CountedNoun*& noun)
{
    for (const CountedNoun& each : kCountedNouns) {
        const char* found = phraseAt(text, at, each.many) ? each.many : phraseAt(text, at, each.one) ? each.one : nullptr;
        if (found != nullptr) {
            noun = &each;
            return found;
        }
    }
    return nullptr;
}

// The noun after each marked count in the form its count asks for; the case
// of the written word is kept. A name put in between them is passed over.
std::string settleCounts(const std::string& text)
{
    std::string settled;
    settled.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kValueMark) {
            continue;
        }
        if (text[i] != kCountMark) {
            settled += text[i];
            continue;
        }
        bool one = false;
        if (!countBefore(settled, one) || i + 1 >= text.size() || text[i + 1] != ' ') {
            continue;
        }
        size_t at = i + 2;
        const CountedNoun* noun = nullptr;
        const char* found = nullptr;
        if (at < text.size() && text[at] == kValueMark) {
            const size_t close = text.find(kValueMark, at + 1);
            found = countedNounAt(text, at + 1, noun);
            if (found != nullptr) {
                ++at;
            } else if (close != std::string::npos && close > at + 1 && close + 1 < text.size() &&
                       text[close + 1] == ' ') {
                found = countedNounAt(text, close + 2, noun);
                if (found != nullptr) {
                    settled += ' ';
                    settled.append(text, at + 1, close - at - 1);
                    at = close + 2;
                }
            }
        } else {
            found = countedNounAt(text, at, noun);
        }
        if (found == nullptr) {
            continue;
        }
        const std::string wanted = one ? noun->one : noun->many;
        size_t shared = 0;
        while (noun->one[shared] != '\0' && noun->one[shared] == noun->many[shared]) {
            ++shared;
        }
        const size_t length = std::strlen(found);
        const bool upper = std::isupper(static_cast<unsigned char>(text[at + length - 1])) != 0;
        settled += ' ';
        settled.append(text, at, shared);
        for (size_t k = shared; k < wanted.size(); ++k) {
            settled += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(wanted[k]))) : wanted[k];
        }
        i = at + length - 1;
    }
    return settled;
}

} // namespace

bool takesAn(const std::string& word)
{
    if (word.empty()) {
        return false;
    }
    std::string lower;
    for (char c : word) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower.find_first_of("aeiou") != 0) {
        return false;
    }
    // Vowels sounded as a consonant: "a unit", "a user", "a European", "a one".
    for (const char* yoo : {"uni", "use", "usu", "uti", "ura", "eu", "one", "once"}) {
        if (lower.rfind(yoo, 0) == 0 && (std::string(yoo) != "one" || lower.size() == 3)) {
            return false;
        }
    }
    return true;
}

void appendAfterArticle(std::string& text, const std::string& value)
{
    const size_t article = articleAtEnd(text);
    size_t end = 0;
    while (end < value.size() && isLetter(value[end])) {
        ++end;
    }
    // A value that begins with no word (a figure, a quoted name) keeps the
    // article its format was written with.
    if (article != 0 && end > 0) {
        const bool an = takesAn(value.substr(0, end));
        if (an && article == 2) {
            text.insert(text.size() - 1, 1, 'n');
        } else if (!an && article == 3) {
            text.erase(text.size() - 2, 1);
        }
    }
    text += value;
}

std::string formatTextV(const char* format, va_list args)
{
    if (format == nullptr) {
        return std::string();
    }
    const std::string marked = markCounts(markValues(markArticles(format)));
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, marked.c_str(), copy);
    va_end(copy);
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), marked.c_str(), args);
    text.resize(static_cast<size_t>(length));
    return settleArticles(settleCounts(settleEmptyValues(text)));
}

std::string formatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}
