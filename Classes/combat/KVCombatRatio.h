#pragma once

// Percent bonus of one side over another from the ratio a / b of their
// values (a float ratio; against a b of 0 or less any positive a takes the
// top step). Class c of 3 or
// less is the close-quarters table, above it the ranged one.
int combatRatioBonus(int a, int b, int c);
