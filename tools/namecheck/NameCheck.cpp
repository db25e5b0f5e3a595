/*
 * Gathers the resource names that source text and tables use, and picks out those a resource
 * folder lacks. resourceNames filters what stringLiterals finds in C++ source, while tableNames
 * reads one column of a tab-separated table; both give a name with its file and line.
 * indexResources walks the folder and takes image names from sprite sheets through sheetFrames.
 * missingNames compares the two sides, so it comes last.
 */
#include "NameCheck.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace sgtool {

namespace {

bool isWordCharacter(char c)
{
    // isalnum is undefined for negative values, which bytes above 127 become where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The extensions of the files the program reads by name.
const std::regex& fileName()
{
    // Static, so the pattern is compiled once, on the first call.
    static const std::regex pattern(
        R"(^[A-Za-z0-9][A-Za-z0-9_./-]*\.(png|pvr|jpg|jpeg|plist|fnt|json|atlas|tmx|mp3|wav|ogg)$)");
    return pattern;
}

// A button name without extension: "btn_play" matches, but "btn_play_" does not, as the last
// character must be a letter or digit. That leaves out prefixes that code completes at run time.
const std::regex& buttonBase()
{
    static const std::regex pattern(R"(^btn_[A-Za-z0-9_]*[A-Za-z0-9]$)");
    return pattern;
}

// A file that cannot be opened gives empty text, in which sheetFrames finds no frames.
std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Scans the source once, stepping over comments and character literals so that a quote inside them
// opens no string. Each literal carries the line of its opening quote.
std::vector<Literal> stringLiterals(std::string_view source)
{
    std::vector<Literal> literals;
    int line = 1;
    size_t i = 0;
    const size_t n = source.size();
    while (i < n) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            // Stops at the newline rather than past it, so that the main loop counts the line.
            while (i < n && source[i] != '\n') {
                ++i;
            }
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            i += 2;
            while (i < n && !(source[i] == '*' && i + 1 < n && source[i + 1] == '/')) {
                line += source[i] == '\n' ? 1 : 0;
                ++i;
            }
            i += 2;
        } else if (c == '\'') {
            // After a digit or letter it separates digits (1'000); otherwise
            // a character literal.
            if (i > 0 && isWordCharacter(source[i - 1])) {
                ++i;
                continue;
            }
            ++i;
            // A backslash takes the next character with it, so the quote in '\'' does not end the
            // literal.
            while (i < n && source[i] != '\'' && source[i] != '\n') {
                i += source[i] == '\\' ? 2 : 1;
            }
            ++i;
        } else if (c == '"' && i > 0 && source[i - 1] == 'R' && (i < 2 || !isWordCharacter(source[i - 2]))) {
            // A raw string: R"delimiter( ... )delimiter".
            const size_t open = source.find('(', i);
            if (open == std::string_view::npos) {
                break;
            }
            // The delimiter is part of the closing mark: R"x(a)b)x" closes at )x" and yields a)b,
            // past the inner bracket.
            const std::string close = ")" + std::string(source.substr(i + 1, open - i - 1)) + "\"";
            const size_t end = source.find(close, open);
            const size_t stop = end == std::string_view::npos ? n : end;
            Literal literal{std::string(source.substr(open + 1, stop - open - 1)), line};
            // Counted after the literal took its line, so a string over several lines reports its
            // first.
            for (size_t k = i; k < stop; ++k) {
                line += source[k] == '\n' ? 1 : 0;
            }
            literals.push_back(std::move(literal));
            i = end == std::string_view::npos ? n : end + close.size();
        } else if (c == '"') {
            Literal literal{"", line};
            ++i;
            while (i < n && source[i] != '"' && source[i] != '\n') {
                if (source[i] == '\\' && i + 1 < n) {
                    // Keeps the escaped character without its backslash, so an escaped quote joins
                    // the text instead of ending it.
                    literal.text += source[i + 1];
                    i += 2;
                } else {
                    literal.text += source[i++];
                }
            }
            ++i;
            literals.push_back(std::move(literal));
        } else {
            ++i;
        }
    }
    return literals;
}

