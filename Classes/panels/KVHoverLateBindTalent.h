#pragma once

#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVHover.h"

class CCGDataDb;
class KVETalentModel;

// The hover box of a ship-combat talent button: the talent's picture, name
// and what it does, built on the first showing from the talent row (which
// the box retains) and its two ship effects read from the static data. The
// database belongs to the screen and must outlive the box.
class KVHoverLateBindTalent : public KVHover, public CCGInterfaceBuilder {
public:
    static constexpr int kContentTag = 1;
    static constexpr int kTalentHoverTag = 2;

    KVHoverLateBindTalent() = default;
    ~KVHoverLateBindTalent() override;

    // Autoreleased and hidden, hover tag 2; null when init fails.
    static KVHoverLateBindTalent* create(KVETalentModel* talent, sg::SGObject* owner, bool compact, CCGDataDb* dataDb);

    void setVisible(bool visible) override;

    virtual bool initWithTalent(KVETalentModel* talent);
    virtual bool isCompact() { return compact; }
    virtual void setCompact(bool value) { compact = value; }
    virtual sg::SGObject* getOwner() { return owner; }
    virtual void setOwner(sg::SGObject* value) { owner = value; }
    virtual KVETalentModel* getTalent() { return talent; }
    virtual void setTalent(KVETalentModel* row);
    virtual CCGDataDb* getDataDb() { return dataDb; }
    virtual void setDataDb(CCGDataDb* db) { dataDb = db; }

private:
    void build();

    bool compact = false;
    sg::SGObject* owner = nullptr;  // the creating screen's, never read here
    KVETalentModel* talent = nullptr;
    CCGDataDb* dataDb = nullptr;
};
