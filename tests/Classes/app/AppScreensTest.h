#pragma once

// What the shell's screen tests share: the running harness with the test's
// own profile and static data, the web-page opener recorded, the configured
// pages set, and lookups of menu items.

#include <algorithm>
#include <string>
#include <vector>

#include "services/KVAppConfig.h"
#include "services/NativeInterface.h"
#include "base/SGArray.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenu.h"
#include "menus/SGMenuItem.h"
#include "support/SGPressDrawn.h"
#include "support/SGScreenHarness.h"
#include "support/SGShownText.h"
#include "ui/KVLayer.h"

namespace apptest {

class AppScreenTest : public sgtest::ScreenTest {
protected:
    sg::SGSize windowSize() const override { return sg::SGSize(1742.0f, 980.0f); }

    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        databases();
        m_config = KVAppConfig::shared();
        KVAppConfig::shared().wikiPage = "https://wiki.example.org/Main_Page";
        KVAppConfig::shared().discordPage = "https://chat.example.org/invite";
        KVAppConfig::shared().loreBookPage = "";
        NativeInterface::setUrlOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override
    {
        NativeInterface::setUrlOpener({});
        KVAppConfig::shared() = m_config;
        ScreenTest::TearDown();
    }

    // The items of a menu, in order.
    static std::vector<sg::SGMenuItem*> itemsOf(sg::SGNode* menu)
    {
        std::vector<sg::SGMenuItem*> items;
        if (menu == nullptr || menu->getChildren() == nullptr) {
            return items;
        }
        for (unsigned int i = 0; i < menu->getChildren()->count(); ++i) {
            if (auto* item = dynamic_cast<sg::SGMenuItem*>(menu->getChildren()->objectAtIndex(i))) {
                items.push_back(item);
            }
        }
        return items;
    }

    // The first button of an open confirmation box (1: first, 2: second).
    static sg::SGMenuItem* boxButton(KVLayer* screen, int which)
    {
        sg::SGLayer* modal = screen->getModalLayer();
        if (modal == nullptr) {
            return nullptr;
        }
        for (unsigned int i = 0; i < modal->getChildren()->count(); ++i) {
            auto* menu = dynamic_cast<sg::SGMenu*>(modal->getChildren()->objectAtIndex(i));
            if (menu != nullptr && menu->getTouchPriority() == KVLayer::kBoxPriority && menu->getZOrder() == 0) {
                const std::vector<sg::SGMenuItem*> items = itemsOf(menu);
                return static_cast<size_t>(which) <= items.size() ? items[static_cast<size_t>(which) - 1] : nullptr;
            }
        }
        return nullptr;
    }

    // The box shown over the screen, its lines joined; empty without one.
    static std::string shownBoxText(KVLayer* screen) { return sgtest::shownText(screen->getModalLayer()); }

    std::vector<std::string> opened;

private:
    KVAppConfig m_config;
};

}  // namespace apptest
