/*
 * Holds one skeleton and its matching atlas as text and parses them on request. armData passes the
 * result of armAtlas to a SkeletonJson reader. Each call parses again, so a test that changes its
 * data does not affect another.
 */
#pragma once
// A small skeleton written inline: an arm of two bones, a body slot with a
// region and a mesh skin, two events and animations whose poses are easy
// to work out by hand.

#include <memory>
#include <string>

#include "skeleton/SkeletonAtlas.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"

namespace skeletontest {

// Tests rely on the order as well as the numbers: the hand's parent is bone 1, the slot "hand" is
// 1, and "body" comes first in the default skin. Rotation keys add to the setup angle, so the
// swing's 90 on the arm's 90 ends at 180. Mesh vertices list bone, x, y and weight, repeated per
// bone, with weights that add up to 1.
inline const char* kArmSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90, "length": 20},
    {"name": "hand", "parent": "arm", "x": 20},
    {"name": "body", "parent": "root", "y": 5}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "hand", "bone": "hand", "attachment": "fist"}
  ],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "body", "name": "body", "type": "region", "image": "red", "width": 20, "height": 10},
      {"slot": "hand", "name": "fist", "type": "region", "image": "red", "width": 4, "height": 4},
      {"slot": "hand", "name": "open", "type": "region", "image": "red", "width": 6, "height": 6}
    ]},
    {"name": "blue", "attachments": [
      {"slot": "body", "name": "body", "type": "mesh", "image": "blue", "width": 20, "height": 10,
       "uvs": [0, 1, 0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2, 2, 3, 0], "hull": 4,
       "vertices": [["body", -10, 0, 1], ["body", -10, 10, 1], ["body", 10, 10, 0.5, "arm", 0, 0, 0.5],
                    ["body", 10, 0, 1]]},
      {"slot": "body", "name": "body2", "type": "linkedmesh", "image": "red", "parent": "body",
       "parentSkin": "blue"}
    ]}
  ],
  "events": [
    {"name": "step", "int": 7},
    {"name": "shout", "string": "hey"}
  ],
  "animations": [
    {"name": "swing", "bones": [{"bone": "arm", "rotate": [[0, 0], [1, 90]]}],
     "events": [{"time": 0.25, "name": "step"}, {"time": 0.75, "name": "shout", "int": 3}]},
    {"name": "slide", "bones": [{"bone": "root", "translate": [[0, 0, 0], [2, 40, -20]]}]},
    {"name": "wave", "duration": 0.5, "slots": [{"slot": "hand", "attachment": [[0, "open"], [0.4, ""]]}]},
    {"name": "tick", "duration": 1, "events": [{"time": 0, "name": "step"}]}
  ]
})";

// On the 64 x 32 page red spans u 0 to 0.25 and blue 0.25 to 0.5; both span v 0 to 0.5.
inline const char* kArmAtlas =
    "page arm.png 64 32\n"
    "region red 0 0 16 16\n"
    "region blue 16 0 16 16\n";

inline std::shared_ptr<spine::Atlas> armAtlas()
{
    // The message is dropped, so a failed parse shows as a null atlas. The reader accepts that,
    // and the attachments then have no region.
    std::string error;
    return spine::Atlas::parse(kArmAtlas, "", &error);
}

inline std::shared_ptr<spine::SkeletonData> armData()
{
    // The reader lives only for this call; the caller shares ownership of the returned data.
    spine::SkeletonJson reader(armAtlas());
    return reader.readSkeletonData(kArmSkeleton);
}

}  // namespace skeletontest
