-- Static game data (data.db, shipped encrypted as data.mp3). One table per
-- kind of fixed data; the game reads it and never writes it. Columns keep the
-- order in which the row models hold them; tables/<Table>.tsv holds the rows.
-- Every table must exist even when it holds no row: the readers prepare
-- statements on them at every open.

CREATE TABLE Block2 (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    blockName TEXT,
    preState1 INTEGER,
    preState2 INTEGER,
    preState3 INTEGER,
    preHasCharacter INTEGER,
    preHasContact INTEGER,
    preHasOfficerSpace INTEGER,
    preHasGold INTEGER,
    preItem1 INTEGER,
    preItem1Type INTEGER,
    preItem1Num INTEGER,
    preCode1 INTEGER,
    preCodeArg1 INTEGER,
    preFactionRep INTEGER,
    preContactRep INTEGER,
    preContactInfluence INTEGER,
    preRank INTEGER,
    preEdict INTEGER,
    preDevOnly INTEGER,
    preDialogId INTEGER,
    preOnFailDelete INTEGER,
    eventType TEXT,
    eventId INTEGER,
    postState1 INTEGER,
    postState2 INTEGER,
    postState3 INTEGER,
    postCode1 INTEGER,
    postCodeArg1 INTEGER,
    postCode2 INTEGER,
    postCodeArg2 INTEGER,
    postItem1 INTEGER,
    postItem1Type INTEGER,
    postItem1Num INTEGER,
    postItem2 INTEGER,
    postItem2Type INTEGER,
    postItem2Num INTEGER,
    postGrantExp INTEGER,
    postGold INTEGER,
    postDeleteChar INTEGER,
    postDeleteContact INTEGER,
    postKnowContact INTEGER,
    postFactionRep INTEGER,
    postContactRep INTEGER,
    postContactInfluence INTEGER,
    postBlock1Type INTEGER,
    postBlock1Turns INTEGER,
    postBlock1Id INTEGER,
    postBlock1StoryId INTEGER,
    postUseTurns INTEGER,
    postDeleteGameBlock INTEGER,
    postQuestState1 INTEGER,
    postQuestState2 INTEGER,
    postQuestState3 INTEGER,
    postSetScore INTEGER,
    postLogEntry TEXT
);

CREATE TABLE BlockGroup (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    relaunch INTEGER,
    runMultiple INTEGER,
    block1 INTEGER,
    block2 INTEGER,
    block3 INTEGER,
    block4 INTEGER,
    block5 INTEGER,
    block6 INTEGER,
    block7 INTEGER,
    block8 INTEGER,
    block9 INTEGER,
    block10 INTEGER,
    block11 INTEGER,
    block12 INTEGER,
    block13 INTEGER,
    block14 INTEGER,
    pngPath TEXT,
    descText TEXT
);

CREATE TABLE BlockShipCombat (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    shipAiType INTEGER,
    factionId INTEGER,
    challengeLevelBonus INTEGER,
    preBlockId INTEGER,
    winBlockId INTEGER,
    lossBlockId INTEGER,
    drawBlockId INTEGER,
    storyId INTEGER,
    immediateCombat INTEGER,
    captainGender INTEGER,
    shipName TEXT,
    captainName TEXT
);

CREATE TABLE BlockCrewCombat (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    crewTypeId INTEGER,
    factionId INTEGER,
    challengeLevelBonus INTEGER,
    storyId INTEGER,
    preBlockId INTEGER,
    winBlockId INTEGER,
    lossBlockId INTEGER
);

CREATE TABLE Dialog2 (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    groupId INTEGER,
    useContactFace INTEGER,
    useCharacterFace INTEGER,
    useCrewFace INTEGER,
    useDefaultFace INTEGER,
    stateRequired INTEGER,
    stateExcluded INTEGER,
    font INTEGER,
    charRequiredFlag INTEGER,
    pngPath TEXT,
    pngTitle TEXT,
    diagText TEXT
);

CREATE TABLE QuestLog2 (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    preState INTEGER,
    storyTypeId INTEGER,
    storyId INTEGER,
    title TEXT,
    desc TEXT
);

CREATE TABLE LibraryPage (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    type INTEGER,
    level INTEGER,
    tech INTEGER,
    indent INTEGER,
    ref1 INTEGER,
    ref2 INTEGER,
    pngPath TEXT,
    description TEXT,
    description2 TEXT,
    name TEXT
);

CREATE TABLE Backer (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    displayName TEXT,
    accountcode TEXT,
    featurecode INTEGER
);

