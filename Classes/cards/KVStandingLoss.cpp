/*
 * Words a loss of standing as one sentence and names the exempt factions. The caller works out the
 * step and asks about exemption itself.
 */
#include "cards/KVStandingLoss.h"

bool standingLossExempt(int factionId) { return factionId == 0 || factionId == 50 || factionId == 51; }

std::string standingLossLine(KVStandingStep step, bool withRep, int repLoss, const std::string& faction)
{
    // An opening that each branch completes: step Permit with a loss of 5 reads "We have lost 5
    // Rep and one grade of our Trade Permit with" and the faction.
    const std::string rep = "We have lost " + std::to_string(repLoss) + " Rep";
    switch (step) {
    case KVStandingStep::Rank:
        return withRep ? rep + " and one Military Rank with " + faction + "."
                       : "We have lost one Military Rank with " + faction + ".";
    case KVStandingStep::Permit:
        return withRep ? rep + " and one grade of our Trade Permit with " + faction + "."
                       : "We have lost one grade of our Trade Permit with " + faction + ".";
    case KVStandingStep::Edict:
        return withRep ? rep + " and one grade of our Edict with " + faction + "."
                       : "We have lost one grade of our Edict with " + faction + ".";
    case KVStandingStep::None:
        break;
    }
    return withRep ? rep + " with " + faction + "." : std::string();
}
