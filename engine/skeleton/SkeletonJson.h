#pragma once
// Reads skeleton data from our JSON skeleton file. Attachments look their
// images up in the atlas the reader is given (none: they are read without
// an image and draw nothing).
//
// {
//   "bones":  [ {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"} ],   parents first
//   "slots":  [ {"name", "bone", "attachment", "color": [r, g, b, a]} ],                    drawing order
//   "skins":  [ {"name", "attachments": [
//                 {"slot", "name", "type": "region", "image", "x", "y", "rotation", "scaleX", "scaleY",
//                  "width", "height", "color"},
//                 {"slot", "name", "type": "mesh", "image", "width", "height", "uvs": [u, v, ...],
//                  "triangles": [...], "hull", "edges": [...],
//                  "vertices": [ [bone, x, y, weight, bone, x, y, weight, ...], ... ], "color"},
//                 {"slot", "name", "type": "linkedmesh", "image", "parent", "parentSkin", "color"} ]} ],
//   "events": [ {"name", "int", "float", "string"} ],
//   "animations": [ {"name", "duration",
//                    "bones": [ {"bone", "stepped", "rotate": [[t, degrees]], "translate": [[t, x, y]],
//                                "scale": [[t, x, y]]} ],
//                    "slots": [ {"slot", "stepped", "attachment": [[t, name or ""]], "color": [[t, r, g, b, a]]} ],
//                    "events": [ {"time", "name", "int", "float", "string"} ]} ]
// }
// Bones, slots, skins and animations are named; every name a key refers to
// must exist. Key times must not decrease.

#include <memory>
#include <string>
#include <string_view>

namespace spine {

class Atlas;
class SkeletonData;

class SkeletonJson {
public:
    explicit SkeletonJson(std::shared_ptr<const Atlas> atlas) : m_atlas(std::move(atlas)) {}

    float scale = 1;

    // Null with error() set when the text is not a valid skeleton.
    std::shared_ptr<SkeletonData> readSkeletonData(std::string_view json);
    // Null with error() set when the file cannot be read or is not valid.
    std::shared_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);

    const std::string& error() const { return m_error; }
    void setError(std::string error) { m_error = std::move(error); }

private:
    std::shared_ptr<const Atlas> m_atlas;
    std::string m_error;
};

}  // namespace spine
