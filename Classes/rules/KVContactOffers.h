#pragma once

// The numbers that govern what a contact sells, by contact offer type (1..44)
// and level (1 first): levels, prices, reputation burned and the reputation
// and influence required. The level tables give 0 for anything they do not
// list.

// Levels of an offer type; 1 for types without levels.
int contactOfferMaxLevel(int type);
// Price in credits.
int contactOfferCreditCost(int type, int level);
// Personal Reputation with the contact that a purchase burns.
int contactOfferRepCost(int type, int level);
// Effective Reputation the captain needs.
int contactOfferRepRequired(int type, int level);
// Influence the contact needs.
int contactOfferInfluenceRequired(int type, int level);

// Price of an introduction from the personal reputation with the contact, a
// reduction percentage and the contact's influence; never below 0.
int contactIntroductionPrice(int personalRep, int reductionPercent, int influence);
// Turns between two purchases of rare trade goods.
int rareGoodsResupplyTurns(int serviceLevel);
// Factor on a rare good's base price.
double rareGoodsPriceFactor(int serviceLevel);
// Personal Reputation up to which selling intel to the faction's contacts
// raises reputation.
int intelSaleMaxPersonalRep(int factionId);
