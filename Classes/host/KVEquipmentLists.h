#pragma once

#include <functional>

namespace sg {
class SGNode;
}

class KVRegionMap;

// The crew equipment lists (weapons, armour, gear), made by the crew screens
// and opened by the character sheet's equipment panel and by a contact who
// deals in equipment. Screens of other folders reach them only through this
// maker; until the crew screens register it, create gives null and the
// opener says the list is not available.
class KVEquipmentLists {
public:
    enum class Kind { Weapons, Armor, Gear };

    // The list modes: equip a primary or secondary item of one character,
    // or deal with a contact (buy from its shop, sell from the ship's stores).
    static constexpr int kModeEquipPrimary = 1;
    static constexpr int kModeEquipSecondary = 2;
    static constexpr int kModeBuy = 3;
    static constexpr int kModeSell = 4;

    struct Request {
        Kind kind = Kind::Weapons;
        int characterId = 0;    // the crew member equipped; 0 for a dealer
        int mode = kModeBuy;
        int shopKind = 0;       // the dealer's item group (100, 101, 109); -1 or 0 when selling
        int maxItemLevel = -1;  // the highest item level offered; -1 for no cap
        // The screen the list reports to through its screenHook(code, value):
        // a dealer's contact screen hears 3 (influence), 6 (a purchase),
        // 8 (too little money), 9 (dismiss the bark) and 11 (item beyond
        // reach). Null for none.
        sg::SGNode* messageTarget = nullptr;
    };

    using Maker = std::function<sg::SGNode*(const Request& request, KVRegionMap* regionMap)>;
    static sg::SGNode* create(const Request& request, KVRegionMap* regionMap);
    static void setMaker(Maker maker);
    static constexpr const char* kListMissing = "The equipment list is not available.";
};
