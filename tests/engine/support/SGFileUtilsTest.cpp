/*
 * Runs sg::SGFileUtils and the classes around it against real files in a scratch folder: name
 * resolution, file renaming, whole-file, mapped, small-file and zip reads, and the choice of the
 * writable folder. Before each fixture test the scratch folder is emptied, SG_RESOURCE_DIR is
 * pointed into it and the shared instance is dropped and fetched anew, so files written below
 * root() are what lookups find. The environment and the popup flag are process-wide and the
 * scratch folder has a fixed name, so two runs at once need different SG_TEST_SCRATCH values.
 * EnvGuard puts changed variables back when its scope ends.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "support/SGFileUtils.h"
#include "support/SGSmallFile.h"
#include "support/SGFileUtilsLinux.h"
#include "support/SGMappedFile.h"
#include "support/SGTypeInfo.h"

namespace fs = std::filesystem;

namespace {

using Owned = std::unique_ptr<unsigned char[]>;
using Paths = std::vector<std::string>;

// An unset and an empty SG_TEST_SCRATCH both fall back to the default; an empty value would
// otherwise give /fileutils/ at the top of the disk. The result ends in '/', so callers append
// names directly: /t gives /t/fileutils/. SetUp deletes this folder whole, and the fixed last part
// keeps that deletion away from whatever else the named folder holds.
std::string scratchRoot()
{
    const char* env = std::getenv("SG_TEST_SCRATCH");
    return std::string(env != nullptr && env[0] != '\0' ? env : "/tmp/sg-support-scratch") + "/fileutils/";
}

// Makes the parent folders first, because ofstream does not create them and the write would fail
// without a word. Binary mode keeps zero bytes and line ends as given, and the stream closes on
// return, so a read straight afterwards sees the whole text.
void writeFile(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Keeps an environment variable as it was found.
class EnvGuard {
public:
    // The value is copied, since the pointer from getenv may stop being valid once setenv changes
    // the variable.
    explicit EnvGuard(const char* name) : _name(name)
    {
        const char* value = std::getenv(name);
        _had = value != nullptr;
        if (_had) {
            _value = value;
        }
    }
    // A variable that was absent is removed again, because getenv tells an unset variable (null)
    // from one set to an empty string.
    ~EnvGuard()
    {
        if (_had) {
            setenv(_name, _value.c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    // Kept as a pointer, not a copy, so the name has to outlive the guard. The string literals
    // passed in this file do.
    const char* _name;
    bool _had = false;
    std::string _value;
};

// Every test gets a fresh instance whose resource root is a scratch folder.
class SGFileUtilsTest : public testing::Test {
protected:
    // The order matters: the folder and the variable have to be in place before the purge and the
    // new fetch, so that the fresh instance starts from this root. Clearing the scratch folder
    // first removes what an earlier test or an interrupted run left behind.
    void SetUp() override
    {
        fs::remove_all(scratchRoot());
        _root = scratchRoot() + "res";
        fs::create_directories(_root);
        setenv("SG_RESOURCE_DIR", _root.c_str(), 1);
        sg::SGFileUtils::purgeFileUtils();
        _fu = sg::SGFileUtils::sharedFileUtils();
    }
    // Runs before the fixture's members are destroyed, so the instance goes while SG_RESOURCE_DIR
    // still names the scratch folder. _fu must not be used after this.
    void TearDown() override { sg::SGFileUtils::purgeFileUtils(); }

    // The root with its closing '/', the form in which the search path list holds it. _root has no
    // '/', and one search path case below relies on that difference.
    std::string root() const { return _root + "/"; }

    // Constructed with the fixture object, before SetUp changes the variable, so it records the
    // value from outside the test.
    EnvGuard _resourceEnv{"SG_RESOURCE_DIR"};
    std::string _root;
    // Not owned here: purgeFileUtils ends the instance's life, and a test that purges has to fetch
    // the shared one again.
    sg::SGFileUtils* _fu = nullptr;
};

// The expected numbers give the scheme: upper-case the character, multiply the running hash by
// 16777619, then xor the character in. From zero, "a" gives 0 ^ 65 = 65, and "ab" gives 0x41006653
// ^ 0x42 = 0x41006611. Null and empty text leave the starting zero as it is.
TEST(SGFileUtilsHash, IsCaseBlindAndStartsFromZero)
{
    EXPECT_EQ(sg::hashSoundPath(""), 0u);
    EXPECT_EQ(sg::hashSoundPath(nullptr), 0u);
    EXPECT_EQ(sg::hashSoundPath("a"), 65u);
    EXPECT_EQ(sg::hashSoundPath("ab"), (65u * 16777619u) ^ 66u);
    EXPECT_EQ(sg::hashSoundPath("Sounds/Laser.WAV"), sg::hashSoundPath("sounds/laser.wav"));
    EXPECT_NE(sg::hashSoundPath("laser1.wav"), sg::hashSoundPath("laser2.wav"));
}

TEST_F(SGFileUtilsTest, InitSearchesTheResourceRootWithOneEmptyResolution)
{
    EXPECT_EQ(_fu->getSearchPaths(), Paths{root()});
    // The one empty resolution means the file's own directory, with no folder put in between.
    EXPECT_EQ(_fu->getSearchResolutionsOrder(), Paths{""});
    EXPECT_TRUE(dynamic_cast<sg::SGFileUtilsLinux*>(_fu) != nullptr);
    // The type number is the same case-blind hash, taken over the class name without its
    // namespace.
    EXPECT_EQ(_fu->getClassTypeInfo(), sg::hashSoundPath("SGFileUtilsLinux"));
}

// Setting a list closes its entries with '/', places relative folders below the resource root and
// appends the default entry unless the list already has it. In the third search case _root gains
// its '/' and so equals root(), which is why root() is not added a second time.
TEST_F(SGFileUtilsTest, SearchPathAndResolutionListsAreNormalised)
{
    struct Case {
        Paths given;
        Paths expected;
    };
    const Case searchCases[] = {
        {{"res"}, {root() + "res/", root()}},
        {{"/abs/dir"}, {"/abs/dir/", root()}},
        {{"/abs/dir/", _root}, {"/abs/dir/", root()}},
        {{}, {root()}},
        {{"a", "b/"}, {root() + "a/", root() + "b/", root()}},
    };
    for (const Case& c : searchCases) {
        _fu->setSearchPaths(c.given);
        EXPECT_EQ(_fu->getSearchPaths(), c.expected);
    }
    // The empty resolution is left without a '/' and keeps the place it was given: {"", "hd"}
    // stays in that order, while {"hd"} gets the empty one at its end.
    const Case resolutionCases[] = {
        {{"hd"}, {"hd/", ""}},
        {{"hd/", ""}, {"hd/", ""}},
        {{"", "hd"}, {"", "hd/"}},
        {{}, {""}},
    };
    for (const Case& c : resolutionCases) {
        _fu->setSearchResolutionsOrder(c.given);
        EXPECT_EQ(_fu->getSearchResolutionsOrder(), c.expected);
    }
    // Adding a resolution stores the text as it stands, so "sd" gains no '/' here, unlike an entry
    // passed to setSearchResolutionsOrder.
    _fu->addSearchResolutionsOrder("sd");
    EXPECT_EQ(_fu->getSearchResolutionsOrder().back(), "sd");

    // An empty list leaves the root alone in first place, and added folders go behind it. After
    // setSearchPaths with folders the root comes last instead.
    _fu->setSearchPaths({});
    _fu->addSearchPath("extra");
    _fu->addSearchPath("/x/y");
    EXPECT_EQ(_fu->getSearchPaths(), (Paths{root(), root() + "extra/", "/x/y/"}));
    // The argument is normalised before it is compared, so "extra/" matches the stored root() +
    // "extra/". A folder that is not in the list changes nothing.
    _fu->removeSearchPath("extra/");
    _fu->removeSearchPath("not-there");
    EXPECT_EQ(_fu->getSearchPaths(), (Paths{root(), "/x/y/"}));
}

TEST_F(SGFileUtilsTest, LaterSearchPathIsUsedAndTheAnswerIsCached)
{
    const std::string first = scratchRoot() + "first";
    const std::string second = scratchRoot() + "second";
    // The first folder exists but has no sheets/ship.plist, so the search has to go on to the
    // second.
    fs::create_directories(first);
    writeFile(second + "/sheets/ship.plist", "x");
    _fu->setSearchPaths({first, second});

    const std::string expected = second + "/sheets/ship.plist";
    EXPECT_EQ(_fu->fullPathForFilename("sheets/ship.plist"), expected);
    // The cache key is the name as it was asked for, not the resolved path.
    ASSERT_EQ(_fu->getFullPathCache().count("sheets/ship.plist"), 1u);

    // The second request answers from the cache without looking at the disk.
    fs::remove(expected);
    EXPECT_EQ(_fu->fullPathForFilename("sheets/ship.plist"), expected);

    // Appending a folder or a resolution keeps the cache, since a later entry cannot outrank an
    // answer found in an earlier one. Replacing either list may change the order, so both setters
    // empty the cache.
    _fu->addSearchPath("more");
    EXPECT_EQ(_fu->getFullPathCache().size(), 1u);
    _fu->addSearchResolutionsOrder("hd/");
    EXPECT_EQ(_fu->getFullPathCache().size(), 1u);
    _fu->setSearchResolutionsOrder({"hd"});
    EXPECT_TRUE(_fu->getFullPathCache().empty());

    // The file was removed above and the cache is now empty, so it has to be back on disk for the
    // next lookup to find it.
    writeFile(expected, "x");
    EXPECT_EQ(_fu->fullPathForFilename("sheets/ship.plist"), expected);
    _fu->setSearchPaths({second});
    EXPECT_TRUE(_fu->getFullPathCache().empty());
    EXPECT_EQ(_fu->fullPathForFilename("sheets/ship.plist"), expected);
    _fu->purgeCachedEntries();
    EXPECT_TRUE(_fu->getFullPathCache().empty());
}

// With "hd" set, sheets/ui.plist is looked for as sheets/hd/ui.plist, not as hd/sheets/ui.plist.
// The empty resolution that the setter appends lets only-sd.plist be found in sheets/ itself.
TEST_F(SGFileUtilsTest, ResolutionFoldersSitBetweenTheDirectoryAndTheFile)
{
    writeFile(root() + "sheets/hd/ui.plist", "hd");
    writeFile(root() + "sheets/ui.plist", "sd");
    writeFile(root() + "sheets/only-sd.plist", "sd");
    _fu->setSearchResolutionsOrder({"hd"});
    EXPECT_EQ(_fu->fullPathForFilename("sheets/ui.plist"), root() + "sheets/hd/ui.plist");
    EXPECT_EQ(_fu->fullPathForFilename("sheets/only-sd.plist"), root() + "sheets/only-sd.plist");
}

// Linux file names are case-sensitive, so these names match when folder and file parts are
// compared without case and a backslash counts as '/'. A name found nowhere comes back as it was
// given; the returned text alone does not tell a hit from a miss, and isFileExist is the call that
// does.
TEST_F(SGFileUtilsTest, NamesFromDataFilesResolveDespiteCaseAndBackslashes)
{
    writeFile(root() + "Sheets/Buttons.PLIST", "x");
    writeFile(root() + "maps/Level1.tmx", "x");
    const std::string buttons = root() + "Sheets/Buttons.PLIST";
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"Sheets/Buttons.PLIST", buttons},
        {"sheets/buttons.plist", buttons},
        {"SHEETS\\buttons.plist", buttons},
        {"maps\\level1.TMX", root() + "maps/Level1.tmx"},
        {"sheets/missing.plist", "sheets/missing.plist"},  // found nowhere: unchanged
        {"/abs/Not/There.png", "/abs/Not/There.png"},      // absolute: unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_fu->fullPathForFilename(c.name), c.expected) << c.name;
    }
    // Takes a name to search for as well as a full path. The empty name has to be a miss of its
    // own accord: joined to a search folder it would name that folder, which does exist.
    EXPECT_TRUE(_fu->isFileExist("sheets/BUTTONS.plist"));
    EXPECT_TRUE(_fu->isFileExist(buttons));
    EXPECT_FALSE(_fu->isFileExist("sheets/none.plist"));
    EXPECT_FALSE(_fu->isFileExist(""));
}

// The first character decides, so a drive prefix such as "C:" counts as relative, and empty text,
// which has no first character, does too.
TEST_F(SGFileUtilsTest, AbsolutePathsBeginWithASlash)
{
    EXPECT_TRUE(_fu->isAbsolutePath("/a"));
    EXPECT_FALSE(_fu->isAbsolutePath("a/b"));
    EXPECT_FALSE(_fu->isAbsolutePath(""));
    EXPECT_FALSE(_fu->isAbsolutePath("C:"));
}

// A replacement name that is empty counts as no entry, so keep.png stays keep.png. The renaming is
// applied before the search, which is how a request for old.png finds new.png on disk.
TEST_F(SGFileUtilsTest, LookupDictionaryRenamesFilesUnlessTheNewNameIsEmpty)
{
    writeFile(root() + "new.png", "x");
    writeFile(root() + "keep.png", "x");
    auto* names = new sg::SGDictionary();
    names->setObject(sg::SGString::create("new.png"), "old.png");
    names->setObject(sg::SGString::create(""), "keep.png");
    _fu->setFilenameLookupDictionary(names);
    // The test gives up its own reference here, so the lookups below depend on the setter having
    // kept one.
    names->release();

    EXPECT_EQ(_fu->getNewFilename("old.png"), "new.png");
    EXPECT_EQ(_fu->getNewFilename("keep.png"), "keep.png");
    EXPECT_EQ(_fu->getNewFilename("other.png"), "other.png");
    EXPECT_EQ(_fu->fullPathForFilename("old.png"), root() + "new.png");
    // The second argument lends its folder, cut after the last '/': dir/sub/sheet.plist gives
    // dir/sub/, and the renamed new.png follows. Without a '/' there is nothing to put in front.
    EXPECT_EQ(std::string(_fu->fullPathFromRelativeFile("old.png", "dir/sub/sheet.plist")), "dir/sub/new.png");
    EXPECT_EQ(std::string(_fu->fullPathFromRelativeFile("a.png", "sheet.plist")), "a.png");

    _fu->setFilenameLookupDictionary(nullptr);
    EXPECT_EQ(_fu->getNewFilename("old.png"), "old.png");
}

// The order of the loads matters. The files that must be ignored (version 2, missing, broken) come
// first, while no mapping is in force, so a.png keeping its name shows that none of them was
// taken. The version 1 file comes last because it changes the answer.
TEST_F(SGFileUtilsTest, LookupFileIsTakenOnlyAtVersionOne)
{
    // The version is spliced in as text, so the two well-formed files differ in that number alone.
    auto lookupFile = [](const char* version) {
        return std::string("<?xml version=\"1.0\"?><plist><dict><key>filenames</key><dict>"
                           "<key>a.png</key><string>b.png</string></dict>"
                           "<key>metadata</key><dict><key>version</key><integer>") +
               version + "</integer></dict></dict></plist>";
    };
    writeFile(root() + "lookup2.plist", lookupFile("2"));
    writeFile(root() + "lookup1.plist", lookupFile("1"));
    writeFile(root() + "broken.plist", "<plist><dict><key>filenames");

    _fu->loadFilenameLookupDictionaryFromFile("lookup2.plist");
    EXPECT_EQ(_fu->getNewFilename("a.png"), "a.png");
    _fu->loadFilenameLookupDictionaryFromFile("missing.plist");
    _fu->loadFilenameLookupDictionaryFromFile("broken.plist");
    EXPECT_EQ(_fu->getNewFilename("a.png"), "a.png");
    _fu->loadFilenameLookupDictionaryFromFile("lookup1.plist");
    EXPECT_EQ(_fu->getNewFilename("a.png"), "b.png");
}

TEST_F(SGFileUtilsTest, GetFileDataReadsWholeFilesAndFailsCleanly)
{
    // The length 7 is passed because the data holds a zero byte, where building from a plain C
    // string would stop after "a". The zero, the "\r\n" and the 0xff would each show up a reader
    // that treats the file as text.
    const std::string binary("a\0b\r\nc\xff", 7);
    writeFile(root() + "data/blob.bin", binary);
    writeFile(root() + "empty.txt", "");
    fs::create_directories(root() + "folder");

    // The three modes must give the same bytes. An empty file still yields a buffer, with size 0,
    // so a null pointer means failure and nothing else. The folder has its own row because Linux
    // lets fopen open a folder for reading and fails at the read.
    struct Case {
        const char* name;
        const char* mode;
        bool found;
        std::string contents;
    };
    const Case cases[] = {
        {"data/blob.bin", "rb", true, binary},
        {"data/blob.bin", "rt", true, binary},
        {"data/blob.bin", "r", true, binary},
        {"data\\BLOB.bin", "rb", true, binary},
        {"empty.txt", "rb", true, ""},
        {"missing.bin", "rb", false, ""},
        {"folder", "rb", false, ""},
    };
    for (const Case& c : cases) {
        // The odd starting value shows that a failed read sets the size to 0 rather than leaving
        // it alone.
        unsigned long size = 12345;
        // The caller owns the returned array, and Owned frees it with delete[].
        Owned data(_fu->getFileData(c.name, c.mode, &size));
        EXPECT_EQ(data != nullptr, c.found) << c.name << " " << c.mode;
        EXPECT_EQ(size, c.contents.size()) << c.name << " " << c.mode;
        if (data) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(data.get()), size), c.contents) << c.name;
        }
    }
    const std::string absolute = root() + "data/blob.bin";
    unsigned long size = 0;
    EXPECT_NE(_fu->getFileDataOwned(absolute, "rb", &size), nullptr);
    EXPECT_EQ(size, binary.size());
}

// A mapped file holds the file's bytes as reading it whole gives them; what
// is no regular file (a folder, a pipe that would block an open) or is not
// there maps to nothing, at once.
TEST_F(SGFileUtilsTest, MappedFilesHoldTheWholeFileOrNothing)
{
    // Three blocks of 4096 bytes and 17 more, 12305 in all. Where pages have that size the last
    // one is partly filled, so size() has to be the file's length and not a length rounded up to
    // pages.
    std::string pixels(3 * 4096 + 17, '\0');
    for (size_t i = 0; i < pixels.size(); ++i) {
        // 31 is odd, so the pattern runs through all 256 byte values before it repeats. A
        // zero-filled stretch or a shift by a few bytes then fails the comparison.
        pixels[i] = static_cast<char>(i * 31 + 7);
    }
    writeFile(root() + "sheets/page.pvr", pixels);
    writeFile(root() + "empty.pvr", "");
    fs::create_directories(root() + "folder.pvr");
    // A plain open of a pipe for reading waits for a writer, and none comes here, so code that did
    // so would hang this test instead of failing it.
    ASSERT_EQ(mkfifo((root() + "pipe.pvr").c_str(), 0600), 0);

    const struct {
        const char* name;
        bool valid;
        std::string contents;
    } cases[] = {
        {"sheets/page.pvr", true, pixels},
        {"empty.pvr", true, ""},
        {"missing.pvr", false, ""},
        {"folder.pvr", false, ""},
        {"pipe.pvr", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty name is passed on as an empty path; with root() in front it would name the
        // resource folder, which exists.
        const sg::SGMappedFile file(c.name[0] != '\0' ? root() + c.name : std::string());
        EXPECT_EQ(file.valid(), c.valid);
        // This has to stop the test on a mismatch, because the comparison below reads size() bytes
        // from data().
        ASSERT_EQ(file.size(), c.contents.size());
        // mmap refuses a length of zero, so an empty file has no bytes to point at. It still
        // counts as valid, and its data() is left unchecked.
        if (!c.contents.empty()) {
            ASSERT_NE(file.data(), nullptr);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), file.size()), c.contents);
        }
    }
    // Moved, the mapping goes with its new owner and stays readable.
    sg::SGMappedFile first(root() + "sheets/page.pvr");
    // The mapping has one owner at a time, so the source must report itself invalid, with a null
    // pointer, once it has been moved from.
    sg::SGMappedFile second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(first.data(), nullptr);
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second.data()), second.size()), pixels);
    // The target here is an object already moved from, and it has to become valid again.
    first = std::move(second);
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first.size(), pixels.size());
}

// Every reader of the game's files, the small-file reader, the whole-file
// reader and the mapped file, opens a file only at its own name: a link put
// there, to a readable file elsewhere, to a device or to nothing, is not
// followed, and nothing of where it leads is read (they followed it: a link
// to a file outside the writable folder was read as the game's own). The
// folder on the way may be a link.
TEST_F(SGFileUtilsTest, NoReaderFollowsALinkAtTheFilesName)
{
    // The two files differ in their text, so a reader that followed the link would give itself
    // away by what it returned.
    writeFile(root() + "elsewhere/file.json", "{\"from\":\"elsewhere\"}");
    writeFile(root() + "own/file.json", "{\"own\":1}");
    fs::create_directory_symlink(root() + "own", root() + "folder-link");
    fs::create_symlink(root() + "elsewhere/file.json", root() + "own/to-a-file.json");
    // /dev/zero has no end, so a reader that followed this link would go on reading zeros instead
    // of failing.
    fs::create_symlink("/dev/zero", root() + "own/to-a-device.json");
    fs::create_symlink(root() + "elsewhere/nothing.json", root() + "own/to-nothing.json");
    const struct {
        const char* name;
        std::string path;
        bool read;
    } cases[] = {
        {"the file itself", root() + "own/file.json", true},
        {"the file through a link to its folder", root() + "folder-link/file.json", true},
        {"a link to a file elsewhere", root() + "own/to-a-file.json", false},
        {"a link to a device", root() + "own/to-a-device.json", false},
        {"a link to nothing", root() + "own/to-nothing.json", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        const sg::SGSmallFileRead small = sg::sgReadSmallFile(c.path, 1 << 20, text);
        EXPECT_EQ(small, c.read ? sg::SGSmallFileRead::Read : sg::SGSmallFileRead::Failed);
        EXPECT_EQ(text, c.read ? "{\"own\":1}" : "");
        unsigned long size = 0;
        const auto whole = _fu->getFileDataOwned(c.path, "rb", &size);
        EXPECT_EQ(whole != nullptr, c.read);
        // 9 is the length of {"own":1}. A refused read reports 0 and leaves no stale size behind.
        EXPECT_EQ(size, c.read ? 9u : 0u);
        const sg::SGMappedFile mapped(c.path);
        EXPECT_EQ(mapped.valid(), c.read);
    }
}

// The bare name is found through the search paths of the shared instance. A miss gives null and
// not an empty string, so a caller has to check before using the result.
TEST_F(SGFileUtilsTest, StringFromFileHoldsTheTextOrIsNull)
{
    writeFile(root() + "hello.txt", "hello\nworld");
    sg::SGString* text = sg::SGString::createWithContentsOfFile("hello.txt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "hello\nworld");
    EXPECT_EQ(sg::SGString::createWithContentsOfFile("absent.txt"), nullptr);
}

// SG_WRITABLE_DIR comes first, then XDG_DATA_HOME, then HOME with .local/share. The first is used
// as the folder itself, while the other two get a folder of the game's own added below them. The
// variables are consulted at each call, as one instance gives a different answer after each
// change.
TEST_F(SGFileUtilsTest, WritablePathFollowsTheOverrideAndIsCreated)
{
    EnvGuard writable("SG_WRITABLE_DIR");
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    // HOME points into the scratch folder from the start, so no step below makes folders in the
    // real home.
    setenv("HOME", (scratchRoot() + "home").c_str(), 1);

    // Neither "writable" nor "nested" exists yet, so the missing parents have to be made too.
    const std::string overridden = scratchRoot() + "writable/nested";
    setenv("SG_WRITABLE_DIR", overridden.c_str(), 1);
    EXPECT_EQ(_fu->getWritablePath(), overridden + "/");
    EXPECT_TRUE(fs::is_directory(overridden));

    unsetenv("SG_WRITABLE_DIR");
    setenv("XDG_DATA_HOME", (scratchRoot() + "xdg").c_str(), 1);
    EXPECT_EQ(_fu->getWritablePath(), scratchRoot() + "xdg/Velmorrans/");
    EXPECT_TRUE(fs::is_directory(scratchRoot() + "xdg/Velmorrans"));

    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(_fu->getWritablePath(), scratchRoot() + "home/.local/share/Velmorrans/");

    // Made once: a folder deleted in play is not made again, empty, under
    // its old name.
    const std::string deleted = scratchRoot() + "writable/deleted-in-play";
    setenv("SG_WRITABLE_DIR", deleted.c_str(), 1);
    EXPECT_EQ(_fu->getWritablePath(), deleted + "/");
    ASSERT_TRUE(fs::is_directory(deleted));
    // The same path is answered although the folder is gone, so a later write there fails instead
    // of landing in a new, empty folder. What is remembered goes by folder: this one was still
    // made at its first request, after three others.
    fs::remove(deleted);
    EXPECT_EQ(_fu->getWritablePath(), deleted + "/");
    EXPECT_FALSE(fs::exists(deleted)) << "the deleted folder was made again";
}

// A writable folder that cannot be used is never replaced by another (the
// program's own folder was): getWritablePath answers nothing where the folder
// cannot be had, and the check names the folder and why, for every way a
// folder can be unusable.
TEST_F(SGFileUtilsTest, AnUnusableWritableFolderIsNamedWithWhyAndNoOtherTakesItsPlace)
{
    EnvGuard writable("SG_WRITABLE_DIR");
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    // One ordinary file serves three rows: as the folder itself, as a parent of it and as HOME.
    writeFile(scratchRoot() + "blocked", "x");
    // Common Linux filesystems allow 255 bytes in one name, so a name of 300 cannot be made.
    const std::string tooLong = scratchRoot() + std::string(300, 'n');
    // In the last row XDG_DATA_HOME holds a relative path, which counts as not set, so no folder
    // is named at all. The reasons in parentheses match the C library's English error texts.
    const struct {
        const char* name;
        std::optional<std::string> writableDir;  // none: unset
        std::optional<std::string> dataHome;
        std::optional<std::string> homeDir;
        std::string folder;  // the folder named, with its '/'
        // Compared as the start of the message, so further detail may follow it.
        const char* why;
    } cases[] = {
        {"a file named as the folder", scratchRoot() + "blocked", {}, {}, scratchRoot() + "blocked/",
         "it is not a folder"},
        {"a folder below a file", scratchRoot() + "blocked/sub", {}, {}, scratchRoot() + "blocked/sub/",
         "it cannot be made (Not a directory)"},
        {"a path too long", tooLong, {}, {}, tooLong + "/", "it cannot be made (File name too long)"},
        {"a folder that takes no files", "/proc/", {}, {}, "/proc/", "no file can be made in it"},
        {"home below a file", {}, {}, scratchRoot() + "blocked",
         scratchRoot() + "blocked/.local/share/Velmorrans/", "it cannot be made (Not a directory)"},
        {"nothing named", {}, "relative/data", {}, "",
         "no folder is named for it (neither SG_WRITABLE_DIR, XDG_DATA_HOME nor HOME is set)"},
    };
    // /proc/self/exe links to the running test program. Its folder is listed before and after the
    // cases, so anything made there as a substitute would show as an extra entry.
    const auto program = fs::read_symlink("/proc/self/exe").parent_path();
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(program)) {
        before.push_back(entry.path().string());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first entry spells out std::pair, which fixes the type for the two braced entries
        // after it. Each pass sets or unsets all three variables, so nothing carries over from the
        // row before.
        for (const auto& [variable, value] :
             {std::pair{"SG_WRITABLE_DIR", c.writableDir}, {"XDG_DATA_HOME", c.dataHome}, {"HOME", c.homeDir}}) {
            if (value.has_value()) {
                setenv(variable, value->c_str(), 1);
            } else {
                unsetenv(variable);
            }
        }
        // A folder that is there but takes no files is found out only by
        // the check, which writes.
        EXPECT_EQ(_fu->getWritablePath(), c.folder == "/proc/" ? c.folder : "");
        // Where getWritablePath gave back an empty string, this is how a caller learns which
        // folder was meant.
        const sg::SGFileUtils::WritableFolderCheck check = _fu->checkWritableFolder();
        EXPECT_EQ(check.folder, c.folder);
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this asks whether the message begins with the expected reason.
        EXPECT_EQ(check.problem.rfind(c.why, 0), 0u) << check.problem;
    }
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(program)) {
        after.push_back(entry.path().string());
    }
    EXPECT_EQ(after, before) << "nothing was made in the program's own folder";

    // A usable folder passes, and the check leaves nothing in it.
    setenv("SG_WRITABLE_DIR", (scratchRoot() + "usable").c_str(), 1);
    // The folder does not exist yet, so the check has to make it, try a file in it and take that
    // file away again.
    const sg::SGFileUtils::WritableFolderCheck usable = _fu->checkWritableFolder();
    EXPECT_EQ(usable.folder, scratchRoot() + "usable/");
    EXPECT_EQ(usable.problem, "");
    EXPECT_TRUE(fs::is_empty(scratchRoot() + "usable"));
}

TEST_F(SGFileUtilsTest, ZipEntriesAreReadByExactName)
{
    const std::string archive = scratchRoot() + "pack.zip";
    {
        zipFile zf = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zf, nullptr);
        // 10000 equal bytes pack to far fewer, so a reader that took the packed size for the real
        // one would return too little.
        const std::pair<const char*, std::string> entries[] = {{"dir/one.txt", "first entry"},
                                                              {"two.bin", std::string(10000, 'z')}};
        for (const auto& [name, contents] : entries) {
            zip_fileinfo info{};
            ASSERT_EQ(zipOpenNewFileInZip(zf, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zf, contents.data(), static_cast<unsigned>(contents.size())), ZIP_OK);
            zipCloseFileInZip(zf);
        }
        // Closing writes the archive's central directory, without which it cannot be opened, so
        // this has to come before the first read.
        zipClose(zf, nullptr);
    }
    unsigned long size = 0;
    Owned two(_fu->getFileDataFromZip(archive.c_str(), "two.bin", &size));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(two.get()), size), std::string(10000, 'z'));
    Owned one(_fu->getFileDataFromZip(archive.c_str(), "dir/one.txt", &size));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(one.get()), size), "first entry");

    writeFile(scratchRoot() + "not-a.zip", "PK but not really");
    // Entry names are matched with their case, unlike names on disk, so DIR/ONE.TXT is a miss.
    // Each miss has to give null and reset the size from 77 to 0.
    struct Case {
        std::string archive;
        const char* name;
    };
    const Case misses[] = {
        {archive, "DIR/ONE.TXT"}, {archive, "three.txt"}, {archive, nullptr},
        {"", "two.bin"},          {scratchRoot() + "absent.zip", "two.bin"},
        {scratchRoot() + "not-a.zip", "two.bin"},
    };
    for (const Case& c : misses) {
        size = 77;
        Owned none(_fu->getFileDataFromZip(c.archive.c_str(), c.name, &size));
        EXPECT_EQ(none, nullptr) << c.archive << " " << (c.name ? c.name : "(null)");
        EXPECT_EQ(size, 0u);
    }
    // Kept out of the table because its archive field is a std::string, which cannot be built from
    // a null pointer.
    EXPECT_EQ(_fu->getFileDataFromZip(nullptr, "two.bin", &size), nullptr);
}

// The flag outlives the instance, while the search paths start afresh with each new one. It has to
// be set back to true at the end, or later tests in the same process would start with it off.
TEST_F(SGFileUtilsTest, PopupNotifyIsAProcessWideFlag)
{
    EXPECT_TRUE(_fu->isPopupNotify());
    _fu->setPopupNotify(false);
    // _fu points at a discarded instance from here on, so the lines below ask for the shared one
    // again.
    sg::SGFileUtils::purgeFileUtils();
    EXPECT_FALSE(sg::SGFileUtils::sharedFileUtils()->isPopupNotify());
    sg::SGFileUtils::sharedFileUtils()->setPopupNotify(true);
}

}  // namespace
