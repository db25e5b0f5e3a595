#pragma once

// The ship landed in a zone of world 1 over the harness's save: the hub and
// block player openers registered, a recording officers' box in every
// screen that asks for one, and the ways a player reaches the hub and its
// services. A test registers the service screens it drives with serve();
// they are cleared again after it.

#include <functional>
#include <string>
#include <vector>

#include "Classes/hud/RecordingBarkBox.h"
#include "Classes/map/RegionMapSaveFixture.h"
#include "base/SGArray.h"
#include "labels/SGLabelBMFont.h"
#include "menus/SGMenuItem.h"
#include "services/KVBlockPlayerOpener.h"
#include "services/KVZoneHubOpener.h"
#include "story/KVBlockPlayer.h"
#include "ui/KVHover.h"
#include "zone/KVZone.h"

namespace zonetest {

class LandedZoneTest : public maptest::RegionMapSaveTest {
protected:
    void SetUp() override
    {
        RegionMapSaveTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVBlockPlayer::registerOpener();
        KVZone::registerOpener();
        hudtest::RecordingBarkBox::install(&box);
    }
    void TearDown() override
    {
        // Pushed screens go before the hub and the map they stand over.
        if (director != nullptr && director->getRunningScene() != nullptr && scene != nullptr &&
            director->getRunningScene() != scene) {
            director->popToRootScene();
            tick(0.5f);
        }
        if (scene != nullptr) {
            scene->removeAllChildrenWithCleanup(true);
        }
        for (int service : served) {
            KVZone::setServiceScreenMaker(service, nullptr);
        }
        served.clear();
        hudtest::RecordingBarkBox::uninstall();
        KVZoneHubOpener::setMaker(nullptr);
        KVBlockPlayerOpener::setMaker(nullptr);
        RegionMapSaveTest::TearDown();
    }

    // The hub opens the service's screen through the maker.
    void serve(int service, KVZone::ServiceScreenMaker maker)
    {
        KVZone::setServiceScreenMaker(service, std::move(maker));
        served.push_back(service);
    }
    // The ship is landed in the zone (the state row the map reads).
    void landIn(int zone)
    {
        exec("DELETE FROM GameState WHERE stateType = 48;");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (48, " + std::to_string(zone) + ");");
    }
    // The zone's supplies as a visit finds them.
    void stockZone(int zone, int spice, int recruits, int doctor, int explorerRuns)
    {
        exec("INSERT INTO GameZoneState (mapZoneId, createdTurn, zoneSpice, zoneRecruits, zoneDoctor, explorerRuns) "
             "VALUES (" + std::to_string(zone) + ", 200, " + std::to_string(spice) + ", " + std::to_string(recruits) +
             ", " + std::to_string(doctor) + ", " + std::to_string(explorerRuns) + ");");
    }
    // The save's map over the test window, its entry played.
    KVRegionMapScene* openOwnMap()
    {
        KVRegionMapScene* map = KVRegionMapScene::create(databases().save.get(), databases().data.get(), nullptr, true);
        if (map != nullptr) {
            map->setHud(&hud);
            scene->addChild(map);
            for (int i = 0; i < 60 && !map->isIdle(); ++i) {
                tick(0.1f);
            }
        }
        return map;
    }
    // The hub of the zone over the map, as the landing adds it.
    KVZone* hubOver(KVRegionMapScene* map, int zone)
    {
        // A landing is made from the world's orbit, which stays below the hub.
        map->worldVisited = true;
        KVZone* hub = KVZone::create(zone, map);
        if (hub != nullptr) {
            scene->addChild(hub, 10);
            tick(0.3f);
        }
        return hub;
    }
    // The first child of the running scene: a pushed screen.
    sg::SGNode* topScreen()
    {
        sg::SGArray* children = director->getRunningScene()->getChildren();
        return children != nullptr && children->count() > 0 ? static_cast<sg::SGNode*>(children->objectAtIndex(0))
                                                            : nullptr;
    }
    template <class T>
    T* waitFor(int steps = 40)
    {
        T* found = nullptr;
        for (int i = 0; i < steps && found == nullptr; ++i) {
            tick(0.1f);
            found = dynamic_cast<T*>(topScreen());
        }
        return found;
    }

    static void walk(sg::SGNode* node, const std::function<void(sg::SGNode*)>& visit)
    {
        if (node == nullptr) {
            return;
        }
        visit(node);
        sg::SGArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            walk(static_cast<sg::SGNode*>(children->objectAtIndex(i)), visit);
        }
    }
    static bool hasLabel(sg::SGNode* root, const std::string& text)
    {
        bool found = false;
        walk(root, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            found = found || (label != nullptr && label->getString() == text);
        });
        return found;
    }
    // The first label below root that reads the text; null when none does.
    static sg::SGLabelBMFont* labelReading(sg::SGNode* root, const std::string& text)
    {
        sg::SGLabelBMFont* found = nullptr;
        walk(root, [&](sg::SGNode* n) {
            auto* label = dynamic_cast<sg::SGLabelBMFont*>(n);
            if (found == nullptr && label != nullptr && label->getString() == text) {
                found = label;
            }
        });
        return found;
    }
    // The menu items below the node that the test takes, in drawing order.
    static std::vector<sg::SGMenuItem*> items(sg::SGNode* node, const std::function<bool(sg::SGMenuItem*)>& take)
    {
        std::vector<sg::SGMenuItem*> out;
        walk(node, [&](sg::SGNode* n) {
            if (auto* item = dynamic_cast<sg::SGMenuItem*>(n); item != nullptr && take(item)) {
                out.push_back(item);
            }
        });
        return out;
    }
    // The hub's plate over a service block, known by its hover's title.
    static sg::SGMenuItem* plateTitled(KVZone* hub, const std::string& title)
    {
        const std::vector<sg::SGMenuItem*> found = items(hub->getServicePanelNode(), [&](sg::SGMenuItem* item) {
            auto* hover = dynamic_cast<KVHover*>(item->getHoverNode());
            return hover != nullptr && hover->getTitle() == title;
        });
        return found.empty() ? nullptr : found.front();
    }

    // The box the last screen that asked for one was given.
    hudtest::RecordingBarkBox* box = nullptr;

private:
    std::vector<int> served;
};

}  // namespace zonetest
