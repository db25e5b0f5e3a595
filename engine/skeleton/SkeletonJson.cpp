#include "skeleton/SkeletonJson.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <stdexcept>

#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonAttachments.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonSkin.h"
#include "support/SGFileUtils.h"

namespace spine {

namespace {

// Bounds that keep a damaged or hostile file from asking for huge work.
constexpr size_t kMaxBones = 4096;
constexpr size_t kMaxSlots = 4096;
constexpr size_t kMaxItems = 1u << 20;
constexpr int kMaxBonesPerVertex = 16;

using Value = rapidjson::Value;

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& why)
{
    throw ReadError(why);
}

const Value* member(const Value& object, const char* name)
{
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const Value& array(const Value& object, const char* name, const char* where)
{
    static const Value empty(rapidjson::kArrayType);
    const Value* v = member(object, name);
    if (v == nullptr) {
        return empty;
    }
    if (!v->IsArray()) {
        fail(std::string(where) + ": \"" + name + "\" must be an array");
    }
    if (v->Size() > kMaxItems) {
        fail(std::string(where) + ": \"" + name + "\" is too long");
    }
    return *v;
}

float number(const Value& v, const char* what)
{
    if (!v.IsNumber()) {
        fail(std::string(what) + " must be a number");
    }
    const double d = v.GetDouble();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) {
        fail(std::string(what) + " is out of range");
    }
    return static_cast<float>(d);
}

float numberOr(const Value& object, const char* name, float fallback)
{
    const Value* v = member(object, name);
    return v == nullptr ? fallback : number(*v, name);
}

int intOr(const Value& object, const char* name, int fallback)
{
    const Value* v = member(object, name);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->IsInt()) {
        fail(std::string(name) + " must be a whole number");
    }
    return v->GetInt();
}

std::string text(const Value& v, const char* what)
{
    if (!v.IsString()) {
        fail(std::string(what) + " must be a string");
    }
    return std::string(v.GetString(), v.GetStringLength());
}

std::string textOr(const Value& object, const char* name, const std::string& fallback)
{
    const Value* v = member(object, name);
    return v == nullptr ? fallback : text(*v, name);
}

std::string requiredText(const Value& object, const char* name, const char* where)
{
    const Value* v = member(object, name);
    if (v == nullptr) {
        fail(std::string(where) + " has no \"" + name + "\"");
    }
    return text(*v, name);
}

bool boolOr(const Value& object, const char* name, bool fallback)
{
    const Value* v = member(object, name);
    if (v == nullptr) {
        return fallback;
    }
    if (!v->IsBool()) {
        fail(std::string(name) + " must be true or false");
    }
    return v->GetBool();
}

void readColor(const Value& object, float& r, float& g, float& b, float& a)
{
    const Value* v = member(object, "color");
    if (v == nullptr) {
        return;
    }
    if (!v->IsArray() || v->Size() != 4) {
        fail("a colour must be four numbers");
    }
    float* channels[4] = {&r, &g, &b, &a};
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        *channels[i] = std::fmin(1.0f, std::fmax(0.0f, number((*v)[i], "a colour channel")));
    }
}

class Reader {
public:
    Reader(std::shared_ptr<const Atlas> atlas, float scale) : m_atlas(std::move(atlas)), m_scale(scale) {}

    std::shared_ptr<SkeletonData> read(const Value& root)
    {
        if (!root.IsObject()) {
            fail("the skeleton must be a JSON object");
        }
        m_data = std::make_shared<SkeletonData>();
        readBones(array(root, "bones", "skeleton"));
        readSlots(array(root, "slots", "skeleton"));
        readSkins(array(root, "skins", "skeleton"));
        readEvents(array(root, "events", "skeleton"));
        readAnimations(array(root, "animations", "skeleton"));
        return std::move(m_data);
    }

private:
    void readBones(const Value& bones)
    {
        if (bones.Size() > kMaxBones) {
            fail("too many bones");
        }
        for (const Value& b : bones.GetArray()) {
            if (!b.IsObject()) {
                fail("a bone must be an object");
            }
            BoneData bone;
            bone.name = requiredText(b, "name", "a bone");
            if (m_data->findBoneIndex(bone.name) >= 0) {
                fail("the bone \"" + bone.name + "\" is named twice");
            }
            const std::string parent = textOr(b, "parent", "");
            if (!parent.empty()) {
                bone.parent = m_data->findBoneIndex(parent);
                if (bone.parent < 0) {
                    fail("the parent \"" + parent + "\" of bone \"" + bone.name + "\" comes later or not at all");
                }
            }
            bone.x = numberOr(b, "x", 0) * m_scale;
            bone.y = numberOr(b, "y", 0) * m_scale;
            bone.rotation = numberOr(b, "rotation", 0);
            bone.scaleX = numberOr(b, "scaleX", 1);
            bone.scaleY = numberOr(b, "scaleY", 1);
            bone.length = numberOr(b, "length", 0) * m_scale;
            m_data->bones.push_back(std::move(bone));
        }
    }

