/*
 * Converts a captain template between JSON text and a new-character model. Reading goes in stages:
 * the file's id and name are checked, its bytes are parsed into plain numbers, and then the ship
 * and contacts are looked up in the data database to fill a model. Writing goes straight from the
 * model to text under the same keys. Both directions share the key tables below, whose order ties
 * each key to an array slot and so to a setter and a getter.
 */
#include "newgame/KVCaptainTemplateFile.h"

#include <memory>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "db/datadb/CCGDataDb.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/ship/KVEShipTypeModel.h"
#include "models/world/KVEContactModel.h"
#include "director/SGLog.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"

namespace {

// Slot 4 is called profession in the file but holds the model's experience priority, in both
// directions.
constexpr std::array<const char*, 5> kTemplatePriorityKeys = {
    "PriorityAttributes", "PrioritySkills", "PriorityContacts", "PriorityShip", "PriorityProfession"};

// This order must match skillSetters in makeCaptainFromTemplate and the getters in
// captainTemplateText. Moving an entry in one place alone would load one skill's value into
// another without any error.
constexpr std::array<const char*, 17> kTemplateSkillKeys = {
    "SkLightFirearms", "SkHeavyFirearms", "SkMelee",      "SkEvasion",    "SkTactics",  "SkStealth",
    "SkGunnery",       "SkPilot",         "SkShipOps",    "SkRepair",     "SkElectronics", "SkNavigation",
    "SkDoctor",        "SkCommand",       "SkNegotiate",  "SkIntimidate", "SkExplorer"};

// makeCaptainFromTemplate reads these slots by number, for example 4 for charisma, so a new order
// here needs new numbers there.
constexpr std::array<const char*, 6> kTemplateAttributeKeys = {"AttQuickness", "AttStrength", "AttFortitude",
                                                               "AttWisdom",    "AttCharisma", "AttResilience"};

// The integer under the key; false when the key is missing or holds anything
// but a number written without fraction or exponent within 32 bits.
bool templateInteger(const rapidjson::Value& object, const char* key, int& out)
{
    const rapidjson::Value::ConstMemberIterator member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsInt()) {
        return false;
    }
    // Written on success alone, so a default the caller has put in out survives a missing or
    // unsuitable key.
    out = member->value.GetInt();
    return true;
}

