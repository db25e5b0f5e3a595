#pragma once

// Credits, spans of turns and the game date as the game shows them. Each
// result is the characters of an autoreleased engine string (or a constant),
// valid until the autorelease pool drains; callers that keep it copy it.
// Game time: 10 turns make a week, 520 a year, and a day is 1.4 turns.

// "$12.3k", "$4,050", "$-700", "$1.5m".
const char* formatMoney(int credits);
// "1 year, 1 week, 5 days"; the short form leaves the days out once a year
// or week part stands before them; "no time" for 0 or fewer turns.
const char* formatDuration(int turns, bool shortForm);
// "210.03AE" (year 210 + turn / 520, week of the year); empty before turn 1.
const char* formatGameDate(int turn);