    void readSlots(const Value& slots)
    {
        if (slots.Size() > kMaxSlots) {
            fail("too many slots");
        }
        for (const Value& s : slots.GetArray()) {
            if (!s.IsObject()) {
                fail("a slot must be an object");
            }
            SlotData slot;
            slot.name = requiredText(s, "name", "a slot");
            if (m_data->findSlotIndex(slot.name) >= 0) {
                fail("the slot \"" + slot.name + "\" is named twice");
            }
            const std::string bone = requiredText(s, "bone", "a slot");
            slot.bone = m_data->findBoneIndex(bone);
            if (slot.bone < 0) {
                fail("the slot \"" + slot.name + "\" names a missing bone \"" + bone + "\"");
            }
            slot.attachmentName = textOr(s, "attachment", "");
            readColor(s, slot.r, slot.g, slot.b, slot.a);
            m_data->slots.push_back(std::move(slot));
        }
    }

    void attachImage(Attachment& attachment, const std::string& image)
    {
        if (m_atlas == nullptr) {
            return;
        }
        if (const AtlasRegion* region = m_atlas->findRegion(image)) {
            attachment.setRegion(m_atlas, region);
        }
    }

    std::shared_ptr<Attachment> readRegion(const Value& a, const std::string& name)
    {
        auto region = std::make_shared<RegionAttachment>(name);
        region->path = textOr(a, "image", name);
        region->x = numberOr(a, "x", 0) * m_scale;
        region->y = numberOr(a, "y", 0) * m_scale;
        region->rotation = numberOr(a, "rotation", 0);
        region->scaleX = numberOr(a, "scaleX", 1);
        region->scaleY = numberOr(a, "scaleY", 1);
        region->width = numberOr(a, "width", 32) * m_scale;
        region->height = numberOr(a, "height", 32) * m_scale;
        readColor(a, region->r, region->g, region->b, region->a);
        attachImage(*region, region->path);
        region->takeRegionGeometry();
        region->updateOffset();
        return region;
    }

