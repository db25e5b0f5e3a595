#ifndef SG_NODES_SGCOMPONENTCONTAINER_H
#define SG_NODES_SGCOMPONENTCONTAINER_H

#include <string>

namespace sg {

class SGComponent;
class SGDictionary;
class SGNode;

// The components of one node, by name, walked in the order they were added.
// Owned by its node (plain object, not reference-counted).
class SGComponentContainer {
public:
    explicit SGComponentContainer(SGNode* owner);
    virtual ~SGComponentContainer();

    SGComponentContainer(const SGComponentContainer&) = delete;
    SGComponentContainer& operator=(const SGComponentContainer&) = delete;

    virtual SGComponent* get(const char* name) const;
    virtual bool add(SGComponent* component);
    virtual bool remove(SGComponent* component);
    virtual bool remove(const std::string& name);
    virtual void removeAll();
    virtual void visit(float dt);

    bool isEmpty() const;

private:
    SGDictionary* m_components = nullptr;
    SGNode* m_owner = nullptr;
};

}  // namespace sg

#endif  // SG_NODES_SGCOMPONENTCONTAINER_H
