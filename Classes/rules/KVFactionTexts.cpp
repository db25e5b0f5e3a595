/*
 * Looks up a faction's constant texts and builds the frame names of its banners. The text getters
 * share findFaction, which answers every id with a row, so none of them returns null and an
 * unknown id reads "Unknown". The banner functions ask isKnownFaction instead and put 0 in place
 * of an id it rejects. Texts are literals that last for the whole run, while a banner name belongs
 * to an autoreleased string and must be copied to be kept.
 */
#include "rules/KVFactionTexts.h"

#include "base/SGString.h"

namespace {

struct FactionTexts {
    const char* name;
    const char* shortName;
    const char* motto;
    const char* description;
};

// The row index is the faction id, so rows must keep their order. A row added at the end also
// needs the array size and the upper limit of 12 in findFaction and isKnownFaction raised.
const FactionTexts kFactions[13] = {
    {"Independent", "Indie", "Freedom at any cost", "Independents"},
    {"Ve Zevivo Syndicate", "Ve Zevivo", "Prices are negotiable",
     "Often one of the most powerful Syndicates, the Ve Zevivo leadership greatly values wealth and uses expertise in "
     "manufacturing and finance to acquire it."},
    {"Dazed Syndicate", "Dazed", "Through strength, peace",
     "By far the most powerful Syndicate in Military terms, the Dazed leadership puts immense value on the strength and "
     "endurance of their Colonies.  They often oppose the Ve Zevivo Syndicate and Steel Song."},
    {"Syndicate Razizad", "Razizad", "No one owns secrets",
     "Known as the most universally political Syndicate, the Razizad group attempts to keep the peace while still "
     "coming out on top. Razizad is known for using spycraft."},
    {"House Zazure", "Zazure", "Nobility is earned",
     "The oldest of the Quadrant's Great Houses, Clan Zazure is the de facto leader of the alliance of nobles. House "
     "Zazure's experience in construction guarantees all of their zones have strong economies and starports."},
    {"Clan Zivaz", "Zivaz", "Check before you dig",
     "Known as an industrious House, Clan Zivaz focuses on efficient mining operations, trade and deep space "
     "operations."},
    {"Steel Song", "Steel Song", "Peace is an illusion",
     "The most powerful Great House from a Military standpoint, the Steel Song Clan commands an impressive array of "
     "assassins and mercenaries."},
    {"Clan Zuzovavav", "Zuzovavav", "Trade unites us all",
     "Consummate traders to their core, Zuzovavav's trade network spans the quadrants from core to frontier. Their "
     "shipping fleets, expert negotiators and merchants support much of faction trade."},
    {"Clan Alta Mesa", "Alta Mesa", "Superiority in flight",
     "Alta Mesa's architects and shipyard masters closely guard their many coveted secrets of design and "
     "construction."},
    {"Clan Veruva", "Veruva", "We are all memories",
     "Clan Veruva are survivors, notable as the final clan liberated from the Guild. Veruva citizens are stoic and "
     "thoughtful in all of their actions."},
    {"Templar Order", "Templar", "The might of Kethrin", "ERROR"},
    {"Radev Collective", "Radev", "Fighting for right", "ERROR"},
    {"United Coalition", "Coalition", "Together we are united", "ERROR"},
};

const FactionTexts kRidezeXenoTexts = {"Rideze Xeno", "Xeno", "", "ERROR"};
const FactionTexts kDuvoriXenoTexts = {"Duvori Xeno", "Xeno", "", "ERROR"};
const FactionTexts kUnknownFactionTexts = {"Unknown", "Unknown", "ERROR", "ERROR"};

// Ids 50 and 51 lie far outside the table and have rows of their own; 13 or -1 falls through to
// the unknown row. The reference is to static data, so callers may hand out its pointers.
const FactionTexts& findFaction(int id)
{
    if (id >= 0 && id <= 12) {
        return kFactions[id];
    }
    if (id == 50) {
        return kRidezeXenoTexts;
    }
    if (id == 51) {
        return kDuvoriXenoTexts;
    }
    return kUnknownFactionTexts;
}

// Must accept the same ids as findFaction. An id added only there would show its own texts under
// banner 0.
bool isKnownFaction(int id)
{
    return (id >= 0 && id <= 12) || id == 50 || id == 51;
}

}  // namespace

bool hasFactionTexts(int id) { return isKnownFaction(id); }

const char* factionName(int id)
{
    return findFaction(id).name;
}

const char* factionShortName(int id)
{
    return findFaction(id).shortName;
}

const char* factionMotto(int id)
{
    return findFaction(id).motto;
}

const char* factionDescription(int id)
{
    return findFaction(id).description;
}

const char* factionBannerImage(int id)
{
    // Id 7 gives "banner_7.png"; id 13 gives "banner_0.png", the banner of the Independents.
    return sg::SGString::createWithFormat("banner_%d.png", isKnownFaction(id) ? id : 0)->getCString();
}

const char* factionSmallBannerImage(int id)
{
    return sg::SGString::createWithFormat("small_banner_%d.png", isKnownFaction(id) ? id : 0)->getCString();
}

const char* factionFamilyWord(int id)
{
    // Ids 1 to 3 are the table's Syndicates and 10 is the Templar Order; all the rest, unknown ids
    // included, get "family".
    if (id >= 1 && id <= 3) {
        return "cohort";
    }
    return id == 10 ? "sect" : "family";
}
