/*
 * Turns a template's table of rows into route legs, segments and steps on the mission factory. For
 * each row, run adds the leg and the segment in the order the row asks for, adds the step, then
 * puts the row's overrides on that step. Texts and faction roles are resolved at that moment,
 * through fill and faction, so they depend on the route and the factions held by then. The
 * mission's factions, the drawn factions and the template's values therefore have to be set before
 * run.
 */
#include "missions/KVScriptedRows.h"

#include <stdexcept>
#include <string>

#include "base/SGArray.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Contacts.h"
#include "db/gamedb/Crew.h"
#include "db/gamedb/MissionSteps.h"
#include "db/gamedb/Zones.h"
#include "director/SGLog.h"
#include "missions/KVMissionBranch.h"
#include "missions/KVMissionFactory.h"
#include "missions/KVScriptedStory.h"
#include "models/story/KVEGameStateModel.h"
#include "rules/KVFactionTexts.h"
#include "rules/KVRandom.h"
#include "rules/KVTextFormat.h"

namespace scripted {

// Blocks come out row by row as win, loss, pre, with duplicates kept: win 5, loss 0 and pre 7 give
// 5, 7.
std::vector<int> rowBlocks(std::span<const Row> rows)
{
    std::vector<int> blocks;
    for (const Row& row : rows) {
        for (int block : {row.win, row.loss, row.pre}) {
            if (block > 0) {
                blocks.push_back(block);
            }
        }
    }
    return blocks;
}

KVScriptedRun::KVScriptedRun(KVMissionFactory& factory, std::vector<std::string> values)
    : m_factory(factory), m_values(std::move(values))
{
}

// With 3 and 8 drawn, role -1003 equals drawnFaction(1) and gives 8. A role without a matching
// draw comes back as the negative code itself, so setDrawn has to precede run for tables that name
// drawn factions.
int KVScriptedRun::faction(int role) const
{
    if (role == kOpposing) {
        return m_factory.getAgainstFactionId();
    }
    if (role == kMission) {
        return m_factory.getForFactionId();
    }
    for (std::size_t i = 0; i < m_drawn.size(); ++i) {
        if (role == drawnFaction(static_cast<int>(i))) {
            return m_drawn[i];
        }
    }
    return role;
}

// Copies the text once from left to right, so braces inside an inserted value are not expanded
// again. A null text gives an empty string, and an unknown key such as {x} stays as written. With
// two values, {1} is the second and {2} has nothing to insert.
std::string KVScriptedRun::fill(const char* text) const
{
    std::string out;
    const std::string format = text != nullptr ? text : "";
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}') {
            const char key = format[i + 1];
            if (key == 'P') {
                appendAfterArticle(out, m_factory.lastRouteZone()->getPlanetName());
                // Skips the key and the closing brace; the loop's own increment passes the opening
                // one.
                i += 2;
                continue;
            }
            if (key == 'Z') {
                appendAfterArticle(out, m_factory.lastRouteZone()->getName());
                i += 2;
                continue;
            }
            if (key == 'F' || key == 'S') {
                const int owner = m_factory.lastRouteZone()->getFactionId();
                const char* name = key == 'F' ? factionName(owner) : factionShortName(owner);
                appendAfterArticle(out, name != nullptr ? name : "");
                i += 2;
                continue;
            }
            if (key >= '0' && key <= '9') {
                const auto index = static_cast<std::size_t>(key - '0');
                appendAfterArticle(out, index < m_values.size() ? m_values[index] : std::string());
                i += 2;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

void KVScriptedRun::leg(Leg kind, int legFaction, int arg)
{
    const int f = faction(legFaction);
    switch (kind) {
    case Leg::None:
        return;
    case Leg::Start:
        requireLeg(m_factory.addStartZoneToRoute());
        return;
    case Leg::Picked:
        // The faction comes first here but second in the calls below; both are ints, so a swap
        // would still compile.
        requireLeg(m_factory.addPickedZoneToRoute(f, arg));
        return;
    case Leg::StoryZone:
        requireLeg(m_factory.addStoryZoneToRoute(arg, f));
        return;
    case Leg::StoryContact:
        requireLeg(m_factory.addStoryContactZoneToRoute(arg, f));
        return;
    case Leg::Remembered:
        requireLeg(appendRememberedZone(m_factory, arg, f));
        return;
    }
}

void KVScriptedRun::run(std::span<const Row> rows)
{
    CCGGameDb* db = m_factory.getGameDb();
    for (const Row& row : rows) {
        // A leg added first is the place the segment's title and description name. One added
        // afterwards leaves them on the previous location, while the step's texts already see the
        // new one.
        if (!row.legAfterSegment) {
            leg(row.leg, row.legFaction, row.legArg);
        }
        if (row.segmentType != 0) {
            m_factory.addSegment(row.segmentType, 0, fill(row.segmentTitle), fill(row.segmentDesc));
        }
        if (row.legAfterSegment) {
            leg(row.leg, row.legFaction, row.legArg);
        }
        const int against = row.against == kBuilderChoice ? kBuilderChoice : faction(row.against);
        if (!m_factory.addStep(row.action, row.knows, row.pooled, against, fill(row.text), fill(row.desc))) {
            throw std::runtime_error("a story step found no segment or zone");
        }
        KVEGameMissionStepModel* step = m_factory.getStep();
        bool changed = false;
        // Each condition is evaluated after the earlier changes were applied, so the floor tests
        // the payment left by paySet and payAdd: 100 with payAdd 50 and payFloor 200 is 150 by
        // then and becomes 200 plus the roll.
        const auto set = [&changed](bool when, auto apply) {
            if (when) {
                apply();
                changed = true;
            }
        };
        set(row.win > 0, [&] { step->setWinBlockId(row.win); });
        set(row.loss > 0, [&] { step->setLossBlockId(row.loss); });
        set(row.pre > 0, [&] { step->setPreBlockId(row.pre); });
        set(row.altId != -1, [&] { step->setAltId(row.altId); });
        set(row.altCount != -1, [&] { step->setAltCount(row.altCount); });
        set(row.paySet != -1, [&] { step->setPayment(row.paySet); });
        set(row.payAdd != 0, [&] { step->setPayment(step->getPayment() + row.payAdd); });
        set(row.payFloor > 0 && step->getPayment() < row.payFloor,
            [&] { step->setPayment(row.payFloor + rollDie(row.payFloorDie)); });
        if (changed) {
            gamedb::updateGameMissionStep(*db, step);
        }
    }
}

// The returned row can be an empty one with id -1, so a caller that needs the rival has to test
// its id.
KVEGameContactModel* applyCourtFactions(KVMissionFactory& factory, const char* templateName)
{
    CCGGameDb* db = factory.getGameDb();
    factory.setForFactionId(::captainFaction(factory));
    KVEGameContactModel* rival = gamedb::readGameContact(*db, gamedb::lookupGameContactByStoryId(*db, 5004));
    if (rival->getId() == -1) {
        sg::SGLog("%s: story contact 5004 is missing; the mission opposes the unaligned", templateName);
    }
    factory.setAgainstFactionId(rival->getFactionId());
    return rival;
}

bool appendRememberedZone(KVMissionFactory& factory, int stateType, int fallbackFaction)
{
    CCGGameDb* db = factory.getGameDb();
    // A state written each time its mission is made may be there several
    // times: the newest row is the one that counts.
    const std::string sql =
        "SELECT stateStatus FROM GameState WHERE stateType = " + std::to_string(stateType) + " ORDER BY _id DESC LIMIT 1;";
    // Without such a row the id is -1, which leads into the same fallback as an id whose zone does
    // not exist.
    const int zoneId = db->getDb()->execScalar(sql.c_str(), -1);
    KVEMapZoneModel* zone = gamedb::readMapZone(*db, zoneId);
    if (zone->getId() == -1) {
        sg::SGLog("Story mission: no zone remembered by game state %d; a zone of faction %d stands in", stateType,
                  fallbackFaction);
        zone = factory.pickZone(fallbackFaction, -9);
        if (zone->getId() == -1) {
            return false;
        }
    } else {
        factory.fillZonePlace(zone);
    }
    factory.getRouteZones()->addObject(zone);
    return true;
}

}  // namespace scripted
