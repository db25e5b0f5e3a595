-- Schema of a new save database (schema version 4).
--
-- The program runs this whole text once on an empty file, inside one
-- transaction, and then stamps the file with user_version 4.
--
-- Columns and objects that a later schema version added to older saves are
-- written on lines of their own and tagged with that version ("-- v2", "-- v3",
-- "-- v4"). Each added column stands last in its table, in the order the
-- upgrade adds it, with a leading comma and no default, so that a save
-- upgraded from version 1 ends with exactly these tables. The tests rebuild a
-- version-1 save by dropping the tagged lines: keep that layout.
--
-- GameData, GameConfig, Character and GameCharacter start empty, so that the
-- first game record and the captain get _id 1. MapData holds its one row from
-- the start: the map operations only ever update it.

-- Game record and story state

CREATE TABLE GameData (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    regionId INTEGER,
    tileX INTEGER,
    tileY INTEGER,
    money INTEGER,
    difficult INTEGER,
    gameTitle TEXT,
    characterId INTEGER,
    currentCharacterId INTEGER,
    turn INTEGER,
    goldScale REAL,
    xpScale REAL,
    lvlScale REAL,
    lvlOffset INTEGER,
    restoreRegionId INTEGER,
    restoreTileX INTEGER,
    restoreTileY INTEGER
);

CREATE TABLE GameConfig (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    baseDeathChance INTEGER,
    defeatMode INTEGER,
    hostileIndex REAL,
    combatScale REAL,
    crewCombatScale REAL,
    eventCode INTEGER,
    ext1 INTEGER,
    ext2 INTEGER,
    ext3 INTEGER
);

CREATE TABLE GameState (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    stateType INTEGER,
    stateStatus INTEGER
);

CREATE TABLE QuestState (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    stateType INTEGER
    , gameTurn INTEGER  -- v3
);

CREATE TABLE MapData (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapId INTEGER,
    mapSeed TEXT
);

CREATE TABLE GameScore (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    scoreType INTEGER,
    scoreValue INTEGER
);

CREATE TABLE CharacterAward (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    award_type_id INTEGER,
    turnCreated INTEGER
    , unlockEarned INTEGER  -- v12
);

-- Crew

CREATE TABLE Character (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    characterId INTEGER,
    health INTEGER,
    spirit INTEGER,
    experience INTEGER,
    armorId INTEGER,
    weapon1Id INTEGER,
    weapon2Id INTEGER,
    move1Id INTEGER,
    move2Id INTEGER,
    move3Id INTEGER,
    level INTEGER,
    status INTEGER,
    tileX INTEGER,
    tileY INTEGER,
    facingDir INTEGER
);

CREATE TABLE GameCharacter (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameCharacterId INTEGER,
    gameShipId INTEGER,
    crewTypeId INTEGER,
    crewSkinId INTEGER,
    skinAccessoryId INTEGER,
    storyCharacterId INTEGER,
    createdTurn INTEGER,
    factionId INTEGER,
    faceId INTEGER,
    displayName TEXT,
    skLightFirearms INTEGER,
    skHeavyFirearms INTEGER,
    skMelee INTEGER,
    skEvasion INTEGER,
    skTactics INTEGER,
    skStealth INTEGER,
    skGunnery INTEGER,
    skPilot INTEGER,
    skShipOps INTEGER,
    skRepair INTEGER,
    skElectronics INTEGER,
    skNavigation INTEGER,
    skDoctor INTEGER,
    skCommand INTEGER,
    skNegotiate INTEGER,
    skIntimidate INTEGER,
    skExplorer INTEGER,
    attQuickness INTEGER,
    attStrength INTEGER,
    attFortitude INTEGER,
    attWisdom INTEGER,
    attCharisma INTEGER,
    attResilience INTEGER,
    payRate INTEGER,
    payTurn INTEGER,
    jobType INTEGER,
    homeMapZoneId INTEGER,
    isStarred INTEGER
);

CREATE TABLE GameJob (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameCharacterId INTEGER,
    jobType INTEGER,
    jobLevel INTEGER,
    experience INTEGER
);

CREATE TABLE GameTalent (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameCharacterId INTEGER,
    talentType INTEGER,
    talentLevel INTEGER,
    talentUsedTurn INTEGER,
    ext1 INTEGER,
    ext2 INTEGER,
    ext3 INTEGER
);

