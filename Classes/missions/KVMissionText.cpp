/*
 * Assembles mission wording by copying a format left to right and dropping values into its
 * conversions, and adapts stored supplier lines for use mid-sentence.
 */
#include "missions/KVMissionText.h"

#include <stdexcept>

#include "db/gamedb/MapLookups.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVTextFormat.h"

std::string fillMissionText(const std::string& format, const std::vector<std::string>& values)
{
    std::string out;
    out.reserve(format.size() + 32);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Tested before the conversions, so "%%s" prints "%s" and takes no value.
        if (c == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd')) {
            if (next < values.size()) {
                // The loop scans just the format, so a "%" inside a value is copied as it stands.
                appendAfterArticle(out, values[next]);
            }
            ++next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string missionSupplierText(CCGGameDb* db, int resourceId)
{
    std::string text = gamedb::readResourcesByResource(*db, resourceId)->getSupplierText();
    if (!text.empty()) {
        text[0] = 's';
    }
    return text;
}
