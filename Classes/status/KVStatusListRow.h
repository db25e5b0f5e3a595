#pragma once

#include <string>

#include "base/SGObject.h"
#include "rules/KVNameOrder.h"

// One row of the factions and rumour lists: plain numbers and copies of
// texts, never pointers into the lists' records; a row reaches its record
// through its source index.
class KVStatusListRow : public sg::SGObject {
public:
    static KVStatusListRow* create()
    {
        auto* row = new KVStatusListRow();
        row->autorelease();
        return row;
    }

    // What the row stands for; the lists give the numbers their meaning.
    int kind = 0;
    // The record's place in the list's array, or the place's id.
    int sourceIndex = 0;
    // The sorted figure: a reputation, or the turn a rumour began.
    int value = 0;
    // A faction's type, a rumour's type, an era's number negated.
    int type = 0;
    int factionId = 0;
    // Jumps to the place, and whole tiles to it inside the ship's quadrant.
    int jumps = 0;
    int distance = 0;
    // The region id of the quadrant that holds a system.
    int regionId = 0;
    // False where the place, or the way to it, is not known: no distance.
    bool placeKnown = true;
    // Unique in its list: the last tie of every sort.
    int id = 0;
    std::string title;
    std::string scope;
    std::string systemName;

    RowOrderKeys orderKeys() const { return {title, value, type, jumps, distance, id}; }
};
