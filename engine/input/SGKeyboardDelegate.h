#pragma once

namespace sg {

// Key codes beyond the virtual-key range: the mouse wheel, which only ever
// arrives as a release.
constexpr int kSGKeyWheelUp = 287;
constexpr int kSGKeyWheelDown = 288;

// Receiver of key presses and releases as Windows virtual-key codes (0..255)
// plus the wheel codes. Implementations are also SGObjects; the dispatcher
// retains them through that face.
class SGKeyboardDelegate {
public:
    virtual void keyPressed(int keyCode) {}
    virtual void keyReleased(int keyCode) {}

protected:
    ~SGKeyboardDelegate() = default;
};

}  // namespace sg
