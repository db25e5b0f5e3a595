#pragma once

#include <string>

#include "state/KVMapAction.h"

class CCGDataDb;
class CCGGameDb;
class KV2CoreDb;
class KV2GameDataModel;
class KVECoreDataModel;
struct KVDamagedProfile;
class KVEShipsLogModel;
class KVMapShipSprite;

// What the turn processing needs of the screen that runs the game: the
// running game's databases and rows, and the few things only the screen can
// do (its queue, input, drawing, sound, the log panel). A map without a HUD
// yet leaves the drawing operations empty.
class KVTurnHost {
public:
    virtual ~KVTurnHost() = default;

    virtual CCGGameDb* turnGameDb() = 0;
    virtual CCGDataDb* turnDataDb() = 0;
    // The profile; null when the game runs without one (tests, tools).
    virtual KV2CoreDb* turnCoreDb() { return nullptr; }
    // The profile's row of the running game; null without a profile.
    virtual KVECoreDataModel* turnActiveGame() { return nullptr; }
    // The captain's figure as the captains' list draws it, made from what
    // the save holds now; empty when the screen cannot make it.
    virtual std::string turnCaptainFigure() { return {}; }
    virtual KV2GameDataModel* turnGameData() = 0;
    // The player's ship as loaded on the map; null before it is loaded.
    virtual KVMapShipSprite* turnShipFigure() = 0;
    // The quadrant the ship is in (its _id) and the region the map shows.
    virtual int turnCurrentQuadrantId() = 0;
    virtual int turnCurrentRegionId() = 0;

    virtual void turnPushMapAction(const MapAction& action) = 0;
    virtual void turnSetTouchEnabled(bool enabled) {}
    virtual void turnPlaySound(int effectId) {}
    // The ship's log panel of the HUD: immediate set, the entry is among the
    // recent events at once; otherwise it slides in as the panel is redrawn
    // right after.
    virtual void turnShowLogEntry(KVEShipsLogModel* entry, bool immediate) {}
    // The crew's health changed: the HUD's captain and ship figures are
    // drawn again from the ship as it now stands.
    virtual void turnCrewHealthChanged() {}
    // The run-turn analytics hit.
    virtual void turnTrackRunTurn(int captainLevel, int difficulty, int shipTypeId, int turn) {}
    virtual void turnReportAchievement(int index) {}
    // After a gate jump: the map of the new region, the ship with its engine
    // effects, the marks, the HUD behind its curtain.
    virtual void turnRedrawForRegion(int regionId) {}
    // The save fell out of its transaction: everything since the last commit
    // is gone, so the screen must reload the game as it was then.
    virtual void turnReloadFromLastCommit(const std::string& reason) {}
    // A commit of the save was kept pending: another program reads the
    // file. The game stands still and tells who holds it until it goes.
    virtual void turnCommitHeld() {}
    // Something written beside the committed game (the profile's copy of
    // its turn) was refused: the player is told on the screen he sees; the
    // game goes on.
    virtual void turnTellNotListed(const std::string& text) {}
    // The profile's file was found read-only while the game holds it open
    // (the profile's open would tell it so): the player is told once, in
    // the box the profile's open tells it in.
    virtual void turnTellProfileNotice(const KVDamagedProfile& notice) {}
    // Overlays and screens of the map commands (kinds as the HUD counts them).
    virtual void turnOpenScreen(const std::string& name) {}
};
