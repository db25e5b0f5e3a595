/*
 * Plays the bounty hunter scenes, each driven by one row of a static table: a warrant announced, a
 * surrender or an execution. registerMakers ties the event ids to create, which picks the row.
 * buildScript turns the row's lines into queued dialogue and, for an execution, records the
 * outcome at once; stageScene then shows the caption and starts the lines. finishCinema is the
 * shared way out: a faded pop, or a save commit and a drop to the bottom scene when the career has
 * ended. m_careerEnded carries the outcome from building to closing.
 */
#include "story/cinemas/KVCinemaWarrant.h"

#include <cstdio>

#include "actions/SGCallFunc.h"
#include "actions/SGDelayTime.h"
#include "actions/SGSequence.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/coredb/KVProfileMirror.h"
#include "db/gamedb/CCGGameDb.h"
#include "db/gamedb/Contacts.h"
#include "director/SGDirector.h"
#include "input/SGTouchDispatcher.h"
#include "host/KVRegionMap.h"
#include "models/profile/KV2GameDataModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/story/KVEDialog2Model.h"
#include "models/story/KVEGameStateModel.h"
#include "models/world/KVEGameContactModel.h"
#include "render/SGTextureCache.h"
#include "state/KVMapShipSprite.h"
#include "story/KVCinemaRegistry.h"
#include "turn/KVTurnProcessor.h"
#include "ui/CCGTextWriterWidget.h"

using sg::SGPoint;