CREATE TABLE GameCharacterTrait (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameCharacterId INTEGER,
    traitId INTEGER,
    characterKnows INTEGER
    , optionId INTEGER  -- v2
);

CREATE TABLE CharacterEffect (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameCharacterId INTEGER,
    effectType INTEGER,
    activeTurns INTEGER,
    ext1 INTEGER,
    ext2 INTEGER,
    ext3 INTEGER
);

CREATE TABLE CharacterRank (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    factionId INTEGER,
    rep INTEGER,
    rank INTEGER,
    permit INTEGER,
    edict INTEGER,
    wanted INTEGER
);

CREATE TABLE CrewLog (_id INTEGER PRIMARY KEY AUTOINCREMENT, gameTurn INTEGER, logEntry TEXT, entryTypeId INTEGER, regionId INTEGER, gameCharacterId INTEGER);  -- v4

-- Stores: gameCharacterId 0 means the piece lies in the ship's stores

CREATE TABLE GameWeapon (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    itemId INTEGER,
    itemQty INTEGER,
    gameCharacterId INTEGER,
    optionId INTEGER
);

CREATE TABLE GameArmor (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    itemId INTEGER,
    itemQty INTEGER,
    gameCharacterId INTEGER,
    optionId INTEGER
);

CREATE TABLE GameGear (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    itemId INTEGER,
    itemQty INTEGER,
    gameCharacterId INTEGER,
    optionId INTEGER
);

CREATE TABLE GameItem (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    itemId INTEGER,
    itemQty INTEGER,
    gameCharacterId INTEGER,
    optionId INTEGER
);

-- Ships and small craft

CREATE TABLE GameShip (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    displayName TEXT,
    shipTypeId INTEGER,
    destTileX INTEGER,
    destTileY INTEGER,
    shipPlayerId INTEGER,
    tileX INTEGER,
    tileY INTEGER,
    facingDir INTEGER,
    hull INTEGER,
    fuel INTEGER,
    hullMax INTEGER,
    fuelMax INTEGER,
    active INTEGER,
    mapZoneId INTEGER,
    shipSkinId INTEGER,
    readyTurn INTEGER,
    factionId INTEGER
    , shipMaintenance INTEGER  -- v4
);

CREATE TABLE ShipDeckCompartment (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameShipId INTEGER,
    tmxObjectId INTEGER,
    shipComponentId INTEGER,
    componentDamage INTEGER
    , typeLocked INTEGER  -- v2
);

CREATE TABLE ShipCargo (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameShipId INTEGER,
    cargoTypeId INTEGER,
    cargoFactionId INTEGER,
    cargoCount INTEGER,
    cargoCost INTEGER
);

CREATE TABLE GameShipEffect (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameShipId INTEGER,
    effectType INTEGER,
    activeTurns INTEGER,
    ext1 INTEGER,
    ext2 INTEGER,
    ext3 INTEGER
);

CREATE TABLE GameSmallCraft (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    shipCompartmentId INTEGER,
    smallCraftTypeId INTEGER,
    craftLaunched INTEGER,
    craftDamage INTEGER,
    actionPoints INTEGER
    , gameShipId INTEGER  -- v2
    , gameCharacterId INTEGER  -- v2
    , combatRange INTEGER  -- v2
    , craftMaintenance INTEGER  -- v4
    , craftZoneId INTEGER  -- v4
    , craftSlot INTEGER  -- v4
    , craftSide INTEGER  -- v4
    , combatTalentId INTEGER  -- v4
);

CREATE TABLE GameSmallCraftEffect (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameSmallCraftId INTEGER,
    effectType INTEGER,
    activeTurns INTEGER,
    ext1 INTEGER,
    ext2 INTEGER,
    ext3 INTEGER
);

CREATE INDEX idx_gamesmallcrafteffect_craft ON GameSmallCraftEffect (gameSmallCraftId);  -- v2

-- Combat and card hands

