#pragma once

// Registers the makers of the shell's screens that the floors below open
// by name (the main menu and its screens, the escape menu, the options, the
// save slots, the lore library, the black market and the mission offers).
// The program calls it at start-up, before any screen opens.
void registerShellScreens();
void registerBlackMarketScreens();
void registerMissionOfferScreens();
