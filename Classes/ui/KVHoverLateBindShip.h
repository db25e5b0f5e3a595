#pragma once

#include <string>
#include <vector>

#include "ui/KVHover.h"

class KVEGameCombatPendingModel;
class KVMapShipSprite;

// The hover box of a ship in ship combat. Over the player's ship (side -1)
// it lists the five dice pools with their bonus and formula; over the enemy
// (side 1) it compares the two ships pool by pool and their engines. Both
// list the ship's active effects. Rebuilt on every show after both figures'
// dice are recomputed for the current range. The box retains both figures
// and the pending row for as long as it holds them.
class KVHoverLateBindShip : public KVHover {
public:
    KVHoverLateBindShip() = default;
    ~KVHoverLateBindShip() override;

    // Autoreleased and hidden, combat scale 1; null when init fails.
    static KVHoverLateBindShip* create(KVMapShipSprite* player, KVMapShipSprite* enemy,
                                       KVEGameCombatPendingModel* pending, int side);

    void setVisible(bool visible) override;

    virtual bool init(KVMapShipSprite* player, KVMapShipSprite* enemy, KVEGameCombatPendingModel* pending, int side);
    virtual int getSide() { return side; }
    virtual void setSide(int value) { side = value; }
    virtual KVMapShipSprite* getPlayerFigure() { return playerFigure; }
    virtual void setPlayerFigure(KVMapShipSprite* figure);
    virtual KVMapShipSprite* getEnemyFigure() { return enemyFigure; }
    virtual void setEnemyFigure(KVMapShipSprite* figure);
    virtual KVEGameCombatPendingModel* getPendingCombat() { return pendingCombat; }
    virtual void setPendingCombat(KVEGameCombatPendingModel* row);
    float getCombatScale() const { return combatScale; }
    void setCombatScale(float value) { combatScale = value; }

    // The dice and formula lines of the player's pools, in order.
    std::vector<std::string> poolLines(bool longRange);
    // One comparison row: its text, icon and whether the player is ahead.
    struct Comparison {
        std::string text;
        std::string icon;
        bool ahead;
    };
    std::vector<Comparison> comparisons(bool longRange);

private:
    void build();
    bool isLongRange() const;

    int side = -1;
    KVMapShipSprite* playerFigure = nullptr;
    KVMapShipSprite* enemyFigure = nullptr;
    KVEGameCombatPendingModel* pendingCombat = nullptr;
    float combatScale = 1.0f;
};
