#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGMenu;
}
class KVEGameCharacterModel;
class KVRegionMap;
class KVStatusCrewDetailDelegate;

// The character studio over the character sheet: the member's name, gender,
// face, outfit (whole or in three pieces) and accessories, each stepped with
// a pair of arrows; the sheet saves the looks and redraws the figure after
// every change. Extra faces and outfits (ids 2001 and up) follow the built-in
// ones at the ends of the lists.
class KVStatusCrewStudio : public KVLayer, public KVMapGameActivity {
public:
    static constexpr int kNameTag = 501;
    static constexpr int kRenameTag = 502;
    // The scale of the name on the rename field, here and on the sheet.
    static constexpr float kNameScale = 1.25f;
    static constexpr int kExtraFirst = 2001;
    // A child overlay with this tag keeps the choice lists as they are.
    static constexpr int kOverlayTag = 10000;
    static constexpr int kNameLimit = kNameLengthLimit;

    static KVStatusCrewStudio* create(KVEGameCharacterModel* character, KVRegionMap* regionMap);
    ~KVStatusCrewStudio() override;
    virtual bool initWithCharacter(KVEGameCharacterModel* character, KVRegionMap* regionMap);

    void setDelegate(KVStatusCrewDetailDelegate* value) { delegate = value; }
    KVStatusCrewDetailDelegate* getDelegate() const { return delegate; }
    KVEGameCharacterModel* getCharacter() const { return character; }
    bool getIsMale() const { return isMale; }
    bool getOutfitUnlocked() const { return outfitUnlocked; }
    int getFacePosition() const { return facePosition; }
    int getOutfitPosition() const { return outfitPosition; }
    int getLowerPosition() const { return lowerPosition; }
    const std::vector<int>& getFaceList() const { return faceList; }
    const std::vector<int>& getOutfitList() const { return outfitList; }
    // Whether the arrows of the face and the whole outfit react: an empty
    // list has nothing to step to.
    bool faceArrowsActive() const { return !faceList.empty(); }
    bool outfitArrowsActive() const { return !outfitList.empty(); }

    void loadChoiceLists();
    void stepFace(bool forward);
    void stepOutfit(bool forward);
    // Pieces 1 upper, 2 lower, 3 gloves.
    void stepPiece(int piece, bool forward);
    // Accessories 1 armband, 2 hat, 3 eyewear.
    void stepAccessory(int accessory, bool forward);
    void finishRename();
    // A new name: nothing when it equals the present one; else the save (and
    // for the captain the profile's game title) takes it.
    void setEnteredText(const std::string& text);

    // The name in editing, as the studio's Rename starts it: for the crew
    // sheet's own Rename, which opens the studio so.
    void startRename();
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    void textEntryChanged() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // The stored id of a mixed outfit; never one of the extra outfits' ids.
    static int mixedOutfitId(int gloves, int lower, int upper);
    static bool studioIsMale(const KVEGameCharacterModel* member);
    // Extra faces and outfits take the ids 2001 to 2099, which a mixed
    // outfit would otherwise also read as.
    static bool isExtraId(int id);

private:
    void toggleGender(sg::SGObject* sender);
    void onToggleOutfitLock(sg::SGObject* sender);
    void onAssignUniforms(sg::SGObject* sender);
    void onRename(sg::SGObject* sender);
    void onPreviousFace(sg::SGObject* sender) { stepFace(false); }
    void onNextFace(sg::SGObject* sender) { stepFace(true); }
    void onPreviousOutfit(sg::SGObject* sender) { stepOutfit(false); }
    void onNextOutfit(sg::SGObject* sender) { stepOutfit(true); }
    void onPreviousPiece(sg::SGObject* sender);
    void onNextPiece(sg::SGObject* sender);
    void onPreviousAccessory(sg::SGObject* sender);
    void onNextAccessory(sg::SGObject* sender);

    // The rename field as the studio is built (with its hover), while the
    // name is typed, and once it is changed (stretchable).
    enum class RenameField { AsBuilt, Typing, Renamed };
    void addRenameField(RenameField when);
    // The name label in the face its text takes on the rename field: built, or
    // built again when the text wants the other face; an entry open on it
    // goes on on the new label with its text and cursor.
    void placeName(const std::string& text);
    KVStatusCrewStudio() = default;
    void notifyAppearanceChanged();
    sg::SGMenu* arrowPair(sg::SEL_MenuHandler back, sg::SEL_MenuHandler forward, int number, sg::SGPoint at);
    void showLockState();
    // The outfit and face lists and the positions in them of the look v.
    void buildChoiceLists(int v);
    // The profile's own copy (the captain's face or title), when given, is
    // written once the save has committed the step, in a step of the
    // profile's: the save's refusal leaves both as they were, the
    // profile's leaves the save changed and is told as the profile's.
    bool runWrite(const char* name, const std::function<void()>& write,
                  const std::function<void(KV2CoreDb&)>& profileWrite = {});

    KVStatusCrewDetailDelegate* delegate = nullptr;
    KVEGameCharacterModel* character = nullptr;  // retained
    bool isMale = true;
    bool outfitUnlocked = false;
    int outfitPosition = 0;
    int lowerPosition = 0;
    int facePosition = 0;
    std::vector<int> faceList;
    std::vector<int> outfitList;
    sg::SGMenu* maleButton = nullptr;
    sg::SGMenu* femaleButton = nullptr;
    sg::SGMenu* faceChooser = nullptr;
    sg::SGMenu* outfitChooser = nullptr;
    sg::SGMenu* upperChooser = nullptr;
    sg::SGMenu* lowerChooser = nullptr;
    sg::SGMenu* glovesChooser = nullptr;
    sg::SGMenu* outfitLockButton = nullptr;
    sg::SGNode* outfitLabel = nullptr;
    sg::SGNode* upperLabel = nullptr;
    sg::SGNode* lowerLabel = nullptr;
    sg::SGNode* glovesLabel = nullptr;
    bool renaming = false;
};
