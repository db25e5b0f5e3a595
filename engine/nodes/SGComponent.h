#ifndef SG_NODES_SGCOMPONENT_H
#define SG_NODES_SGCOMPONENT_H

#include <string>

#include "base/SGObject.h"

namespace sg {

class SGNode;

// A named piece of behaviour that a node carries in its component container
// and updates each frame through its own update.
class SGComponent : public SGObject {
public:
    SGComponent() = default;
    ~SGComponent() override = default;

    static SGComponent* create();

    virtual bool init();
    // Called when the component joins a node's container.
    virtual void onEnter();
    void update(float dt) override;

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // The owning node; not retained.
    SGNode* getOwner() const { return m_owner; }
    void setOwner(SGNode* owner) { m_owner = owner; }

private:
    std::string m_name;
    SGNode* m_owner = nullptr;
};

}  // namespace sg

#endif  // SG_NODES_SGCOMPONENT_H
