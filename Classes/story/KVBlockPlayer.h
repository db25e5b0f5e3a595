#pragma once

#include <functional>

#include "host/KVMapGameActivity.h"
#include "services/KVBlockPlayerOpener.h"
#include "story/KVBlockQueue.h"
#include "ui/KVEStoryBoxDelegates.h"
#include "ui/KVLayer.h"

namespace sg {
class SGArray;
}
class KV2BlockEngineDelegate;
class KVEBlock2Model;
class KVECharacterRankModel;
class KVEDialogBox;
class KVESelectBlockBox;
class KVEGameContactModel;
class KVZoneDelegate;

// The screen that plays one story block and everything it leads to. It keeps
// a queue of blocks and a queue of dialogue groups (served first), takes one
// entry every 0.2 s, shows dialogue boxes over itself, pushes cinemas and
// choice boxes as scenes above its own and waits for them, and pops its own
// scene when the finish entry comes up. What a block did stands in the save.
// Each block runs as one unit of the save: a failure half-way is rolled
// back, logged and told in a notice, and the player goes on with its queue
// once the notice is gone.
class KVBlockPlayer : public KVLayer,
                      public KVMapGameActivity,
                      public KVESelectBlockBoxDelegate,
                      public KVEDialogBoxDelegate,
                      public KVBlockSettling {
public:
    static constexpr float kTickSeconds = 0.2f;
    static constexpr int kDialogZ = 22;
    static constexpr int kSpaceKey = 32;
    static constexpr int kFinishPriority = -99;
    static constexpr int kChosenPriority = -1;
    static constexpr int kMemberPriority = 0;
    static constexpr float kPushFade = 0.18f;
    static constexpr float kPopFade = 0.17f;
    // Leads the box of a block the save refused, before the save's reason.
    static constexpr const char* kRefusalText = "That could not be recorded and did not happen.";

    // Null when the layer cannot be made. The standing is retained; the
    // zone is the landed zone's hub when the block plays inside a zone (not
    // owned), and the contact the one the block concerns; either may be null.
    // The player tests the block before it queues it.
    static KVBlockPlayer* create(KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing);
    static KVBlockPlayer* create(KVZoneDelegate* zone, KVMapGameActivity* host, int blockId,
                                 KVECharacterRankModel* standing);
    static KVBlockPlayer* create(KVZoneDelegate* zone, KVEGameContactModel* contact, KVMapGameActivity* host,
                                 int blockId, KVECharacterRankModel* standing);
    // A player for a block the save keeps due (its GameBlockDue row): a block
    // kept as tested has its codes held and its bounds judged again, a
    // choice or a court kept open is offered again, and the row goes in the
    // step that plays it.
    static KVBlockPlayer* createQueued(KVZoneDelegate* zone, KVEGameContactModel* contact, KVMapGameActivity* host,
                                       int blockId, int dueId, KVECharacterRankModel* standing);
    // A player for a block the screen that makes it has tested and found to
    // hold: the block's codes (some of which write) are not asked again, its
    // bounds are, against the player's standing and contact.
    static KVBlockPlayer* createTested(KVZoneDelegate* zone, KVEGameContactModel* contact, KVMapGameActivity* host,
                                       int blockId, KVECharacterRankModel* standing);
    // Registers the player as the block player of every screen that fires
    // story blocks: the screens open it for the blocks they have tested.
    static void registerOpener();

    ~KVBlockPlayer() override;

    virtual bool init(KVZoneDelegate* zone, KVEGameContactModel* contact, KVMapGameActivity* host, int blockId,
                      KVECharacterRankModel* standing);

    void update(float dt) override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    // Space shows the dialogue box's next line.
    void keyWentDown(int keyCode) override;

    // KVESelectBlockBoxDelegate: queues the block when it passes now.
    void selectBlockBoxClosed() override;
    void selectBlockBoxChose(int blockId) override;
    // KVEDialogBoxDelegate
    void dialogBoxFinished() override;
    bool dialogBoxCanSkip() override { return true; }
    // KVBlockSettling: run in the step of the block the player was made for,
    // the first time it plays, or in the step that lets it go unplayed.
    void settleWithBlock(std::function<void()> writes) override { m_settleWrites = std::move(writes); }

    virtual int getBlockId() { return m_blockId; }
    virtual KVZoneDelegate* getZoneDelegate() { return m_zoneDelegate; }
    virtual KVEGameContactModel* getContact() { return m_contact; }
    virtual KVECharacterRankModel* getStanding() { return m_standing; }
    virtual bool isWaiting() { return m_waiting != 0; }
    virtual void setWaiting(bool waiting) { m_waiting = waiting ? 1 : 0; }
    virtual float getTickTimer() { return m_tickTimer; }
    virtual KVEDialogBox* getCurrentDialogBox() { return m_currentDialogBox; }
    KVBlockQueue& blockQueue() { return m_blockQueue; }
    KVBlockQueue& dialogQueue() { return m_dialogQueue; }

protected:
    // One block entry: its event by type, and its outcomes.
    virtual void playBlock(int blockId);
    // One dialogue entry: the group's lines in a dialogue box.
    virtual void showDialogGroup(int groupId);

private:
    KV2BlockEngineDelegate* storyDelegate();
    // The map's side of the engine, with a running game to test against;
    // null (and logged) without one.
    KV2BlockEngineDelegate* testingDelegate(KVEBlock2Model* block);
    bool passes(KVEBlock2Model* block);
    // The block's bounds alone, for a block whose codes were asked before.
    bool boundsPass(KVEBlock2Model* block);
    // A block the opening screen tested (or a due row kept as tested) is
    // queued when its bounds hold now; else it is let go at the first tick.
    void admitTested(int blockId, int dueId);
    void letRefusedGo(const KVBlockEntry& entry);
    bool refusalShown();
    void applyOutcomes(KVEBlock2Model* block, bool withContact);
    // A block queued behind the one playing (a chain) is kept due in the
    // save in the step that queues it, so that a game made again before it
    // plays still plays it.
    void queueBlock(KVEBlock2Model* block, int priority, bool chained);
    void enqueue(KVEBlock2Model* block, int priority, int dueId);
    void offerBlock(int blockId, bool chained);
    int keepDue(int blockId);
    // The choice a block group offers is kept in the save in the group's
    // step, the blocks offered in the order shown, until the step of the
    // pick lets it go; a game made again before the pick offers it again.
    int keepChoice(KVEBlock2Model* group, sg::SGArray* options, bool relaunch);
    void offerKeptChoice(int dueId);
    void showChoice(KVESelectBlockBox* box, int dueId);
    // The block a cinema hands over as it closes, kept due from the step
    // that opened it: queued on its own row when it passes, else let go.
    void takeFollowUp(int blockId);
    // A court audience is kept open in the save, with the members it shows,
    // in the step of the block that opens it, and let go in the step of
    // the exit that leaves it (a pick, or leaving without one); a game made
    // again before then shows it again.
    void keepCourt(KVEBlock2Model* block, int eventId, sg::SGNode* court);
    void showKeptCourt(int dueId);
    void letCourtGo();
    void takeEntry(const KVBlockEntry& entry);
    void playCrewCombat(KVEBlock2Model* block);
    void playShipCombat(KVEBlock2Model* block);
    void playCinema(KVEBlock2Model* block);
    void playMission(KVEBlock2Model* block);
    void playMissionConfig(KVEBlock2Model* block);
    void playDialog(KVEBlock2Model* block);
    void playBlockGroup(KVEBlock2Model* block);
    // A dialogue box over the group's lines; null when none is left.
    KVEDialogBox* makeDialogBox(int groupId);
    void showDialogBox(KVEDialogBox* box);
    // Over the player in a scene of its own; wait holds the queue until it
    // is done.
    void pushOverPlayer(sg::SGNode* screen, bool wait);
    void whenBlockStands(sg::SGNode* shown, std::function<void()> show);
    int challengeLevel();
    int storyContactRow(int storyContactId);

    KVZoneDelegate* m_zoneDelegate = nullptr;  // not owned
    int m_blockId = 0;
    KVEGameContactModel* m_contact = nullptr;     // retained
    KVECharacterRankModel* m_standing = nullptr;  // retained
    KVBlockQueue m_blockQueue;
    KVBlockQueue m_dialogQueue;
    int m_waiting = 0;
    float m_tickTimer = 0.0f;
    KVEDialogBox* m_currentDialogBox = nullptr;  // a child, not owned
    std::function<void()> m_settleWrites;
    // The due row of the block the player was made for, when a chain queued
    // it before the game was made again (or the choice it keeps open).
    int m_queuedDue = 0;
    // The block the player was made for was tested by the screen that made
    // it: its codes' answer stands and they are not asked again; its bounds
    // are judged again as it plays.
    bool m_tested = false;
    // The new player initialised and autoreleased, or deleted and null.
    static KVBlockPlayer* initialised(KVBlockPlayer* player, KVZoneDelegate* zone, KVEGameContactModel* contact,
                                      KVMapGameActivity* host, int blockId, KVECharacterRankModel* standing);
    // The due row of the choice on the box over the player, until its pick.
    int m_choiceDue = 0;
    // The follow-up of the cinema over the player and the row that keeps it
    // due, until the cinema hands it over.
    int m_followUpBlock = 0;
    int m_followUpDue = 0;
    // The due row of the court over the player, until it is left.
    int m_courtDue = 0;
};
