// Captain template files read into a new captain: the four default files, and
// broken files refused, told only when they are no JSON at all.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Classes/newgame/GalaxyTestFixtures.h"
#include "Classes/newgame/TemplateShipRows.h"
#include "base/SGArray.h"
#include "db/coredb/KV2CoreDb.h"
#include "models/profile/KVEGameNewCharacterModel.h"
#include "models/world/KVEContactModel.h"
#include "newgame/KVCaptainTemplateFile.h"

namespace {

// Exercises the path from template text to a filled captain: a test writes a file under a template
// id, readCaptainTemplateFile parses it and looks up its ship and contacts in m_data, and the
// result carries a captain, a message or neither. Broken variants are made by editing the text of
// default template 1, so its key layout matters to the helpers. The parser is also called directly
// where the distinction between its results counts. The file has to be written before the read,
// and the ships have to be in m_data by then.
class CaptainTemplateFileTest : public galaxytest::GalaxyFolderTest {
protected:
    void SetUp() override
    {
        GalaxyFolderTest::SetUp();
        // The default ships need rows here, because a template naming a ship without a row does
        // not read successfully.
        newgametest::addDefaultTemplateShips(m_data);
    }

    void writeTemplate(int id, const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before the next read. Binary mode keeps the bytes exact for the later comparisons, and
        // truncation drops a longer earlier text.
        std::ofstream(KV2CoreDb::templateFilePath(id), std::ios::binary | std::ios::trunc) << text;
    }

    // The text of default template 1 with one key's value text replaced.
    static std::string withValue(const std::string& key, const std::string& value)
    {
        std::string text = KV2CoreDb::defaultTemplateText(1);
        const std::string quoted = "\"" + key + "\":";
        const size_t at = text.find(quoted);
        // ASSERT macros need a function returning void, so a helper that returns a string has to
        // use EXPECT.
        EXPECT_NE(at, std::string::npos) << key;
        const size_t start = at + quoted.size();
        size_t end = start;
        // An array value ends at the first closing bracket, so it must not contain another array.
        // Other values end at the next comma or brace: replacing SkTactics with 5.0 turns
        // "SkTactics":5 into "SkTactics":5.0 and leaves the rest alone.
        if (text[start] == '[') {
            end = text.find(']', start) + 1;
        } else {
            end = text.find_first_of(",}", start);
        }
        return text.substr(0, start) + value + text.substr(end);
    }

