/*
 * Tells one vault breach in three versions that end in the same battle: without the prisoner, with
 * him freed, or with him still shackled. buildScript tests the states in that order and returns
 * early from the first two, so the last version is what remains. The staging is the same for all
 * three, since the prisoner brings his portrait along with his lines.
 */
#include "story/cinemas/KVCinema2022.h"

using sg::SGPoint;

namespace {

constexpr const char* kBackdrop2022 = "planets/vault_hallway.jpg";
constexpr const char* kGuardFigure2022 = "dialogs/cinema_strike.png";
constexpr const char* kPrisonerPortrait2022 = "dialogs/contact_2028A.jpg";
constexpr const char* kPrisonerName2022 = "Orrin Vask";

}  // namespace

KVCinema2022::~KVCinema2022() { dropTextures({kBackdrop2022, kGuardFigure2022}); }

// Passes portrait and name along with each line, so the prisoner needs no staged speaker slot.
// Slot A stays free for the guard machine.
void KVCinema2022::prisonerSays(const char* text) { queueImageLine(text, kPrisonerPortrait2022, kPrisonerName2022); }

void KVCinema2022::buildScript()
{
    addFittedSprite(getContentSize(), this, -1, kBackdrop2022);
    // Tested before anything about the prisoner. Should the freed state be set as well, it is
    // ignored here and no escape is recorded.
    if (hasState(kNoPrisonerState)) {
        queueText("All hands ready. This has to be clean, and in sync.", kCrew);
        queueText("On my count.", kCaptain);
        queueText("Three... two... one... now!", kCaptain);
        queueText("The vault is opening!", kCrew);
        queueText("Stay back. Combat team, form up!", kCaptain);
        queueText("Something moves inside.", kCrew);
        queueText("Beep.", kSpeakerA);
        queueText("A security turr...", kCrew);
        queueText("BEEEP!", kSpeakerA);
        queueText("They are moving!", kCrew);
        queueText("Open fire on the abomination, now!", kCaptain);
        queueText("Battle is joined!", kCaptain, kHeading);
        return;
    }
    // This opening is shared by the two prisoner versions, so its lines must not tell yet whether
    // he is shackled.
    prisonerSays("Everyone, take your positions.");
    prisonerSays("The last security measures are wired together.");
    prisonerSays("The timing must be precise.");
    prisonerSays("I need every one of you fully focused.");
    queueText("Everyone on point. Lives depend on this.", kCaptain);
    prisonerSays("Clearance code Tavor-Nine-Ossa-Ruun.");
    queueText("Slow down, we are not ready!", kCaptain);
    queueText("The vault door snaps open, and the prisoner steps through unharmed.", kCaptain, kNarration);
    prisonerSays("It has been a dull ride, captain.");
    queueText("Jam that door!", kCaptain);
    queueText("Worse than betrayed.", kCaptain, kNarration);
    // The split comes after the betrayal: freed, he gets away; otherwise he is caught at the door
    // and joins the fight.
    if (hasState(kPrisonerFreedState)) {
        // Recorded while the script is built, so the escape stands even if the player skips the
        // lines that tell of it.
        setState(kEscapedState, 1);
        queueText("He tricked us into freeing him from his shackles.", kCaptain, kNarration);
        queueText("The crew disabled the door before it closed fully.", kCaptain, kNarration);
        prisonerSays("You knew what you were doing, captain. Freedom tastes sweet.");
        queueText("He is already out through an escape tunnel. After him!", kCrew);
        queueText("Watch out!", kCrew);
        queueText("Beep.", kSpeakerA);
        queueText("He turned the security turrets against us!", kCrew);
        queueText("BEEEP!", kSpeakerA);
        queueText("That one moved. Those are no turrets.", kCaptain);
        queueText("Combat team, forward!", kCaptain);
        queueText("As the abominations rush the combat team, a distant explosion signals the prisoner's escape.",
                  kCaptain, kNarration);
        queueText("To arms!", kCaptain);
        queueText("Battle is joined!", kCaptain, kHeading);
        return;
    }
    // Reached only when he is present and was not freed, as the other two versions have returned
    // by now.
    queueText("At least he was still shackled.", kCaptain, kNarration);
    queueText("He failed to close the vault door before the crew reached him.", kCaptain, kNarration);
    queueText("Come out, or be shot.", kCaptain);
    prisonerSays("Here I come, then.");
    queueText("Watch out!", kCrew);
    queueText("Beep.", kSpeakerA);
    queueText("Those are no turrets, they are walking!", kCrew);
    queueText("Combat team, forward!", kCaptain);
    queueText("As the abominations rush the combat team, the prisoner emerges, cut free and armed.", kCaptain,
              kNarration);
    prisonerSays("Let us die together, captain.");
    queueText("Battle is joined!", kCaptain, kHeading);
}

void KVCinema2022::stageScene()
{
    if (!enterSingleBeat()) {
        return;
    }
    typeTitle("Bunker Ossa-Ruun", 0, 0.0);
    addSpeakerName(kSpeakerAName, "", SGPoint(static_cast<float>(layerWidth - 305), 105.0f));
    // Anchor (1, 0.5) puts the middle of the picture's right side on the right edge at half
    // height: on a 1280 by 720 layer, at (1280, 360).
    addSpeakerFigure(kSpeakerAPortrait, kGuardFigure2022, SGPoint(1.0f, 0.5f),
                     SGPoint(static_cast<float>(layerWidth), static_cast<float>(layerHeight / 2)), 200);
}
