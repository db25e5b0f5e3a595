#pragma once

#include <string>

// Display texts of the crew rows, printf-style.
std::string crewText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Drops the ", " that ends the last part of a description built from parts;
// a text of one character or none stays as it is.
void dropLastSeparator(std::string& text);

// Appends the "+" form of a signed pair for a value above 0, the plain form
// for one below 0, and nothing for 0.
void appendSigned(std::string& text, int value, const char* plusFormat, const char* minusFormat);
