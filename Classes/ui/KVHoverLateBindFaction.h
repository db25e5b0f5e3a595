#pragma once

#include <vector>

#include "ui/KVHover.h"

class KVECharacterRankModel;
class KVEGameConflictModel;
class KVRegionMap;

// A faction from the player's side: its name with the player's reputation,
// its motto, rank, permit and edict and, in a running game, every conflict
// it fights. Read once, on the first show; later shows only follow the
// anchor point the shower sets.
class KVHoverLateBindFaction : public KVHover {
public:
    static constexpr int kFrameTag = 1;
    static constexpr int kConflictIconTag = 300;
    static constexpr int kBoxWidth = 450;

    ~KVHoverLateBindFaction() override = default;

    // Null when init fails. The region map is not retained: the box lives in
    // a hover layer of the screen that owns the map's activity.
    static KVHoverLateBindFaction* create(int factionId, KVRegionMap* map);

    bool init() override;
    void setVisible(bool visible) override;

    virtual KVRegionMap* getRegionMap() { return regionMap; }
    virtual void setRegionMap(KVRegionMap* map) { regionMap = map; }
    virtual int getFactionId() { return factionId; }
    virtual void setFactionId(int id) { factionId = id; }
    virtual int getBoxWidth() { return boxWidth; }
    virtual void setBoxWidth(int width) { boxWidth = width; }

    sg::SGNode* buildConflictRow(KVEGameConflictModel* conflict);
    void addVersusBanners(sg::SGNode* parent, int factionA, int factionB, sg::SGPoint position);

    // The shared build of both faction boxes: the frame around a layout of
    // title, motto, standing and the extra nodes given.
    static void buildBox(KVHover* hover, KVECharacterRankModel* rank, int factionId, int width,
                         const std::vector<sg::SGNode*>& extra);

private:
    KVRegionMap* regionMap = nullptr;
    int factionId = 0;
    int boxWidth = 0;
};

// The same box without conflicts, from a rank row the caller hands in.
class KVHoverLateBindFactionByModel : public KVHover {
public:
    ~KVHoverLateBindFactionByModel() override;

    static KVHoverLateBindFactionByModel* create(KVECharacterRankModel* rank);

    bool init() override;
    void setVisible(bool visible) override;

    virtual KVECharacterRankModel* getRankModel() { return rankModel; }
    virtual void setRankModel(KVECharacterRankModel* rank);
    virtual int getFactionId() { return factionId; }
    virtual void setFactionId(int id) { factionId = id; }
    virtual int getBoxWidth() { return boxWidth; }
    virtual void setBoxWidth(int width) { boxWidth = width; }

private:
    KVECharacterRankModel* rankModel = nullptr;
    int factionId = 0;
    int boxWidth = 0;
};
