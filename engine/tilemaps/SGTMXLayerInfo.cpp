/*
 * Manages what a layer description owns: a counted property dictionary, and a tile array that is
 * freed here only while ownTiles is set.
 */
#include "tilemaps/SGTMXLayerInfo.h"

#include "base/SGDictionary.h"

namespace sg {

SGTMXLayerInfo::SGTMXLayerInfo() : m_pProperties(new SGDictionary())
{
}

SGTMXLayerInfo::~SGTMXLayerInfo()
{
    if (ownTiles) {
        delete[] tiles;
    }
    if (m_pProperties != nullptr) {
        m_pProperties->release();
    }
}

SGDictionary* SGTMXLayerInfo::getProperties()
{
    return m_pProperties;
}

void SGTMXLayerInfo::setProperties(SGDictionary* properties)
{
    // Retained first, so that setting the dictionary already held cannot destroy it.
    if (properties != nullptr) {
        properties->retain();
    }
    if (m_pProperties != nullptr) {
        m_pProperties->release();
    }
    m_pProperties = properties;
}

void SGTMXLayerInfo::adoptTiles(uint32_t* newTiles)
{
    // Adopting the array already held must not free it.
    if (ownTiles && tiles != newTiles) {
        delete[] tiles;
    }
    tiles = newTiles;
    ownTiles = true;
}

}  // namespace sg
