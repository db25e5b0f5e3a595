#pragma once

// The page images of the sprite sheets that screens draw through one batch
// node, by the names the sheets' property lists give them. The sheets the
// start shows are kept as plain textures (".pvr"), read without decoding;
// the build's list of those (Resources/sheets.cmake) and these names change
// together.
namespace sheetpages {

inline constexpr const char* kInitial = "sheets/initial.pvr";
inline constexpr const char* kMapBatch = "sheets/mapbatch.pvr";

}  // namespace sheetpages
