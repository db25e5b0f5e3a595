#pragma once

namespace sg {

// Receiver of the keypad's back and menu keys. Implementations are also
// SGObjects; the dispatcher retains them through that face.
class SGKeypadDelegate {
public:
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

protected:
    ~SGKeypadDelegate() = default;
};

}  // namespace sg
