#include "models/crew/KVETalentModel.h"

#include "models/crew/KVEWeaponModel.h"

namespace {

template <class T>
void retainInto(T*& slot, T* value)
{
    if (slot == value) {
        return;
    }
    if (value != nullptr) {
        value->retain();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = value;
}

}  // namespace

KVETalentModel::~KVETalentModel()
{
    retainInto<KVEWeaponModel>(m_combatWeapon, nullptr);
    retainInto<sg::SGObject>(m_combatObject, nullptr);
}

void KVETalentModel::setCombatWeapon(KVEWeaponModel* weapon) { retainInto(m_combatWeapon, weapon); }

void KVETalentModel::setCombatObject(sg::SGObject* object) { retainInto(m_combatObject, object); }
