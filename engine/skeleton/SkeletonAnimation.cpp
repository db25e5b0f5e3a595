/*
 * Joins an animation state and a skeleton into a scene node that plays, poses and draws one
 * figure. An update advances the state, applies it to the skeleton, recomputes the world
 * transforms and only then hands the fired events to the listener. Drawing walks the slots in
 * order, gathers textured triangles in m_batch and issues a draw call when the texture changes.
 * draw and boundingBox read the world transforms as last computed and share m_worldVertices as
 * scratch space, so its contents mean nothing between calls.
 */
#include "skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cfloat>
#include <cstddef>
#include <string>
#include <unordered_set>

#include "base/SGAffineTransform.h"
#include "director/SGDirector.h"
#include "director/SGLog.h"
#include "platform/SGGL.h"
#include "render/SGDrawingPrimitives.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "skeleton/SkeletonAnimationData.h"
#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonAttachments.h"

namespace spine {

namespace {

// Rounds to the nearest byte, so 0.5 becomes 128. The clamp comes first because converting a float
// outside the byte range is undefined.
std::uint8_t toByte(float channel)
{
    return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A missing animation is asked for on every step of a fight or a loop: the
// log names each one once, not a line (and a flush) a step.
void reportMissingAnimation(const std::string& name)
{
    static std::unordered_set<std::string> reported;
    // insert reports true only for a name not seen before. The set is static, so nodes share it
    // for the life of the process.
    if (reported.insert(name).second) {
        sg::SGLog("Spine: Animation not found: %s", name.c_str());
    }
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data)
{
    if (data == nullptr) {
        return nullptr;
    }
    auto* node = new SkeletonAnimation(std::move(data));
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    // The caller does not own the result and must retain it or add it to a parent to keep it.
    node->autorelease();
    return node;
}

// Later members are built from earlier ones, and members are initialised in declaration order, so
// m_data and m_stateData must stay declared ahead of those that use them.
SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : m_data(std::move(data)),
      m_skeleton(std::make_unique<Skeleton>(m_data)),
      m_stateData(std::make_shared<AnimationStateData>(m_data)),
      m_state(std::make_unique<AnimationState>(m_stateData))
{
}

SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::setAnimationStateData(std::shared_ptr<const AnimationStateData> stateData)
{
    if (stateData == nullptr) {
        return;
    }
    m_stateData = std::move(stateData);
    // A new state starts with no tracks: whatever was playing or queued is gone, and TrackEntry
    // pointers from the old state are dangling. The skeleton keeps its current pose.
    m_state = std::make_unique<AnimationState>(m_stateData);
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop)
{
    const Animation* animation = m_data->findAnimation(name);
    // An unknown name leaves the track playing what it had.
    if (animation == nullptr) {
        reportMissingAnimation(name);
        return nullptr;
    }
    return m_state->setAnimation(trackIndex, animation, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay)
{
    const Animation* animation = m_data->findAnimation(name);
    if (animation == nullptr) {
        reportMissingAnimation(name);
        return nullptr;
    }
    return m_state->addAnimation(trackIndex, animation, loop, delay);
}

bool SkeletonAnimation::setSkin(const std::string& name)
{
    return m_skeleton->setSkinByName(name);
}

void SkeletonAnimation::setToSetupPose()
{
    m_skeleton->setToSetupPose();
    // The world transforms are refreshed at once, so a draw or boundingBox before the next update
    // already sees the setup pose.
    m_skeleton->updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose()
{
    m_skeleton->setBonesToSetupPose();
    m_skeleton->updateWorldTransform();
}

void SkeletonAnimation::setSlotsToSetupPose()
{
    // Slot colours and attachments do not feed into the bone transforms, so nothing is recomputed
    // here.
    m_skeleton->setSlotsToSetupPose();
}

void SkeletonAnimation::onEnter()
{
    SGNodeRGBA::onEnter();
    // Updates are scheduled on entering and stopped on leaving, in the reverse order of the base
    // calls, so the animation stands still while the node is off stage.
    scheduleUpdate();
}

void SkeletonAnimation::onExit()
{
    unscheduleUpdate();
    SGNodeRGBA::onExit();
}

void SkeletonAnimation::update(float dt)
{
    // A listener may drop the last reference to this node (remove it from
    // its parent): hold it until the frame is done.
    retain();
    m_state->update(dt * m_timeScale);
    // The events are collected in a local list, so a listener that changes animations does not
    // disturb the loop over them.
    std::vector<TrackEvent> events;
    m_state->apply(*m_skeleton, &events);
    // Runs after apply, which changes the pose, and before the listener, which can then read bone
    // positions of this frame.
    m_skeleton->updateWorldTransform();
    if (m_listener) {
        // The listener may replace itself; call the one set for this frame.
        EventListener listener = m_listener;
        for (TrackEvent& fired : events) {
            listener(fired.trackIndex, &fired.event);
        }
    }
    // This may destroy the node, so no member may be touched after it.
    release();
}

void SkeletonAnimation::draw()
{
    if (sg::SGDirector::sharedDirector()->getOpenGLView() == nullptr) {
        return;
    }
    sg::SGGLProgram* program =
        sg::SGShaderCache::sharedShaderCache()->programForKey(sg::kSGShader_PositionTextureColor);
    if (program == nullptr) {
        return;
    }
    // The program has to be current before its uniforms are set.
    program->use();
    program->setUniformsForBuiltins();
    sg::sgGLEnableVertexAttribs(sg::kSGVertexAttribFlag_PosColorTex);

    const float nodeAlpha = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    const sg::sgColor3B& nodeColor = getDisplayedColor();
    sg::SGTexture2D* batchTexture = nullptr;

    // Draws what has been gathered and empties the batch. It captures batchTexture by reference,
    // so it draws with whichever texture is set at the moment of the call.
    auto flush = [&]() {
        if (m_batch.empty() || batchTexture == nullptr) {
            m_batch.clear();
            return;
        }
        // The blend function has to agree with the vertex colours, which are multiplied by alpha
        // below for premultiplied textures only.
        const sg::sgBlendFunc blend =
            batchTexture->hasPremultipliedAlpha() ? sg::kSGBlendFuncPremultiplied : sg::kSGBlendFuncNonPremultiplied;
        sg::sgGLBlendFunc(blend.src, blend.dst);
        sg::sgGLBindTexture2D(batchTexture->getName());
        constexpr GLsizei kStride = sizeof(sg::sgV3F_C4B_T2F);
        // The attributes point straight into m_batch, so the vector must not change until
        // glDrawArrays has read it.
        const auto* base = reinterpret_cast<const unsigned char*>(m_batch.data());
        glVertexAttribPointer(sg::kSGVertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, kStride,
                              base + offsetof(sg::sgV3F_C4B_T2F, vertices));
        glVertexAttribPointer(sg::kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, kStride,
                              base + offsetof(sg::sgV3F_C4B_T2F, texCoords));
        // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
        glVertexAttribPointer(sg::kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                              base + offsetof(sg::sgV3F_C4B_T2F, colors));
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_batch.size()));
        sg::SGDirector::sharedDirector()->incrementDrawCount();
        m_batch.clear();
    };

    const Skeleton& skeleton = *m_skeleton;
    // Slot order is drawing order: later slots cover earlier ones. Sorting by texture to save draw
    // calls would break the layering.
    for (const auto& slotPtr : skeleton.slots()) {
        const Slot& slot = *slotPtr;
        const Attachment* attachment = slot.attachment();
        if (attachment == nullptr || attachment->region() == nullptr || attachment->atlas() == nullptr) {
            continue;
        }
        sg::SGTexture2D* texture = attachment->atlas()->pageTexture(attachment->region()->page);
        if (texture == nullptr) {
            continue;
        }
        if (texture != batchTexture) {
            // The flush has to come before the assignment, or the gathered triangles would be
            // drawn with the new texture.
            flush();
            batchTexture = texture;
        }
        // The tints of skeleton, slot, attachment and node multiply: a slot at 0.5 with the others
        // at full gives 0.5, stored as byte 128.
        float r = skeleton.r * slot.r * attachment->r * static_cast<float>(nodeColor.r) / 255.0f;
        float g = skeleton.g * slot.g * attachment->g * static_cast<float>(nodeColor.g) / 255.0f;
        float b = skeleton.b * slot.b * attachment->b * static_cast<float>(nodeColor.b) / 255.0f;
        const float a = skeleton.a * slot.a * attachment->a * nodeAlpha;
        // With premultiplied alpha, fading must darken the colour as well: red 1 at alpha 0.5 is
        // stored as 0.5.
        if (texture->hasPremultipliedAlpha()) {
            r *= a;
            g *= a;
            b *= a;
        }
        const sg::sgColor4B color{toByte(r), toByte(g), toByte(b), toByte(a)};
        auto emit = [&](float x, float y, float u, float v) {
            sg::sgV3F_C4B_T2F vertex{};
            vertex.vertices = sg::sgVertex3F{x, y, 0};
            vertex.colors = color;
            vertex.texCoords = sg::sgTex2F{u, v};
            m_batch.push_back(vertex);
        };
        if (attachment->kind() == AttachmentKind::Region) {
            const auto& region = static_cast<const RegionAttachment&>(*attachment);
            float corners[8];
            region.computeWorldVertices(slot.bone(), corners);
            // Splits the quad into two triangles, 0-1-2 and 2-3-0, that share the diagonal from 0
            // to 2. Corner i has its x at i * 2 and its y right after.
            static constexpr int kQuad[6] = {0, 1, 2, 2, 3, 0};
            for (int i : kQuad) {
                emit(corners[i * 2], corners[i * 2 + 1], region.uvs[static_cast<size_t>(i * 2)],
                     region.uvs[static_cast<size_t>(i * 2 + 1)]);
            }
        } else {
            // Whatever is not a region is taken to be a weighted mesh, so a new attachment kind
            // needs its own branch here and in boundingBox.
            const auto& mesh = static_cast<const WeightedMeshAttachment&>(*attachment);
            mesh.computeWorldVertices(skeleton, m_worldVertices);
            const std::vector<float>& uvs = mesh.uvs();
            const MeshGeometry* geometry = mesh.geometry();
            if (geometry == nullptr) {
                continue;
            }
            for (unsigned short index : geometry->triangles) {
                // Positions and texture coordinates are both flat pairs, so index 3 reads elements
                // 6 and 7.
                const size_t at = static_cast<size_t>(index) * 2;
                if (at + 1 >= m_worldVertices.size() || at + 1 >= uvs.size()) {
                    continue;
                }
                emit(m_worldVertices[at], m_worldVertices[at + 1], uvs[at], uvs[at + 1]);
            }
        }
    }
    // The loop flushes only on a texture change, so the last batch is still waiting here.
    flush();

    // Drawn after the final flush so that the lines lie on top of the figure.
    if (m_debugBones) {
        sg::sgDrawColor4B(255, 0, 0, 255);
        for (const auto& bone : skeleton.bones()) {
            const float length = bone->data().length;
            // The line runs from the bone's origin along its world x axis (a, c): length 10 with a
            // = 0 and c = 1 ends 10 units up in y.
            sg::sgDrawLine(sg::SGPoint(bone->worldX, bone->worldY),
                           sg::SGPoint(bone->worldX + length * bone->a, bone->worldY + length * bone->c));
        }
    }
}

// The box is in the parent's space and covers what the slots show, including attachments that draw
// passes over for lack of a texture.
sg::SGRect SkeletonAnimation::boundingBox()
{
    // The limits start inverted, so the first point taken sets all four.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    bool any = false;
    auto take = [&](float x, float y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        any = true;
    };
    for (const auto& slotPtr : m_skeleton->slots()) {
        const Attachment* attachment = slotPtr->attachment();
        if (attachment == nullptr) {
            continue;
        }
        if (attachment->kind() == AttachmentKind::Region) {
            float corners[8];
            static_cast<const RegionAttachment*>(attachment)->computeWorldVertices(slotPtr->bone(), corners);
            for (int i = 0; i < 4; ++i) {
                take(corners[i * 2], corners[i * 2 + 1]);
            }
        } else {
            static_cast<const WeightedMeshAttachment*>(attachment)->computeWorldVertices(*m_skeleton,
                                                                                          m_worldVertices);
            for (size_t i = 0; i + 1 < m_worldVertices.size(); i += 2) {
                take(m_worldVertices[i], m_worldVertices[i + 1]);
            }
        }
    }
    // With no points the limits are still inverted and would give a meaningless size. An empty
    // rectangle at the node's origin is transformed instead.
    if (!any) {
        return sg::SGRectApplyAffineTransform(sg::SGRect(0, 0, 0, 0), nodeToParentTransform());
    }
    return sg::SGRectApplyAffineTransform(sg::SGRect(minX, minY, maxX - minX, maxY - minY), nodeToParentTransform());
}

}  // namespace spine
