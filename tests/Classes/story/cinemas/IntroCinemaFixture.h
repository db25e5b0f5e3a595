#pragma once

// The intro's world: the story fixture's save with the starting world, zone
// and states, and a region map with a crewed ship figure (a captain, two
// officers and a crewman) whose weapons the scene lends and takes back.

#include <string>

#include "Classes/story/StoryScreenFixture.h"
#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEWeaponModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/story/KVEDialog2Model.h"
#include "rules/KVAppearance.h"
#include "state/KVMapShipSprite.h"
#include "story/KVCinemaRegistry.h"
#include "story/cinemas/KVCinema5000Intro.h"

namespace introscreen {

using storyscreen::StoryScreenTest;

constexpr int kIntroSpace = 32;

class IntroMap : public storyscreen::StoryMap {
public:
    KVMapShipSprite* figure = nullptr;
    KVMapShipSprite* getShipFigure() override { return figure; }
};

class IntroCinemaTest : public StoryScreenTest {
protected:
    void SetUp() override
    {
        StoryScreenTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        KVAppearanceCounts counts;
        counts.maleOutfits = 30;
        counts.femaleOutfits = 30;
        setAppearanceCounts(counts);
        crewed.delegate = &delegate;
        crewed.save = map.save;
        crewed.data = map.data;
        crewed.figure = KVMapShipSprite::create();
        crewed.figure->retain();
        captain = member(1, 1);
        crewed.figure->setCaptain(captain);
        crewed.figure->setCrew(sg::SGDictionary::create());
        for (int id : {2, 3, 4}) {
            crewed.figure->getCrew()->setObject(member(id, id == 4 ? 3 : 2), id);
        }
        KVEShipTypeModel* type = KVEShipTypeModel::create();
        type->setSkinName("default");
        crewed.figure->setShipType(type);
        host.setRegionMap(&crewed);
        // The harness's galaxy has quadrants only: the starting world is added.
        exec("INSERT INTO map.MapQuadrant (_id, regionId, name) SELECT 7201, regionId, 'Ardent Reach' FROM "
             "data.RegionMapWorld ORDER BY _id LIMIT 1;");
        exec("INSERT INTO map.MapPlanet (_id, name, regionId, worldId, type) SELECT 7001, 'Tessaly', regionId, "
             "worldId, 3 FROM data.RegionMapWorld ORDER BY _id LIMIT 1;");
        exec("INSERT INTO map.MapZone (_id, name, planetId) VALUES (7101, 'Port Arrow', 7001);");
        planetId = 7001;
        zoneId = 7101;
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (21, " + std::to_string(planetId) + ");");
        exec("INSERT INTO GameState (stateType, stateStatus) VALUES (5040, " + std::to_string(zoneId) + ");");
        KVCinema5000Intro::registerMaker();
    }
    void TearDown() override
    {
        if (crewed.figure != nullptr) {
            crewed.figure->release();
        }
        setAppearanceCounts(KVAppearanceCounts{});
        StoryScreenTest::TearDown();
    }

    KVEGameCharacterModel* member(int id, int crewType)
    {
        KVEGameCharacterModel* c = KVEGameCharacterModel::create();
        c->setGameCharacterId(id);
        c->setCharacterId(10 + id);
        c->setCrewTypeId(crewType);
        c->setCrewSkinId(12);
        c->setFaceId(5);
        c->setFactionId(3);
        c->setDisplayName(id == 1 ? "Ilse Varro" : "Officer");
        c->setJobType(3);
        KVEWeaponModel* none = KVEWeaponModel::create();
        none->setId(-1);
        c->setWeapon1(none);
        c->setWeapon2(KVEWeaponModel::create());
        c->setWeapon1Id(5);
        return c;
    }
    // The intro made through the registry, pushed alone in a scene.
    KVCinema5000Intro* open()
    {
        sg::SGNode* node = KVCinemaRegistry::make(KVCinema5000Intro::kEventId, &host, nullptr);
        auto* intro = dynamic_cast<KVCinema5000Intro*>(node);
        if (intro == nullptr) {
            return nullptr;
        }
        sg::SGScene* own = sg::SGScene::create();
        own->addChild(intro);
        director->pushScene(own);
        frame();
        return intro;
    }
    std::string queuedText(KVCinema5000Intro* intro, unsigned i)
    {
        return static_cast<KVEDialog2Model*>(intro->getLineQueue()->objectAtIndex(i))->getDiagText();
    }
    bool backOnTheMap() { return director->getRunningScene() == scene; }

    IntroMap crewed;
    KVEGameCharacterModel* captain = nullptr;
    int planetId = -1;
    int zoneId = -1;
};

}  // namespace introscreen
