#pragma once

#include <string>

#include "services/KVActivities.h"
#include "ui/KVLayer.h"
#include "ui/KVLayerHalfTable.h"

namespace sg {
class SGArray;
class SGLayer;
class SGMenuItemSprite;
class SGSprite;
}  // namespace sg
class KV2HoverLayer;
class KVEGameNewCharacterModel;
class KVNewGameDelegate;

// The detail screens the customising screen opens, one per area. Each opener
// ignores its argument.
class KVNewGamePriorityDelegate {
public:
    virtual ~KVNewGamePriorityDelegate() = default;
    virtual void openContacts(sg::SGObject* sender) = 0;
    virtual void openShipList(sg::SGObject* sender) = 0;
    virtual void openProfession(sg::SGObject* sender) = 0;
    virtual void openSkills(sg::SGObject* sender) = 0;
    virtual void openAttributes(sg::SGObject* sender) = 0;
};

// One row of the customising screen: the area that holds a level, its texts
// and whether the player locked it. Its position in the screen's list is its
// current level (0 is A); moves carry the whole item, lock included.
class KVPriorityRowItem : public sg::SGObject {
public:
    static KVPriorityRowItem* create();

    int area = 0;   // 1 to 5; 0 when no area holds the row's level
    int level = 0;  // the level at build time, which places the row's view
    std::string name;
    std::string summaryLine;
    std::string failIcon;  // empty when the area is in order
    std::string helpText;
    bool locked = false;
};

