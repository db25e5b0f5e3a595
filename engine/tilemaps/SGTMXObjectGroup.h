#pragma once

#include <string>

#include "base/SGGeometry.h"
#include "base/SGObject.h"

namespace sg {

class SGArray;
class SGDictionary;

// A named group of map objects. Each object is a dictionary of texts:
// "name", "type", "width", "height", "gid", "x", "y" (bottom-up pixels),
// its own properties, and "points" (an array of point dictionaries) for a
// polygon.
class SGTMXObjectGroup : public SGObject {
public:
    SGTMXObjectGroup();
    ~SGTMXObjectGroup() override;

    virtual SGPoint getPositionOffset();
    virtual void setPositionOffset(SGPoint offset);
    virtual SGDictionary* getProperties();
    virtual void setProperties(SGDictionary* properties);
    virtual SGArray* getObjects();
    virtual void setObjects(SGArray* objects);

    const std::string& getGroupName() const { return m_sGroupName; }
    void setGroupName(const std::string& groupName) { m_sGroupName = groupName; }

private:
    SGPoint m_tPositionOffset;  // in pixels
    SGDictionary* m_pProperties;
    SGArray* m_pObjects;
    std::string m_sGroupName;
};

}  // namespace sg
