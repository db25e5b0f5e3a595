#pragma once

#include <array>
#include <string>
#include <vector>

class CCGDataDb;
class KVEGameNewCharacterModel;

// A captain template file ("template_<id>.json" in the writable folder): the
// priorities, skills, attributes, starting ship, profession and starting
// contacts of a captain, as one JSON object of integers and a contact list.

// The messages of a template that cannot be used.
constexpr const char* kTemplateObjectInvalid = "Error: Object Invalid";
constexpr const char* kTemplateFileNotFound = "Error: File Not Found";
constexpr const char* kTemplateMalformed = "Error: Malformed Template Contents";

// The file's values after every type has been checked. The arrays follow the
// captain's own orders: priorities attributes, skills, contacts, ship,
// profession; skills light firearms .. exploration; attributes Quickness,
// Strength, Fortitude, Wisdom, Charisma, Resilience.
struct KVCaptainTemplate {
    std::array<int, 5> priorities{};
    std::array<int, 17> skills{};
    std::array<int, 6> attributes{};
    int shipId = 0;
    int professionId = 0;
    std::vector<int> contactIds;
};

// How the bytes of a template file read.
enum class KVTemplateParse {
    Read,          // every value checked and taken
    NotJson,       // not one strict JSON document (an empty file included)
    NotATemplate,  // JSON, but not an object with every key an integer and an array "contactList"
};

// Parses the bytes as one strict JSON document and checks that every key is
// present with a 32-bit integer (no fraction or exponent) and that
// "contactList" is an array. Other keys are ignored. A list element without
// an integer "contactId" stands for contact 0. Out is untouched unless the
// file reads.
KVTemplateParse parseCaptainTemplate(const char* bytes, size_t length, KVCaptainTemplate& out);

// The outcome of reading a template into a new captain.
struct KVCaptainTemplateRead {
    // What to tell the player; empty when nothing is told (a read that
    // failed silently included).
    std::string message;
    // A new autoreleased captain: the file's on success; on a file whose
    // ship the data lacks, the captain as far as it was filled; null when
    // the file gave none.
    KVEGameNewCharacterModel* captain = nullptr;
    bool read = false;
    bool ok() const { return read; }
};

// Builds a new captain from checked values: attributes, raw priorities,
// skills, the ship, the profession and the contacts in file order, then the
// budgets of the priorities. A ship id without a ShipType row ends the read
// there, the captain kept as filled so far (a contact id without a row reads
// as an empty contact, which the creation test refuses later).
KVCaptainTemplateRead makeCaptainFromTemplate(const KVCaptainTemplate& values, CCGDataDb& data);

// The captain as the compact text of a template file: the members in the
// file's fixed order, the contacts in pick order.
std::string captainTemplateText(const KVEGameNewCharacterModel& captain);

// Reads the file of the template id from the writable folder. templateId -1
// stands for "no template" (an unsaved one has no file). The file is never
// moved or changed, whatever it holds; something other than a file at its
// name (a folder, a pipe, a link) is not read, and the message says what
// stands there.
KVCaptainTemplateRead readCaptainTemplateFile(int templateId, CCGDataDb& data);
