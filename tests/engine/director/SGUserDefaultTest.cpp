/*
 * Runs the settings store against a real file in a scratch folder and checks both what it answers
 * and what is left on disk. The fixture clears the file and purges the singleton, so the first
 * ud() of a test loads whatever the test has put at the path by then. Tests plant a file, a
 * folder, a pipe or a link there, store and read through ud(), then look at the file's text, the
 * copies kept aside and any leftover temporaries. Purging in mid-test forces the next ud() to
 * start again from disk.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "director/SGUserDefault.h"
#include "support/SGAtomicFile.h"
#include "support/SGFileUtils.h"
#include "support/SGUserPermissions.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty text, the same as an empty file. Binary mode keeps
// carriage returns, so contents can be compared byte for byte.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream closes on return, so the whole text is in the file before the store looks at it.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

size_t countOf(const std::string& text, const std::string& part)
{
    size_t n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// The text before the body is 56 characters long: 38 for the declaration, 1 for the line feed and
// 17 for the opening root tag. The tests that cut a file short with substr count from there.
std::string settingsFile(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>" + body + "</userDefaultRoot>\n";
}

// Every test starts without a settings file, in the scratch writable folder.
class SGUserDefaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* scratch = std::getenv("SG_TEST_SCRATCH");
        // These checks come before the removals below: a failed ASSERT leaves SetUp at once and
        // the test body is not run, so no settings outside the scratch folder are deleted.
        ASSERT_NE(std::getenv("SG_WRITABLE_DIR"), nullptr) << "tests must not write to the home folder";
        ASSERT_NE(scratch, nullptr);
        path = sg::SGUserDefault::getXMLFilePath();
        ASSERT_EQ(path, sg::SGFileUtils::sharedFileUtils()->getWritablePath() + "UserDefault.xml");
        // rfind with position 0 can match only at the start, so this asks whether the path begins
        // with the scratch folder.
        ASSERT_EQ(path.rfind(scratch, 0), 0u) << path;
        fs::remove(path);
        fs::remove(path + ".bad");
        // Copies kept aside are numbered from 2 once the plain .bad name is taken. One left by an
        // earlier test would shift the names that later tests expect.
        for (int n = 2; n <= 10; ++n) {
            fs::remove(path + ".bad-" + std::to_string(n));
        }
        sg::SGUserDefault::purgeSharedUserDefault();
    }
    void TearDown() override { sg::SGUserDefault::purgeSharedUserDefault(); }

    // Fetched anew on each call, because a pointer kept across a purge would dangle. It is null
    // when no settings file can be made.
    sg::SGUserDefault* ud() { return sg::SGUserDefault::sharedUserDefault(); }

    // Looks beside the settings file for a temporary that a store, finished or refused, left
    // behind.
    bool noTemporaries() const
    {
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            if (entry.path().filename().string().find("UserDefault.xml.tmp-") != std::string::npos) {
                return false;
            }
        }
        return true;
    }

    std::string path;
};

TEST_F(SGUserDefaultTest, FirstUseCreatesAnEmptyFileAndAnswersDefaults)
{
    ASSERT_NE(ud(), nullptr);
    EXPECT_TRUE(sg::SGUserDefault::isXMLFileExist());
    EXPECT_EQ(ud()->getIntegerForKey("option_windowsize", 6), 6);
    EXPECT_TRUE(ud()->getBoolForKey("option_fullscreen", true));
    // Without a default argument, a missing key reads as false, and as 0 for an integer below.
    EXPECT_FALSE(ud()->getBoolForKey("option_fullscreen"));
    EXPECT_EQ(ud()->getIntegerForKey("option_uiscale"), 0);
    const std::string text = readText(path);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << text;
    EXPECT_NE(text.find("<userDefaultRoot/>"), std::string::npos) << text;
}

TEST_F(SGUserDefaultTest, EachValueTypeRoundTripsThroughTheFile)
{
    struct IntCase {
        const char* key;
        int value;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negated literal would have a wider type.
    const IntCase ints[] = {{"option_windowsize", 6}, {"negative", -17}, {"largest", 2147483647},
                            {"smallest", -2147483647 - 1}, {"zero", 0}};
    for (const IntCase& c : ints) {
        ASSERT_TRUE(ud()->setIntegerForKey(c.key, c.value)) << c.key;
    }
    ASSERT_TRUE(ud()->setBoolForKey("option_fullscreen", false));
    ASSERT_TRUE(ud()->setBoolForKey("option_uiscale_atlaunch", true));
    ASSERT_TRUE(ud()->setValueForKey("title", "a<b & \"c\""));

    // A fresh singleton reads everything back from disk.
    sg::SGUserDefault::purgeSharedUserDefault();
    for (const IntCase& c : ints) {
        // 99 is none of the stored values, so a key lost on the way to disk shows up. The bool
        // checks below likewise pass the opposite of what was stored.
        EXPECT_EQ(ud()->getIntegerForKey(c.key, 99), c.value) << c.key;
    }
    EXPECT_FALSE(ud()->getBoolForKey("option_fullscreen", true));
    EXPECT_TRUE(ud()->getBoolForKey("option_uiscale_atlaunch", false));
    EXPECT_NE(readText(path).find("<option_windowsize>6</option_windowsize>"), std::string::npos);
    EXPECT_NE(readText(path).find("<option_fullscreen>false</option_fullscreen>"), std::string::npos);
    EXPECT_TRUE(noTemporaries());
}

TEST_F(SGUserDefaultTest, ASecondSetChangesTheSameElement)
{
    ASSERT_TRUE(ud()->setIntegerForKey("option_windowsize", 6));
    ASSERT_TRUE(ud()->setIntegerForKey("option_uiscale", 2));
    ASSERT_TRUE(ud()->setIntegerForKey("option_windowsize", 8));
    const std::string text = readText(path);
    // The opening tag is counted with its brackets, so neither the closing tag nor another key
    // that starts the same way adds to the count.
    EXPECT_EQ(countOf(text, "<option_windowsize>"), 1u) << text;
    EXPECT_EQ(ud()->getIntegerForKey("option_windowsize", 0), 8);
    // Keys stay in the order of first insertion.
    EXPECT_LT(text.find("option_windowsize"), text.find("option_uiscale"));
}

// A value the file already holds is not written again (each write waits for
// the disk): the file stays the very same one, and only a change replaces it.
TEST_F(SGUserDefaultTest, SettingTheValueAlreadyStoredLeavesTheFileAlone)
{
    ASSERT_TRUE(ud()->setIntegerForKey("option_uiscale_atlaunch", 100));
    ASSERT_TRUE(ud()->setValueForKey("title", "a<b & \"c\""));
    // Names the file by its inode: a new file moved over the path has another number, even when
    // its text is the same. A failed stat gives 0.
    const auto inode = [this] {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inode();
    // Without this, two failed stats would compare equal and pass for an untouched file.
    ASSERT_NE(before, 0u);
    EXPECT_TRUE(ud()->setIntegerForKey("option_uiscale_atlaunch", 100));
    EXPECT_TRUE(ud()->setValueForKey("title", "a<b & \"c\""));
    EXPECT_EQ(inode(), before);

    EXPECT_TRUE(ud()->setIntegerForKey("option_uiscale_atlaunch", 90));
    EXPECT_NE(inode(), before);
    // The purge makes the reads below come from the new file, which shows that replacing it for
    // one key carried the other along.
    sg::SGUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(ud()->getIntegerForKey("option_uiscale_atlaunch", 0), 90);
    EXPECT_EQ(ud()->getStringForKey("title", ""), "a<b & \"c\"");
}

TEST_F(SGUserDefaultTest, StoredTextsReadAsTheirTypesStrictly)
{
    writeText(path, settingsFile("<yes>yes</yes><upper>TRUE</upper><one>1</one><t>true</t>"
                                 "<mixed>12abc</mixed><word>abc</word><empty></empty><selfclosed/>"
                                 "<dup>1</dup><dup>2</dup><huge>99999999999999999999999</huge>"
                                 "<tiny>-99999999999</tiny><exponent>1e309</exponent>"));
    struct BoolCase {
        const char* key;
        bool expected;
    };
    // The default is true, so each false here comes from the stored text: "yes", "TRUE" and "1"
    // are all read as false. An empty or self-closed element counts as having no value and gives
    // the default.
    for (const BoolCase& c : {BoolCase{"yes", false}, BoolCase{"upper", false}, BoolCase{"one", false},
                              BoolCase{"t", true}, BoolCase{"empty", true}, BoolCase{"selfclosed", true},
                              BoolCase{"absent", true}}) {
        EXPECT_EQ(ud()->getBoolForKey(c.key, true), c.expected) << c.key;
    }
    struct IntCase {
        const char* key;
        int expected;
    };
    // Leading digits are taken and the rest ignored, so "12abc" gives 12 and "1e309" gives 1. A
    // word without digits gives 0, not the default 5; only an empty or absent element gives 5.
    // Numbers beyond the range of int stop at its ends.
    for (const IntCase& c : {IntCase{"mixed", 12}, IntCase{"word", 0}, IntCase{"empty", 5}, IntCase{"selfclosed", 5},
                             IntCase{"dup", 1}, IntCase{"absent", 5}, IntCase{"huge", 2147483647},
                             IntCase{"tiny", -2147483647 - 1}, IntCase{"exponent", 1}}) {
        EXPECT_EQ(ud()->getIntegerForKey(c.key, 5), c.expected) << c.key;
    }
    // The first of two same-named elements is the one written.
    ASSERT_TRUE(ud()->setIntegerForKey("dup", 7));
    ASSERT_TRUE(ud()->setIntegerForKey("selfclosed", 3));
    const std::string text = readText(path);
    // Reads also take the first element, so the 7 written there is what a later read finds, while
    // the second keeps its 2.
    EXPECT_NE(text.find("<dup>7</dup>"), std::string::npos) << text;
    EXPECT_NE(text.find("<dup>2</dup>"), std::string::npos) << text;
    EXPECT_EQ(ud()->getIntegerForKey("selfclosed", 0), 3);
}

TEST_F(SGUserDefaultTest, DamagedFileGivesDefaultsAndIsKeptAsideWhenASettingIsStored)
{
    // The cut at 70 leaves 14 characters of the body, "<option_window", so the file ends inside a
    // tag. The garbage text is given its length, 9, because its leading zero byte would otherwise
    // end it at once. The last text carries 2 << 20, or 2097152, padding characters.
    const std::string damaged[] = {
        settingsFile("<option_windowsize>4</option_windowsize>").substr(0, 70),  // cut mid-write
        "<?xml version=\"1.0\"?>\n",                                             // no root
        "",                                                                       // empty
        std::string("\x00\x01garbage", 9),
        // Well-formed, but far larger than any the program writes.
        settingsFile("<option_windowsize>4</option_windowsize><pad>" + std::string(2 << 20, 'x') + "</pad>"),
    };
    for (const std::string& contents : damaged) {
        // Frees the plain name, so that each round's copy lands in .bad and not in a numbered one.
        fs::remove(path + ".bad");
        writeText(path, contents);
        // There is no purge between rounds: from the second round on, the singleton has already
        // stored a value, yet it must notice that the file beneath it was changed.
        EXPECT_EQ(ud()->getIntegerForKey("option_windowsize", 6), 6);
        EXPECT_TRUE(ud()->getBoolForKey("option_fullscreen", true));

        ASSERT_TRUE(ud()->setIntegerForKey("option_uiscale", 2));
        EXPECT_EQ(ud()->getIntegerForKey("option_uiscale", 0), 2);
        EXPECT_EQ(readText(path + ".bad"), contents);
        EXPECT_TRUE(noTemporaries());
    }
}

TEST_F(SGUserDefaultTest, ASecondDamagedFileLeavesTheFirstCopyAlone)
{
    // 60 characters end after "<opt", inside the first setting's tag.
    const std::string first = settingsFile("<option_windowsize>4</option_windowsize>").substr(0, 60);
    const std::string second = "<?xml version=\"1.0\"?>\n";
    for (const std::string& contents : {first, second}) {
        writeText(path, contents);
        // The store of the first round left a good file and a live singleton; after the purge the
        // second damaged text is met by a fresh load.
        sg::SGUserDefault::purgeSharedUserDefault();
        ASSERT_TRUE(ud()->setIntegerForKey("option_uiscale", 2));
    }
    EXPECT_EQ(readText(path + ".bad"), first);
    EXPECT_EQ(readText(path + ".bad-2"), second);
    EXPECT_EQ(ud()->getIntegerForKey("option_uiscale", 0), 2);
}

TEST_F(SGUserDefaultTest, OnlyItsOwnRootElementIsASettingsFile)
{
    // All three are well-formed XML that holds the setting: under another root, as the root
    // itself, and under the right root placed one level too deep.
    const std::string foreign[] = {
        "<?xml version=\"1.0\"?>\n<otherRoot><option_windowsize>4</option_windowsize></otherRoot>\n",
        "<option_windowsize>4</option_windowsize>\n",
        "<plist><userDefaultRoot><option_windowsize>4</option_windowsize></userDefaultRoot></plist>",
    };
    for (const std::string& contents : foreign) {
        SCOPED_TRACE(contents);
        fs::remove(path + ".bad");
        writeText(path, contents);
        EXPECT_EQ(ud()->getIntegerForKey("option_windowsize", 6), 6);

        // Storing starts a settings file of our own and keeps the other aside.
        ASSERT_TRUE(ud()->setIntegerForKey("option_uiscale", 2));
        EXPECT_EQ(ud()->getIntegerForKey("option_uiscale", 0), 2);
        // The foreign file's 4 is not carried over into the new settings file.
        EXPECT_EQ(ud()->getIntegerForKey("option_windowsize", 6), 6);
        EXPECT_NE(readText(path).find("<userDefaultRoot>"), std::string::npos);
        EXPECT_EQ(readText(path + ".bad"), contents);
    }
}

TEST_F(SGUserDefaultTest, AValueThatWouldNotReadBackFailsAndKeepsTheFile)
{
    // The cut at 50 falls inside the root's opening tag, leaving "<userDefaul", so the second file
    // cannot be parsed at all.
    const struct {
        const char* label;
        std::string before;  // the settings file beforehand
    } files[] = {
        {"good file", settingsFile("<kept>1</kept>")},
        {"damaged file", settingsFile("<kept>1</kept>").substr(0, 50)},
    };
    // An empty text is written as an empty element, read back as no value;
    // a carriage return comes back as a line feed.
    const char* values[] = {"", "line\r\nbreak", "lone\rreturn"};
    for (const auto& file : files) {
        for (const char* value : values) {
            SCOPED_TRACE(std::string(file.label) + " / " + value);
            fs::remove(path + ".bad");
            writeText(path, file.before);
            sg::SGUserDefault::purgeSharedUserDefault();
            // The refusal has to come before anything on disk is touched. Even the damaged file,
            // which a successful store would move to .bad, must still be in its place with the
            // same bytes.
            EXPECT_FALSE(ud()->setValueForKey("note", value));
            EXPECT_EQ(readText(path), file.before);
            EXPECT_FALSE(fs::exists(path + ".bad"));
            EXPECT_TRUE(noTemporaries());
        }
    }
    // The same key takes a value that survives the trip.
    writeText(path, settingsFile("<kept>1</kept>"));
    // Shows that the refusals above were due to the values and not to the key.
    EXPECT_TRUE(ud()->setValueForKey("note", "plain words"));
    EXPECT_EQ(ud()->getIntegerForKey("kept", 0), 1);
}

TEST_F(SGUserDefaultTest, KeysThatCannotBeElementNamesAreRefusedAndHarmNothing)
{
    ASSERT_TRUE(ud()->setIntegerForKey("kept", 1));
    const std::string before = readText(path);
    // None of these is an XML element name: a space, a leading digit, markup, nothing at all and a
    // slash. Reading such a key is no error and gives the default.
    for (const char* key : {"two words", "1st", "a<b", "", "x/y"}) {
        EXPECT_FALSE(ud()->setIntegerForKey(key, 5)) << key;
        EXPECT_EQ(ud()->getIntegerForKey(key, 9), 9) << key;
    }
    EXPECT_FALSE(ud()->setValueForKey(nullptr, "x"));
    // A null value is refused even for a key that exists, and the comparison at the end shows that
    // its old value stays.
    EXPECT_FALSE(ud()->setValueForKey("kept", nullptr));
    EXPECT_EQ(ud()->getIntegerForKey(nullptr, 4), 4);
    EXPECT_TRUE(ud()->getBoolForKey(nullptr, true));
    EXPECT_EQ(readText(path), before);
}

// The settings' folder made read-only for the user: a value stored then is
// refused with the system's reason and the file keeps the old one; a store
// once the folder takes writes again clears the reason. A folder that takes
// no writes before the file exists gives no store at all, and says why.
TEST_F(SGUserDefaultTest, AStoreTheFolderRefusesTellsTheSystemsReason)
{
    ASSERT_TRUE(ud()->setIntegerForKey("option_uiscale", 90));
    const std::string before = readText(path);
    const std::string folder = fs::path(path).parent_path().string();
    {
        // The folder refuses writes only while this object lives, so the inner braces decide which
        // stores fail.
        const sgtest::ReadOnlyFolder readOnly(folder);
        EXPECT_FALSE(ud()->setIntegerForKey("option_uiscale", 80));
        // This is the system's text for EACCES, which comes from the folder's permissions.
        EXPECT_EQ(sg::SGUserDefault::lastStoreFailure(), "Permission denied");
        EXPECT_FALSE(ud()->setBoolForKey("option_fullscreen", false));
        EXPECT_EQ(sg::SGUserDefault::lastStoreFailure(), "Permission denied");
    }
    EXPECT_EQ(readText(path), before);
    // The refused 80 must not linger in memory either: a read still gives the 90 that is on disk.
    EXPECT_EQ(ud()->getIntegerForKey("option_uiscale", 0), 90);
    EXPECT_TRUE(noTemporaries());
    EXPECT_TRUE(ud()->setIntegerForKey("option_uiscale", 80));
    EXPECT_EQ(sg::SGUserDefault::lastStoreFailure(), "");

    // With the file gone and the singleton purged, the next ud() has to create the file, which the
    // folder then refuses.
    fs::remove(path);
    sg::SGUserDefault::purgeSharedUserDefault();
    {
        const sgtest::ReadOnlyFolder readOnly(folder);
        EXPECT_EQ(ud(), nullptr) << "no file can be made there";
        // The reason is static, so it can be asked for even though there is no store object.
        EXPECT_EQ(sg::SGUserDefault::lastStoreFailure(), "Permission denied");
    }
    EXPECT_FALSE(fs::exists(path));
}

// Stores refused one after another for different reasons, the settings file
// taken away under a store held since it was read included (made again in
// vain in a folder that takes no writes): each tells its own reason, never
// the one before, and a store that succeeds tells none.
TEST_F(SGUserDefaultTest, EachRefusedStoreTellsItsOwnReason)
{
    // Held through all the cases; nothing in this test purges the singleton, so the pointer stays
    // valid.
    sg::SGUserDefault* settings = ud();
    ASSERT_NE(settings, nullptr);
    const std::string folder = fs::path(path).parent_path().string();
    const struct {
        const char* name;
        // The cases depend on their order. Mending the second removes the folder and leaves
        // nothing at the path, which is the missing file the third case needs; the last case then
        // makes the file again.
        std::function<std::function<void()>()> spoil;  // gives what mends it
        std::function<bool()> store;
        const char* reason;
    } cases[] = {
        {"a key that cannot be an element's name", [] { return std::function<void()>([] {}); },
         [settings] { return settings->setIntegerForKey("1st", 3); }, "\"1st\" cannot be a settings key"},
        {"a folder in the file's place",
         [this] {
             // The file must go first, as a folder cannot be made over it. The inner folder keeps
             // the outer one from being empty, so a plain remove or a rename over it fails.
             fs::remove(path);
             fs::create_directories(path + "/inner");
             return std::function<void()>([this] { fs::remove_all(path); });
         },
         [settings] { return settings->setIntegerForKey("option_uiscale", 70); },
         "it is a folder, put where the game keeps a file of its own: take it away"},
        {"the file gone, its folder taking no writes",
         [folder] {
             // Held by a shared pointer because std::function needs a copyable callable. Once this
             // function returns, the mending callback has the only reference, and its reset ends
             // the read-only state.
             auto readOnly = std::make_shared<sgtest::ReadOnlyFolder>(folder);
             return std::function<void()>([readOnly]() mutable { readOnly.reset(); });
         },
         [settings] { return settings->setBoolForKey("option_fullscreen", false); }, "Permission denied"},
        {"a store that succeeds", [] { return std::function<void()>([] {}); },
         [settings] { return settings->setIntegerForKey("option_uiscale", 70); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::function<void()> mend = c.spoil();
        const bool stored = c.store();
        // Mended before the checks, so the next case and the final read find a folder that takes
        // writes.
        mend();
        // An empty reason marks the case in which the store is expected to succeed.
        EXPECT_EQ(stored, c.reason[0] == '\0');
        EXPECT_EQ(sg::SGUserDefault::lastStoreFailure(), c.reason);
    }
    EXPECT_EQ(ud()->getIntegerForKey("option_uiscale", 0), 70);
}

TEST_F(SGUserDefaultTest, AnUnreadableSettingsPathIsNeverReplaced)
{
    // Something that is not a readable file sits where the settings go.
    fs::create_directories(path + "/inner");
    // Unlike a missing file in a read-only folder, a folder standing at the path still gives a
    // store, one that answers defaults and refuses to write.
    ASSERT_NE(ud(), nullptr);
    EXPECT_EQ(ud()->getIntegerForKey("option_windowsize", 6), 6);
    EXPECT_FALSE(ud()->setIntegerForKey("option_windowsize", 8));
    EXPECT_TRUE(fs::is_directory(path + "/inner"));
    EXPECT_TRUE(noTemporaries());
    // SetUp's plain fs::remove throws on a folder that is not empty, so this must be cleared here
    // for the next test.
    fs::remove_all(path);
}

// A named pipe, or a link (to a pipe, a device, a file elsewhere or nothing),
// in the settings' place is neither opened nor followed: the start does not
// wait for a writer, nothing is read from or made where a link leads, the
// defaults answer, each store is refused naming what stands there, and it
// stays where it is (a link to a file elsewhere was read, a link to nothing
// replaced by a new file).
TEST_F(SGUserDefaultTest, ASettingsPathThatIsNotAFileIsNeitherOpenedNorFollowed)
{
    // The link targets sit beside the settings path under names that SetUp does not clear, so the
    // test removes them itself at the end.
    const std::string pipe = path + ".pipe";
    const std::string elsewhere = path + ".elsewhere";
    const std::string nothing = path + ".nothing";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string elsewhereText = settingsFile("<option_windowsize>3</option_windowsize>");
    writeText(elsewhere, elsewhereText);
    const struct {
        const char* name;
        std::function<void()> make;
        // The words for what stands at the path, expected alone from standingInPlace() and again
        // inside the refusal's message.
        const char* standing;
    } cases[] = {
        {"a named pipe", [this] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "a pipe"},
        {"a link to a named pipe", [&] { fs::create_symlink(pipe, path); }, "a link"},
        {"a link to a device", [this] { fs::create_symlink("/dev/zero", path); }, "a link"},
        {"a link to a file elsewhere", [&] { fs::create_symlink(elsewhere, path); }, "a link"},
        {"a link to nothing", [&] { fs::create_symlink(nothing, path); }, "a link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Purge, make, then ud(): were ud() called before make(), it would create a regular file
        // and the pipe or link could not be put there.
        sg::SGUserDefault::purgeSharedUserDefault();
        c.make();
        ASSERT_NE(ud(), nullptr);
        EXPECT_EQ(sg::SGUserDefault::standingInPlace(), c.standing);
        EXPECT_TRUE(ud()->getBoolForKey("option_fullscreen", true));
        EXPECT_EQ(ud()->getIntegerForKey("option_windowsize", 6), 6);
        EXPECT_FALSE(ud()->setIntegerForKey("option_windowsize", 8));
        EXPECT_EQ(sg::SGUserDefault::lastStoreFailure(),
                  std::string("it is ") + c.standing + ", put where the game keeps a file of its own: take it away");
        // symlink_status looks at the link itself. Following it would report a regular file in the
        // case of the link to a file elsewhere.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(path))) << "still what was put there";
        EXPECT_TRUE(noTemporaries());
        // Removes the link and not what it points to, so the targets remain for the checks after
        // the loop.
        fs::remove(path);
    }
    EXPECT_EQ(readText(elsewhere), elsewhereText) << "the file elsewhere is as it was";
    // Nothing may have been created through the dangling link, which opening it for writing would
    // have done.
    EXPECT_FALSE(fs::exists(fs::symlink_status(nothing))) << "nothing made where a link led";
    EXPECT_EQ(sg::SGUserDefault::standingInPlace(), "") << "no file at all";
    fs::remove(pipe);
    fs::remove(elsewhere);
}

}  // namespace
