#pragma once

// The half-screen lists of the status screens (known contacts, missions) as
// every host opens them: through the game's list makers (the maps' and the
// orbit's, the hub's and the card-draw screens'), which this registers at
// start-up. The host's kind comes from the host itself.
namespace statuslists {

void registerListMaker();

}  // namespace statuslists
