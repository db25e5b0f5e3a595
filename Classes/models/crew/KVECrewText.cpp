/*
 * Formats display text for crew rows and trims or extends descriptions built from ", "-ended
 * parts.
 */
#include "models/crew/KVECrewText.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string crewText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so the first pass runs on a copy and leaves args for the
    // second.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A failed or empty format gives length 0 or below, and the result is "".
    std::vector<char> buffer(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0) {
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
    }
    va_end(args);
    return std::string(buffer.data());
}

void dropLastSeparator(std::string& text)
{
    if (text.size() > 1) {
        text.resize(text.size() - 2);
    }
}

void appendSigned(std::string& text, int value, const char* plusFormat, const char* minusFormat)
{
    if (value > 0) {
        text += crewText(plusFormat, value);
    } else if (value < 0) {
        text += crewText(minusFormat, value);
    }
}