    std::shared_ptr<Attachment> readMesh(const Value& a, const std::string& name)
    {
        auto mesh = std::make_shared<WeightedMeshAttachment>(name);
        mesh->path = textOr(a, "image", name);
        readColor(a, mesh->r, mesh->g, mesh->b, mesh->a);
        auto geometry = std::make_shared<MeshGeometry>();
        geometry->width = numberOr(a, "width", 0) * m_scale;
        geometry->height = numberOr(a, "height", 0) * m_scale;
        for (const Value& v : array(a, "uvs", "a mesh").GetArray()) {
            geometry->regionUVs.push_back(number(v, "a mesh uv"));
        }
        if (geometry->regionUVs.size() % 2 != 0) {
            fail("the mesh \"" + name + "\" has an odd number of uv values");
        }
        const size_t vertexCount = geometry->vertexCount();
        const Value& vertices = array(a, "vertices", "a mesh");
        if (vertices.Size() != vertexCount) {
            fail("the mesh \"" + name + "\" needs one weighted vertex per uv pair");
        }
        for (const Value& v : vertices.GetArray()) {
            if (!v.IsArray() || v.Size() == 0 || v.Size() % 4 != 0 ||
                v.Size() / 4 > static_cast<rapidjson::SizeType>(kMaxBonesPerVertex)) {
                fail("a weighted vertex of \"" + name + "\" must be groups of bone, x, y, weight");
            }
            geometry->bones.push_back(static_cast<int>(v.Size() / 4));
            for (rapidjson::SizeType i = 0; i < v.Size(); i += 4) {
                const std::string boneName = text(v[i], "a vertex bone");
                const int bone = m_data->findBoneIndex(boneName);
                if (bone < 0) {
                    fail("the mesh \"" + name + "\" names a missing bone \"" + boneName + "\"");
                }
                geometry->bones.push_back(bone);
                geometry->weights.push_back(number(v[i + 1], "a vertex x") * m_scale);
                geometry->weights.push_back(number(v[i + 2], "a vertex y") * m_scale);
                geometry->weights.push_back(number(v[i + 3], "a vertex weight"));
            }
        }
        const Value& triangles = array(a, "triangles", "a mesh");
        if (triangles.Size() % 3 != 0) {
            fail("the mesh \"" + name + "\" has a partial triangle");
        }
        for (const Value& t : triangles.GetArray()) {
            if (!t.IsUint() || t.GetUint() >= vertexCount) {
                fail("a triangle of \"" + name + "\" names a missing vertex");
            }
            geometry->triangles.push_back(static_cast<unsigned short>(t.GetUint()));
        }
        geometry->hullLength = intOr(a, "hull", 0);
        for (const Value& e : array(a, "edges", "a mesh").GetArray()) {
            if (!e.IsInt()) {
                fail("an edge of \"" + name + "\" must be a whole number");
            }
            geometry->edges.push_back(e.GetInt());
        }
        if (vertexCount > 65535) {
            fail("the mesh \"" + name + "\" has too many vertices");
        }
        mesh->setGeometry(std::move(geometry));
        attachImage(*mesh, mesh->path);
        mesh->updateUVs();
        return mesh;
    }

    struct PendingLink {
        std::shared_ptr<WeightedMeshAttachment> mesh;
        int slotIndex;
        std::string parent;
        std::string parentSkin;
    };

    void readSkins(const Value& skins)
    {
        for (const Value& s : skins.GetArray()) {
            if (!s.IsObject()) {
                fail("a skin must be an object");
            }
            auto skin = std::make_shared<Skin>(requiredText(s, "name", "a skin"));
            if (m_data->findSkin(skin->name()) != nullptr) {
                fail("the skin \"" + skin->name() + "\" is named twice");
            }
            const Value& attachments = array(s, "attachments", "a skin");
            // Entries are put at the head, so the file's first entry is
            // added last and is found first.
            for (rapidjson::SizeType k = attachments.Size(); k-- > 0;) {
                const Value& a = attachments[k];
                if (!a.IsObject()) {
                    fail("an attachment must be an object");
                }
                const std::string slotName = requiredText(a, "slot", "an attachment");
                const int slotIndex = m_data->findSlotIndex(slotName);
                if (slotIndex < 0) {
                    fail("an attachment names a missing slot \"" + slotName + "\"");
                }
                const std::string name = requiredText(a, "name", "an attachment");
                const std::string type = textOr(a, "type", "region");
                std::shared_ptr<Attachment> attachment;
                if (type == "region") {
                    attachment = readRegion(a, name);
                } else if (type == "mesh") {
                    attachment = readMesh(a, name);
                } else if (type == "linkedmesh") {
                    auto mesh = std::make_shared<WeightedMeshAttachment>(name);
                    mesh->path = textOr(a, "image", name);
                    readColor(a, mesh->r, mesh->g, mesh->b, mesh->a);
                    attachImage(*mesh, mesh->path);
                    m_links.push_back(PendingLink{mesh, slotIndex, requiredText(a, "parent", "a linked mesh"),
                                                  textOr(a, "parentSkin", "")});
                    attachment = mesh;
                } else {
                    fail("unknown attachment type \"" + type + "\"");
                }
                skin->addAttachment(slotIndex, name, std::move(attachment));
            }
            if (skin->name() == "default") {
                m_data->defaultSkin = skin;
            }
            m_data->skins.push_back(std::move(skin));
        }
        for (PendingLink& link : m_links) {
            std::shared_ptr<Skin> skin =
                link.parentSkin.empty() ? m_data->defaultSkin : m_data->findSkin(link.parentSkin);
            const SkinEntry* entry = skin != nullptr ? skin->findEntry(link.slotIndex, link.parent) : nullptr;
            if (entry == nullptr || entry->attachment->kind() != AttachmentKind::WeightedMesh) {
                fail("the linked mesh \"" + link.mesh->name() + "\" has no parent mesh \"" + link.parent + "\"");
            }
            auto parent = std::static_pointer_cast<WeightedMeshAttachment>(entry->attachment);
            if (parent->geometry() == nullptr) {
                fail("the linked mesh \"" + link.mesh->name() + "\" links to another linked mesh");
            }
            link.mesh->setParentMesh(parent);
            link.mesh->updateUVs();
        }
    }

