/*
 * Filters, sorts and rebuilds the crew list's grid. A filter tap changes filterCodes and its keyed
 * twin filters, stores the selection in the save and then runs refreshCrewList, which puts the
 * members from shipCrew through passesFilter. A sort tap is written to the save first and reaches
 * sortMode once that write has held. The rebuild leaves its result in crewItems, from which
 * memberAt and the next and previous lookups read, so paging follows the order last shown.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "crew/KVCrewListParts.h"
#include "crew/KVStatusCrewList.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/KVESavepoint.h"
#include "director/SGLog.h"
#include "extensions/SGScale9Sprite.h"
#include "host/KVRegionMap.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItemSprite.h"
#include "models/crew/KVCrewOrder.h"
#include "models/crew/KVECharacterLevelModel.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "services/KVSoundEffects.h"
#include "state/KVMapShipSprite.h"
#include "ui/CCGDropdownWidget.h"
#include "ui/KVSenderInteger.h"

namespace {

constexpr int kCrewFilterSound = 20;

}  // namespace

// Code 1 counts as a filter code although it clears the selection. A new filter needs a case here
// and one in passesFilter, whose default lets everyone through.
bool KVStatusCrewList::isFilterCode(int code)
{
    switch (code) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
    case 9:
    case 15:
    case 16:
    case 17:
    case 18: return true;
    default: return crewlistparts::isStarFilter(code);
    }
}

void KVStatusCrewList::addFilterButton(sg::SGMenuItemSprite* button, int code)
{
    crewlistparts::addFilterBox(button, code, filters->objectForKey(code) != nullptr);
    filterButtons->addObject(button);
}

bool KVStatusCrewList::passesFilter(KVEGameCharacterModel* m, int code)
{
    KVECharacterLevelModel* level = m->getLevelInfo();
    // A member's model starts with empty job sums: the save's rows decide.
    auto skills = [&]() -> KVEJobModel* {
        // The sums are read from the save again on each call and put on the model. Without a save
        // the model's own sums are used, and a null fails the filter.
        if (getGameDb() != nullptr) {
            m->setJobSkills(gamedb::sumGameCharacterJobSkills(*getGameDb(), m->getId()));
        }
        return m->getJobSkills();
    };
    switch (code) {
    case 2: return kvcrewcell::hasLevelUp(m);
    case 5: return m->getCrewTypeId() != 3;
    case 6: {
        KVEJobModel* s = skills();
        // Points in one of the three skills are enough: 0, 0 and 2 pass, three zeros do not.
        return s != nullptr && s->getSkHeavyFirearms() + s->getSkLightFirearms() + s->getSkMelee() != 0;
    }
    case 7: {
        KVEJobModel* s = skills();
        return s != nullptr && s->getSkShipOps() + s->getSkPilot() + s->getSkElectronics() + s->getSkGunnery() +
                                       s->getSkRepair() + s->getSkNavigation() !=
                                   0;
    }
    // One low value is enough: health 50 with spirit 90 passes, 51 and 51 do not.
    case 9: return m->getHealth() <= 50 || m->getSpirit() <= 50;
    case 10:
    case 11:
    case 12:
    // The code carries the star value: code 10 asks for 1, code 13 for 4. No star is 0 and has its
    // own code, 14.
    case 13: return m->getIsStarred() == code - 9;
    case 14: return m->getIsStarred() == 0;
    case 15:
        return getDataDb() != nullptr &&
               getDataDb()->hasJobConfigOption1InRange(m->getJobType(), m->getJobType2(), m->getJobType3());
    case 16: return m->getWeapon1Id() >= 1;
    case 17: return m->getArmorId() >= 1;
    case 18: return m->getMove1Id() >= 1 || m->getMove2Id() >= 1;
    default: (void)level; return true;
    }
}

void KVStatusCrewList::showFilterSelection()
{
    // The boxes read filters and the lamp reads filterCodes, so both must be up to date before
    // this runs.
    crewlistparts::showFilterBoxes(filterButtons, [this](int code) { return filters->objectForKey(code) != nullptr; });
    crewlistparts::showFilterLamp(filterToggleButton, !filterCodes.empty());
}

void KVStatusCrewList::storeFilters()
{
    // An emptied selection deletes the row and keeps the value last packed.
    packedFilters = crewlistparts::storeFilterCodes(this, getGameDb(), filterStateKey, filterCodes, packedFilters);
}

void KVStatusCrewList::onFilterButton(sg::SGObject* sender)
{
    // Input stays off until the last line, so a return added in between would leave the list
    // without input.
    setInputEnabled(false);
    playSoundEffect(kCrewFilterSound, false);
    const int code = senderInteger(sender);
    // Code 1 empties the selection, another positive code toggles itself: with 5 and 7 chosen,
    // tapping 5 leaves 7, and tapping 9 then gives 7 and 9.
    if (code == 1) {
        filterCodes.clear();
        filters->removeAllObjects();
    } else if (code > 0) {
        auto at = std::find(filterCodes.begin(), filterCodes.end(), code);
        if (at != filterCodes.end()) {
            filterCodes.erase(at);
            filters->removeObjectForKey(code);
        } else {
            filterCodes.push_back(code);
            filters->setObject(sg::SGInteger::create(code), code);
        }
    }
    if (code > 0) {
        storeFilters();
        showFilterSelection();
        refreshCrewList(false);
    }
    setInputEnabled(true);
}

void KVStatusCrewList::onSortButton(sg::SGObject* sender)
{
    sortDropdown->setVisible(false);
    const int code = senderInteger(sender);
    if (code < 0) {
        return;
    }
    if (CCGGameDb* db = getGameDb()) {
        try {
            // Delete and insert share one savepoint, released after both, so a failed insert does
            // not cost the order already stored.
            KVESavepoint savepoint(*db->getDb(), "crew_sort");
            db->deleteGameState(sortStateKey);
            db->insertGameState(sortStateKey, code);
            savepoint.release();
        } catch (const std::exception& e) {
            // The list stays in the order the save still holds.
            sg::SGLog("The crew list's sort could not be stored: %s", e.what());
            tellRefusal("The sort order could not be saved.", e);
            return;
        }
    }
    sortMode = code;
    refreshCrewList(false);
}

void KVStatusCrewList::refreshCrewList(bool keepScroll)
{
    std::vector<KVEGameCharacterModel*> shown = crewlistparts::shipCrew(regionMap);
    for (KVEGameCharacterModel* member : shown) {
        if (member->getGameCharacterId() != member->getId()) {
            sg::SGLog("Crew member %d has the character row %d", member->getId(), member->getGameCharacterId());
        }
    }
    std::erase_if(shown, [&](KVEGameCharacterModel* m) {
        return !crewlistparts::passesFilterSelection(filterCodes, [&](int code) { return passesFilter(m, code); });
    });
    const KVCrewOrder order = crewManifestOrderForSortCode(sortMode);
    // std::sort needs a strict weak ordering and may swap equal members, so ties have to be
    // settled in KVCrewOrder.
    std::sort(shown.begin(), shown.end(),
              [order](KVEGameCharacterModel* a, KVEGameCharacterModel* b) { return order(a, b); });
    sg::SGArray* list = sg::SGArray::create();
    for (KVEGameCharacterModel* member : shown) {
        list->addObject(member);
    }
    // The array and its count change together before the reload, so memberAt and the grid agree on
    // the number of members.
    retainMember(crewItems, list);
    itemCount = static_cast<int>(list->count());
    gridTopOffset = crewlistparts::reloadGrid(gridView, itemCount, keepScroll);
    rebuildHud();
    crewlistparts::showEmptyMessage(this, itemCount == 0, layerWidth, layerHeight);
}

KVEGameCharacterModel* KVStatusCrewList::memberAt(int index) const
{
    // An index outside the list, or a list not built yet, gives null, so callers must check.
    if (crewItems == nullptr || index < 0 || index >= static_cast<int>(crewItems->count())) {
        return nullptr;
    }
    return dynamic_cast<KVEGameCharacterModel*>(crewItems->objectAtIndex(static_cast<unsigned>(index)));
}

KVEGameCharacterModel* KVStatusCrewList::nextCrewMember(int id) { return crewlistparts::neighbour(crewItems, id, 1); }

KVEGameCharacterModel* KVStatusCrewList::previousCrewMember(int id)
{
    return crewlistparts::neighbour(crewItems, id, -1);
}
