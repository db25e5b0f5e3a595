/*
 * Builds and stages one broadcast scene in three variants, picked by two story states, with an
 * election outranking a report and a report outranking the plain announcement. buildScript records
 * the choice in the scene flags and queues the matching dialogue; stageScene later reads the same
 * flags to pick names and figures, so it has to run second. In the election case buildScript also
 * writes to the game database, while stageScene writes the captain's log. The dialogue and the
 * staging must agree on which speaker slots are in use.
 */
#include "story/cinemas/KVCinema10001.h"

#include "actions/SGDelayTime.h"
#include "actions/SGFadeIn.h"
#include "actions/SGSequence.h"
#include "db/gamedb/ContactUpdates.h"
#include "db/gamedb/ScheduledBlocks.h"
#include "models/story/KVEGameBlockZoneModel.h"
#include "rules/KVRandom.h"

using sg::SGPoint;

namespace {

// The picture paths double as texture keys: the destructor drops by these same constants, so a
// picture loaded under another path would not be covered by it.
constexpr const char* kBackdrop10001 = "planets/prime_urban_kitorba.jpg";
constexpr const char* kFaction1Figure10001 = "dialogs/cinema_10011.png";
constexpr const char* kFaction4Figure10001 = "dialogs/cinema_10010.png";
constexpr const char* kLeaderFigure10001 = "dialogs/cinema_arbiter.png";
constexpr const char* kPlaza10001 = "Central Plaza - Zadorud Iroze";
// Read in two scripts: the election gains one extra line from it, while the report swaps a whole
// passage.
constexpr int kSchemerState10001 = 2118;
constexpr int kBuriedPastState10001 = 2050;
// Read twice in the announcement, once as the second choice of a chain and once by itself for the
// closing contact hint.
constexpr int kSupportedState10001 = 6018;

}  // namespace

// Which follow-up block gets scheduled depends on the winner, known only when the script is built,
// so both candidates are declared here. A new outcome with its own block id needs an entry too.
KVNumberedCinema::References KVCinema10001::references()
{
    return {{"Block2", kFollowUpFaction1}, {"Block2", kFollowUpFaction4}};
}

// The list covers the three variants together. One run shows fewer pictures: the election uses one
// councillor, the report both, the announcement just the leader.
KVCinema10001::~KVCinema10001() { dropTextures({kBackdrop10001, kFaction1Figure10001, kFaction4Figure10001, kLeaderFigure10001}); }

// Picks the variant, applies the election's effects and queues the lines. The effects happen while
// the script is being built, not when a line reaches the screen, so calling this twice in the
// election variant would shift influence and insert the follow-up twice.
void KVCinema10001::buildScript()
{
    addFittedSprite(getContentSize(), this, -1, kBackdrop10001);
    // Both states can be set together, as the report comes before the election in the story. The
    // flags keep both answers, and the order of the tests below settles which one counts;
    // stageScene tests in the same order.
    setSceneFlag1(hasState(kReportState) ? 1 : 0);
    setSceneFlag2(hasState(kElectionState) ? 1 : 0);
    if (getSceneFlag2() != 0) {
        // The constructor starts flag 3 at 1, which means faction 1 wins. This is the one place
        // that clears it, so without the state the victory goes to faction 1 by default.
        if (hasState(kFaction4WinsState)) {
            setSceneFlag3(0);
        }
        const bool faction1Won = getSceneFlag3() != 0;
        // The winner's gain varies from a base of 7, while the loser's loss is fixed. If the
        // random part is 3 and faction 4 has won, faction 4's contacts get 10 and faction 1's get
        // -6.
        const int gain = 7 + randomBelow(6);
        CCGGameDb* db = getGameDb();
        gamedb::updateGameContactInfluenceByFaction(*db, faction1Won ? 1 : 4, gain);
        gamedb::updateGameContactInfluenceByFaction(*db, faction1Won ? 4 : 1, -kLoserLoss);
        KVEGameBlockZoneModel* followUp = KVEGameBlockZoneModel::create();
        followUp->setMapZoneId(-1);
        // The winner decides the block: 2180 for faction 1, 2181 for faction 4. These are the two
        // ids that references() declares.
        followUp->setBlockId(faction1Won ? kFollowUpFaction1 : kFollowUpFaction4);
        // The due turn is absolute: an election shown on turn 1000 schedules its follow-up for
        // turn 1210.
        followUp->setTurn(currentTurn() + kFollowUpTurns);
        // The model is filled in completely before this call, since the insert works from the
        // values it holds now.
        gamedb::insertGameBlockZone(*db, followUp);
        queueElection(faction1Won);
    } else if (getSceneFlag1() != 0) {
        queueReport();
    } else {
        queueAnnouncement();
    }
}

