#pragma once

#include <string>

#include "db/coredb/KVEBaseGameActivity.h"
#include "nodes/SGLayer.h"
#include "ui/CCGInterfaceBuilder.h"

namespace sg {
class SGLabelBMFont;
class SGPointArray;
class SGSpriteBatchNode;
}  // namespace sg

// The short screen between the menus and a running game: eleven timed steps
// warm the caches the region map and combat use while a map drawing grows,
// then the region map of the active game (or a dead captain's memorial)
// takes the scene.
class KVLoadingSceneRegionMap : public sg::SGLayer, public KVEBaseGameActivity, public CCGInterfaceBuilder {
public:
    // Destination of the last step.
    static constexpr int kToRegionMap = 0;
    static constexpr int kToMemorial = 1;
    // How long an error stays up before the way back to the main menu.
    static constexpr float kErrorSeconds = 3.0f;

    static KVLoadingSceneRegionMap* create();
    ~KVLoadingSceneRegionMap() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;

    virtual void loadStep1();
    virtual void loadStep2();
    virtual void loadStep3();
    virtual void loadStep4();
    virtual void loadStep5();
    virtual void loadStep6();
    virtual void loadStep7();
    virtual void loadStep8();
    virtual void loadStep9();
    virtual void loadStep10();
    virtual void loadStep11();
    virtual sg::SGSpriteBatchNode* getBatchNode() { return m_batchNode; }
    virtual void setBatchNode(sg::SGSpriteBatchNode* node) { m_batchNode = node; }
    virtual sg::SGPointArray* getPoints() { return m_points; }
    virtual void setPoints(sg::SGPointArray* points);
    virtual int getPointCount() { return m_pointCount; }
    virtual void setPointCount(int count) { m_pointCount = count; }
    virtual sg::SGLabelBMFont* getProgressLabel() { return m_progressLabel; }
    virtual void setProgressLabel(sg::SGLabelBMFont* label) { m_progressLabel = label; }
    virtual void startLoadSteps();
    virtual int getGameStatus() { return m_gameStatus; }
    virtual void setGameStatus(int status) { m_gameStatus = status; }
    virtual int getGameId() { return m_gameId; }
    virtual void setGameId(int gameId) { m_gameId = gameId; }

    // The branch drawn after each of the first ten steps.
    void addMapBranch();
    // The progress text as it reads now.
    std::string progressText() const;
    // True once the destination could not be made and the error shows.
    bool hasFailed() const { return m_failed; }

    // Puts the screen in a new scene that replaces the running one through
    // the fade into a game; false, with the captain let go, when the screen
    // could not be made and the running scene stays.
    static bool enterGame(int gameId, int gameStatus);

private:
    KVLoadingSceneRegionMap() = default;
    void setProgress(const char* text);
    void addBlips(const sg::SGPoint& at);
    void showFailure(const char* message);
    void backToMainMenu();

    sg::SGSpriteBatchNode* m_batchNode = nullptr;
    sg::SGPointArray* m_points = nullptr;
    int m_pointCount = 0;
    sg::SGLabelBMFont* m_progressLabel = nullptr;
    int m_gameStatus = kToRegionMap;
    int m_gameId = -1;
    bool m_failed = false;
};