CREATE TABLE Region (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    nameStr TEXT,
    zoneId INTEGER,
    tmxPath TEXT,
    pngPath TEXT,
    minLevel INTEGER,
    maxLevel INTEGER,
    battleMusicId INTEGER,
    musicId INTEGER,
    safeRegion INTEGER,
    respawn INTEGER,
    respawnDice INTEGER,
    restorePurge INTEGER,
    lockRating INTEGER,
    trapRating INTEGER,
    mapPngPath TEXT,
    mapX INTEGER,
    mapY INTEGER,
    productId INTEGER
);

CREATE TABLE RegionMapData (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    height INTEGER,
    width INTEGER
);

CREATE TABLE RegionMapGate (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    regionId INTEGER,
    gateId INTEGER,
    tileX INTEGER,
    tileY INTEGER
);

CREATE TABLE RegionMapWorld (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    regionId INTEGER,
    worldId INTEGER,
    tileX INTEGER,
    tileY INTEGER
);

CREATE TABLE ResourcesByResource (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    popEcon INTEGER,
    farmEcon INTEGER,
    mineEcon INTEGER,
    refineEcon INTEGER,
    industEcon INTEGER,
    orbitalEcon INTEGER,
    luxEcon INTEGER,
    SmuggEcon INTEGER,
    legal INTEGER,
    permit INTEGER
);

CREATE TABLE ShipType (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    shipTypeName TEXT,
    shipTypeTagline TEXT,
    shipTypeDesc TEXT,
    startShipCost INTEGER,
    shipCost INTEGER,
    skeletonDataFile TEXT,
    atlasFile TEXT,
    skinName TEXT,
    skinGroup TEXT,
    hullPoints INTEGER,
    baseArmor INTEGER,
    baseDeflection INTEGER,
    baseMass INTEGER,
    baseFuel INTEGER,
    maxOfficer INTEGER,
    maxLifeSupport INTEGER,
    maxCraft INTEGER,
    maxCraftDefense INTEGER,
    startingShip INTEGER,
    factionId INTEGER,
    gameState INTEGER,
    unlockId INTEGER,
    smallSlots INTEGER,
    mediumSlots INTEGER,
    largeSlots INTEGER
);

CREATE TABLE ShipEngine (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    actionPoints INTEGER,
    moveCost INTEGER,
    shipSpeed INTEGER,
    shipAgile INTEGER,
    mapFuelCost INTEGER,
    combatFuelCost INTEGER,
    designMass INTEGER,
    safetyRating INTEGER,
    pngPath TEXT,
    description TEXT,
    name TEXT
);

CREATE TABLE ShipTypeAiRoller (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    aiTypeId INTEGER,
    shipTypeId INTEGER,
    minChallengeLevel INTEGER,
    rollerWeight INTEGER,
    factionId INTEGER,
    patternTypeId INTEGER
);

CREATE TABLE ShipComponent (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    componentSize INTEGER,
    componentType INTEGER,
    componentName TEXT,
    componentDesc TEXT,
    componentPng TEXT,
    componentLevel INTEGER,
    shipWeaponId INTEGER,
    skPilot INTEGER,
    skShipOps INTEGER,
    skGunnery INTEGER,
    skElectronics INTEGER,
    skNavigation INTEGER,
    skExplorer INTEGER,
    holdsCargo INTEGER,
    holdsCrew INTEGER,
    holdsOfficer INTEGER,
    jumpCost INTEGER,
    armorBonus INTEGER,
    fuelBonus INTEGER,
    holdsGuest INTEGER,
    holdsPrisoner INTEGER,
    holdsCraft INTEGER,
    medicalRating INTEGER,
    shipEffectId INTEGER,
    deflectionBonus INTEGER,
    mass INTEGER,
    shipEngineId INTEGER,
    driveMass INTEGER,
    installCost INTEGER,
    installValue INTEGER,
    installTime INTEGER,
    subType INTEGER,
    signature INTEGER,
    sortPriority INTEGER,
    factionId INTEGER,
    gameState INTEGER,
    minEcon INTEGER,
    minMil INTEGER,
    minZuza INTEGER,
    unlockId INTEGER
);

CREATE TABLE ShipDataCompartment (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    shipId INTEGER,
    tmxId INTEGER,
    size INTEGER,
    componentType INTEGER,
    defaultComponent INTEGER,
    typeLocked INTEGER
);

