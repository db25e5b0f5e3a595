#pragma once

#include <functional>
#include <map>
#include <string>

#include "services/KVActivities.h"
#include "ui/KVLayer.h"

namespace sg {
class SGLayer;
class SGObject;
}  // namespace sg
namespace spine {
class SkeletonAnimation;
}
class CppSQLite3Exception;
class KVSpineManager;

// In Memoriam: the last screen of a dead captain's career. The captain's
// figure on the left; on the right the career summary, the captain's log and
// the awards, one page at a time under three tabs. It opens the profile's
// active career on connections of its own and changes nothing; Back leads to
// a new main menu, the only way out.
class KVStatusGameOver : public KVLayer, public KVBaseGameActivity {
public:
    static constexpr int kFigureTag = 14004;
    static constexpr const char* kCannotOpen =
        "The memorial of this captain could not be opened. Press Back to return to the main menu.";

    // The game id is that of the career being shown; the screen reads the
    // profile's active career, which is the same one.
    static KVStatusGameOver* create(int gameId);
    // The screen as the map and the loading scene make it.
    static void registerMaker();
    virtual bool init(int gameId);
    ~KVStatusGameOver() override;

    KVSpineManager* getSpineManager() { return spineManager; }
    void setSpineManager(KVSpineManager* manager);
    const std::map<int, int>& getScores() const { return scores; }
    // False when the career's save could not be read: the page says so.
    bool isCareerOpen() const { return careerOpen; }
    sg::SGLayer* getPage() { return page; }

    void showCareerSummary();
    void showCaptainsLog();
    void showAwards();
    spine::SkeletonAnimation* buildCaptainFigure(const std::string& appearance);

    void keyBackClicked() override {}
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    // The figure's scale on a screen of that width (before mirroring).
    static float figureScale(float width, int outfit);
    // The stand animation of a weapon stance.
    static const char* standAnimation(int stance);
    // The date of an award earned on that turn; empty for turn 0 or before.
    static std::string awardDate(int turnCreated);

private:
    void onTabCaptainsLog(sg::SGObject* sender);
    void onTabScores(sg::SGObject* sender);
    void onTabAwards(sg::SGObject* sender);
    void onBack(sg::SGObject* sender);

    bool openCareer();
    int pageWidth();
    // Begins a page: the container emptied and a new layout with its title.
    KVELinearLayer* beginPage(const std::string& title);
    // Runs the page's read of the career; when the career is not open or the
    // read fails, the page says so (a failed read with its file and reason)
    // instead of showing a career with nothing in it, and false is returned.
    bool readPage(KVELinearLayer* layout, const char* what, const std::function<void()>& read);
    // What the page says of a read of the career that failed: what it read,
    // the save's file and the save's words for the failure.
    std::string unreadText(const std::string& what, const CppSQLite3Exception& failure);
    void tellCannotOpen(KVELinearLayer* layout);
    void endPage(KVELinearLayer* layout);
    sg::SGNode* makeRow(const std::string& icon, const std::string& date, const std::string& text,
                        const std::string& description);

    std::map<int, int> scores;
    KVSpineManager* spineManager = nullptr;
    sg::SGLayer* page = nullptr;
    bool careerOpen = false;
    // Why the career could not be opened, told on every page; empty when it
    // was, or when it has no save at all.
    std::string careerUnread;
    // The save a career with none to read misses, named on its pages.
    std::string missingSave;
};