    static std::string withoutKey(const std::string& key)
    {
        std::string text = KV2CoreDb::defaultTemplateText(1);
        const size_t at = text.find("\"" + key + "\":");
        // Cuts the key, its value and the comma after it, which keeps the remaining text valid
        // JSON. This suits only a plain value that is followed by another key.
        const size_t end = text.find(',', at);
        return text.substr(0, at) + text.substr(end + 1);
    }
};

struct DefaultCaptain {
    int id;
    int attributeSpent;
    int skillSpent;
    int shipId;
    std::vector<int> contacts;
};

TEST_F(CaptainTemplateFileTest, TheFourDefaultFilesSpendTheirBudgetsExactly)
{
    // The attribute figures come to 28 for the first three rows and 52 for the fourth. Contacts
    // are listed in the order in which the captain must hold them.
    const std::vector<DefaultCaptain> rows = {
        {1, 76 - 6 * 8, 23, 3, {1}},
        {2, 76 - 6 * 8, 23, 7, {10, 11, 8, 7, 4, 1}},
        {3, 76 - 6 * 8, 0, 8, {5, 6, 15, 8}},
        {4, 136 - 6 * 14, 0, 7, {1, 4, 2, 5, 7, 8}},
    };
    for (const DefaultCaptain& row : rows) {
        writeTemplate(row.id, KV2CoreDb::defaultTemplateText(row.id));
        const KVCaptainTemplateRead read = readCaptainTemplateFile(row.id, m_data);
        // The captain is dereferenced right below, so a failed read has to end the test here.
        ASSERT_TRUE(read.ok()) << "template " << row.id << ": " << read.message;
        KVEGameNewCharacterModel* captain = read.captain;
        EXPECT_EQ(captain->attributePointsSpent(), row.attributeSpent) << row.id;
        // Comparing with the budget as well as the literal catches a budget that drifts away from
        // the template, and a pair of values that drift together.
        EXPECT_EQ(captain->attributePointsSpent(), captain->getAttributeBudget()) << row.id;
        EXPECT_EQ(captain->skillPointsSpent(), row.skillSpent) << row.id;
        EXPECT_EQ(captain->skillPointsSpent(), captain->getSkillBudget()) << row.id;
        ASSERT_NE(captain->getShip(), nullptr);
        EXPECT_EQ(captain->getShip()->getId(), row.shipId) << row.id;
        ASSERT_EQ(captain->getContacts()->count(), row.contacts.size()) << row.id;
        // The contact budget must be used up too: 1, 6, 4 and 6 contacts for the four templates.
        EXPECT_EQ(static_cast<int>(row.contacts.size()), captain->getContactBudget()) << row.id;
        for (size_t i = 0; i < row.contacts.size(); ++i) {
            auto* contact = dynamic_cast<KVEContactModel*>(captain->getContacts()->objectAtIndex(static_cast<unsigned>(i)));
            ASSERT_NE(contact, nullptr);
            EXPECT_EQ(contact->getId(), row.contacts[i]) << "template " << row.id << " contact " << i;
        }
    }
}

TEST_F(CaptainTemplateFileTest, FirstDefaultFillsEveryField)
{
    writeTemplate(1, KV2CoreDb::defaultTemplateText(1));
    const KVCaptainTemplateRead read = readCaptainTemplateFile(1, m_data);
    ASSERT_TRUE(read.ok());
    KVEGameNewCharacterModel* c = read.captain;
    // The five priorities are all different, 4, 1, 5, 2 and 3, so two of them swapped while
    // reading would show up.
    EXPECT_EQ(c->getAttributePriority(), 4);
    EXPECT_EQ(c->getSkillPriority(), 1);
    EXPECT_EQ(c->getContactPriority(), 5);
    EXPECT_EQ(c->getShipPriority(), 2);
    EXPECT_EQ(c->getExperiencePriority(), 3);
    EXPECT_EQ(c->getSkTactics(), 5);
    EXPECT_EQ(c->getSkCommand(), 9);
    EXPECT_EQ(c->getSkIntimidate(), 9);
    EXPECT_EQ(c->getAttFortitude(), 20);
    EXPECT_EQ(c->getAttCharisma(), 14);
    EXPECT_EQ(c->getAttResilience(), 12);
    EXPECT_EQ(c->getProfessionId(), 3);
    EXPECT_EQ(c->getShipBudget(), 375000);
    EXPECT_EQ(c->getCaptainLevel(), 3);
}

TEST_F(CaptainTemplateFileTest, KeyOrderExtraKeysAndEmptyContactListsRead)
{
    // Reordered: the contact list first, an unknown key in between.
    std::string text = KV2CoreDb::defaultTemplateText(1);
    const size_t list = text.find(",\"contactList\"");
    // The substring starts after the opening brace and stops before the comma in front of
    // contactList, so the old list and closing brace fall away and a new brace is added. The
    // fraction and the string under the unknown key must not cause a refusal.
    text = "{\"contactList\":[{\"contactId\":1}],\"Extra\":[1,2.5,\"x\"]," + text.substr(1, list - 1) + "}";
    writeTemplate(5, text);
    const KVCaptainTemplateRead reordered = readCaptainTemplateFile(5, m_data);
    ASSERT_TRUE(reordered.ok()) << text;
    EXPECT_EQ(reordered.captain->getContacts()->count(), 1u);

    writeTemplate(6, withValue("contactList", "[]"));
    const KVCaptainTemplateRead empty = readCaptainTemplateFile(6, m_data);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.captain->getContacts()->count(), 0u);
}

TEST_F(CaptainTemplateFileTest, AContactIdWithoutARowReadsAsAnEmptyContact)
{
    writeTemplate(5, withValue("contactList", "[{\"contactId\":9999}]"));
    const KVCaptainTemplateRead read = readCaptainTemplateFile(5, m_data);
    ASSERT_TRUE(read.ok());
    auto* contact = dynamic_cast<KVEContactModel*>(read.captain->getContacts()->objectAtIndex(0));
    ASSERT_NE(contact, nullptr);
    // The unknown contact keeps its place in the list as a model with id -1, and the read still
    // succeeds. An unknown ship, by contrast, makes the read fail.
    EXPECT_EQ(contact->getId(), -1);
    EXPECT_EQ(contact->getTypeName(), "");
}

struct BrokenFile {
    const char* what;
    std::string text;
    // What the player is told: the parse error's message, or nothing.
    const char* message;
};

