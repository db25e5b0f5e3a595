#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "base/SGInteger.h"
#include "cards/KVCardDraw.h"
#include "cards/KVCardLayout.h"
#include "cards/KVSkillSave.h"
#include "cards/KVStatusOverlays.h"
#include "host/KVMapOverlayDelegate.h"
#include "ui/KVEGridView.h"
#include "ui/KVLayer.h"
#include "host/KVMapGameActivity.h"
#include "rules/KVRandom.h"

namespace sg {
class SGArray;
class SGGLProgram;
class SGInteger;
class SGLabelBMFont;
class SGMenu;
class SGSprite;
}  // namespace sg
class KVECharacterRankModel;
class KVEExplorerResultModel;
class KVEMapPlanetModel;
class KVETalentModel;
class KVHudBarkBox;
class KVRegionMapHudEverywhere;

// The frame of the five-card draw screens (surface expedition, black-market
// access, orbital operations): a dealt hand of five cards across the top,
// the screen's factors in the left panel, the crew's talents that can act on
// the cards in a grid on the right, the result lines of the drawn card, the
// map HUD with its status overlays and hotkeys, the officers' box and the
// buttons Draw Card, Repeat, Start Fight and Mission Success. What the cards
// are, how a hand is dealt and kept and what a card does belong to the
// screen built on it, through the hooks below.
class KVZoneBaseRoller : public KVLayer,
                         public KVMapGameActivity,
                         public KVEGridViewDataSource,
                         public KVEGridViewDelegate,
                         public KVMapOverlayDelegate {
public:
    // Tags and depths of the frame's parts.
    static constexpr int kLeftPanelTag = 2001;
    static constexpr int kRightPanelTag = 2002;
    static constexpr int kCentreBoxTag = 2003;
    static constexpr int kSelectorTag = 100;
    static constexpr int kColourArtTag = 100;
    static constexpr int kGreyArtTag = 101;
    static constexpr int kResultScrollTag = 102;
    // The page keys and the wheel move the factors or the result this far.
    static constexpr float kPageStep = 100.0f;
    static constexpr int kPageUpKey = 33;
    static constexpr int kPageDownKey = 34;
    static constexpr int kCountTag = 301;
    static constexpr int kPanelCatcherTag = 601;
    static constexpr int kOverlayTag = 9992;
    static constexpr int kOverlayZ = 1000;
    static constexpr int kCardZ = 22;
    static constexpr int kContentZ = 25;
    static constexpr int kOverlayLayerZ = 102;
    static constexpr int kTalentPanelZ = 30;
    // Sounds.
    static constexpr int kClickSound = 1;
    static constexpr int kDeselectSound = 20;
    static constexpr int kRefusalSound = 24;
    static constexpr int kDrawSound = 27;
    // Hotkey actions.
    static constexpr int kActionKey = 6001;
    static constexpr int kMissionsKey = 6002;
    static constexpr int kPoliticsKey = 6003;
    static constexpr int kContactsKey = 6004;
    static constexpr int kRumorsKey = 6005;
    static constexpr int kAtlasKey = 6006;
    static constexpr int kGalacticMapKey = 6007;
    static constexpr int kCrewKey = 6008;
    static constexpr int kCargoKey = 6009;
    static constexpr int kShipStatusKey = 6011;
    static constexpr int kRootKey = 6044;
    KVZoneBaseRoller();
    ~KVZoneBaseRoller() override;

    // Builds the frame; the screen calls it once from its own set-up, after
    // borrowing the region map's handles and setting hudContext. The HUD
    // header shows the danger and the captain's reputation with the faction,
    // under its banner, for as long as the screen stands.
    virtual bool init(const std::string& title, const std::string& noTalentText, const std::string& drawCaptionBase,
                      int danger, int factionId);

    // One result line: an icon (at most 50 points wide) and a wrapped label.
    void addResultLine(const std::string& text, const std::string& icon, const std::string& font);
    // Lays the record's card face down at position 1..5 and turns it over,
    // in place of whatever card stood there.
    virtual void drawCard(int position, KVEExplorerResultModel* record);
    // Draws every card record of the hand at its position.
    void drawHand();
    // A new hand: the ids of rollCardDraw in random places, for positions
    // 1..5 in order (at most five).
    std::vector<int> dealNewHand();

    // ---- The hooks of the screens built on the frame ----
    // The five card ids of a new hand, as integer objects.
    virtual sg::SGArray* rollCardDraw() = 0;
    // One reward (risk) card id of the odds; rewrites its odds line.
    virtual sg::SGInteger* rollRewardCard() = 0;
    virtual sg::SGInteger* rollRiskCard() = 0;
    virtual void toggleInfoNode(sg::SGObject* sender);
    // The face of a card id at hand position 1..5.
    virtual KVEExplorerResultModel* cardForId(int cardId, int position) = 0;

    // ---- The drawn card's result ----
    // The other cards fade, the drawn one moves to the first place with its
    // sound, the result lines come in one by one under their frame, then the
    // way on is offered and afterCardShown runs; the card-speed option of
    // the map takes the short timings.
    void showResolvedCard(int position, KVEExplorerResultModel* card);
    // Run once the result is on show.
    virtual void afterCardShown() {}
    // The faction whose standing the story a card found is tested and
    // played with.
    virtual int storyFactionId() = 0;
    // A card that could not be played was undone: its lines are dropped,
    // Draw Card is offered again and the officer says why.
    void cardWasUndone(const std::string& reason);
    // The same for a card whose step the save or another file refused: the
    // refusal is told once, with its reason, in a box.
    void cardWasUndone(const std::string& what, const std::exception& failure);
    // The step of playTalentStep on the save; true when it stood.
    bool runTalentStep(KVETalentModel* talent, const std::function<void()>& play);
    // The node of the result lines (null before a card is shown).
    sg::SGNode* getResultNode() const { return resultNode; }

    // ---- Card layout ----
    void computeLayout();
    sg::SGPoint cardPosition(int index) const;
    void playFlipSound(sg::SGNode* sender, void* number);

    // ---- Skill save and standing ----
    // A skill test of the crew: two result lines; true when passed by the
    // dice or by a ready talent of the skill, which is then used.
    bool rollSkillSave(int skill, int attribute, int extraOpposition);
    // Takes the loss from the standing, saves it and writes its one line.
    void addStandingLossLines(KVECharacterRankModel* rank, int repLoss, bool withRep);

    // ---- Talent grid ----
    // The talents the grid offers, one per type, with how many ready copies
    // the crew holds and whether one of them can act here.
    void setTalents(sg::SGArray* talents, const std::vector<int>& counts, const std::vector<bool>& ready);
    sg::SGNode* gridCellForItem(sg::extension::SGTableView* table, int itemIndex, sg::SGNode* existing) override;
    void gridItemHoverBegan(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell, int itemIndex,
                            const sg::SGPoint& location) override;
    void gridHoverEnded(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell) override;
    void clearTalentSelection();
    void highlightRiskCards(bool show);
    sg::SGNode* buildTalentPanel(KVETalentModel* talent);
    // The officers' box says the line, spoken by a random officer.
    void showBark(const std::string& text);

    void overlayDidClose() override;
    void showPoint(sg::SGPoint, int) override {}
    void overlayRefresh() override;
    void keyBackClicked() override;
    void keyReleased(int keyCode) override;
    // The page keys and the wheel scroll the screen's scroll view 100 points;
    // false for any other key.
    bool scrollByPage(int keyCode);
    void onEnterTransitionDidFinish() override;
    // The grid scrolls on its own; the frame has nothing to follow.
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}

    // ---- Fields ----
    KVRegionMapHudEverywhere* getHud() const { return hud; }
    KVHudBarkBox* getBarkBox() const { return barkBox; }
    sg::SGNode* getContentLayer() const { return contentLayer; }
    sg::SGNode* getOverlayLayer() const { return overlayLayer; }
    sg::SGNode* getInfoNode() const { return infoNode; }
    void setInfoNode(sg::SGNode* node) { infoNode = node; }
    sg::SGLabelBMFont* getNoTalentLabel() const { return noTalentLabel; }
    int getRemovedCardPosition() const { return removedCardPosition; }
    void setRemovedCardPosition(int value) { removedCardPosition = value; }
    int getHudContext() const { return hudContext; }
    void setHudContext(int value) { hudContext = value; }
    const std::string& getCardHeaderArt() const { return cardHeaderArt; }
    void setCardHeaderArt(const std::string& art) { cardHeaderArt = art; }
    const KVCardLayout& getLayout() const { return layout; }
    sg::SGArray* getResultIcons() const { return resultIcons; }
    sg::SGArray* getResultLabels() const { return resultLabels; }
    int getScreenMode() const { return screenMode; }
    void setScreenMode(int value) { screenMode = value; }
    int getOperationContext() const { return operationContext; }
    void setOperationContext(int value) { operationContext = value; }
    bool getMissionStepWaiting() const { return missionStepWaiting; }
    void setMissionStepWaiting(bool value) { missionStepWaiting = value; }
    int getPendingCombatId() const { return pendingCombatId; }
    void setPendingCombatId(int value) { pendingCombatId = value; }
    int getMissionStepId() const { return missionStepId; }
    void setMissionStepId(int value) { missionStepId = value; }
    int getMissionCardChance() const { return missionCardChance; }
    void setMissionCardChance(int value) { missionCardChance = value; }
    int getWaitingMissionStepId() const { return waitingMissionStepId; }
    void setWaitingMissionStepId(int value) { waitingMissionStepId = value; }
    int getBannerFactionId() const { return bannerFactionId; }
    void setBannerFactionId(int value) { bannerFactionId = value; }
    int getPendingBlockId() const { return pendingBlockId; }
    // The story block the card settled, played once its result is shown:
    // kept due in the save, in the card's step, with the faction whose
    // standing it plays with, until the block's own step plays it, so that a
    // game made again before then plays it on the map as this screen would.
    void setPendingBlockId(int value);
    sg::SGArray* getCardHand() const { return cardHand; }
    void setCardHand(sg::SGArray* hand);
    KVETalentModel* getSelectedTalent() const { return selectedTalent; }
    void setSelectedTalent(KVETalentModel* talent);
    sg::SGArray* getTalentList() const { return talentList; }
    int getTalentCount() const { return talentCount; }
    bool isTalentReady(int index) const;
    int talentCopies(int index) const;
    bool isOverlayOpen() const { return overlayOpen; }
    bool isCardDrawn() const { return cardDrawn; }
    void setCardDrawn(bool value) { cardDrawn = value; }
    bool isProceedStarted() const { return proceedStarted; }
    void setProceedStarted(bool value) { proceedStarted = value; }
    KVEGridView* getTalentGrid() const { return talentGrid; }
    int getSelectedTalentIndex() const { return selectedTalentIndex; }
    sg::SGNode* getTalentPanel() const { return talentPanel; }
    sg::SGLabelBMFont* getRiskOddsLabel() const { return riskOddsLabel; }
    void setRiskOddsLabel(sg::SGLabelBMFont* label) { riskOddsLabel = label; }
    sg::SGLabelBMFont* getRewardOddsLabel() const { return rewardOddsLabel; }
    void setRewardOddsLabel(sg::SGLabelBMFont* label) { rewardOddsLabel = label; }
    sg::SGNode* getFactorLayer() const { return factorLayer; }
    void setFactorLayer(sg::SGNode* layer) { factorLayer = layer; }
    sg::SGMenu* getDrawCardMenu() const { return drawCardMenu; }
    sg::SGMenu* getRepeatMenu() const { return repeatMenu; }
    sg::SGMenu* getStartFightMenu() const { return startFightMenu; }
    sg::SGMenu* getMissionSuccessMenu() const { return missionSuccessMenu; }
    // The last line the officers' box was asked to say.
    const std::string& lastBark() const { return spokenLine; }

