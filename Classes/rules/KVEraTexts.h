#pragma once

#include <string>
#include <vector>

// What the story has settled that the era texts tell apart.
struct EraStory {
    // The captain helped bring about the Second Founding.
    bool captainJoinedFounding = false;
    // The Arbiter has resigned.
    bool arbiterResigned = false;
    // The standings of Ve Zevivo and House Zazure in the race for the
    // Coalition's reins.
    int veZevivoStanding = 0;
    int zazureStanding = 0;
    // The game year.
    int year = 0;
};

struct EraLine {
    std::string icon;
    std::string text;
};

// The game year of a turn.
int gameYear(int turn);
// The era's name as the rumour list shows it: the century by the year for
// the later centuries.
std::string eraRowName(int era, int year);
// Whether the era has a paragraph and effect lines.
bool eraHasTexts(int era);
// The era's paragraph; empty for an era without texts.
std::string eraParagraph(int era, const EraStory& story);
// How the era bends the galaxy, line by line; none for an era without texts.
std::vector<EraLine> eraEffectLines(int era, const EraStory& story);