namespace {

constexpr const char* kHallway = "planets/ship_grand_hallway.jpg";
constexpr const char* kDockingIn = "Starport - Docking In";
constexpr const char* kDefeated = "Spice Hall - Defeated";

constexpr const char* kBladePortrait = "dialogs/hunter_blade.png";
constexpr const char* kBladeName = "Ysmir of the Edict";
constexpr const char* kGangPortrait = "dialogs/hunter_gangleader.png";
constexpr const char* kGangName = "Brakka Vol";
constexpr const char* kAncientPortrait = "dialogs/hunter_ancient.png";
constexpr const char* kAncientName = "Old Kethren";

using Fill = KVCinemaWarrant::Fill;
// Short names that keep the table rows readable: they say which value, if any, takes the place of
// %s in a line.
constexpr Fill N = KVCinemaWarrant::kNone;
constexpr Fill I = KVCinemaWarrant::kIssuer;
constexpr Fill S = KVCinemaWarrant::kShipName;

// Each row gives the event id, background, caption, the hunter's portrait and name, the lines,
// then the cause of death, the closing text when the career ends, the closing text when the
// captain is spared, and whether an ended career leaves straight for the map. A line gives its
// speaker, font, fill and text. The last three texts go together: a row with a cause needs both
// closing texts, because buildScript queues one of them.
const std::vector<KVCinemaWarrant::Script>& scripts()
{
    static const std::vector<KVCinemaWarrant::Script> all = {
        {4100, kHallway, kDockingIn, "", "", {
             {2, 0, N, "Captain! The officers came straight back from the spice hall."},
             {1, 0, N, "What is so urgent?"},
             {2, 0, N, "The whole hall started talking the moment we landed."},
             {2, 0, I, "%s has put a death warrant on your head."},
             {1, 0, N, "Enemies are nothing new in this line of work."},
             {2, 0, N, "The bounty is 350,000 credits."},
             {1, 0, N, "That is a great many credits for one head."},
             {2, 0, N, "The spice tender who showed us the wanted card says the Huntress has taken the contract."},
             {1, 0, N, "Others may try their luck, but the Huntress is the real problem."},
             {2, 0, N, "Her family has bred feared hunters for generations."},
             {2, 0, N, "And she never works alone. Other captains will help her hunt us."},
             {1, 0, N, "Bad news to bear. Her spotters and spies will catch up with us in time."},
             {2, 0, N, "There may be another way."},
             {2, 0, I, "Go to %s and try to pay off the warrant."},
             {1, 2, I, "Clearing the warrant with %s would cost over 350,000 credits."},
             {1, 2, N, "It would shake off a veteran hunter. Otherwise she will find the ship and force a battle."},
             {1, 1, I, "The objective 'The Huntress' has been added to the mission list to help you find %s."},
         }, nullptr, nullptr, nullptr, false},
        {4102, kHallway, kDockingIn, kGangPortrait, kGangName, {
             {2, 0, N, "Call everyone back on board, Captain."},
             {2, 0, N, "At least until we have talked over the dockmaster's news."},
             {1, 0, N, "Lock the ship down. What is so urgent?"},
             {2, 0, N, "It took a few credits to get the truth out of the dockmaster."},
             {2, 0, N, "Brakka Vol has accepted a death warrant on you."},
             {1, 0, N, "If half the stories of him and his gang are true, we are in for a rough time."},
             {1, 0, N, "Who paid the killers?"},
             {2, 0, I, "It was %s. We must have earned it somehow."},
             {1, 0, N, "I cannot think what earns a death like that."},
             {1, 0, N, "The stories say he returns his bounties in pieces."},
             {2, 0, N, "The warrant is said to be worth over 350,000 credits."},
             {1, 0, N, "Finding the ship will take them some time."},
             {2, 0, N, "Then the gang attacks, again and again, to wear us down before their leader comes for the "
                       "kill."},
             {1, 0, N, "From now on everyone watches their back."},
             {2, 0, N, "Is it only a matter of time, then?"},
             {1, 0, N, "His spies and informers will track the ship wherever we go."},
             {2, 0, N, "There may be another way."},
             {2, 0, I, "Vol never takes a bribe or drops a bounty, but %s might be persuaded with enough credits."},
             {1, 2, I, "Clearing the warrant with %s would cost over 350,000 credits."},
             {1, 2, N, "It would shake off Vol and his whole gang. Otherwise they will strike in crew battles in the "
                       "spice hall or the starport."},
             {1, 1, I, "The objective 'Brakka Vol' has been added to the mission list to help you find %s."},
         }, nullptr, nullptr, nullptr, true},
        {4103, kHallway, kDockingIn, kAncientPortrait, kAncientName, {
             {2, 0, N, "The dockmaster gave us a bad tip, Captain."},
             {1, 0, N, "What does that mean?"},
             {2, 0, S, "He recognised the tags of the %s."},
             {2, 0, N, "A warrant is out on you, and Old Kethren has taken it."},
             {1, 0, N, "Kethren? He still lives? And still works?"},
             {2, 0, N, "So they say."},
             {2, 0, I, "It was %s. We must have done something awful."},
             {1, 0, N, "He has hunted for centuries. He will be as dangerous as ever."},
             {2, 0, N, "At least it is a capture warrant, not a death warrant."},
             {1, 0, N, "Prison, with my charter suspended. Fighting may be better."},
             {2, 0, N, "His famous ship will try to surprise us in the orbit of some system."},
             {1, 0, N, "From now on everyone watches their back."},
             {2, 0, N, "Is it only a matter of time, then?"},
             {1, 0, N, "His spies and informers will track the ship wherever we go."},
             {1, 0, N, "When he catches up, we choose: fight, or surrender and go to prison."},
             {1, 1, N, "Choose prison, and your charter, ship and crew will wait through a few years in a cell."},
             {1, 1, N, "Otherwise it is a ship battle, or an attempt to escape."},
         }, nullptr, nullptr, nullptr, true},
        {4104, kHallway, kDockingIn, kBladePortrait, kBladeName, {
             {2, 0, N, "Captain! The officers came straight back from the spice hall."},
             {2, 0, N, "Everyone is to check and ready their weapons."},
             {1, 0, N, "Calm down, all of you. What is so urgent?"},
             {2, 0, N, "Ysmir of the Edict has accepted a death warrant on you."},
             {1, 0, N, "Who hired him?"},
             {2, 0, I, "It was %s. We must have done something awful."},
             {1, 0, N, "Enemies, yes. But enough to warrant that assassin?"},
             {2, 0, N, "The bounty is 200,000 credits."},
             {1, 0, N, "A great many credits for a knife in the back."},
             {1, 0, N, "Everyone, check your weapons."},
             {2, 0, N, "He strikes his targets in the spice hall or the starport, and walks away under his edict."},
             {1, 0, N, "From now on everyone watches their back."},
             {2, 0, N, "Is it only a matter of time, then?"},
             {1, 0, N, "His spies and informers will track the ship wherever we go."},
             {2, 0, N, "They say he can be bribed."},
             {1, 0, N, "Is that certain?"},
             {2, 0, N, "Rumour has it he always takes the credits when the risk looks too high."},
             {1, 0, N, "With more than 200,000 credits at hand I might buy him off, if he gives me the chance."},
             {1, 1, N, "The assassin will make an attempt on your life sooner or later."},
             {1, 1, N, "Keep the combat team well equipped and prepared, or the captain may be executed."},
         }, nullptr, nullptr, nullptr, false},
        {4105, kHallway, kDefeated, kBladePortrait, kBladeName, {
             {0, 0, N, "My blade does not rest until it has tasted blood."},
             {0, 0, N, "You prepared, Captain. But not for my true skill."},
             {0, 0, I, "Under my badge, my edict and the death warrant, I execute you for your crimes against %s."},
         }, "Executed by Ysmir of the Edict, the blade assassin.",
         "The cut is swift and clean. Your career ends here.",
         "The cut is swift and clean. The game difficulty spares you: otherwise your career would have ended here.",
         true},
        {4106, kHallway, kDefeated, kGangPortrait, kGangName, {
             {2, 0, N, "Brakka Vol's hunters have caught up with us, Captain."},
             {2, 0, N, "Worn down by their attacks, we failed to protect you."},
         }, "Executed by one of Brakka Vol's hunter gangs.",
         "The hunters are savage killers. Your career ends here.",
         "The hunters are savage killers. The game difficulty spares you: otherwise your career would have ended "
         "here.",
         true},
        {4107, kHallway, kDefeated, kGangPortrait, kGangName, {
             {0, 0, N, "Ah, the taste of your blood, Captain."},
             {0, 0, N, "My pack ran you to ground. Then I came for the head."},
             {0, 0, I, "Death is the only punishment for your crimes against %s. You will be returned in pieces."},
         }, "Executed by the barbaric Brakka Vol.",
         "His savagery was no exaggeration. Your career ends at his feet.",
         "His savagery was no exaggeration. The game difficulty spares you: otherwise your career would have ended "
         "at his feet.",
         true},
        {4108, "planets/landed_orbital_2.jpg", "Imprisoned", kAncientPortrait, kAncientName, {
             {0, 0, N, "You made the right choice, Captain. The only choice."},
             {1, 0, N, "Will you keep your half of the bargain? Capture warrants often turn bloody."},
             {0, 0, N, "I live by my honour. It is what keeps me alive in the void."},
             {0, 0, N, "Though it will be more prison than you wanted."},
             {1, 2, N, ". . ."},
             {1, 2, N, "Five years in a cell. The charter suspended, the ship moored, the crew imprisoned too."},
             {1, 1, N, "The time is served. The ship waits, and the crew deserve a spice hall."},
             {1, 1, N, "The crew gained a moderate experience reward: 120 XP across the crew."},
         }, nullptr, nullptr, nullptr, true},
        {4109, "tiles/Spacebox_1.jpg", "The Void - Executed", kAncientPortrait, kAncientName, {
             {2, 0, N, "Two centuries of hunting have made Old Kethren unbeatable."},
             {2, 0, N, "We should have considered his offer to surrender."},
         }, "Executed by Old Kethren, the ancient bounty hunter.",
         "He kept his promise of execution. Your career ends here.",
         "He would have kept his promise of execution. The game difficulty spares you: otherwise your career would "
         "have ended here.",
         true},
    };
    return all;
}

}  // namespace

