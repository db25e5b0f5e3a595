#pragma once

#include <exception>
#include <utility>
#include <vector>

class KVEGameCombatPendingModel;
class KVZoneDelegate;

// What every combat screen of a chain reads of the router that opened it:
// the pending combat row it serves (retained while held), its id, and the
// landing zone's delegate when the fight began in a zone.
class KVCombatDelegate {
public:
    KVCombatDelegate() = default;
    virtual ~KVCombatDelegate();
    KVCombatDelegate(const KVCombatDelegate&) = delete;
    KVCombatDelegate& operator=(const KVCombatDelegate&) = delete;

    virtual int getCombatPendingId() { return m_combatPendingId; }
    virtual void setCombatPendingId(int id) { m_combatPendingId = id; }
    virtual KVEGameCombatPendingModel* getCombatPending() { return m_combatPending; }
    // Retains the new row and releases the one held before.
    virtual void setCombatPending(KVEGameCombatPendingModel* pending);
    virtual KVZoneDelegate* getZoneDelegate() { return m_zoneDelegate; }
    virtual void setZoneDelegate(KVZoneDelegate* zone) { m_zoneDelegate = zone; }
    // The failure with which the save refused a step of a screen of the
    // chain (the step undone, the row kept), held until the router tells it.
    void holdRefusal(std::exception_ptr failure) { m_refusal = std::move(failure); }
    std::exception_ptr takeRefusal() { return std::exchange(m_refusal, nullptr); }
    bool holdsRefusal() const { return m_refusal != nullptr; }
    // Our fighters of a crew fight by gameCharacterId, in the order the
    // fight set them up: its result screens still name the fallen and the
    // fled, who have left the fight's rows by then. Another fight's list
    // starts anew.
    void addOurFighter(int combatPendingId, int gameCharacterId);
    std::vector<int> ourFightersOf(int combatPendingId) const;

private:
    int m_combatPendingId = -1;
    KVEGameCombatPendingModel* m_combatPending = nullptr;
    KVZoneDelegate* m_zoneDelegate = nullptr;  // not retained
    std::exception_ptr m_refusal;
    int m_fightersOf = -1;
    std::vector<int> m_ourFighters;
};
