#pragma once

// The host of the escape menu, told when the menu closes.
class KVEMenuBoxDelegate {
public:
    virtual ~KVEMenuBoxDelegate() = default;
    virtual void menuBoxDidClose() = 0;
    virtual void menuBoxDidHide() {}
};
