#pragma once

#include "map/KVRegionMapHudLink.h"

#include <functional>
#include <map>
#include <string>

#include "ui/KVLayer.h"

namespace sg {
class SGDictionary;
class SGLabelBMFont;
class SGMenuItemSprite;
class SGScene;
class SGSprite;
class SGSpriteBatchNode;
namespace extension {
class SGScale9Sprite;
}
}  // namespace sg
class KV2HoverLayer;
class KVEGameCharacterModel;
class KVHudBarkBox;
class KVERumorQuadrantModel;
class KVHudEventList;
class KVRegionMap;
class KVRegionMapHudEverywhere;

// The heads-up layer over the region map: the curtain for fades, Travel to
// Waypoint, the trio panel (ship status, quadrant, landing zone, game menu),
// the hex menu's callbacks, the quadrant header with date, reputation and
// danger, the event list, banners and the HUD bar it carries. It never acts
// on the map itself: its buttons queue map actions or call the map through
// its delegate, and the ones that would change the map's course act only
// while the map is idle (else a click does nothing, silently).
class KVRegionMapHud : public KVLayer, public KVRegionMapHudLink {
public:
    static constexpr int kClickSound = 1;
    static constexpr float kBannerSeconds = 2.4f;

    // What the scene has open over the map.
    enum Overlay { kNoOverlay = 0, kGameMenu = 1, kRumorOrContacts = 3, kMissions = 6, kConsult = 9 };

    // Autoreleased; null when init fails.
    static KVRegionMapHud* create(std::map<int, std::string> keyNames);
    // The scene's part: make the HUD for the map, add it to the scene after
    // the map, build its header, hide its furniture behind the curtain and
    // fade the curtain in. Null when the HUD cannot be made.
    static KVRegionMapHud* attachToScene(sg::SGNode* scene, KVRegionMap* map);

    virtual bool init(std::map<int, std::string> keyNames);

    void hideHud();
    void showHud();
    void fadeInCurtain();
    void fadeOutCurtain();
    void addWarningBackground(sg::SGPoint point);

    // The quadrant header, the event list and the bar's warnings, footer and
    // hex menu; once, right after the scene made the HUD.
    void buildHeader();
    void refreshHud();
    void refreshDate() override;
    void refreshAll() override;
    void addQuadrantRumorEvent(KVERumorQuadrantModel* rumor) override;

    // The full-width banner: style 28 the warning look, any other the
    // welcome look; image a frame name or empty. Plays kBannerSeconds.
    void showBanner(int style, std::string bigText, std::string caption, std::string image);
    void playParticleEffect(std::string plist, sg::SGPoint position, int zOrder, float angle, float scale);
    // The contact's ship flown in beside the contact banner, mirrored, with a
    // little bounce; it fades away on its own (tag kContactShipTag).
    void showContactShip(const std::string& imagePath);
    static constexpr int kContactShipTag = 3260;
    // A random officer says the text, or comments on the quadrant.
    void barkFromRandomCrew(std::string text);
    void barkQuadrantTalk();
    // An officer of the ship at random (crew type 2, not of job kind 7); null
    // when none qualifies.
    KVEGameCharacterModel* randomOfficer();

    // The officers' box, made through KVHudBarkBox's maker (context 1).
    // Without a maker the HUD has no box.
    KVHudBarkBox* getBarkBox() const { return barkBox; }

    // What the map's own code asks of its HUD (the map's link to it).
    void setLandButtonEnabled(bool enabled) override;
    // Names and fuel marked for redrawing and the status line built again.
    void refreshStatusLine() override;
    void resetEventList() override;
    void reloadEventList() override;
    // Fades out the in-game menu (tag kMenuBoxTag) and its backdrop when
    // they are shown, and brings the HUD back from under them.
    void closeMenuBox() override;
    bool isOverlayOpen() const override { return overlayOpen; }
    // The list over the map closed: the HUD shows again.
    void overlayDidClose() override;
    void setEventListVisible(bool visible) override;
    void barkFromRandomCrew(const char* text) override { barkFromRandomCrew(std::string(text != nullptr ? text : "")); }
    // Tags of the in-game menu's dim backdrop and of the menu, as the map
    // adds them.
    static constexpr int kMenuBackdropTag = 3255;
    static constexpr int kMenuBoxTag = 3256;
    static constexpr float kMenuBoxFade = 0.4f;

