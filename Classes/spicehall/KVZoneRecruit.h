#pragma once

#include <string>
#include <vector>

#include "rules/KVRecruitRoster.h"
#include "spicehall/KVZoneSpiceHallBase.h"

class KVEGenericTableItem;
class KVELinearLayerColumns;

// The spice hall's recruiting: a roster of the recruit kinds the zone
// offers now, with their skills, availability and the crew already trained
// in each; on the right the recruiting panel (recruits left, the review
// setting, the level bonuses in force, head count and skill pools) or the
// selected kind's job panel. A recruit spends one of the zone's recruits and
// a turn and is committed; with the review on the captain may let the new
// recruit go again at once.
class KVZoneRecruit : public KVZoneSpiceHallBase {
public:
    static constexpr int kRecruitKind = 2;
    static constexpr int kReviewStateType = 141;
    static constexpr int kReviewBoxKind = 9;
    static constexpr int kRecruitSound = 17;
    // Row parts.
    static constexpr int kRowIconTag = 124;
    static constexpr int kRowTitleTag = 201;
    static constexpr int kRowCountTag = 301;
    static constexpr int kRowSkillTag = 203;
    static constexpr int kRowAvailabilityTag = 205;
    static constexpr int kRowMenuTag = 400;
    static constexpr int kRowButtonTag = 1;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kCheckboxMenuTag = 1;

    // Null when the screen cannot be built.
    static KVZoneRecruit* create(KVZoneDelegate* zone, KVRegionMap* host);

    ~KVZoneRecruit() override;

    virtual bool buildRecruitTable(KVZoneDelegate* zone, KVRegionMap* host);

    virtual int getFreeBerths() { return freeBerths; }
    virtual void setFreeBerths(int value) { freeBerths = value; }
    virtual KVELinearLayerColumns* getPanelLayout() { return panelLayout; }
    virtual bool isReviewEachRecruit() { return reviewEachRecruit; }
    virtual void setReviewEachRecruit(bool value) { reviewEachRecruit = value; }
    virtual int getPendingRecruitId() { return pendingRecruitId; }
    virtual int getRecruitRowIndex() { return recruitRowIndex; }
    const RecruitLevels& getRecruitLevels() const { return levels; }
    int getSelectedIndex() const { return selectedIndex; }

    // The roster row at the index; null outside the roster. Its fields:
    // value1 the job, value2 the row's index, value3 the recruit level,
    // count the crew trained in the job, title, icon, text1 the skill line,
    // text2 the availability line.
    KVEGenericTableItem* rosterRow(int index);

    void onEnter() override;

    // The right-hand panels.
    void buildRecruitPanel();
    void showJobPanel(int rowIndex);
    // The texts of the recruiting panel's bonus lines, top to bottom.
    const std::vector<std::string>& panelLines() const { return panelTexts; }
    // The texts of the last review box, top to bottom.
    const std::vector<std::string>& reviewLines() const { return reviewTexts; }

    sg::SGNode* createCheckboxRow(int menuTag, const char* labelText, const char* imageName, const char* extraText);

    // Whether a recruit may be made now: berths and the zone's recruits.
    bool canRecruit();

    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int index) override;

protected:
    void updateCostLine() override {}

private:
    // Every recruit button's handler: the sender's user object is the row.
    void showRecruitDetail(sg::SGObject* sender);
    void toggleReviewEachRecruit(sg::SGObject* sender);
    void modalBoxClosed(int tag, int answer) override;
    // The review box's answer: kind 9, choice 2 lets the new recruit go.
    void dismissCrew(int kind, int choice);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    using sg::extension::SGTableViewDelegate::tableCellTouched;

    KVZoneRecruit();

    int countFreeBerths();
    int shipId();
    void buildRoster();
    void buildRecruitHeader();
    void openReview();
    void setRecruitButtonState(sg::SGNode* holder);
    void reloadAfterCrewChange();

    int freeBerths = 0;
    KVELinearLayerColumns* panelLayout = nullptr;
    bool reviewEachRecruit = false;
    int pendingRecruitId = -1;
    int recruitRowIndex = -1;
    RecruitLevels levels;
    std::vector<std::string> panelTexts;
    std::vector<std::string> reviewTexts;
};
