#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "rules/KVTextFormat.h"

// printf-style formatting into a std::string for the description texts and
// panels; the format is always a literal of the caller's.
__attribute__((format(printf, 1, 2))) inline std::string panelText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}

// Drops the last two characters (a closing ", " or "; "), when there are two.
inline void dropLastTwo(std::string& text)
{
    if (text.size() >= 2) {
        text.resize(text.size() - 2);
    } else {
        text.clear();
    }
}

// Adds "<n> Starport, ", "<n> Economy, " and "<n> Military, " for each rating
// the item needs above what the place offers, and tells whether any was.
template <class Item>
bool appendLackingRatings(std::string& text, const Item* item, int starport, int economy, int military)
{
    bool lacking = false;
    if (item->getMinZuza() > starport) {
        text += panelText("%d Starport, ", item->getMinZuza());
        lacking = true;
    }
    if (item->getMinEcon() > economy) {
        text += panelText("%d Economy, ", item->getMinEcon());
        lacking = true;
    }
    if (item->getMinMil() > military) {
        text += panelText("%d Military, ", item->getMinMil());
        lacking = true;
    }
    return lacking;
}
