#pragma once

#include "services/KVActivities.h"
#include "ui/KVLayer.h"

namespace sg {
class SGDictionary;
class SGMenuItemSprite;
}
class KVEOptionsDelegate;
class KVELinearLayerColumns;

// The options screen, added over its host: sound, speeds and right-click
// mode (Option rows of group 0, written at once) and window mode, window
// size and game scale (the settings file, in force from the next start).
// After each change the host's optionsChanged runs. A change the profile or
// the settings file refuses is told in a box, and the row shows what the
// profile or the file holds.
class CCGOptionsMenu : public KVLayer, public KVCoreGameActivity, public KVDataActivity {
public:
    static constexpr int kRowLabelTag = 1000;
    static constexpr int kWindowSizeRowTag = 11000;
    static constexpr int kCloseMenuTag = 5611;
    // The box of an option the profile refused to store.
    static constexpr int kOptionRefusedTag = 5612;

    static CCGOptionsMenu* create();
    ~CCGOptionsMenu() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;

    virtual sg::SGDictionary* getOptions() { return m_options; }
    virtual void setOptions(sg::SGDictionary* options);
    virtual bool getNotifyOnBack() { return m_notifyOnBack; }
    virtual void setNotifyOnBack(bool notify) { m_notifyOnBack = notify; }
    virtual KVEOptionsDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KVEOptionsDelegate* delegate) { m_delegate = delegate; }
    virtual sg::SGLayer* getContentLayer() { return m_contentLayer; }
    virtual void setContentLayer(sg::SGLayer* layer) { m_contentLayer = layer; }
    virtual KVELinearLayerColumns* getLayout() { return m_layout; }
    virtual void setLayout(KVELinearLayerColumns* layout) { m_layout = layout; }

    // The new state of a toggle (key 3 is the window mode in the settings
    // file), as stored: a refused change leaves the old one.
    bool toggleOption(int key);
    // Stores the option in the profile as one step; false, with a box
    // telling the profile's reason and the option as the profile holds it,
    // when the profile refuses.
    bool writeOption(int key, int value);
    int getOptionValue(int key);
    // A volume's value (key 4 or 5) held to its ten steps.
    int volumeSteps(int key);

    // A toggle row (one button) or, with stepper true, a decrease/increase row.
    sg::SGNode* buildOptionRow(int key, const char* frame, const std::string& text, bool stepper);
    // The row of a key, null when none.
    sg::SGNode* rowForKey(int key);

    // The game-scale rule: the percent a step of ten leads to, or -1 when it
    // would leave the window below 1600 x 980 design points.
    static int nextGameScale(int current, int atLaunch, bool increase, float width, float height);
    // The text of a window-size row.
    static std::string windowSizeText(int index);
    static std::string windowSizeText(const sg::SGSize& size);
    // The window-size row one step up (increase) or down from the size the
    // row shows: among the table's sizes that fit a screen of screenWidth x
    // screenHeight, the next larger (or smaller) by area, so each size is
    // offered once and "+" always grows the window; -1 when no such size is
    // left.
    static int nextWindowSize(const sg::SGSize& shown, bool increase, int screenWidth, int screenHeight);
    // The size the window-size row opens with: the stored row as the
    // program gives it on this screen, which is the window the next start
    // opens (the command line may have opened this one at another size).
    static sg::SGSize openingWindowSize(int index, int screenWidth, int screenHeight);

private:
    void onOptionPressed(sg::SGObject* sender);
    void onClose(sg::SGObject* sender);

    CCGOptionsMenu() = default;
    // Stores a value of the settings file; false, with a box telling the
    // file's reason, when the file refuses it.
    bool storeSetting(const char* key, int value);
    // Whether the setter stored the key; its refusal told in the box.
    bool settingStored(const char* key, bool stored);
    void setRowLabel(sg::SGNode* row, const std::string& text);
    void showMessage(const std::string& text);
    // Draws the panel at the scale over the one in force, grown or shrunk
    // about the window's centre and never beyond the window's edges.
    void showScalePreview(float scale);

    sg::SGDictionary* m_options = nullptr;
    bool m_notifyOnBack = false;
    KVEOptionsDelegate* m_delegate = nullptr;
    sg::SGLayer* m_contentLayer = nullptr;
    KVELinearLayerColumns* m_layout = nullptr;
    sg::SGNode* m_rows[32] = {};
    // The size the window-size row shows; its steps start from it.
    sg::SGSize m_shownWindowSize;
    // The panel with its Save button, in the content layer's own points.
    sg::SGRect m_panelBounds;
};
