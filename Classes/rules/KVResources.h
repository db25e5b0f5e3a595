#pragma once

// The 61 trade resources (ids 1..50 ordinary goods, 51..61 the rare trade
// goods of single quadrants) and the prices of an exchange's price grades.

// The resource's name; "ERROR (<id>)" for an unknown id.
const char* resourceName(int id);
// One to three sentences on the good; the name for rare goods; "ERROR" else.
const char* resourceDescription(int id);
// "icon_resource_<id>.png", or the stash icon for a negative id.
const char* resourceIcon(int id);
// Base price in credits; 0 for an unknown id.
int resourceBasePrice(int id);

// Buying and selling prices at a grade from -10 (scarce) to +10 (plentiful);
// grades outside are clamped.
int priceForExchangeGrade(int grade, int basePrice);
int sellPriceForExchangeGrade(int grade, int basePrice);
// "icon_exchange_price<n>.png" with n = |grade| clamped to 0..10.
const char* exchangePriceIcon(int grade);
// Letter grade of a demand level 0..10 ("F" .. "A+").
const char* exchangeDemandGradeLabel(int demand);
