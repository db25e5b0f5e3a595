// The reactor panel of the dry dock and the starport components screen.

#include <string>

#include "base/SGArray.h"
#include "labels/SGLabelBMFont.h"
#include "panels/KVPanels.h"
#include "state/KVMapShipSprite.h"
#include "models/ship/KVEShipDeckCompartmentModel.h"
#include "panels/KVPanelNodes.h"
#include "rules/KVPanelText.h"
#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVELinearLayer.h"

using sg::SGPoint;
using sg::SGSize;

// Draws nine lines about the reactor, each with its own explanatory hover box, in a fixed area of
// 220 by 300. Everything is added as new children and nothing is removed first, so calling it
// again on the same parent would stack a second copy over the first; the caller must empty the
// parent before a rebuild. The hover tag argument is ignored, as the boxes use tag 0.
void addReactorPanel(CCGInterfaceBuilder& kit, sg::SGNode* parent, KVMapShipSprite* ship, KVEShipEngineModel* engine,
                                          KV2HoverLayer* hoverLayer, int /*hoverTag*/)
{
    // Ship and engine are both needed: the engine gives most of the figures, the ship gives the
    // jump cost, the safety modifier and the fitted component's name.
    if (parent == nullptr || ship == nullptr || engine == nullptr) {
        return;
    }
    auto* background = panelnodes::nineSlice("textarea_bg1.png", SGSize(220, 290));
    // Anchored by its top left corner, the background spans y 5 to 295 and so leaves a margin of 5
    // above and below within the panel's height of 300.
    panelnodes::place(background, SGPoint(0, 1), SGPoint(0, 295));
    parent->addChild(background);

    // The engine's own name is the fallback for a ship with no compartment list or no component of
    // type 3.
    std::string fullName = engine->getName();
    std::string shownName = fullName;
    if (sg::SGArray* compartments = ship->getCompartments()) {
        for (unsigned int i = 0; i < compartments->count(); ++i) {
            auto* compartment = dynamic_cast<KVEShipDeckCompartmentModel*>(compartments->objectAtIndex(i));
            if (compartment == nullptr) {
                // The scan ends at the first entry that is not a compartment row; a name found
                // before it is kept.
                break;
            }
            if (compartment->getComponentType() == 3) {
                // This becomes the title of the first line's hover box, so the whole name can be
                // read there even when the line shows a cut one. The loop goes on after a match,
                // so with several components of type 3 the last one gives the name.
                fullName = compartment->getComponentName();
                if (fullName.size() > 20) {
                    shownName = fullName.substr(0, 17);
                }
            }
        }
    }
    // A ship without a summary shows a jump cost of 0.
    const int jumpCost = ship->getShipSummary() != nullptr ? ship->getShipSummary()->getJumpCost() : 0;
    // A missing ship effect counts as 0, which also leaves the bracketed figure out of the safety
    // line.
    const int engineSafety = ship->getShipEffect() != nullptr ? ship->getShipEffect()->getEngineSafety() : 0;
    const int safety = engine->getSafetyRating();

    // Text and title are strings because some are put together at run time, while body and
    // footnote point at literals.
    struct Line {
        std::string text;
        std::string title;
        const char* body;
        const char* footnote;
    };
    // The array order is the order in which the lines enter the layout. The safety line shows the
    // engine's rating and, when the ship's effect changes it, the resulting total in brackets:
    // rating 12 with an effect of 3 reads "Safety: 12 (15)", with -3 "Safety: 12 (9)", and with 0
    // just "Safety: 12".
    const Line lines[] = {
        {shownName, fullName,
         "The heart of the ship, the Void Reactor provides power to all of the ship's systems -- everything from the "
         "bridge to the weapons. The ship's flight properties, both in deep space and orbit, are also determined by "
         "the Void Reactor.",
         ""},
        {panelText("%d Fuel per AU", engine->getMapFuelCost()), "Fuel Per AU",
         "When traveling in deep space, every unit of travel burns some of the Water-Fuel used to support the Void "
         "Reactor's containment pool. Less efficient Void Reactors have higher Fuel burn per AU.",
         ""},
        {panelText("%d Fuel per Encounter", engine->getCombatFuelCost()), "Combat Fuel Cost",
         "During ship encounter the Void Reactor must be brought up to full battle readiness and this destroys a "
         "substantial amount of the Water-Fuel used to support the Void Reactor's containment pool. More powerful "
         "Void Reactors can have high Combat Fuel Cost while smaller Void Reactors often have no Combat Fuel Cost.",
         ""},
        {panelText("%d Reactor Points (RP)", engine->getActionPoints()), "Reactor Points",
         "During ship combat a Void Reactor is called upon to move the ship and power the weapons. The Reactor "
         "generates a number of Reactor Points which are allocated between these tasks. More combat oriented Void "
         "Reactors will generate more Reactor Points.",
         ""},
        {panelText("%d RP to Change Range", engine->getMoveCost()), "Reactor Points: Moving",
         "During ship combat a Void Reactor can move the ship to close range with, or flee from, an opponent. The "
         "number of Reactor Points consumed by these maneuvers is determined by the Void Reactor's Combat Move RP.",
         ""},
        {panelText("Speed: %d", engine->getShipSpeed()), "Engine Speed",
         "The void engine's Speed determines how quickly a ship travels through the void -- a higher Speed engine "
         "will cover more AU in less time (Turns).",
         "In ship combat, Engine Speed is used at Range 4 or 5 as strong dice for Attacking, Defending, attempting to "
         "escape, changing range and in boarding assaults. In addition, if your Engine Speed exceeds the enemy's "
         "Speed in these tests, you gain a percentage bonus to all of your dice pools."},
        {panelText("Agility: %d", engine->getShipAgile()), "Engine Agility",
         "The void engine's Agility is the most important ship attribute for changing range, avoiding attacks and "
         "boarding at Range 1, 2 or 3 during ship combat.",
         "In ship combat, Engine Agility is used at Range 1, 2 or 3 as strong dice for Attacking, Defending, changing "
         "range and in boarding assaults. In addition, if your Engine Agility exceeds the enemy's Agility in these "
         "tests, you gain a percentage bonus to all of your dice pools."},
        {panelText("Jump Cost: %d", jumpCost), "Hyperwarp Jump Cost",
         "The fuel cost for making a gate jump is determined by the ship's hyperwarp drive, mass and components. This "
         "cost can be decreased by Talents or increased by accidents or navigation failures.",
         ""},
        {engineSafety != 0 ? panelText("Safety: %d (%d)", safety, safety + engineSafety)
                           : panelText("Safety: %d", safety),
         "Engine Safety",
         "Safer engines reduce risks while traveling and reducing deadly damage to crew from accidents in engine "
         "operation. Engine Safety is directly compared to Quadrant Danger to determine the risk of your current "
         "traveling conditions.",
         ""},
    };

    KVELinearLayer* layout = KVELinearLayer::create();
    for (const Line& line : lines) {
        sg::SGLabelBMFont* label = kit.createLabel(line.text.c_str(), 0, -1, CCGInterfaceBuilder::kBodyFont);
        layout->addNode(label);
        // Without a hover layer the panel still shows all its lines, only without explanations.
        if (hoverLayer != nullptr) {
            // Tag 0 is the one the ship screens clear before they rebuild their panels, so another
            // tag would leave old boxes registered for labels that are gone. The footnote goes in
            // as the fourth text and the third stays empty; most lines have no footnote and pass
            // an empty string.
            if (KVHover* box = KVHover::create(0, line.title, line.body, "", line.footnote)) {
                hoverLayer->addHover(label, box);
            }
        }
    }
    // The y of 300 equals the height given to the parent below, so the two must change together.
    layout->setPosition(SGPoint(10, 300));
    parent->addChild(layout);
    // The size is fixed and does not follow the text, so a caller can place the panel without
    // measuring the lines; an added line has to fit into the same height.
    parent->setContentSize(SGSize(220, 300));
}
