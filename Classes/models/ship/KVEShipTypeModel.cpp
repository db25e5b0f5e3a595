/*
 * Owns one reference to the summary until it is replaced or the object is destroyed, and builds
 * image paths from the skin name.
 */
#include "models/ship/KVEShipTypeModel.h"

KVEShipTypeModel::~KVEShipTypeModel()
{
    if (m_summary != nullptr) {
        m_summary->release();
    }
}

void KVEShipTypeModel::setSummary(KVEShipComponentModel* summary)
{
    if (summary == m_summary) {
        return;
    }
    // Retained before the old summary is released, so that release cannot destroy the new one.
    if (summary != nullptr) {
        summary->retain();
    }
    if (m_summary != nullptr) {
        m_summary->release();
    }
    m_summary = summary;
}

std::string KVEShipTypeModel::getImagePath() const { return "ships/" + m_skinName + ".png"; }

std::string KVEShipTypeModel::getTopImagePath() const { return "ships/" + m_skinName + "_top.png"; }
