#pragma once

#include <string>
#include <vector>

#include "services/KVActivities.h"
#include "newgame/KVNewGamePicker.h"

namespace sg {
class SGArray;
}
class CCGDataDb;
class KVEContactModel;
class KVELinearLayer;
class KVNewGameDelegate;
class KVNewGamePriorityList;

// A row of the starting contacts list; its children are found by tag.
class KVNewGameContactsCell : public sg::extension::SGTableViewCell {
public:
    static KVNewGameContactsCell* create();
};

// One line of the contacts summary: its icon and text.
struct KVContactSummaryLine {
    std::string icon;
    std::string text;
};

// The starting contacts of the captain being made, picked in order (the first
// three start in the captain's quadrant). Each pick or drop is written into
// the captain at once; the column on the right counts what the picks offer.
// A contact whose unlock is not earned can be neither picked nor dropped.
class KVNewGameContacts : public KVNewGamePicker,
                          public KVCoreGameActivity,
                          public KVDataActivity {
public:
    static constexpr int kHighlightTag = 9987;
    static constexpr int kPortraitTag = 124;
    static constexpr int kCrownTag = 400;
    static constexpr int kNameTag = 200;
    static constexpr int kOrdinalTag = 201;
    static constexpr int kDescTag = 202;
    static constexpr int kOffersTag = 203;
    static constexpr int kSaveMenuTag = 1001;
    static constexpr int kBarTag = 1002;
    // Offered at the end of the list whatever its starting flag.
    static constexpr int kExtraContactId = 41;

    static KVNewGameContacts* create(KVNewGameDelegate* wizardDelegate);
    ~KVNewGameContacts() override;
    virtual bool init(KVNewGameDelegate* wizardDelegate);

    virtual KVELinearLayer* getSummaryPanel() { return m_summaryPanel; }
    virtual void refreshSummary();
    virtual void buildSummary();
    virtual KVNewGamePriorityList* getHostScreen() { return m_hostScreen; }
    virtual void setHostScreen(KVNewGamePriorityList* host) { m_hostScreen = host; }
    virtual KVNewGameDelegate* getWizardDelegate() { return m_wizardDelegate; }
    virtual sg::extension::SGTableView* getContactTable() { return m_contactTable; }
    virtual sg::SGArray* getCandidateContacts() { return m_candidateContacts; }
    virtual int getCandidateCount() { return m_candidateCount; }
    KVEContactModel* candidateAt(int index);
    // The summary lines as last built: header, two explanations, offers.
    const std::vector<KVContactSummaryLine>& getSummaryLines() const { return m_summaryLines; }

    // "Offers" and what the contact offers, joined by ", ".
    static std::string offersText(const KVEContactModel& contact, CCGDataDb& data);
    // "1st / Local Quad" .. "~ / Not Local"; empty when not picked.
    static std::string pickOrdinal(int pickOrder);
    // One line per kind of offer that the picked candidates make.
    static std::vector<KVContactSummaryLine> offerLines(sg::SGArray* candidates);

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void keyReleased(int keyCode) override;

private:
    virtual void closeScreen(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    void syncPickOrder();

    int m_screenHeight = 0;
    int m_screenWidth = 0;
    KVELinearLayer* m_summaryPanel = nullptr;
    KVNewGamePriorityList* m_hostScreen = nullptr;
    KVNewGameDelegate* m_wizardDelegate = nullptr;
    int m_cellWidth = 607;
    int m_cellHeight = 144;
    sg::extension::SGTableView* m_contactTable = nullptr;
    int m_listTopOffset = 0;
    sg::SGArray* m_candidateContacts = nullptr;
    int m_candidateCount = 0;
    sg::SGLayer* m_summaryContent = nullptr;
    bool m_summaryBuilt = false;
    std::vector<KVContactSummaryLine> m_summaryLines;
};