CREATE TABLE GameCombatPending (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    combatType INTEGER,
    combatShipId INTEGER,
    missionStepId INTEGER,
    combatTurn INTEGER,
    combatState INTEGER,
    compartmentId INTEGER,
    combatRange INTEGER,
    combatFactionId INTEGER,
    hostilityIndex INTEGER,
    aiType INTEGER,
    resTypeId INTEGER,
    resAltTypeId INTEGER,
    winBlockId INTEGER,
    lossBlockId INTEGER,
    drawBlockId INTEGER,
    preBlockId INTEGER
    , combatVisualId INTEGER  -- v4
    , resAltTypeId2 INTEGER  -- v4
    , contactApplied INTEGER  -- v5
    , crewXpGained INTEGER DEFAULT 0  -- v7
    , ransomPaid INTEGER DEFAULT 0  -- v7
    , spoilsClaimed INTEGER DEFAULT 0  -- v7
    , repLostTotal INTEGER DEFAULT 0  -- v7
    , bonusPercent INTEGER DEFAULT 0  -- v7
    , supportBonusPercent INTEGER DEFAULT 0  -- v7
    , smugglerSearchCount INTEGER DEFAULT 0  -- v7
    , intelTaken INTEGER DEFAULT 0  -- v7
    , shipBombed INTEGER DEFAULT 0  -- v7
    , lootPenaltyTaken INTEGER DEFAULT 0  -- v7
    , lootLeft INTEGER DEFAULT 0  -- v7
    , blockPlayed INTEGER DEFAULT 0  -- v8
    , ordersUsed INTEGER DEFAULT 0  -- v8
    , sabotageDone INTEGER DEFAULT 0  -- v8
    , panicDone INTEGER DEFAULT 0  -- v8
    , rampageUsed INTEGER DEFAULT 0  -- v8
    , careerEnded INTEGER DEFAULT 0  -- v8
    , preBlockPlayed INTEGER DEFAULT 0  -- v8
    , blockTested INTEGER DEFAULT 0  -- v12
    , preBlockTested INTEGER DEFAULT 0  -- v13
);

CREATE TABLE GameCombatCharacter (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameCombatPendingId INTEGER,
    combatType INTEGER,
    gameCharacterId INTEGER,
    slot INTEGER,
    characterPlayerId INTEGER,
    fromCombatShipId INTEGER,
    initScore INTEGER
    , experienceGained INTEGER  -- v6
);

CREATE TABLE GameCombatResultLine (_id INTEGER PRIMARY KEY AUTOINCREMENT, gameCombatPendingId INTEGER, lineTitle TEXT, lineText TEXT, lineIcon TEXT);  -- v7

CREATE TABLE GameExplorerPending (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapZoneId INTEGER,
    pendingType INTEGER,
    turnExpires INTEGER,
    slot1Id INTEGER,
    slot2Id INTEGER,
    slot3Id INTEGER,
    slot4Id INTEGER,
    slot5Id INTEGER
);

CREATE TABLE GameOrbitalPending (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    planetId INTEGER,
    pendingType INTEGER,
    turnExpires INTEGER,
    slot1Id INTEGER,
    slot2Id INTEGER,
    slot3Id INTEGER,
    slot4Id INTEGER,
    slot5Id INTEGER
);

-- Places and economy

CREATE TABLE GameZoneEcon (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapZoneId INTEGER,
    Biowaste REAL,
    Scrap REAL,
    MetalCommon REAL,
    HydrogenFuel REAL,
    MethaneFuel REAL,
    Leather REAL,
    MetalScarce REAL,
    OreCommon REAL,
    SyntheticFood REAL,
    MetalRare REAL,
    OreScare REAL,
    EdiblePlants REAL,
    FrozenFood REAL,
    OreRare REAL,
    Grain REAL,
    HydrocarbonCrude REAL,
    RawSpice REAL,
    AlloyMetalCommon REAL,
    Fertilizer REAL,
    Pesticides REAL,
    Vudka REAL,
    ReadyToEatRations REAL,
    RefinedOreCommon REAL,
    AlloyMetalRare REAL,
    HydrocarbonFuel REAL,
    ElectronicComponents REAL,
    BasicMedicines REAL,
    RefinedOreScarce REAL,
    AlloyMetalVeryRare REAL,
    PolymerIngots REAL,
    RefinedOreRare REAL,
    RefinedSpice REAL,
    WaterFuel REAL,
    Clothing REAL,
    NarcoticSpice REAL,
    LuxuryRations REAL,
    WaterPurifiers REAL,
    PersonalWeaponComponents REAL,
    LuxuryClothing REAL,
    AdvancedElectronics REAL,
    Explosives REAL,
    FighterWeaponComponents REAL,
    AdvancedMedicines REAL,
    PowerGenerators REAL,
    CapitalShipWeaponComponents REAL,
    GasProcessors REAL,
    OreExtractors REAL,
    TerraformingComponents REAL,
    CropHarvesters REAL,
    SpiceExtractors REAL,
    RareRes1 REAL,
    RareRes2 REAL,
    RareRes3 REAL,
    RareRes4 REAL,
    RareRes5 REAL,
    RareRes6 REAL,
    RareRes7 REAL,
    RareRes8 REAL,
    RareRes9 REAL,
    created_turn INTEGER
    , RareRes10 REAL  -- v2
    , RareRes11 REAL  -- v2
    , RareRes12 REAL  -- v2
);

