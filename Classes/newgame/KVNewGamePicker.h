#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "extensions/SGTableView.h"
#include "extensions/SGTableViewDataSource.h"
#include "extensions/SGTableViewDelegate.h"
#include "ui/KVLayer.h"

namespace sg {
class SGMenu;
}
class KVELinearLayer;

// The tags of a list row with a banner, a name and a line below it.
struct KVPickerRowTags {
    int highlight;
    int banner;
    int name;
    int line;
};

// What the new-captain pickers share: a framed panel with the list of
// choices in a table on its left, the detail of the chosen one on its right
// over a bar that holds the button confirming it. Each picker says what its
// rows and detail hold and where they stand.
class KVNewGamePicker : public KVLayer,
                        public sg::extension::SGTableViewDataSource,
                        public sg::extension::SGTableViewDelegate {
public:
    // Back is the screen's the picker lies over, which closes it, whatever
    // switched the picker's own input on; a box of the picker's takes it.
    bool answersBack() override { return getModalTag() != 0; }
    void scrollViewDidScroll(sg::extension::SGScrollView*) override {}
    void scrollViewDidZoom(sg::extension::SGScrollView*) override {}
    // While on screen a picker takes the keys, where the wheel's notches
    // come as keys 287 and 288 to page its list.
    void onEnter() override;
    void onExit() override;

protected:
    // The panel's frame, centred on the point, stretched between its insets.
    void addPickerFrame(const char* frame, sg::SGRect capInsets, sg::SGSize size, sg::SGPoint centre);
    // The list: a table of the size at the point, taking touches at the
    // priority, loaded.
    sg::extension::SGTableView* addPickerTable(sg::SGSize size, sg::SGPoint at, int touchPriority);
    // Reloads the rows (the highlight moved) where the player had scrolled
    // to; the table's new top offset.
    static float reloadKeepingPlace(sg::extension::SGTableView* table);
    // The wheel keys (287 and 288) page the list; false for any other key.
    bool wheelPagesList(int keyCode, sg::extension::SGTableView* table, int topOffset, int step);

    // A row of banner, name and line: a new row first gets its background
    // (of backgroundWidth, tagged backgroundTag or keeping the row piece's
    // own tag), highlight, banner (none for an empty frame) and labels; an
    // old one its banner's new frame.
    void fillBannerRow(sg::extension::SGTableViewCell* cell, bool fresh, const KVPickerRowTags& tags, int width,
                       int height, int backgroundWidth, std::optional<int> backgroundTag, float lineWidth,
                       const std::string& bannerFrame, const char* name, const char* line, bool highlighted);
    // The label of the tag in the node shows the text.
    static void setLabelText(sg::SGNode* node, int tag, const std::string& text);

    // Drops the panel: the children of the tags (its buttons take their
    // hover boxes with them) and what its scroll view carried.
    void clearPickerPanel(std::initializer_list<int> tags, sg::SGNode* content);
    void removeTaggedChildren(std::initializer_list<int> tags);
    // The detail's head: the name in the title font over a line in the
    // small blue one, both centred in the width.
    sg::SGNode* detailHeader(const std::string& name, const std::string& line, float width, float nameY,
                             float lineY);
    // A line of the width: the icon on its left, the text beside it, as tall
    // as the text and at least 32 points.
    sg::SGNode* iconTextLine(const std::string& icon, const std::string& text, const char* font, float width);
    // The crown of a choice that needs an unlock, centred in the width:
    // closed while the unlock is not earned.
    static sg::SGNode* unlockCrownLine(bool locked, float width);
    // The half-dark bar under the confirming button.
    void addConfirmBar(sg::SGPoint at, sg::SGSize size, sg::SGPoint anchor, int z, int tag);
    // A button with a hover box in a menu of its own at the position; the
    // box goes with the button. Null without the frames.
    sg::SGMenu* hoverButtonMenu(const char* frameBase, sg::SEL_MenuHandler selector, const char* title,
                                const char* body, sg::SGPoint position, int touchPriority);
    // The wizard's Save button in its menu; a plain button of 120 x 44
    // where the frames are missing, so the choice can still be confirmed.
    sg::SGMenu* saveButtonMenu(sg::SEL_MenuHandler selector);
    // Shows the stack of lines in the layer's scroll view at the point,
    // touched at -1024 above the list.
    void showDetailStack(sg::SGNode* content, bool& built, KVELinearLayer* stack, sg::SGPoint at, sg::SGSize viewSize,
                         float contentWidth);

private:
    void modalBoxClosed(int, int) override {}
};
