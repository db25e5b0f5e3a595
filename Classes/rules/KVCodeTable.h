#pragma once

#include <cstddef>

// A text per code, for the enumeration tables whose codes are not a simple
// run from 1.
namespace kvrules {

struct CodeText {
    int code;
    const char* text;
};

// The text of the code, or the fallback when the table has none.
template <size_t N>
const char* lookUp(const CodeText (&table)[N], int code, const char* fallback)
{
    for (const CodeText& row : table) {
        if (row.code == code) {
            return row.text;
        }
    }
    return fallback;
}

}  // namespace kvrules
