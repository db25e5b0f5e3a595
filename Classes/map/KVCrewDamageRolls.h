#pragma once

// The damage rolls of crew combat's attack step, drawn from the game's one
// random generator so that a fight replays from the same state.

// The physical damage reduction of an attack: base a, amount n, percent p;
// halved rolls half the base plus a draw.
int rollCrewDamageReduction(int base, int amount, int percent, bool halved);

// Elemental damage of an amount after two reductions; never below 0.
int rollCrewElementDamage(int amount, int reduction1, int reduction2);