TEST_F(CaptainTemplateFileTest, BrokenFilesSayOnlyWhenTheyAreNoJsonAndStayWhereTheyAre)
{
    // The rows with kTemplateMalformed are not a single valid JSON document. The others are
    // well-formed JSON of the wrong shape and are refused with an empty message. Integers are
    // judged by how they are written: 5.0 and 5e0 equal five but are refused, and 2147483648 is
    // one more than a 32-bit int can hold.
    const std::vector<BrokenFile> cases = {
        {"empty file", "", kTemplateMalformed},
        {"whitespace only", "  \n\t ", kTemplateMalformed},
        {"cut off", KV2CoreDb::defaultTemplateText(1).substr(0, 60), kTemplateMalformed},
        {"trailing comma", withValue("contactList", "[{\"contactId\":1},]"), kTemplateMalformed},
        {"comment", "/* c */" + KV2CoreDb::defaultTemplateText(1), kTemplateMalformed},
        {"two documents", KV2CoreDb::defaultTemplateText(1) + "{}", kTemplateMalformed},
        {"deep", std::string(100000, '[') + std::string(100000, ']'), ""},
        {"root an array", "[" + KV2CoreDb::defaultTemplateText(1) + "]", ""},
        {"fraction", withValue("SkTactics", "5.0"), ""},
        {"exponent", withValue("SkTactics", "5e0"), ""},
        {"beyond 32 bits", withValue("AttStrength", "2147483648"), ""},
        {"below 32 bits", withValue("AttStrength", "-2147483649"), ""},
        {"string", withValue("PriorityShip", "\"2\""), ""},
        {"null", withValue("ProfessionId", "null"), ""},
        {"missing skill", withoutKey("SkNavigation"), ""},
        {"missing ship", withoutKey("ShipId"), ""},
        {"list not an array", withValue("contactList", "{\"contactId\":1}"), ""},
        {"list missing", "{}", ""},
    };
    // Each case gets its own id, 10 to 27, so no case reads a file left by the one before.
    int id = 10;
    for (const BrokenFile& broken : cases) {
        SCOPED_TRACE(broken.what);
        writeTemplate(id, broken.text);
        const KVCaptainTemplateRead read = readCaptainTemplateFile(id, m_data);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.captain, nullptr);
        EXPECT_EQ(read.message, broken.message);
        const std::string path = KV2CoreDb::templateFilePath(id);
        // Comparing inside EXPECT_TRUE keeps a failure from printing the text, which is 200,000
        // characters long in the deep case.
        EXPECT_TRUE(dbtest::readFile(path) == broken.text) << "the player's file is left as it is";
        // The refused file must not be set aside under another name either.
        EXPECT_FALSE(dbtest::fs::exists(path + ".bad"));
        ++id;
    }
}

// A link at a template's file, to a whole template outside the folder, is
// not followed: the template is not read, and the file it leads to is left
// as it was (it was read, its captain made).
TEST_F(CaptainTemplateFileTest, ALinkAtTheTemplatesFileIsNotFollowed)
{
    const std::string path = KV2CoreDb::templateFilePath(40);
    const std::string outside = path + ".outside";
    std::ofstream(outside, std::ios::binary | std::ios::trunc) << KV2CoreDb::defaultTemplateText(1);
    // Creating a link fails if the name is already taken, so anything at the path is removed
    // first.
    dbtest::fs::remove(path);
    dbtest::fs::create_symlink(outside, path);
    const KVCaptainTemplateRead read = readCaptainTemplateFile(40, m_data);
    // These checks do not abort the test, so the link and the outside file are removed at the end
    // even when one fails.
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.captain, nullptr);
    EXPECT_TRUE(dbtest::fs::is_symlink(path)) << "the player's link is left as it is";
    EXPECT_TRUE(dbtest::readFile(outside) == KV2CoreDb::defaultTemplateText(1));
    // Removing a link deletes the link and not its target, so the outside file needs a removal of
    // its own.
    dbtest::fs::remove(path);
    dbtest::fs::remove(outside);
}

TEST_F(CaptainTemplateFileTest, ContactElementsWithoutAnIdReadAsContactZero)
{
    // Contact ids are treated more leniently than the other numbers: 1.5 here becomes contact 0,
    // while a fraction in a skill refuses the whole template.
    const struct {
        const char* what;
        const char* list;
    } cases[] = {
        {"no id", "[{}]"},
        {"not an object", "[1]"},
        {"id a text", "[{\"contactId\":\"1\"}]"},
        {"id a fraction", "[{\"contactId\":1.5}]"},
    };
    int id = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = withValue("contactList", c.list);
        KVCaptainTemplate values;
        ASSERT_EQ(parseCaptainTemplate(text.data(), text.size(), values), KVTemplateParse::Read);
        EXPECT_EQ(values.contactIds, std::vector<int>{0});
        writeTemplate(id, text);
        // The increment comes after the write, so the file just written is the one read, and the
        // next case moves on to a new id.
        const KVCaptainTemplateRead read = readCaptainTemplateFile(id++, m_data);
        ASSERT_TRUE(read.ok()) << read.message;
        EXPECT_EQ(read.captain->getContacts()->count(), 1u);
    }
}

