#include "models/crew/KVECharacterRankModel.h"

namespace {

// A loss larger than its grade's threshold strips one of the high grades.
constexpr int kHighRank = 12;
constexpr int kHighPermit = 3;
constexpr int kHighEdict = 4;
// Above this rep the thresholds rise.
constexpr int kRespectedRep = 100;
// Below this rep the permit goes before the edict.
constexpr int kPermitLossRep = -10;

}  // namespace

bool KVECharacterRankModel::init()
{
    if (!KVECharacterRankModelBase::init()) {
        return false;
    }
    m_factionName = "";
    m_factionType = 0;
    return true;
}

KVECharacterRankModel* KVECharacterRankModel::createForFaction(int factionId)
{
    KVECharacterRankModel* rank = create();
    rank->setFactionId(factionId);
    return rank;
}

void KVECharacterRankModel::addRep(int amount) { m_rep += amount; }

KVECharacterRankModel* KVECharacterRankModel::loseRep(int amount)
{
    KVECharacterRankModel* change = createForFaction(m_factionId);
    change->setRep(-amount);
    m_rep -= amount;

    const bool respected = m_rep > kRespectedRep;
    const int rankThreshold = respected ? 3 : 1;
    const int permitThreshold = respected ? 3 : 2;
    const int edictThreshold = respected ? 4 : 3;

    if (m_rank > kHighRank && amount > rankThreshold) {
        --m_rank;
        change->setRank(-1);
    } else if (m_permit > kHighPermit && amount > permitThreshold) {
        --m_permit;
        change->setPermit(-1);
    } else if (m_edict > kHighEdict && amount > edictThreshold) {
        --m_edict;
        change->setEdict(-1);
    } else if (m_rep < 0 && m_rank > 0) {
        --m_rank;
        change->setRank(-1);
    } else if (m_rep < kPermitLossRep && m_permit > 0) {
        --m_permit;
        change->setPermit(-1);
    } else if (m_rep < 0 && m_edict > 0) {
        --m_edict;
        change->setEdict(-1);
    }

    // A grade read as NULL (-1) or driven below 0 ends at 0, and so does the
    // change row's entry for it.
    if (m_permit < 0) {
        m_permit = 0;
        change->setPermit(0);
    }
    if (m_edict < 0) {
        m_edict = 0;
        change->setEdict(0);
    }
    if (m_rank < 0) {
        m_rank = 0;
        change->setRank(0);
    }
    return change;
}
