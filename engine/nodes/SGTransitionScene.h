#ifndef SG_NODES_SGTRANSITIONSCENE_H
#define SG_NODES_SGTRANSITIONSCENE_H

#include "nodes/SGScene.h"

namespace sg {

// A scene that the director runs for a fixed time between the scene that was
// running when it was made (out) and the scene that follows it (in). It sends
// both scenes their enter and exit notices itself, keeps touch dispatch off
// while it runs, and when done makes the in scene current in its place.
class SGTransitionScene : public SGScene {
public:
    SGTransitionScene();
    ~SGTransitionScene() override;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw() override;

    virtual bool initWithDuration(float duration, SGScene* scene);
    // Which scene is drawn on top of the other.
    virtual void sceneOrder();

    // Shows the in scene and hides the out scene.
    void hideOutShowIn();
    // Puts both scenes back at rest and hands over at the next tick.
    void finish();

    SGScene* getInScene() const { return m_inScene; }
    SGScene* getOutScene() const { return m_outScene; }
    float getDuration() const { return m_duration; }
    bool isInSceneOnTop() const { return m_isInSceneOnTop; }

private:
    void setNewScene(float dt);

protected:
    SGScene* m_inScene = nullptr;
    SGScene* m_outScene = nullptr;
    float m_duration = 0.0f;
    bool m_isInSceneOnTop = false;
    bool m_isSendCleanupToScene = false;
    bool m_inSceneDropped = false;
};

}  // namespace sg

#endif  // SG_NODES_SGTRANSITIONSCENE_H
