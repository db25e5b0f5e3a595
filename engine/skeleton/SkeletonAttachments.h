#pragma once
// What a slot can show: a textured quad on one bone (region attachment) or a
// triangle mesh whose vertices are weighted over several bones. A linked mesh
// shares its parent mesh's geometry and weights and brings its own image.

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace spine {

class Atlas;
struct AtlasRegion;
class Bone;
class Skeleton;

enum class AttachmentKind { Region, WeightedMesh };

class Attachment {
public:
    Attachment(AttachmentKind kind, std::string name) : m_kind(kind), m_name(std::move(name)) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    AttachmentKind kind() const { return m_kind; }
    const std::string& name() const { return m_name; }

    // The image and the atlas that holds it; the attachment keeps the atlas
    // alive for as long as it may be drawn.
    void setRegion(std::shared_ptr<const Atlas> atlas, const AtlasRegion* region)
    {
        m_atlas = std::move(atlas);
        m_region = region;
    }
    const AtlasRegion* region() const { return m_region; }
    const Atlas* atlas() const { return m_atlas.get(); }

    std::string path;
    float r = 1, g = 1, b = 1, a = 1;

private:
    AttachmentKind m_kind;
    std::string m_name;
    std::shared_ptr<const Atlas> m_atlas;
    const AtlasRegion* m_region = nullptr;
};

class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(AttachmentKind::Region, std::move(name)) {}

    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // The region's trim and untrimmed size, copied when the image is set.
    float regionOffsetX = 0, regionOffsetY = 0, regionWidth = 0, regionHeight = 0;
    float regionOriginalWidth = 0, regionOriginalHeight = 0;

    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<float, 8> uvs{};
    std::array<float, 8> offsets{};

    void setUVs(float u, float v, float u2, float v2, bool rotated);
    // Copies the region's coordinates, trim and sizes (none: nothing).
    void takeRegionGeometry();
    // Recomputes the corner offsets from position, scale, rotation, size
    // and the region's trim.
    void updateOffset();
    // The four corners in skeleton space as the bone places them.
    void computeWorldVertices(const Bone& bone, float out[8]) const;
};

// Geometry shared by a mesh and every mesh linked to it.
struct MeshGeometry {
    // Per vertex: bone count, then that many bone indices.
    std::vector<int> bones;
    // Per bone influence, in the order of bones: x, y, weight.
    std::vector<float> weights;
    std::vector<unsigned short> triangles;
    std::vector<float> regionUVs;  // per vertex, 0..1 inside the image
    int hullLength = 0;
    std::vector<int> edges;
    float width = 0, height = 0;

    size_t vertexCount() const { return regionUVs.size() / 2; }
};

class WeightedMeshAttachment : public Attachment {
public:
    explicit WeightedMeshAttachment(std::string name) : Attachment(AttachmentKind::WeightedMesh, std::move(name)) {}

    void setGeometry(std::shared_ptr<const MeshGeometry> geometry) { m_geometry = std::move(geometry); }
    const MeshGeometry* geometry() const { return m_geometry.get(); }

    // Links this mesh to a parent: it takes the parent's geometry and weights.
    void setParentMesh(std::shared_ptr<const WeightedMeshAttachment> parent);
    const WeightedMeshAttachment* parentMesh() const { return m_parent.get(); }

    // Texture coordinates of every vertex from the region and regionUVs.
    void updateUVs();
    const std::vector<float>& uvs() const { return m_uvs; }

    // Vertex positions in skeleton space (two floats a vertex).
    void computeWorldVertices(const Skeleton& skeleton, std::vector<float>& out) const;

private:
    std::shared_ptr<const MeshGeometry> m_geometry;
    std::shared_ptr<const WeightedMeshAttachment> m_parent;
    std::vector<float> m_uvs;
};

}  // namespace spine
