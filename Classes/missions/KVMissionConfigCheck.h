#pragma once

#include <set>
#include <string>
#include <vector>

#include "db/datagen/ShippedDatabaseBuilder.h"

// The mission configuration rows that would build a broken mission, found
// before the game ships them. Groups of the contact and recruit kinds (20 to
// 34) are not missions and are left alone.
namespace missionconfig {

struct Row {
    long long id = 0;
    int groupId = 0;
    int kind = 0;  // option1
    int option2 = 0;
    int option3 = 0;
};

// What the rows may name outside their own table.
struct KnownIds {
    std::set<int> storyZoneIds;      // zone story ids the galaxy places
    std::set<int> tradeGoodPermits;  // the permit of every good a mission may ask for
};

struct Refusal {
    long long id = 0;
    std::string why;
};

// The refused rows, given in table order, each with its reason.
std::vector<Refusal> refusedRows(const std::vector<Row>& rows, const KnownIds& known);

// The same as a check of the static data being built: its MissionConfig rows
// against its trade goods and the given zone story ids. A database without a
// MissionConfig table passes.
ShippedRowCheck shippedRowCheck(std::set<int> storyZoneIds);

}  // namespace missionconfig