protected:
    // The bodies of the frame's own buttons, for the screens built on it:
    // Draw Card plays one card of the hand; Repeat, Start Fight and Mission
    // Success are the way on after a draw; a card touched lets a selected
    // talent act on it.
    virtual void resolveCard(sg::SGObject* sender) = 0;
    virtual void proceedAfterDraw(sg::SGObject* sender) = 0;
    virtual void useTalentOnCard(sg::SGObject* sender) = 0;

    // Fades in the one way on after a draw: Start Fight with a pending
    // combat, else Mission Success with a mission step, else Repeat.
    void offerWayOn();
    // Once the save was written: a mission step this screen waits on that the
    // save no longer holds (abandoned from a list laid over the screen) waits
    // no more, and the Missions button loses its mark.
    void followWaitingMissionStep();
    // The running turn of the game.
    int currentTurn();
    // One factor of a screen's side panel: its icon beside its text, centred
    // on the point.
    static sg::SGNode* factorIconLabel(const std::string& icon, const std::string& text, sg::SGPoint at);
    // Offers in the grid the crew's ready talents of the action, one per
    // talent type (the last read), those `keep` refuses left out, ordered by
    // result type and then by talent type from the highest.
    void offerTalentsOfAction(int actionType, const std::function<bool(KVETalentModel*)>& keep);
    // How long one result line takes to fade in.
    virtual float resultLineFade(const KVCardResultTiming& timing) const { return timing.lineStep; }
    // The card ids of the hand on show, 0 for a position without a card.
    std::vector<int> handCardIds() const;

    // ---- The hand flow of the screens built on the frame ----
    // The first steps of a screen's set-up on the region map: an empty hand,
    // the layer's size and the map's handles and databases. The layer's size.
    sg::SGSize startOnMap(KVRegionMap* map);
    // The screen's factors, a column of rows, scrolled in the left panel
    // whose width less `insetsAcross` insets it takes.
    void placeFactorColumn(sg::SGNode* column, float insetsAcross);
    // The odds line a draw writes, blank until then, added to a factor
    // block and centred across the block's width at its foot.
    sg::SGLabelBMFont* addOddsLine(sg::SGNode* block);
    // A row of the factor column holding only an odds line: the column sets
    // each row at its left edge, so the line stands centred in a row as wide
    // as the panel. The line goes to `line`.
    sg::SGNode* oddsLineRow(float width, sg::SGLabelBMFont*& line);
    // Refuses with an officer's line and the refusal sound; input back on.
    void refuse(const std::string& text);
    // Draw Card: input off, or false (input back on) when a card is drawn
    // already or the way on taken.
    bool beginDraw();
    // The drawn card's sounds, the hand marked drawn, Draw Card hidden.
    void markCardDrawn();
    // The card a touched card button shows, when a talent is selected and
    // the card is a risk card of a hand not yet drawn from; else null.
    // `position` is the touched position.
    KVEExplorerResultModel* talentTargetCard(sg::SGObject* sender, int& position);
    // The face of the card at the position turns away and fades out.
    void foldCard(int position);
    // The HUD after a card's result: header, warnings, footer and status
    // line, with the card's effects on hull, tanks and captain; with
    // The crew button shows whether someone can take a level.
    void refreshHudAfterCard();
    // Plays the story block the card queued, if any, against the standing
    // of the faction kept with it; `failure` is logged with its number when
    // it cannot be played here.
    void playQueuedBlock(const char* failure);

    // The card ids of a stored hand row by position.
    template <class Hand>
    static carddraw::HandIds storedHandIds(const Hand* hand)
    {
        carddraw::HandIds ids{};
        for (int slot = 1; slot <= 5; ++slot) {
            ids[static_cast<std::size_t>(slot - 1)] = hand != nullptr ? hand->slotId(slot) : 0;
        }
        return ids;
    }
    // A new hand into the row: it expires after `lifeTurns` turns and up to
    // `lifeSpread` more from `turn`.
    template <class Hand>
    void dealInto(Hand* hand, int turn, int lifeTurns, int lifeSpread)
    {
        hand->setTurnExpires(turn + lifeTurns + randomBelow(lifeSpread));
        const std::vector<int> dealt = dealNewHand();
        for (std::size_t i = 0; i < dealt.size(); ++i) {
            hand->setSlotId(static_cast<int>(i) + 1, dealt[i]);
        }
    }
    // A stored hand follows the mission step: without a waiting step its
    // first mission card becomes a reward card; with one and no mission
    // card, a random position takes it.
    template <class Hand>
    void keepMissionCard(Hand* hand, int missionCardId)
    {
        bool holdsMission = false;
        for (int slot = 1; slot <= 5; ++slot) {
            holdsMission = holdsMission || hand->slotId(slot) == missionCardId;
        }
        if (!missionStepWaiting && holdsMission) {
            for (int slot = 1; slot <= 5; ++slot) {
                if (hand->slotId(slot) == missionCardId) {
                    hand->setSlotId(slot, rollRewardCard()->getValue());
                    break;
                }
            }
        } else if (missionStepWaiting && !holdsMission) {
            hand->setSlotId(randomBelow(5) + 1, missionCardId);
        }
    }
    // The row's cards become the hand on show.
    template <class Hand>
    void showStoredHand(Hand* hand);
    // A talent's card at the position of the row: its face is turned over
    // in place of the old one, or, for the empty card, the old one folds
    // away. True when it folded.
    template <class Hand>
    bool replaceHandCard(Hand* hand, int position, int newCard, int emptyCard)
    {
        hand->setSlotId(position, newCard);
        KVEExplorerResultModel* record = cardForId(newCard, position);
        replaceShownCard(position, record);
        if (newCard == emptyCard) {
            foldCard(position);
            return true;
        }
        drawCard(position, record);
        return false;
    }
    // Plays the talent on a card: its use and play() (the card changed, then
    // drawn) are one step of the save. When no card ends up drawn (the save
    // refused the draw, or the talent's own write), the talent's use is
    // undone with it and the hand, held and shown, is as it was dealt.
    template <class Hand>
    void playTalentStep(Hand* hand, KVETalentModel* talent, const std::function<void()>& play)
    {
        std::array<int, 5> dealt{};
        for (int slot = 1; slot <= 5; ++slot) {
            dealt[static_cast<std::size_t>(slot - 1)] = hand->slotId(slot);
        }
        if (runTalentStep(talent, play)) {
            return;
        }
        for (int slot = 1; slot <= 5; ++slot) {
            const int card = dealt[static_cast<std::size_t>(slot - 1)];
            if (hand->slotId(slot) == card) {
                continue;
            }
            hand->setSlotId(slot, card);
            KVEExplorerResultModel* record = cardForId(card, slot);
            replaceShownCard(slot, record);
            drawCard(slot, record);
        }
    }

    KVRegionMapHudEverywhere* hud = nullptr;
    KVHudBarkBox* barkBox = nullptr;
    sg::SGNode* headerNode = nullptr;
    sg::SGNode* contentLayer = nullptr;
    sg::SGNode* overlayLayer = nullptr;
    sg::SGNode* infoNode = nullptr;
    sg::SGLabelBMFont* noTalentLabel = nullptr;
    int removedCardPosition = -1;
    int hudContext = 0;
    std::string cardHeaderArt;
    KVCardLayout layout;
    sg::SGArray* resultIcons = nullptr;   // retained
    sg::SGArray* resultLabels = nullptr;  // retained
    int screenMode = 0;
    int operationContext = -1;
    bool missionStepWaiting = false;
    int pendingCombatId = -1;
    int missionStepId = -1;
    int missionCardChance = 0;
    int waitingMissionStepId = -1;
    int bannerFactionId = 0;
    int pendingBlockId = 0;
    // The save's row that keeps it due, and the faction kept with it.
    int pendingBlockDue = 0;
    int pendingBlockFaction = 0;
    sg::SGArray* cardHand = nullptr;           // retained
    KVETalentModel* selectedTalent = nullptr;  // retained
    sg::SGArray* talentList = nullptr;         // retained
    std::vector<int> talentCounts;
    std::vector<bool> talentReady;
    bool overlayOpen = false;
    sg::SGNode* talentPanel = nullptr;
    bool cardDrawn = false;
    bool proceedStarted = false;
    KVEGridView* talentGrid = nullptr;
    int talentGridTop = 0;
    int talentCount = 0;
    int selectedTalentIndex = -1;
    sg::SGLabelBMFont* riskOddsLabel = nullptr;
    sg::SGLabelBMFont* rewardOddsLabel = nullptr;
    sg::SGNode* factorLayer = nullptr;
    sg::SGMenu* drawCardMenu = nullptr;
    sg::SGMenu* repeatMenu = nullptr;
    sg::SGMenu* missionSuccessMenu = nullptr;
    sg::SGMenu* startFightMenu = nullptr;
    sg::SGNode* overlayNode = nullptr;
    std::string spokenLine;
    sg::SGNode* resultNode = nullptr;
    int resultSound = 75;

