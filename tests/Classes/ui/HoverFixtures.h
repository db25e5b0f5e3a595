#pragma once

// Fixtures of the specialised hover boxes: a region map that also hands out
// a ship figure, key labels and a region rumour, a ship figure filled from
// plain values, and readers of the label texts a box holds.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "labels/SGLabelBMFont.h"
#include "state/KVMapShipSprite.h"
#include "models/crew/KVEGameCharacterModel.h"
#include "models/crew/KVEJobModel.h"
#include "models/ship/KVEGameShipModel.h"
#include "models/ship/KVEShipComponentModel.h"
#include "models/ship/KVEShipEffectModel.h"
#include "models/ship/KVEShipEngineModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "nodes/SGNode.h"
#include "RecordingRegionMap.h"

namespace hovertest {

class FigureRegionMap : public uitest::RecordingRegionMap {
public:
    explicit FigureRegionMap(CCGGameDb* db) : RecordingRegionMap(db) {}
    ~FigureRegionMap() override
    {
        if (figure != nullptr) {
            figure->release();
        }
    }

    KVMapShipSprite* getShipFigure() override { return figure; }
    const std::map<int, std::string>& keyLabels() override { return labels; }

    void setFigure(KVMapShipSprite* ship)
    {
        ship->retain();
        if (figure != nullptr) {
            figure->release();
        }
        figure = ship;
    }

    KVMapShipSprite* figure = nullptr;
    std::map<int, std::string> labels;
};

// Every label text below the node, depth first.
inline void hoverTexts(sg::SGNode* node, std::vector<std::string>& texts)
{
    if (node == nullptr) {
        return;
    }
    if (auto* label = dynamic_cast<sg::SGLabelBMFont*>(node)) {
        texts.emplace_back(label->getString());
    }
    sg::SGArray* children = node->getChildren();
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        hoverTexts(dynamic_cast<sg::SGNode*>(children->objectAtIndex(i)), texts);
    }
}

inline std::vector<std::string> hoverTexts(sg::SGNode* node)
{
    std::vector<std::string> texts;
    hoverTexts(node, texts);
    return texts;
}

inline bool hoverHasText(sg::SGNode* node, const std::string& text)
{
    const std::vector<std::string> texts = hoverTexts(node);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The label texts of each node a layout holds, one string per node (the
// texts of a node joined by '|').
template <class Layout>
std::vector<std::string> layoutLines(Layout* layout)
{
    std::vector<std::string> lines;
    sg::SGArray* nodes = layout->getNodes();
    for (unsigned int i = 0; nodes != nullptr && i < nodes->count(); ++i) {
        std::string joined;
        for (const std::string& text : hoverTexts(static_cast<sg::SGNode*>(nodes->objectAtIndex(i)))) {
            joined += joined.empty() ? text : "|" + text;
        }
        lines.push_back(joined);
    }
    return lines;
}

// The first child of a node of the given class.
template <class T>
T* childOfType(sg::SGNode* node)
{
    sg::SGArray* children = node != nullptr ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children != nullptr && i < children->count(); ++i) {
        if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) {
            return found;
        }
    }
    return nullptr;
}

// A ship figure with a row, type, summary, engine, tallies, effect totals
// and a captain, all at plain values the tests change.
inline KVMapShipSprite* makeFigure(const std::string& shipName = "Kestrel")
{
    KVMapShipSprite* ship = KVMapShipSprite::create();
    KVEGameShipModel* row = KVEGameShipModel::create();
    row->setDisplayName(shipName);
    row->setFuel(20);
    ship->setGameShip(row);
    KVEShipTypeModel* type = KVEShipTypeModel::create();
    type->setMaxLifeSupport(10);
    ship->setShipType(type);
    KVEShipComponentModel* summary = KVEShipComponentModel::create();
    summary->setDriveMass(100);
    summary->setMass(80);
    summary->setJumpCost(10);
    ship->setShipSummary(summary);
    ship->setEngine(KVEShipEngineModel::create());
    ship->setShipEffect(KVEShipEffectModel::create());
    KVEGameCharacterModel* captain = KVEGameCharacterModel::create();
    captain->setDisplayName("Ada Vance");
    captain->setLevel(4);
    ship->setCaptain(captain);
    return ship;
}

}  // namespace hovertest
