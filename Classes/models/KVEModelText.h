#pragma once

#include <string>

// A display text of a row model: a printf-style format with its values,
// returned as an owned string (no autoreleased object, so model texts can be
// built outside a frame).
std::string kveFormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
