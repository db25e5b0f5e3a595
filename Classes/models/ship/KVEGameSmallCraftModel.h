#pragma once

#include <string>

#include "models/ship/KVEGameSmallCraftModelBase.h"
#include "models/ship/KVESmallCraftColumns.h"

// A small craft of the running game, read joined with its SmallCraft row so
// that it carries its type's figures and art too.
class KVEGameSmallCraftModel : public KVEGameSmallCraftModelBase {
public:
    SG_CREATE_FUNC(KVEGameSmallCraftModel)

    ~KVEGameSmallCraftModel() override;

    // The craft type's columns, joined in; the type has no _id of its own
    // here: smallCraftTypeId names it.
    KVE_SMALL_CRAFT_COLUMNS(KVE_MODEL_INT, KVE_MODEL_TEXT)

    // Working values of the starport and combat screens.
    KVE_MODEL_INT(StateValue, m_stateValue)
    KVE_MODEL_BOOL(StateFlag, m_stateFlag)
    KVE_MODEL_RETAINED(sg::SGObject, AttachedObject, m_attachedObject)
    // Ordered to launch in the running combat turn.
    KVE_MODEL_INT(LaunchOrdered, m_launchOrdered)

public:
    // "ships/<pngPath>.png".
    std::string getImagePath() const;
    // "<pngPath>_top.png".
    std::string getTopImagePath() const;
    // What the craft sells for: 30% of its price (less once it has gathered
    // more than three maintenance points), scaled by the hull it has left.
    // Never below 0; a craft type without hull points sells for nothing.
    int getSellValue() const;

protected:
    KVEGameSmallCraftModel() { m_stateValue = -1; }
};