// Null for an event without a row; create relies on this to refuse unknown events. The first match
// wins, so a second row with the same id would never be played.
const KVCinemaWarrant::Script* KVCinemaWarrant::scriptFor(int eventId)
{
    for (const Script& script : scripts()) {
        if (script.eventId == eventId) {
            return &script;
        }
    }
    return nullptr;
}

// Derived from the table, so a new row is registered without a second list to maintain. The order
// is that of the rows, and the ids need not be consecutive: 4100 is followed by 4102.
const std::vector<int>& KVCinemaWarrant::eventIds()
{
    // The lambda runs once, on the first call; later calls return the same list.
    static const std::vector<int> ids = [] {
        std::vector<int> list;
        for (const Script& script : scripts()) {
            list.push_back(script.eventId);
        }
        return list;
    }();
    return ids;
}

// The row is looked up before anything is allocated, so an unknown event costs nothing. The cinema
// comes back autoreleased: a caller that wants it beyond the current frame must retain it or add
// it to a scene.
KVCinemaWarrant* KVCinemaWarrant::create(int eventId, KVMapGameActivity* host)
{
    const Script* script = scriptFor(eventId);
    if (script == nullptr) {
        return nullptr;
    }
    auto* cinema = new KVCinemaWarrant(*script);
    if (!cinema->init(eventId, host)) {
        // Still owned here alone, as autorelease comes only after a successful init.
        delete cinema;
        return nullptr;
    }
    cinema->autorelease();
    return cinema;
}

