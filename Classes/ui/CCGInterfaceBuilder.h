#pragma once

#include <functional>
#include <string>

#include "ui/KVEInterfaceBuilder.h"

namespace sg {
class SGSprite;
namespace extension {
class SGControlSlider;
class SGScale9Sprite;
class SGScrollView;
class SGTableView;
class SGTableViewDataSource;
class SGTableViewDelegate;
}  // namespace extension
}  // namespace sg
class KVEGridView;
class KVEGridViewDataSource;
class KVEGridViewDelegate;
class KVECheckbox;
class KVHover;
class KV2HoverLayer;
class KVMapShipSprite;
class CCGDataDb;
class KVETalentModel;
class KVEEffectModel;
class KVEGameCharacterTraitModel;
class KVEWeaponModel;
class KVEArmorModel;
class KVEGearModel;
class KV2GameDataModel;
class KVEGameCharacterModel;
class KVEShipEffectModel;
class KVEShipEngineModel;
class KVEShipDeckCompartmentModel;
class KVESmallCraftModel;
class KVEGameSmallCraftModel;
class KVRegionMap;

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
    // The table and grid windows' title box and title label, found again by
    // the screens that stand their own controls beside them.
    static constexpr int kWindowTitleBoxTag = 662211;
    static constexpr int kWindowTitleTag = 662212;
    // The banners addMenuBorders lays along the window's foot and head.
    static constexpr int kMenuBottomBorderTag = 662213;
    static constexpr int kMenuTopBorderTag = 662214;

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

    // Text blocks and caption/value rows. Their frames reach this far past
    // the width they are given, so a column laid out in a view gives its
    // blocks the view's width less that and a border's width more, or their
    // right edges are cut off (at the smallest window too).
    static constexpr float kBlockFrameReach = 20.0f;
    static constexpr float kBlockBorderClear = 4.0f;
    static float blockWidthIn(float viewWidth) { return viewWidth - kBlockFrameReach - kBlockBorderClear; }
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

    // Faction banners: a pair with the versus mark between them (tags 14511,
    // 14512, 14513 in the parent; with a hover layer each banner explains its
    // faction), a half-size banner and the frame strip under a node.
    virtual void addVersusBanners(sg::SGNode* parent, sg::SGPoint position, int factionA, int factionB, bool visible,
                                  KV2HoverLayer* hoverLayer, sg::SGObject* hoverSourceA, sg::SGObject* hoverSourceB,
                                  KVRegionMap* hoverArgument);
    virtual sg::SGSprite* createFactionBanner(int faction, bool withFrame);
    virtual void addBottomFrame(sg::SGNode* node);

    // Gauges: a value against a maximum with stretchable fills, an overflow
    // drawn over the fill for values above the maximum, a head mark at the
    // fill's end and, in the captioned form, a caption and a percentage.
    // Styles 0 blue, 1 gold, 2 hull, 3 morale, 4 and 5 the map HUD's green
    // and red.
    virtual sg::SGLabelBMFont* addProgressBar(const char* caption, int tag, const char* iconName, float value,
                                              float maximum, bool gold, sg::SGNode* parent, sg::SGPoint position,
                                              int width, bool showNumbers, bool showHead);
    virtual sg::extension::SGScale9Sprite* createProgressBar(float value, float maximum, int style, int length,
                                                             bool showOverflow, bool showHead);
    virtual sg::extension::SGScale9Sprite* createSlimBar(float value, float maximum, int style, int length,
                                                         bool showOverflow);
    // Resizes a bar of createProgressBar with the same style and length; an
    // animated change flashes the part gained or lost.
    virtual void updateProgressBar(sg::extension::SGScale9Sprite* bar, float value, float maximum, int style,
                                   int length, bool showOverflow, bool showHead, bool animate, int change);
    virtual sg::SGNode* createProgressBarNode(const char* caption, int tag, const char* iconName, float value,
                                              float maximum, bool gold, int width, bool showNumbers);
    virtual void addVerticalHudBar(const char* caption, int tag, float value, float maximum, bool heat,
                                   sg::SGNode* parent, sg::SGPoint position, int height, bool showNumbers);
    virtual sg::SGNode* createIconText(const char* text, int tag, const char* iconName, sg::SGPoint position,
                                       int white, float iconScale);
    virtual void addIconText(const char* text, int tag, const char* iconName, sg::SGNode* parent,
                             sg::SGPoint position, int white, float iconScale);
    // An icon line (createIconText's, in the small blue text) standing on a
    // card's foot: its foot 4 points above the card's, at x by the anchor's
    // x (0 its left end, 0.5 its middle). A line stood by its middle there
    // would hang half over the border with the card below.
    sg::SGNode* addCardFootLine(sg::SGNode* card, const char* text, const char* iconName, float x, float anchorX,
                                int z);
    // The node's width becomes the given one; its height stays.
    void setNodeWidth(sg::SGNode* node, int width);

    // Row backgrounds and highlights (tags 9986, 9987, 9990, 9991), table
    // views and the full-screen table and grid windows.
    sg::extension::SGScale9Sprite* createSimpleRowBackground(int width, int height, bool visible);
    sg::extension::SGScale9Sprite* createSimpleRowSelect(int width, int height, bool visible);
    sg::extension::SGScale9Sprite* createGoldRowBackground(int width, int height, bool visible);
    sg::extension::SGScale9Sprite* createGoldRowSelect(int width, int height, bool visible);
    sg::extension::SGScale9Sprite* createTableHeader(int width, int height);
    sg::extension::SGScale9Sprite* createSplitRowBackground(int width, int height);
    sg::extension::SGScale9Sprite* createSplitRowHighlight(int width, int height, bool visible);
    sg::extension::SGScale9Sprite* createTable8Highlight(int width, int height, bool visible);
    sg::SGSprite* createRowRightBox(int width, int height);
    sg::extension::SGTableView* createTableView(sg::extension::SGTableViewDataSource* dataSource,
                                                const sg::SGSize& viewSize,
                                                sg::extension::SGTableViewDelegate* delegate);
    sg::extension::SGTableView* createInsetTableView(sg::extension::SGTableViewDataSource* dataSource,
                                                     const sg::SGSize& panelSize,
                                                     sg::extension::SGTableViewDelegate* delegate);
    sg::extension::SGTableView* createTableWindow(const sg::SGSize& screenSize, sg::SGNode* parent,
                                                  sg::extension::SGTableViewDataSource* dataSource,
                                                  sg::extension::SGTableViewDelegate* delegate,
                                                  const sg::SGSize& rightBoxSize, const sg::SGSize& leftBoxSize,
                                                  const sg::SGSize& centerBoxSize, sg::SGSize& viewSize,
                                                  std::string title);
    KVEGridView* createGridWindow(const sg::SGSize& screenSize, sg::SGNode* parent,
                                  KVEGridViewDataSource* dataSource, KVEGridViewDelegate* delegate,
                                  const sg::SGSize& cellSize, const sg::SGSize& rightBoxSize,
                                  const sg::SGSize& leftBoxSize, const sg::SGSize& centerBoxSize,
                                  sg::SGSize& viewSize, std::string title);

    // Buttons and sprites with hover boxes, option steppers and furniture.
    KVHover* createHover(std::string title, std::string body, std::string cornerText);
    sg::SGMenuItemSprite* createButtonWithHover(const char* frameBase, sg::SGObject* target,
                                                sg::SEL_MenuHandler selector, sg::SGNode* hoverParent,
                                                std::string title, std::string body, std::string cornerText);
    sg::SGMenuItemSprite* createSpriteWithHover(const char* frameBase, sg::SGObject* target,
                                                sg::SEL_MenuHandler selector, sg::SGNode* hoverParent,
                                                std::string title, std::string body, std::string cornerText);
    sg::SGNode* createOptionStepper(int value, int tag, int valueX, sg::SGNode* target,
                                    sg::SEL_MenuHandler increaseSelector, sg::SEL_MenuHandler decreaseSelector,
                                    std::string title, std::string iconFrame, std::string hoverText);
    sg::SGNode* createOptionTextStepper(int tag, int valueX, sg::SGNode* target,
                                        sg::SEL_MenuHandler increaseSelector, sg::SEL_MenuHandler decreaseSelector,
                                        std::string title, std::string valueText, std::string iconFrame,
                                        std::string hoverText);
    // Builds the credit tray (tags 27001 to 27004) the first time; afterwards
    // only its two numbers change.
    void updateCreditTray(sg::SGNode* layer, int width, int credits, int cargoCount, int cargoCapacity);
    void addHexMenuHighlight(sg::SGNode* button, bool highlighted);
    void addMenuBorders(const sg::SGSize& size, sg::SGNode* parent);
    void addFittedSprite(const sg::SGSize& box, sg::SGNode* parent, int tag, std::string imageFile);
    // A crew member's trait as shown in lists: its description, followed by
    // what the effect it grants does (the effect read by the trait's
    // characterEffectId; id -1 when there is none).
    std::string traitDisplayText(const KVEGameCharacterTraitModel* trait, const KVEEffectModel* effect);

    // A checkbox of an option row: width 300, "btn_option" buttons, a hover
    // per state; empty unchecked texts repeat the checked ones.
    KVECheckbox* createOptionCheckbox(std::string checkedTitle, std::string checkedText, std::string uncheckedTitle,
                                      std::string uncheckedText, bool checked, sg::SGNode* hoverParent);

    // The action bar at the foot of a panel: one or two wide blue buttons on
    // a stretched bar, each with a caption picture and a hover box. A user
    // tag other than -1 becomes the button's user object.
    sg::SGNode* createMiniGameBar(int width, sg::SGNode* screen, sg::SEL_MenuHandler selector, int userTag,
                                  int colour, std::string captionBase, std::string hoverTitle, std::string hoverBody,
                                  std::string hoverExtra);
    sg::SGNode* createMiniGameBarPair(int width, sg::SGNode* screen, sg::SEL_MenuHandler leftSelector,
                                      sg::SEL_MenuHandler rightSelector, int leftUserTag, int rightUserTag,
                                      std::string leftCaptionBase, std::string leftHoverTitle,
                                      std::string leftHoverBody, std::string leftHoverExtra,
                                      std::string rightCaptionBase, std::string rightHoverTitle,
                                      std::string rightHoverBody, std::string rightHoverExtra);
    // A slider without parent or handler; the bounds are set in the order
    // that keeps the allowed range inside the full one.
    sg::extension::SGControlSlider* createSlider(int value, int minimum, int minimumAllowed, int maximum,
                                                 int maximumAllowed, int tag);
    // Moves a scroll view's content a page for the wheel keys 287 and 288
    // (a step of -1 is 190 points), never below lowestOffset.
    void scrollByKey(int key, sg::extension::SGScrollView* scrollView, int lowestOffset, int step);

private:
    sg::SGNode* stepperRow(int tag, int valueX, sg::SGNode* target, sg::SEL_MenuHandler increaseSelector,
                           sg::SEL_MenuHandler decreaseSelector, const std::string& title,
                           const std::string& valueText, const std::string& iconFrame,
                           const std::string& hoverText);
    sg::SGLabelBMFont* placeLabel(const char* text, int tag, sg::SGNode* parent, sg::SGPoint position,
                                  float width, const char* font, sg::SGPoint anchor, float scale, int zOrder);
};
