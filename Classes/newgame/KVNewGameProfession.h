#pragma once

#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "newgame/KVNewGamePicker.h"

class KVNewGameDelegate;
class KVNewGamePriorityList;

// A row of the profession list; its children are found by tag.
class KVNewGameProfessionCell : public sg::extension::SGTableViewCell {
public:
    static KVNewGameProfessionCell* create();
};

// One starting profession as the list shows it.
struct KVProfessionRow {
    int professionId = 0;  // the JobConfig row's id minus 100
    int unlockId = -1;     // -1: needs no unlock
    bool locked = false;   // needs an unlock the profile has not earned
    std::string name;
    std::string tagline;
    std::string build;
    int traitIds[2] = {0, 0};
};

// The starting profession of the captain being made: the professions in list
// order with their unlocks, and for the selected one its build, traits and
// the starting levels its experience priority gives. A locked profession is
// refused; Save writes the choice and hands back to the customising screen.
class KVNewGameProfession : public KVNewGamePicker,
                            public KVDataActivity,
                            public KVCoreGameActivity {
public:
    static constexpr int kHighlightTag = 9987;
    static constexpr int kIconTag = 124;
    static constexpr int kNameTag = 200;
    static constexpr int kTaglineTag = 203;
    static constexpr int kCrownTag = 400;
    static constexpr int kSaveMenuTag = 1001;
    static constexpr int kBarTag = 1002;

    static KVNewGameProfession* create(KVNewGameDelegate* wizardDelegate);
    virtual bool init(KVNewGameDelegate* wizardDelegate);

    virtual KVNewGameDelegate* getWizardDelegate() { return m_wizardDelegate; }
    virtual KVNewGamePriorityList* getHostScreen() { return m_hostScreen; }
    virtual void setHostScreen(KVNewGamePriorityList* host) { m_hostScreen = host; }
    virtual int getProfessionCount() { return static_cast<int>(m_professions.size()); }
    virtual int getSelectedIndex() { return m_selectedIndex; }
    const KVProfessionRow& professionAt(int index) const { return m_professions[static_cast<size_t>(index)]; }
    sg::extension::SGTableView* getProfessionTable() { return m_professionTable; }
    // The lines of the detail panel, in order, as last built.
    const std::vector<std::string>& getDetailLines() const { return m_detailLines; }

    void showProfessionDetail();

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void keyReleased(int keyCode) override;

private:
    void onSaveButton(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    KVNewGameDelegate* m_wizardDelegate = nullptr;
    KVNewGamePriorityList* m_hostScreen = nullptr;
    int m_cellWidth = 293;
    int m_cellHeight = 96;
    sg::extension::SGTableView* m_professionTable = nullptr;
    int m_listTopOffset = 0;
    std::vector<KVProfessionRow> m_professions;
    int m_selectedIndex = -1;
    sg::SGLayer* m_detailContent = nullptr;
    bool m_detailBuilt = false;
    std::vector<std::string> m_detailLines;

public:
    ~KVNewGameProfession() override;
};
