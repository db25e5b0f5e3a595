/*
 * Exercises reading and writing property lists through the shared SGFileUtils. A reading test
 * wraps an XML body with plist(), stores it with writeFixture() and loads it as a dictionary or
 * array, usually kept in a Held that releases it at the end of the scope. Writing tests go the
 * other way: they build objects, call writeToFile(), and then read the file again. The files live
 * in one scratch folder that outlasts a run, so a test that needs a file to be new or absent has
 * to see to that itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGInteger.h"
#include "base/SGString.h"
#include "support/SGFileUtils.h"

namespace fs = std::filesystem;

namespace {

// An empty SG_TEST_SCRATCH counts as unset, since it would otherwise put the files under /plist/.
// The trailing slash lets callers append a file name directly.
std::string scratchDir()
{
    const char* env = std::getenv("SG_TEST_SCRATCH");
    std::string dir = std::string(env != nullptr && env[0] != '\0' ? env : "/tmp/sg-support-scratch") + "/plist/";
    fs::create_directories(dir);
    return dir;
}

// An existing file of that name is replaced in full, which lets a loop reuse one name. The stream
// closes as the function returns, so the text is complete before a reader opens the path.
std::string writeFixture(const std::string& name, const std::string& text)
{
    const std::string path = scratchDir() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return path;
}

// A file that cannot be opened gives an empty string and no error, so it is the caller's checks on
// the text that fail.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The body goes in as it stands, so callers escape & and < themselves.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>\n";
}

// Owns the reference a reader hands back.
template <typename T>
struct Held {
    T* p;
    // Takes over the pointer without retaining it, so it suits only a reference the caller already
    // owns; an autoreleased object would be released once too often.
    explicit Held(T* ptr) : p(ptr) {}
    ~Held()
    {
        // Null is allowed because the tests build the holder first and check p afterwards.
        if (p != nullptr) {
            p->release();
        }
    }
    T* operator->() const { return p; }
};

// A missing key and a value that is not a string both give the marker, which keeps them apart from
// a string that is present but empty.
std::string text(sg::SGDictionary* dict, const char* key)
{
    auto* s = dynamic_cast<sg::SGString*>(dict->objectForKey(key));
    return s != nullptr ? s->getString() : "<missing>";
}

// Deep equality of the values a property list can hold.
bool sameContents(sg::SGObject* a, sg::SGObject* b)
{
    // The type of a picks the comparison, and b has to be of the same kind to match.
    if (auto* sa = dynamic_cast<sg::SGString*>(a)) {
        return sa->isEqual(b);
    }
    if (auto* aa = dynamic_cast<sg::SGArray*>(a)) {
        auto* ab = dynamic_cast<sg::SGArray*>(b);
        // Comparing the counts first ensures that every index used below exists in both arrays.
        if (ab == nullptr || ab->count() != aa->count()) {
            return false;
        }
        for (unsigned int i = 0; i < aa->count(); ++i) {
            if (!sameContents(aa->objectAtIndex(i), ab->objectAtIndex(i))) {
                return false;
            }
        }
        return true;
    }
    if (auto* da = dynamic_cast<sg::SGDictionary*>(a)) {
        auto* db = dynamic_cast<sg::SGDictionary*>(b);
        // Keys are unique, so with equal counts it is enough to look up each entry of da in db: an
        // extra key in db would mean one of da's is missing. The order of the keys is not
        // compared.
        if (db == nullptr || db->count() != da->count()) {
            return false;
        }
        SGDICT_FOREACH(da, entry)
        {
            if (!sameContents(entry->getObject(), db->objectForKey(entry->getKey()))) {
                return false;
            }
        }
        return true;
    }
    // Null and types other than these three, such as SGInteger, come out unequal even to
    // themselves.
    return false;
}

class SGPropertyListTest : public testing::Test {
protected:
    void SetUp() override { fu = sg::SGFileUtils::sharedFileUtils(); }
    // Borrowed from the shared instance, so no test releases it.
    sg::SGFileUtils* fu = nullptr;
};

TEST_F(SGPropertyListTest, ScalarsBecomeStringsOfTheirText)
{
    const std::string path = writeFixture("scalars.plist", plist(R"(<dict>
        <key>count</key><integer>42</integer>
        <key>ratio</key><real>1.5e2</real>
        <key>name</key><string>Kestrel &amp; Co &lt;3&gt;</string>
        <key>on</key><true/>
        <key>off</key><false/>
        <key>when</key><date>2020-01-01T00:00:00Z</date>
        <key>after</key><string>still here</string>
        <key>split</key><string>first<!-- a comment splits the text -->second</string>
        <key>empty</key><string></string>
    </dict>)"));
    Held<sg::SGDictionary> dict(fu->createCCDictionaryWithContentsOfFile(path));
    ASSERT_NE(dict.p, nullptr);
    EXPECT_EQ(dict->retainCount(), 1u);
    EXPECT_EQ(text(dict.p, "count"), "42");
    // The number keeps its spelling; it is not parsed and printed again as 150.
    EXPECT_EQ(text(dict.p, "ratio"), "1.5e2");
    EXPECT_EQ(text(dict.p, "name"), "Kestrel & Co <3>");
    EXPECT_EQ(text(dict.p, "on"), "1");
    EXPECT_EQ(text(dict.p, "off"), "0");
    // A date has no reader: its key gets no value and does not shift the next pair.
    EXPECT_EQ(dict->objectForKey("when"), nullptr);
    EXPECT_EQ(text(dict.p, "after"), "still here");
    // The XML comment cuts the text into two runs, which have to be joined.
    EXPECT_EQ(text(dict.p, "split"), "firstsecond");
    EXPECT_EQ(text(dict.p, "empty"), "");
    // The file has nine keys, and the date's is the one dropped.
    EXPECT_EQ(dict->count(), 8u);
}

TEST_F(SGPropertyListTest, NestedContainersKeepTheirPlaceAndOrder)
{
    const std::string path = writeFixture("nested.plist", plist(R"(<dict>
        <key>frames</key><dict>
            <key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>
            <key>b.png</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>
        </dict>
        <key>list</key><array>
            <string>one</string>
            <dict><key>x</key><integer>1</integer></dict>
            <array><string>deep</string><true/></array>
            <integer>3</integer>
        </array>
        <key>metadata</key><dict><key>format</key><integer>2</integer></dict>
    </dict>)"));
    Held<sg::SGDictionary> dict(fu->createCCDictionaryWithContentsOfFile(path));
    ASSERT_NE(dict.p, nullptr);
    auto* frames = dynamic_cast<sg::SGDictionary*>(dict->objectForKey("frames"));
    ASSERT_NE(frames, nullptr);
    // The first key in the document is also the first element, so reading keeps the order.
    EXPECT_EQ(frames->firstElement()->getKey(), "a.png");
    EXPECT_EQ(text(dynamic_cast<sg::SGDictionary*>(frames->objectForKey("b.png")), "frame"), "{{8,0},{8,8}}");
    auto* list = dynamic_cast<sg::SGArray*>(dict->objectForKey("list"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(dynamic_cast<sg::SGString*>(list->objectAtIndex(0))->getString(), "one");
    EXPECT_EQ(text(dynamic_cast<sg::SGDictionary*>(list->objectAtIndex(1)), "x"), "1");
    auto* inner = dynamic_cast<sg::SGArray*>(list->objectAtIndex(2));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->count(), 2u);
    // A boolean inside an array turns into a string just as it does under a key.
    EXPECT_EQ(dynamic_cast<sg::SGString*>(inner->objectAtIndex(1))->getString(), "1");
    EXPECT_EQ(dynamic_cast<sg::SGString*>(list->objectAtIndex(3))->getString(), "3");
    // The key after a nested container goes to the outer dictionary.
    EXPECT_EQ(text(dynamic_cast<sg::SGDictionary*>(dict->objectForKey("metadata")), "format"), "2");
    // Only the outer keys count here; one that leaked out of a nested dictionary would raise the
    // number.
    EXPECT_EQ(dict->count(), 3u);
}

TEST_F(SGPropertyListTest, TopLevelArrayIsReadAsAnArray)
{
    const std::string path = writeFixture("array.plist", plist(
        "<array><string>a</string><dict><key>k</key><string>v</string></dict><integer>7</integer></array>"));
    Held<sg::SGArray> array(fu->createCCArrayWithContentsOfFile(path));
    ASSERT_NE(array.p, nullptr);
    EXPECT_EQ(array->retainCount(), 1u);
    ASSERT_EQ(array->count(), 3u);
    // The dictionary keeps its place at index 1, between the two scalars.
    EXPECT_EQ(text(dynamic_cast<sg::SGDictionary*>(array->objectAtIndex(1)), "k"), "v");
}

TEST_F(SGPropertyListTest, UnreadableInputGivesNullNeverACrash)
{
    struct Case {
        const char* what;
        std::string contents;
    };
    // The first cut, at 150 bytes, falls inside the opening plist tag, because the two header
    // lines take 142. The second leaves an inner dictionary half built, which must not be returned
    // in part. The last two are well-formed XML but contain no dictionary.
    const Case cases[] = {
        {"truncated", plist("<dict><key>a</key><string>b</string>").substr(0, 150)},
        {"cut inside a nested dict", "<plist><dict><key>a</key><dict><key>b</key><string>c"},
        {"not XML", "\x89PNG\r\n\x1a\n binary junk"},
        {"empty", ""},
        {"mismatched tags", "<plist><dict><key>a</key><string>b</dict></string></plist>"},
        {"an array where a dictionary is expected", plist("<array><string>x</string></array>")},
        {"no containers at all", plist("<string>lonely</string>")},
    };
    for (const Case& c : cases) {
        const std::string path = writeFixture("bad.plist", c.contents);
        // EXPECT instead of ASSERT lets the remaining cases run after a failure, and the label
        // tells which input it was.
        EXPECT_EQ(fu->createCCDictionaryWithContentsOfFile(path), nullptr) << c.what;
    }
    // No fixture here writes this name, so it stays absent although the folder is reused.
    EXPECT_EQ(fu->createCCDictionaryWithContentsOfFile(scratchDir() + "absent.plist"), nullptr);
    EXPECT_EQ(fu->createCCArrayWithContentsOfFile(scratchDir() + "absent.plist"), nullptr);
    EXPECT_EQ(sg::SGDictionary::createWithContentsOfFile(nullptr), nullptr);

    // A dictionary file read as an array: nothing of the wrong kind is returned.
    const std::string dictPath = writeFixture("dict.plist", plist("<dict><key>a</key><string>b</string></dict>"));
    EXPECT_EQ(fu->createCCArrayWithContentsOfFile(dictPath), nullptr);
}

TEST_F(SGPropertyListTest, WrittenDictionaryReadsBackEqual)
{
    // Created with new, so the test owns this reference and releases it at the end.
    auto* root = new sg::SGDictionary();
    // Markup characters and quotes have to survive escaping on the way out and decoding on the way
    // in.
    root->setObject(sg::SGString::create("Kestrel <&> \"quoted\""), "name");
    root->setObject(sg::SGString::create("42"), "count");
    root->setObject(sg::SGString::create(""), "blank");
    // The last letter is two UTF-8 bytes, which must come back unchanged.
    root->setObject(sg::SGString::create("caf\xc3\xa9"), "utf8");
    auto* nested = sg::SGDictionary::create();
    nested->setObject(sg::SGString::create("1"), "flag");
    auto* list = sg::SGArray::create();
    list->addObject(sg::SGString::create("a"));
    auto* inList = sg::SGDictionary::create();
    inList->setObject(sg::SGString::create("y"), "x");
    list->addObject(inList);
    auto* deep = sg::SGArray::create();
    deep->addObject(sg::SGString::create("deep"));
    list->addObject(deep);
    nested->setObject(list, "list");
    // Empty containers have to return as empty containers of the same kind, not vanish along with
    // their keys.
    nested->setObject(sg::SGArray::create(), "emptyList");
    nested->setObject(sg::SGDictionary::create(), "emptyDict");
    root->setObject(nested, "nested");

    const std::string path = scratchDir() + "written.plist";
    ASSERT_TRUE(fu->writeToFile(root, path));
    const std::string written = readText(path);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the declaration opens the file.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    EXPECT_NE(written.find("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\""), std::string::npos);
    EXPECT_NE(written.find("<plist version=\"1.0\">"), std::string::npos);

    Held<sg::SGDictionary> back(fu->createCCDictionaryWithContentsOfFile(path));
    ASSERT_NE(back.p, nullptr);
    // This comparison ignores key order, which is why the first key is checked separately.
    EXPECT_TRUE(sameContents(root, back.p));
    // Insertion order survives the trip.
    EXPECT_EQ(back->firstElement()->getKey(), "name");
    root->release();
}

// An SGInteger gets no value element: its key is written alone. Reading must then neither invent a
// value for it nor give it the one that belongs to the next key.
TEST_F(SGPropertyListTest, ValuesAPropertyListCannotHoldLeaveTheirKeyAlone)
{
    auto* root = new sg::SGDictionary();
    root->setObject(sg::SGInteger::create(5), "number");
    root->setObject(sg::SGString::create("v"), "after");
    const std::string path = scratchDir() + "integer.plist";
    ASSERT_TRUE(fu->writeToFile(root, path));
    const std::string written = readText(path);
    const size_t numberKey = written.find("<key>number</key>");
    const size_t afterKey = written.find("<key>after</key>");
    ASSERT_NE(numberKey, std::string::npos);
    ASSERT_NE(afterKey, std::string::npos);
    // 17 is the length of the whole key element for number, so the slice starts right after it.
    // The subtraction relies on that key standing before the other one, as it was inserted first.
    // A tag inside the slice would mean that some value was written.
    const std::string between = written.substr(numberKey + 17, afterKey - numberKey - 17);
    EXPECT_EQ(between.find('<'), std::string::npos) << between;

    Held<sg::SGDictionary> back(fu->createCCDictionaryWithContentsOfFile(path));
    ASSERT_NE(back.p, nullptr);
    EXPECT_EQ(back->objectForKey("number"), nullptr);
    EXPECT_EQ(text(back.p, "after"), "v");
    root->release();
}

TEST_F(SGPropertyListTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    auto* root = new sg::SGDictionary();
    root->setObject(sg::SGString::create("new"), "v");

    const std::string dir = scratchDir() + "atomic/";
    // Leftovers of an earlier run would upset the entry count below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = dir + "keep.plist";
    ASSERT_TRUE(fu->writeToFile(root, path));
    ASSERT_TRUE(fu->writeToFile(root, path));  // replacing works too

    // A target that cannot be replaced (a non-empty folder) and one whose
    // folder does not exist: both fail, and nothing is left behind.
    fs::create_directories(dir + "busy/inner");
    EXPECT_FALSE(fu->writeToFile(root, dir + "busy"));
    EXPECT_TRUE(fs::is_directory(dir + "busy/inner"));
    EXPECT_FALSE(fu->writeToFile(root, dir + "missing/x.plist"));
    // A null root aimed at the existing file has to fail without harming it, which the read at the
    // end confirms.
    EXPECT_FALSE(fu->writeToFile(nullptr, path));

    int entries = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
        ++entries;
    }
    // These are keep.plist and busy. The count would also rise if the failed write had created the
    // missing folder.
    EXPECT_EQ(entries, 2);
    Held<sg::SGDictionary> back(fu->createCCDictionaryWithContentsOfFile(path));
    ASSERT_NE(back.p, nullptr);
    EXPECT_EQ(text(back.p, "v"), "new");
    root->release();
}

TEST_F(SGPropertyListTest, FactoriesOfTheDictionaryReadFiles)
{
    const std::string path = writeFixture("factory.plist", plist("<dict><key>k</key><string>v</string></dict>"));
    sg::SGDictionary* owned = sg::SGDictionary::createWithContentsOfFileThreadSafe(path.c_str());
    ASSERT_NE(owned, nullptr);
    // This factory bypasses the autorelease pool: the caller holds the one reference and must
    // release it.
    EXPECT_EQ(owned->retainCount(), 1u);
    EXPECT_EQ(owned->autoreleaseCount(), 0u);
    owned->release();

    sg::SGDictionary* pooled = sg::SGDictionary::createWithContentsOfFile(path.c_str());
    ASSERT_NE(pooled, nullptr);
    // Already queued for release, so the test neither releases it nor wraps it in Held.
    EXPECT_EQ(pooled->autoreleaseCount(), 1u);
    EXPECT_EQ(text(pooled, "k"), "v");
}

}  // namespace
