#pragma once

#include "ui/CCGInterfaceBuilder.h"
#include "ui/KVHover.h"

class CCGDataDb;
class KVEShipDeckCompartmentModel;
class KVEGameSmallCraftModel;

// The hover box of a ship compartment: the component's detail panel and, for
// a weapon in the full form, the crippling effects its hits can cause. Built
// on the first showing from the compartment row, which the box retains; the
// static data database belongs to the screen and must outlive the box.
class KVHoverLateBindShipComp : public KVHover, public CCGInterfaceBuilder {
public:
    static constexpr int kContentTag = 1;

    KVHoverLateBindShipComp() = default;
    ~KVHoverLateBindShipComp() override;

    // Autoreleased and hidden; null when init fails.
    static KVHoverLateBindShipComp* create(KVEShipDeckCompartmentModel* compartment, bool compact, int hoverTag,
                                           CCGDataDb* dataDb);

    void setVisible(bool visible) override;

    virtual bool initWithCompartment(KVEShipDeckCompartmentModel* compartment);
    virtual bool isCompact() { return compact; }
    virtual void setCompact(bool value) { compact = value; }
    virtual KVEShipDeckCompartmentModel* getCompartment() { return compartment; }
    virtual void setCompartment(KVEShipDeckCompartmentModel* row);
    virtual CCGDataDb* getDataDb() { return dataDb; }
    virtual void setDataDb(CCGDataDb* db) { dataDb = db; }

private:
    void build();

    bool compact = false;
    KVEShipDeckCompartmentModel* compartment = nullptr;
    CCGDataDb* dataDb = nullptr;
};

// The hover box of a hangar compartment's small craft: the craft's detail
// panel, built once on the first showing. The box retains the craft row.
class KVHoverLateBindShipCompCraft : public KVHover, public CCGInterfaceBuilder {
public:
    static constexpr int kContentTag = 1;

    KVHoverLateBindShipCompCraft() = default;
    ~KVHoverLateBindShipCompCraft() override;

    // Autoreleased and hidden, hover tag 0; null when init fails.
    static KVHoverLateBindShipCompCraft* create(KVEGameSmallCraftModel* craft, bool compact);

    void setVisible(bool visible) override;

    virtual bool initWithCraft(KVEGameSmallCraftModel* craft);
    virtual bool isCompact() { return compact; }
    virtual void setCompact(bool value) { compact = value; }
    virtual KVEGameSmallCraftModel* getCraft() { return craft; }
    virtual void setCraft(KVEGameSmallCraftModel* row);

private:
    bool compact = false;
    KVEGameSmallCraftModel* craft = nullptr;
};
