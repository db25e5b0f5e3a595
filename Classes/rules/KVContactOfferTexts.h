#pragma once

// Names of what a contact offers: mission families, paid services and
// discounts, the pitches and icons of services, and the icon of every offer
// type. Every value has a text.

// Families 1..16; "Missions".
const char* missionFamilyName(int offerMission);
// Services (offer types 21..29, 41, 44); "Special Service".
const char* contactServiceName(int offerService);
// Discounts 31..36 and 40; "Special Discount".
const char* contactDiscountName(int offerDiscount);
// One-line pitch of a service; "Special services are rare (UNDEFINED)".
const char* contactServiceBlurb(int offerService);
// The small property icon beside a service; "icon_prop_icon_contact_story.png".
const char* contactServicePropIcon(int offerService);
// The large icon of an offer row (offer types 1..44); "icon_contact_intro.png".
const char* contactOfferIcon(int offerType);
