#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/KVActivities.h"
#include "services/KVEOptionsDelegate.h"
#include "newgame/KVNewMapSettings.h"
#include "ui/KVLayer.h"
#include "ui/KVLayerHalfTable.h"

class KVECheckbox;
class KVNewGameProfileDelegate;
namespace sg {
class SGLabelBMFont;
}

// The screen "Create New Galaxy Or Enter Seed": the map's name, the quadrant
// count, density and generator version or a pasted seed, and Create, which
// makes the galaxy, remembers the settings and hands the map to the wizard.
class KVNewGameNewMap : public KVLayer,
                        public KVCoreGameActivity,
                        public KVDataActivity,
                        public KVEOptionsDelegate,
                        public KVNewMapServices,
                        public KVETextInputDelegate {
public:
    static constexpr int kNameLabelTag = 800;
    static constexpr int kQuadrantLabelTag = 515;
    static constexpr int kDensityLabelTag = 516;
    static constexpr int kQuadrantTextTag = 517;
    static constexpr int kDensityTextTag = 518;
    static constexpr int kSeedLabelTag = 99675;
    static constexpr int kBottomMenuTag = 9972;
    static constexpr int kRenameMenuTag = 502;
    // Caption pictures on the two bottom buttons' images.
    static constexpr int kButtonCaptionTag = 1;
    // Buttons, for tests and key handling.
    static constexpr int kFewerTag = 601;
    static constexpr int kMoreTag = 602;
    static constexpr int kSparserTag = 603;
    static constexpr int kDenserTag = 604;
    static constexpr int kPasteTag = 605;
    static constexpr int kCreateTag = 606;
    static constexpr int kCancelTag = 607;
    static constexpr int kRenameTag = 608;
    static constexpr int kEnterKey = 13;

    static KVNewGameNewMap* create();
    ~KVNewGameNewMap() override;
    bool init() override;

    virtual KVNewGameProfileDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KVNewGameProfileDelegate* delegate) { m_delegate = delegate; }
    KVNewMapSettings& settings() { return *m_settings; }
    // While set, typed keys are ignored; finishing the input clears it.
    virtual bool getKeyboardBlocked() { return m_keyboardBlocked; }
    virtual void setKeyboardBlocked(bool blocked) { m_keyboardBlocked = blocked; }
    virtual int getInputMode() { return m_inputMode; }
    virtual void setInputMode(int mode) { m_inputMode = mode; }

    // The clipboard's text; the platform's by default (tests put their own).
    static void setClipboardReader(std::function<std::string()> reader);

    void onGeneratorToggled();
    void textEntryChanged() override;
    void keyWentDown(int keyCode) override;
    void keyReleased(int keyCode) override;
    void keyBackClicked() override;
    // The checkbox calls back only while the dialog is on screen: its
    // callback holds the dialog, which must not keep itself alive.
    void onEnter() override;
    void onExit() override;

    // KVNewMapServices
    void showMessage(const std::string& text) override;
    void tellRefused(const std::string& what, const std::exception& failure, std::function<void()> then) override;
    void playSoundEffect(int effect) override;
    std::string clipboardText() override;
    int generateGalaxy(const KVGalaxyMapRequest& request) override;
    void writeOption(int key, int value) override;
    void mapChosen(int mapId) override;
    void openMapList() override;
    void closeMapList() override;
    void closeDialog(float seconds) override;

    // KVETextInputDelegate: the name is typed into the label, so the text
    // of this part is unused while the input mode is 0.
    void setInputText(std::string text) override;
    std::string getInputText() override;
    void inputFinished() override;

    // KVEOptionsDelegate
    void optionsChanged() override {}
    void optionsClosed() override {}

private:
    void onFewerQuadrants(sg::SGObject* sender);
    void onMoreQuadrants(sg::SGObject* sender);
    void onSparser(sg::SGObject* sender);
    void onDenser(sg::SGObject* sender);
    void onPaste(sg::SGObject* sender);
    void onCreate(sg::SGObject* sender);
    void onCancel(sg::SGObject* sender);
    // The map's name: the rename button starts or ends the entry on the name
    // label; every change is the new name; Enter ends it.
    void onRename(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;

    sg::SGMenuItemSprite* frameButton(const char* frame, sg::SEL_MenuHandler selector, int tag, bool flipped);
    sg::SGMenuItemSprite* fadedFrameButton(const char* frame, sg::SEL_MenuHandler selector, int tag);
    void refreshTexts();
    void endNameEntry();

    KVNewGameProfileDelegate* m_delegate = nullptr;
    bool m_keyboardBlocked = false;
    int m_inputMode = 0;
    std::unique_ptr<KVNewMapSettings> m_settings;
    // What waits for the refusal's box to be closed.
    std::function<void()> m_afterRefusal;
    KVECheckbox* m_generatorCheckbox = nullptr;
    sg::SGLabelBMFont* m_quadrantLabel = nullptr;
    sg::SGLabelBMFont* m_quadrantText = nullptr;
    sg::SGLabelBMFont* m_densityLabel = nullptr;
    sg::SGLabelBMFont* m_densityText = nullptr;
    sg::SGLabelBMFont* m_seedLabel = nullptr;
    sg::SGLabelBMFont* m_nameLabel = nullptr;
};
