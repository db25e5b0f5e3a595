/*
 * Builds posable bones and slots from shared data, turns local poses into world transforms and
 * resolves which attachment a slot shows. A bone can only have a parent built before it, so one
 * forward pass over the list updates the whole tree. Resetting the pose changes local values, and
 * world values follow only when updateWorldTransform runs. Slots hold raw attachment pointers,
 * which is why skins that were replaced are kept.
 */
#include "skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonSkin.h"

namespace spine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
}  // namespace

void Bone::setToSetupPose()
{
    x = m_data.x;
    y = m_data.y;
    rotation = m_data.rotation;
    scaleX = m_data.scaleX;
    scaleY = m_data.scaleY;
}

// The parent must have been updated first, as its world values are read here. The local matrix is
// rotation times scale: a rotation of 90 with scaleX 2 gives la = 0 and lc = 2, an x axis of
// length 2 along the parent's y.
void Bone::updateWorldTransform()
{
    const float radians = rotation * kDegToRad;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    const float la = cosR * scaleX;
    const float lb = -sinR * scaleY;
    const float lc = sinR * scaleX;
    const float ld = cosR * scaleY;
    if (m_parent == nullptr) {
        a = la;
        b = lb;
        c = lc;
        d = ld;
        worldX = x;
        worldY = y;
        return;
    }
    const Bone& p = *m_parent;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    // Parent matrix times local matrix, so the child inherits the parent's rotation and scale.
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
}

float Bone::worldRotation() const
{
    // The angle of the transformed x axis, between -180 and 180: a bone turned by 270 reads as
    // -90.
    return std::atan2(c, a) * kRadToDeg;
}

float Bone::worldScaleX() const
{
    // This is the length of the x axis and so is not negative; a mirrored bone reads the same as
    // an unmirrored one.
    return std::sqrt(a * a + c * c);
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data))
{
    m_bones.reserve(m_data->bones.size());
    for (const BoneData& boneData : m_data->bones) {
        Bone* parent = nullptr;
        // A parent index that is negative or not yet built makes the bone a root. Bones are
        // allocated one by one, so the parent pointers survive changes to the vector.
        if (boneData.parent >= 0 && static_cast<size_t>(boneData.parent) < m_bones.size()) {
            parent = m_bones[static_cast<size_t>(boneData.parent)].get();
        }
        m_bones.push_back(std::make_unique<Bone>(boneData, parent));
    }
    m_slots.reserve(m_data->slots.size());
    for (const SlotData& slotData : m_data->slots) {
        // slotData.bone has to be a valid index, since a slot holds a reference to its bone.
        m_slots.push_back(std::make_unique<Slot>(slotData, *m_bones[static_cast<size_t>(slotData.bone)]));
    }
    // Bones and slots must all exist by now. No skin is set yet, so the first attachments come
    // from the default skin.
    setToSetupPose();
    updateWorldTransform();
}

Skeleton::~Skeleton() = default;

void Skeleton::updateWorldTransform()
{
    for (auto& bone : m_bones) {
        bone->updateWorldTransform();
    }
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose()
{
    for (auto& bone : m_bones) {
        bone->setToSetupPose();
    }
}

void Skeleton::setSlotsToSetupPose()
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = *m_slots[i];
        const SlotData& data = slot.data();
        slot.r = data.r;
        slot.g = data.g;
        slot.b = data.b;
        slot.a = data.a;
        // A setup name that neither skin knows also leaves the slot empty.
        slot.setAttachment(data.attachmentName.empty() ? nullptr
                                                       : getAttachment(static_cast<int>(i), data.attachmentName));
    }
}

Bone* Skeleton::findBone(const std::string& name) const
{
    for (const auto& bone : m_bones) {
        if (bone->data().name == name) {
            return bone.get();
        }
    }
    return nullptr;
}

Slot* Skeleton::findSlot(const std::string& name) const
{
    const int index = m_data->findSlotIndex(name);
    // Slots are built in data order, so an index into the data is valid here too.
    return index < 0 ? nullptr : m_slots[static_cast<size_t>(index)].get();
}

void Skeleton::setSkin(std::shared_ptr<Skin> skin)
{
    if (skin != nullptr) {
        if (m_skin != nullptr) {
            for (const SkinEntry* e = m_skin->head(); e != nullptr; e = e->next.get()) {
                if (e->slotIndex < 0 || static_cast<size_t>(e->slotIndex) >= m_slots.size()) {
                    continue;
                }
                Slot& slot = *m_slots[static_cast<size_t>(e->slotIndex)];
                // Slots are matched by pointer, so one that was cleared or shows something from
                // another skin is left alone. If the new skin lacks the name, the slot keeps the
                // old attachment.
                if (slot.attachment() != nullptr && slot.attachment() == e->attachment.get()) {
                    if (Attachment* replacement = skin->getAttachment(e->slotIndex, e->name)) {
                        slot.setAttachment(replacement);
                    }
                }
            }
        } else {
            for (size_t i = 0; i < m_slots.size(); ++i) {
                const std::string& setup = m_slots[i]->data().attachmentName;
                if (!setup.empty()) {
                    if (Attachment* attachment = skin->getAttachment(static_cast<int>(i), setup)) {
                        m_slots[i]->setAttachment(attachment);
                    }
                }
            }
        }
    }
    // A slot may still show an attachment of the skin being dropped; the
    // old skin is kept alive until the setup pose or a new attachment
    // replaces it.
    if (m_skin != nullptr && m_skin != skin &&
        std::find(m_retiredSkins.begin(), m_retiredSkins.end(), m_skin) == m_retiredSkins.end()) {
        // Switching between A and B over and over retires each skin once, so the list does not
        // grow with the number of switches.
        m_retiredSkins.push_back(m_skin);
    }
    // This comes last because the walk above and the retiring both need the old skin.
    m_skin = std::move(skin);
}

bool Skeleton::setSkinByName(const std::string& name)
{
    std::shared_ptr<Skin> skin = m_data->findSkin(name);
    if (skin == nullptr) {
        return false;
    }
    setSkin(std::move(skin));
    return true;
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const
{
    if (m_skin != nullptr) {
        if (Attachment* attachment = m_skin->getAttachment(slotIndex, name)) {
            return attachment;
        }
    }
    if (m_data->defaultSkin != nullptr) {
        return m_data->defaultSkin->getAttachment(slotIndex, name);
    }
    return nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName)
{
    const int index = m_data->findSlotIndex(slotName);
    if (index < 0) {
        return false;
    }
    Slot& slot = *m_slots[static_cast<size_t>(index)];
    if (attachmentName.empty()) {
        slot.setAttachment(nullptr);
        return true;
    }
    Attachment* attachment = getAttachment(index, attachmentName);
    // On failure the slot goes on showing what it had.
    if (attachment == nullptr) {
        return false;
    }
    slot.setAttachment(attachment);
    return true;
}

}  // namespace spine