// One speech serves both winners: lines that depend on the side choose their text by won1, the
// rest are shared. Speaker A holds the whole speech, which is why stageScene sets up just that
// slot and gives it the winner's name and figure.
void KVCinema10001::queueElection(bool won1)
{
    queueText("Citizens of the capital, citizens of the galaxy.", kSpeakerA);
    queueText("Today a new chapter begins for our coalition.", kSpeakerA);
    queueText("The troubles of the previous leadership lie behind us.", kSpeakerA);
    queueText("Our union has never been stronger.", kSpeakerA);
    queueText("The senates have chosen a new leader.", kSpeakerA);
    queueText("I am honoured to have been chosen.", kSpeakerA);
    queueText(won1 ? "I swear to defend this union with justice for every citizen."
                   : "I swear to defend this union with all the strength of our houses.",
              kSpeakerA);
    queueText(won1 ? "Together we will trade our way to a common future."
                   : "Together we will stand, one future under one banner.",
              kSpeakerA);
    // The pause closes the broadcast; from here on the captain and crew comment on it.
    queueText("...", kSpeakerA);
    queueText(won1 ? "So the syndicates won the power play." : "So the great houses won the power play.", kCaptain);
    queueText("For now everyone is cooperating.", kCrew);
    queueText(won1 ? "Whether the coalition becomes the syndicates' tool remains to be seen."
                   : "Whether the coalition becomes the great houses' tool remains to be seen.",
              kCaptain);
    // The same state reads differently by outcome: the schemer misjudged things if faction 1 won,
    // and got what she wanted if faction 4 did.
    if (hasState(kSchemerState10001)) {
        queueText(won1 ? "That noble schemer of the house overplayed her hand."
                       : "That noble schemer of the house played for exactly this outcome.",
                  kCaptain);
    }
    queueText("The former leader has already left the capital.", kCrew);
    queueText("The power struggle is not over.", kCaptain, kNarration);
    queueText("Everyone treads carefully around the new order. An era of dissent has ended.", kCaptain, kNarration);
    queueText(won1 ? "The syndicates' leader has moved into the coalition headquarters on the capital world and will "
                     "meet captains there."
                   : "The great houses' leader has moved into the coalition headquarters on the capital world and "
                     "will meet captains there.",
              kCaptain, kHeading);
    // Tells the player of the influence change that buildScript has already stored before queueing
    // this speech.
    queueText("Influence has shifted among the contacts of the two factions.", kCaptain, kHeading);
}

