/*
 * Works out where an attachment's corners or vertices lie and which part of the page they show.
 * The slow-changing part is prepared ahead: a quad's corner offsets and the texture coordinates
 * are computed once after the image or geometry is set. The world vertex methods then apply the
 * current bone matrices, so the bones' world transforms must be up to date before they are called.
 */
#include "skeleton/SkeletonAttachments.h"

#include <cmath>

#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonAtlas.h"

namespace spine {

void RegionAttachment::setUVs(float u, float v, float u2, float v2, bool rotated)
{
    if (rotated) {
        // The image lies turned a quarter clockwise in the page.
        uvs = {u2, v2, u, v2, u, v, u2, v};
    } else {
        // Texture v grows downwards, so the bottom corners take v2 and the top ones v.
        uvs = {u, v2, u, v, u2, v, u2, v2};
    }
}

// Call it before updateOffset, which reads the trim and sizes copied here.
void RegionAttachment::takeRegionGeometry()
{
    const AtlasRegion* r = region();
    if (r == nullptr) {
        return;
    }
    setUVs(r->u, r->v, r->u2, r->v2, r->rotated);
    regionOffsetX = r->offsetX;
    regionOffsetY = r->offsetY;
    regionWidth = static_cast<float>(r->width);
    regionHeight = static_cast<float>(r->height);
    regionOriginalWidth = static_cast<float>(r->originalWidth);
    regionOriginalHeight = static_cast<float>(r->originalHeight);
}

void RegionAttachment::updateOffset()
{
    // Sizes that are not set fall back: the original size to the attachment's own, the region size
    // to the original, which then gives the full untrimmed box.
    const float origW = regionOriginalWidth > 0 ? regionOriginalWidth : width;
    const float origH = regionOriginalHeight > 0 ? regionOriginalHeight : height;
    const float regW = regionWidth > 0 ? regionWidth : origW;
    const float regH = regionHeight > 0 ? regionHeight : origH;
    // The image is stretched over width x height; a trimmed image covers
    // only its part of that box.
    const float sx = origW > 0 ? width / origW * scaleX : scaleX;
    const float sy = origH > 0 ? height / origH * scaleY : scaleY;
    // With width 100, original width 50, region width 40, trim 5 and scale 1, sx is 2: left is -50
    // + 10 = -40 and right is -40 + 80 = 40.
    const float left = -width / 2 * scaleX + regionOffsetX * sx;
    const float bottom = -height / 2 * scaleY + regionOffsetY * sy;
    const float right = left + regW * sx;
    const float top = bottom + regH * sy;
    const float radians = rotation * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
    for (int i = 0; i < 4; ++i) {
        const float px = corners[i * 2];
        const float py = corners[i * 2 + 1];
        // Rotation comes before the shift by x and y, so the quad turns about its own centre and
        // not about the bone.
        offsets[static_cast<size_t>(i * 2)] = px * c - py * s + x;
        offsets[static_cast<size_t>(i * 2 + 1)] = px * s + py * c + y;
    }
}

// Reads the stored offsets, so a change of position, size, scale or rotation shows only after
// updateOffset.
void RegionAttachment::computeWorldVertices(const Bone& bone, float out[8]) const
{
    for (int i = 0; i < 4; ++i) {
        const float ox = offsets[static_cast<size_t>(i * 2)];
        const float oy = offsets[static_cast<size_t>(i * 2 + 1)];
        out[i * 2] = bone.a * ox + bone.b * oy + bone.worldX;
        out[i * 2 + 1] = bone.c * ox + bone.d * oy + bone.worldY;
    }
}

void WeightedMeshAttachment::setParentMesh(std::shared_ptr<const WeightedMeshAttachment> parent)
{
    m_parent = std::move(parent);
    if (m_parent != nullptr) {
        // Shares the geometry object the parent has now; geometry set on the parent later is not
        // picked up. A null parent clears the link but leaves the geometry.
        m_geometry = m_parent->m_geometry;
    }
}

// Must run again after the region or geometry changes. With no region the coordinates inside the
// image are used as they are.
void WeightedMeshAttachment::updateUVs()
{
    m_uvs.clear();
    if (m_geometry == nullptr) {
        return;
    }
    const std::vector<float>& ruv = m_geometry->regionUVs;
    m_uvs.resize(ruv.size());
    const AtlasRegion* r = region();
    const float u = r != nullptr ? r->u : 0;
    const float v = r != nullptr ? r->v : 0;
    const float du = r != nullptr ? r->u2 - r->u : 1;
    const float dv = r != nullptr ? r->v2 - r->v : 1;
    const bool rotated = r != nullptr && r->rotated;
    for (size_t i = 0; i + 1 < ruv.size(); i += 2) {
        if (rotated) {
            // Matches the rotated quad: the image's top-left (0, 0) lands on u and the bottom v,
            // its top-right (1, 0) on u and the top v.
            m_uvs[i] = u + ruv[i + 1] * du;
            m_uvs[i + 1] = v + dv - ruv[i] * dv;
        } else {
            m_uvs[i] = u + ruv[i] * du;
            m_uvs[i + 1] = v + ruv[i + 1] * dv;
        }
    }
}

void WeightedMeshAttachment::computeWorldVertices(const Skeleton& skeleton, std::vector<float>& out) const
{
    out.clear();
    if (m_geometry == nullptr) {
        return;
    }
    const std::vector<int>& bones = m_geometry->bones;
    const std::vector<float>& weights = m_geometry->weights;
    const auto& skeletonBones = skeleton.bones();
    // Runs on across vertices, as the weights have no counts of their own. Bones {2, 0, 3, 1, 0}
    // describe two vertices, the first on bones 0 and 3, the second on bone 0, and need nine
    // weight values.
    size_t w = 0;
    for (size_t i = 0; i < bones.size();) {
        const int count = bones[i++];
        float wx = 0;
        float wy = 0;
        for (int k = 0; k < count && i < bones.size(); ++k, ++i) {
            const int index = bones[i];
            if (w + 3 > weights.size()) {
                break;
            }
            const float vx = weights[w];
            const float vy = weights[w + 1];
            const float weight = weights[w + 2];
            // Advanced before the index check, so that a skipped bone's values are consumed too
            // and the following influences stay aligned.
            w += 3;
            if (index < 0 || static_cast<size_t>(index) >= skeletonBones.size()) {
                continue;
            }
            const Bone& bone = *skeletonBones[static_cast<size_t>(index)];
            // Each bone places the vertex from its own local position, and the results are
            // averaged by weight: 10 and 20 at weights 0.25 and 0.75 give 17.5.
            wx += (bone.a * vx + bone.b * vy + bone.worldX) * weight;
            wy += (bone.c * vx + bone.d * vy + bone.worldY) * weight;
        }
        out.push_back(wx);
        out.push_back(wy);
    }
}

}  // namespace spine
