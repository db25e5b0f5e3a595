#pragma once

#include <map>
#include <string>

#include "services/KVActivities.h"
#include "ui/KVHover.h"

namespace sg {
class SGDictionary;
}
class KVEGameCharacterModel;

// The hover box of a combatant in crew combat: name and level, banner, job,
// targeting hotkey, initiative, health and morale bars and the effects and
// traits acting on it. It finds the combatant now in its slot on every show
// and rebuilds from its row; a slot without a combatant stays hidden. The
// box owns a static-data reader for job icons and crew descriptions, and
// retains the side's dictionary of figures.
class KVHoverCrew : public KVHover, public KVDataActivity {
public:
    static constexpr int kFrameTag = 1;

    KVHoverCrew();
    ~KVHoverCrew() override;

    // Autoreleased and hidden; null when init fails.
    static KVHoverCrew* create(sg::SGDictionary* figures, int slotKey, const std::map<int, std::string>& keyNames);

    void setVisible(bool visible) override;

    virtual bool initWithFigures(sg::SGDictionary* figures, int slotKey, const std::map<int, std::string>& keyNames);
    virtual sg::SGDictionary* getFigures() { return figures; }
    virtual void setFigures(sg::SGDictionary* dictionary);
    virtual int getSlotKey() { return slotKey; }
    virtual void setSlotKey(int slot) { slotKey = slot; }

    // "Targeting Hotkey %s" for the combatant's side and slot; empty for a
    // slot outside 0 to 3.
    std::string hotkeyText(const KVEGameCharacterModel* character);
    // Whether an effect of the combatant is listed.
    static bool showsEffect(const KVEGameCharacterModel* character, int effectId, int effectType);

private:
    void build(KVEGameCharacterModel* character);

    sg::SGDictionary* figures = nullptr;
    int slotKey = 0;
    std::map<int, std::string> keyNames;
};
