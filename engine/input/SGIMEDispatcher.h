#pragma once

#include <memory>

namespace sg {

class SGIMEDelegate;

// Process-wide receiver of typed text (characters, Enter, Backspace) that
// forwards it to the one attached text-input delegate. The game reads its
// text entry through the keyboard dispatcher, so normally none is attached
// and both dispatches end without effect.
class SGIMEDispatcher {
public:
    static SGIMEDispatcher* sharedDispatcher();

    ~SGIMEDispatcher();
    SGIMEDispatcher(const SGIMEDispatcher&) = delete;
    SGIMEDispatcher& operator=(const SGIMEDispatcher&) = delete;

    void dispatchInsertText(const char* text, int length);
    void dispatchDeleteBackward();

    // Registration: only a registered delegate can be attached; removing the
    // attached one detaches it.
    void addDelegate(SGIMEDelegate* delegate);
    void removeDelegate(SGIMEDelegate* delegate);
    bool attachDelegateWithIME(SGIMEDelegate* delegate);
    bool detachDelegateWithIME(SGIMEDelegate* delegate);
    SGIMEDelegate* getAttachedDelegate() const;

private:
    SGIMEDispatcher();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace sg