    KVRegionMap* getDelegate() const { return delegate; }
    void setDelegate(KVRegionMap* map) { delegate = map; }
    KV2HoverLayer* getHoverLayer() const { return hoverLayer; }
    KVRegionMapHudEverywhere* getHudBar() const { return hudBar; }
    sg::SGSpriteBatchNode* getSpriteBatch() const { return spriteBatch; }
    KVHudEventList* getEventList() const { return eventList; }
    bool isQuadrantDirty() const { return quadrantDirty; }
    void setQuadrantDirty(bool value) { quadrantDirty = value; }
    bool isReputationDirty() const { return reputationDirty; }
    void setReputationDirty(bool value) { reputationDirty = value; }
    bool isDateDirty() const { return dateDirty; }
    void setDateDirty(bool value) { dateDirty = value; }
    bool isAllDirty() const { return allDirty; }
    void setAllDirty(bool value) { allDirty = value; }
    int getHeaderLeft() const { return headerLeft; }
    sg::extension::SGScale9Sprite* getCurtain() const { return curtain; }
    sg::SGLabelBMFont* getDateLabel() const { return dateLabel; }
    sg::SGLabelBMFont* getQuadrantNameLabel() const { return quadrantNameLabel; }
    sg::SGLabelBMFont* getDangerLabel() const { return dangerLabel; }
    sg::SGLabelBMFont* getReputationLabel() const { return reputationLabel; }
    sg::SGSprite* getFactionBanner() const { return factionBanner; }
    sg::SGLayer* getContainer() const { return container; }
    int getOverlayKind() const { return overlayKind; }
    void setOverlayKind(int kind) { overlayKind = kind; }
    int getOverlayWidth() const { return overlayWidth; }
    void setOverlayWidth(int width) { overlayWidth = width; }
    void setOverlayOpen(bool open) { overlayOpen = open; }
    bool isOverlayShift() const { return overlayShift; }
    void setOverlayShift(bool shift) { overlayShift = shift; }
    sg::SGMenuItemSprite* getLandButton() const { return landButton; }
    sg::SGMenuItemSprite* getTravelButton() const { return travelButton; }
    sg::SGMenuItemSprite* getTrioButton(int index) const { return index >= 0 && index < 4 ? trioButtons[index] : nullptr; }
    // Particle systems by plist, reused once finished.
    sg::SGDictionary* getParticlePool() const { return particlePool; }
    int getWinWidth() const { return winWidth; }
    int getWinHeight() const { return winHeight; }

    ~KVRegionMapHud() override;

private:
    void onConsult() override { onConsult(this); }
    void onCargoButton() override;
    // Button callbacks.
    void onTravelToWaypoint(sg::SGObject* sender);
    void onShipStatus(sg::SGObject* sender);
    void onReturnToLandingZone(sg::SGObject* sender);
    void onGameMenu(sg::SGObject* sender);
    void onGalacticMap(sg::SGObject* sender);
    void onZuzaAtlas(sg::SGObject* sender);
    void onFactionPolitics(sg::SGObject* sender);
    void onCrewManifest(sg::SGObject* sender);
    void onCurrentMissions(sg::SGObject* sender);
    void onKnownRumors(sg::SGObject* sender);
    void onKnownContacts(sg::SGObject* sender);
    void onConsult(sg::SGObject* sender);

    // Idle: the click sound and true. Busy: the refused click and false.
    bool acceptWhenIdle();
    void queueAction(int type);
    void setQuadrantTexts();

    KVRegionMap* delegate = nullptr;
    KV2HoverLayer* hoverLayer = nullptr;
    KVRegionMapHudEverywhere* hudBar = nullptr;
    sg::SGSpriteBatchNode* spriteBatch = nullptr;
    KVHudEventList* eventList = nullptr;
    KVHudBarkBox* barkBox = nullptr;
    bool quadrantDirty = false;
    bool reputationDirty = false;
    bool dateDirty = false;
    bool allDirty = false;
    int headerLeft = 0;
    sg::extension::SGScale9Sprite* curtain = nullptr;
    sg::SGLabelBMFont* dateLabel = nullptr;
    sg::SGLabelBMFont* quadrantNameLabel = nullptr;
    sg::SGLabelBMFont* dangerLabel = nullptr;
    sg::SGLabelBMFont* reputationLabel = nullptr;
    sg::SGSprite* factionBanner = nullptr;
    sg::SGLayer* container = nullptr;
    int overlayKind = kNoOverlay;
    int overlayWidth = 0;
    bool overlayOpen = false;
    bool overlayShift = false;
    int winHeight = 0;
    int winWidth = 0;
    sg::SGMenuItemSprite* landButton = nullptr;
    sg::SGMenuItemSprite* travelButton = nullptr;
    sg::SGMenuItemSprite* trioButtons[4] = {};
    sg::SGDictionary* particlePool = nullptr;
    std::map<int, std::string> keyNames;
};