    void readEvents(const Value& events)
    {
        for (const Value& e : events.GetArray()) {
            if (!e.IsObject()) {
                fail("an event must be an object");
            }
            auto event = std::make_unique<EventData>();
            event->name = requiredText(e, "name", "an event");
            if (m_data->findEvent(event->name) != nullptr) {
                fail("the event \"" + event->name + "\" is named twice");
            }
            event->intValue = intOr(e, "int", 0);
            event->floatValue = numberOr(e, "float", 0);
            event->stringValue = textOr(e, "string", "");
            m_data->events.push_back(std::move(event));
        }
    }

    // Reads [[t, v...], ...] with the given count of values after the time.
    void readKeys(const Value& keys, size_t width, std::vector<float>& times, std::vector<float>& values,
                  float valueScale, float& duration)
    {
        for (const Value& k : keys.GetArray()) {
            if (!k.IsArray() || k.Size() != width + 1) {
                fail("a key must be a time and " + std::to_string(width) + " values");
            }
            const float t = number(k[0], "a key time");
            if (t < 0 || (!times.empty() && t < times.back())) {
                fail("key times must not be negative or decrease");
            }
            times.push_back(t);
            for (rapidjson::SizeType i = 1; i <= width; ++i) {
                values.push_back(number(k[i], "a key value") * valueScale);
            }
            duration = std::fmax(duration, t);
        }
    }

