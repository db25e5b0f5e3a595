#pragma once

#include <string>

#include "base/SGGeometry.h"
#include "nodes/SGNode.h"

namespace sg {
class SGLabelBMFont;
}

// The framed pop-up box that explains a thing while the pointer rests on it:
// a title with an optional corner text at the right of its row, a wrapped
// body and an optional footnote. It holds only its texts until first shown
// and builds its frame and labels then; later showings only give the frame
// the box's current anchor point, so that whoever shows it decides on which
// side of its position it hangs. The builders lay out the sections of the
// specialised boxes.
class KVHover : public sg::SGNode {
public:
    static constexpr int kTitleTag = 2000;
    static constexpr int kBodyTag = 2001;
    static constexpr int kCornerTag = 2002;
    static constexpr int kFootnoteTag = 2003;
    static constexpr float kBodyWidth = 530.0f;

    KVHover() = default;
    ~KVHover() override = default;

    // Autoreleased and hidden; null when init fails.
    static KVHover* create(int hoverTag, const std::string& title, const std::string& body,
                           const std::string& cornerText, const std::string& footnote);

    void setVisible(bool visible) override;

    virtual bool initWithTexts(const std::string& title, const std::string& body, const std::string& cornerText,
                               const std::string& footnote);
    virtual bool isBuilt() { return built; }
    virtual void setBuilt(bool value) { built = value; }
    virtual int getIntA() { return intA; }
    virtual void setIntA(int value) { intA = value; }
    virtual int getIntB() { return intB; }
    virtual void setIntB(int value) { intB = value; }
    virtual int getIntC() { return intC; }
    virtual void setIntC(int value) { intC = value; }
    virtual std::string getTitle() { return title; }
    virtual void setTitle(std::string text) { title = std::move(text); }
    virtual std::string getBody() { return body; }
    virtual void setBody(std::string text) { body = std::move(text); }
    virtual std::string getFootnote() { return footnote; }
    virtual void setFootnote(std::string text) { footnote = std::move(text); }
    virtual std::string getCornerText() { return cornerText; }
    virtual void setCornerText(std::string text) { cornerText = std::move(text); }
    virtual int getHoverTag() { return hoverTag; }
    virtual void setHoverTag(int tag) { hoverTag = tag; }

    virtual sg::SGNode* createTextArea(const std::string& text, float width, int tag, const char* font,
                                       int backgroundIndex, const std::string& iconFrameName);
    virtual sg::SGLabelBMFont* createTextLabel(const std::string& text, float width, int tag, const char* font);
    virtual sg::SGNode* createIconLine(const std::string& text, int tag, const std::string& iconFrameName, float x,
                                       float y, bool white, float scale);
    virtual sg::SGNode* createProgressRow(const std::string& text, int tag, const std::string& iconFrameName,
                                          float value, float maximum, bool gold, int width, bool showCount);
    virtual sg::SGLabelBMFont* addProgressBar(const std::string& text, int tag, const std::string& iconFrameName,
                                              float value, float maximum, bool gold, sg::SGNode* parent,
                                              sg::SGPoint position, int width, bool showCount, bool showHead);

protected:
    // Sets the node's flag alone, for subclasses that build their own content.
    void setNodeVisible(bool visible) { SGNode::setVisible(visible); }

    bool built = false;
    int intA = 0;
    int intB = 0;
    int intC = 0;
    std::string title;
    std::string body;
    std::string footnote;
    std::string cornerText;
    int hoverTag = -1;

private:
    void build();
};
