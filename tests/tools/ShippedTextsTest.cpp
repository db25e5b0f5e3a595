// The texts a player reads, as committed: the text cells of the static
// tables and the string literals of the game's code. A player is never told
// to train a job the data does not have, never meets a person of the story
// under a name that was retired, and reads no glued or misspelt words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ToolsTestSupport.h"
#include "support/SGTestPaths.h"

namespace {

namespace fs = std::filesystem;

using sgtooltest::readFile;

const fs::path kRoot = fs::path(sgtest::sourceDir()) / "..";

struct Text {
    std::string where;  // file:line
    std::string text;
};

using Table = std::vector<std::vector<std::string>>;

std::vector<std::string> splitCells(const std::string& line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return cells;
        }
        start = tab + 1;
    }
}

// The rows of a committed table, the header first.
Table readTable(const fs::path& path)
{
    Table rows;
    const std::string text = readFile(path);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            rows.push_back(splitCells(text.substr(start, end - start)));
        }
        start = end + 1;
    }
    return rows;
}

size_t column(const Table& table, const std::string& name)
{
    const auto& header = table.at(0);
    const auto at = std::find(header.begin(), header.end(), name);
    EXPECT_NE(at, header.end()) << "no column " << name;
    return static_cast<size_t>(at - header.begin());
}

// Every cell of every committed table that holds words (a blank in it).
std::vector<Text> tableTexts()
{
    std::vector<Text> texts;
    for (const auto& folder : fs::directory_iterator(kRoot / "Resources" / "data")) {
        if (!fs::is_directory(folder.path() / "tables")) {
            continue;
        }
        for (const auto& file : fs::directory_iterator(folder.path() / "tables")) {
            const Table rows = readTable(file.path());
            for (size_t r = 1; r < rows.size(); ++r) {
                for (const std::string& cell : rows[r]) {
                    if (cell.find(' ') != std::string::npos) {
                        texts.push_back({file.path().string() + ":" + std::to_string(r + 1), cell});
                    }
                }
            }
        }
    }
    return texts;
}

// The string literals of one C++ source, adjacent literals joined as the
// compiler joins them, escapes left as written; comments and character
// literals are passed over.
std::vector<Text> literalsOf(const fs::path& path)
{
    const std::string src = readFile(path);
    std::vector<Text> out;
    int line = 1;
    size_t i = 0;
    auto skipBlanks = [&](size_t at) {
        while (at < src.size()) {
            if (src[at] == '\n') {
                ++line;
                ++at;
            } else if (src[at] == ' ' || src[at] == '\t' || src[at] == '\r') {
                ++at;
            } else if (src.compare(at, 2, "//") == 0) {
                while (at < src.size() && src[at] != '\n') {
                    ++at;
                }
            } else {
                break;
            }
        }
        return at;
    };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') {
                ++i;
            }
        } else if (src.compare(i, 2, "/*") == 0) {
            const size_t end = src.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? src.size() : end + 2;
            line += static_cast<int>(std::count(src.begin() + static_cast<long>(i), src.begin() + static_cast<long>(stop), '\n'));
            i = stop;
        } else if (c == '\'') {
            ++i;
            while (i < src.size() && src[i] != '\'') {
                i += src[i] == '\\' ? 2 : 1;
            }
            ++i;
        } else if (c == '"') {
            const int first = line;
            std::string text;
            while (i < src.size() && src[i] == '"') {
                ++i;
                while (i < src.size() && src[i] != '"' && src[i] != '\n') {
                    if (src[i] == '\\' && i + 1 < src.size()) {
                        text += src[i];
                        ++i;
                    }
                    text += src[i];
                    ++i;
                }
                i = skipBlanks(i + 1);
            }
            out.push_back({path.string() + ":" + std::to_string(first), text});
        } else {
            ++i;
        }
    }
    return out;
}

// The words of a text: its runs of letters and apostrophes.
std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : text + " ") {
        if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '\'') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

bool isQuery(const std::string& text)
{
    static const std::set<std::string> keywords = {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE",
                                                   "ALTER",  "PRAGMA", "WHERE",  "JOIN",   "VALUES"};
    for (const std::string& word : wordsOf(text)) {
        if (keywords.count(word) != 0) {
            return true;
        }
    }
    return false;
}

// The literals of the game's code that hold words, queries left out: the
// database floor holds the queries, often built from pieces.
std::vector<Text> codeTexts()
{
    std::vector<Text> texts;
    for (const auto& file : fs::recursive_directory_iterator(kRoot / "Classes")) {
        const std::string ext = file.path().extension().string();
        if ((ext != ".cpp" && ext != ".h") || file.path().parent_path().string().find("/Classes/db") != std::string::npos) {
            continue;
        }
        for (Text& literal : literalsOf(file.path())) {
            if (literal.text.find(' ') != std::string::npos && !isQuery(literal.text)) {
                texts.push_back(std::move(literal));
            }
        }
    }
    return texts;
}

