#pragma once

// What the region map asks of the turn's event list on its HUD: drop the
// held entries and lay out and reload the table.
class KVHudEventListHost {
public:
    virtual ~KVHudEventListHost() = default;
    virtual void resetEntries() = 0;
    virtual void reloadEvents() = 0;
};
