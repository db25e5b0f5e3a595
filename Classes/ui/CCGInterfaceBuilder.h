#pragma once

#include <string>

#include "ui/KVEInterfaceBuilder.h"

namespace sg {
class SGSize;
namespace extension {
class SGScrollView;
class SGTableView;
class SGTableViewDataSource;
class SGTableViewDelegate;
}  // namespace extension
}  // namespace sg
class KVHover;

// The game's widget factory, mixed into every screen beside its node base:
// labels in the game's bitmap fonts, framed text blocks, caption and value
// rows, row backgrounds and windows, buttons with hover boxes and screen
// furniture. It keeps no state; everything it makes is handed back
// autoreleased or added to the parent it is given.
class CCGInterfaceBuilder : public KVEInterfaceBuilder {
public:
    static constexpr const char* kBodyFont = "fonts/kv2_font_body.fnt";
    static constexpr const char* kTitleFont = "fonts/font_kv2_modal_title.fnt";
    static constexpr const char* kNumbersFont = "fonts/font_kv2_numbers_bold.fnt";
    static constexpr const char* kItalicFont = "fonts/kv2_font_body_italics.fnt";
    static constexpr const char* kSmallGoldFont = "fonts/font_kv2_body_small_gold.fnt";
    static constexpr const char* kRedFont = "fonts/font_body_red.fnt";
    static constexpr const char* kSmallWhiteFont = "fonts/kv2_body_small_white.fnt";
    static constexpr const char* kSmallBlueFont = "fonts/kv2_body_small_blue.fnt";
    static constexpr const char* kOptionTitleFont = "fonts/font_kv2_table4_title.fnt";
    static constexpr const char* kYellowFont = "fonts/kv2_body_yellow.fnt";

    ~CCGInterfaceBuilder() override = default;

    // Plain label factories: forms without a width make one line.
    sg::SGLabelBMFont* createBodyLabel(const char* text, int tag) override;
    sg::SGLabelBMFont* createBodyLabelWithWidth(const char* text, float width, int tag) override;
    sg::SGLabelBMFont* createTitleLabel(const char* text, int tag) override;
    sg::SGLabelBMFont* createTitleLabelWithWidth(const char* text, float width, int tag) override;
    sg::SGLabelBMFont* createBodyLabel(const char* text, float width, int tag)
    {
        return createBodyLabelWithWidth(text, width, tag);
    }
    sg::SGLabelBMFont* createTitleLabel(const char* text, float width, int tag)
    {
        return createTitleLabelWithWidth(text, width, tag);
    }

    // Text blocks and caption/value rows.
    virtual sg::SGNode* createTextBlockWithIcons(const char* text, float width, int tag, const char* font,
                                                 int frameIndex, const std::string& firstIcon,
                                                 const std::string& secondIcon);
    virtual sg::SGNode* createTextBlock(const char* text, float width, int tag, const char* font, int frameIndex,
                                        const std::string& icon);
    virtual sg::SGNode* createCaptionValueRow(const char* caption, const char* value, float width, int tag,
                                              int frameIndex);
    virtual void updateCaptionValueRow(sg::SGNode* row, const char* caption, const char* value);

    virtual sg::SGLabelBMFont* createNumbersLabel(const char* text, int tag);
    virtual sg::SGLabelBMFont* createItalicLabel(const char* text, int tag);
    virtual sg::SGLabelBMFont* createItalicLabel(const char* text, float width, int tag);
    virtual sg::SGLabelBMFont* createGoldLabel(const char* text, int tag);
    virtual sg::SGLabelBMFont* createGoldLabel(const char* text, float width, int tag);
    virtual sg::SGLabelBMFont* createRedLabel(const char* text, float width, int tag);
    virtual sg::SGLabelBMFont* createRedLabel(const char* text, int tag);
    // Placing factories: a tag other than -1 first removes the parent's child
    // of that tag, so calling again replaces instead of stacking.
    virtual sg::SGLabelBMFont* addTitleLabel(const char* text, int tag, sg::SGNode* parent, sg::SGPoint position);
    virtual sg::SGLabelBMFont* addBodyLabel(const char* text, int tag, sg::SGNode* parent, sg::SGPoint position);
    virtual sg::SGLabelBMFont* addWrappedBodyLabel(const char* text, int tag, sg::SGNode* parent,
                                                   sg::SGPoint position, float width);
    virtual sg::SGLabelBMFont* addGoldLabel(const char* text, int tag, sg::SGNode* parent, sg::SGPoint position);
    virtual sg::SGLabelBMFont* addWrappedGoldLabel(const char* text, int tag, sg::SGNode* parent,
                                                   sg::SGPoint position, float width);
    virtual sg::SGLabelBMFont* addScaledCentredLabel(const char* text, int tag, sg::SGNode* parent,
                                                     sg::SGPoint position, float scale);
    virtual sg::SGLabelBMFont* addCentredLabel(const char* text, int tag, sg::SGNode* parent, sg::SGPoint position);
    virtual sg::SGNode* createCentredLabelBlock(const char* text, int tag, const char* font, int width);

private:
    sg::SGLabelBMFont* placeLabel(const char* text, int tag, sg::SGNode* parent, sg::SGPoint position,
                                  float width, const char* font, sg::SGPoint anchor, float scale, int zOrder);
};
