/*
 * Turns numeric codes into texts or icon names for display, each with a fallback for codes it does
 * not know. Dense code ranges index an array directly after a bounds check, while sparse ones go
 * through lookUp with the fallback as its last argument. Only an unnamed key makes a new string;
 * the other results are constants.
 */
#include "rules/KVLogTexts.h"

#include "base/SGString.h"
#include "rules/KVCodeTable.h"

namespace {

using kvrules::CodeText;
using kvrules::lookUp;

// Index = entry type - 1.
const char* const kLogEntryIcons[] = {
    "icon_prop_morale.png",     "icon_prop_danger.png",          "icon_prop_officer_danger.png",
    "icon_prop_systemsize.png", "icon_prop_edict.png",           "icon_prop_permit.png",
    "icon_prop_rank.png",       "icon_prop_population.png",      "icon_prop_trait.png",
    "icon_prop_story.png",      "icon_prop_officer_danger.png",  "icon_prop_rep.png",
    "icon_prop_influence.png",  "icon_prop_mission_prisoner.png", "icon_prop_health.png",
    "icon_prop_rumor.png",
};

// Codes 5 to 7 have no row, so eraName answers "UNKNOWN" for them.
const CodeText kEras[] = {
    {1, "Second Founding"},        {2, "Early Coalition Era"},     {3, "Crimson Pox Plague"},
    {4, "Duvori Brood Awakening"}, {8, "Zizuviv Plague"},           {9, "3rd Century"},
    {10, "Zarnfleet Return"},      {11, "Coalition Consolidation"}, {12, "Coalition Dissension"},
};

// Digits and letters are missing here because keyName answers them before it searches this table.
// Two codes may share a name, as 107 and 187 do.
const CodeText kNamedKeys[] = {
    {8, "Backspace"},   {9, "Tab"},         {13, "Enter"},        {16, "Shift"},       {17, "Ctrl"},
    {32, "Space"},      {33, "Pg Up"},      {34, "Pg Down"},      {35, "End"},         {36, "Home"},
    {37, "Left Arrow"}, {38, "Up Arrow"},   {39, "Right Arrow"},  {40, "Down Arrow"},  {107, "Plus"},
    {112, "F1"},        {113, "F2"},        {114, "F3"},          {115, "F4"},         {116, "F5"},
    {117, "F6"},        {118, "F7"},        {119, "F8"},          {120, "F9"},         {121, "F10"},
    {122, "F11"},       {123, "F12"},       {144, "NumLock"},     {187, "Plus"},       {188, "Comma"},
    {189, "Minus"},     {190, "Period"},
};

// One constant text per digit and capital letter, in code order.
const char* const kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const kLetterNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

}  // namespace

const char* logEntryTypeIcon(int entryTypeId)
{
    // The upper bound comes from the array's size, so an icon appended to the table is accepted
    // without a change here. Type 16 reads index 15, the last one; 0 and 17 get the checkmark.
    if (entryTypeId < 1 || entryTypeId > static_cast<int>(sizeof kLogEntryIcons / sizeof kLogEntryIcons[0])) {
        return "icon_prop_checkmark.png";
    }
    return kLogEntryIcons[entryTypeId - 1];
}

const char* eraName(int era)
{
    return lookUp(kEras, era, "UNKNOWN");
}

const char* keyName(int keyCode)
{
    // Codes 48 to 57 map to indexes 0 to 9, and 65 to 90 below to 0 to 25, so 67 gives "C".
    if (keyCode >= 48 && keyCode <= 57) {
        return kDigitNames[keyCode - 48];
    }
    if (keyCode >= 65 && keyCode <= 90) {
        return kLetterNames[keyCode - 65];
    }
    // The null fallback marks a key without a name, which lets code 200 go on to read "Custom
    // (200)".
    if (const char* named = lookUp(kNamedKeys, keyCode, nullptr)) {
        return named;
    }
    return sg::SGString::createWithFormat("Custom (%d)", keyCode)->getCString();
}
