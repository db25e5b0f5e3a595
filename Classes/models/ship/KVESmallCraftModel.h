#pragma once

#include <string>

#include "models/ship/KVESmallCraftModelBase.h"

// A type of small craft as the starport offers it.
class KVESmallCraftModel : public KVESmallCraftModelBase {
public:
    SG_CREATE_FUNC(KVESmallCraftModel)

    ~KVESmallCraftModel() override;

    // What a screen attaches to the craft (its weapon); retained while held.
    KVE_MODEL_RETAINED(sg::SGObject, AttachedObject, m_attachedObject)

public:
    // "ships/<pngPath>.png".
    std::string getImagePath() const;
    // "<pngPath>_top.png".
    std::string getTopImagePath() const;
};
