#pragma once

#include <cstdarg>
#include <string>

// printf-style formatting into a std::string for every text the game builds
// from a format of its own. A name put in after "a " or "an " takes the
// article its first sound asks for ("an Alta Mesa Pirate", "a Union
// cruiser"), and a thing counted by a whole number put in before it takes the
// form its count asks for ("1 unit", "2 items", "1 Reactor Point", past a
// name put in between: "1 Independent System"): the
// formats are written for one case, while the names, factions, things and
// counts put into them come from tables, generators and play.
std::string formatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Whether a word takes "an" rather than "a": it begins with a vowel sound.
bool takesAn(const std::string& word);

// Appends a value put into a text, settling a standalone "a " or "an " that
// ends the text so far to the article the value asks for. The fillers that put
// values for their own placeholders use it, as formatText does.
void appendAfterArticle(std::string& text, const std::string& value);
