#include "rules/KVTextFormat.h"

#include <cctype>
#include <cstdio>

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
    const std::string marked = markArticles(format);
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
    return settleArticles(text);
}

std::string formatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}