CREATE TABLE GameZoneState (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapZoneId INTEGER,
    createdTurn INTEGER,
    zoneSpice INTEGER,
    zoneRecruits INTEGER,
    zoneDoctor INTEGER,
    explorerRuns INTEGER
);

CREATE TABLE GameKnownPlanet (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    planetId INTEGER,
    turnCreated INTEGER
);

CREATE TABLE GamePathStep (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    quadrantId INTEGER,
    worldId INTEGER
);

CREATE TABLE GameZoneBookmark (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapZoneId INTEGER,
    bookmarkTypeId INTEGER,
    bookmarkTitle TEXT
);

CREATE TABLE StashCargo (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapZoneId INTEGER,
    cargoTypeId INTEGER,
    cargoFactionId INTEGER,
    cargoCount INTEGER,
    cargoCost INTEGER,
    createdTurn INTEGER
);

-- Rumours, conflicts, records and logs

CREATE TABLE RumorZone (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapZoneId INTEGER,
    rumorType INTEGER,
    turnStarted INTEGER,
    turnEnding INTEGER,
    characterKnows INTEGER,
    characterIgnored INTEGER,
    altId INTEGER,
    altCount INTEGER,
    gameContactId INTEGER
);

CREATE TABLE RumorPlanet (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapPlanetId INTEGER,
    rumorType INTEGER,
    turnStarted INTEGER,
    turnEnding INTEGER,
    characterKnows INTEGER,
    characterIgnored INTEGER,
    gameContactId INTEGER
);

CREATE TABLE RumorQuadrant (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    regionId INTEGER,
    rumorType INTEGER,
    turnStarted INTEGER,
    turnEnding INTEGER,
    characterKnows INTEGER,
    characterIgnored INTEGER,
    gameContactId INTEGER
);

CREATE TABLE GameConflict (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    factionId INTEGER,
    factionId2 INTEGER,
    turnStarted INTEGER,
    turnEnding INTEGER,
    conflictType INTEGER,
    factionScore INTEGER,
    factionScore2 INTEGER,
    regionId INTEGER,
    gameContactId INTEGER
    , factionScorePlayer INTEGER  -- v4
    , factionScore2Player INTEGER  -- v4
    , blockId INTEGER  -- v4
);

CREATE TABLE GameRecord (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    factionId INTEGER,
    planetId INTEGER,
    conflictId INTEGER,
    recordCount INTEGER,
    turnCreated INTEGER
);

CREATE TABLE CaptainsLog (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameTurn INTEGER,
    logEntry TEXT,
    entryTypeId INTEGER,
    regionId INTEGER
);

CREATE TABLE SystemLog (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameTurn INTEGER,
    logEntry TEXT,
    entryTypeId INTEGER,
    regionId INTEGER,
    characterKnows INTEGER,
    gameContactId INTEGER
);

-- Contacts

CREATE TABLE GameContact (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    contactId INTEGER,
    createdTurn INTEGER,
    factionId INTEGER,
    faceId INTEGER,
    displayName TEXT,
    influenceScore INTEGER,
    influenceScoreMax INTEGER,
    mapZoneId INTEGER,
    contactRep INTEGER,
    characterKnows INTEGER,
    characterWanted INTEGER,
    contactUsedTurn INTEGER,
    missionGoalId INTEGER,
    missionGoalType INTEGER,
    storyContactId INTEGER,
    isStarred INTEGER
    , contactUsedTurnAlt INTEGER  -- v2
);

CREATE TABLE GameContactTrait (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameContactId INTEGER,
    traitId INTEGER,
    characterKnows INTEGER
);

