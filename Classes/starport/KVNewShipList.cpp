/*
 * Prices hulls and decides which of them a starport list shows and in what order, from plain
 * values and without any screen. A list is made by running each non-null type through passes and
 * sorting the rest with comesBefore; a price takes a factor from priceFactor into shipPrice. No
 * state is kept between calls, so equal arguments give equal results.
 */
#include "starport/KVNewShipList.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "models/ship/KVEShipTypeModel.h"
#include "rules/KVNameOrder.h"

namespace newshiplist {

int massClassOfFilter(int tag)
{
    switch (tag) {
    case 47: return 2400;
    case 41: return 3400;
    case 42: return 5000;
    case 43: return 6000;
    case 44: return 7000;
    case 45: return 8000;
    case 46: return 9000;
    default: return 0;
    }
}

// The halving drops an odd point: skill 15 grants 7. From skill 20 upward the result stays at 10,
// and a negative skill grants 0.
int talentPercent(int skill) { return std::clamp(skill / 2, 0, 10); }

// The two percents are added, not multiplied: 30 and 10 leave about 0.6. With 100 and 10 the sum
// falls to about -0.1, which the last line raises to 0.
float priceFactor(int allyPercent, int talentPart)
{
    float factor = 1.0f;
    factor -= static_cast<float>(std::clamp(allyPercent, 0, 100)) / 100.0f;
    factor -= static_cast<float>(std::clamp(talentPart, 0, 100)) / 100.0f;
    return std::max(factor, 0.0f);
}

// The fraction is dropped, not rounded: 999 at a factor of 0.5 costs 499.
int shipPrice(int shipCost, float factor)
{
    const float price = static_cast<float>(std::max(shipCost, 0)) * std::max(factor, 0.0f);
    return std::max(0, static_cast<int>(price));
}

bool passes(const KVEShipTypeModel* type, const std::set<int>& filters, const Context& context)
{
    bool factionRequired = type->getFactionId() != 0 && type->getFactionId() != context.zoneFactionId;
    bool factionOk = false;
    bool massRequired = false;
    bool massOk = false;
    for (int tag : filters) {
        if (tag == kFilterAnyFaction) {
            factionOk = true;
        } else if (tag >= 21 && tag <= 29) {
            // Naming one faction narrows the list for neutral and local hulls too: with just 23
            // on, a hull of faction 0 fails and one of faction 3 passes.
            factionRequired = true;
            factionOk = factionOk || type->getFactionId() == tag - 20;
        } else if (tag == kFilterCarriers) {
            if (type->getMaxCraft() == 0) {
                return false;
            }
        } else if (tag == kFilterCrewMatch) {
            if (type->getMaxLifeSupport() != context.activeMaxLifeSupport ||
                type->getMaxOfficer() != context.activeMaxOfficer) {
                return false;
            }
        } else if (const int mass = massClassOfFilter(tag); mass != 0) {
            massRequired = true;
            massOk = massOk || type->getBaseMass() == mass;
        }
    }
    return !(factionRequired && !factionOk) && !(massRequired && !massOk);
}

bool comesBefore(const KVEShipTypeModel* a, const KVEShipTypeModel* b, int sortMode)
{
    // Equal hulls fall back to the lower id, because std::sort is not stable and would otherwise
    // leave their order open.
    const auto byId = [&] { return a->getId() < b->getId(); };
    switch (sortMode) {
    case kSortMassHigh:
        if (a->getBaseMass() != b->getBaseMass()) {
            return a->getBaseMass() > b->getBaseMass();
        }
        return a->getShipCost() != b->getShipCost() ? a->getShipCost() > b->getShipCost() : byId();
    case kSortPrice:
        if (a->getShipCost() != b->getShipCost()) {
            return a->getShipCost() > b->getShipCost();
        }
        return a->getBaseMass() != b->getBaseMass() ? a->getBaseMass() > b->getBaseMass() : byId();
    case kSortNameAZ:
    case kSortNameZA: {
        const int order = compareNames(a->getShipTypeName(), b->getShipTypeName());
        if (order != 0) {
            return sortMode == kSortNameAZ ? order < 0 : order > 0;
        }
        return byId();
    }
    case kSortFaction:
        if (a->getFactionId() != b->getFactionId()) {
            return a->getFactionId() > b->getFactionId();
        }
        return a->getShipCost() != b->getShipCost() ? a->getShipCost() > b->getShipCost() : byId();
    // A mode without a case of its own sorts like this one, lightest first and the dearer first
    // within a mass.
    case kSortMassLow:
    default:
        if (a->getBaseMass() != b->getBaseMass()) {
            return a->getBaseMass() < b->getBaseMass();
        }
        return a->getShipCost() != b->getShipCost() ? a->getShipCost() > b->getShipCost() : byId();
    }
}

std::vector<KVEShipTypeModel*> shownTypes(const std::vector<KVEShipTypeModel*>& all, const std::set<int>& filters,
                                          int sortMode, const Context& context)
{
    std::vector<KVEShipTypeModel*> shown;
    shown.reserve(all.size());
    for (KVEShipTypeModel* type : all) {
        if (type != nullptr && passes(type, filters, context)) {
            shown.push_back(type);
        }
    }
    std::sort(shown.begin(), shown.end(),
              [sortMode](const KVEShipTypeModel* a, const KVEShipTypeModel* b) { return comesBefore(a, b, sortMode); });
    return shown;
}

}  // namespace newshiplist
