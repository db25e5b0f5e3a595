#pragma once

#include <string>
#include <vector>

#include "ui/KVHover.h"

class KVEShipsLogModel;
class KVRegionMap;

// The hover box of one entry of the orbit's event list: headline, result
// line, up to two notes and one line per consequence the entry records.
// Built once, on the first show. The entry is retained; the region map must
// outlive the box.
class KVHoverEvent : public KVHover {
public:
    static constexpr int kFrameTag = 1;

    KVHoverEvent() = default;
    ~KVHoverEvent() override;

    // Autoreleased and hidden, hover tag the entry's _id; null when init fails.
    static KVHoverEvent* create(KVEShipsLogModel* entry, KVRegionMap* map);

    void setVisible(bool visible) override;

    virtual bool initWithEntry(KVEShipsLogModel* entry);
    virtual int getExtraInt() { return extraInt; }
    virtual void setExtraInt(int value) { extraInt = value; }
    virtual KVRegionMap* getRegionMap() { return regionMap; }
    virtual void setRegionMap(KVRegionMap* map) { regionMap = map; }
    virtual KVEShipsLogModel* getEntry() { return entry; }
    virtual void setEntry(KVEShipsLogModel* row);

    // The consequence lines (text and icon), in the order of the table,
    // lowest first.
    struct Line {
        std::string text;
        std::string icon;
    };
    std::vector<Line> consequenceLines();

private:
    void build();

    int extraInt = 0;
    KVRegionMap* regionMap = nullptr;
    KVEShipsLogModel* entry = nullptr;
};
