/*
 * Builds and places the drop-down's backdrop, frame, arrow, title and content. Setup leaves the
 * panel hidden; the screen supplies content and title, each of which triggers a new layout, then
 * places it with showAt and makes it visible itself. A click on the backdrop hides it again, and
 * entering or leaving the scene registers it with kvtop or withdraws it.
 */
#include "ui/CCGDropdownWidget.h"

#include <utility>

#include "ui/KVOnTop.h"

#include "extensions/SGScale9Sprite.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItemSprite.h"
#include "sprites/SGSprite.h"
#include "ui/KVFrameOrBlank.h"

using sg::SGPoint;
using sg::SGSize;

CCGDropdownWidget* CCGDropdownWidget::create(SGSize size)
{
    auto* widget = new CCGDropdownWidget();
    if (!widget->initWithSize(size, 2)) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool CCGDropdownWidget::initWithSize(SGSize size, int arrowStyle)
{
    if (!init()) {
        return false;
    }
    // The size passed in is that of the backdrop; the panel starts at its own 200 by 108.
    backdropWidth = static_cast<int>(size.width);
    backdropHeight = static_cast<int>(size.height);
    style = arrowStyle;
    flag = true;
    setVisible(false);
    panelWidth = 200;
    panelHeight = 108;

    sg::extension::SGScale9Sprite* clear = nineSliceOrBlank("clear.png");
    clear->setContentSize(size);
    sg::SGMenuItemSprite* item =
        sg::SGMenuItemSprite::create(clear, clear, clear, this, menu_selector(CCGDropdownWidget::hide));
    backdropMenu = sg::SGMenu::create(item, nullptr);
    backdropMenu->setAnchorPoint(SGPoint(0.0f, 0.0f));
    backdropMenu->setTouchPriority(kBackdropPriority);
    addChild(backdropMenu, 10);

    panel = nineSliceOrBlank("ui_hoverbox_2.png");
    panel->setAnchorPoint(SGPoint(0.0f, 0.0f));
    addChild(panel, 11);
    arrow = spriteOrBlank("ui_hoverbox_2_dropdown.png");
    arrow->setAnchorPoint(SGPoint(0.5f, 0.0f));
    addChild(arrow, 11);

    setAnchorPoint(SGPoint(0.0f, 0.0f));
    layoutPanel(200, 108);
    return true;
}

void CCGDropdownWidget::setContent(sg::SGNode* node)
{
    // Z order 13 keeps the content above the title (12), the frame and arrow (11) and the backdrop
    // (10).
    content = node;
    addChild(node, 13);
    layoutPanel(panelWidth, panelHeight);
}

void CCGDropdownWidget::setTitle(const char* text)
{
    titleLabel = createLabel(text, -1.0f, -1, "fonts/kv2_body_yellow.fnt");
    titleLabel->setAnchorPoint(SGPoint(0.5f, 0.0f));
    addChild(titleLabel, 12);
    layoutPanel(panelWidth, panelHeight);
}

void CCGDropdownWidget::showAt(int x, int y)
{
    shownX = x;
    shownY = y;
    // Cancels the widget's own offset so the backdrop stays put. With a 1024 by 768 backdrop shown
    // at (300, 200), the menu sits at (212, 184), which is (512, 384) in the parent.
    backdropMenu->setPosition(
        SGPoint(static_cast<float>(backdropWidth / 2 - x), static_cast<float>(backdropHeight / 2 - y)));
    setPosition(SGPoint(static_cast<float>(x), static_cast<float>(y)));
}

void CCGDropdownWidget::layoutPanel(int width, int height)
{
    panelWidth = width;
    panelHeight = height;
    panel->setContentSize(SGSize(static_cast<float>(width), static_cast<float>(height)));
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float halfW = static_cast<float>(width / 2);
    const float halfH = static_cast<float>(height / 2);
    int lift = 0;
    // Styles 1 to 3 put the arrow on the top edge, 4 on the right, 5 to 7 on the bottom, 8 and up
    // on the left. For style 6 at 200 by 108, the arrow is at (100, 36), the panel is lifted by
    // 19, the title is at y 85 and the content at y 57.
    if (style == 1) {
        arrow->setPosition(SGPoint(17.0f, h - 19.0f));
    } else if (style == 2) {
        arrow->setPosition(SGPoint(halfW, h - 5.0f));
    } else if (style == 3) {
        arrow->setPosition(SGPoint(w - 17.0f, h - 19.0f));
    } else if (style == 4) {
        arrow->setPosition(SGPoint(w - 19.0f, halfH));
        arrow->setRotation(90.0f);
    } else if (style >= 5 && style <= 7) {
        const float x = style == 5 ? 17.0f : style == 6 ? halfW : w - 17.0f;
        arrow->setPosition(SGPoint(x, 36.0f));
        arrow->setRotation(180.0f);
        lift = 19;
    } else if (style >= 8) {
        arrow->setPosition(SGPoint(15.0f, halfH));
        arrow->setRotation(270.0f);
    }
    panel->setPosition(SGPoint(0.0f, static_cast<float>(lift)));
    if (titleLabel != nullptr) {
        titleLabel->setPosition(SGPoint(halfW, h + static_cast<float>(lift) - 42.0f));
    }
    if (content != nullptr) {
        content->setPosition(SGPoint(halfW, halfH + static_cast<float>(lift) - 16.0f));
    }
}

void CCGDropdownWidget::hide(sg::SGObject* /*sender*/)
{
    setVisible(false);
}

void CCGDropdownWidget::onEnter()
{
    sg::SGNode::onEnter();
    kvtop::Standing standing;
    standing.kind = kvtop::Kind::Popup;
    standing.close = [this] { hide(nullptr); };
    // openersBeside is read when the question is asked, so it may be set after the widget has
    // entered.
    standing.letsThrough = [this](const sg::SGNode* node) { return openersBeside != nullptr && node == openersBeside; };
    kvtop::stand(this, std::move(standing));
}

void CCGDropdownWidget::onExit()
{
    // The standing's close callback captures this widget, so it is withdrawn as the widget leaves.
    kvtop::leave(this);
    sg::SGNode::onExit();
}
