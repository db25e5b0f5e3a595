#pragma once

#include <string>

#include "base/SGGeometry.h"

namespace sg {
class SGArray;
class SGLabelBMFont;
class SGMenu;
class SGMenuItemSprite;
class SGNode;
class SGSprite;
}  // namespace sg
class CCGInterfaceBuilder;
class KVEGameCharacterModel;

// Who speaks a line: a name, a portrait (null: none could be made), the
// side of the window the speaker stands on, and whether it is the captain,
// whose lines have their own text box and arrow.
struct KVStorySpeaker {
    std::string name;
    sg::SGSprite* portrait = nullptr;
    bool left = false;
    bool captain = false;
};

// The dialogue page stack that the dialogue box and the cinemas share: a
// portrait column on each side with its frame and name, the text of the
// current line beside an arrow (speech) or bubbles (thought) pointing at the
// speaker, and the three previous pages pushed up and dimmed. It builds its
// nodes into the parent it is given; the node tree owns them.
class KVStoryLineView {
public:
    // The skill whose best holder speaks a dialogue line given to the doctor.
    static constexpr int kDoctorSkill = 13;
    static constexpr int kTextTag = 1;
    static constexpr int kBackgroundTag = 2;
    static constexpr int kMaxPages = 4;

    KVStoryLineView() = default;
    ~KVStoryLineView();
    KVStoryLineView(const KVStoryLineView&) = delete;
    KVStoryLineView& operator=(const KVStoryLineView&) = delete;

    // Builds the columns, frames, names, arrow and bubbles into parent (and
    // the arrow and bubbles into arrowParent) for a window of size w x h.
    void build(CCGInterfaceBuilder& kit, sg::SGNode* parent, sg::SGNode* columnParent, int w, int h);
    // Shows one line: font 1 bracketed, 2 thought, any other speech.
    void showLine(CCGInterfaceBuilder& kit, const std::string& text, int font, const KVStorySpeaker& speaker);
    // Hides the right column and the arrow for a cinema's own speakers.
    void hideSpeakers();

    int pageCount() const;
    sg::SGArray* pages() const { return m_pages; }
    sg::SGNode* leftColumn() const { return m_leftFrame; }
    sg::SGNode* rightColumn() const { return m_rightFrame; }
    sg::SGNode* leftPortrait() const { return m_leftPortrait; }
    sg::SGNode* rightPortrait() const { return m_rightPortrait; }
    sg::SGSprite* leftBoxFrame() const { return m_leftBoxFrame; }
    sg::SGSprite* rightBoxFrame() const { return m_rightBoxFrame; }
    sg::SGSprite* leftBackground() const { return m_leftBackground; }
    sg::SGSprite* rightBackground() const { return m_rightBackground; }
    sg::SGLabelBMFont* leftName() const { return m_leftName; }
    sg::SGLabelBMFont* rightName() const { return m_rightName; }
    sg::SGSprite* arrow() const { return m_arrow; }
    sg::SGSprite* bubbles() const { return m_bubbles; }
    bool rightSpeakerActive() const { return m_rightActive; }
    double scale() const { return m_scale; }
    int portraitColumnWidth() const { return m_columnWidth; }
    int textWidth() const { return m_textWidth; }

    // The crew member with the best skill, officers needing more than 3 to
    // be beaten and the captain never chosen; null when none.
    static KVEGameCharacterModel* bestAtSkill(sg::SGArray* crewInOrder, int skill);
    // Writes "Skip All" on the button, fades it in over its bar (added to
    // parent) at the top right of a w x h screen, and returns its menu there,
    // for the caller to give its priority and add. With captionFades the
    // caption on the button fades in with it; otherwise it shows at once.
    static sg::SGMenu* makeSkipAllMenu(sg::SGNode* parent, sg::SGMenuItemSprite* skip, int w, int h,
                                       bool captionFades);
    // The bar drawn under the Skip All button, on the menu's parent.
    static constexpr int kSkipAllBarTag = 9973;
    // How far a speaker who falls silent slides towards the window's edge;
    // the columns stand 10 points in from it, so the shrunken frame slides
    // part-way past the edge.
    static constexpr float kSilentSlide = 20.0f;
    // A speaker's picture read from its file, shown whole (the view scales
    // it with the window); a contact's picture is made the size of the
    // court's portrait window, which the dialogue's frame holds too. Null
    // when the picture cannot be read.
    static sg::SGSprite* createPortrait(const std::string& path);

private:
    void placeRight(sg::SGSprite* portrait, const std::string& name);
    void placeLeft(sg::SGSprite* portrait, const std::string& name);
    // Writes the speaker's name under a portrait in the face it takes, the
    // label made again in it when the face changes.
    void writeName(sg::SGLabelBMFont*& label, const std::string& name);
    void stackPages(int step);
    void dropPage(int index);

    sg::SGNode* m_parent = nullptr;
    sg::SGArray* m_pages = nullptr;  // retained, newest first
    sg::SGNode* m_leftFrame = nullptr;
    sg::SGNode* m_rightFrame = nullptr;
    sg::SGNode* m_leftPortrait = nullptr;
    sg::SGNode* m_rightPortrait = nullptr;
    sg::SGSprite* m_leftBackground = nullptr;
    sg::SGSprite* m_rightBackground = nullptr;
    sg::SGSprite* m_leftBoxFrame = nullptr;
    sg::SGSprite* m_rightBoxFrame = nullptr;
    sg::SGLabelBMFont* m_leftName = nullptr;
    sg::SGLabelBMFont* m_rightName = nullptr;
    sg::SGSprite* m_arrow = nullptr;
    sg::SGSprite* m_bubbles = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_columnWidth = 0;
    int m_textWidth = 0;
    double m_scale = 1.0;
    bool m_rightActive = false;
};