// Two councillors share this speech as speakers A and B, so stageScene must set up both slots for
// this variant. After the pause the crew weighs the report, and one state decides how far they
// believe it.
void KVCinema10001::queueReport()
{
    queueText("Citizens of the coalition.", kSpeakerA);
    queueText("These are challenging times for our coalition.", kSpeakerA);
    queueText("We must share with you a report on the conduct of our leader.", kSpeakerB);
    queueText("Its facts will shock you.", kSpeakerB);
    queueText("The coalition will release the whole report.", kSpeakerB);
    queueText("The foundations of the coalition stand firm.", kSpeakerB);
    queueText("The coalition has brought peace to our factions.", kSpeakerA);
    queueText("Our leader meant well, but she used any means to get there.", kSpeakerA);
    queueText("Such methods belong to an older war.", kSpeakerA);
    queueText("We are more than that now.", kSpeakerB);
    queueText("It is time for a new chapter.", kSpeakerB);
    queueText("We call on the leader to resign.", kSpeakerA);
    queueText("The senates should help choose a new leader.", kSpeakerA);
    queueText("The coalition was another people's gift. Now the leaders of the houses, clans and syndicates must "
              "protect it.",
              kSpeakerB);
    queueText("...", kSpeakerB);
    queueText("The report came out right after the speech.", kCrew);
    queueText("Just before the riots began.", kCrew);
    // Two accounts that exclude each other, three lines apiece. With the state the crew sees a
    // true core padded with forgeries; without it they take the murder as proven. The lines after
    // the branch must make sense after either.
    if (hasState(kSchemerState10001)) {
        queueText("This report is far more conclusive than the evidence we once handed over.", kCrew);
        queueText("Its core is genuine, but it is padded with fabrications proving she arranged a prince's murder.",
                  kCaptain);
        queueText("The report was tailored to prove a political assassination.", kCaptain);
    } else {
        queueText("The evidence shows the leader paid a member of a feared cult to kill a prince who opposed her.",
                  kCaptain);
        queueText("That cult is the stuff of children's nightmares.", kCrew);
        queueText("The report leaves no doubt that she had the prince murdered.", kCrew);
    }
    queueText("The leader has not stepped down, though the councillors demand it.", kCaptain);
    queueText("They may be right that it would be best for the coalition.", kCaptain);
    queueText("But who would take the power if she abdicated?", kCaptain, kNarration);
    queueText("The two factions lead the two blocs. Their joint speech is no coincidence.", kCaptain, kNarration);
    queueText("A storm is coming.", kCaptain, kNarration);
    queueText("The leader may not hold on for long. A visit to her should not wait.", kCaptain, kHeading);
    queueText("A power struggle between the two factions begins, and only one can be elected. The rumour list tells "
              "of the new era.",
              kCaptain, kHeading);
}

// The leader speaks alone in slot A, then the crew reacts. This is the fallback variant, reached
// when neither the report state nor the election state is set.
void KVCinema10001::queueAnnouncement()
{
    queueText("Citizens of the coalition.", kSpeakerA);
    queueText("The fruits of our common work are there for all to see.", kSpeakerA);
    queueText("The Second Founding forged our coalition.", kSpeakerA);
    queueText("It brought stability and prosperity.", kSpeakerA);
    queueText("We have made great strides in trade and in politics.", kSpeakerA);
    queueText("Now it is time for a new chapter.", kSpeakerA);
    queueText("The first coalition warship has been ordered.", kSpeakerA);
    queueText("Our new forces will protect every one of you, and the shipping lanes.", kSpeakerA);
    queueText("...", kSpeakerA);
    queueText("The announcement spread across the galaxy at once.", kCaptain);
    queueText("Anti-coalition riots are breaking out.", kCrew);
    queueText("Rioters burn her effigies and call her the Iron Arbiter.", kCrew);
    queueText("The rulers and the faction leaders accept the new order.", kCrew);
    // The order matters when both states are set: the buried past wins and the support line is
    // dropped. With neither, the captain merely wonders about the navy.
    if (hasState(kBuriedPastState10001)) {
        queueText("We buried the leader's past for good.", kCaptain);
        queueText("Now we must trust her to keep her word.", kCaptain);
        queueText("She knows she has powerful enemies.", kCrew);
        queueText("So she gathers power and takes full charge.", kCrew);
    } else if (hasState(kSupportedState10001)) {
        queueText("I hope she was right about this defence force.", kCaptain);
        queueText("Those who might have resisted see that it is too late.", kCaptain);
    } else {
        queueText("Why a navy, if there is so much peace?", kCaptain);
    }
    queueText("The leader is again asking captains for help. We could answer.", kCaptain);
    queueText("Coalition warships will appear across the galaxy and over important worlds.", kCaptain, kHeading);
    queueText("Starport construction will bring an economic boom.", kCaptain, kHeading);
    queueText("Anti-coalition riots are to be expected. The rumour list tells of the new era.", kCaptain, kHeading);
    // Tested apart from the chain above. With state 2050 set and 6018 not, the player gets the
    // buried-past lines and this hint as well; once 6018 is set the hint is left out.
    if (!hasState(kSupportedState10001)) {
        queueText("The leader is on the capital world seeking captains as allies, and is in our contact list.",
                  kCaptain);
    }
}

