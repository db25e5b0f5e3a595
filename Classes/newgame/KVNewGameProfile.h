#pragma once

#include <functional>
#include <string>

#include "services/KVActivities.h"
#include "services/KVEOptionsDelegate.h"
#include "newgame/KVNewGameProfileDelegate.h"
#include "ui/KVLayer.h"
#include "ui/KVLayerHalfTable.h"

namespace sg {
class SGLabelBMFont;
class SGNode;
}  // namespace sg
class CCGGameDb;
class CCGMapDb;
class KV2HoverLayer;
class KVECheckbox;
class KVCaptainAppearance;
class KVEGameNewCharacterModel;
class KVEJobConfigModel;
class KVEMapModel;
class KVEMapZoneModel;
class KVNewGameStart;

// The last screen of the new-game wizard, "Prepare Your Captain": the
// captain's name, the galaxy map, starting faction and difficulty chosen
// through pickers laid over it, five start options, and Launch, which makes
// the new game and fades into the loading scene.
class KVNewGameProfile : public KVLayer,
                         public KVDataActivity,
                         public KVCoreGameActivity,
                         public KVNewGameProfileDelegate,
                         public KVETextInputDelegate,
                         public KVEOptionsDelegate {
public:
    static constexpr int kNameLabelTag = 202;
    static constexpr int kMapLabelTag = 203;
    static constexpr int kDifficultyLabelTag = 204;
    static constexpr int kFactionLabelTag = 205;
    static constexpr int kFactionBannerTag = 125;
    static constexpr int kRowMenuTag = 9971;
    static constexpr int kBottomMenuTag = 9972;
    static constexpr int kButtonCaptionTag = 1;
    static constexpr int kRenameMenuTag = 502;
    static constexpr int kPreviewTag = 14004;
    static constexpr int kNotCreatedTag = 14005;
    static constexpr int kNotHeldTag = 14006;
    static constexpr int kPromptFrameTag = 55721;
    static constexpr int kPromptCursorTag = 55722;
    static constexpr int kPickerZOrder = 100;

    // Made, initialised with the captain and autoreleased; null when init fails.
    static KVNewGameProfile* create(KVEGameNewCharacterModel* captain);
    KVNewGameProfile();
    ~KVNewGameProfile() override;
    virtual bool init(KVEGameNewCharacterModel* captain);

    virtual bool getPickerOpen() { return m_pickerOpen; }
    virtual void setPickerOpen(bool open) { m_pickerOpen = open; }
    virtual sg::SGNode* getOpenPicker() { return m_openPicker; }
    virtual void setOpenPicker(sg::SGNode* picker) { m_openPicker = picker; }
    // The new game's save while the start fills it; null otherwise.
    CCGGameDb* getGameDb() { return m_gameDb; }
    virtual void setGameDb(CCGGameDb* db) { m_gameDb = db; }
    virtual KVEGameNewCharacterModel* getNewCharacter() { return m_newCharacter; }
    virtual void setNewCharacter(KVEGameNewCharacterModel* captain);
    virtual KVEJobConfigModel* getProfessionConfig() { return m_professionConfig; }
    virtual void setProfessionConfig(KVEJobConfigModel* config);
    virtual int getFactionId() { return m_factionId; }
    virtual void setFactionId(int factionId) { m_factionId = factionId; }
    virtual int getMapId() { return m_mapId; }
    virtual void setMapId(int mapId) { m_mapId = mapId; }
    virtual KVEMapModel* getMapModel() { return m_mapModel; }
    virtual void setMapModel(KVEMapModel* map);
    virtual KVECheckbox* getStarterPackBox() { return m_starterPackBox; }
    virtual KVECheckbox* getHyperwarpBox() { return m_hyperwarpBox; }
    virtual KVECheckbox* getLuckBoosterBox() { return m_luckBoosterBox; }
    virtual KVECheckbox* getManualTalentsBox() { return m_manualTalentsBox; }
    // Null when the row is not shown.
    virtual KVECheckbox* getSkipIntroBox() { return m_skipIntroBox; }
    // The three traits of a starting crew member, written through gameDb.
    virtual void addStartingTraits(int gameCharacterId, KVEMapZoneModel* ratings);

    // The captain's look. The appearance picker sets these; until it does the
    // first male face and uniform stand.
    virtual int getHeadId() { return m_headId; }
    virtual void setHeadId(int id) { m_headId = id; }
    virtual int getOutfitId() { return m_outfitId; }
    virtual void setOutfitId(int id) { m_outfitId = id; }
    virtual int getAccessoryId() { return m_accessoryId; }
    virtual void setAccessoryId(int id) { m_accessoryId = id; }
    virtual std::string getAppearanceKey();
    virtual void setAppearanceKey(std::string key) { m_appearanceKey = std::move(key); }

    void finishNameEntry();

    // The pickers' notifications.
    void factionChosen(int factionId) override;
    void mapChosen(int mapId) override;
    void difficultyChosen(KVNewGameDifficultyModel* model) override;
    void closePicker() override;
    void openMapList() override;

    // The name entry.
    void setInputText(std::string text) override;
    std::string getInputText() override { return getCaptainName(); }
    void inputFinished() override {}
    void textEntryChanged() override;
    void keyWentDown(int keyCode) override;
    void keyBackClicked() override;
    // Escape while the name is typed ends the typing, not the captain.
    bool endTypingOnBack() override;

    void optionsChanged() override {}
    void optionsClosed() override {}

    // Tests only: called with each step name of the start (see KVNewGameStart).
    void setStartStepHook(std::function<void(const char*)> hook) { m_startStepHook = std::move(hook); }
    // The game id of the last start that succeeded; -1 before.
    int getStartedGameId() const { return m_startedGameId; }

private:
    // Buttons.
    void onRenameButton(sg::SGObject* sender);
    void onMapButton(sg::SGObject* sender);
    void onFactionButton(sg::SGObject* sender);
    void onDifficultyButton(sg::SGObject* sender);
    void startNewGame(sg::SGObject* sender);
    // The "Captain not held" box's Continue launches the captain made.
    void modalBoxClosed(int tag, int answer) override;

    // Opens the galaxy map of the id, made from its shipped file where
    // nothing stands at its name, and reads it; false, told in a box that
    // begins with what, when it cannot be opened or read.
    bool readGalaxy(int mapId, const char* what, const std::function<void(CCGMapDb&)>& read);
    void addPicker(sg::SGNode* picker, bool switchTouchOff);
    void bounce(sg::SGNode* label);
    void setLabelText(int tag, const std::string& text);
    // The captain's name on its rename field, in the face the field takes.
    void writeName(const std::string& text);
    void buildOptionRows(int width, int height);

    bool m_pickerOpen = false;
    sg::SGNode* m_openPicker = nullptr;
    CCGGameDb* m_gameDb = nullptr;
    KVEGameNewCharacterModel* m_newCharacter = nullptr;
    KVEJobConfigModel* m_professionConfig = nullptr;
    int m_factionId = 0;
    int m_mapId = -1;
    KVEMapModel* m_mapModel = nullptr;
    KVECheckbox* m_starterPackBox = nullptr;
    KVECheckbox* m_hyperwarpBox = nullptr;
    KVECheckbox* m_luckBoosterBox = nullptr;
    KVECheckbox* m_manualTalentsBox = nullptr;
    KVECheckbox* m_skipIntroBox = nullptr;
    // The appearance layer (a child of the screen); null when it could not be made.
    KVCaptainAppearance* m_appearance = nullptr;
    int m_headId = 1;
    int m_outfitId = 1;
    int m_accessoryId = 0;
    std::string m_appearanceKey;
    KV2HoverLayer* m_hoverLayer = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::function<void(const char*)> m_startStepHook;
    int m_startedGameId = -1;
};
