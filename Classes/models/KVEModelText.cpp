/*
 * Builds display strings by passing printf-style arguments on to formatTextV as a va_list.
 */
#include "models/KVEModelText.h"

#include "rules/KVTextFormat.h"

#include <cstdarg>
#include <cstdio>

std::string kveFormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = formatTextV(format, args);
    va_end(args);
    return text;
}