template <size_t N>
bool templateIntegers(const rapidjson::Value& object, const std::array<const char*, N>& keys, std::array<int, N>& out)
{
    // Stops at the first bad key with the earlier slots already filled, which is why
    // parseCaptainTemplate reads into a local value.
    for (size_t i = 0; i < N; ++i) {
        if (!templateInteger(object, keys[i], out[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Tells text that is not JSON from JSON that is not a template, so the reader can treat the two
// differently. out is assigned at the very end and stays untouched on either failure.
KVTemplateParse parseCaptainTemplate(const char* bytes, size_t length, KVCaptainTemplate& out)
{
    rapidjson::Document document;
    // Iterative parsing: a deeply nested file must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(bytes, length);
    // Empty input and extra text after the closing brace are parse errors too.
    if (document.HasParseError()) {
        return KVTemplateParse::NotJson;
    }
    if (!document.IsObject()) {
        return KVTemplateParse::NotATemplate;
    }
    KVCaptainTemplate values;
    // All 30 integers must be present: 6 attributes, 5 priorities, 17 skills, the profession and
    // the ship. Keys not asked for are ignored.
    if (!templateIntegers(document, kTemplateAttributeKeys, values.attributes) ||
        !templateIntegers(document, kTemplatePriorityKeys, values.priorities) ||
        !templateIntegers(document, kTemplateSkillKeys, values.skills) ||
        !templateInteger(document, "ProfessionId", values.professionId) ||
        !templateInteger(document, "ShipId", values.shipId)) {
        return KVTemplateParse::NotATemplate;
    }
    const rapidjson::Value::ConstMemberIterator list = document.FindMember("contactList");
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        return KVTemplateParse::NotATemplate;
    }
    // One entry is stored per element, in file order: an object with contactId 7, then a bare 5,
    // then an empty object give 7, 0, 0.
    for (const rapidjson::Value& element : list->value.GetArray()) {
        // An element that holds no integer "contactId" stands for contact 0.
        int contactId = 0;
        if (element.IsObject() && !templateInteger(element, "contactId", contactId)) {
            contactId = 0;
        }
        values.contactIds.push_back(contactId);
    }
    out = std::move(values);
    return KVTemplateParse::Read;
}

// Fills the model in two parts. Attributes, priorities, skills and ship come first; profession,
// contacts and budgets follow if the ship was found. read becomes true at the very end, so a
// caller can tell a complete captain from a partial one.
KVCaptainTemplateRead makeCaptainFromTemplate(const KVCaptainTemplate& values, CCGDataDb& data)
{
    KVCaptainTemplateRead result;
    KVEGameNewCharacterModel* captain = KVEGameNewCharacterModel::create();
    result.captain = captain;
    captain->setAttCharisma(values.attributes[4]);
    captain->setAttQuickness(values.attributes[0]);
    captain->setAttStrength(values.attributes[1]);
    captain->setAttFortitude(values.attributes[2]);
    captain->setAttWisdom(values.attributes[3]);
    captain->setAttResilience(values.attributes[5]);
    // These calls store the plain priority numbers; the setPriority calls at the end read them
    // back from the model.
    captain->setAttributePriority(values.priorities[0]);
    captain->setSkillPriority(values.priorities[1]);
    captain->setContactPriority(values.priorities[2]);
    captain->setShipPriority(values.priorities[3]);
    captain->setExperiencePriority(values.priorities[4]);
    // Member function pointers in the order of kTemplateSkillKeys, so slot i of the parsed skills
    // goes to setter i.
    const std::array<void (KVEGameNewCharacterModel::*)(int), 17> skillSetters = {
        &KVEGameNewCharacterModel::setSkLightFirearms, &KVEGameNewCharacterModel::setSkHeavyFirearms,
        &KVEGameNewCharacterModel::setSkMelee,         &KVEGameNewCharacterModel::setSkEvasion,
        &KVEGameNewCharacterModel::setSkTactics,       &KVEGameNewCharacterModel::setSkStealth,
        &KVEGameNewCharacterModel::setSkGunnery,       &KVEGameNewCharacterModel::setSkPilot,
        &KVEGameNewCharacterModel::setSkShipOps,       &KVEGameNewCharacterModel::setSkRepair,
        &KVEGameNewCharacterModel::setSkElectronics,   &KVEGameNewCharacterModel::setSkNavigation,
        &KVEGameNewCharacterModel::setSkDoctor,        &KVEGameNewCharacterModel::setSkCommand,
        &KVEGameNewCharacterModel::setSkNegotiate,     &KVEGameNewCharacterModel::setSkIntimidate,
        &KVEGameNewCharacterModel::setSkExplorer};
    for (size_t i = 0; i < skillSetters.size(); ++i) {
        (captain->*skillSetters[i])(values.skills[i]);
    }
    KVEShipTypeModel* ship = data.readShipType(values.shipId);
    // Set before the test, so even a partial captain carries whatever the lookup returned. A null
    // ship and one with id -1 both count as not found.
    captain->setShip(ship);
    if (ship == nullptr || ship->getId() == -1) {
        // The captain stays as far as it was filled: no profession, contacts
        // or budgets.
        return result;
    }
    captain->setProfessionId(values.professionId);
    sg::SGArray* contacts = sg::SGArray::create();
    // Contacts keep the file's order, and an id listed twice is looked up and added twice.
    for (int contactId : values.contactIds) {
        contacts->addObject(data.readContact(contactId));
    }
    captain->setContacts(contacts);
    // Applied last, when the ship, profession and contacts are already in the model.
    captain->setPriority(KVEGameNewCharacterModel::kAttributes, captain->getAttributePriority());
    captain->setPriority(KVEGameNewCharacterModel::kSkills, captain->getSkillPriority());
    captain->setPriority(KVEGameNewCharacterModel::kContacts, captain->getContactPriority());
    captain->setPriority(KVEGameNewCharacterModel::kShip, captain->getShipPriority());
    captain->setPriority(KVEGameNewCharacterModel::kExperience, captain->getExperiencePriority());
    result.read = true;
    return result;
}

// Runs the checks from cheapest to dearest and returns at the first that fails, mostly with a
// message for the player. The database is not touched until the whole file has parsed.
KVCaptainTemplateRead readCaptainTemplateFile(int templateId, CCGDataDb& data)
{
    KVCaptainTemplateRead result;
    if (templateId < 0) {
        result.message = kTemplateObjectInvalid;
        return result;
    }
    sg::SGFileUtils* files = sg::SGFileUtils::sharedFileUtils();
    const std::string path = KV2CoreDb::templateFilePath(templateId);
    // What stands at the name is told for what it is: a link is never
    // followed, and a pipe or a folder holds no template to be malformed.
    if (const std::string standing = sg::sgNotAFileAtName(path); !standing.empty()) {
        result.message = "it is " + standing + ", put where the game keeps a file of its own: take it away";
        return result;
    }
    if (!files->isFileExist(path)) {
        result.message = kTemplateFileNotFound;
        return result;
    }
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes = files->getFileDataOwned(path, "r", &size);
    KVCaptainTemplate values;
    // A file that exists but yields no bytes is reported as malformed, like text that does not
    // parse.
    const KVTemplateParse parsed = bytes != nullptr
                                       ? parseCaptainTemplate(reinterpret_cast<const char*>(bytes.get()), size, values)
                                       : KVTemplateParse::NotJson;
    // The parsed values hold their own copies, so the file's bytes can go before the model is
    // built.
    bytes.reset();
    // The player's file stays where it is, whatever it holds.
    if (parsed == KVTemplateParse::NotJson) {
        result.message = kTemplateMalformed;
        return result;
    }
    // Valid JSON without the template's keys returns with no message set here, unlike the failures
    // above.
    if (parsed == KVTemplateParse::NotATemplate) {
        return result;
    }
    return makeCaptainFromTemplate(values, data);
}

// Writes compact JSON that parseCaptainTemplate can read back. Members are found by name there, so
// the order of the groups here is free, but every key it requires must be written.
std::string captainTemplateText(const KVEGameNewCharacterModel& captain)
{
    using C = KVEGameNewCharacterModel;
    const std::array<int, 5> priorities = {captain.getAttributePriority(), captain.getSkillPriority(),
                                           captain.getContactPriority(), captain.getShipPriority(),
                                           captain.getExperiencePriority()};
    // Getters in the order of kTemplateSkillKeys, the counterpart of the setters used for reading.
    const std::array<int (C::*)() const, 17> skills = {
        &C::getSkLightFirearms, &C::getSkHeavyFirearms, &C::getSkMelee,       &C::getSkEvasion, &C::getSkTactics,
        &C::getSkStealth,       &C::getSkGunnery,       &C::getSkPilot,       &C::getSkShipOps, &C::getSkRepair,
        &C::getSkElectronics,   &C::getSkNavigation,    &C::getSkDoctor,      &C::getSkCommand, &C::getSkNegotiate,
        &C::getSkIntimidate,    &C::getSkExplorer};
    // Follows kTemplateAttributeKeys, with quickness first and charisma in slot 4.
    const std::array<int (C::*)() const, 6> attributes = {&C::getAttQuickness, &C::getAttStrength,
                                                           &C::getAttFortitude, &C::getAttWisdom,
                                                           &C::getAttCharisma,  &C::getAttResilience};
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (size_t i = 0; i < priorities.size(); ++i) {
        writer.Key(kTemplatePriorityKeys[i]);
        writer.Int(priorities[i]);
    }
    for (size_t i = 0; i < skills.size(); ++i) {
        writer.Key(kTemplateSkillKeys[i]);
        writer.Int((captain.*skills[i])());
    }
    for (size_t i = 0; i < attributes.size(); ++i) {
        writer.Key(kTemplateAttributeKeys[i]);
        writer.Int((captain.*attributes[i])());
    }
    writer.Key("ShipId");
    // A captain without a ship is written with -1, the id that makeCaptainFromTemplate takes as no
    // ship.
    writer.Int(captain.getShip() != nullptr ? captain.getShip()->getId() : -1);
    writer.Key("ProfessionId");
    writer.Int(captain.getProfessionId());
    writer.Key("contactList");
    writer.StartArray();
    sg::SGArray* contacts = captain.getContacts();
    // A captain with no contact list still gets an empty array, because the parser rejects a file
    // without contactList. Just the ids are stored; the rest of each contact is looked up again on
    // reading.
    for (unsigned i = 0; contacts != nullptr && i < contacts->count(); ++i) {
        auto* contact = dynamic_cast<KVEContactModel*>(contacts->objectAtIndex(i));
        if (contact == nullptr) {
            break;
        }
        writer.StartObject();
        writer.Key("contactId");
        writer.Int(contact->getId());
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}
