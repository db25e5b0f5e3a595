#pragma once

// Names of what a contact offers: mission families, paid services and
// discounts. Every value has a text.

// Families 1..16; "Missions".
const char* missionFamilyName(int offerMission);
// Services (offer types 21..29, 41, 44); "Special Service".
const char* contactServiceName(int offerService);
// Discounts 31..36 and 40; "Special Discount".
const char* contactDiscountName(int offerDiscount);
