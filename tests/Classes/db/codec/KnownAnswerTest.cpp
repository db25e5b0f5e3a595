// Files written by earlier builds must keep opening: the fixtures below were
// made once and are never rebuilt, so any change to the cipher, the IV
// derivation, the key derivation or the salt fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../DbTestFiles.h"
#include "db/codec/DatabasePageCodec.h"
#include "db/sqlite/CppSQLite3.h"
#include "support/SGTestPaths.h"

namespace {

const std::string kFixtureKey = "known-answer-key";
constexpr size_t kFixturePageSize = 1024;

std::string fixturePath(const std::string& name) {
    return std::string(sgtest::sourceDir()) + "/Classes/db/codec/fixtures/" + name;
}

std::unique_ptr<DatabasePageCodec> fixtureCodec() {
    auto codec = std::make_unique<DatabasePageCodec>(nullptr);
    EXPECT_TRUE(codec->generateKeys(kFixtureKey.data(), static_cast<int>(kFixtureKey.size())));
    codec->readIsWrite();
    return codec;
}

std::string hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char digits[3];
    for (const uint8_t b : bytes) {
        std::snprintf(digits, sizeof(digits), "%02x", b);
        text += digits;
    }
    return text;
}

TEST(KnownAnswerTest, OnePageUnderAFixedKeySaltAndPageNumber) {
    auto codec = fixtureCodec();
    EXPECT_EQ(hex(codec->pageIV(7, true)), "81a17bc2f882fb4a9a3ec6c13f9a7e07");

    std::vector<uint8_t> plain(4096);
    for (size_t i = 0; i < plain.size(); ++i) {
        plain[i] = static_cast<uint8_t>(i * 31 + 7);
    }
    const std::vector<unsigned char> expected = dbtest::readBytes(fixturePath("known_answer_page7.bin"));
    ASSERT_EQ(expected.size(), plain.size());
    const uint8_t* sealed = codec->encryptPage(7, plain.data(), plain.size(), true);
    ASSERT_NE(sealed, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(sealed, sealed + plain.size()), expected);

    std::vector<uint8_t> opened(expected.begin(), expected.end());
    ASSERT_TRUE(codec->decryptPage(7, opened.data(), opened.size()));
    EXPECT_EQ(opened, plain);
}

// Every page of the committed file opens and seals again to the same bytes:
// what this build writes, an older build reads, and the reverse.
TEST(KnownAnswerTest, CommittedDatabaseReadsAndEveryPageSealsToTheSameBytes) {
    const std::vector<unsigned char> file = dbtest::readBytes(fixturePath("known_answer.db"));
    ASSERT_EQ(file.size(), 39u * kFixturePageSize);
    auto codec = fixtureCodec();
    for (size_t offset = 0; offset < file.size(); offset += kFixturePageSize) {
        const auto number = static_cast<uint32_t>(offset / kFixturePageSize + 1);
        std::vector<uint8_t> page(file.begin() + offset, file.begin() + offset + kFixturePageSize);
        ASSERT_TRUE(codec->decryptPage(number, page.data(), page.size()));
        if (number == 1) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(page.data())), "SQLite format 3");
        }
        const uint8_t* sealed = codec->encryptPage(number, page.data(), page.size(), true);
        ASSERT_NE(sealed, nullptr);
        EXPECT_TRUE(std::equal(sealed, sealed + kFixturePageSize, file.begin() + offset)) << "page " << number;
    }

    // Read through the whole stack from a copy, as a save would be.
    const std::string copy = dbtest::freshPath("known_answer_copy.db");
    dbtest::writeBytes(copy, file);
    CppSQLite3DB db;
    db.open(copy.c_str());
    db.setKey(kFixtureKey);
    EXPECT_EQ(db.execScalar("PRAGMA user_version;"), 7);
    EXPECT_STREQ(db.execQuery("PRAGMA integrity_check;").getStringField(0), "ok");
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM cargo;"), 40);
    CppSQLite3Query rows = db.execQuery("SELECT _id, name, mass, notes FROM cargo ORDER BY _id;");
    for (int i = 1; i <= 40; ++i, rows.nextRow()) {
        ASSERT_FALSE(rows.eof());
        EXPECT_EQ(rows.getIntField("_id"), i);
        EXPECT_EQ(std::string(rows.getStringField("name")), "crate " + std::to_string(i));
        EXPECT_DOUBLE_EQ(rows.getFloatField("mass"), i * 1.5);
        EXPECT_EQ(std::string(rows.getStringField("notes")),
                  std::string(static_cast<size_t>(i * 37), static_cast<char>('a' + i % 26)));
    }
    EXPECT_TRUE(rows.eof());
    rows.finalize();
    EXPECT_EQ(db.execScalar("SELECT _id FROM cargo WHERE name = 'crate 33';"), 33);  // through the index
}

}  // namespace
