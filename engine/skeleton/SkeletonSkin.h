#pragma once
// A skin: the attachments that answer for (slot, name) pairs. Entries form a
// singly linked list searched from its head, so an entry put at the head
// overrides an older one for the same slot and name.

#include <memory>
#include <string>

namespace spine {

class Attachment;

struct SkinEntry {
    int slotIndex = -1;
    std::string name;
    std::shared_ptr<Attachment> attachment;
    std::unique_ptr<SkinEntry> next;
};

class Skin {
public:
    explicit Skin(std::string name) : m_name(std::move(name)) {}
    ~Skin();
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    const std::string& name() const { return m_name; }

    // Adds an entry at the head of the list.
    void addAttachment(int slotIndex, const std::string& name, std::shared_ptr<Attachment> attachment);
    void pushFront(std::unique_ptr<SkinEntry> entry);

    // The attachment of the first entry that matches, or null.
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    const SkinEntry* findEntry(int slotIndex, const std::string& name) const;
    const SkinEntry* head() const { return m_head.get(); }
    size_t entryCount() const;

private:
    std::string m_name;
    std::unique_ptr<SkinEntry> m_head;
};

}  // namespace spine
