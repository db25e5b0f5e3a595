#pragma once

// Small shared lookups: the icon of a captain's log entry, the name of a
// galactic era and the display name of a keyboard key.

// Entry types 1..16; "icon_prop_checkmark.png" for any other.
const char* logEntryTypeIcon(int entryTypeId);
// Eras 1..4 and 8..12; "UNKNOWN" for any other.
const char* eraName(int era);
// A virtual-key code's name; an unnamed key reads "Custom (code)", formatted
// into a text valid until the autorelease pool is drained.
const char* keyName(int keyCode);
