/*
 * Checks the TMX map reader by composing small XML documents as strings, writing them to a scratch
 * folder and reading them back through SGTMXMapInfo. The string helpers nest: words become bytes,
 * bytes a data element, that a layer, and layers a whole map. The fixture's read gives the parsed
 * map or null, while refusalOf runs the same parse by hand to get the reason behind a null. Tests
 * with a table of cases reuse one file name, so a case overwrites the document of the one before
 * it. Image files are never written, because the reader is expected to record their paths without
 * opening them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/SGArray.h"
#include "base/SGAutoreleasePool.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "support/SGTestEncoding.h"
#include "tilemaps/SGTMXXMLParser.h"

using namespace sg;

namespace {

using sgtest::base64Encode;
using sgtest::deflateBytes;

// How the tile bytes are wrapped before the base64 step. Zlib and Gzip data end up as base64 text
// too.
enum class Packing { Base64, Zlib, Gzip };

// Lays out the words lowest byte first by shifting, so the result does not depend on the byte
// order of the machine running the test. For example 0x80000005 becomes 05 00 00 80, and six words
// give 24 bytes.
std::vector<unsigned char> littleEndian(const std::vector<uint32_t>& words)
{
    std::vector<unsigned char> bytes;
    for (uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8) {
            // The cast keeps the low 8 bits of the shifted word, so no mask is needed.
            bytes.push_back(static_cast<unsigned char>(word >> shift));
        }
    }
    return bytes;
}

// A whole <data> element holding the words, wrapped as an editor does.
std::string dataElement(const std::vector<uint32_t>& words, Packing packing)
{
    const std::vector<unsigned char> bytes = littleEndian(words);
    switch (packing) {
    case Packing::Base64:
        return "<data encoding=\"base64\">\n   " + base64Encode(bytes) + "\n  </data>";
    case Packing::Zlib:
        // 15 is the window size in zlib's windowBits convention and selects the zlib header;
        // adding 16, as the gzip case below does, selects the gzip wrapper instead. The
        // compression attribute has to agree with that choice.
        return "<data encoding=\"base64\" compression=\"zlib\">\n   " + base64Encode(deflateBytes(bytes, 15)) +
               "\n  </data>";
    case Packing::Gzip:
        return "<data encoding=\"base64\" compression=\"gzip\">\n   " + base64Encode(deflateBytes(bytes, 15 + 16)) +
               "\n  </data>";
    }
    // Reached only by a value outside the enumeration, since the three enumerators return above.
    return {};
}

// Builds one layer around a finished data element. The extra text lands straight after the closing
// quote of height, so a non-empty value must begin with a space, as in " visible=\"0\"". The sizes
// are signed so that a damaged map can ask for a width of -3.
std::string layerElement(const std::string& name, int width, int height, const std::string& data,
                         const std::string& extra = "")
{
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"" + extra + ">\n  " + data + "\n </layer>\n";
}

// Wraps the body in an XML declaration and a map element. Two tests insert an attribute at
// character 57 of the result, which is just behind version="1.0" in the map tag: 39 characters of
// declaration and line break, then 18 of the tag. Changing the text before that point moves the
// offset they rely on.
std::string mapDocument(const std::string& body, const std::string& orientation = "orthogonal", int width = 3,
                        int height = 2, int tileWidth = 32, int tileHeight = 16)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" +
           std::to_string(tileWidth) + "\" tileheight=\"" + std::to_string(tileHeight) + "\">\n" + body +
           "</map>\n";
}

// Covers GIDs from 1 up. Spacing and margin differ from each other and from zero, so a reader that
// swaps or drops them is noticed. The image name is relative, which lets tests check the folder
// put in front of it.
const char* kTileset =
    "<tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"16\" spacing=\"2\" margin=\"1\">\n"
    " <image source=\"ground.png\" width=\"256\" height=\"256\"/>\n</tileset>\n";

// Six words for the 3 x 2 layer. Zero is an empty cell, and two words have high bits set above a
// small tile number, so a comparison with this list also fails if the reader strips or alters
// those bits.
const std::vector<uint32_t> kWords = {1, 2, 0, 0x80000005u, 7, 0xE0000001u};

// The tileset and one 3 x 2 layer "ground" holding the data element.
std::string groundMap(const std::string& data, const std::string& layerExtra = "",
                      const std::string& orientation = "orthogonal")
{
    // The layer size is fixed at 3 x 2, so the data element must hold exactly six words for the
    // map to load. The refusal tests pass other counts on purpose.
    return mapDocument(std::string(kTileset) + layerElement("ground", 3, 2, data, layerExtra), orientation);
}

class SGTMXMapInfoTest : public ::testing::Test {
protected:
    // Prepares the scratch folder and opens an autorelease pool for the test. The folder is not
    // emptied, so leftovers of earlier runs stay; file names that tests expect to be missing, such
    // as nowhere.tsx, must not be written by another test.
    void SetUp() override
    {
        const char* scratch = std::getenv("SG_TEST_SCRATCH");
        m_folder = std::filesystem::path(scratch != nullptr ? scratch : "/tmp") / "tmx";
        std::filesystem::create_directories(m_folder);
        // Objects autoreleased during a test stay alive until TearDown pops this pool, which is
        // why the tests do not release what read returns and must not keep it for longer.
        SGPoolManager::sharedPoolManager()->push();
    }
    void TearDown() override { SGPoolManager::sharedPoolManager()->pop(); }

    // Stores a document under the scratch folder and returns its full path. The name may contain
    // subfolders, as in "sets/tilesets.tmx"; they are created on the way.
    std::string write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = m_folder / name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and the file closed before the path is handed on to the reader. Binary mode
        // keeps the bytes exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Writes the document and parses it at once, so files it refers to must have been written
    // before. The result is null when the map is refused. The temporary path string lives until
    // the call returns, which keeps its c_str() valid.
    SGTMXMapInfo* read(const std::string& name, const std::string& text)
    {
        return SGTMXMapInfo::formatWithTMXFile(write(name, text).c_str());
    }

    // Why the reader refuses the document ("unreadable" for a file it cannot
    // read at all); empty when it reads it whole.
    std::string refusalOf(const std::string& name, const std::string& text)
    {
        // The factory used by read returns just null on failure, so the object is made by hand
        // here to stay reachable after a failed parse. This method therefore owns it and releases
        // it below.
        auto* info = new SGTMXMapInfo();
        info->internalInit(write(name, text).c_str(), nullptr);
        const bool parsed = info->parseXMLFile(info->getTMXFileName().c_str());
        // A successful parse does not mean an accepted map: the refusal text decides that. It is
        // copied into a string here because the object holding it is released next.
        std::string refusal = parsed ? info->getRefusal() : "unreadable";
        info->release();
        return refusal;
    }

    std::filesystem::path m_folder;
};

// The index must be below the layer count. An element of another type would come back as null.
SGTMXLayerInfo* layerAt(SGTMXMapInfo* info, unsigned int index)
{
    return dynamic_cast<SGTMXLayerInfo*>(info->getLayers()->objectAtIndex(index));
}

// Copies the layer's tile buffer into a vector so that it can be compared with the expected words
// in one expectation. The buffer must be non-null and hold width times height words.
std::vector<uint32_t> tilesOf(const SGTMXLayerInfo* layer)
{
    // The sizes are floating-point, so the product is converted once to a count: 3 x 2 gives 6.
    const auto count = static_cast<size_t>(layer->layerSize.width * layer->layerSize.height);
    return std::vector<uint32_t>(layer->tiles, layer->tiles + count);
}

// Looks up a string value. A missing key and a value that is not a string both give "<absent>",
// which keeps them apart from a string that is present but empty; the object tests depend on that
// difference.
std::string text(SGDictionary* dictionary, const char* key)
{
    auto* value = dynamic_cast<SGString*>(dictionary->objectForKey(key));
    return value != nullptr ? value->getString() : "<absent>";
}

// Reads the same map under four orientation values. The last one writes the attribute with an
// empty value rather than leaving it out.
TEST_F(SGTMXMapInfoTest, ReadsTheMapHeaderInEveryOrientation)
{
    const struct {
        const char* orientation;
        int expected;
    } cases[] = {
        {"orthogonal", SGTMXOrientationOrtho},
        {"isometric", SGTMXOrientationIso},
        {"hexagonal", SGTMXOrientationHex},
        // A file without an orientation is read as orthogonal.
        {"", SGTMXOrientationOrtho},
    };
    for (const auto& c : cases) {
        SGTMXMapInfo* info =
            read("header.tmx", groundMap(dataElement(kWords, Packing::Base64), "", c.orientation));
        ASSERT_NE(info, nullptr) << c.orientation;
        EXPECT_EQ(info->getOrientation(), c.expected) << c.orientation;
        EXPECT_FLOAT_EQ(info->getMapSize().width, 3);
        EXPECT_FLOAT_EQ(info->getMapSize().height, 2);
        EXPECT_FLOAT_EQ(info->getTileSize().width, 32);
        EXPECT_FLOAT_EQ(info->getTileSize().height, 16);
        // With the document finished, the parser must be back at rest: no element waiting for
        // properties and no text being collected. State left behind here would mean that some end
        // tag was not handled.
        EXPECT_EQ(info->getParentElement(), TMXPropertyNone);
        EXPECT_FALSE(info->getStoringCharacters());
    }
}

// Sends the same six words through the three packings and expects identical tiles. The gzip case
// uses an isometric map, so decoding is also seen to be independent of the orientation.
TEST_F(SGTMXMapInfoTest, DecodesLayerDataInEachPacking)
{
    const struct {
        const char* label;
        Packing packing;
        const char* orientation;
    } cases[] = {
        {"base64", Packing::Base64, "orthogonal"},
        {"base64 + zlib", Packing::Zlib, "orthogonal"},
        {"base64 + gzip", Packing::Gzip, "isometric"},
    };
    for (const auto& c : cases) {
        SGTMXMapInfo* info = read("data.tmx", groundMap(dataElement(kWords, c.packing), "", c.orientation));
        ASSERT_NE(info, nullptr) << c.label;
        ASSERT_EQ(info->getLayers()->count(), 1u);
        SGTMXLayerInfo* layer = layerAt(info, 0);
        ASSERT_NE(layer->tiles, nullptr) << c.label;
        // The comparison includes the high bits of the fourth and sixth words, so the reader has
        // to hand them on unchanged.
        EXPECT_EQ(tilesOf(layer), kWords) << c.label;
        EXPECT_TRUE(layer->ownTiles);
        // The base64 text gathered for the layer must be dropped once it is decoded, or it would
        // be joined to the text of a following layer.
        EXPECT_TRUE(info->getCurrentString().empty()) << c.label;
    }
}

// Guards against compression carried over from one layer to the next. If gzip stayed set after the
// first layer, the plain base64 bytes of the second would be sent through inflating and fail.
TEST_F(SGTMXMapInfoTest, EachLayerIsDecodedByItsOwnCompression)
{
    // Differs from kWords in its contents but not in its length, so a repeated or swapped layer
    // shows up as wrong tiles instead of as a wrong count.
    const std::vector<uint32_t> second = {9, 8, 7, 6, 5, 4};
    const struct {
        Packing first, second;
    } cases[] = {
        {Packing::Gzip, Packing::Base64},
        {Packing::Zlib, Packing::Base64},
        {Packing::Base64, Packing::Zlib},
        {Packing::Gzip, Packing::Zlib},
    };
    for (const auto& c : cases) {
        SGTMXMapInfo* info =
            read("two.tmx", mapDocument(std::string(kTileset) + layerElement("a", 3, 2, dataElement(kWords, c.first)) +
                                        layerElement("b", 3, 2, dataElement(second, c.second))));
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->getLayers()->count(), 2u);
        EXPECT_EQ(tilesOf(layerAt(info, 0)), kWords);
        EXPECT_EQ(tilesOf(layerAt(info, 1)), second);
    }
}

// Reads one layer with different optional attributes; the first case, with none, fixes the
// defaults of visible, opacity 255 and offset zero.
TEST_F(SGTMXMapInfoTest, ReadsLayerAttributes)
{
    // Opacity is a fraction scaled to 255 and stored in a byte: 0.5 gives 127.5, cut to 127, and 2
    // gives 510, which wraps to 254 instead of being clamped. An empty opacity counts as not
    // given. For visible, "0" hides the layer but the word "false" does not.
    const struct {
        const char* extra;
        bool visible;
        int opacity;
        float x, y;
    } cases[] = {
        {"", true, 255, 0, 0},
        {" visible=\"0\"", false, 255, 0, 0},
        {" visible=\"false\"", true, 255, 0, 0},
        {" visible=\"1\" opacity=\"0.5\"", true, 127, 0, 0},
        {" opacity=\"\"", true, 255, 0, 0},
        {" opacity=\"1\"", true, 255, 0, 0},
        {" opacity=\"0\"", true, 0, 0, 0},
        {" opacity=\"2\"", true, 254, 0, 0},
        {" x=\"2\" y=\"-1.5\"", true, 255, 2, -1.5f},
    };
    for (const auto& c : cases) {
        SGTMXMapInfo* info = read("attrs.tmx", groundMap(dataElement(kWords, Packing::Base64), c.extra));
        ASSERT_NE(info, nullptr) << c.extra;
        SGTMXLayerInfo* layer = layerAt(info, 0);
        EXPECT_EQ(layer->name, "ground");
        EXPECT_FLOAT_EQ(layer->layerSize.width, 3);
        EXPECT_FLOAT_EQ(layer->layerSize.height, 2);
        EXPECT_EQ(layer->visible, c.visible) << c.extra;
        EXPECT_EQ(layer->opacity, c.opacity) << c.extra;
        // The offset is kept as written in the file, fractions and sign included. Turning it into
        // pixels is left to the code that builds the layer nodes.
        EXPECT_FLOAT_EQ(layer->offset.x, c.x) << c.extra;
        EXPECT_FLOAT_EQ(layer->offset.y, c.y) << c.extra;
    }
}

// Covers two tilesets inside the map file itself and the properties attached to single tiles.
TEST_F(SGTMXMapInfoTest, ReadsInlineTilesetsAndTileProperties)
{
    const std::string body =
        std::string(kTileset) +
        "<tileset firstgid=\"65\" name=\"walls\" tilewidth=\"16\" tileheight=\"16\">\n"
        " <image source=\"img/walls.png\"/>\n"
        " <tile id=\"3\"><properties><property name=\"solid\" value=\"yes\"/>"
        "<property name=\"cost\" value=\"4\"/></properties></tile>\n"
        " <tile id=\"0\"><properties><property name=\"cost\" value=\"1\"/></properties></tile>\n"
        "</tileset>\n" +
        layerElement("ground", 3, 2, dataElement(kWords, Packing::Base64));
    // The map lies in a subfolder so that the image paths show which folder they were resolved
    // against.
    const std::string path = write("sets/tilesets.tmx", mapDocument(body));
    SGTMXMapInfo* info = SGTMXMapInfo::formatWithTMXFile(path.c_str());
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets()->count(), 2u);
    auto* ground = dynamic_cast<SGTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(0));
    auto* walls = dynamic_cast<SGTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(1));
    EXPECT_EQ(ground->name, "ground");
    EXPECT_EQ(ground->firstGid, 1u);
    EXPECT_EQ(ground->spacing, 2u);
    EXPECT_EQ(ground->margin, 1u);
    EXPECT_FLOAT_EQ(ground->tileSize.width, 32);
    EXPECT_FLOAT_EQ(ground->tileSize.height, 16);
    // An image path is the folder of the map file followed by the name as written, so a subfolder
    // in that name, as in img/walls.png, is kept.
    const std::string folder = (m_folder / "sets").string() + "/";
    EXPECT_EQ(ground->sourceImage, folder + "ground.png");
    EXPECT_EQ(walls->firstGid, 65u);
    EXPECT_EQ(walls->sourceImage, folder + "img/walls.png");

    SGDictionary* tileProperties = info->getTileProperties();
    ASSERT_EQ(tileProperties->count(), 2u);
    // Tile properties are keyed by GID, which is the tileset's first GID plus the tile's own id:
    // 65 + 3 = 68 and 65 + 0 = 65. Both tiles have a "cost", so mixing up their dictionaries would
    // show.
    auto* tile68 = dynamic_cast<SGDictionary*>(tileProperties->objectForKey(68));
    auto* tile65 = dynamic_cast<SGDictionary*>(tileProperties->objectForKey(65));
    ASSERT_NE(tile68, nullptr);
    ASSERT_NE(tile65, nullptr);
    EXPECT_EQ(text(tile68, "solid"), "yes");
    EXPECT_EQ(text(tile68, "cost"), "4");
    EXPECT_EQ(text(tile65, "cost"), "1");
}

// Reads a tileset kept in a separate file. The first GID comes from the map, as the same tileset
// file could be placed at different GIDs in different maps; the rest comes from the tileset file.
TEST_F(SGTMXMapInfoTest, ReadsAnExternalTilesetBesideTheMap)
{
    // Must exist before the map is read, because the reader opens it while parsing the map. It
    // carries no firstgid of its own.
    write("maps/set.tsx",
          "<?xml version=\"1.0\"?>\n"
          "<tileset name=\"ext\" tilewidth=\"24\" tileheight=\"12\" spacing=\"1\" margin=\"3\">\n"
          " <image source=\"img.png\"/>\n"
          " <tile id=\"2\"><properties><property name=\"kind\" value=\"gate\"/></properties></tile>\n"
          "</tileset>\n");
    const std::string body = std::string(kTileset) + "<tileset firstgid=\"33\" source=\"set.tsx\"/>\n" +
                             layerElement("ground", 3, 2, dataElement(kWords, Packing::Zlib));
    SGTMXMapInfo* info = read("maps/a.tmx", mapDocument(body));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getTilesets()->count(), 2u);
    auto* ext = dynamic_cast<SGTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(1));
    EXPECT_EQ(ext->name, "ext");
    EXPECT_EQ(ext->firstGid, 33u);
    EXPECT_FLOAT_EQ(ext->tileSize.width, 24);
    EXPECT_FLOAT_EQ(ext->tileSize.height, 12);
    EXPECT_EQ(ext->spacing, 1u);
    EXPECT_EQ(ext->margin, 3u);
    EXPECT_EQ(ext->sourceImage, (m_folder / "maps" / "img.png").string());
    // 33 from the map plus id 2 from the tileset file gives 35, so the map's first GID must still
    // be in force while the other file is being parsed.
    auto* tile35 = dynamic_cast<SGDictionary*>(info->getTileProperties()->objectForKey(35));
    ASSERT_NE(tile35, nullptr);
    EXPECT_EQ(text(tile35, "kind"), "gate");
    // The layer follows the external tileset in the document. Its tiles being right shows that
    // parsing of the map goes on properly after the nested file.
    EXPECT_EQ(tilesOf(layerAt(info, 0)), kWords);
}

// The same properties markup appears under the map, a layer, an object group and an object, and
// must end up in the innermost element open at that moment.
TEST_F(SGTMXMapInfoTest, PropertiesGoToTheElementTheyBelongTo)
{
    const std::string body =
        "<properties><property name=\"music\" value=\"space.wav\"/><property name=\"music\" value=\"calm.wav\"/>"
        "</properties>\n" +
        std::string(kTileset) +
        "<layer name=\"ground\" width=\"3\" height=\"2\"><properties><property name=\"sg_vertexz\" value=\"5\"/>"
        "</properties>" +
        dataElement(kWords, Packing::Base64) + "</layer>\n" +
        "<objectgroup name=\"Gates\"><properties><property name=\"layer\" value=\"top\"/></properties>"
        "<object name=\"g1\" x=\"0\" y=\"0\"><properties><property name=\"to\" value=\"7\"/></properties></object>"
        "</objectgroup>\n"
        // After the group ends nothing takes properties.
        "<properties><property name=\"stray\" value=\"1\"/></properties>\n";
    SGTMXMapInfo* info = read("props.tmx", mapDocument(body));
    ASSERT_NE(info, nullptr);
    // Two things meet in this count: the repeated "music" replaces its first value instead of
    // adding an entry, and the "stray" property after the group does not fall back to the map.
    EXPECT_EQ(info->getProperties()->count(), 1u);
    EXPECT_EQ(text(info->getProperties(), "music"), "calm.wav");
    SGDictionary* layerProperties = layerAt(info, 0)->getProperties();
    EXPECT_EQ(layerProperties->count(), 1u);
    EXPECT_EQ(text(layerProperties, "sg_vertexz"), "5");
    auto* group = dynamic_cast<SGTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
    // A count of 1 shows that the object's "to" property did not also land in the group around it.
    EXPECT_EQ(group->getProperties()->count(), 1u);
    EXPECT_EQ(text(group->getProperties(), "layer"), "top");
    auto* object = dynamic_cast<SGDictionary*>(group->getObjects()->objectAtIndex(0));
    EXPECT_EQ(text(object, "to"), "7");
    EXPECT_EQ(text(object, "stray"), "<absent>");
}

// Checks the change from the file's top-down y to a bottom-up one, the group offset, and the
// points of shapes. The layer is 1 x 1 in a 10 x 10 map, so the two sizes need not agree.
TEST_F(SGTMXMapInfoTest, ObjectsTurnIntoBottomUpRectangles)
{
    // 10 x 10 tiles of 32 pixels: the map is 320 pixels high.
    const std::string body =
        std::string(kTileset) + layerElement("ground", 1, 1, dataElement({1}, Packing::Base64)) +
        "<objectgroup name=\"Worlds\">\n"
        " <object name=\"home\" type=\"planet\" x=\"10\" y=\"20\" height=\"30\"/>\n"
        " <object name=\"far\" x=\"64\" y=\"0\" width=\"32\" height=\"32\" gid=\"3\">"
        "<properties><property name=\"type\" value=\"station\"/><property name=\"level\" value=\"2\"/></properties>"
        "</object>\n"
        "</objectgroup>\n"
        "<objectgroup name=\"Shifted\" x=\"1\" y=\"2\">\n"
        " <object name=\"moved\" x=\"10\" y=\"20\" width=\"5\" height=\"30\"/>\n"
        " <object name=\"shape\" x=\"0\" y=\"0\"><polygon points=\"0,0 16,0 16,8\"/></object>\n"
        " <object name=\"line\" x=\"0\" y=\"0\"><polyline points=\"0,0 4,4\"/></object>\n"
        "</objectgroup>\n";
    SGTMXMapInfo* info = read("objects.tmx", mapDocument(body, "orthogonal", 10, 10, 32, 32));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->getObjectGroups()->count(), 2u);
    auto* worlds = dynamic_cast<SGTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(0));
    auto* shifted = dynamic_cast<SGTMXObjectGroup*>(info->getObjectGroups()->objectAtIndex(1));
    EXPECT_EQ(worlds->getGroupName(), "Worlds");
    // The group's x and y count tiles: 1 and 2 tiles of 32 pixels become 32 and 64.
    EXPECT_FLOAT_EQ(shifted->getPositionOffset().x, 32);
    EXPECT_FLOAT_EQ(shifted->getPositionOffset().y, 64);

    // The y of an object is map height minus y minus height: 320 - 20 - 30 = 270 for "home" and
    // 320 - 0 - 32 = 288 for "far". For "moved" the group offset is added first: 320 - (20 + 64) -
    // 30 = 206, and x is 10 + 32 = 42. An attribute that is not given reads as an empty string,
    // and a property named "type" takes the place of the attribute. A polyline leaves no "points"
    // behind.
    const struct {
        SGTMXObjectGroup* group;
        unsigned int index;
        const char* key;
        const char* value;
    } cases[] = {
        {worlds, 0, "name", "home"},   {worlds, 0, "type", "planet"}, {worlds, 0, "x", "10"},
        {worlds, 0, "y", "270"},       {worlds, 0, "width", ""},      {worlds, 0, "height", "30"},
        {worlds, 0, "gid", ""},        {worlds, 1, "x", "64"},        {worlds, 1, "y", "288"},
        {worlds, 1, "gid", "3"},       {worlds, 1, "type", "station"}, {worlds, 1, "level", "2"},
        {shifted, 0, "x", "42"},       {shifted, 0, "y", "206"},      {shifted, 0, "width", "5"},
        {shifted, 2, "name", "line"},  {shifted, 2, "points", "<absent>"},
    };
    for (const auto& c : cases) {
        auto* object = dynamic_cast<SGDictionary*>(c.group->getObjects()->objectAtIndex(c.index));
        EXPECT_EQ(text(object, c.key), c.value) << c.group->getGroupName() << " #" << c.index << " " << c.key;
    }

    auto* shape = dynamic_cast<SGDictionary*>(shifted->getObjects()->objectAtIndex(1));
    auto* points = dynamic_cast<SGArray*>(shape->objectForKey("points"));
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 3u);
    // Points get the group offset but are not flipped: 16,8 becomes 16 + 32 = 48 and 8 + 64 = 72.
    // The coordinates are stored as text, hence the strings.
    const char* expected[][2] = {{"32", "64"}, {"48", "64"}, {"48", "72"}};
    for (unsigned int i = 0; i < 3; ++i) {
        auto* point = dynamic_cast<SGDictionary*>(points->objectAtIndex(i));
        EXPECT_EQ(text(point, "x"), expected[i][0]) << i;
        EXPECT_EQ(text(point, "y"), expected[i][1]) << i;
    }
}

// Feeds documents with one defect each and expects no map at all, rather than one with some layers
// or tiles missing.
TEST_F(SGTMXMapInfoTest, RefusesDamagedMaps)
{
    const std::string zlibBytes = base64Encode(deflateBytes(littleEndian(kWords), 15));
    // Half of the encoded text, so the compressed stream stops before its end although it starts
    // with a proper header.
    const std::string cutStream = zlibBytes.substr(0, zlibBytes.size() / 2);
    // The layer has 3 x 2 = 6 cells, so 24 bytes are needed after decoding; five words give 20,
    // seven give 28, and the three gzipped words inflate to 12. A single base64 character holds 6
    // bits, less than a byte. Data as csv or as tile elements is refused too. In "second layer
    // short" the good first layer does not save the map.
    const struct {
        const char* label;
        std::string document;
    } cases[] = {
        {"not base64", groundMap("<data encoding=\"base64\">!!!! @@</data>")},
        {"base64 cut inside a group", groundMap("<data encoding=\"base64\">A===</data>")},
        {"empty data", groundMap("<data encoding=\"base64\"></data>")},
        {"five words for six cells", groundMap(dataElement({1, 2, 3, 4, 5}, Packing::Base64))},
        {"seven words for six cells", groundMap(dataElement({1, 2, 3, 4, 5, 6, 7}, Packing::Base64))},
        {"short after inflating", groundMap(dataElement({1, 2, 3}, Packing::Gzip))},
        {"plain bytes said to be zlib",
         groundMap("<data encoding=\"base64\" compression=\"zlib\">" + base64Encode(littleEndian(kWords)) + "</data>")},
        {"cut zlib stream", groundMap("<data encoding=\"base64\" compression=\"zlib\">" + cutStream + "</data>")},
        {"unknown compression",
         groundMap("<data encoding=\"base64\" compression=\"lzma\">" + base64Encode(littleEndian(kWords)) + "</data>")},
        {"comma-separated data", groundMap("<data encoding=\"csv\">1,2,0,5,7,1</data>")},
        {"tiles as elements",
         groundMap("<data><tile gid=\"1\"/><tile gid=\"2\"/><tile gid=\"0\"/><tile gid=\"5\"/>"
                   "<tile gid=\"7\"/><tile gid=\"1\"/></data>")},
        {"layer without data", mapDocument(std::string(kTileset) + "<layer name=\"g\" width=\"3\" height=\"2\"/>\n")},
        {"second layer short",
         mapDocument(std::string(kTileset) + layerElement("a", 3, 2, dataElement(kWords, Packing::Zlib)) +
                     layerElement("b", 3, 2, dataElement({1}, Packing::Base64)))},
        {"negative layer size",
         mapDocument(std::string(kTileset) + layerElement("g", -3, 2, dataElement(kWords, Packing::Base64)))},
        {"missing tileset file",
         mapDocument("<tileset firstgid=\"1\" source=\"nowhere.tsx\"/>\n" +
                     layerElement("g", 3, 2, dataElement(kWords, Packing::Base64)))},
        {"malformed XML", mapDocument(std::string(kTileset) + "<layer name=\"g\" width=\"3\" height=\"2\">")},
        {"not XML at all", "PNG\x89 binary junk"},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read("damaged.tmx", c.document), nullptr) << c.label;
        // Each defect must also leave a reason. Documents on which the parse itself fails are
        // covered by the "unreadable" text of refusalOf.
        EXPECT_NE(refusalOf("damaged.tmx", c.document), "") << c.label;
    }
    // A path with no file behind it, an empty path and a null pointer must all end in null without
    // a crash.
    EXPECT_EQ(SGTMXMapInfo::formatWithTMXFile((m_folder / "no-such-map.tmx").string().c_str()), nullptr);
    EXPECT_EQ(SGTMXMapInfo::formatWithTMXFile(""), nullptr);
    EXPECT_EQ(SGTMXMapInfo::formatWithTMXFile(nullptr), nullptr);
}

// What the reader does not read (other orientations and layouts, image
// layers, groups, animations, offsets, tints, colour keys...) is passed over
// without a word: the map reads as if it were absent.
TEST_F(SGTMXMapInfoTest, WhatItDoesNotReadIsPassedOverSilently)
{
    // A good layer shared by the cases below, so that what differs between them is the unread
    // feature alone.
    const std::string layer = layerElement("g", 3, 2, dataElement(kWords, Packing::Base64));
    const std::string hexHeader = "<?xml version=\"1.0\"?>\n<map orientation=\"hexagonal\" width=\"3\" height=\"2\" "
                                  "tilewidth=\"32\" tileheight=\"16\" ";
    // Puts the settings inside the map's start tag, which hexHeader leaves open. mapDocument has
    // no place for such extra attributes.
    const auto hexMap = [&](const std::string& settings, const std::string& body) {
        return hexHeader + settings + ">\n" + kTileset + body + "</map>\n";
    };
    std::vector<uint32_t> turned = kWords;
    // Sets one more high bit on the second tile, whose number is 2. The reader does not act on the
    // bit, but the word must still arrive with it.
    turned[1] |= kSGTMXTileRotatedHexagonal120Flag;
    // Each row states what the map reads as once the feature is ignored. Unknown orientations fall
    // back to orthogonal. Images outside the tileset's own, such as sky.png or the per-tile a.png
    // and b.png, must not replace the tileset's image. A layer inside a group is read like one
    // directly in the map.
    const struct {
        const char* label;
        std::string document;
        int orientation;
        std::vector<uint32_t> tiles;
        const char* image;  // the tileset's image as read
    } cases[] = {
        {"staggered map", groundMap(dataElement(kWords, Packing::Base64), "", "staggered"), SGTMXOrientationOrtho,
         kWords, "ground.png"},
        {"unknown orientation", groundMap(dataElement(kWords, Packing::Base64), "", "spherical"),
         SGTMXOrientationOrtho, kWords, "ground.png"},
        {"hexagonal staggered on y", hexMap("staggeraxis=\"y\" staggerindex=\"even\" hexsidelength=\"8\"", layer),
         SGTMXOrientationHex, kWords, "ground.png"},
        {"hexagonal tile turned by 120 degrees",
         hexMap("", layerElement("g", 3, 2, dataElement(turned, Packing::Base64))), SGTMXOrientationHex, turned,
         "ground.png"},
        {"infinite map", mapDocument(std::string(kTileset) + layer).insert(57, " infinite=\"1\""),
         SGTMXOrientationOrtho, kWords, "ground.png"},
        {"tile images of an image collection",
         mapDocument("<tileset firstgid=\"1\" name=\"bits\" tilewidth=\"32\" tileheight=\"16\">\n"
                     " <image source=\"ground.png\"/>\n"
                     " <tile id=\"0\"><image source=\"a.png\" width=\"32\" height=\"16\"/></tile>\n"
                     " <tile id=\"1\"><image source=\"b.png\" width=\"32\" height=\"16\"/></tile>\n"
                     "</tileset>\n" + layer),
         SGTMXOrientationOrtho, kWords, "ground.png"},
        {"image layer",
         mapDocument(std::string(kTileset) + layer + "<imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>\n"),
         SGTMXOrientationOrtho, kWords, "ground.png"},
        {"layer in a hidden group",
         mapDocument(std::string(kTileset) + "<group name=\"off\" visible=\"0\" offsetx=\"4\" opacity=\"0.5\">" +
                     layer + "</group>\n"),
         SGTMXOrientationOrtho, kWords, "ground.png"},
        {"layer offset, tint and parallax",
         mapDocument(std::string(kTileset) +
                     layerElement("g", 3, 2, dataElement(kWords, Packing::Base64),
                                  " offsety=\"-3\" tintcolor=\"#ff0000\" parallaxx=\"0.5\"")),
         SGTMXOrientationOrtho, kWords, "ground.png"},
        {"tile offset, colour key and grid size",
         mapDocument("<tileset firstgid=\"1\" name=\"up\" tilewidth=\"32\" tileheight=\"16\" tilerendersize=\"grid\">\n"
                     " <tileoffset x=\"0\" y=\"-8\"/><image source=\"keyed.png\" trans=\"ff00ff\"/>\n</tileset>\n" +
                     layer),
         SGTMXOrientationOrtho, kWords, "keyed.png"},
        {"object group offset",
         mapDocument(std::string(kTileset) + layer + "<objectgroup name=\"spawns\" offsetx=\"8\"/>\n"),
         SGTMXOrientationOrtho, kWords, "ground.png"},
        {"animated tile",
         mapDocument("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"16\">\n"
                     " <image source=\"ground.png\"/><tile id=\"0\"><animation><frame tileid=\"0\" duration=\"100\"/>"
                     "<frame tileid=\"1\" duration=\"100\"/></animation></tile>\n</tileset>\n" + layer),
         SGTMXOrientationOrtho, kWords, "ground.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The capture is ended right after the read and before the first assertion. A failing
        // ASSERT leaves the function, and with the capture still running the next CaptureStdout
        // would abort, as gtest permits one at a time.
        testing::internal::CaptureStdout();
        SGTMXMapInfo* info = read("unread.tmx", c.document);
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_NE(info, nullptr);
        // Passing over a feature has to be silent, so even a warning on standard output fails the
        // case.
        EXPECT_EQ(log, "");
        EXPECT_EQ(info->getOrientation(), c.orientation);
        ASSERT_EQ(info->getLayers()->count(), 1u);
        EXPECT_EQ(tilesOf(layerAt(info, 0)), c.tiles);
        ASSERT_EQ(info->getTilesets()->count(), 1u);
        auto* tileset = dynamic_cast<SGTMXTilesetInfo*>(info->getTilesets()->objectAtIndex(0));
        EXPECT_EQ(tileset->sourceImage, (m_folder / c.image).string());
    }
}

// The counterpart of the test above: the same attributes and elements with values that change
// nothing, or in places where they touch no layer. The tiles expected are kWords throughout, so
// the table has no column for them.
TEST_F(SGTMXMapInfoTest, SupportedLayoutsAndNeutralSettingsStillLoad)
{
    const std::string layer = layerElement("g", 3, 2, dataElement(kWords, Packing::Base64));
    const struct {
        const char* label;
        std::string document;
        int orientation;
    } cases[] = {
        {"hexagonal as drawn",
         "<map orientation=\"hexagonal\" width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"16\" "
         "staggeraxis=\"x\" staggerindex=\"odd\" hexsidelength=\"16\">" +
             std::string(kTileset) + layer + "</map>",
         SGTMXOrientationHex},
        {"finite map", mapDocument(std::string(kTileset) + layer).insert(57, " infinite=\"0\""), SGTMXOrientationOrtho},
        {"visible group with neutral settings",
         mapDocument(std::string(kTileset) + "<group name=\"on\" offsetx=\"0\" opacity=\"1\">" + layer + "</group>\n"),
         SGTMXOrientationOrtho},
        {"hidden group after the layer",
         mapDocument(std::string(kTileset) + layer + "<group name=\"off\" visible=\"0\"></group>\n"),
         SGTMXOrientationOrtho},
        {"zero tile offset and unit parallax",
         mapDocument("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"16\"><tileoffset x=\"0\" "
                     "y=\"0\"/><image source=\"ground.png\"/></tileset>\n" +
                     layerElement("g", 3, 2, dataElement(kWords, Packing::Base64), " parallaxx=\"1\"")),
         SGTMXOrientationOrtho},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SGTMXMapInfo* info = read("supported.tmx", c.document);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getOrientation(), c.orientation);
        ASSERT_EQ(info->getLayers()->count(), 1u);
        EXPECT_EQ(tilesOf(layerAt(info, 0)), kWords);
    }
}

// The budget is checked on the cell count in the layer's start tag, before data is decoded or
// memory for tiles is set aside. The refusal text shows which check stopped the map, as a null
// result alone would not.
TEST_F(SGTMXMapInfoTest, LayersBeyondTheCellBudgetAreRefusedBeforeTheirData)
{
    // One word of data stands for the whole layer: the size alone decides.
    const auto layerOf = [](const std::string& name, uint64_t width, uint64_t height) {
        return "<layer name=\"" + name + "\" width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(height) + "\"><data encoding=\"base64\">AAAAAA==</data></layer>\n";
    };
    // Held as a 64-bit value so that kMax + 1 and the sizes passed to layerOf cannot overflow.
    const uint64_t kMax = SGTMXMapInfo::kMaxMapCells;
    // 256 MiB is 268435456 bytes; divided by 288 bytes a cell that is 932067 cells, with 160 bytes
    // left over. The messages below spell this number out, so a change of the limit means changing
    // them too.
    EXPECT_EQ(kMax, 932067u);
    // The budget belongs to the map and not to a layer: 900 x 900 is 810000 cells and 400 x 400 is
    // 160000, each within it, but the sum of 970000 is not. The refusal then names the layer that
    // went over, "b".
    const struct {
        const char* label;
        std::string body;
        const char* log;
    } cases[] = {
        {"4096 x 4096", layerOf("big", 4096, 4096), "layer \"big\" of 4096 x 4096 cells takes the map beyond 932067"},
        {"one cell past the budget", layerOf("wide", kMax + 1, 1), "beyond 932067 cells (256 MiB at 288 bytes a cell)"},
        {"two layers together past it", layerOf("a", 900, 900) + layerOf("b", 400, 400), "layer \"b\" of 400 x 400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string document = mapDocument(std::string(kTileset) + c.body);
        EXPECT_EQ(read("budget.tmx", document), nullptr);
        const std::string refusal = refusalOf("budget.tmx", document);
        // The expected text is only a part of the message, so the search looks for it at any
        // position.
        EXPECT_NE(refusal.find(c.log), std::string::npos) << refusal;
    }
    // Exactly at the budget the size is accepted; the one word is then short.
    const std::string full = mapDocument(std::string(kTileset) + layerOf("full", kMax, 1));
    EXPECT_EQ(read("budget.tmx", full), nullptr);
    const std::string refusal = refusalOf("budget.tmx", full);
    // Being refused for the tile count proves that the size check let the layer through. An
    // off-by-one in the limit would produce the budget message here instead.
    EXPECT_NE(refusal.find("wrong number of tiles"), std::string::npos) << refusal;
}

// Sizes that are no number of cells or pixels are refused by name before any
// arithmetic on them: no width and an endless height make 0 x infinity.
TEST_F(SGTMXMapInfoTest, NonFiniteSizesAreRefusedByName)
{
    // The data is valid for 3 x 2 cells, so the sizes are the only thing left to refuse.
    const std::string data = dataElement(kWords, Packing::Base64);
    // Takes the size attributes as free text, because layerElement accepts integers and could not
    // express 1e999, nan or a missing width.
    const auto layerSized = [&data](const std::string& sizes) {
        return mapDocument(std::string(kTileset) + "<layer name=\"g\" " + sizes + ">" + data + "</layer>\n");
    };
    // 1e999 is beyond the range of a double and reads as infinity, and a missing width reads as 0.
    // Zero times infinity is not a number, and comparisons such as "greater than the limit" are
    // false for that, so a check on the product would let the layer pass. 1e30 is finite but fits
    // no integer type. The endless map is written out by hand since mapDocument takes integers.
    const struct {
        const char* label;
        std::string document;
        const char* log;
    } cases[] = {
        {"no width, endless height", layerSized("height=\"1e999\""), "layer \"g\" has an invalid size 0 x inf"},
        {"no width, height beyond any integer", layerSized("width=\"0\" height=\"1e30\""), "invalid size 0 x 1e+30"},
        {"width not a number", layerSized("width=\"nan\" height=\"2\""), "invalid size nan x 2"},
        {"endless map",
         "<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" width=\"inf\" height=\"2\" tilewidth=\"32\" "
         "tileheight=\"16\">\n" +
             std::string(kTileset) + layerElement("g", 3, 2, data) + "</map>\n",
         "the map's size inf x 2 (tiles of 32 x 16) is not finite"},
        {"endless tiles",
         mapDocument("<tileset firstgid=\"1\" name=\"t\" tilewidth=\"1e999\" tileheight=\"16\"/>\n" +
                     layerElement("g", 3, 2, data)),
         "tileset \"t\": tiles of inf x 16 are not finite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(read("endless.tmx", c.document), nullptr);
        const std::string refusal = refusalOf("endless.tmx", c.document);
        EXPECT_NE(refusal.find(c.log), std::string::npos) << refusal;
    }
}

// Following such references would let a file include itself without end, so the whole map is
// refused.
TEST_F(SGTMXMapInfoTest, ATilesetFileMayNotReferToAnotherOne)
{
    // Refers to itself directly, by the source attribute of its outermost element.
    write("loop/self.tsx", "<tileset firstgid=\"1\" source=\"self.tsx\"/>");
    // A proper tileset on the outside, with the reference hidden in a nested tileset element.
    write("loop/other.tsx",
          "<tileset name=\"x\" tilewidth=\"8\" tileheight=\"8\"><tileset source=\"self.tsx\"/></tileset>");
    for (const char* source : {"self.tsx", "other.tsx"}) {
        const std::string body = "<tileset firstgid=\"1\" source=\"" + std::string(source) + "\"/>\n" +
                                 layerElement("g", 3, 2, dataElement(kWords, Packing::Base64));
        EXPECT_EQ(read("loop/map.tmx", mapDocument(body)), nullptr) << source;
    }
}

// Elements that lack the parent they need are skipped, and the map still loads. They stand before
// the tileset and no object group exists, so there is nothing earlier they could be attached to by
// mistake.
TEST_F(SGTMXMapInfoTest, StrayElementsOutsideTheirParentsAreIgnored)
{
    // Tiles, images, objects and polygons with nothing to attach to.
    const std::string body = "<tile id=\"1\"><properties><property name=\"a\" value=\"b\"/></properties></tile>\n"
                             "<image source=\"x.png\"/>\n"
                             "<object name=\"lost\" x=\"1\" y=\"1\"><polygon points=\"1,1\"/>"
                             "<properties><property name=\"c\" value=\"d\"/></properties></object>\n" +
                             std::string(kTileset) + layerElement("g", 3, 2, dataElement(kWords, Packing::Base64));
    SGTMXMapInfo* info = read("stray.tmx", mapDocument(body));
    ASSERT_NE(info, nullptr);
    // The stray tile's property "a" must neither make an entry here, for lack of a first GID to
    // add to its id, nor slip into the map's own properties, checked last.
    EXPECT_EQ(info->getTileProperties()->count(), 0u);
    EXPECT_EQ(info->getObjectGroups()->count(), 0u);
    EXPECT_EQ(info->getProperties()->count(), 0u);
}

}  // namespace