// "Customize Template": the five areas of the captain being made, ranked A to
// E, moved up and locked; each area opens its detail screen; the template is
// named, summarised on the right and saved as a profile row with its file.
// Works in place on the wizard delegate's captain.
class KVNewGamePriorityList : public KVLayer,
                              public KVCoreGameActivity,
                              public KVNewGamePriorityDelegate,
                              public KVDataActivity,
                              public KVETextInputDelegate {
public:
    static constexpr int kRowNameTag = 1;
    static constexpr int kRowMarkTag = 2;
    static constexpr int kRowSummaryTag = 3;
    static constexpr int kNameLabelTag = 800;
    static constexpr int kRenameMenuTag = 502;
    static constexpr int kSummaryHolderTag = 500;
    static constexpr int kSaveMenuTag = 9972;
    static constexpr int kSaveBarFrameTag = 9973;
    static constexpr int kDetailZOrder = 100;
    static constexpr int kTemplateNameLimit = kNameLengthLimit;
    // The scale of the template's name on its rename field.
    static constexpr float kNameScale = 1.25f;
    static constexpr int kEnterKey = 13;
    static constexpr float kRowSpacing = 145.0f;

    static KVNewGamePriorityList* create(KVNewGameDelegate* wizardDelegate);
    KVNewGamePriorityList();
    ~KVNewGamePriorityList() override;
    virtual bool init(KVNewGameDelegate* wizardDelegate);
    void onEnter() override;
    // Detail screens report back here (their save button sends 1, 0).
    void screenHook(int refresh, int other) override { closeDetail(refresh, other); }

    // Refreshes from the captain when refresh is 1; then closes the open
    // detail screen, or, with none open, leaves for the template list.
    virtual void closeDetail(int refresh, int other);
    void textEntryChanged() override;
    void keyBackClicked() override;
    // Escape while the name is typed ends the typing, and the screen stays.
    bool endTypingOnBack() override;
    void keyReleased(int keyCode) override;

    void openContacts(sg::SGObject* sender) override;
    void openShipList(sg::SGObject* sender) override;
    void openProfession(sg::SGObject* sender) override;
    void openSkills(sg::SGObject* sender) override;
    void openAttributes(sg::SGObject* sender) override;

    void setInputText(std::string text) override;
    std::string getInputText() override { return m_templateName; }
    void inputFinished() override {}

    void finishRename();
    // The name written on its rename field in the face it takes there.
    void writeName(const std::string& text);

    sg::SGNode* buildRowView(KVPriorityRowItem* item);
    void refreshRowView(sg::SGNode* view, KVPriorityRowItem* item);
    void refreshRowAfterMove(sg::SGNode* node, void* index);

    // The panel on the right: validity mark and every area of the captain.
    void buildTemplateSummary();
    // The bottom bar with Exit and Save; the save button follows validity.
    void buildSaveBar();

    virtual sg::SGLayer* getContentLayer() { return m_contentLayer; }
    virtual bool isDetailOpen() { return m_detailOpen; }
    virtual sg::SGNode* getOpenDetail() { return m_openDetail; }
    virtual std::string getTemplateName() { return m_templateName; }
    virtual void setTemplateName(std::string name) { m_templateName = std::move(name); }
    virtual KVNewGameDelegate* getWizardDelegate() { return m_wizardDelegate; }
    virtual KV2HoverLayer* getHoverLayer() { return m_hoverLayer; }
    virtual sg::SGLayer* getRowsLayer() { return m_rowsLayer; }
    virtual sg::SGSprite* getProfessionIcon() { return m_professionIcon; }
    virtual sg::SGArray* getPriorityRows() { return m_priorityRows; }
    virtual sg::SGArray* getRowViews() { return m_rowViews; }
    virtual int getRowCount() { return m_rowCount; }
    virtual sg::SGMenuItemSprite* getSaveButton() { return m_saveButton; }
    KVPriorityRowItem* rowAt(int index);
    sg::SGNode* rowViewAt(int index);
    sg::SGMenuItemSprite* lockButtonAt(int index);

    // The row text of an area at a level, for this screen's captain.
    std::string areaSummaryLine(int area, int level);
    static std::string areaHelpText(int area);
    // "Prioritizes %s and %s" with the words of the areas at levels 1 and 2.
    static std::string templateDescription(const KVEGameNewCharacterModel& captain);

private:
    void modalBoxClosed(int, int) override {}
    void onRenameButton(sg::SGObject* sender);
    void onEditPriority(sg::SGObject* sender);
    void onToggleLock(sg::SGObject* sender);
    void onMovePriorityUp(sg::SGObject* sender);
    void onExitButton(sg::SGObject* sender);
    // Writes the template's row and file, tells the list, and leaves. A
    // failed write leaves neither row nor file and says so.
    void saveTemplate(sg::SGObject* sender);

    KVEGameNewCharacterModel* captain();
    void buildRows();
    void buildButtonColumns();
    void refreshFromCaptain(bool withProfessionIcon);
    void setRowTexts(KVPriorityRowItem* item, int level);
    void openDetailScreen(KVLayer* detail);
    // The summary panel and the save bar stand on the screen itself, beside
    // the content layer; they go and come back with it while a detail page
    // is open, so that nothing of this page stands beside or under it.
    void showOwnPanels(bool shown);
    void refuseWithMessage(const char* message);
    void setTouchDispatch(bool on);
    static int rowIndexOf(sg::SGObject* sender);

    sg::SGLayer* m_contentLayer = nullptr;
    bool m_detailOpen = false;
    sg::SGNode* m_openDetail = nullptr;
    std::string m_templateName;
    KVNewGameDelegate* m_wizardDelegate = nullptr;
    KV2HoverLayer* m_hoverLayer = nullptr;
    sg::SGLayer* m_rowsLayer = nullptr;
    sg::SGSprite* m_professionIcon = nullptr;
    sg::SGArray* m_priorityRows = nullptr;
    sg::SGArray* m_rowViews = nullptr;
    int m_rowCount = 0;
    bool m_saveBarBuilt = false;
    sg::SGMenuItemSprite* m_saveButton = nullptr;
    sg::SGLabelBMFont* m_nameLabel = nullptr;
    sg::SGMenuItemSprite* m_lockButtons[5] = {};
    bool m_summaryBuilt = false;
    sg::SGNode* m_summaryContent = nullptr;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};