// Sets up title, names and figures for the variant in the flags, then starts the dialogue. A
// refusal from enterSingleBeat leaves the scene untouched, which keeps the figures and the log
// entry from being added again.
void KVCinema10001::stageScene()
{
    if (!enterSingleBeat()) {
        return;
    }
    setStaged(true);
    typeTitle(kPlaza10001, 0, 0.0);
    const int w = layerWidth;
    if (getSceneFlag2() != 0) {
        const bool won1 = getSceneFlag3() != 0;
        // The log text and the figure below both follow won1, taken from the flag buildScript
        // settled, so the logged winner is the one who speaks.
        writeCaptainsLog(won1 ? "The syndicates' candidate was elected leader of the coalition."
                              : "The candidate of the great houses and clans was elected leader of the coalition.",
                         10, currentRegionId());
        addSpeakerName(kSpeakerAName, won1 ? "Councillor Veyra Osk" : "Councillor Dalen Marrow",
                       SGPoint(static_cast<float>(w - 305), 105.0f));
        // Anchor (1, 0) at (w, 0) pins the picture's lower right corner to that of the layer,
        // whatever its width. The name sits 305 in from the right edge, at x 975 on a layer 1280
        // wide.
        addSpeakerFigure(kSpeakerAPortrait, won1 ? kFaction1Figure10001 : kFaction4Figure10001, SGPoint(1.0f, 0.0f),
                         SGPoint(static_cast<float>(w), 0.0f), 20);
    } else if (getSceneFlag1() != 0) {
        addSpeakerName(kSpeakerAName, "Councillor Veyra Osk", SGPoint(static_cast<float>(w - 305), 105.0f));
        // The first councillor's name waits as long as the first line does and then fades in over
        // 1.2 seconds. The lookup by tag can come back empty, hence the check.
        if (sg::SGNode* name = getChildByTag(kSpeakerAName)) {
            name->runAction(sg::SGSequence::create(sg::SGDelayTime::create(kFirstLineDelay), sg::SGFadeIn::create(1.2f)));
        }
        addSpeakerFigure(kSpeakerAPortrait, kFaction1Figure10001, SGPoint(1.0f, 0.0f), SGPoint(static_cast<float>(w), 0.0f),
                         20);
        // Both councillors get the same coordinates and differ by tag, so the tags are what tells
        // their names and figures apart.
        addSpeakerName(kSpeakerBName, "Councillor Dalen Marrow", SGPoint(static_cast<float>(w - 305), 105.0f));
        addSpeakerFigure(kSpeakerBPortrait, kFaction4Figure10001, SGPoint(1.0f, 0.0f), SGPoint(static_cast<float>(w), 0.0f),
                         20);
    } else {
        addSpeakerName(kSpeakerAName, "Arbiter Tamsyrel", SGPoint(static_cast<float>(w / 2), 120.0f));
        addSpeakerFigure(kSpeakerAPortrait, kLeaderFigure10001, SGPoint(1.0f, 0.0f), SGPoint(static_cast<float>(w), 0.0f),
                         20);
    }
    // Shared by the three variants, and placed last so that names and figures exist before the
    // first line is due.
    showFirstLineAfter(kFirstLineDelay);
}
