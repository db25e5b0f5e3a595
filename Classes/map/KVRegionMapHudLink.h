#pragma once

class KVERumorQuadrantModel;

// What the region map asks of its HUD, the sibling layer that carries the
// bar, the header and the turn's event list. The HUD implements it; the map
// only calls, and runs without one (nothing is shown then).
class KVRegionMapHudLink {
public:
    virtual ~KVRegionMapHudLink() = default;

    // Every part of the HUD read again from the save.
    virtual void refreshAll() = 0;
    // The date line and the bar's footer marked for redrawing, then drawn.
    virtual void refreshDate() = 0;
    // The land button follows whether the ship is landed at a zone.
    virtual void setLandButtonEnabled(bool enabled) = 0;
    // Captain's name, ship's name and fuel marked for redrawing, and the
    // status line built again.
    virtual void refreshStatusLine() = 0;
    virtual void addQuadrantRumorEvent(KVERumorQuadrantModel* rumor) = 0;
    // The turn's event list drops what it holds / reads its entries again.
    virtual void resetEventList() = 0;
    virtual void reloadEventList() = 0;
    // Fades out the in-game menu box when one is still shown.
    virtual void closeMenuBox() = 0;
    // The officers' consult box.
    virtual void onConsult() = 0;
    // A list, box or menu lies over the map.
    virtual bool isOverlayOpen() const = 0;
    // The list over the map closed: show the HUD again.
    virtual void overlayDidClose() = 0;
    // The cargo button of the bar.
    virtual void onCargoButton() = 0;
    // The turn's event list hides under the jump hover.
    virtual void setEventListVisible(bool visible) = 0;
    // A random officer says the text in the bark box.
    virtual void barkFromRandomCrew(const char* text) = 0;
};
