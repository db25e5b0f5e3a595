#pragma once

// What the hand-written story missions share: the story rows a template
// names (so that the shipped data can be checked against them), changes of
// the step just written, remembered zones, game states, scheduled story
// blocks and story contacts.

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

class KVEGameContactModel;
class KVEMapZoneModel;
class KVMissionFactory;

// The story rows one template names: story blocks it attaches or schedules,
// story contacts it reads or makes, story zones it travels to, the rumour
// types it reads or starts, and the contact kinds and traits of the story
// contacts it makes.
struct KVScriptedStoryRefs {
    int templateId;
    std::vector<int> blocks;
    std::vector<int> storyContacts = {};
    std::vector<int> storyZones = {};
    std::vector<int> zoneRumors = {};
    std::vector<int> quadrantRumors = {};
    std::vector<int> planetRumors = {};
    std::vector<int> contactKinds = {};
    std::vector<int> contactTraits = {};
};

// The story rows of each group of templates (templates that name none have
// no entry).
std::span<const KVScriptedStoryRefs> reliefStoryRefs();
std::span<const KVScriptedStoryRefs> underworldStoryRefs();
std::span<const KVScriptedStoryRefs> frontierStoryRefs();

// Changes of the step just written; each field left at its default keeps
// the step's value. The payment changes apply in the order times, plus, is.
struct KVStepChange {
    int preBlock = 0;
    int winBlock = 0;
    int lossBlock = 0;
    int altId = -1;
    int altCount = -1;
    int payPlus = 0;
    float payTimes = 0.0f;
    int payIs = -1;
};
// Applies the change to the factory's current step and writes the step again.
void changeStep(KVMissionFactory& factory, const KVStepChange& change);

// A payment scaled by a factor as the story missions price: through a
// 32-bit float, truncated toward zero.
int scaledPayment(int payment, float factor);

// The game's current turn.
int storyTurn(KVMissionFactory& factory);
// A person's label: the title and the name.
std::string personLabel(const std::string& title, const std::string& name);

// The last route zone's name, planet name and quadrant name.
std::string hereZone(KVMissionFactory& factory);
std::string herePlanet(KVMissionFactory& factory);
std::string hereQuadrant(KVMissionFactory& factory);

// Appends the zone of the id, its place filled in, without counting a leg;
// when no such zone exists a zone picked for the fallback faction (not
// wilderness) takes its place. A map without either ends the build.
void appendZoneOrPick(KVMissionFactory& factory, int mapZoneId, int fallbackFaction);
// The zone id a game state remembers (its status); -1 without the state.
int rememberedZoneId(KVMissionFactory& factory, int stateType);
// Replaces the game state of the type by one with the status.
void replaceGameState(KVMissionFactory& factory, int stateType, int status);
// True when a row of the game state exists.
bool hasGameState(KVMissionFactory& factory, int stateType);

// The captain's faction; 0 without a ship or captain.
int captainFaction(KVMissionFactory& factory);

// Story blocks scheduled for a zone (-1: any zone), a planet or a contact
// from a turn on (-1: at once).
void scheduleZoneBlock(KVMissionFactory& factory, int mapZoneId, int blockId, int turn);
void schedulePlanetBlock(KVMissionFactory& factory, int mapPlanetId, int blockId, int turn);
void scheduleContactBlock(KVMissionFactory& factory, int gameContactId, int blockId, int turn);

// Inserts a story contact the mission needs, gives it the traits (each known
// with odds two in three) and ties it into the contact network through the
// faction; the new row's id.
int insertStoryContact(KVMissionFactory& factory, KVEGameContactModel* contact, std::initializer_list<int> traits,
                       int linkFaction);

// The story contact of the id, or an empty row (faction 0) with a log line
// naming what needed it.
KVEGameContactModel* storyContactOrEmpty(KVMissionFactory& factory, int storyContactId, const char* purpose);

// Writes one item of the mission under construction with its own factions.
void insertStoryItem(KVMissionFactory& factory, int itemType, int legal, const std::string& name,
                     const std::string& desc, int factionId, int againstFactionId);
