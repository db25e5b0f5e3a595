#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/KVMapGameActivity.h"
#include "map/KVHyperwarpJump.h"
#include "ui/KVLayer.h"

namespace sg {
class SGParticleSystemQuad;
class SGSpriteBatchNode;
namespace extension {
class SGScale9Sprite;
}  // namespace extension
}  // namespace sg
namespace spine {
class SkeletonAnimation;
}  // namespace spine
class KVEGameShipModel;
class KVELinearLayer;
class KVHudBarkBox;
class KVRegionMapHudEverywhere;
class KVSpineManager;
class KVEMapGateModel;
class KVEMapQuadrantModel;
class KVERegionMapGateModel;
class KVMapShipSprite;
class KVTurnProcessing;

// What the gate screen tells the captain before the jump: the warnings, the
// emergency they make, the ready talents and the three figures.
struct KVGateJumpPreviewInput {
    bool radiationStorm = false;
    std::string quadrantName;
    int crewNavigation = 0;
    int requiredNavigation = 0;
    int driveMass = 0;
    int shipMass = 0;
    int fuel = 0;
    int jumpCost = 0;
    std::string gateName;
    std::string destinationName;
    int gateLength = 0;
    int gateDanger = 0;
    bool precisionTalentReady = false;
    bool saveTalentReady = false;
};

struct KVGateJumpPreview {
    struct Row {
        std::string icon;
        std::string text;
    };
    bool emergency = false;
    std::vector<Row> rows;
    std::string fuelText;
    std::string durationText;
    std::string dangerText;
};

KVGateJumpPreview gateJumpPreview(const KVGateJumpPreviewInput& in);

// Opens the gate screen for the gate direction of the ship's tile as the
// gate-jump map action does: touches off, the screen pushed through a 0.18 s
// fade; when it cannot be made, touches on again and false.
bool openGateJumpScreen(int direction, KVRegionMap* regionMap, KVTurnProcessing* turns, CCGDataDb* data);

// The hyperwarp gate screen: the preview of the jump through the gate of the
// ship's tile, the jump itself with its result, and Continue back to the map.
class KVGateJump : public KVLayer, public KVMapGameActivity, private KVHyperwarpJumpHost {
public:
    static constexpr int kInfoBoxTag = 5612;
    // The preview's and the result's box: its lower edge, whose frame the
    // action button (centred 59 up, 80 high) overlaps while the rows start
    // 20 higher, clear of it; drawn under the HUD bar (23) and the button (25).
    static constexpr float kBoxBottom = 82.0f;
    static constexpr int kBoxZ = 5;
    static constexpr int kJumpMenuTag = 5611;
    static constexpr int kJumpScoreType = 2;

    // The HUD bar of the map screens, made by its own screen code; until one
    // is registered the screen goes without it.
    using HudBarFactory = std::function<sg::SGNode*(KVGateJump* screen, KVRegionMap* regionMap)>;
    static void setHudBarFactory(HudBarFactory factory);

    // Null when the direction names no open gate of the ship's quadrant, or
    // its far side cannot be read. turns runs the galaxy update, the crew's
    // losses, the talents' log entries and the arrival in the far quadrant.
    static KVGateJump* create(int direction, KVRegionMap* regionMap, KVTurnProcessing* turns, CCGDataDb* data);
    ~KVGateJump() override;

    bool initWithGate(int direction, KVRegionMap* regionMap, KVTurnProcessing* turns, CCGDataDb* data);

    KVEMapGateModel* getGate() const { return m_gate; }
    KVEMapQuadrantModel* getDestinationQuadrant() const { return m_destination; }
    KVERegionMapGateModel* getArrivalGate() const { return m_arrivalGate; }
    const KVGateJumpPreview& preview() const { return m_preview; }
    bool isEmergency() const { return m_preview.emergency; }
    bool isJumpDone() const { return m_jumpDone; }
    const KVJumpOutcome& outcome() const { return m_outcome; }

