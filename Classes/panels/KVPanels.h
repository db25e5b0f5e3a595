#pragma once

#include <functional>
#include <string>

namespace sg {
class SGNode;
class SGSize;
class SGSprite;
}  // namespace sg
class CCGDataDb;
class CCGInterfaceBuilder;
class KV2GameDataModel;
class KV2HoverLayer;
class KVEArmorModel;
class KVEEffectModel;
class KVEGameCharacterModel;
class KVEGameSmallCraftModel;
class KVEGearModel;
class KVEShipDeckCompartmentModel;
class KVEShipEffectModel;
class KVEShipEngineModel;
class KVESmallCraftModel;
class KVETalentModel;
class KVEWeaponModel;
class KVMapShipSprite;

// Description panels of crew items, ship components, craft and the ship,
// drawn with the kit's labels, frames and hover boxes. Each fills a node the
// caller owns; a node that already holds an item, component or craft panel
// is refreshed in place. The short forms of the item panels make no hover
// boxes.
void addWeaponPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEWeaponModel* weapon, int mode,
                    KV2HoverLayer* hoverLayer, int hoverTag);
void addWeaponPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEWeaponModel* weapon, int mode);
void addArmorPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEArmorModel* armor, int mode,
                   KV2HoverLayer* hoverLayer, int hoverTag);
void addArmorPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEArmorModel* armor, int mode);
void addGearPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEGearModel* gear, KVEEffectModel* effect, int mode,
                  KV2HoverLayer* hoverLayer, int hoverTag);
void addGearPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVEGearModel* gear, KVEEffectModel* effect, int mode);
void fillComponentDetail(CCGInterfaceBuilder& kit, sg::SGNode* node, KVEShipDeckCompartmentModel* component,
                         bool compactLayout, int mode, float priceFactor, int starportRating, int militaryRating,
                         int economyRating, KV2HoverLayer* hoverLayer, int hoverTag, bool browseMode);
void fillSmallCraftDetail(CCGInterfaceBuilder& kit, sg::SGNode* node, KVEGameSmallCraftModel* craft,
                          bool compactLayout, int mode, float priceFactor, int starportRating, int militaryRating,
                          int economyRating, int captainRank, KV2HoverLayer* hoverLayer, int hoverTag);
void fillSmallCraftTypeDetail(CCGInterfaceBuilder& kit, sg::SGNode* node, KVESmallCraftModel* craft,
                              bool compactLayout, int mode, float priceFactor, int starportRating, int militaryRating,
                              int economyRating, int captainRank, KV2HoverLayer* hoverLayer, int hoverTag);
void addCaptainPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship, KV2GameDataModel* game,
                     KV2HoverLayer* hoverLayer, int hoverTag, std::string professionName);
void addShipStatsPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship,
                       KV2HoverLayer* hoverLayer, int hoverTag);
// Returns the height of the bonus lines' box: 10 when the ship has none.
int addShipCombatBonusPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship,
                            KV2HoverLayer* hoverLayer, int hoverTag);
void addReactorPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship, KVEShipEngineModel* engine,
                     KV2HoverLayer* hoverLayer, int hoverTag);
void addTextAreaPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship, KV2HoverLayer* hoverLayer,
                      int hoverTag);
void addShipRangeChart(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship,
                       KV2HoverLayer* hoverLayer, int hoverTag);
void addCompartmentGrid(CCGInterfaceBuilder& kit, const sg::SGSize& area, CCGDataDb* dataDb, sg::SGNode* parent,
                        KVMapShipSprite* ship, KV2HoverLayer* hoverLayer, int hoverTag);
// The same grid whose cells the caller makes from each compartment's
// finished picture (a button, say): the returned node stands where the
// picture would, and the caller gives it its hover box.
using CompartmentCellMaker = std::function<sg::SGNode*(KVEShipDeckCompartmentModel*, sg::SGSprite* picture)>;
void addCompartmentGrid(CCGInterfaceBuilder& kit, const sg::SGSize& area, CCGDataDb* dataDb, sg::SGNode* parent,
                        KVMapShipSprite* ship, KV2HoverLayer* hoverLayer, int hoverTag,
                        const CompartmentCellMaker& makeCell);
// An empty equipment slot in the item panels' frame.
void addSlotTitlePanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, std::string title, std::string subtitle);

// Whether a talent of the action type acts through the ship: its text is
// the ship talent description's, every other talent's the crew one's.
bool actsThroughShip(int actionType);
// What a crew talent does, in one paragraph; empty for a missing row.
// The weapon is read only for a talent that throws one.
std::string talentDescription(const KVETalentModel* talent, const KVEGameCharacterModel* character,
                              const KVEEffectModel* ownEffect, const KVEEffectModel* targetEffect,
                              const KVEWeaponModel* weapon);
// What a talent that acts through the ship does; empty for a missing row.
std::string shipTalentDescription(const KVETalentModel* talent, const KVEShipEffectModel* ownShipEffect,
                                  const KVEShipEffectModel* targetShipEffect);
