#pragma once

// The new-captain profile screen as its map list and new-map dialog see it.
class KVNewGameProfileDelegate {
public:
    virtual ~KVNewGameProfileDelegate() = default;
    // Makes the map the captain's map when its row exists.
    virtual void mapChosen(int mapId) = 0;
    // Closes an open map list; with none open, leads back to the main menu.
    virtual void closeMapList() = 0;
    // Shows a fresh map list with the chosen map.
    virtual void openMapList() = 0;
};
