#pragma once

class KVEGenericTableItem;

// How the loot and conscript screens report back to the ship victory screen
// that opened them: they count looted units against the allowance it
// granted, cost reputation with the beaten ship's faction, add result lines
// and ask it to rebuild its orders. The victory screen implements it.
class KVCombatResoVicDel {
public:
    KVCombatResoVicDel() = default;
    virtual ~KVCombatResoVicDel() = default;
    KVCombatResoVicDel(const KVCombatResoVicDel&) = delete;
    KVCombatResoVicDel& operator=(const KVCombatResoVicDel&) = delete;

    virtual void refreshOrders() = 0;
    // Appends the line to the results and rebuilds the orders.
    virtual void addResultRow(KVEGenericTableItem* item) = 0;
    // With the enemy's faction; its line is added, the orders not rebuilt.
    virtual void loseReputation(int amount) = 0;
    virtual void gainReputation(int amount) = 0;
    virtual bool isRepLossApplied() { return repLossApplied; }
    virtual void setRepLossApplied(bool applied) { repLossApplied = applied; }
    // The units of n that still count as stolen.
    virtual int takeLoot(int units) = 0;
    virtual int lootAllowance() { return lootAllowanceUnits; }
    virtual void setLootAllowance(int units) { lootAllowanceUnits = units; }
    virtual bool hasLootAllowance() { return lootAllowanceUnits > 0; }

private:
    bool repLossApplied = false;
    int lootAllowanceUnits = 0;
};