CREATE TABLE ShipWeapon (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    weaponType INTEGER,
    damage INTEGER,
    damageDice INTEGER,
    winTies INTEGER,
    baseToHitCraft INTEGER,
    range INTEGER,
    attackType INTEGER,
    pngPath TEXT,
    hudPngPath TEXT,
    sound2 INTEGER,
    ap INTEGER,
    sound INTEGER,
    accuracy INTEGER,
    priority INTEGER,
    weaponName TEXT,
    level INTEGER,
    critChance INTEGER,
    effectChance INTEGER,
    radDamage INTEGER,
    voidDamage INTEGER
);

CREATE TABLE ShipEffect (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    effectType INTEGER,
    boardingBonus INTEGER,
    rangedAttackBonus INTEGER,
    damageBonus INTEGER,
    craftDamageBonus INTEGER,
    critBonus INTEGER,
    defensiveBonus INTEGER,
    armorBonus INTEGER,
    deflectionBonus INTEGER,
    reactorBonus INTEGER,
    moveBonus INTEGER,
    craftAttackBonus INTEGER,
    craftDefenseBonus INTEGER,
    craftMoveStatus INTEGER,
    radDamage INTEGER,
    voidDamage INTEGER,
    dotComponent INTEGER,
    dotCrew INTEGER,
    dotMorale INTEGER,
    radRes INTEGER,
    voidRes INTEGER,
    initBonus INTEGER,
    targetRule INTEGER,
    escapeBonus INTEGER,
    cloakBonus INTEGER,
    hullPoints INTEGER,
    jumpTime INTEGER,
    engineSafety INTEGER,
    patrol INTEGER,
    blockade INTEGER,
    spy INTEGER,
    salvage INTEGER,
    explorer INTEGER,
    effectName TEXT,
    effectDesc TEXT,
    pngPath TEXT
);

CREATE TABLE SmallCraft (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    maxHull INTEGER,
    cost INTEGER,
    craftTypeId INTEGER,
    shipWeaponId INTEGER,
    craftArmor INTEGER,
    craftDeflection INTEGER,
    launchFuelCost INTEGER,
    skPilot INTEGER,
    skElectronics INTEGER,
    skGunnery INTEGER,
    baseActionPoints INTEGER,
    craftAgile INTEGER,
    craftSpeed INTEGER,
    repairCost INTEGER,
    maintCost INTEGER,
    baseToHitShip INTEGER,
    baseToHitCraft INTEGER,
    baseToDodgeHit INTEGER,
    factionId INTEGER,
    gameState INTEGER,
    minRank INTEGER,
    minEcon INTEGER,
    minMil INTEGER,
    minZuza INTEGER,
    unlockId INTEGER,
    level INTEGER,
    skeletonDataFile TEXT,
    atlasFile TEXT,
    skinName TEXT,
    pngPath TEXT,
    description TEXT,
    craftName TEXT
);

CREATE TABLE CharacterType (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    tech INTEGER,
    name TEXT,
    HPFactor REAL,
    HPFactor2 REAL,
    MPFactor REAL,
    MPFactor2 REAL,
    resistanceFactor REAL,
    toughnessFactor REAL,
    dodgeFactor REAL,
    enabled INTEGER,
    sku INTEGER,
    shortDesc TEXT,
    longDesc TEXT
);

CREATE TABLE CharacterLevel (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    xp INTEGER,
    level INTEGER,
    skill INTEGER,
    job INTEGER,
    talent INTEGER,
    levelType INTEGER
);

CREATE TABLE Job (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    jobName TEXT,
    jobType INTEGER,
    jobLevel INTEGER,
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
    enabled INTEGER,
    sortBy INTEGER
);

CREATE TABLE JobConfig (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    groupId INTEGER,
    option1 INTEGER,
    option2 INTEGER,
    option3 INTEGER,
    option4 INTEGER,
    option5 INTEGER,
    option6 INTEGER,
    option7 INTEGER,
    pngPath TEXT,
    name TEXT,
    name2 TEXT,
    desc TEXT,
    desc2 TEXT
);

CREATE TABLE Trait (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    traitName TEXT,
    traitDesc TEXT,
    characterEffectId INTEGER,
    traitScore INTEGER,
    actionType INTEGER,
    resultType INTEGER,
    traitGroupId INTEGER,
    traitGroupId2 INTEGER
);

