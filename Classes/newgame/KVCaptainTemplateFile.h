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

// Parses the bytes as one strict JSON document and checks that every key is
// present with a 32-bit integer (no fraction or exponent), that
// "contactList" is an array, and that each of its elements is an object
// holding an integer "contactId". Other keys are ignored. False for anything
// else, out untouched.
bool parseCaptainTemplate(const char* bytes, size_t length, KVCaptainTemplate& out);

// The outcome of reading a template into a new captain.
struct KVCaptainTemplateRead {
    // Empty on success.
    std::string message;
    // Set when the file was damaged (empty, or not a template's JSON at all)
    // and was moved aside under this name; the message then names both.
    std::string keptAs;
    // On success a new autoreleased captain; null on any failure.
    KVEGameNewCharacterModel* captain = nullptr;
    bool ok() const { return captain != nullptr; }
};

// Builds a new captain from checked values: attributes, raw priorities,
// skills, the ship, the profession and the contacts in file order, then the
// budgets of the priorities. A ship id without a ShipType row is refused as
// malformed (a contact id without a row reads as an empty contact, which the
// creation test refuses later).
KVCaptainTemplateRead makeCaptainFromTemplate(const KVCaptainTemplate& values, CCGDataDb& data);

// The captain as the compact text of a template file: the members in the
// file's fixed order, the contacts in pick order.
std::string captainTemplateText(const KVEGameNewCharacterModel& captain);

// Reads the file of the template id from the writable folder. templateId -1
// stands for "no template" (an unsaved one has no file). A file that is empty
// or does not parse as a template is damaged: it is kept aside under a
// numbered ".bad" name, as the damaged settings are, and the message names it.
KVCaptainTemplateRead readCaptainTemplateFile(int templateId, CCGDataDb& data);