std::vector<NameUse> resourceNames(std::string_view source, const std::string& file)
{
    std::vector<NameUse> uses;
    for (const Literal& literal : stringLiterals(source)) {
        const std::string& text = literal.text;
        // A '%' marks a format string, whose final name is known only at run time.
        if (text.find('%') != std::string::npos) {
            continue;
        }
        if (std::regex_match(text, fileName())) {
            uses.push_back({text, file, literal.line});
        } else if (std::regex_match(text, buttonBase())) {
            // A name that already states its look stands for one image: "btn_play_disabled" gives
            // "btn_play_disabled.png", while "btn_play" needs both "btn_play_normal.png" and
            // "btn_play_pressed.png".
            const bool oneLook = text.ends_with("_normal") || text.ends_with("_pressed") || text.ends_with("_disabled");
            if (oneLook) {
                uses.push_back({text + ".png", file, literal.line});
            } else {
                uses.push_back({text + "_normal.png", file, literal.line});
                uses.push_back({text + "_pressed.png", file, literal.line});
            }
        }
    }
    return uses;
}

std::set<std::string> sheetFrames(std::string_view plist)
{
    std::set<std::string> frames;
    const size_t framesKey = plist.find("<key>frames</key>");
    if (framesKey == std::string_view::npos) {
        return frames;
    }
    // The frame dictionary's keys are the frame names; each frame's own
    // dictionary holds keys such as "frame" and "offset", which end no image
    // name.
    static const std::regex key(R"(<key>([^<]+\.png)</key>)");
    // A named copy, because the regex iterators point into it throughout the loop.
    const std::string text(plist.substr(framesKey));
    for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it) {
        frames.insert((*it)[1].str());
    }
    return frames;
}

ResourceIndex indexResources(const std::string& folder)
{
    namespace fs = std::filesystem;
    ResourceIndex index;
    std::error_code error;
    // With the error code, a folder that cannot be opened ends the walk instead of throwing, and
    // the index keeps what was gathered so far.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) {
            continue;
        }
        // Relative with forward slashes on every platform, which the "sheets/" test relies on.
        const std::string relative = fs::relative(it->path(), folder).generic_string();
        index.files.insert(relative);
        if (relative.starts_with("sheets/") && it->path().extension() == ".plist") {
            const std::set<std::string> frames = sheetFrames(readText(it->path()));
            index.frames.insert(frames.begin(), frames.end());
        }
    }
    return index;
}

std::vector<NameUse> tableNames(std::string_view table, const std::string& column, const std::string& suffix,
                                const std::string& file)
{
    std::vector<NameUse> uses;
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find('\n', start);
        if (end == std::string_view::npos) {
            end = table.size();
        }
        std::string_view line = table.substr(start, end - start);
        // Without this, the last cell of a CRLF line would keep the '\r' and match neither column
        // nor file.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Blank lines are stored too, so that a row's index still gives its line number.
        lines.push_back(line);
        start = end + 1;
    }
    const auto cells = [](std::string_view line) {
        std::vector<std::string_view> out;
        size_t from = 0;
        while (true) {
            const size_t tab = line.find('\t', from);
            // Empty cells are kept, since dropping one would shift the later columns.
            out.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
            if (tab == std::string_view::npos) {
                return out;
            }
            from = tab + 1;
        }
    };
    if (lines.empty()) {
        return uses;
    }
    const std::vector<std::string_view> head = cells(lines[0]);
    // head.size() stands for "not found".
    size_t index = head.size();
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == column) {
            index = i;
        }
    }
    if (index == head.size()) {
        return uses;
    }
    for (size_t row = 1; row < lines.size(); ++row) {
        if (lines[row].empty()) {
            continue;
        }
        const std::vector<std::string_view> values = cells(lines[row]);
        // A row too short to reach the column counts as an empty cell, leaving the suffix alone as
        // the name.
        const std::string value = index < values.size() ? std::string(values[index]) : std::string();
        uses.push_back({value + suffix, file, static_cast<int>(row + 1)});
    }
    return uses;
}

// Keeps the order and repeats of the uses, so a name missing in two places is listed twice. Names
// in `outside` are accepted without being in the index.
std::vector<NameUse> missingNames(const std::vector<NameUse>& uses, const ResourceIndex& index,
                                  const std::set<std::string>& outside)
{
    std::vector<NameUse> missing;
    for (const NameUse& use : uses) {
        if (!index.has(use.name) && outside.count(use.name) == 0) {
            missing.push_back(use);
        }
    }
    return missing;
}

}  // namespace sgtool
