#include "models/crew/KVECrewText.h"

#include "models/KVEModelText.h"

void dropLastSeparator(std::string& text)
{
    if (text.size() > 1) {
        text.resize(text.size() - 2);
    }
}

void appendSigned(std::string& text, int value, const char* plusFormat, const char* minusFormat)
{
    if (value > 0) {
        text += kveFormatText(plusFormat, value);
    } else if (value < 0) {
        text += kveFormatText(minusFormat, value);
    }
}