private:
    void gridItemTouched(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                         int itemIndex) override;
    void gridItemRightClicked(sg::extension::SGTableView* table, sg::extension::SGTableViewCell* cell,
                              int itemIndex) override;
    void onTalentInfo(sg::SGObject* sender);
    void closeTalentPanel(sg::SGObject* sender);
    // ---- HUD, overlays and keys ----
    void onMissionsButton(sg::SGObject* sender);
    void onPoliticsButton(sg::SGObject* sender);
    void onRumorsButton(sg::SGObject* sender);
    void onContactsButton(sg::SGObject* sender);
    void onAtlasButton(sg::SGObject* sender);
    void onGalacticMapButton(sg::SGObject* sender);
    void onCrewButton(sg::SGObject* sender);
    void onConsultButton(sg::SGObject* sender);

    // The lines and the pending rows of a card undone go; Draw Card comes
    // back.
    void dropUndoneCard();
    // Puts the card records into the hand on show.
    void showCards(const std::vector<KVEExplorerResultModel*>& cards);
    void replaceShownCard(int position, KVEExplorerResultModel* record);
    void playResultSound();
    void onCardTouched(sg::SGObject* sender);
    void onDrawCardButton(sg::SGObject* sender);
    void onWayOnButton(sg::SGObject* sender);
    void openStatusList(statusoverlay::List list);
    sg::SGMenu* buildActionButton(const char* title, const char* body, const std::string& captionBase, int zOrder,
                                  bool shown);
    void showTalentPanelModal(KVETalentModel* talent, sg::SGPoint at);
};

template <class Hand>
void KVZoneBaseRoller::showStoredHand(Hand* hand)
{
    std::vector<KVEExplorerResultModel*> cards;
    for (int slot = 1; slot <= 5; ++slot) {
        cards.push_back(cardForId(hand->slotId(slot), slot));
    }
    showCards(cards);
}