    void readAnimations(const Value& animations)
    {
        for (const Value& an : animations.GetArray()) {
            if (!an.IsObject()) {
                fail("an animation must be an object");
            }
            const std::string name = requiredText(an, "name", "an animation");
            if (m_data->findAnimation(name) != nullptr) {
                fail("the animation \"" + name + "\" is named twice");
            }
            float duration = 0;
            std::vector<std::unique_ptr<Timeline>> timelines;
            for (const Value& b : array(an, "bones", "an animation").GetArray()) {
                if (!b.IsObject()) {
                    fail("a bone timeline must be an object");
                }
                const std::string boneName = requiredText(b, "bone", "a bone timeline");
                const int bone = m_data->findBoneIndex(boneName);
                if (bone < 0) {
                    fail("the animation \"" + name + "\" names a missing bone \"" + boneName + "\"");
                }
                const bool stepped = boolOr(b, "stepped", false);
                const struct {
                    const char* key;
                    BoneProperty property;
                    size_t width;
                    float scale;
                } kinds[] = {{"rotate", BoneProperty::Rotate, 1, 1.0f},
                             {"translate", BoneProperty::Translate, 2, m_scale},
                             {"scale", BoneProperty::Scale, 2, 1.0f}};
                for (const auto& kind : kinds) {
                    const Value* keys = member(b, kind.key);
                    if (keys == nullptr) {
                        continue;
                    }
                    auto timeline = std::make_unique<BoneTimeline>(kind.property, bone);
                    timeline->stepped = stepped;
                    readKeys(array(b, kind.key, "a bone timeline"), kind.width, timeline->times, timeline->values,
                             kind.scale, duration);
                    timelines.push_back(std::move(timeline));
                }
            }
            for (const Value& s : array(an, "slots", "an animation").GetArray()) {
                if (!s.IsObject()) {
                    fail("a slot timeline must be an object");
                }
                const std::string slotName = requiredText(s, "slot", "a slot timeline");
                const int slot = m_data->findSlotIndex(slotName);
                if (slot < 0) {
                    fail("the animation \"" + name + "\" names a missing slot \"" + slotName + "\"");
                }
                if (member(s, "attachment") != nullptr) {
                    auto timeline = std::make_unique<AttachmentTimeline>(slot);
                    for (const Value& k : array(s, "attachment", "a slot timeline").GetArray()) {
                        if (!k.IsArray() || k.Size() != 2) {
                            fail("an attachment key must be a time and a name");
                        }
                        const float t = number(k[0], "a key time");
                        if (t < 0 || (!timeline->times.empty() && t < timeline->times.back())) {
                            fail("key times must not be negative or decrease");
                        }
                        timeline->times.push_back(t);
                        timeline->names.push_back(text(k[1], "an attachment name"));
                        duration = std::fmax(duration, t);
                    }
                    timelines.push_back(std::move(timeline));
                }
                if (member(s, "color") != nullptr) {
                    auto timeline = std::make_unique<ColorTimeline>(slot);
                    timeline->stepped = boolOr(s, "stepped", false);
                    readKeys(array(s, "color", "a slot timeline"), 4, timeline->times, timeline->values, 1.0f,
                             duration);
                    timelines.push_back(std::move(timeline));
                }
            }
            const Value& events = array(an, "events", "an animation");
            if (events.Size() > 0) {
                auto timeline = std::make_unique<EventTimeline>();
                for (const Value& e : events.GetArray()) {
                    if (!e.IsObject()) {
                        fail("an event key must be an object");
                    }
                    const std::string eventName = requiredText(e, "name", "an event key");
                    const EventData* data = m_data->findEvent(eventName);
                    if (data == nullptr) {
                        fail("the animation \"" + name + "\" raises a missing event \"" + eventName + "\"");
                    }
                    Event event;
                    event.data = data;
                    event.time = number(*requiredMember(e, "time"), "an event time");
                    if (event.time < 0 ||
                        (!timeline->frames.empty() && event.time < timeline->frames.back().time)) {
                        fail("event times must not be negative or decrease");
                    }
                    event.intValue = intOr(e, "int", data->intValue);
                    event.floatValue = numberOr(e, "float", data->floatValue);
                    event.stringValue = textOr(e, "string", data->stringValue);
                    duration = std::fmax(duration, event.time);
                    timeline->frames.push_back(std::move(event));
                }
                timelines.push_back(std::move(timeline));
            }
            const float given = numberOr(an, "duration", duration);
            auto animation = std::make_unique<Animation>(name, std::fmax(given, duration));
            for (auto& timeline : timelines) {
                animation->addTimeline(std::move(timeline));
            }
            m_data->animations.push_back(std::move(animation));
        }
    }

    static const Value* requiredMember(const Value& object, const char* name)
    {
        const Value* v = member(object, name);
        if (v == nullptr) {
            fail(std::string("missing \"") + name + "\"");
        }
        return v;
    }

    std::shared_ptr<const Atlas> m_atlas;
    float m_scale;
    std::shared_ptr<SkeletonData> m_data;
    std::vector<PendingLink> m_links;
};

}  // namespace

std::shared_ptr<SkeletonData> SkeletonJson::readSkeletonData(std::string_view json)
{
    m_error.clear();
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        m_error = std::string("invalid JSON at ") + std::to_string(document.GetErrorOffset()) + ": " +
                  rapidjson::GetParseError_En(document.GetParseError());
        return nullptr;
    }
    try {
        return Reader(m_atlas, scale).read(document);
    } catch (const ReadError& e) {
        m_error = e.what();
    } catch (const std::bad_alloc&) {
        m_error = "out of memory";
    }
    return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& path)
{
    sg::SGFileUtils* files = sg::SGFileUtils::sharedFileUtils();
    unsigned long size = 0;
    auto bytes = files->getFileDataOwned(files->fullPathForFilename(path), "rb", &size);
    if (!bytes) {
        m_error = "Unable to read skeleton file: " + path;
        return nullptr;
    }
    return readSkeletonData(std::string_view(reinterpret_cast<const char*>(bytes.get()), size));
}

}  // namespace spine
