#pragma once

class KVEBlock2Model;
class KVEGameScoreModel;

// What the block engine asks of the map while it tests and applies a story
// block: the requirements that need the map's view of the ship and galaxy,
// the outcomes on the crew, the stores and the story, and the report of a
// raised score. The region map is its only implementer.
class KV2BlockEngineDelegate {
public:
    virtual ~KV2BlockEngineDelegate() = default;
    // The block's requirement code; some codes write as they test.
    virtual bool testBlockCode(KVEBlock2Model* block) = 0;
    // An item the ship must carry and the room aboard; writes nothing.
    virtual bool testBlockHoldings(KVEBlock2Model* block) = 0;
    virtual void applyBlockEffects(KVEBlock2Model* block) = 0;
    virtual void scoreDidChange(KVEGameScoreModel* score) = 0;
};
