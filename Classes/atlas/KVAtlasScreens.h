#pragma once

// The Zuza Atlas as every host opens it: through the game's world-list
// maker, which this registers at start-up. The host's kind comes from the
// host itself.
namespace atlasscreens {

void registerAtlasMaker();

}  // namespace atlasscreens
