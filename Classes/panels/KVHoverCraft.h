#pragma once

#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVHover.h"

class KVCombatCraftSprite;

// The hover box of a small craft in ship combat: the craft's description
// panel and the ship effects acting on it now, rebuilt from the craft's
// combat figure on every show. The box retains the figure.
class KVHoverCraft : public KVHover, public CCGInterfaceBuilder {
public:
    static constexpr int kPanelTag = 1;

    KVHoverCraft() = default;
    ~KVHoverCraft() override;

    // Autoreleased and hidden with the hover tag; null when init fails.
    static KVHoverCraft* create(KVCombatCraftSprite* figure, int hoverTag);

    void setVisible(bool visible) override;

    virtual bool initWithCraft(KVCombatCraftSprite* figure);
    virtual KVCombatCraftSprite* getCraftFigure() { return craftFigure; }
    virtual void setCraftFigure(KVCombatCraftSprite* figure);

private:
    void build();

    KVCombatCraftSprite* craftFigure = nullptr;
};
