/*
 * Plays the announcement of the cure as a single beat whose wording depends on the saved story.
 * buildScript turns the states into a few yes-or-no answers, counts the score and queues the
 * lines. stageScene reads the leader states again to choose the face and name of the first
 * speaker, so both methods must agree on what those states mean. The second speaker has one line
 * in the script and one name and figure on the stage.
 */
#include "story/cinemas/KVCinema8000.h"

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGSequence.h"
#include "models/story/KVEGameStateModel.h"

using sg::SGPoint;

namespace {

constexpr const char* kBackdrop8000 = "planets/prime_urban_kitorba.jpg";
constexpr const char* kFaction1Figure8000 = "dialogs/cinema_10011.png";
constexpr const char* kFaction4Figure8000 = "dialogs/cinema_10010.png";
constexpr const char* kArbiterFigure8000 = "dialogs/cinema_arbiter.png";
constexpr const char* kDoctorFigure8000 = "dialogs/cinema_plaguedoctor.png";

}  // namespace

KVCinema8000::~KVCinema8000()
{
    dropTextures({kBackdrop8000, kFaction1Figure8000, kFaction4Figure8000, kArbiterFigure8000, kDoctorFigure8000});
}

void KVCinema8000::buildScript()
{
    addFittedSprite(getContentSize(), this, -1, kBackdrop8000);
    KVEGameStateModel* help = readState(kHelpState);
    // The null test has to come first, as the other two read through the pointer. An id of -1 is
    // treated as no saved state. The status must reach kHelpNeeded: 99 does not count as help, 100
    // does.
    const bool helped = help != nullptr && help->getId() != -1 && help->getStateStatus() >= kHelpNeeded;
    if (helped) {
        countScore(kScoreType);
    }
    // Either leader state is enough here, because the lines do not name the leader. Which of the
    // two speaks is settled in stageScene.
    const bool newLeadership = hasState(kFaction1LeaderState) || hasState(kFaction4LeaderState);
    queueText("Citizens of Zadorud Iroze, citizens of the faith, citizens of the whole galaxy!", kSpeakerA);
    if (newLeadership) {
        queueText("Today the coalition and its leaders cast a ray of hope through the dark clouds that hung over us "
                  "all.",
                  kSpeakerA);
        queueText("With the coalition's help, the Order of Healers has delivered us from the plague.", kSpeakerA);
    } else {
        queueText("Today a ray of hope breaks through the storm clouds.", kSpeakerA);
        queueText("Once again the Order of Healers has delivered us from the plague.", kSpeakerA);
    }
    queueText("The rule of the crimson pox is broken.", kSpeakerA);
    // The only line for the second speaker, whose name and portrait stageScene adds under tags of
    // their own.
    queueText("Thanks to the work of a gifted doctor and her whole order.", kSpeakerB);
    if (helped) {
        queueText("And to the devoted trader captains who supported their efforts.", kSpeakerA);
    }
    // Depends on the fleet state alone, so it combines freely with help and leadership: a crew
    // that never helped can still hear of the fleet.
    queueText(hasState(kFleetState)
                  ? "The coalition's fleet has sent every ship to carry the cure's formula to every quadrant, for all "
                    "the people."
                  : "The coalition oversees the carrying of the cure's formula to every quadrant, for all the people.",
              kSpeakerA);
    queueText("Together we must bury our dead, and then rise and look ahead again.", kSpeakerA);
    queueText("...", kCaptain);
    if (helped) {
        queueText("The coalition stole most of the acclaim, though the doctors risked or gave their lives for the cure.",
                  kCaptain);
        queueText("And the captains and crews who helped them.", kCaptain);
        queueText("The factions and the people remember: our charter is listed among the contributing traders in the "
                  "order's manifest.",
                  kCaptain);
    } else {
        queueText("Like good politicians they claimed as much of the credit as they could, though the doctors did the "
                  "work.",
                  kCaptain);
    }
    queueText("What matters is that the plague era is ending.", kCaptain);
    // The plague's formal name is used only by a crew that helped; the others call it the pox, as
    // the announcement does.
    queueText(helped ? "For now, a promise of better times, and time to heal the wounds left by plague CP-7."
                     : "For now, a promise of better times, and time to heal the wounds left by the pox.",
              kCaptain, kNarration);
    // Queues text only. The single effect of helping in this method is the score counted at the
    // top.
    if (helped) {
        queueText("The crew has gained a large reputation boost with every faction, even those that saw us as "
                  "enemies.",
                  kCaptain, kHeading);
    }
}

void KVCinema8000::stageScene()
{
    // Must come before the names and figures are added, so that a refused beat leaves the stage as
    // it is.
    if (!enterSingleBeat()) {
        return;
    }
    setStaged(true);
    typeTitle("Central Plaza - Zadorud Iroze", 0, 0.0);
    const int w = layerWidth;
    // The arbiter is the default, and stays if neither leader state is set.
    const char* figure = kArbiterFigure8000;
    const char* name = "Arbiter Tamsyrel";
    SGPoint namePlace(static_cast<float>(w / 2), 120.0f);
    // The first match wins: with both states set, the faction 1 leader speaks. The leaders' name
    // stands 305 in from the right edge, so on a layer 1280 wide it goes to x 975, while the
    // arbiter's is centred at 640.
    if (hasState(kFaction1LeaderState)) {
        figure = kFaction1Figure8000;
        name = "Coalition Leader Veyra Osk";
        namePlace = SGPoint(static_cast<float>(w - 305), 105.0f);
    } else if (hasState(kFaction4LeaderState)) {
        figure = kFaction4Figure8000;
        name = "Coalition Leader Dalen Marrow";
        namePlace = SGPoint(static_cast<float>(w - 305), 105.0f);
    }
    addSpeakerName(kSpeakerAName, name, namePlace);
    addSpeakerFigure(kSpeakerAPortrait, figure, SGPoint(1.0f, 0.0f), SGPoint(static_cast<float>(w), 0.0f), 20);
    // The wait equals the delay before the first line, so the speaker starts to fade in as that
    // line falls due and takes 1.2 seconds. Tags are looked up because the nodes were added by
    // helpers, and one that is absent is skipped.
    for (int tag : {kSpeakerAName, kSpeakerAPortrait}) {
        if (sg::SGNode* node = getChildByTag(tag)) {
            node->runAction(sg::SGSequence::create(sg::SGDelayTime::create(kFirstLineDelay), sg::SGFadeIn::create(1.2f)));
        }
    }
    // Added after the loop above and under other tags, so the second speaker gets no delayed fade.
    // The figure is pinned to the same lower right corner as the first.
    addSpeakerName(kSpeakerBName, "Healer Mother Ioda Venn", SGPoint(static_cast<float>(w / 2), 120.0f));
    addSpeakerFigure(kSpeakerBPortrait, kDoctorFigure8000, SGPoint(1.0f, 0.0f), SGPoint(static_cast<float>(w), 0.0f), 20);
    showFirstLineAfter(kFirstLineDelay);
}
