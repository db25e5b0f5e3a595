#include "input/SGIMEDispatcher.h"

#include <algorithm>
#include <list>

#include "input/SGIMEDelegate.h"

namespace sg {

struct SGIMEDispatcher::Impl {
    std::list<SGIMEDelegate*> delegates;
    SGIMEDelegate* attached = nullptr;

    bool isRegistered(SGIMEDelegate* delegate) const
    {
        return std::find(delegates.begin(), delegates.end(), delegate) != delegates.end();
    }
};

SGIMEDispatcher::SGIMEDispatcher() : m_impl(std::make_unique<Impl>()) {}

SGIMEDispatcher::~SGIMEDispatcher() = default;

SGIMEDispatcher* SGIMEDispatcher::sharedDispatcher()
{
    static SGIMEDispatcher instance;
    return &instance;
}

void SGIMEDispatcher::dispatchInsertText(const char* text, int length)
{
    if (!m_impl || !text || length <= 0 || !m_impl->attached) {
        return;
    }
    m_impl->attached->insertText(text, length);
}

void SGIMEDispatcher::dispatchDeleteBackward()
{
    if (!m_impl || !m_impl->attached) {
        return;
    }
    m_impl->attached->deleteBackward();
}

void SGIMEDispatcher::addDelegate(SGIMEDelegate* delegate)
{
    if (!m_impl || !delegate || m_impl->isRegistered(delegate)) {
        return;
    }
    m_impl->delegates.push_back(delegate);
}

void SGIMEDispatcher::removeDelegate(SGIMEDelegate* delegate)
{
    if (!m_impl || !delegate) {
        return;
    }
    if (m_impl->attached == delegate) {
        m_impl->attached = nullptr;
    }
    m_impl->delegates.remove(delegate);
}

bool SGIMEDispatcher::attachDelegateWithIME(SGIMEDelegate* delegate)
{
    if (!m_impl || !delegate || !m_impl->isRegistered(delegate)) {
        return false;
    }
    m_impl->attached = delegate;
    return true;
}

bool SGIMEDispatcher::detachDelegateWithIME(SGIMEDelegate* delegate)
{
    if (!m_impl || !delegate || m_impl->attached != delegate) {
        return false;
    }
    m_impl->attached = nullptr;
    return true;
}

SGIMEDelegate* SGIMEDispatcher::getAttachedDelegate() const
{
    return m_impl ? m_impl->attached : nullptr;
}

}  // namespace sg
