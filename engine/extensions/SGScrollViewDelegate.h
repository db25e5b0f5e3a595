#pragma once

namespace sg::extension {

class SGScrollView;

// Told whenever a scroll view's content moves or zooms.
class SGScrollViewDelegate {
public:
    virtual ~SGScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(SGScrollView* view) = 0;
    virtual void scrollViewDidZoom(SGScrollView* view) = 0;
};

}  // namespace sg::extension
