#pragma once

#include <map>
#include <string>

#include "services/KVActivities.h"
#include "ui/KVLayer.h"

namespace sg {
class SGMenu;
}
class KVEOptionsDelegate;
class KVELinearLayerColumns;

// The key-binding screen, added over its host: the actions of one group
// (1 map and common screens, 2 combat) with their keys. A row's button
// waits for a key; a free key is stored at once as an Option row, a key in
// use is refused, and one the profile refuses is told in a box. Escape is a
// key like the others; the back key that follows it closes the screen once
// no wait is left.
class CCGOptionsKeybinding : public KVLayer, public KVCoreGameActivity {
public:
    static constexpr int kActionLabelTag = 1000;
    static constexpr int kKeyLabelTag = 2000;
    static constexpr int kErrorTag = 5000;
    static constexpr int kRowTagOffset = 5000;
    // The wrapping width of a row's name: a column of the three is 276 wide,
    // the name starts 70 in and is drawn at 0.9.
    static constexpr float kNameWidth = 222.0f;
    static constexpr int kButtonMenuTag = 5611;
    // The box of a change the profile refused.
    static constexpr int kRefusedTag = 5612;

    static CCGOptionsKeybinding* create(KVEOptionsDelegate* delegate);
    ~CCGOptionsKeybinding() override = default;

    bool init(KVEOptionsDelegate* delegate, int group);
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;

    virtual KVELinearLayerColumns* getLayout() { return m_layout; }
    virtual void setLayout(KVELinearLayerColumns* layout) { m_layout = layout; }
    virtual bool isCapturing() { return m_capturing; }
    virtual void setCapturing(bool capturing) { m_capturing = capturing; }
    virtual sg::SGNode* getCaptureOverlay() { return m_overlay; }
    virtual void setCaptureOverlay(sg::SGNode* overlay) { m_overlay = overlay; }
    virtual sg::SGMenu* getSelectedMenu() { return m_selectedMenu; }
    virtual void setSelectedMenu(sg::SGMenu* menu) { m_selectedMenu = menu; }
    virtual KVEOptionsDelegate* getDelegate() { return m_delegate; }
    virtual void setDelegate(KVEOptionsDelegate* delegate) { m_delegate = delegate; }
    virtual int getGroup() { return m_group; }
    virtual void setGroup(int group) { m_group = group; }

    void buildScreen(int group);
    void rebuildBindingMaps();
    sg::SGNode* buildBindingRow(int action, const char* label);

    // The key code bound to an action in the shown group (0 when none).
    int keyForAction(int action);

private:
    void startCapture(sg::SGObject* sender);
    void cancelCapture(sg::SGObject* sender);
    void onClose(sg::SGObject* sender);
    void resetToDefaults(sg::SGObject* sender);
    void switchGroup(sg::SGObject* sender);

    CCGOptionsKeybinding() = default;
    void tellRefusal(const std::string& text);

    sg::SGNode* m_overlay = nullptr;
    KVELinearLayerColumns* m_layout = nullptr;
    bool m_capturing = false;
    sg::SGMenu* m_selectedMenu = nullptr;
    KVEOptionsDelegate* m_delegate = nullptr;
    int m_group = 1;
    bool m_heldTold = false;
    std::map<int, int> m_actionToKey;
    std::map<int, int> m_keyToAction;
};
