#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/SGGeometry.h"
#include "base/SGObject.h"
#include "support/SGSAXParser.h"
#include "tilemaps/SGTMXTypes.h"

namespace sg {

class SGArray;
class SGDictionary;
class SGTMXLayerInfo;
class SGTMXObjectGroup;
class SGTMXTilesetInfo;

// Everything a TMX map file (and the tileset files it references) says,
// read element by element through the SAX bridge. Nothing is drawn here.
//
// A map that cannot be used whole is refused (formatWithTMXFile answers
// null, silently): an unreadable or malformed file, an unreadable tileset
// file, tile data that are not base64, use an unknown compression, do not
// decode or do not hold exactly one word per cell, sizes that are not
// finite, or layers whose cells together exceed kMaxMapCells.
//
// Elements and attributes not read here (image layers, groups, animations,
// tile offsets, pixel offsets, tints, colour keys...) are passed over: the
// map is read as if they were absent.
//
// Memory: a cell costs its word (4 bytes) while read and drawn, plus, once
// it holds a tile, its quad in the atlas (96 bytes, up to a third more while
// the atlas grows by thirds: 128), the same again in the GL buffer (128), its
// atlas index (4), and the reader's text and decoded copies on the way
// (about 20): 288 bytes at worst, close to the 275 measured for a full
// 4096 x 4096 layer. Within a 256 MiB budget a map holds at most 932,067
// cells over all its layers (a 965 x 965 layer).
class SGTMXMapInfo : public SGObject, public SGSAXDelegator {
public:
    static constexpr uint64_t kMapMemoryBudget = 256ull * 1024 * 1024;
    static constexpr uint64_t kWorstBytesPerCell = 288;
    static constexpr uint64_t kMaxMapCells = kMapMemoryBudget / kWorstBytesPerCell;

    SGTMXMapInfo();
    ~SGTMXMapInfo() override;

    // Reads the map file; an autoreleased description, or null.
    static SGTMXMapInfo* formatWithTMXFile(const char* tmxFile);

    // Either argument may be null.
    bool internalInit(const char* tmxFileName, const char* resourcePath);
    // Reads one XML file (the map or a tileset) into this description.
    bool parseXMLFile(const char* xmlFilename);

    virtual int getOrientation();
    virtual void setOrientation(int orientation);
    virtual SGSize getMapSize();
    virtual void setMapSize(SGSize mapSize);
    virtual SGSize getTileSize();
    virtual void setTileSize(SGSize tileSize);
    virtual SGArray* getLayers();
    virtual void setLayers(SGArray* layers);
    virtual SGArray* getTilesets();
    virtual void setTilesets(SGArray* tilesets);
    virtual SGArray* getObjectGroups();
    virtual void setObjectGroups(SGArray* objectGroups);
    virtual int getParentElement();
    virtual void setParentElement(int element);
    virtual uint32_t getParentGID();
    virtual void setParentGID(uint32_t gid);
    virtual int getLayerAttribs();
    virtual void setLayerAttribs(int attribs);
    virtual bool getStoringCharacters();
    virtual void setStoringCharacters(bool storingCharacters);
    virtual SGDictionary* getProperties();
    virtual void setProperties(SGDictionary* properties);

    void startElement(void* ctx, const char* name, const char** atts) override;
    void endElement(void* ctx, const char* name) override;
    void textHandler(void* ctx, const char* ch, int len) override;

    // Integer GID -> dictionary of that tile's properties.
    SGDictionary* getTileProperties() { return m_pTileProperties; }
    void setCurrentString(const std::string& currentString) { m_sCurrentString = currentString; }
    const std::string& getCurrentString() const { return m_sCurrentString; }
    void setTMXFileName(const std::string& fileName) { m_sTMXFileName = fileName; }
    const std::string& getTMXFileName() const { return m_sTMXFileName; }

    // False once something was read that makes the map unusable.
    bool isUsable() const { return !m_bDamaged; }
    // Why the map is unusable, one reason a line; empty while usable.
    const std::string& getRefusal() const { return m_sRefusal; }

private:
    using Attributes = std::map<std::string, std::string>;

    void startMap(const Attributes& attributes);
    void startTileset(const Attributes& attributes);
    void startTile(const Attributes& attributes);
    void startLayer(const Attributes& attributes);
    void startObjectGroup(const Attributes& attributes);
    void startImage(const Attributes& attributes);
    void startData(const Attributes& attributes);
    void startObject(const Attributes& attributes);
    void startProperty(const Attributes& attributes);
    void startPolygon(const Attributes& attributes);
    bool inside(const char* element) const;
    void endData();
    void endLayer();

    // A name the map gives relative to itself (tileset files, images):
    // placed in the map file's folder, or else in the resource folder.
    std::string besideMap(const std::string& name) const;
    SGTMXLayerInfo* lastLayer() const;
    SGTMXTilesetInfo* lastTileset() const;
    SGTMXObjectGroup* lastObjectGroup() const;
    SGDictionary* lastObject() const;
    void refuse(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int m_nOrientation;
    SGSize m_tMapSize;
    SGSize m_tTileSize;
    SGArray* m_pLayers;
    SGArray* m_pTilesets;
    SGArray* m_pObjectGroups;
    int m_nParentElement;
    uint32_t m_uParentGID;
    int m_nLayerAttribs;
    bool m_bStoringCharacters;
    SGDictionary* m_pProperties;
    std::string m_sTMXFileName;
    std::string m_sResources;
    std::string m_sCurrentString;
    SGDictionary* m_pTileProperties;
    uint32_t m_uCurrentFirstGID;

    // Tileset files being read inside the map; a tileset file may not
    // reference another one.
    int m_nTilesetFileDepth;
    bool m_bDamaged;
    std::string m_sRefusal;

    // Names of the elements open around the one being read.
    std::vector<std::string> m_openElements;
    // Cells of every layer read so far.
    uint64_t m_uMapCells = 0;
};

}  // namespace sg