const std::vector<Text>& shippedTexts()
{
    static const std::vector<Text> texts = [] {
        std::vector<Text> all = tableTexts();
        std::vector<Text> code = codeTexts();
        all.insert(all.end(), code.begin(), code.end());
        return all;
    }();
    return texts;
}

const Table& staticTable(const char* name)
{
    static std::map<std::string, Table> tables;
    auto found = tables.find(name);
    if (found == tables.end()) {
        found = tables.emplace(name, readTable(kRoot / "Resources" / "data" / "data" / "tables" / name)).first;
    }
    return found->second;
}

TEST(ShippedTextsTest, TheReaderFindsTablesAndJoinedLiterals)
{
    const fs::path scratch = sgtooltest::scratchFolder("shipped-texts");
    sgtooltest::writeFile(scratch / "a.cpp", "// \"not a text\"\n"
                                             "const char c = '\"';\n"
                                             "auto t = \"In order to \"\n"
                                             "         \"fly it.\";\n"
                                             "auto q = \"say \\\"hi\\\" twice\";\n");
    const std::vector<Text> literals = literalsOf(scratch / "a.cpp");
    ASSERT_EQ(literals.size(), 2u);
    EXPECT_EQ(literals[0].text, "In order to fly it.");
    EXPECT_EQ(literals[0].where, (scratch / "a.cpp").string() + ":3");
    EXPECT_EQ(literals[1].text, "say \\\"hi\\\" twice");
    EXPECT_TRUE(isQuery("SELECT _id FROM Job WHERE jobType = %d;"));
    EXPECT_EQ(wordsOf("It's 12 o'clock, Captain."), (std::vector<std::string>{"It's", "o'clock", "Captain"}));
    EXPECT_FALSE(isQuery("Select a pilot from the crew list"));
    EXPECT_GT(shippedTexts().size(), 5000u) << "the tables and the code are both read";
}

// "must be trained as Wing Leader": every job a text asks a player to train
// is a job of the jobs table that crew can hold at some rank.
TEST(ShippedTextsTest, TextsAskToTrainOnlyJobsTheDataHas)
{
    const Table& configs = staticTable("JobConfig.tsv");
    const Table& jobs = staticTable("Job.tsv");
    const size_t configName = column(configs, "name");
    const size_t configGroup = column(configs, "groupId");
    const size_t jobType = column(jobs, "jobType");
    std::map<std::string, std::string> jobOfName;
    for (size_t r = 1; r < configs.size(); ++r) {
        if (configs[r][configGroup] == "3") {
            jobOfName[configs[r][configName]] = configs[r][0];
        }
    }
    std::set<std::string> ranked;
    for (size_t r = 1; r < jobs.size(); ++r) {
        ranked.insert(jobs[r][jobType]);
    }
    const std::regex asked(R"(trained as ((?:[A-Z][A-Za-z-]*)(?: [A-Z][A-Za-z-]*)*(?: or (?:[A-Z][A-Za-z-]*)(?: [A-Z][A-Za-z-]*)*)*))");
    int named = 0;
    for (const Text& t : shippedTexts()) {
        if (t.text.find("trained as ") == std::string::npos) {
            continue;
        }
        for (std::sregex_iterator m(t.text.begin(), t.text.end(), asked), end; m != end; ++m) {
            std::string names = (*m)[1];
            size_t start = 0;
            while (start <= names.size()) {
                size_t stop = names.find(" or ", start);
                const std::string name = names.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
                ++named;
                const auto job = jobOfName.find(name);
                if (job == jobOfName.end()) {
                    ADD_FAILURE() << t.where << ": asks to train \"" << name << "\", no job of that name";
                } else {
                    EXPECT_EQ(ranked.count(job->second), 1u) << t.where << ": job " << name << " has no ranks";
                }
                if (stop == std::string::npos) {
                    break;
                }
                start = stop + 4;
            }
        }
    }
    EXPECT_GE(named, 4) << "the craft pilots' refusals are among the texts";
}

// Each person of the story goes by one name; the names on the left were
// given to the same person beside the one kept.
TEST(ShippedTextsTest, StoryPeopleGoByOneName)
{
    struct Person {
        const char* who;
        const char* kept;
        std::vector<const char*> retired;
    };
    const std::vector<Person> people = {
        {"the arbiter the captain carries, who founds the Coalition", "Arbiter Tamsyrel",
         {"Sefa Ilunne", "Arbiter Oskra", "Quill Marrasend", "Tamsin Orle", "Cassus Verel", "An Arbiter of the Vidud"}},
        {"the prince who receives her, and his family", "Prince Rado", {"Aldous Merrivane", "Corvane"}},
        {"the prince's heir", "Lord Caspian Rado", {"Lady Isolde Rado, the heir"}},
        {"the rival princess", "Princess Varenne", {"Severin Ashgrove"}},
    };
    for (const Person& person : people) {
        SCOPED_TRACE(person.who);
        bool kept = false;
        for (const Text& t : shippedTexts()) {
            kept = kept || t.text.find(person.kept) != std::string::npos;
            for (const char* old : person.retired) {
                EXPECT_EQ(t.text.find(old), std::string::npos) << t.where << ": " << t.text;
            }
        }
        EXPECT_TRUE(kept) << person.kept << " is named somewhere";
    }
}