CREATE TABLE GameContactLink (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameContactId1 INTEGER,
    gameContactId2 INTEGER,
    linkTypeId INTEGER,
    characterKnows INTEGER,
    createdTurn INTEGER,
    linkScore INTEGER
);

-- Missions

CREATE TABLE GameMission (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    contactId INTEGER,
    factionId INTEGER,
    createdTurn INTEGER,
    endTurn INTEGER,
    mapZoneStartId INTEGER,
    missionType INTEGER,
    acceptState INTEGER,
    gameConflictId INTEGER,
    missionTitle TEXT,
    missionDesc TEXT,
    requiresEdict INTEGER,
    requiresRank INTEGER,
    requiresGuest INTEGER,
    requiresPrisoner INTEGER,
    requiresPackage INTEGER
    , rumorId INTEGER  -- v4
    , rumorType INTEGER  -- v4
    , medicalRequired INTEGER  -- v4
);

CREATE TABLE GameMissionSegment (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    missionId INTEGER,
    counter INTEGER,
    counterMax INTEGER,
    segmentTypeId INTEGER,
    segmentTitle TEXT,
    segmentDesc TEXT
);

CREATE TABLE GameMissionStep (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    missionId INTEGER,
    missionSegmentId INTEGER,
    forContactId INTEGER,
    againstContactId INTEGER,
    forFactionId INTEGER,
    againstFactionId INTEGER,
    missionActionId INTEGER,
    payment INTEGER,
    mapZoneId INTEGER,
    counterValue INTEGER,
    altId INTEGER,
    altCount INTEGER,
    characterKnows INTEGER,
    stepTitle TEXT,
    stepDesc TEXT,
    winBlockId INTEGER,
    lossBlockId INTEGER,
    preBlockId INTEGER
    , preBlockPlayed INTEGER DEFAULT 0  -- v8
    , preBlockTested INTEGER DEFAULT 0  -- v13
);

CREATE TABLE GameMissionItem (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    missionId INTEGER,
    itemType INTEGER,
    itemName TEXT,
    itemDesc TEXT,
    legal INTEGER,
    permit INTEGER,
    factionId INTEGER,
    againstFactionId INTEGER
);

-- Scheduled story blocks

CREATE TABLE GameBlock (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    regionId INTEGER,
    blockId INTEGER,
    turn INTEGER
);

CREATE TABLE GameBlockZone (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapZoneId INTEGER,
    blockId INTEGER,
    turn INTEGER
);

CREATE TABLE GameBlockPlanet (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    mapPlanetId INTEGER,
    blockId INTEGER,
    turn INTEGER
);

CREATE TABLE GameBlockContact (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    gameContactId INTEGER,
    blockId INTEGER,
    turn INTEGER
);

CREATE TABLE GameBlockDue (_id INTEGER PRIMARY KEY AUTOINCREMENT, blockId INTEGER, contactId INTEGER, missionId INTEGER  -- v8
    , factionId INTEGER DEFAULT -1  -- v9
    , queued INTEGER DEFAULT 0  -- v9
    , offered INTEGER DEFAULT 0  -- v10
    , relaunch INTEGER DEFAULT 0  -- v10
    , courtEventId INTEGER DEFAULT 0  -- v11
    , mapStory INTEGER DEFAULT 0  -- v14
);  -- v8
CREATE TABLE GameBlockDueOption (_id INTEGER PRIMARY KEY AUTOINCREMENT, gameBlockDueId INTEGER, blockId INTEGER  -- v10
    , memberName TEXT  -- v11
    , memberPortrait TEXT  -- v11
);  -- v10
CREATE TABLE GameMissionResult (_id INTEGER PRIMARY KEY AUTOINCREMENT, missionId INTEGER, missionTitle TEXT, mapZoneId INTEGER, contactId INTEGER, nextStepId INTEGER, blockDueId INTEGER);  -- v9
CREATE TABLE GameMissionResultLine (_id INTEGER PRIMARY KEY AUTOINCREMENT, gameMissionResultId INTEGER, lineText TEXT, lineIcon TEXT, lineFont TEXT);  -- v9

-- The galaxy map the game plays on; the new game writes its id and seed.
INSERT INTO MapData (mapId, mapSeed) VALUES (0, '');
