#pragma once

#include <array>
#include <string>

#include "services/KVActivities.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "newgame/KVNewGameDelegate.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
class SGMenuItemSprite;
}  // namespace sg
class KVETemplateModel;

// A row of the template table.
class KVNewGameCell : public sg::extension::SGTableViewCell {
public:
    static KVNewGameCell* create();
};

// The first screen of a new game: the captain templates in a table, the
// captain of the selected one in a panel, and Launch, Copy and Edit, New
// Template and Delete Template.
class KVNewGame : public KVLayer,
                  public sg::extension::SGTableViewDataSource,
                  public sg::extension::SGTableViewDelegate,
                  public KVCoreGameActivity,
                  public KVDataActivity,
                  public KVNewGameDelegate {
public:
    static constexpr int kIconTag = 124;
    static constexpr int kNameTag = 200;
    static constexpr int kDescTag = 202;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kPanelTag = 500;
    static constexpr int kPanelTitleTag = 501;
    static constexpr int kProfessionImageTag = 5200;
    static constexpr int kRingTag = 5201;
    static constexpr int kFigureTag = 5202;
    static constexpr int kLaunchMenuTag = 9972;
    static constexpr int kDeleteModalId = 9;
    // The box of a delete the profile refused.
    static constexpr int kDeleteRefusedId = 10;
    // The box of a deleted template whose file stayed.
    static constexpr int kFileKeptId = 11;

    static KVNewGame* create();
    KVNewGame();
    ~KVNewGame() override;
    bool init() override;
    void onEnterTransitionDidFinish() override;

    virtual sg::SGMenuItemSprite* getNewTemplateButton() { return m_newTemplateButton; }
    virtual sg::SGMenuItemSprite* getLaunchButton() { return m_launchButton; }
    virtual sg::SGMenuItemSprite* getCopyButton() { return m_copyButton; }
    virtual sg::SGMenuItemSprite* getDeleteButton() { return m_deleteButton; }
    virtual sg::extension::SGTableView* getTableView() { return m_tableView; }
    virtual void buildTemplateDetail();
    virtual sg::SGArray* getTemplates() { return m_templates; }
    virtual void setTemplates(sg::SGArray* templates);
    virtual int getTemplateCount() { return m_templateCount; }
    virtual int getSelectedIndex() { return m_selectedIndex; }

    // The new-template notice of the customising screen.
    void reloadTemplates(int templateId) override;

    // Reads the template's file into a new captain under construction. On any
    // failure the message is shown and the captain stays as it was.
    bool loadTemplate(KVETemplateModel* templateModel);
    // Sound 24 and the message, in a box naming the template's file when
    // there is one; nothing for an empty message.
    void showTemplateError(const std::string& message, const std::string& file);
    // The profession's row exists and the captain is complete.
    bool launchTestPasses();
    bool professionTestPasses();

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    void keyReleased(int keyCode) override;
    void keyBackClicked() override;

    // "A" to "E" for priorities 1 to 5, "?" otherwise.
    static const char* priorityLetter(int priority);
    // The skills above 0 in the panel's order, alternating between two
    // columns, each line ending in a line break; "No bonus Skill pts" alone
    // in the first when none is.
    static std::array<std::string, 2> skillColumns(KVEGameNewCharacterModel& captain);

private:
    void modalBoxClosed(int modalId, int button) override;
    void launchTemplate(sg::SGObject* sender);
    void copyTemplate(sg::SGObject* sender);
    void newTemplate(sg::SGObject* sender);
    void confirmDeleteTemplate(sg::SGObject* sender);
    void onCancel(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    void reloadKeepingOffset();
    void setButtonEnabled(sg::SGMenuItemSprite* button, bool enabled);
    void openTemplateEditor();
    void appendUnsavedRowIfMissing();
    bool lastRowIsUnsaved();

    int m_screenHeight = 0;
    int m_screenWidth = 0;
    sg::SGMenuItemSprite* m_newTemplateButton = nullptr;
    sg::SGMenuItemSprite* m_launchButton = nullptr;
    sg::SGMenuItemSprite* m_copyButton = nullptr;
    sg::SGMenuItemSprite* m_deleteButton = nullptr;
    bool m_detailBuilt = false;
    int m_tableWidth = 398;
    int m_cellHeight = 84;
    sg::extension::SGTableView* m_tableView = nullptr;
    float m_tableTopOffset = 0;
    sg::SGArray* m_templates = nullptr;
    int m_templateCount = 0;
    int m_selectedIndex = -1;
    sg::SGNode* m_panel = nullptr;
    sg::SGLabelBMFont* m_panelTitle = nullptr;
    sg::SGNode* m_detailContent = nullptr;
    // The selected template's file did not read: the captain in hand is not
    // that template's, so it may be neither launched nor copied.
    bool m_selectionUnread = false;
};
