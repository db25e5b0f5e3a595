#pragma once
// Text helpers shared by the build-time generators: reading their list files
// and writing what they make (header-only: every tool folder builds into its
// own program).

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace sgtool {

// The words of a list line, split at spaces, tabs and carriage returns.
inline std::vector<std::string_view> splitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

// A whole decimal integer: no sign prefix other than '-', nothing after it.
inline bool parseInt(std::string_view text, int& value)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// Walks the lines of a list file, passing over blank lines and comments
// (lines whose first word starts with '#').
class ListLines {
public:
    explicit ListLines(std::string_view text) : m_text(text) {}

    // The words of the next line that holds any; false at the end.
    bool next(std::vector<std::string_view>& words)
    {
        while (m_start < m_text.size()) {
            size_t end = m_text.find('\n', m_start);
            if (end == std::string_view::npos) {
                end = m_text.size();
            }
            const std::string_view line = m_text.substr(m_start, end - m_start);
            m_start = end + 1;
            ++m_lineNumber;
            words = splitWords(line);
            if (!words.empty() && words[0].front() != '#') {
                return true;
            }
        }
        return false;
    }

    // 1-based number of the line next() returned last.
    int lineNumber() const { return m_lineNumber; }

private:
    std::string_view m_text;
    size_t m_start = 0;
    int m_lineNumber = 0;
};

inline bool readTextFile(const std::string& path, std::string& text, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

inline bool writeTextFile(const std::string& path, const std::string& text, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace sgtool
