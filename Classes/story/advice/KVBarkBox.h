#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "base/SGGeometry.h"
#include "hud/KVHudBarkBox.h"
#include "story/cinemas/KVCinemaBase.h"

namespace sg {
class SGLabelBMFont;
namespace extension {
class SGScale9Sprite;
}
}  // namespace sg
class KVMapOverlayDelegate;
class KVRegionMap;

// The officers' box that every map-side screen keeps as a hidden child:
// crew and contact barks queued at the bottom of the screen, and the
// Consult advice, a modal run of dialogue steps (lines paged through the
// cinema's dialogue box) and highlight steps (the screen dimmed around one
// rectangle, which a pulsing frame and a caption explain). It never leaves
// its owner: closing only hides it.
class KVBarkBox : public KVCinemaBase, public KVHudBarkBox {
public:
    // Contexts of the screens that ask for advice.
    enum Context {
        kRegionMap = 1,
        kGalacticMap = 2,
        kOrbit = 3,
        kZone = 4,
        kExplorationDraw = 8,
        kSpyingDraw = 9,
        kBlockadeDraw = 10,
        kPatrolDraw = 11,
        kBlackMarketDraw = 12,
        kShipStatus = 6,
        kContactDetails = 7,
        kDesertion = 13,
        kSalvage = 14,
        kShipCombat = 16,
        kCrewCombat = 17,
    };
    static constexpr int kDialogueStep = 1;
    static constexpr int kHighlightStep = 2;
    // Timings of a bark: fade in, hold, fade out; the next one follows.
    static constexpr float kBarkFade = 0.6f;
    static constexpr float kBarkHold = 4.25f;
    static constexpr float kCrewBarkTurn = 5.25f;
    static constexpr float kContactBarkTurn = 6.45f;
    static constexpr int kHighlightCatcherTag = 4241;

    // Null when the layer cannot be made.
    static KVBarkBox* create(int context, KVMapGameActivity* host);
    // Registers the box as the maker every owner screen uses.
    static void registerMaker();

    KVBarkBox();
    ~KVBarkBox() override;

    bool init(int context, KVMapGameActivity* host) override;
    void buildScript() override;
    void stageScene() override;
    void finishCinema() override;
    void keyBackClicked() override;
    // Shut, the box lets Back through to the screen it stands over.
    bool answersBack() override { return m_boxOpen; }
    // Shut, it takes Space only to page advice: a field under it types on.
    bool coversTyping() const override { return m_boxOpen; }
    void keyReleased(int keyCode) override;

    // ---- Barks ----
    void setOverlayDelegate(KVMapOverlayDelegate* delegate) override { m_overlayDelegate = delegate; }
    KVMapOverlayDelegate* getOverlayDelegate() const { return m_overlayDelegate; }
    void addCrewBark(KVEGameCharacterModel* member, const std::string& text, bool interrupt) override;
    void addContactBark(KVEGameContactModel* contact, const std::string& text, bool interrupt) override;
    void hideBark() override;
    void showBark(const std::string& text, KVEGameCharacterModel* speaker, int flag) override;
    // Shows the first queued bark, or ends the barks when none is left.
    void showNextBark();
    bool isBarkShowing() const { return m_barkShowing; }
    int queuedBarkCount() const { return static_cast<int>(m_barks.size()); }
    // The text of the bark on screen (the last one taken).
    std::string shownBarkText() const;
    sg::SGSprite* getBarkBubble() const { return m_barkBubble; }
    sg::SGSprite* getCrewPortrait() const { return m_crewPortrait; }
    sg::SGSprite* getContactPortrait() const { return m_contactPortrait; }
    sg::SGLabelBMFont* getBarkNameLabel() const { return m_barkNameLabel; }
    sg::SGLabelBMFont* getBarkTextLabel() const { return m_barkTextLabel; }

    // ---- Advice: the script builders ----
    void addDialogLine(int speakerKind, const std::string& text) override;
    void addDialogueStep(int lineCount);
    void addHighlightStep(sg::SGRect rect, const std::string& text);
    // True once per saved game for the topic (a GameState type): the first
    // claim records it in the box and in the save.
    bool claimAdviceTopic(int topic);

    // ---- Advice: the entry point and the scripts ----
    void showAdvice(int context) override;
    // The same with the ship combat script's panel choice (0 otherwise).
    int showAdviceForResult(int context);
    bool isBoxOpen() override { return m_boxOpen; }
    void setOwnerPanelTop(int top) override { m_ownerPanelTop = top; }
    int getOwnerPanelTop() const { return m_ownerPanelTop; }
    int getAdviceContext() const { return m_adviceContext; }
    void setAdviceContext(int context) { m_adviceContext = context; }
    // Empties the lines, the steps and the line pool.
    void clearQueues();
    // Opens the box on its first step when it holds one; false otherwise.
    bool openAdvice();
    void addMoneyAdvice();
    void addRegionMapAdvice();
    void addGalacticMapAdvice();
    void addOrbitAdvice();
    // The script of a landing on which the given number of crew deserted.
    void addDesertionAdvice(int deserted);
    void showDesertionAdvice(int deserted) override;
    // The ship combat script: one topic a press, the orders tab it explains
    // as its result (0 none, 1 Weapons, 2 Talents, 3 Craft).
    int addShipCombatAdvice();
    // The combat screen's Consult: the script run, the tab chosen through
    // selectTab, then the box opened, or closed when nothing is left to say.
    int showCombatAdvice(const std::function<void(int)>& selectTab) override;
    // The five-card draw screens' script (contexts 8 to 12).
    void addCardDrawAdvice();
    // The ship status screen's whole Consult: its topics, the money advice,
    // its own remark, and the box opened.
    void showShipStatusAdvice() override;
    void clearAdvice();
    // The generic remark when nothing new is left to say.
    void addFallbackAdvice();

