/*
 * Releases the attached object when the craft is destroyed and builds its image paths from
 * pngPath.
 */
#include "models/ship/KVESmallCraftModel.h"

KVESmallCraftModel::~KVESmallCraftModel()
{
    // Gives back the reference held on the attachment; a craft that never got one has nothing to
    // release.
    if (m_attachedObject != nullptr) {
        m_attachedObject->release();
    }
}

std::string KVESmallCraftModel::getImagePath() const { return "ships/" + m_pngPath + ".png"; }

std::string KVESmallCraftModel::getTopImagePath() const { return m_pngPath + "_top.png"; }
