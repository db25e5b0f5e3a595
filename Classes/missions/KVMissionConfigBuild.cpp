// Missions described by a group of configuration rows, their keyword texts,
// and the entry of the scripted missions.
#include "missions/KVMissionFactory.h"

#include <algorithm>
#include <stdexcept>

#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/MissionSegments.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "missions/KVMissionText.h"
#include "missions/KVScriptedTemplates.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/static/KVEMissionConfigModel.h"
#include "models/story/KVEGameBlockPlanetModel.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "models/story/KVEGameMissionItemModel.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEResourcesByResourceModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVNameGenerators.h"
#include "rules/KVRandom.h"
#include "rules/KVResources.h"
#include "state/KVMapShipSprite.h"
#include "storyengine/KVTurnStoryHost.h"

namespace {

// A row's state condition: 0 none, n while state n exists, -n while it does not.
bool conditionHolds(CCGGameDb* db, int condition)
{
    if (condition == 0) {
        return true;
    }
    // A missing state is recognised by id -1. The lookup takes the id without its sign, which only
    // chooses between the two tests.
    const bool exists = db->readGameState(condition > 0 ? condition : -condition)->getId() != -1;
    return condition > 0 ? exists : !exists;
}

}  // namespace

// Runs the group's rows in the order they are read, each acting on what the earlier ones left
// behind: the current segment and step, the last zone on the route, the item and the trade good.
// Reordering rows therefore changes the mission. A location or trade good row that finds nothing
// throws, and by then earlier rows may already have been written to the database.
void KVMissionFactory::replacePlaceholders(int groupId, int headerKind)
{
    CCGGameDb* db = getGameDb();
    KVEMissionConfigModel* header = getDataDb()->readMissionConfigByGroupAndOption(groupId, headerKind);
    // The sign records which header kind built the mission: group 8 is stored as -8 when it comes
    // from buildRandomMission and as 8 when it is scripted.
    m_mission->setMissionType(headerKind == 2 ? -groupId : groupId);
    // Without its header the group's rows are still built: the empty model
    // leaves the title and description empty and every option at 0.
    if (header->getId() == -1) {
        sg::SGLog("Mission group %d has no header row of kind %d", groupId, headerKind);
    }
    // 0 in the option leaves the faction as it was, so faction 0 itself has to be written as 13.
    if (header->getOption3() == 13) {
        m_againstFactionId = 0;
    } else if (header->getOption3() != 0) {
        m_againstFactionId = header->getOption3();
    }
    if (header->getOption5() != 0) {
        m_searchJumps = header->getOption5();
    }
    if (header->getOption6() == 1) {
        m_mission->setRequiresEdict(1);
    }
    std::string itemName;
    std::string itemTitle;
    std::string procurement;
    // Filled by a row of kind 12 and read by later steps with action 31 or 9. They live outside
    // the loop so that other rows may stand between the two. With no such row first, the step gets
    // resource id -1, quantity 0 and no extra payment.
    int resourceId = -1;
    int quantity = 0;
    int value = 0;
    bool inSegment = false;

    sg::SGArray* rows = getDataDb()->readMissionConfigsByGroup(groupId);
    addStartZoneToRoute();
    for (unsigned int i = 0; rows != nullptr && i < rows->count(); ++i) {
        auto* row = static_cast<KVEMissionConfigModel*>(rows->objectAtIndex(i));
        const auto keyword = [&](const std::string& key) -> std::string {
            if (key == "CONTACT_NAME") return m_contact->getDisplayName();
            if (key == "CONTACT_TITLE") return m_contact->getTitle();
            if (key == "ZONE_NAME") return lastRouteZone()->getName();
            if (key == "PLANET_NAME") return lastRouteZone()->getPlanetName();
            if (key == "SEGMENT_NAME2") return m_segment != nullptr ? m_segment->getSegmentDesc() : "";
            if (key == "FACTION_FOR") return factionShortName(m_forFactionId);
            if (key == "FACTION_AGAINST") return factionShortName(m_againstFactionId);
            if (key == "MISSION_ITEM_NAME") return itemName;
            if (key == "MISSION_ITEM_TITLE") return itemTitle;
            return "";
        };
        // Worked out before the row acts, so keywords see the state left by the previous rows: in
        // an item row MISSION_ITEM_NAME is still the item before it, and in a location row
        // ZONE_NAME is the zone before the new one. An unknown key gives an empty text.
        const std::vector<std::string> values = {keyword(row->getDesc()), keyword(row->getDesc2())};
        const auto fill = [&](const std::string& text) { return fillMissionText(text, values); };
        const int kind = row->getOption1();
        switch (kind) {
        case 1:
        case 2:
            // The text comes from the header but the keywords from this row, and they can reflect
            // only the items and zones of rows that came before it.
            m_mission->setMissionTitle(fill(header->getName()));
            m_mission->setMissionDesc(fill(header->getName2()));
            break;
        case 4:
            // A segment row that fails its condition leaves the previous segment current and
            // inSegment unchanged, so the step rows meant for it need the same condition in their
            // own option 6.
            if (!conditionHolds(db, row->getOption6())) {
                break;
            }
            inSegment = true;
            addSegment(row->getOption2(), 0, fill(row->getName()), fill(row->getName2()));
            if (row->getOption2() == 8 || row->getOption2() == 12) {
                m_segment->setCounter(0);
                m_segment->setCounterMax(row->getOption3());
                gamedb::updateGameMissionSegment(*db, m_segment);
            }
            break;
        case 5: {
            if (!inSegment) {
                sg::SGLog("Mission group %d: step row %d before any segment skipped", groupId, row->getId());
                break;
            }
            if (!conditionHolds(db, row->getOption6())) {
                break;
            }
            // The row's codes become faction ids: 0 turns into -1, 13 into 0, -1 into the
            // mission's opposing faction and -2 into the faction it is for. The tests form one
            // chain, so the -1 made from 0 is not translated a second time.
            int against = row->getOption5();
            if (against == 0) {
                against = -1;
            } else if (against == 13) {
                against = 0;
            } else if (against == -1) {
                against = m_againstFactionId;
            } else if (against == -2) {
                against = m_forFactionId;
            }
            const int action = row->getOption2();
            if (action != 31 && action != 9) {
                addStep(action, row->getOption3(), row->getOption4() == 1, against, fill(row->getName()),
                        fill(row->getName2()));
                break;
            }
            // When no step was added, m_step may still be an earlier one, so the case ends before
            // the good and the payment are written to it.
            if (!addStep(action, row->getOption3(), row->getOption4() == 1, against,
                         fillMissionText("%s %s", {procurement, fill(row->getName())}), fill(row->getName2()))) {
                break;
            }
            m_segment->setCounterMax(quantity);
            m_segment->setCounter(0);
            gamedb::updateGameMissionSegment(*db, m_segment);
            m_step->setAltId(resourceId);
            m_step->setPayment(m_step->getPayment() + value);
            gamedb::updateGameMissionStep(*db, m_step);
            break;
        }
        case 6:
        case 13:
            if (m_step == nullptr) {
                sg::SGLog("Mission group %d: row %d of kind %d before any step skipped", groupId, row->getId(), kind);
                break;
            }
            if (!conditionHolds(db, row->getOption6())) {
                break;
            }
            if (kind == 6) {
                // 0 leaves the step's block as it is, so a row can change one block without
                // clearing the others.
                if (row->getOption2() != 0) m_step->setPreBlockId(row->getOption2());
                if (row->getOption3() != 0) m_step->setWinBlockId(row->getOption3());
                if (row->getOption4() != 0) m_step->setLossBlockId(row->getOption4());
            } else {
                if (row->getOption2() != 0) m_step->setAltCount(row->getOption2());
                if (row->getOption3() != 0) m_step->setAltId(row->getOption3());
            }
            gamedb::updateGameMissionStep(*db, m_step);
            break;
        case 7: {
            bool appended = true;
            switch (row->getOption2()) {
            case 0:
                appended = addStartZoneToRoute();
                break;
            case 1: {
                int faction = row->getOption3();
                // Unlike in a step row, 0 passes through unchanged here and means the same as 13.
                faction = faction == 13 ? 0 : (faction == -1 ? m_againstFactionId : (faction == -2 ? m_forFactionId : faction));
                appended = addPickedZoneToRoute(faction, row->getOption4());
                break;
            }
            case 2: {
                // The state's status is read as a map zone id. If the state or its zone is gone, a
                // newly picked zone stands in, so the row fails only when that pick comes back
                // with id -1.
                KVEGameStateModel* state = db->readGameState(row->getOption3());
                KVEMapZoneModel* zone =
                    state->getId() != -1 ? gamedb::readMapZone(*db, state->getStateStatus()) : nullptr;
                if (zone != nullptr && zone->getId() > 0) {
                    fillZonePlace(zone);
                } else {
                    zone = pickZone(m_againstFactionId, -9);
                }
                appended = zone->getId() != -1;
                if (appended) {
                    appendZone(zone, false);
                }
                break;
            }
            case 3:
                appended = addStoryZoneToRoute(row->getOption3(), m_againstFactionId);
                break;
            case 4:
                appended = addStoryContactZoneToRoute(row->getOption3(), m_againstFactionId);
                break;
            default:
                break;
            }
            if (!appended) {
                throw std::runtime_error("no zone for a location row of mission group " + std::to_string(groupId));
            }
            if (row->getOption5() != 0) {
                setGameState(row->getOption5(), lastRouteZone()->getId());
            }
            break;
        }
        case 8:
            if (m_step != nullptr) {
                int payment = m_step->getPayment() + row->getOption2();
                // The flat amount goes in before the percentage, so the percentage applies to it
                // as well: payment 100 with options 20 and 50 gives 120 * 1.5 = 180. A second row
                // of this kind builds on the result of the first.
                payment = static_cast<int>(payment * (1.0 + row->getOption3() / 100.0));
                m_step->setPayment(payment);
                gamedb::updateGameMissionStep(*db, m_step);
            }
            break;
        case 9: {
            KVEGameBlockPlanetModel* block = KVEGameBlockPlanetModel::create();
            block->setMapPlanetId(gamedb::readMapZone(*db, lastRouteZone()->getId())->getPlanetId());
            block->setBlockId(row->getOption2());
            block->setTurn(currentTurn());
            gamedb::insertGameBlockPlanet(*db, block);
            break;
        }
        case 10: {
            KVEGameBlockZoneModel* block = KVEGameBlockZoneModel::create();
            block->setMapZoneId(lastRouteZone()->getId());
            block->setBlockId(row->getOption2());
            block->setTurn(currentTurn());
            gamedb::insertGameBlockZone(*db, block);
            break;
        }
        case 11: {
            KVEGameMissionItemModel* item = KVEGameMissionItemModel::create();
            item->setMissionId(m_mission->getId());
            item->setItemType(row->getOption2());
            item->setAgainstFactionId(m_againstFactionId);
            item->setFactionId(m_forFactionId);
            // A remainder of 0 to 3 puts this between 4 and 7; a random value of 10 gives 4 + 2 =
            // 6.
            item->setLegal(4 + nextRandomValue() % 4);
            // A word list in option 4 comes first, then the row's own text, and only with both
            // absent does the item type decide. itemName and itemTitle stay set for the keywords
            // of later rows.
            if (row->getOption4() != 0) {
                itemName = pickWord(row->getOption4(), 0, 0);
            } else if (row->getName().empty()) {
                itemName = row->getOption2() == 1 ? pickWord(1, 0, 0)
                           : (row->getOption2() == 2 || row->getOption2() == 3) ? randomXenoName(-1)
                                                                                : "";
            } else {
                itemName = fill(row->getName());
            }
            itemTitle = row->getOption3() != 0 ? pickWord(row->getOption3(), 0, 0) : fill(row->getName2());
            item->setItemName(fillMissionText("%s %s", {itemTitle, itemName}));
            switch (row->getOption2()) {
            case 1: item->setItemDesc("A package we have taken on board."); break;
            case 2: item->setItemDesc("A passenger staying in our guest suites."); break;
            case 3: item->setItemDesc("A prisoner gracing our prison cells."); break;
            default: break;
            }
            gamedb::insertGameMissionItem(*db, item);
            break;
        }
        case 12: {
            KVEResourcesByResourceModel* good = pickMissionResource(row->getOption2());
            if (good == nullptr) {
                throw std::runtime_error("no trade good for mission group " + std::to_string(groupId));
            }
            resourceId = good->getId();
            quantity = rollHalfToFull(row->getOption3()) + 10;
            const float factor = scaleAmountToHold(quantity, 1.2f);
            // Option 2 both selects the good and raises the margin. With option 2 at 2, factor 1,
            // base price 10 and 50 units this is (0.3 + 1) * 10 * 50, about 650, which the
            // procuring step later adds to its payment.
            value = static_cast<int>((static_cast<float>(row->getOption2()) * 0.15f + factor) *
                                     static_cast<float>(resourceBasePrice(resourceId)) * static_cast<float>(quantity));
            procurement = fillMissionText(
                "We must procure the %d units of %s, which are %s We must find them at a low price to best profit "
                "from this mission.",
                {std::to_string(quantity), resourceName(resourceId), supplierPhrase(good)});
            break;
        }
        default:
            break;
        }
    }
    // Computed after the loop, once the rows have finished the route and the steps. The header's
    // option 4 adds turns on top, and none when there is no header.
    m_mission->setEndTurn(computeEndTurn() + header->getOption4());
}

void KVMissionFactory::buildScriptedMission()
{
    // A configuration group takes precedence over a template, and -1 means that none is set.
    // Header kind 1 keeps the stored mission type positive.
    if (m_configId != -1) {
        replacePlaceholders(m_configId, 1);
        return;
    }
    // An id without a template writes nothing: the mission row stays as it
    // was inserted, of type 0 with empty texts.
    KVScriptedBody body = findScriptedTemplate(m_templateId);
    if (body == nullptr) {
        sg::SGLog("Scripted mission %d has no template", m_templateId);
        return;
    }
    body(*this);
}
