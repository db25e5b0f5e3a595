/*
 * Answers which zones supply a trade good, as a number for one zone type and as a sentence for the
 * player. Both read the same economy columns.
 */
#include "models/world/KVEResourcesByResourceModel.h"

#include <string>

namespace {

// Ids from here on get the fixed contact text, whatever their weights; 50 still lists its zones.
constexpr int kFirstRareGood = 51;

}  // namespace

bool KVEResourcesByResourceModel::init()
{
    if (!KVEResourcesByResourceModelBase::init()) {
        return false;
    }
    m_econWeight = 0.0;
    m_screenValue1 = 0;
    m_screenValue2 = 0;
    return true;
}

double KVEResourcesByResourceModel::economyOfZoneType(int zoneType) const
{
    switch (zoneType) {
    case 1:
        return getPopEcon();
    case 2:
        return getFarmEcon();
    case 3:
        return getMineEcon();
    case 4:
        return getRefineEcon();
    case 5:
        return getIndustEcon();
    case 6:
    // Types 6 and 10 share the orbital column.
    case 10:
        return getOrbitalEcon();
    case 7:
        return getLuxEcon();
    case 8:
        return getSmuggEcon();
    default:
        return 0.0;
    }
}

std::string KVEResourcesByResourceModel::getSupplierText() const
{
    if (getId() >= kFirstRareGood) {
        return "Supplied by a Contact who sells Rare Goods.";
    }
    // Each label carries its own ", " so that the loop can simply append; the order here is the
    // order shown.
    const struct {
        int weight;
        const char* label;
    } kinds[] = {
        {getPopEcon(), "Pop, "},          {getFarmEcon(), "Farming, "},
        {getMineEcon(), "Mining, "},      {getRefineEcon(), "Refinery, "},
        {getIndustEcon(), "Industrial, "}, {getOrbitalEcon(), "Orbital, High Tech, "},
        {getLuxEcon(), "Lux Pop, "},      {getSmuggEcon(), "Tradeway, "},
    };
    std::string text = "Supplied by ";
    bool any = false;
    for (const auto& kind : kinds) {
        if (kind.weight > 0) {
            text += kind.label;
            any = true;
        }
    }
    if (any) {
        // Drops the last ", ": "Supplied by Pop, Mining, " becomes "Supplied by Pop, Mining".
        text.resize(text.size() - 2);
    }
    return text + " Zones with Trade Law " + std::to_string(getLegal()) + " or less.";
}