TEST_F(CaptainTemplateFileTest, AnUnknownShipEndsTheReadSilentlyWithTheCaptainAsFarAsItWasFilled)
{
    writeTemplate(12, withValue("ShipId", "9999"));
    const KVCaptainTemplateRead read = readCaptainTemplateFile(12, m_data);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.message, "");
    // A captain can be present although the read failed, so callers must decide by ok() and not by
    // the pointer.
    ASSERT_NE(read.captain, nullptr);
    KVEGameNewCharacterModel* c = read.captain;
    EXPECT_EQ(c->getAttFortitude(), 20);
    EXPECT_EQ(c->getSkCommand(), 9);
    EXPECT_EQ(c->getAttributePriority(), 4);
    ASSERT_NE(c->getShip(), nullptr);
    // The ship is an empty model with id -1, not null.
    EXPECT_EQ(c->getShip()->getId(), -1);
    // An untouched captain supplies the expected defaults. Attributes, skills and priorities are
    // filled before the ship lookup; profession, budgets and contacts come after it, so they must
    // still match this one.
    KVEGameNewCharacterModel* fresh = KVEGameNewCharacterModel::create();
    EXPECT_EQ(c->getProfessionId(), fresh->getProfessionId()) << "no profession yet";
    EXPECT_EQ(c->getShipBudget(), fresh->getShipBudget()) << "nor budgets";
    // A contact list never created and an empty one both count as no contacts.
    EXPECT_EQ(c->getContacts() == nullptr ? 0u : c->getContacts()->count(), 0u) << "nor contacts";
    EXPECT_TRUE(dbtest::fs::exists(KV2CoreDb::templateFilePath(12)));
}

TEST_F(CaptainTemplateFileTest, AReadCaptainWritesItsFileBackByteForByte)
{
    for (int id = 1; id <= 4; ++id) {
        writeTemplate(id, KV2CoreDb::defaultTemplateText(id));
        const KVCaptainTemplateRead read = readCaptainTemplateFile(id, m_data);
        ASSERT_TRUE(read.ok()) << id << " " << read.message;
        // Equality of the whole text fixes the writer's key order, spacing and number format along
        // with the values.
        EXPECT_EQ(captainTemplateText(*read.captain), KV2CoreDb::defaultTemplateText(id)) << id;
    }
    // Without contacts the list is written empty and reads back empty.
    const KVCaptainTemplateRead read = readCaptainTemplateFile(1, m_data);
    ASSERT_TRUE(read.ok());
    // Only the captain in memory loses its contacts. File 1 on disk keeps its list, so the text
    // below can only come from the model.
    read.captain->getContacts()->removeAllObjects();
    const std::string text = captainTemplateText(*read.captain);
    // The closing brace in the searched text also requires contactList to be the last key written.
    EXPECT_NE(text.find("\"contactList\":[]}"), std::string::npos) << text;
    KVCaptainTemplate values;
    ASSERT_EQ(parseCaptainTemplate(text.data(), text.size(), values), KVTemplateParse::Read);
    EXPECT_TRUE(values.contactIds.empty());
    EXPECT_EQ(values.shipId, read.captain->getShip()->getId());
}

TEST_F(CaptainTemplateFileTest, MissingFileAndNoTemplate)
{
    // A valid id without a file and an id that stands for no template give different messages, so
    // the two cases can be told apart.
    EXPECT_EQ(readCaptainTemplateFile(77, m_data).message, kTemplateFileNotFound);
    EXPECT_EQ(readCaptainTemplateFile(-1, m_data).message, kTemplateObjectInvalid);
    EXPECT_FALSE(readCaptainTemplateFile(77, m_data).ok());
}

// The parser takes only text and a struct to fill, so these tests need neither the folder nor
// m_data.
TEST(CaptainTemplateParse, BoundsOfThe32BitRangeAreIntegers)
{
    const std::string text = KV2CoreDb::defaultTemplateText(1);
    KVCaptainTemplate values;
    ASSERT_EQ(parseCaptainTemplate(text.data(), text.size(), values), KVTemplateParse::Read);
    std::string edge = text;
    // The 15 characters replaced are exactly "AttStrength":8, so this relies on default template 1
    // holding 8 there. A different value would make find return npos and replace throw.
    edge.replace(edge.find("\"AttStrength\":8"), 15, "\"AttStrength\":-2147483648");
    ASSERT_EQ(parseCaptainTemplate(edge.data(), edge.size(), values), KVTemplateParse::Read);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the negated
    // literal would have a wider type.
    EXPECT_EQ(values.attributes[1], -2147483647 - 1);
}

TEST(CaptainTemplateParse, DeepNestingIsRefusedWithoutRecursion)
{
    // The brackets balance, so this is valid JSON and the result must be NotATemplate, not a parse
    // error. A parser that used one stack frame per level would need 100,000 of them.
    const std::string text = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    KVCaptainTemplate values;
    EXPECT_EQ(parseCaptainTemplate(text.data(), text.size(), values), KVTemplateParse::NotATemplate);
}

}  // namespace
