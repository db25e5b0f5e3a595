#pragma once

#include <cstddef>
#include <string>

// Counts of the figure art that ships with the game, read once per start
// from "graphicsConfig.json"; the figure choices elsewhere read them.
struct GraphicsConfig {
    static int maleOutfits;
    static int femaleOutfits;
    static int maleHeads;
    static int femaleHeads;
    static int hats;
    static int glasses;
    static int armbands;
    static int gloves;

    // The most of any one kind the id scheme has room for.
    static constexpr int kMaxCount = 99;
    // Eight counts take a few hundred bytes; a larger file is not read.
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    // Sets the eight counts from a JSON object (a missing key gives 0, every
    // count is held within 0..kMaxCount) and hands the figure counts to the
    // figure choices; false, and nothing changed, when the text does not
    // parse.
    static bool load(const std::string& json);
    // Reads the named resource file; false when it is missing or bad.
    static bool loadFile(const char* fileName);
};