// Must run before the registry is asked for one of these events.
void KVCinemaWarrant::registerMakers()
{
    for (int id : eventIds()) {
        // The maker captures nothing and takes the event id from its argument, so one lambda
        // serves all the rows. A null from create is passed on to whoever asked for the cinema.
        KVCinemaRegistry::setMaker(id, [](int eventId, KVMapGameActivity* host,
                                          KVESelectBlockBoxDelegate* delegate) -> sg::SGNode* {
            KVCinemaWarrant* cinema = create(eventId, host);
            if (cinema != nullptr) {
                // The delegate arrives only after create has returned, so nothing that runs during
                // init can count on it.
                cinema->setBlockDelegate(delegate);
            }
            return cinema;
        });
    }
}

// The whole script is a single stage: stageScene sets it up at index 0 and closes the cinema once
// the index reaches 1.
KVCinemaWarrant::KVCinemaWarrant(const Script& script) : m_script(script) { setStageCount(1); }

// Takes the large background out of the texture cache when the scene goes. Most rows share the
// hallway picture, so the next of them loads it again.
KVCinemaWarrant::~KVCinemaWarrant() { sg::SGTextureCache::sharedTextureCache()->removeTextureForKey(m_script.background); }

// Prepares the background and the full dialogue queue before anything is staged. For an execution
// it also changes the game's state, so it must run once per cinema: a second run would count the
// execution again and queue the lines twice.
void KVCinemaWarrant::buildScript()
{
    // Depth -1 keeps the picture behind the caption and the dialogue.
    addFittedSprite(sg::SGSize(static_cast<float>(layerWidth), static_cast<float>(layerHeight)), this, -1,
                    m_script.background);
    CCGGameDb* db = getGameDb();
    std::string issuer;
    if (db != nullptr) {
        KVEGameStateModel* state = db->readGameState(kIssuerState);
        // The state's status holds the id of the contact who issued the warrant. A state with id
        // -1 is an empty record, so its status is ignored and 0 is used.
        const int contactId = state != nullptr && state->getId() != -1 ? state->getStateStatus() : 0;
        KVEGameContactModel* contact = gamedb::readGameContact(*db, contactId);
        if (contact != nullptr) {
            issuer = contact->getFullName();
        }
    }
    std::string shipName;
    KVRegionMap* map = getRegionMap();
    // Each step may be missing, and then the ship's name stays empty. The same goes for the issuer
    // above; a line that needs the name is still shown, with nothing in place of its %s.
    KVMapShipSprite* figure = map != nullptr ? map->getShipFigure() : nullptr;
    if (figure != nullptr && figure->getShip() != nullptr) {
        shipName = figure->getShip()->getDisplayName();
    }
    for (const Line& line : m_script.lines) {
        KVEDialog2Model* model = KVEDialog2Model::create();
        char text[512];
        // Lines without a fill land on the issuer too, but the branch below does not use the value
        // for them.
        const std::string& value = line.fill == kShipName ? shipName : issuer;
        if (line.fill == kNone) {
            // Passed through "%s" so that a percent sign in plain text is shown rather than read
            // as a format.
            std::snprintf(text, sizeof text, "%s", line.text);
        } else {
            // With an issuer called Mira Vael, "It was %s." becomes "It was Mira Vael." The buffer
            // cuts a text off after 511 characters instead of overrunning.
            std::snprintf(text, sizeof text, line.text, value.c_str());
        }
        model->setDiagText(text);
        model->setUseCrewFace(line.speaker);
        model->setFont(line.font);
        // Speaker 0 is the hunter, who has no crew face and takes the portrait and name from the
        // row; for the other speakers only the face number is set.
        if (line.speaker == 0) {
            model->setPngPath(m_script.hunterPortrait);
            model->setPngTitle(m_script.hunterName);
        }
        getLineQueue()->addObject(model);
    }
    // A cause marks the row as an execution: 4105, 4106, 4107 and 4109. The outcome has to be
    // applied first, because it sets m_careerEnded, which chooses the closing line. That line is
    // queued after the row's own, so it is the last one shown.
    if (m_script.cause != nullptr) {
        applyExecution();
        queueLine(m_careerEnded ? m_script.careerOver : m_script.escape, 1, 1);
    }
}

// Counts the execution in the profile whatever the difficulty, then ends the career only in
// permadeath mode. Without game data the captain is treated as spared.
void KVCinemaWarrant::applyExecution()
{
    if (CCGGameDb* save = getGameDb()) {
        // Done ahead of the difficulty test, so an execution the captain survives is counted as
        // well.
        profilemirror::countExecution(save->getDb(), getCoreDb(), save->getSlotNumber());
    }
    KV2GameDataModel* data = getGameData();
    if (data == nullptr || data->getDefeatMode() != kCaptainPermadeath) {
        return;
    }
    endCareer(m_script.cause);
    // Read twice later: by buildScript for the closing line and by finishCinema for the way out.
    m_careerEnded = true;
}