CREATE TABLE Talent (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    talentType INTEGER,
    talentLevel INTEGER,
    useMinPos INTEGER,
    useMaxPos INTEGER,
    targetType TEXT,
    targets INTEGER,
    minPos INTEGER,
    maxPos INTEGER,
    skillType TEXT,
    actionType INTEGER,
    resultType INTEGER,
    reqCraftType INTEGER,
    talentAccuracy INTEGER,
    weapon INTEGER,
    targetEffect INTEGER,
    targetDuration INTEGER,
    effect INTEGER,
    duration INTEGER,
    posChange INTEGER,
    targetPosChange INTEGER,
    heals INTEGER,
    healsType TEXT,
    jobType INTEGER,
    jobLevel INTEGER,
    sfx INTEGER,
    cooldown INTEGER,
    pngPath TEXT,
    projectilePngPath TEXT,
    partEffect TEXT,
    partEffect2 TEXT,
    talentName2 TEXT,
    talentName TEXT
);

CREATE TABLE Effect (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    effectType INTEGER,
    attackBonus INTEGER,
    rangedAttackBonus INTEGER,
    damageBonus INTEGER,
    damageMelee INTEGER,
    critBonus INTEGER,
    defensiveBonus INTEGER,
    armorBonus INTEGER,
    dodgeBonus INTEGER,
    stealthBonus INTEGER,
    initBonus INTEGER,
    fire INTEGER,
    plasma INTEGER,
    rad INTEGER,
    poison INTEGER,
    bleed INTEGER,
    fireRes INTEGER,
    plasmaRes INTEGER,
    radRes INTEGER,
    poisonRes INTEGER,
    bleedRes INTEGER,
    stunned INTEGER,
    pinned INTEGER,
    attQuickness INTEGER,
    attStrength INTEGER,
    attFortitude INTEGER,
    attWisdom INTEGER,
    attCharisma INTEGER,
    attResilience INTEGER,
    penBonus INTEGER,
    hardBonus INTEGER,
    purgeChance INTEGER,
    maintPointAvoid INTEGER,
    craftAttackBonus INTEGER,
    craftDefenseBonus INTEGER,
    moraleCode INTEGER,
    effectName TEXT,
    effectDesc TEXT,
    pngPath TEXT
);

CREATE TABLE Armor (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    armorType INTEGER,
    protection INTEGER,
    absorption INTEGER,
    hardness INTEGER,
    dodge INTEGER,
    initScore INTEGER,
    effectId INTEGER,
    cost INTEGER,
    groupId INTEGER,
    gearLevel INTEGER,
    extra INTEGER,
    pngPath TEXT,
    armorName TEXT
);

CREATE TABLE Weapon (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    weaponType INTEGER,
    damage INTEGER,
    damageDice INTEGER,
    parry INTEGER,
    penetration INTEGER,
    initScore INTEGER,
    range INTEGER,
    cost INTEGER,
    autoBlock INTEGER,
    mass INTEGER,
    pngPath TEXT,
    projectilePngPath TEXT,
    sound2 INTEGER,
    groupId INTEGER,
    sound INTEGER,
    accuracy INTEGER,
    effectId INTEGER,
    weaponName TEXT,
    level INTEGER,
    extra INTEGER
);

CREATE TABLE Gear (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    level INTEGER,
    gearType INTEGER,
    effectId INTEGER,
    cost INTEGER,
    factionId INTEGER,
    groupId INTEGER,
    pngPath TEXT,
    gearName TEXT
);

CREATE TABLE Contact (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    typeName TEXT,
    description TEXT,
    defaultFaceId INTEGER,
    offerMission INTEGER,
    offerRank INTEGER,
    offerPermit INTEGER,
    offerEdict INTEGER,
    offerMarket INTEGER,
    offerRecruit INTEGER,
    offerService INTEGER,
    offerBuyRumor INTEGER,
    offerBuyData INTEGER,
    offerPardon INTEGER,
    offerDiscount INTEGER,
    minRep INTEGER,
    notWanted INTEGER,
    startingContact INTEGER,
    zoneTypeHint INTEGER,
    baseInfluence INTEGER,
    unlockId INTEGER,
    powerLevel INTEGER
);

CREATE TABLE ContactTrait (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT,
    traitDesc TEXT,
    traitIcon TEXT,
    traitGroupId INTEGER,
    traitScore INTEGER
);

CREATE TABLE MissionConfig (
    _id INTEGER PRIMARY KEY AUTOINCREMENT,
    groupId INTEGER,
    option1 INTEGER,
    option2 INTEGER,
    option3 INTEGER,
    option4 INTEGER,
    option5 INTEGER,
    option6 INTEGER,
    pngPath TEXT,
    name TEXT,
    name2 TEXT,
    desc TEXT,
    desc2 TEXT
);