    // Where the five-card draw screens stand in a w x h window: the row of
    // cards, the risk and reward panel and the talents panel.
    struct CardDrawLayout {
        sg::SGRect cards;
        sg::SGRect riskPanel;
        sg::SGRect talentPanel;
    };
    static CardDrawLayout cardDrawLayout(int w, int h);
    void setHighlightOffset(int x, int y)
    {
        m_highlightOffsetX = x;
        m_highlightOffsetY = y;
    }

    sg::SGArray* getLinePool() const { return m_linePool; }
    int stepCount() const { return static_cast<int>(m_steps.size()); }
    int pooledLineCount() const;
    // The kind of the first waiting step, 0 when none.
    int nextStepKind() const { return m_steps.empty() ? 0 : m_steps.front().kind; }
    // The i-th waiting step: its kind, its rectangle (highlights) and its
    // caption or line count.
    int stepKindAt(int i) const { return m_steps.at(static_cast<size_t>(i)).kind; }
    sg::SGRect stepRectAt(int i) const;
    std::string stepTextAt(int i) const { return m_steps.at(static_cast<size_t>(i)).text; }
    int stepLineCountAt(int i) const { return m_steps.at(static_cast<size_t>(i)).lineCount; }
    sg::SGLayer* getHighlightLayer() const { return m_highlightLayer; }
    sg::extension::SGScale9Sprite* getHighlightFrame() const { return m_highlightFrame; }
    sg::SGLabelBMFont* getHighlightTitle() const { return m_highlightTitle; }
    sg::extension::SGScale9Sprite* getDim(int side) const { return m_dim[side]; }
    // Shows a highlight step's rectangle and caption.
    void showHighlight(sg::SGRect rect, const std::string& text);
    // The four panels that dim a w x h window around the rectangle, each as
    // its position and size: left and right anchored at their bottom right,
    // top and bottom at their bottom left.
    static std::array<sg::SGRect, 4> dimPanels(sg::SGRect rect, int w, int h);
    // Where a caption of that size stands: above a rectangle low in the
    // window, below one reaching high, kept 260 points from the sides.
    static sg::SGPoint captionPosition(sg::SGRect rect, int w, int h, sg::SGSize caption);

private:
    void onSkipAll(sg::SGObject* sender) override;
    void onAdvance(sg::SGObject* sender) override;

    struct Bark {
        int kind = 1;  // 1 crew, 2 contact
        int id = -1;
        std::string name;
        std::string portraitPath;
        std::string text;
    };
    struct Step {
        int kind = kDialogueStep;
        int lineCount = 0;
        std::string text;
        int x = 0, y = 0, width = 0, height = 0;
    };

    void queueBark(Bark bark, bool interrupt);
    void clearShownBark();
    // Writes the remark into the bubble, kept inside it.
    void showBarkText(const std::string& text);
    void fadeBarkNode(sg::SGNode* node);
    KVMapShipSprite* shipFigure();
    sg::SGRect rectOf(int x, int y, int width, int height);

    KVMapOverlayDelegate* m_overlayDelegate = nullptr;
    std::deque<Bark> m_barks;
    std::string m_shownBarkText;
    bool m_barkShowing = false;
    sg::SGSprite* m_barkBubble = nullptr;
    sg::SGSprite* m_crewPortrait = nullptr;
    sg::SGSprite* m_contactPortrait = nullptr;
    sg::SGLabelBMFont* m_barkTextLabel = nullptr;
    sg::SGLabelBMFont* m_barkNameLabel = nullptr;
    bool m_boxOpen = false;
    int m_adviceContext = -1;
    // The crew who deserted on the landing the desertion advice tells of.
    int m_deserted = 1;
    std::map<int, int> m_claimedTopics;
    sg::extension::SGScale9Sprite* m_highlightFrame = nullptr;
    sg::SGLabelBMFont* m_highlightTitle = nullptr;
    sg::extension::SGScale9Sprite* m_highlightTitleBackground = nullptr;
    std::deque<Step> m_steps;
    sg::SGArray* m_linePool = nullptr;  // retained
    sg::SGLayer* m_highlightLayer = nullptr;
    sg::extension::SGScale9Sprite* m_dim[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_highlightOffsetX = 0;
    int m_highlightOffsetY = 0;
    int m_barkTop = 0;
    int m_barkWidth = 0;
    int m_ownerPanelTop = 0;
};
