#pragma once

// How the screens opened from the Ship Status scene talk back to it: the
// ship changed (its panel is rebuilt when the scene shows again), its layers
// hidden or shown around a screen of their own, the scene-stack level it
// stands at, and a scroll of its panel.
class KVStatusMainDelegate {
public:
    virtual ~KVStatusMainDelegate() = default;
    virtual void refreshShipStatus() = 0;
    virtual void hideStatusLayers() = 0;
    virtual void showStatusLayers() = 0;
    virtual int getSceneStackLevel() = 0;
    virtual void scrollPanelBy(int dy) = 0;
};
