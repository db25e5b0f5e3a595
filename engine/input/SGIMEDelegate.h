#pragma once

namespace sg {

// Receiver of typed text from the text-input dispatcher.
class SGIMEDelegate {
public:
    virtual ~SGIMEDelegate() = default;

    // UTF-8 text of the given length in bytes; Enter arrives as "\n".
    virtual void insertText(const char* text, int length) {}
    virtual void deleteBackward() {}
};

}  // namespace sg
