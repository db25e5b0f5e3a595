#pragma once

#include <string>

// Descriptions built from parts that each end in ", ".

// Drops the ", " that ends the last part; a text of one character or none
// stays as it is.
void dropLastSeparator(std::string& text);

// Appends the "+" form of a signed pair for a value above 0, the plain form
// for one below 0, and nothing for 0.
void appendSigned(std::string& text, int value, const char* plusFormat, const char* minusFormat);