// A full stop before a comma ("proud of it., +1%"), not an ellipsis.
bool fullStopBeforeComma(const std::string& text)
{
    for (size_t at = text.find(".,"); at != std::string::npos; at = text.find(".,", at + 1)) {
        if (at == 0 || text[at - 1] != '.') {
            return true;
        }
    }
    return false;
}

// A sentence run into the next: a lower-case word of two letters or more, a
// full stop and a capitalised word at once ("mission.To").
bool sentenceRunOn(const std::string& text)
{
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    for (size_t at = text.find('.'); at != std::string::npos; at = text.find('.', at + 1)) {
        if (at < 2 || at + 2 >= text.size() || !upper(text[at + 1]) || !lower(text[at + 2])) {
            continue;
        }
        size_t start = at;
        while (start > 0 && std::isalpha(static_cast<unsigned char>(text[start - 1])) != 0) {
            --start;
        }
        bool allLower = at - start >= 2;
        for (size_t i = start; i < at && allLower; ++i) {
            allLower = lower(text[i]);
        }
        if (allLower) {
            return true;
        }
    }
    return false;
}

TEST(ShippedTextsTest, TheFaultFindersTellFaultsFromFineTexts)
{
    EXPECT_TRUE(fullStopBeforeComma("Schooled and proud of it., +1% Melee Accuracy"));
    EXPECT_FALSE(fullStopBeforeComma("A security turr..., he said"));
    EXPECT_FALSE(fullStopBeforeComma("Heals +5 HP, Restores Morale."));
    EXPECT_TRUE(sentenceRunOn("during this mission.To avoid this risk"));
    EXPECT_FALSE(sentenceRunOn("written as Year.Date. There are 52 weeks"));
    EXPECT_FALSE(sentenceRunOn("Rated 3 out of 10. Morale"));
}

// A full stop before a comma, a sentence run into the next, and words
// misspelt where they were written.
TEST(ShippedTextsTest, TextsHaveNoGluedSentencesOrKnownMisspellings)
{
    const std::set<std::string> misspelt = {
        "ACKNOLWEDGED", "Agilty",     "Navigaton",   "Talentc",   "Transfered",    "transfered", "batallion",
        "captian",      "demarquates", "harrassment", "inadequete", "infastructure", "metorites",  "miltary",
        "settlments",   "steathly",    "surrended",   "whenver",    "yeilds",        "transmissios", "Yourr"};
    for (const Text& t : shippedTexts()) {
        EXPECT_FALSE(fullStopBeforeComma(t.text)) << t.where << ": " << t.text;
        EXPECT_FALSE(sentenceRunOn(t.text)) << t.where << ": " << t.text;
        for (const std::string& word : wordsOf(t.text)) {
            EXPECT_EQ(misspelt.count(word), 0u) << t.where << ": " << word << " in " << t.text;
        }
    }
}

// Texts that the code joins to others: a trait's own words are followed by
// ", " and the effect it lays, and a crew combat talent's lead-in is
// followed at once by its attack line, so neither may end as the other
// starts.
TEST(ShippedTextsTest, JoinedTableTextsLeaveRoomForWhatFollows)
{
    const Table& traits = staticTable("Trait.tsv");
    const size_t desc = column(traits, "traitDesc");
    const size_t effect = column(traits, "characterEffectId");
    const size_t group = column(traits, "traitGroupId");
    int withEffect = 0;
    for (size_t r = 1; r < traits.size(); ++r) {
        if (std::stoi(traits[r][effect]) <= 0 || traits[r][group] == "22" || traits[r][desc].empty()) {
            continue;
        }
        ++withEffect;
        const char last = traits[r][desc].back();
        EXPECT_TRUE(last != '.' && last != '!' && last != '?')
            << "Trait.tsv:" << r + 1 << ": \"" << traits[r][desc] << "\" is followed by \", \" and its effect";
    }
    EXPECT_GT(withEffect, 0);

    const Table& talents = staticTable("Talent.tsv");
    const size_t action = column(talents, "actionType");
    const size_t leadIn = column(talents, "talentName2");
    const size_t job = column(talents, "jobType");
    const size_t ownEffect = column(talents, "effect");
    int crewCombat = 0;
    for (size_t r = 1; r < talents.size(); ++r) {
        if (talents[r][action] != "-1") {
            continue;
        }
        // A talent of no job and no effect of its own is told by its own
        // sentence alone: nothing follows it.
        if (talents[r][job] == "0" && talents[r][ownEffect] == "0") {
            continue;
        }
        ++crewCombat;
        const std::string& text = talents[r][leadIn];
        EXPECT_TRUE(text.empty() || text.back() == ' ')
            << "Talent.tsv:" << r + 1 << ": lead-in \"" << text << "\" runs into the attack line after it";
    }
    EXPECT_GT(crewCombat, 0);
}

}  // namespace
