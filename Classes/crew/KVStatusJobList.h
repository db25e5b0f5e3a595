#pragma once

#include <string>
#include <vector>

#include "crew/KVCrewSubPanel.h"
#include "extensions/SGTableView.h"
#include "extensions/SGTableViewCell.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"

namespace sg {
class SGArray;
class SGLayer;
}  // namespace sg
class KVEGameCharacterModel;
class KVEJobModel;
class KVRegionMap;
class KVStatusCrewDetailDelegate;

class KVStatusJobListCell : public sg::extension::SGTableViewCell {
public:
    static KVStatusJobListCell* create();
};

// Re-reads the job rows after a change.
class KVStatusJobListDelegate {
public:
    virtual ~KVStatusJobListDelegate() = default;
    virtual void reloadJobs() = 0;
};

// The jobs panel of the character sheet: the member's jobs at their levels,
// then the jobs it may still take up, and for the selected row what the job
// gives and the Train bar that spends one job point on a new job or a rank.
class KVStatusJobList : public KVLayer,
                        public sg::extension::SGTableViewDataSource,
                        public sg::extension::SGTableViewDelegate,
                        public KVMapGameActivity,
                        public KVStatusJobListDelegate {
public:
    static constexpr int kTitleTag = crewsubpanel::kTitleTag;
    static constexpr int kTitleBoxTag = crewsubpanel::kTitleBoxTag;
    static constexpr int kIconTag = 124;
    static constexpr int kNameTag = 201;
    static constexpr int kLevelTag = 202;
    // The level text's face, narrow enough that "Currently Level 10" stands
    // on one line in the 100 points it is given.
    static constexpr const char* kLevelFont = "fonts/kv2_job_level.fnt";
    static constexpr int kAddsTag = 203;
    static constexpr int kHighlightTag = 9987;
    static constexpr int kBackgroundTag = 9986;
    static constexpr int kTrainBarTag = 14310;
    // The crew-count line under the detail: a framed text area with a check
    // or fail icon, its text label carrying the tag.
    static constexpr int kCrewCountTag = 14311;
    static constexpr int kCrewCountStyle = 3;
    static constexpr int kHighestRank = 36;
    static constexpr int kMaxJobs = 3;

    static KVStatusJobList* create(KVEGameCharacterModel* character, KVRegionMap* regionMap);
    ~KVStatusJobList() override;

    virtual bool initWithCharacter(KVEGameCharacterModel* character, KVRegionMap* regionMap);

    void setCrewDetailDelegate(KVStatusCrewDetailDelegate* value) { crewDetailDelegate = value; }
    KVStatusCrewDetailDelegate* getCrewDetailDelegate() const { return crewDetailDelegate; }
    int getSelectedIndex() const { return selectedIndex; }
    void setSelectedIndex(int index) { selectedIndex = index; }
    int getRowCount() const { return rowCount; }
    sg::SGArray* getJobRows() const { return jobRows; }
    sg::SGArray* getGameJobs() const { return gameJobs; }
    KVEGameCharacterModel* getCharacter() const { return character; }
    sg::SGLayer* getDetailLayer() const { return detailLayer; }
    sg::extension::SGTableView* getTableView() const { return tableView; }
    std::string getTitle() const;
    // The texts of the detail column as built, top to bottom.
    const std::vector<std::string>& getDetailTexts() const { return detailTexts; }
    bool isTrainOffered() const { return trainOffered; }

    // Why the selected row cannot be trained now; empty when it can.
    std::string trainingRefusal() const;
    void buildJobDetail(int index);
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void reloadJobs() override;

    // The level-36 row's main skills: up to four, largest bonus first.
    static std::vector<int> mainSkills(const KVEJobModel* top);
    int pointsToSpend() const;

    sg::SGSize cellSizeForTable(sg::extension::SGTableView* table) override;
    sg::extension::SGTableViewCell* tableCellAtIndex(sg::extension::SGTableView* table, unsigned int idx) override;
    unsigned int numberOfCellsInTableView(sg::extension::SGTableView* table) override;
    void scrollViewDidScroll(sg::extension::SGScrollView* view) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView* view) override {}

private:
    void trainSelectedJob(sg::SGObject* sender);
    void selectRow(int index);
    void closeList(sg::SGObject* sender);
    void tableCellTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;

    KVStatusJobList() = default;
    KVEJobModel* rowAt(int index) const;
    bool isHeld(int index) const;
    bool isCrew() const;
    void refreshTitle();
    int shipId() const;

    sg::SGLayer* panelLayer = nullptr;
    sg::SGLayer* detailLayer = nullptr;
    sg::SGPoint tableOrigin;
    sg::SGPoint tableSize;
    sg::SGPoint detailSize;
    sg::SGPoint detailOrigin;
    sg::SGPoint panelSize;
    KVStatusCrewDetailDelegate* crewDetailDelegate = nullptr;
    int cellWidth = 0;
    int cellHeight = 80;
    sg::extension::SGTableView* tableView = nullptr;
    float topOffset = 0;
    sg::SGArray* jobRows = nullptr;   // retained
    sg::SGArray* gameJobs = nullptr;  // retained
    int rowCount = 0;
    int selectedIndex = -1;
    KVEGameCharacterModel* character = nullptr;  // retained
    std::vector<std::string> detailTexts;
    bool trainOffered = false;
};
