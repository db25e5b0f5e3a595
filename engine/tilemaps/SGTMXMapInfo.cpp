/*
 * Reads a tile map from XML into layers, tilesets, object groups and property dictionaries. The
 * SAX parser calls startElement, textHandler and endElement, which file each element under the
 * most recently added layer, tileset or object group, so the order of elements in the file
 * matters. m_nParentElement says where the next property goes, and m_openElements holds the path
 * of open elements. A problem found on the way is recorded by refuse and parsing goes on;
 * formatWithTMXFile then gives no map at all. An external tileset file is parsed by the same
 * object in the middle of the map, and so shares all this state.
 */
#include "tilemaps/SGTMXMapInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "base/SGArray.h"
#include "base/SGDictionary.h"
#include "base/SGString.h"
#include "support/SGBase64.h"
#include "support/SGFileUtils.h"
#include "support/ZipUtils.h"
#include "tilemaps/SGTMXLayerInfo.h"
#include "tilemaps/SGTMXObjectGroup.h"
#include "tilemaps/SGTMXTilesetInfo.h"

namespace sg {

namespace {

// A missing attribute reads like an empty one. The empty string is static so that the returned
// reference outlives the call; a found value lives only as long as the attribute map.
const std::string& attribute(const std::map<std::string, std::string>& attributes, const char* name)
{
    static const std::string empty;
    const auto found = attributes.find(name);
    return found == attributes.end() ? empty : found->second;
}

// Missing or non-numeric text gives 0, and trailing text is ignored: "12px" reads as 12.
int intAttribute(const std::map<std::string, std::string>& attributes, const char* name)
{
    return std::atoi(attribute(attributes, name).c_str());
}

// Text such as "inf" or "nan" is accepted by atof, so callers that need a finite number check the
// result themselves.
float floatAttribute(const std::map<std::string, std::string>& attributes, const char* name)
{
    return static_cast<float>(std::atof(attribute(attributes, name).c_str()));
}

// Integer part, kept inside the int range so that odd numbers in a file
// cannot make the conversion undefined.
int integerPart(double value)
{
    // Tested first because NaN fails both comparisons below and would reach the cast.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Keeps the trailing slash so that a name can be appended directly: "maps/a/level.tmx" gives
// "maps/a/", while "level.tmx" gives an empty string.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

template <typename T>
void replaceRetained(T*& field, T* value)
{
    // The new object is retained before the old one is released: when both are the same object
    // with a count of 1, the other order would destroy it.
    if (value != nullptr) {
        value->retain();
    }
    if (field != nullptr) {
        field->release();
    }
    field = value;
}

// Takes over a freshly made object (count 1) in place of the old one.
template <typename T>
void adoptFresh(T*& field, T* fresh)
{
    // No retain here: the count that came with new passes to the field. A null fresh object simply
    // releases and clears the field.
    if (field != nullptr) {
        field->release();
    }
    field = fresh;
}

}  // namespace

SGTMXMapInfo::SGTMXMapInfo()
    // Set here so that a description read from a file without a known
    // orientation still holds a defined one.
    : m_nOrientation(SGTMXOrientationOrtho),
      m_pLayers(nullptr),
      m_pTilesets(nullptr),
      m_pObjectGroups(nullptr),
      m_nParentElement(TMXPropertyNone),
      m_uParentGID(0),
      m_nLayerAttribs(TMXLayerAttribNone),
      m_bStoringCharacters(false),
      m_pProperties(nullptr),
      m_pTileProperties(nullptr),
      m_uCurrentFirstGID(0),
      m_nTilesetFileDepth(0),
      m_bDamaged(false)
{
}

SGTMXMapInfo::~SGTMXMapInfo()
{
    // The casts give the template its type, which a bare nullptr cannot.
    adoptFresh(m_pTilesets, static_cast<SGArray*>(nullptr));
    adoptFresh(m_pLayers, static_cast<SGArray*>(nullptr));
    adoptFresh(m_pProperties, static_cast<SGDictionary*>(nullptr));
    adoptFresh(m_pObjectGroups, static_cast<SGArray*>(nullptr));
    adoptFresh(m_pTileProperties, static_cast<SGDictionary*>(nullptr));
}

// Returns an autoreleased description, so a caller that keeps it must retain it. Null means an
// empty name, a failed parse or at least one refusal; the text of the refusals goes away with the
// object.
SGTMXMapInfo* SGTMXMapInfo::formatWithTMXFile(const char* tmxFile)
{
    if (tmxFile == nullptr || tmxFile[0] == '\0') {
        return nullptr;
    }
    auto* info = new SGTMXMapInfo();
    info->internalInit(tmxFile, nullptr);
    if (!info->parseXMLFile(info->m_sTMXFileName.c_str()) || info->m_bDamaged) {
        info->release();
        return nullptr;
    }
    info->autorelease();
    return info;
}

// Must run before parsing, because the start handlers add to these containers without testing them
// for null. Running it again drops the earlier containers and clears the parse state, the refusals
// and the count of cells.
bool SGTMXMapInfo::internalInit(const char* tmxFileName, const char* resourcePath)
{
    adoptFresh(m_pTilesets, new SGArray());
    adoptFresh(m_pLayers, new SGArray());
    if (tmxFileName != nullptr) {
        m_sTMXFileName = SGFileUtils::sharedFileUtils()->fullPathForFilename(tmxFileName);
    }
    if (resourcePath != nullptr) {
        m_sResources = resourcePath;
    }
    adoptFresh(m_pObjectGroups, new SGArray(4));
    adoptFresh(m_pProperties, new SGDictionary());
    adoptFresh(m_pTileProperties, new SGDictionary());
    m_sCurrentString.clear();
    m_bStoringCharacters = false;
    m_nLayerAttribs = TMXLayerAttribNone;
    m_nParentElement = TMXPropertyNone;
    m_uCurrentFirstGID = 0;
    m_nTilesetFileDepth = 0;
    m_bDamaged = false;
    m_sRefusal.clear();
    m_openElements.clear();
    m_uMapCells = 0;
    return true;
}

// Runs once for the map and again, nested, for each external tileset file. Every call has its own
// parser but the same delegator, so the events of both files reach this object. True means only
// that the XML was read; refusals are in m_bDamaged.
bool SGTMXMapInfo::parseXMLFile(const char* xmlFilename)
{
    if (xmlFilename == nullptr) {
        return false;
    }
    SGSAXParser parser;
    if (!parser.init("UTF-8")) {
        return false;
    }
    parser.setDelegator(this);
    const std::string fullPath = SGFileUtils::sharedFileUtils()->fullPathForFilename(xmlFilename);
    return parser.parse(fullPath.c_str());
}

int SGTMXMapInfo::getOrientation() { return m_nOrientation; }
void SGTMXMapInfo::setOrientation(int orientation) { m_nOrientation = orientation; }
SGSize SGTMXMapInfo::getMapSize() { return m_tMapSize; }
void SGTMXMapInfo::setMapSize(SGSize mapSize) { m_tMapSize = mapSize; }
SGSize SGTMXMapInfo::getTileSize() { return m_tTileSize; }
void SGTMXMapInfo::setTileSize(SGSize tileSize) { m_tTileSize = tileSize; }
// The getters of counted objects lend the held pointer without an extra count; the matching
// setters retain what they are given.
SGArray* SGTMXMapInfo::getLayers() { return m_pLayers; }
void SGTMXMapInfo::setLayers(SGArray* layers) { replaceRetained(m_pLayers, layers); }
SGArray* SGTMXMapInfo::getTilesets() { return m_pTilesets; }
void SGTMXMapInfo::setTilesets(SGArray* tilesets) { replaceRetained(m_pTilesets, tilesets); }
SGArray* SGTMXMapInfo::getObjectGroups() { return m_pObjectGroups; }
void SGTMXMapInfo::setObjectGroups(SGArray* objectGroups) { replaceRetained(m_pObjectGroups, objectGroups); }
int SGTMXMapInfo::getParentElement() { return m_nParentElement; }
void SGTMXMapInfo::setParentElement(int element) { m_nParentElement = element; }
uint32_t SGTMXMapInfo::getParentGID() { return m_uParentGID; }
void SGTMXMapInfo::setParentGID(uint32_t gid) { m_uParentGID = gid; }
int SGTMXMapInfo::getLayerAttribs() { return m_nLayerAttribs; }
void SGTMXMapInfo::setLayerAttribs(int attribs) { m_nLayerAttribs = attribs; }
bool SGTMXMapInfo::getStoringCharacters() { return m_bStoringCharacters; }
void SGTMXMapInfo::setStoringCharacters(bool storingCharacters) { m_bStoringCharacters = storingCharacters; }
SGDictionary* SGTMXMapInfo::getProperties() { return m_pProperties; }
void SGTMXMapInfo::setProperties(SGDictionary* properties) { replaceRetained(m_pProperties, properties); }

// Records a reason and marks the whole description as damaged, without stopping the parser.
// Callers therefore have to return by themselves where going on makes no sense. A reason longer
// than 511 characters is cut.
void SGTMXMapInfo::refuse(const char* format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    // Kept, not logged: the reader reports nothing; one reason a line.
    if (!m_sRefusal.empty()) {
        m_sRefusal += '\n';
    }
    m_sRefusal += message;
    m_bDamaged = true;
}

// Resolves a name found in the file against the map's folder: with the map at "maps/level.tmx",
// "tiles.png" becomes "maps/tiles.png". The resource folder counts only when the map's own path
// has no folder.
std::string SGTMXMapInfo::besideMap(const std::string& name) const
{
    const std::string folder = folderOf(m_sTMXFileName);
    if (!folder.empty()) {
        return folder + name;
    }
    // Without a resource folder the name stays relative: a leading '/' would
    // send it to the root of the file system.
    return m_sResources.empty() ? name : m_sResources + "/" + name;
}

// Nested elements carry no reference to their owner, so the layer added last stands for the one
// being read. The functions below do the same for tilesets, object groups and objects.
SGTMXLayerInfo* SGTMXMapInfo::lastLayer() const
{
    return m_pLayers != nullptr ? dynamic_cast<SGTMXLayerInfo*>(m_pLayers->lastObject()) : nullptr;
}

SGTMXTilesetInfo* SGTMXMapInfo::lastTileset() const
{
    return m_pTilesets != nullptr ? dynamic_cast<SGTMXTilesetInfo*>(m_pTilesets->lastObject()) : nullptr;
}

SGTMXObjectGroup* SGTMXMapInfo::lastObjectGroup() const
{
    return m_pObjectGroups != nullptr ? dynamic_cast<SGTMXObjectGroup*>(m_pObjectGroups->lastObject()) : nullptr;
}

// The object added last to the last group; null when there is no group or the group has no object
// array.
SGDictionary* SGTMXMapInfo::lastObject() const
{
    SGTMXObjectGroup* group = lastObjectGroup();
    if (group == nullptr || group->getObjects() == nullptr) {
        return nullptr;
    }
    return dynamic_cast<SGDictionary*>(group->getObjects()->lastObject());
}

void SGTMXMapInfo::startElement(void*, const char* name, const char** atts)
{
    if (name == nullptr) {
        return;
    }
    Attributes attributes;
    // The parser passes names and values in turn, ended by a null name.
    for (const char** a = atts; a != nullptr && a[0] != nullptr && a[1] != nullptr; a += 2) {
        attributes.emplace(a[0], a[1]);  // a repeated name keeps its first value
    }
    const std::string element(name);
    // Pushed before the handlers run, since inside() expects the started element on top and its
    // parent just below.
    m_openElements.push_back(element);
    if (element == "map") {
        startMap(attributes);
    } else if (element == "tileset") {
        startTileset(attributes);
    } else if (element == "tile") {
        startTile(attributes);
    } else if (element == "layer") {
        startLayer(attributes);
    } else if (element == "objectgroup") {
        startObjectGroup(attributes);
    } else if (element == "image") {
        startImage(attributes);
    } else if (element == "data") {
        startData(attributes);
    } else if (element == "object") {
        startObject(attributes);
    } else if (element == "property") {
        startProperty(attributes);
    } else if (element == "polygon") {
        startPolygon(attributes);
    }
    // "polyline" and everything else: nothing to keep.
}

// Tests the direct parent only. With map, tileset, tile and image open, the parent of the image is
// "tile", so inside("tileset") is false.
bool SGTMXMapInfo::inside(const char* element) const
{
    // The last entry is the element being started itself.
    return m_openElements.size() >= 2 && m_openElements[m_openElements.size() - 2] == element;
}

void SGTMXMapInfo::startMap(const Attributes& attributes)
{
    const std::string& orientation = attribute(attributes, "orientation");
    if (orientation == "orthogonal") {
        m_nOrientation = SGTMXOrientationOrtho;
    } else if (orientation == "isometric") {
        m_nOrientation = SGTMXOrientationIso;
    } else if (orientation == "hexagonal") {
        m_nOrientation = SGTMXOrientationHex;
    }
    // Any other orientation leaves the one held (orthogonal from the start).
    m_tMapSize = SGSize(floatAttribute(attributes, "width"), floatAttribute(attributes, "height"));
    m_tTileSize = SGSize(floatAttribute(attributes, "tilewidth"), floatAttribute(attributes, "tileheight"));
    m_nParentElement = TMXPropertyMap;
    // One refusal is enough, as its message shows all four numbers. Later steps multiply these
    // sizes and would spread an infinity or NaN.
    for (const float side : {m_tMapSize.width, m_tMapSize.height, m_tTileSize.width, m_tTileSize.height}) {
        if (!std::isfinite(side)) {
            refuse("the map's size %g x %g (tiles of %g x %g) is not finite", m_tMapSize.width, m_tMapSize.height,
                   m_tTileSize.width, m_tTileSize.height);
            break;
        }
    }
}

// Handles two forms. With a source, the tileset is in a file of its own, which is parsed here and
// now, and its tileset element comes back to this method without a source. Otherwise the element
// describes the tileset itself.
void SGTMXMapInfo::startTileset(const Attributes& attributes)
{
    const std::string& source = attribute(attributes, "source");
    if (!source.empty()) {
        // Only one level of nesting is followed, so files that refer to each other cannot recurse
        // without end.
        if (m_nTilesetFileDepth > 0) {
            refuse("tileset file refers to another tileset file %s", source.c_str());
            return;
        }
        const std::string fullPath = SGFileUtils::sharedFileUtils()->fullPathForFilename(besideMap(source));
        // The first GID is known only to the map, so it is left here for the tileset element
        // inside the external file. It must be set before the nested parse starts.
        m_uCurrentFirstGID = static_cast<uint32_t>(intAttribute(attributes, "firstgid"));
        ++m_nTilesetFileDepth;
        const bool read = parseXMLFile(fullPath.c_str());
        --m_nTilesetFileDepth;
        // A file without its own tileset element leaves the GID unused.
        m_uCurrentFirstGID = 0;
        if (!read) {
            refuse("cannot read tileset file %s", fullPath.c_str());
        }
        return;
    }
    auto* tileset = new SGTMXTilesetInfo();
    tileset->name = attribute(attributes, "name");
    if (m_uCurrentFirstGID != 0) {
        tileset->firstGid = m_uCurrentFirstGID;
        // Used up by the first tileset element; another one in the same file reads its own
        // firstgid.
        m_uCurrentFirstGID = 0;
    } else {
        tileset->firstGid = static_cast<uint32_t>(intAttribute(attributes, "firstgid"));
    }
    tileset->spacing = static_cast<uint32_t>(intAttribute(attributes, "spacing"));
    tileset->margin = static_cast<uint32_t>(intAttribute(attributes, "margin"));
    tileset->tileSize = SGSize(floatAttribute(attributes, "tilewidth"), floatAttribute(attributes, "tileheight"));
    if (!std::isfinite(tileset->tileSize.width) || !std::isfinite(tileset->tileSize.height)) {
        refuse("tileset \"%s\": tiles of %g x %g are not finite", tileset->name.c_str(), tileset->tileSize.width,
               tileset->tileSize.height);
    }
    m_pTilesets->addObject(tileset);
    tileset->release();
}

void SGTMXMapInfo::startTile(const Attributes& attributes)
{
    SGTMXTilesetInfo* tileset = lastTileset();
    if (tileset == nullptr) {
        // Tiles listed as elements of layer data, or a tile before any
        // tileset: no GID to file properties under, and its properties
        // belong to nothing else either.
        m_nParentElement = TMXPropertyNone;
        return;
    }
    // Tile ids count from 0 within their tileset, GIDs across the map: id 4 in a tileset with a
    // first GID of 101 is GID 105.
    m_uParentGID = tileset->firstGid + static_cast<uint32_t>(intAttribute(attributes, "id"));
    auto* properties = new SGDictionary();
    // Stored even if the tile turns out to have no properties. startProperty looks the dictionary
    // up again through m_uParentGID.
    m_pTileProperties->setObject(properties, static_cast<int>(m_uParentGID));
    properties->release();
    m_nParentElement = TMXPropertyTile;
}

// Adds the layer before its size is checked, so that a refused layer is still the one that the
// data and properties after it find. Its tiles arrive later, in endData.
void SGTMXMapInfo::startLayer(const Attributes& attributes)
{
    auto* layer = new SGTMXLayerInfo();
    layer->name = attribute(attributes, "name");
    layer->layerSize = SGSize(floatAttribute(attributes, "width"), floatAttribute(attributes, "height"));
    layer->visible = attribute(attributes, "visible") != "0";
    const std::string& opacity = attribute(attributes, "opacity");
    if (opacity.empty()) {
        layer->opacity = 255;
    } else {
        // Kept in 8 bits as given: an opacity of 2 becomes 254.
        const int scaled = integerPart(std::atof(opacity.c_str()) * 255.0);
        layer->opacity = static_cast<uint8_t>(static_cast<unsigned int>(scaled));
    }
    layer->offset = SGPoint(floatAttribute(attributes, "x"), floatAttribute(attributes, "y"));
    m_pLayers->addObject(layer);
    // The pointer stays usable below because m_pLayers holds the layer.
    layer->release();
    m_nParentElement = TMXPropertyLayer;
    // Every layer says for itself how its data are encoded.
    m_nLayerAttribs = TMXLayerAttribNone;

    // Each side a whole number of cells that cells are counted in: a side of
    // 0 must not let the other be infinite or beyond any integer (0 x
    // infinity is not a number of cells, and 0 cells pass the budget below).
    const auto wholeSide = [](float side) {
        // Compared as double because a float cannot hold 2147483647 and would round it up to
        // 2147483648. A side of 0 passes; -1, 2.5 and NaN do not.
        return std::isfinite(side) && side >= 0.0f && side == std::floor(side) &&
               static_cast<double>(side) <= static_cast<double>(std::numeric_limits<int32_t>::max());
    };
    if (!wholeSide(layer->layerSize.width) || !wholeSide(layer->layerSize.height)) {
        refuse("layer \"%s\" has an invalid size %g x %g", layer->name.c_str(), layer->layerSize.width,
               layer->layerSize.height);
        return;
    }
    // Multiplied as double, since two sides that each fit in 32 bits can have a product that does
    // not.
    const double cells = static_cast<double>(layer->layerSize.width) * layer->layerSize.height;
    // Checked before the data are read, so that a few bytes of compressed
    // text cannot ask for gigabytes.
    if (cells > static_cast<double>(kMaxMapCells - m_uMapCells)) {
        refuse("layer \"%s\" of %g x %g cells takes the map beyond %llu cells (%llu MiB at %llu bytes a cell)",
               layer->name.c_str(), layer->layerSize.width, layer->layerSize.height,
               static_cast<unsigned long long>(kMaxMapCells),
               static_cast<unsigned long long>(kMapMemoryBudget / (1024 * 1024)),
               static_cast<unsigned long long>(kWorstBytesPerCell));
        // The budget counts as spent, so each later layer that has cells is refused too.
        m_uMapCells = kMaxMapCells;
        return;
    }
    // The sum covers all layers of the map and cannot pass kMaxMapCells, which keeps the
    // subtraction in the test above from wrapping below zero.
    m_uMapCells += static_cast<uint64_t>(cells);
}

void SGTMXMapInfo::startObjectGroup(const Attributes& attributes)
{
    auto* group = new SGTMXObjectGroup();
    group->setGroupName(attribute(attributes, "name"));
    // The file gives the offset in tiles, and it is stored multiplied by the tile size: x = 2 with
    // tiles 32 wide becomes 64. This needs the map element to have been read first.
    group->setPositionOffset(SGPoint(floatAttribute(attributes, "x") * m_tTileSize.width,
                                     floatAttribute(attributes, "y") * m_tTileSize.height));
    m_pObjectGroups->addObject(group);
    group->release();
    m_nParentElement = TMXPropertyObjectGroup;
}

void SGTMXMapInfo::startImage(const Attributes& attributes)
{
    // Only a tileset's own image is its image: the image of an image layer
    // or of a single tile (both ignored) must not replace it.
    if (!inside("tileset")) {
        return;
    }
    SGTMXTilesetInfo* tileset = lastTileset();
    if (tileset == nullptr) {
        return;
    }
    // An external tileset's image is thus found beside the map, not beside
    // the tileset file.
    tileset->sourceImage = besideMap(attribute(attributes, "source"));
}

void SGTMXMapInfo::startData(const Attributes& attributes)
{
    SGTMXLayerInfo* layer = lastLayer();
    const char* layerName = layer != nullptr ? layer->name.c_str() : "";
    // Each data element starts afresh: flags of an earlier layer must not
    // make this one be inflated.
    m_nLayerAttribs = TMXLayerAttribNone;
    m_sCurrentString.clear();
    if (layer == nullptr) {
        refuse("tile data outside a layer");
        return;
    }
    const std::string& encoding = attribute(attributes, "encoding");
    // On this refusal the base64 flag stays clear and no text is collected, so endData returns at
    // once.
    if (encoding != "base64") {
        refuse("layer \"%s\": tile data encoded as \"%s\" are not supported (base64 only)", layerName,
               encoding.empty() ? "xml" : encoding.c_str());
        return;
    }
    m_nLayerAttribs |= TMXLayerAttribBase64;
    // From here textHandler collects characters, until endData switches it off.
    m_bStoringCharacters = true;
    const std::string& compression = attribute(attributes, "compression");
    if (compression == "gzip") {
        m_nLayerAttribs |= TMXLayerAttribGzip;
    } else if (compression == "zlib") {
        m_nLayerAttribs |= TMXLayerAttribZlib;
    } else if (!compression.empty()) {
        refuse("layer \"%s\": unknown compression \"%s\"", layerName, compression.c_str());
    }
}

// Stores the object as a dictionary of texts in the current group. The position is converted to
// the engine's upward y axis, while the other values are kept as written, with an empty text for a
// missing one.
void SGTMXMapInfo::startObject(const Attributes& attributes)
{
    SGTMXObjectGroup* group = lastObjectGroup();
    if (group == nullptr || group->getObjects() == nullptr) {
        m_nParentElement = TMXPropertyNone;
        return;
    }
    auto* object = new SGDictionary();
    for (const char* key : {"name", "type", "width", "height", "gid"}) {
        auto* value = new SGString(attribute(attributes, key));
        object->setObject(value, key);
        value->release();
    }
    const SGPoint offset = group->getPositionOffset();
    // Added as long long because the sum of two int values may not fit in an int.
    const long long x = static_cast<long long>(intAttribute(attributes, "x")) + integerPart(offset.x);
    // The file counts y from the top of the map to the object's top edge; the
    // engine counts from the bottom of the map to the object's bottom edge.
    const int mapHeight = integerPart(static_cast<double>(m_tMapSize.height * m_tTileSize.height));
    // For a map 10 tiles high with tiles of 32, an object at y = 64 with height 32 and no group
    // offset gets 320 - 64 - 32 = 224.
    const long long y = static_cast<long long>(mapHeight) -
                        (static_cast<long long>(intAttribute(attributes, "y")) + integerPart(offset.y)) -
                        intAttribute(attributes, "height");
    auto* xText = SGString::createWithFormat("%lld", x);
    auto* yText = SGString::createWithFormat("%lld", y);
    object->setObject(xText, "x");
    object->setObject(yText, "y");
    group->getObjects()->addObject(object);
    object->release();
    m_nParentElement = TMXPropertyObject;
}

// Chooses the dictionary by the element that last set m_nParentElement. A property that has no
// owner there is dropped without a refusal.
void SGTMXMapInfo::startProperty(const Attributes& attributes)
{
    SGDictionary* target = nullptr;
    switch (m_nParentElement) {
    case TMXPropertyMap:
        target = m_pProperties;
        break;
    case TMXPropertyLayer:
        target = lastLayer() != nullptr ? lastLayer()->getProperties() : nullptr;
        break;
    case TMXPropertyObjectGroup:
        target = lastObjectGroup() != nullptr ? lastObjectGroup()->getProperties() : nullptr;
        break;
    case TMXPropertyObject:
        target = lastObject();
        break;
    case TMXPropertyTile:
        target = dynamic_cast<SGDictionary*>(m_pTileProperties->objectForKey(static_cast<int>(m_uParentGID)));
        break;
    default:
        break;
    }
    if (target == nullptr) {
        return;
    }
    auto* value = new SGString(attribute(attributes, "value"));
    target->setObject(value, attribute(attributes, "name"));
    value->release();
}

// Splits text such as "0,0 32,16" at spaces into points and each point at its comma, and stores
// the list in the object read last. Without an object the polygon is ignored.
void SGTMXMapInfo::startPolygon(const Attributes& attributes)
{
    SGTMXObjectGroup* group = lastObjectGroup();
    SGDictionary* object = lastObject();
    if (group == nullptr || object == nullptr) {
        return;
    }
    const SGPoint offset = group->getPositionOffset();
    auto* points = new SGArray();
    const std::string& text = attribute(attributes, "points");
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string pair = text.substr(start, end - start);
        // At the last pair end is the text's size, so start moves past it and the loop ends. Empty
        // text takes one pass and adds no point.
        start = end + 1;
        if (pair.empty()) {
            continue;
        }
        auto* point = new SGDictionary();
        const size_t comma = pair.find(',');
        // Without a comma the whole pair is the x text, and the point gets no "y" entry.
        const std::string xText = pair.substr(0, comma);
        if (!xText.empty()) {
            const long long x = static_cast<long long>(std::atoi(xText.c_str())) + integerPart(offset.x);
            point->setObject(SGString::createWithFormat("%lld", x), "x");
        }
        if (comma != std::string::npos && comma + 1 < pair.size()) {
            const long long y = static_cast<long long>(std::atoi(pair.c_str() + comma + 1)) + integerPart(offset.y);
            point->setObject(SGString::createWithFormat("%lld", y), "y");
        }
        points->addObject(point);
        point->release();
    }
    object->setObject(points, "points");
    points->release();
}

void SGTMXMapInfo::endElement(void*, const char* name)
{
    if (name == nullptr) {
        return;
    }
    const std::string element(name);
    // Popped for every element, known or not, to match the push in startElement.
    if (!m_openElements.empty()) {
        m_openElements.pop_back();
    }
    if (element == "data") {
        endData();
    } else if (element == "layer") {
        endLayer();
        m_nParentElement = TMXPropertyNone;
    } else if (element == "map" || element == "objectgroup" || element == "object") {
        m_nParentElement = TMXPropertyNone;
    }
}

// Turns the collected text into the layer's tile array: base64, then inflation if a compression
// was named, then the length check, then words. The layer gets the array only once all of this has
// succeeded.
void SGTMXMapInfo::endData()
{
    if ((m_nLayerAttribs & TMXLayerAttribBase64) == 0) {
        return;
    }
    m_bStoringCharacters = false;
    SGTMXLayerInfo* layer = lastLayer();
    // Swapped out rather than copied, so the member is empty again and the text is freed on every
    // way out.
    std::string text;
    text.swap(m_sCurrentString);
    // Also keeps a layer whose size was refused from being decoded; the casts and products below
    // rely on sides that passed startLayer's checks.
    if (layer == nullptr || m_bDamaged) {
        return;
    }

    unsigned char* decodedRaw = nullptr;
    const int decodedLength = base64Decode(reinterpret_cast<const unsigned char*>(text.data()),
                                           static_cast<unsigned int>(text.size()), &decodedRaw);
    // Owned at once, so that each early return below frees the buffer.
    std::unique_ptr<unsigned char[]> bytes(decodedRaw);
    unsigned int length = decodedLength > 0 ? static_cast<unsigned int>(decodedLength) : 0;
    if (!bytes) {
        refuse("layer \"%s\": tile data are not base64", layer->name.c_str());
        return;
    }

    const auto cells = static_cast<size_t>(layer->layerSize.width) * static_cast<size_t>(layer->layerSize.height);
    if ((m_nLayerAttribs & (TMXLayerAttribGzip | TMXLayerAttribZlib)) != 0) {
        unsigned char* inflatedRaw = nullptr;
        unsigned int inflatedLength = 0;
        // The expected size, 4 bytes a cell, goes along as a hint; the true length comes back in
        // inflatedLength and is checked below.
        const int status = ZipUtils::sgInflateMemoryWithHint(bytes.get(), length, &inflatedRaw, &inflatedLength,
                                                             static_cast<unsigned int>(cells * 4));
        std::unique_ptr<unsigned char[]> inflated(inflatedRaw);
        if (status != 0 || !inflated) {
            refuse("layer \"%s\": tile data cannot be inflated (zlib status %d)", layer->name.c_str(), status);
            return;
        }
        // The compressed bytes are freed here; from now on both encodings take the same path.
        bytes = std::move(inflated);
        length = inflatedLength;
    }

    // Must match exactly, since the loop below reads 4 bytes for every cell: a layer of 10 x 10
    // needs 400 bytes.
    if (length != cells * 4) {
        refuse("layer \"%s\" has the wrong number of tiles: %u bytes of data for %zu tiles", layer->name.c_str(),
               length, cells);
        return;
    }
    // At least one word, so that a layer of 0 cells also gets an array; endLayer takes a null
    // pointer to mean that no data came.
    auto tiles = std::make_unique<uint32_t[]>(cells > 0 ? cells : 1);
    for (size_t i = 0; i < cells; ++i) {
        const unsigned char* word = bytes.get() + i * 4;
        // Built byte by byte, lowest first, so the result does not depend on the machine's byte
        // order: 05 00 00 80 gives 0x80000005.
        tiles[i] = static_cast<uint32_t>(word[0]) | (static_cast<uint32_t>(word[1]) << 8) |
                   (static_cast<uint32_t>(word[2]) << 16) | (static_cast<uint32_t>(word[3]) << 24);
    }
    layer->adoptTiles(tiles.release());
}

// Catches a layer that closes without having received any tiles. After an earlier refusal it stays
// silent, because the tiles may be missing for that reason.
void SGTMXMapInfo::endLayer()
{
    SGTMXLayerInfo* layer = lastLayer();
    if (layer != nullptr && layer->tiles == nullptr && !m_bDamaged) {
        refuse("layer \"%s\" has the wrong number of tiles: it has no tile data", layer->name.c_str());
    }
}

// The parser may deliver the text of one element in several pieces, so each is appended. The text
// is not null-terminated, hence the explicit length.
void SGTMXMapInfo::textHandler(void*, const char* ch, int len)
{
    if (m_bStoringCharacters && ch != nullptr && len > 0) {
        m_sCurrentString.append(ch, static_cast<size_t>(len));
    }
}

}  // namespace sg
