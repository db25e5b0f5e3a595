/*
 * Plays one speech and the crew's talk about it as a single beat. buildScript reads the saved
 * story states once and queues the lines in the order they are spoken, picking variants on the
 * way. stageScene then adds the title, the speaker's name and the figure, and starts the queue, so
 * the script has to be built first.
 */
#include "story/cinemas/KVCinema6000.h"

using sg::SGPoint;

namespace {

constexpr const char* kBackdrop6000 = "planets/prime_urban_kitorba.jpg";
constexpr const char* kArbiterFigure6000 = "dialogs/cinema_arbiter.png";

}  // namespace

KVCinema6000::~KVCinema6000() { dropTextures({kBackdrop6000, kArbiterFigure6000}); }

void KVCinema6000::buildScript()
{
    addFittedSprite(getContentSize(), this, -1, kBackdrop6000);
    // Two separate states are read here: this one picks the wording, the next one decides the
    // score. Either can be set without the other, so a score may be counted while the unsupported
    // lines are told.
    const bool supported = hasState(kSupportedState);
    // The score is counted while the script is built, before a line is shown, so it does not
    // depend on how far the talk is read.
    if (hasState(kScoreState)) {
        countScore(kScoreType);
    }
    queueText("Citizens of Zadorud Iroze, citizens of the faith, citizens of the whole galaxy!", kSpeakerA);
    queueText("Today a new era has begun.", kSpeakerA);
    queueText("Over six hundred years ago the Prophet sat in council with the leaders of the nine factions.", kSpeakerA);
    queueText("My ancestor, an arbiter like me, was there at that Founding.", kSpeakerA);
    queueText("The first Founding wrote the faction accords and the pillars of the faith's law.", kSpeakerA);
    queueText("Today's Second Founding enshrines new laws, and our coalition.", kSpeakerA);
    // Only the wording changes, not the number of lines: both variants fill the same place in the
    // speech.
    queueText(supported ? "Arbiters, faction leaders and devoted trader captains together forged a new era of peace."
                        : "Arbiters and faction leaders together forged a new era of peace.",
              kSpeakerA);
    queueText("The coalition will stand for stability, security and prosperity.", kSpeakerA);
    queueText("...", kCaptain);
    queueText("The speech was carried across the whole galaxy at once.", kCaptain);
    queueText("She now stands as the figurehead of the coalition.", kCaptain);
    queueText("The official broadcasts left out the riots.", kCrew);
    queueText("Gunfire in the crowd cut the speech short, and bloodshed followed.", kCrew);
    queueText("Over ninety people died, and the city was under martial law for a while.", kCrew);
    // Each branch queues two lines, and the shared closing lines follow. Lines are told in the
    // order they are queued, so a new variant belongs at the point where it should be heard.
    if (supported) {
        queueText("I hope she was right, and the coalition brings a new era of peace.", kCaptain);
        queueText("Some will try to destroy what she built, and may come after us for our part in the Second Founding.",
                  kCaptain);
    } else {
        queueText("A new era of peace, announced over gunfire. How fitting.", kCaptain);
        queueText("The arbiter has asked trader captains for help. We could answer.", kCaptain);
    }
    queueText("The senates have ratified the coalition, a new force in the galaxy.", kCaptain, kNarration);
    queueText("For now it promises better times, political stability and less bloody justice.", kCaptain, kNarration);
    queueText("The new era should bring more alliances, less bloodshed and more peaceful settlements between the "
              "factions. The rumour list holds the era's details.",
              kCaptain, kHeading);
    // Kept apart from the branch above because this hint has to come after the shared closing
    // lines. With support the talk ends on the heading before it.
    if (!supported) {
        queueText("The arbiter is on a core world of her faction looking for trader allies, and can be found in our "
                  "contact list.",
                  kCaptain);
    }
}

void KVCinema6000::stageScene()
{
    // On false nothing more may be staged, or the title and the speaker would be added again.
    if (!enterSingleBeat()) {
        return;
    }
    setStaged(true);
    typeTitle("Central Plaza - Zadorud Iroze", 0, 0.0);
    addSpeakerName(kSpeakerAName, "Arbiter Tamsyrel", SGPoint(static_cast<float>(layerWidth / 2), 120.0f));
    // Anchor (1, 0) at (layerWidth, 0) pins the figure's lower right corner to that of the layer,
    // whatever the picture's size.
    addSpeakerFigure(kSpeakerAPortrait, kArbiterFigure6000, SGPoint(1.0f, 0.0f), SGPoint(static_cast<float>(layerWidth), 0.0f),
                     20);
    showFirstLineAfter(kFirstLineDelay);
}
