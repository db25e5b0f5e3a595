// What every area of the turn processing shares: the turn, a random crew
// member, the two logs and the condition counters of the ship figure.
#include "turn/KVTurnProcessor.h"

#include "base/SGDictionary.h"
#include "db/datadb/CCGDataDb.h"
#include "db/gamedb/Logs.h"
#include "state/KVMapShipSprite.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/story/KVECaptainsLogModel.h"
#include "models/story/KVESystemLogModel.h"
#include "rules/KVRandom.h"

namespace {
// Shared by all processors and not owning: it is set by the constructor and cleared by the
// destructor.
KVTurnProcessor* s_running = nullptr;
}  // namespace

KVTurnProcessor::KVTurnProcessor(KVTurnHost& host) : m_host(host) { s_running = this; }

KVTurnProcessor::~KVTurnProcessor()
{
    // If a new processor is made before the old one is destroyed, the pointer already names the
    // new one and must survive the old one's end.
    if (s_running == this) {
        s_running = nullptr;
    }
}

KVTurnProcessor* KVTurnProcessor::running() { return s_running; }

int KVTurnProcessor::currentTurn()
{
    KV2GameDataModel* data = m_host.turnGameData();
    return data != nullptr ? data->getTurn() : 0;
}

// The empty check comes first because a draw below 0 has no valid index. Each call with a crew
// takes one number from the generator.
KVEGameCharacterModel* KVTurnProcessor::randomCrewMember()
{
    std::vector<KVEGameCharacterModel*> crew = crewMembers();
    if (crew.empty()) {
        return nullptr;
    }
    return crew[static_cast<std::size_t>(randomBelow(static_cast<int>(crew.size())))];
}

// The pointers are borrowed from the figure's crew dictionary, so the list should not be kept once
// the crew may have changed. Entries of another class are skipped, and each member returned has
// been through withCharacterType.
std::vector<KVEGameCharacterModel*> KVTurnProcessor::crewMembers()
{
    std::vector<KVEGameCharacterModel*> members;
    KVMapShipSprite* figure = m_host.turnShipFigure();
    sg::SGDictionary* crew = figure != nullptr ? figure->getCrew() : nullptr;
    if (crew == nullptr) {
        return members;
    }
    for (sg::SGDictElement* e = crew->firstElement(); e != nullptr; e = e->next()) {
        if (auto* member = dynamic_cast<KVEGameCharacterModel*>(e->getObject())) {
            members.push_back(withCharacterType(member));
        }
    }
    return members;
}

KVEGameCharacterModel* KVTurnProcessor::crewMember(int gameCharacterId)
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    return figure != nullptr ? withCharacterType(figure->getCrewMember(gameCharacterId)) : nullptr;
}

KVEGameCharacterModel* KVTurnProcessor::withCharacterType(KVEGameCharacterModel* member)
{
    // The caps of health and spirit come from the kind; a member read
    // without it is given it here rather than failing on the first heal.
    if (member != nullptr && member->getCharacterType() == nullptr) {
        // The kind is stored on the member itself, so once it is set later calls skip the database
        // read.
        member->setCharacterType(m_host.turnDataDb()->readCharacterType(member->getCharacterId()));
    }
    return member;
}

// The entry is stamped with the current turn, which is 0 when there is no game data, and is
// written through the host's save database.
void KVTurnProcessor::writeCaptainsLog(int entryTypeId, int regionId, const std::string& text)
{
    KVECaptainsLogModel* entry = KVECaptainsLogModel::create();
    entry->setGameTurn(currentTurn());
    entry->setEntryTypeId(entryTypeId);
    entry->setRegionId(regionId);
    entry->setLogEntry(text);
    gamedb::insertCaptainsLog(*m_host.turnGameDb(), entry);
}

void KVTurnProcessor::writeSystemLog(const std::string& text, int entryTypeId, int regionId)
{
    KVESystemLogModel* entry = KVESystemLogModel::create();
    entry->setGameTurn(currentTurn());
    entry->setLogEntry(text);
    entry->setEntryTypeId(entryTypeId);
    entry->setRegionId(regionId);
    entry->setCharacterKnows(0);
    entry->setGameContactId(0);
    gamedb::insertSystemLog(*m_host.turnGameDb(), entry);
}

// The counters are moved by the difference instead of being recounted, so this must be called
// exactly once per change, with the values from before and after it. A missed or repeated call
// leaves them off until something sets them anew.
void KVTurnProcessor::keepSpiritCounters(int before, int after)
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    if (figure == nullptr) {
        return;
    }
    // Gives the change for one threshold, and a value equal to it counts as in. For 70, a fall
    // from 72 to 70 gives 1, a rise from 65 to 75 gives -1, and a move from 68 to 60 gives 0. One
    // large change can move both counters.
    auto crossed = [before, after](int threshold) {
        const bool wasIn = before <= threshold;
        const bool isIn = after <= threshold;
        return wasIn == isIn ? 0 : (isIn ? 1 : -1);
    };
    figure->setLowMoraleCount(figure->getLowMoraleCount() + crossed(KVMapShipSprite::kLowCrewValue));
    figure->setFallingMoraleCount(figure->getFallingMoraleCount() + crossed(70));
}

// Health has a single threshold, with the same rule as spirit: only crossing it moves the count,
// so further damage to a member already low is not counted twice.
void KVTurnProcessor::keepHealthCounter(int before, int after)
{
    KVMapShipSprite* figure = m_host.turnShipFigure();
    if (figure == nullptr) {
        return;
    }
    const bool wasIn = before <= KVMapShipSprite::kLowCrewValue;
    const bool isIn = after <= KVMapShipSprite::kLowCrewValue;
    if (wasIn != isIn) {
        figure->setLowHealthCount(figure->getLowHealthCount() + (isIn ? 1 : -1));
    }
}