// The turn processor belongs to the region map; without either of them the call does nothing.
void KVCinemaWarrant::endCareer(const std::string& cause)
{
    KVRegionMap* map = getRegionMap();
    if (KVTurnProcessor* turns = map != nullptr ? map->getTurnProcessor() : nullptr) {
        // A career already over stays over: the end is written once.
        turns->endCaptainCareer(cause);
    }
}

// Reaches the turn processor the same way as endCareer and is likewise silent when there is no
// map. leaveForTheMap is the caller, and it makes sure of a single commit.
void KVCinemaWarrant::commitSave()
{
    KVRegionMap* map = getRegionMap();
    if (KVTurnProcessor* turns = map != nullptr ? map->getTurnProcessor() : nullptr) {
        turns->commitSaveTransaction();
    }
}

// Serves as both the start and the end of the scene: with one stage, index 0 builds it and any
// higher index goes to finishCinema.
void KVCinemaWarrant::stageScene()
{
    if (getStageIndex() >= getStageCount()) {
        finishCinema();
        return;
    }
    setInputReady(true);
    m_staged = true;
    const float W = static_cast<float>(layerWidth);
    const float H = static_cast<float>(layerHeight);
    if (CCGTextWriterWidget* caption = CCGTextWriterWidget::create(SGPoint(W, H), 0)) {
        // The caption stays on screen after its last letter is written, behind the conversation's
        // whole length.
        caption->setRemovedWhenDone(false);
        caption->setAnchorPoint(SGPoint(0.5f, 0.5f));
        // Centred across, a little above the lower quarter: on a layer 768 high that is 192 + 60 =
        // 252 from the bottom.
        caption->setPosition(SGPoint(static_cast<float>(layerWidth / 2), static_cast<float>(layerHeight / 4 + 60)));
        caption->setScale(1.5f);
        addChild(caption, kCaptionZ);
        caption->writeText(m_script.caption);
    }
    // The dialogue waits for kFirstLineDelay, which gives the caption time to appear first. The
    // delay is started even if the caption could not be made, so the lines do not depend on it.
    runAction(sg::SGSequence::createWithTwoActions(
        sg::SGDelayTime::create(kFirstLineDelay),
        sg::SGCallFunc::create(this, callfunc_selector(KVCinemaBase::showNextLine))));
}

// The way out once the career has ended. Unlike the faded pop, it commits the save and drops every
// scene above the bottom one, not just this one.
void KVCinemaWarrant::leaveForTheMap()
{
    // Everything the scene wrote is kept: the story block's savepoint was
    // released when the cinema was made, so the commit takes all of it.
    if (!m_committed) {
        // Set before the commit, so a repeated call cannot commit a second time.
        m_committed = true;
        commitSave();
    }
    // The stack lets go of this scene at once; the layer lives to the end of
    // the frame. No transition runs to give touches back to the map, so they
    // stay on; only this scene's keys go.
    retain();
    autorelease();
    setKeyboardEnabled(false);
    setKeypadEnabled(false);
    sg::SGDirector* director = sg::SGDirector::sharedDirector();
    director->getTouchDispatcher()->setDispatchEvents(true);
    // Level 1 leaves only the bottom scene on the stack. This comes last because the stack's hold
    // on this scene ends here; the retain and autorelease above keep the layer valid until the
    // method has returned.
    director->popToSceneStackLevel(1);
}

// Reached from stageScene when the stages are used up and from onSkipAll, possibly both.
// beginClosing lets only the first through, so the scene stack is not popped twice.
void KVCinemaWarrant::finishCinema()
{
    if (!beginClosing()) {
        return;
    }
    // Both are needed: the row must ask for it and the career must really have ended. A captain
    // spared by the difficulty therefore leaves 4105 by the ordinary fade, back to the scene
    // below.
    if (m_script.endsCareerOnClose && m_careerEnded) {
        leaveForTheMap();
        return;
    }
    sg::SGDirector::sharedDirector()->popSceneWithTransition(kCloseFade);
}

// Skipping drops only the remaining dialogue. An execution was already applied when the script was
// built, so its outcome and the choice of exit stay the same.
void KVCinemaWarrant::onSkipAll(sg::SGObject*) { finishCinema(); }
