#include "models/story/KVEShipsLogModel.h"

#include <array>

#include "ui/KVEGenericTableItem.h"

namespace {

constexpr int kRumourEntry = 18;

// Goal sentences of awards 1 to 79, by award type.
constexpr std::array<const char*, 79> kAwardGoals = {
    "Successfully visited 10 new Planets",
    "Successfully visited 100 new Planets",
    "Successfully visited 200 new Planets",
    "Achieved victory in 10 ship battles",
    "Achieved victory in 25 ship battles",
    "Achieved victory in 50 ship battles",
    "Looted 10 cargo items from enemy ships",
    "Looted 25 cargo items from enemy ships",
    "Looted 50 cargo items from enemy ships",
    "Adventurously led 10 Exploration expeditions",
    "Adventurously led 50 Exploration expeditions",
    "Adventurously led 100 Exploration expeditions",
    "Conscripted 10 enemy crew into service on our ship",
    "Conscripted 20 enemy crew into service on our ship",
    "Conscripted 40 enemy crew into service on our ship",
    "Survived 10 ship battles",
    "Survived 25 ship battles",
    "Survived 50 ship battles",
    "Achieved victory in 10 crew battles",
    "Achieved victory in 20 crew battles",
    "Achieved victory in 50 crew battles",
    "Survived 10 crew battles",
    "Survived 20 crew battles",
    "Survived 50 crew battles",
    "Completed 10 Missions",
    "Completed 25 Missions",
    "Completed 50 Missions",
    "Successfully made 20 Hyperwarp Jumps",
    "Successfully made 60 Hyperwarp Jumps",
    "Successfully made 100 Hyperwarp Jumps",
    "Executed 25 profitable trades in the Exchange",
    "Executed 100 profitable trades in the Exchange",
    "Executed 200 profitable trades in the Exchange",
    "Successfully met 16 Contacts",
    "Successfully met 32 Contacts",
    "Successfully met 64 Contacts",
    "Executed 25 profitable trades in the Black Market",
    "Executed 50 profitable trades in the Black Market",
    "Executed 100 profitable trades in the Black Market",
    "Executed 15 profitable trades of Rare Resources",
    "Executed 30 profitable trades of Rare Resources",
    "Executed 60 profitable trades of Rare Resources",
    "Completed 25 Spying Runs",
    "Completed 50 Spying Runs",
    "Completed 100 Spying Runs",
    "Completed 25 Patrols",
    "Completed 50 Patrols",
    "Completed 100 Patrols",
    "Completed 25 Blockades",
    "Completed 50 Blockades",
    "Completed 100 Blockades",
    "Scored 10 Artifact Finds",
    "Scored 30 Artifact Finds",
    "Scored 60 Artifact Finds",
    "Defeat the unnatural monstrosity",
    "Defeat Captain Varro Kade in ship battle",
    "Defeat Captain Varro Kade in ship battle a second time",
    "Serve a princely death warrant",
    "Escort the heir of House Orvane to safety",
    "Recover the lost legacy of the Delmar family",
    "Answer the call of the strong",
    "Free the stranded merchant",
    "Slay the wrathful corsair",
    "Complete the crowning plan",
    "Win 5 xeno crew battles",
    "Won 20 xeno crew battles",
    "Help cure the pox",
    "Help the unionist cause",
    "Completed 25 Orbital Salvages",
    "Completed 50 Orbital Salvages",
    "Completed 100 Orbital Salvages",
    "Completed 10 Relic Finds",
    "Completed 20 Relic Finds",
    "Completed 30 Relic Finds",
    "Completed 15 Rare Resources Finds",
    "Completed 30 Rare Resources Finds",
    "Completed 50 Rare Resources Finds",
    "Won pit fighting championship",
    "Defeated the duvori brood",
};

}  // namespace

KVEShipsLogModel::KVEShipsLogModel() { resetEventMembers(); }

void KVEShipsLogModel::resetEventMembers()
{
    m_refId = -1;
    m_crewHits = 0;
    m_crewHitDamage = 0;
    m_moraleHits = 0;
    m_moraleHitLoss = 0;
    m_componentDamage = 0;
    m_extraFuelCost = 0;
    m_crewGainedXp = 0;
    m_skillId = -1;
    m_characterId = -1;
    m_subjectValue = 0;
    m_savingTalents = -1;
    m_subjectKind = -1;
    m_flag = false;
    m_headline = "";
    m_detailText = "";
    m_flavourText = "";
    m_iconName = "";
}

KVEShipsLogModel* KVEShipsLogModel::newEntry(int turn, int entryTypeId)
{
    KVEShipsLogModel* entry = create();
    if (entry == nullptr) {
        return nullptr;
    }
    entry->resetEventMembers();
    entry->setGameTurn(turn);
    entry->setEntryTypeId(entryTypeId);
    return entry;
}

KVEShipsLogModel* KVEShipsLogModel::createEntry(int turn, int entryTypeId, std::string logEntry, std::string headline)
{
    KVEShipsLogModel* entry = newEntry(turn, entryTypeId);
    if (entry != nullptr) {
        entry->setLogEntry(std::move(logEntry));
        entry->setHeadline(std::move(headline));
    }
    return entry;
}

KVEShipsLogModel* KVEShipsLogModel::createEntryFromModel(int turn, KVEGenericTableItem* item)
{
    KVEShipsLogModel* entry = newEntry(turn, kRumourEntry);
    if (entry != nullptr && item != nullptr) {
        entry->setLogEntry(item->getText1());
        entry->setHeadline(item->getText2());
        entry->setDetailText(item->getText3());
        entry->setSubjectKind(item->getInt1());
        entry->setSubjectValue(item->getInt2());
    }
    return entry;
}

std::string KVEShipsLogModel::awardGoalText(int awardTypeId)
{
    if (awardTypeId < 1 || awardTypeId > static_cast<int>(kAwardGoals.size())) {
        return "ERROR";
    }
    return kAwardGoals[static_cast<size_t>(awardTypeId - 1)];
}