    // A key goes through the region map's bindings to its action, on its
    // release, the only way the wheel, which a player may bind, comes.
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyReleased(int keyCode) override { keyDown(keyCode); }
    void keyDown(int keyCode);
    void onKeyAction(int actionId);

    // The ship skeleton's events: its set-up done lights the engines, each
    // fire-lines beat of the jump throws streaks towards the gate.
    void startEngines();
    void showFireLines(int eventValue);
    // Every particle effect of the screen: removed when done, its particles
    // following the emitter. Not yet added to any parent; null without the file.
    static sg::SGParticleSystemQuad* makeParticle(const char* plistFile, float scale);

    spine::SkeletonAnimation* getShipSkeleton() const { return m_shipSkeleton; }
    sg::SGSpriteBatchNode* getGateBatch() const { return m_gateBatch; }
    sg::SGPoint getGatePosition() const { return m_gatePosition; }
    bool hasRedEngines() const { return m_redEngine; }
    KVRegionMapHudEverywhere* getHudBar() const { return m_hudBar; }
    // The strip at the bottom's middle, behind the bar's range line; the
    // jump's result lays a second one like it over the first.
    sg::extension::SGScale9Sprite* getBottomStrip() const { return m_bottomStrip; }
    sg::extension::SGScale9Sprite* getSecondBottomStrip() const { return m_secondBottomStrip; }
    // The officers' box for remarks during the jump; null with no maker.
    KVHudBarkBox* getBarkBox() const { return m_barkBox; }

private:
    // The jump: runs once; the whole of it or nothing reaches the save.
    void onJump(sg::SGObject* sender);
    void onContinue(sg::SGObject* sender);
    void onStatusButton(sg::SGObject* sender);

    // Backdrop, starfield, the approaching ship and the turning gate.
    void buildScenery();
    void buildHudBar(KVRegionMap* regionMap);
    void buildInfoBox();
    void buildResultBox();
    // A figure of the boxes: the kit's icon with its blue text, for the point
    // given, its node anchored as given.
    sg::SGNode* createFigure(const char* icon, const std::string& text, sg::SGPoint at, sg::SGPoint anchor);
    // The strip at the bottom's middle, added to the screen.
    sg::extension::SGScale9Sprite* addBottomStrip();
    // The framed box of the preview and of the result: the laid-out lines
    // under their title, standing above the jump button at the screen's middle.
    void addFramedBox(KVELinearLayer* layout, int textWidth, const char* title, int zOrder);
    // The jump button before the jump, Continue after it.
    void addActionButton(bool jumped);
    KVJumpInputs jumpInputs() const;

    // KVHyperwarpJumpHost
    KVJumpTalent readyTalent(int talentAction) override;
    void markTalentUsed(const KVJumpTalent& talent) override;
    void logTalent(const KVJumpTalent& talent, const std::string& text) override;
    void traitDrift(bool positive) override;
    void damageRandomCompartment(int amount) override;
    void drainCrewSpirit(int amount, int count) override;
    void injureCrew(int count, int amount, bool random) override;

    KVTurnProcessing* m_turns = nullptr;
    KVMapShipSprite* m_figure = nullptr;
    KVEMapGateModel* m_gate = nullptr;
    KVEMapQuadrantModel* m_destination = nullptr;
    KVERegionMapGateModel* m_arrivalGate = nullptr;
    KVRegionMapHudEverywhere* m_hudBar = nullptr;
    KVHudBarkBox* m_barkBox = nullptr;  // its node is a child
    KVSpineManager* m_spineManager = nullptr;
    spine::SkeletonAnimation* m_shipSkeleton = nullptr;
    sg::SGSpriteBatchNode* m_gateBatch = nullptr;
    sg::extension::SGScale9Sprite* m_bottomStrip = nullptr;
    sg::extension::SGScale9Sprite* m_secondBottomStrip = nullptr;
    sg::SGPoint m_gatePosition;
    bool m_redEngine = false;
    KVGateJumpPreview m_preview;
    KVJumpOutcome m_outcome;
    bool m_jumpStarted = false;
    bool m_jumpDone = false;
};
