#include "skeleton/SkeletonSkin.h"

#include "skeleton/SkeletonAttachments.h"

namespace spine {

Skin::~Skin()
{
    // Unlinked one by one so a long list does not recurse deeply.
    while (m_head != nullptr) {
        m_head = std::move(m_head->next);
    }
}

void Skin::addAttachment(int slotIndex, const std::string& name, std::shared_ptr<Attachment> attachment)
{
    auto entry = std::make_unique<SkinEntry>();
    entry->slotIndex = slotIndex;
    entry->name = name;
    entry->attachment = std::move(attachment);
    pushFront(std::move(entry));
}

void Skin::pushFront(std::unique_ptr<SkinEntry> entry)
{
    if (entry == nullptr) {
        return;
    }
    entry->next = std::move(m_head);
    m_head = std::move(entry);
}

const SkinEntry* Skin::findEntry(int slotIndex, const std::string& name) const
{
    for (const SkinEntry* e = m_head.get(); e != nullptr; e = e->next.get()) {
        if (e->slotIndex == slotIndex && e->name == name) {
            return e;
        }
    }
    return nullptr;
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const
{
    const SkinEntry* e = findEntry(slotIndex, name);
    return e != nullptr ? e->attachment.get() : nullptr;
}

size_t Skin::entryCount() const
{
    size_t n = 0;
    for (const SkinEntry* e = m_head.get(); e != nullptr; e = e->next.get()) {
        ++n;
    }
    return n;
}

}  // namespace spine
