// Writes the seed corpora: small valid files of every kind the harnesses
// read. Run once from the source tree (`make fuzz-seeds`); the output is
// committed, and files that found faults are added beside these by hand.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "db/sqlite/CppSQLite3.h"
#include "render/SGProgramBinaryStore.h"
#include "support/SGTestEncoding.h"
#include "support/SGTestImages.h"

namespace fs = std::filesystem;
using sgtest::Bytes;

namespace {

// Set once by main before a writer runs; put() resolves corpus names against it.
fs::path g_root;

// Creates the corpus folder on demand and truncates a seed of the same name, so a second run
// replaces files instead of adding to them. The stream is a temporary, so the file is closed when
// the statement ends.
void put(const std::string& corpus, const std::string& name, const Bytes& bytes)
{
    const fs::path folder = g_root / corpus;
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes the characters alone, with no terminating zero and no newline translation.
void putText(const std::string& corpus, const std::string& name, const std::string& text)
{
    put(corpus, name, Bytes(text.begin(), text.end()));
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Lowest byte first: 52 in 4 bytes is 34 00 00 00. With fewer than 4 bytes the high part is
// dropped, and more than 4 would shift past the width of the value.
void putLE(Bytes& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// Highest byte first: 300 in 4 bytes is 00 00 01 2C.
void putBE(Bytes& out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// Filler that depends on the length alone, so the committed seeds come out the same on every run.
// The i / 13 term breaks the plain step of 7: index 12 gives 84, index 13 gives 92, and index 37
// wraps from 261 to 5.
Bytes pattern(size_t length)
{
    Bytes out;
    for (size_t i = 0; i < length; ++i) {
        out.push_back(static_cast<unsigned char>((i * 7 + i / 13) & 0xFF));
    }
    return out;
}

std::string plist(const std::string& root)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + root + "\n</plist>\n";
}

// Eight RGBA pixels whose red and alpha rise with the index, from a fully transparent first pixel
// to alpha 224 in the last. The factors 30 and 32 keep both within a byte. The particle seed
// embeds the same picture.
Bytes smallPng()
{
    sgtest::PngSpec spec;
    spec.width = 4;
    spec.height = 2;
    spec.colorType = 6;
    for (int i = 0; i < 8; ++i) {
        spec.rows.insert(spec.rows.end(), {static_cast<unsigned char>(i * 30), 200, 40, static_cast<unsigned char>(i * 32)});
    }
    return sgtest::encodePng(spec);
}

void images()
{
    put("image", "rgba.png", smallPng());
    sgtest::PngSpec palette;
    palette.width = 3;
    palette.height = 1;
    palette.colorType = 3;
    palette.bitDepth = 4;
    // Three pixels of 4 bits fill a byte and a half: indices 1, 0 and 2, then a padding nibble.
    palette.rows = {0x10, 0x20};
    palette.palette = {9, 8, 7, 1, 2, 3, 4, 5, 6};
    // One alpha per palette entry, so the three pixels come out opaque, fully transparent and half
    // transparent.
    palette.transparency = {0, 255, 128};
    put("image", "palette.png", sgtest::encodePng(palette));
    sgtest::PngSpec gray;
    gray.width = 3;
    gray.height = 3;
    gray.colorType = 0;
    // At 3x3 the second and third Adam7 passes hold no pixels, which a decoder has to skip.
    gray.interlaced = true;
    gray.rows = {0, 50, 100, 150, 200, 250, 1, 2, 3};
    put("image", "gray-interlaced.png", sgtest::encodePng(gray));
    // The sample count is width times height times components: 192 here, 64 for the gray picture
    // and 64 for the CMYK one.
    put("image", "ycbcr.jpg", sgtest::encodeJpeg(sgtest::JpegKind::YCbCr, 8, 8, pattern(8 * 8 * 3)));
    put("image", "gray.jpg", sgtest::encodeJpeg(sgtest::JpegKind::Gray, 16, 4, pattern(16 * 4)));
    put("image", "cmyk.jpg", sgtest::encodeJpeg(sgtest::JpegKind::AdobeCMYK, 4, 4, pattern(4 * 4 * 4)));
}

// Inputs that once were accepted at great cost, kept as regression inputs.
void imageFaults()
{
    const Bytes gray = sgtest::encodeJpeg(sgtest::JpegKind::Gray, 16, 16, pattern(256));
    // Patches the size in a copy of the valid 16x16 JPEG, so a tiny file claims a huge picture.
    // Width and height are stored in 16 bits and must stay below 65536.
    const auto declaring = [&gray](uint32_t width, uint32_t height, bool cutScan) {
        Bytes jpeg = gray;
        size_t sof = 0;
        size_t sos = 0;
        // Starts after the two-byte start marker and keeps the first match of each: FF C0 opens
        // the frame header, FF DA the scan header.
        for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0 && sof == 0) {
                sof = i;
            }
            if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA && sos == 0) {
                sos = i;
            }
        }
        // The marker takes two bytes, the segment length two and the sample precision one, so
        // height sits at +5 and width after it, both big-endian. 16000 is stored as 3E 80.
        jpeg[sof + 5] = static_cast<unsigned char>(height >> 8);
        jpeg[sof + 6] = static_cast<unsigned char>(height);
        jpeg[sof + 7] = static_cast<unsigned char>(width >> 8);
        jpeg[sof + 8] = static_cast<unsigned char>(width);
        if (cutScan) {
            // The length counts its own two bytes but not the marker. For one component it is 8,
            // so the file is cut at sos + 10: the scan header stays and the compressed data after
            // it goes.
            const size_t length = (static_cast<size_t>(jpeg[sos + 2]) << 8) | jpeg[sos + 3];
            jpeg.resize(sos + 2 + length);
        }
        return jpeg;
    };
    // 256 million pixels declared, with no scan data behind them.
    put("image", "fault-jpeg-16000x16000-no-scan.jpg", declaring(16000, 16000, true));
    // The height is close to the 16-bit limit of 65535, for about 1.02 thousand million pixels,
    // and the small original scan is left in place.
    put("image", "fault-jpeg-15600x65500.jpg", declaring(15600, 65500, false));
    put("image", "fault-jpeg-8192x8192-no-scan.jpg", declaring(8192, 8192, true));
}

void pvr()
{
    Bytes v2;
    // The version 2 header is thirteen 32-bit words, and this first one gives its size, 52 bytes.
    // Words added or removed below must keep that total.
    putLE(v2, 52, 4);
    putLE(v2, 4, 4);  // height
    putLE(v2, 4, 4);  // width
    // Zero here goes with a single stored level; version 3 below counts the base level too and
    // says 3 for three.
    putLE(v2, 0, 4);  // mipmaps
    putLE(v2, 0x12, 4);  // RGBA8888
    // Data size: 4 x 4 pixels of 4 bytes, which must match the pattern appended after the header.
    // The next word is the 32 bits of a pixel.
    putLE(v2, 64, 4);
    putLE(v2, 32, 4);
    for (int i = 0; i < 4; ++i) {
        // The four channel masks, left at zero.
        putLE(v2, 0, 4);
    }
    v2.insert(v2.end(), {'P', 'V', 'R', '!'});
    putLE(v2, 1, 4);
    const Bytes pixels = pattern(64);
    v2.insert(v2.end(), pixels.begin(), pixels.end());
    put("pvr", "v2-rgba8888.pvr", v2);

    // The version 3 header is also 52 bytes, with the version number as the last byte of its
    // magic.
    Bytes v3 = {'P', 'V', 'R', 3};
    putLE(v3, 0, 4);
    // The 64-bit pixel format: four channel names, then the bits of each channel.
    v3.insert(v3.end(), {'r', 'g', 'b', 'a', 8, 8, 8, 8});
    putLE(v3, 0, 4);
    putLE(v3, 0, 4);
    putLE(v3, 4, 4);  // height
    putLE(v3, 4, 4);  // width
    // Depth, surfaces and faces, one of each.
    putLE(v3, 1, 4);
    putLE(v3, 1, 4);
    putLE(v3, 1, 4);
    putLE(v3, 3, 4);  // mipmaps: 4x4, 2x2, 1x1
    putLE(v3, 8, 4);  // metadata
    // Filler of the length declared just before. The pixels start behind it, at 52 + 8 = 60, so a
    // parser that ignores the metadata size would read these bytes as colour.
    v3.insert(v3.end(), 8, 0xEE);
    // The levels lie largest first with no gaps: 64 + 16 + 4 = 84 bytes.
    const Bytes levels = pattern(64 + 16 + 4);
    v3.insert(v3.end(), levels.begin(), levels.end());
    put("pvr", "v3-rgba8888-mipmaps.pvr", v3);
}

// The plist harness reads both files in both ways, so each root type also meets the reader meant
// for the other one.
void propertyLists()
{
    // Covers string, integer, real and both booleans, and nests a dictionary in an array in the
    // root.
    putText("plist", "dict.plist",
            plist("<dict>\n <key>name</key><string>ship</string>\n <key>count</key><integer>3</integer>\n"
                  " <key>ratio</key><real>0.5</real>\n <key>on</key><true/>\n <key>off</key><false/>\n"
                  " <key>list</key><array><string>a</string><dict><key>k</key><string>v</string></dict></array>\n"
                  "</dict>"));
    // The empty array is a self-closing tag, with no content between start and end.
    putText("plist", "array.plist", plist("<array><integer>1</integer><string>two</string><array/></array>"));
}

void compressed()
{
    const Bytes plain = pattern(300);
    // The zlib harness takes the first byte as its size hint in units of 16, so the stream proper
    // starts at the second byte. 0x20 means 512, more than the 300 bytes that come out.
    Bytes zlib = {0x20};
    // 15 window bits ask zlib for its own header and checksum; the 31 used for the gzip seed is 15
    // plus 16, which selects a gzip wrapper.
    const Bytes deflated = sgtest::deflateBytes(plain, 15);
    zlib.insert(zlib.end(), deflated.begin(), deflated.end());
    put("zlib", "pattern.zlib", zlib);
    // A hint of 16 bytes for 23 characters of text, so the output buffer has to grow.
    Bytes text = {0x01};
    const Bytes deflatedText = sgtest::deflateBytes(bytesOf("hello hello hello tiles"), 15);
    text.insert(text.end(), deflatedText.begin(), deflatedText.end());
    put("zlib", "text.zlib", text);

    put("gzip", "pattern.gz", sgtest::deflateBytes(plain, 31));

    putText("base64", "pattern.txt", sgtest::base64Encode(pattern(40)));
    // Broken by a line feed, a CR LF pair and a space, with padding at the end, to reach the
    // skipping of white space.
    putText("base64", "wrapped.txt", "SGVs\nbG8g\r\nd29y bGQ=\n");

    // A 16-byte big-endian header, whose last field is the inflated size (300), followed by the
    // zlib stream without the hint byte.
    Bytes sgz = {'S', 'G', 'Z', '!'};
    putBE(sgz, 0, 2);
    putBE(sgz, 2, 2);
    putBE(sgz, 0, 4);
    putBE(sgz, static_cast<uint32_t>(plain.size()), 4);
    sgz.insert(sgz.end(), deflated.begin(), deflated.end());
    put("sgz", "plain.sgz", sgz);
}

void fonts()
{
    // The counts agree with the lines that follow them, both glyph boxes lie inside the 64x64 page
    // without overlapping, and the kerning pair names the two glyphs with a negative amount.
    putText("font", "two-glyphs.fnt",
            "info face=\"Sans\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
            "padding=0,0,0,0 spacing=1,1\n"
            "common lineHeight=18 base=14 scaleW=64 scaleH=64 pages=1 packed=0\n"
            "page id=0 file=\"font.png\"\n"
            "chars count=2\n"
            "char id=65 x=0 y=0 width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n"
            "char id=66 x=10 y=0 width=7 height=12 xoffset=1 yoffset=2 xadvance=8 page=0 chnl=15\n"
            "kernings count=1\n"
            "kerning first=65 second=66 amount=-1\n");
}

void spriteFrames()
{
    // Wraps the keys of one frame in a sheet. The frame is called pic.png because the harness
    // looks up that name to decide whether the sheet was accepted, and the format number has to
    // agree with the keys passed in.
    const auto sheet = [](int format, const std::string& frame) {
        return plist("<dict>\n <key>frames</key>\n <dict>\n  <key>pic.png</key>\n  <dict>" + frame +
                     "</dict>\n </dict>\n <key>metadata</key>\n <dict><key>format</key><integer>" +
                     std::to_string(format) + "</integer><key>textureFileName</key><string>sheet.png</string></dict>\n"
                     "</dict>");
    };
    // Format 0 keeps plain numbers in separate keys, where the later formats pack them into brace
    // strings.
    putText("spriteframes", "format0.plist",
            sheet(0, "<key>x</key><integer>1</integer><key>y</key><integer>2</integer><key>width</key><integer>3"
                     "</integer><key>height</key><integer>4</integer><key>originalWidth</key><integer>5</integer>"
                     "<key>originalHeight</key><integer>6</integer>"));
    // The rotated frame of the set, with a source size larger than the frame.
    putText("spriteframes", "format2.plist",
            sheet(2, "<key>frame</key><string>{{64,0},{16,32}}</string><key>offset</key><string>{0,0}</string>"
                     "<key>sourceSize</key><string>{20,40}</string><key>rotated</key><true/>"));
    // The 99x99 in textureRect differs on purpose from the 30x40 of spriteSize, so a reader using
    // the wrong one gives a visibly different frame. The offset has a negative part.
    putText("spriteframes", "format3.plist",
            sheet(3, "<key>textureRect</key><string>{{10,20},{99,99}}</string><key>spriteSize</key><string>{30,40}"
                     "</string><key>spriteOffset</key><string>{-3,2}</string><key>spriteSourceSize</key>"
                     "<string>{36,44}</string><key>textureRotated</key><false/>"));
}

void particles()
{
    // The keys both emitter kinds share. Several a full description would have, such as
    // startColorGreen, are absent, so the reader also meets missing values; duration and
    // finishParticleSize are negative.
    const std::string common =
        "<key>maxParticles</key><integer>12</integer><key>angle</key><real>90</real>"
        "<key>angleVariance</key><real>15</real><key>duration</key><real>-1</real>"
        "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>"
        "<key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>0.75</real>"
        "<key>finishColorBlue</key><real>1</real><key>startParticleSize</key><real>32</real>"
        "<key>finishParticleSize</key><real>-1</real><key>sourcePositionx</key><real>160</real>"
        "<key>sourcePositiony</key><real>240</real><key>particleLifespan</key><real>2</real>"
        "<key>particleLifespanVariance</key><real>0.5</real>";
    // Emitter type 0 goes with the gravity, speed and acceleration keys, type 1 below with the
    // radius and rotation keys.
    putText("particles", "gravity.plist",
            plist("<dict>" + common +
                  "<key>emitterType</key><integer>0</integer><key>gravityx</key><real>1.5</real>"
                  "<key>gravityy</key><real>-98</real><key>speed</key><real>120</real>"
                  "<key>radialAcceleration</key><real>-5</real><key>tangentialAcceleration</key><real>8</real>"
                  "<key>rotationIsDir</key><true/></dict>"));
    putText("particles", "radius.plist",
            plist("<dict>" + common +
                  "<key>emitterType</key><integer>1</integer><key>maxRadius</key><real>100</real>"
                  "<key>maxRadiusVariance</key><real>10</real><key>minRadius</key><real>5</real>"
                  "<key>rotatePerSecond</key><real>30</real><key>rotatePerSecondVariance</key><real>3</real></dict>"));
    // The PNG is gzipped first and base64-encoded second; createImageFromEmbeddedData has to undo
    // the two in reverse order. This is the seed that takes the particle harness into its
    // embedded-image branch.
    const std::string embedded = sgtest::base64Encode(sgtest::deflateBytes(smallPng(), 31));
    putText("particles", "embedded-image.plist",
            plist("<dict>" + common + "<key>emitterType</key><integer>0</integer>"
                  "<key>textureFileName</key><string>spark.png</string>"
                  "<key>textureImageData</key><string>" + embedded + "</string></dict>"));
}

// Stores each cell as four little-endian bytes, so a 3x2 layer takes 24 bytes before encoding.
// Compression comes before base64, and the attribute must be written with it, since a reader
// learns from it whether to inflate.
std::string tileData(const std::vector<uint32_t>& words, bool zlib)
{
    Bytes bytes;
    for (uint32_t word : words) {
        putLE(bytes, word, 4);
    }
    if (zlib) {
        return "<data encoding=\"base64\" compression=\"zlib\">" + sgtest::base64Encode(sgtest::deflateBytes(bytes, 15)) +
               "</data>";
    }
    return "<data encoding=\"base64\">" + sgtest::base64Encode(bytes) + "</data>";
}

void tileMaps()
{
    // Every map made here is 3 by 2 cells, so the layers in the bodies need six words. The tileset
    // starts at number 1, which makes its tile with id 1, the solid one, number 2 in a layer.
    const auto map = [](const std::string& orientation, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
               "\" width=\"3\" height=\"2\" tilewidth=\"32\" tileheight=\"16\">\n"
               " <properties><property name=\"music\" value=\"calm\"/></properties>\n"
               " <tileset firstgid=\"1\" name=\"ground\" tilewidth=\"32\" tileheight=\"16\" spacing=\"2\" "
               "margin=\"1\">\n  <image source=\"ground.png\" width=\"256\" height=\"256\"/>\n"
               "  <tile id=\"1\"><properties><property name=\"solid\" value=\"1\"/></properties></tile>\n"
               " </tileset>\n" +
               body + "</map>\n";
    };
    // The top three bits of a cell are flip flags and the rest is the tile number: 0x80000005 is
    // tile 5 flipped horizontally, 0xE0000001 is tile 1 with all three flags, and 0 is an empty
    // cell.
    const std::vector<uint32_t> words = {1, 2, 0, 0x80000005u, 7, 0xE0000001u};
    // Besides uncompressed cells this one carries an object with a polygon.
    putText("tmx", "orthogonal.tmx",
            map("orthogonal", " <layer name=\"ground\" width=\"3\" height=\"2\">\n  " + tileData(words, false) +
                                  "\n </layer>\n <objectgroup name=\"spawns\"><object name=\"start\" x=\"32\" "
                                  "y=\"16\" width=\"32\" height=\"16\"><polygon points=\"0,0 8,0 8,8\"/></object>"
                                  "</objectgroup>\n"));
    // The same cells as above through the zlib path, in a layer with an opacity.
    putText("tmx", "isometric-zlib.tmx",
            map("isometric", " <layer name=\"ground\" width=\"3\" height=\"2\" opacity=\"0.5\">\n  " +
                                 tileData(words, true) + "\n </layer>\n"));
    putText("tmx", "hexagonal.tmx",
            map("hexagonal", " <layer name=\"ground\" width=\"3\" height=\"2\">\n  " + tileData(words, false) +
                                 "\n </layer>\n"));
}

// Maps that use format features beyond the plain seeds above: a huge layer, staggering, chunks,
// image collections, groups and hexagonal turns.
void tileMapFaults()
{
    // A 64x64 image without spacing holds 2 x 4 = 8 tiles, numbers 1 to 8, which covers the cells
    // used below.
    const std::string tileset =
        " <tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"16\">\n"
        "  <image source=\"t.png\" width=\"64\" height=\"64\"/>\n </tileset>\n";
    // The caller supplies orientation and map size here, so one seed can declare attributes the
    // others lack.
    const auto map = [&tileset](const std::string& attributes, const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.0\" " + attributes +
               " tilewidth=\"32\" tileheight=\"16\">\n" + tileset + body + "</map>\n";
    };
    const std::string layer = " <layer name=\"g\" width=\"3\" height=\"2\">\n  " +
                              tileData({1, 2, 0, 3, 1, 2}, false) + "\n </layer>\n";
    // A layer of 16.7 million cells in a few bytes of compressed zeros.
    putText("tmx", "fault-layer-4096x4096.tmx",
            map("orientation=\"orthogonal\" width=\"4096\" height=\"4096\"",
                " <layer name=\"huge\" width=\"4096\" height=\"4096\">\n  <data encoding=\"base64\" "
                "compression=\"zlib\">" + sgtest::base64Encode(sgtest::deflateBytes(Bytes(4096, 0), 15)) +
                    "</data>\n </layer>\n"));
    putText("tmx", "fault-staggered.tmx",
            map("orientation=\"staggered\" width=\"3\" height=\"2\" staggeraxis=\"y\" staggerindex=\"odd\"", layer));
    // The cells sit in chunk elements instead of directly in the data. Each chunk has 3 x 2 x 4 =
    // 24 zero bytes, and the second starts at x = 16, outside the declared width of 3.
    putText("tmx", "fault-infinite-chunks.tmx",
            map("orientation=\"orthogonal\" width=\"3\" height=\"2\" infinite=\"1\"",
                " <layer name=\"g\" width=\"3\" height=\"2\">\n  <data encoding=\"base64\"><chunk x=\"0\" y=\"0\" "
                "width=\"3\" height=\"2\">" + sgtest::base64Encode(Bytes(24, 0)) + "</chunk><chunk x=\"16\" y=\"0\" "
                "width=\"3\" height=\"2\">" + sgtest::base64Encode(Bytes(24, 0)) + "</chunk></data>\n </layer>\n"));
    // The second tileset has one image per tile and none of its own. It starts at 20, clear of the
    // numbers 1 to 8 of the first.
    putText("tmx", "fault-image-collection-and-layer.tmx",
            map("orientation=\"orthogonal\" width=\"3\" height=\"2\"",
                " <tileset firstgid=\"20\" name=\"bits\" tilewidth=\"32\" tileheight=\"16\">\n"
                "  <tile id=\"0\"><image source=\"a.png\"/></tile><tile id=\"1\"><image source=\"b.png\"/></tile>\n"
                " </tileset>\n" + layer + " <imagelayer name=\"sky\"><image source=\"sky.png\"/></imagelayer>\n"));
    // 0x10000002 is tile 2 with the flag for a 120-degree hexagonal turn. That bit lies below the
    // three flip flags, so masking those alone leaves a huge tile number.
    putText("tmx", "fault-hidden-group-hex-turn.tmx",
            map("orientation=\"hexagonal\" width=\"3\" height=\"2\" staggeraxis=\"x\" staggerindex=\"odd\"",
                " <group name=\"off\" visible=\"0\">\n <layer name=\"g\" width=\"3\" height=\"2\">\n  " +
                    tileData({1, 0x10000002u, 0, 3, 1, 2}, false) + "\n </layer>\n </group>\n"));
}

void wav()
{
    const Bytes samples = pattern(32);
    Bytes file = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own 8 bytes: a 44-byte header and 32 bytes of samples make a
    // file of 76 and a size of 68.
    putLE(file, static_cast<uint32_t>(36 + samples.size()), 4);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLE(file, 16, 4);
    putLE(file, 1, 2);      // PCM
    putLE(file, 1, 2);      // mono
    putLE(file, 22050, 4);  // rate
    // The dependent fields must agree: one channel of 16 bits is a block of 2 bytes, and 22050
    // blocks a second make 44100 bytes.
    putLE(file, 44100, 4);  // bytes a second
    putLE(file, 2, 2);      // block
    putLE(file, 16, 2);     // bits
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    putLE(file, static_cast<uint32_t>(samples.size()), 4);
    file.insert(file.end(), samples.begin(), samples.end());
    put("wav", "mono16.wav", file);

    // Two channels of 8 bits also make a block of 2 bytes, so the block size alone does not tell
    // the two seeds apart. 16 bytes of data are 8 frames.
    Bytes stereo8 = {'R', 'I', 'F', 'F'};
    putLE(stereo8, 36 + 16, 4);
    stereo8.insert(stereo8.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLE(stereo8, 16, 4);
    putLE(stereo8, 1, 2);
    putLE(stereo8, 2, 2);
    putLE(stereo8, 44100, 4);
    putLE(stereo8, 88200, 4);
    putLE(stereo8, 2, 2);
    putLE(stereo8, 8, 2);
    stereo8.insert(stereo8.end(), {'d', 'a', 't', 'a'});
    putLE(stereo8, 16, 4);
    const Bytes eight = pattern(16);
    stereo8.insert(stereo8.end(), eight.begin(), eight.end());
    put("wav", "stereo8.wav", stereo8);
}

void userDefaults()
{
    // The names are those the harness reads and writes. 4 and true differ from the defaults it
    // passes, 6 and false, so a value read from the file can be told from a fallback.
    putText("userdefault", "settings.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n    <option_windowsize>4</option_windowsize>\n"
            "    <option_fullscreen>true</option_fullscreen>\n    <option_uiscale>1</option_uiscale>\n</userDefaultRoot>\n");
    // Once taken as settings, and then overwritten by a file that did not read back.
    putText("userdefault", "fault-foreign-root.xml",
            "<?xml version=\"1.0\"?>\n<plist><option_windowsize>4</option_windowsize></plist>\n");
    // A valid root with no settings in it, written as a self-closing tag.
    putText("userdefault", "empty.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot/>\n");
}

// The files of the writable folder read as JSON; the faults are the deep
// nesting that once overflowed the stack at every start.
void jsonFiles()
{
    // Holds one true and one false achievement, and names for just one of them, so lookups both
    // hit and miss.
    putText("achievements", "stats.json",
            R"({"achievements":{"UNLOCK_KEY_XENO1":true,"UNLOCK_KEY_SALVAGE":false},)"
            R"("leaderboards":{"Basic Difficulty":420},"names":{"UNLOCK_KEY_XENO1":"First contact"},)"
            R"("descriptions":{"UNLOCK_KEY_XENO1":"Meet them"}})");
    // A mebibyte of opening brackets with no closing one: a parser that recurses per bracket runs
    // out of stack unless it limits its depth.
    putText("achievements", "fault-deep-brackets.json", std::string(1024 * 1024, '['));
    putText("appconfig", "config.json",
            R"({"analyticsEndpoint":"https://collect.example.org/a","trackingId":"UA-1",)"
            R"("crashReportEndpoint":"https://crash.example.org/rep","wikiPage":"https://wiki.example.org/"})");
    putText("appconfig", "fault-deep-brackets.json", std::string(1024 * 1024, '['));
    // A valid member comes first, so the parser has already stored something when it meets the
    // 60000 braces.
    putText("appconfig", "fault-deep-objects.json", R"({"wikiPage":"https://x/","a":)" + std::string(60000, '{'));
}

// The shader cache's binaries for the driver the harness names.
void programBinaries()
{
    // The driver text and the number must equal those in the shader cache harness, or it refuses
    // the file before reading a program. A change there needs these seeds made again.
    sg::SGProgramBinaryStore store("fuzzing vendor\nfuzzing renderer\n1.0\n", 1);
    // The 40 and 7 byte programs give two different lengths, one of them odd.
    const Bytes first = pattern(40);
    const Bytes second = pattern(7);
    store.put("ShaderPositionColor", sg::SGProgramBinaryStore::sourceHash({"vertex", "fragment", "a_position=0;"}),
              first);
    store.put("ShaderPositionTexture", sg::SGProgramBinaryStore::sourceHash({"vertex", "fragment", "a_texCoord=2;"}),
              second);
    put("shadercache", "two-programs.cache", store.encode());
    // A cache with no programs, so the file has nothing after what an empty store writes.
    put("shadercache", "empty.cache", sg::SGProgramBinaryStore("fuzzing vendor\nfuzzing renderer\n1.0\n", 1).encode());
}

// Unlike plainDatabase() below, this sets a key, so the bytes read back are already encrypted by
// the database layer.
void database()
{
    // The harness opens every file under this key.
    const char key[] = "fuzzing key, not a secret";
    // The process id keeps two runs at the same time from sharing the file.
    const fs::path path = fs::temp_directory_path() / ("sg-seed-" + std::to_string(::getpid()) + ".db");
    // A leftover from an interrupted run would make CREATE TABLE fail. Removing a file that is not
    // there is no error.
    fs::remove(path);
    {
        CppSQLite3DB db;
        db.open(path.c_str());
        // The length leaves out the terminating zero. The key has to be set between opening and
        // the first statement, which already touches pages.
        db.setKey(key, static_cast<int>(sizeof key - 1));
        // The page size must come before the first table, since SQLite fixes it when it writes the
        // first page.
        db.execDML("PRAGMA page_size = 1024; CREATE TABLE kv (k TEXT PRIMARY KEY, v INTEGER); "
                   "INSERT INTO kv VALUES ('credits', 1200), ('fuel', 35), ('sector', 7);");
        // Closed before the file is read back, so that everything is on disk.
        db.close();
    }
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    put("database", "kv.db", bytes);
    fs::remove(path);
}

// Plain SQLite files (the harnesses seal them with the page codec): the
// sealed database, and for the game's open paths one seed per way in (the
// first byte picks it: save, slot summary, profile, static data).
Bytes plainDatabase(const std::string& sql)
{
    // Named apart from the file in database(), though the two never exist at the same time.
    const fs::path path = fs::temp_directory_path() / ("sg-seed-plain-" + std::to_string(::getpid()) + ".db");
    fs::remove(path);
    {
        CppSQLite3DB db;
        db.open(path.c_str());
        // The size lands in the file's header as 04 00, where sealAsDatabase() finds it and seals
        // in pages of 1024 instead of its default of 4096.
        db.execDML(("PRAGMA page_size = 1024;" + sql).c_str());
        db.close();
    }
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

void plainDatabases()
{
    // The index gives the integrity check a second tree to compare with the table.
    put("sealeddatabase", "kv.db",
        plainDatabase("CREATE TABLE kv (k TEXT PRIMARY KEY, v INTEGER); CREATE INDEX kv_v ON kv(v); "
                      "INSERT INTO kv VALUES ('credits', 1200), ('fuel', 35), ('sector', 7);"));
    // Marked as version 1, so opening it as a save goes through the upgrade steps.
    const std::string save =
        "CREATE TABLE GameData (_id INTEGER PRIMARY KEY, turn INTEGER, defeatMode INTEGER); "
        "INSERT INTO GameData VALUES (1, 140, 0); CREATE TABLE MapData (mapId INTEGER, mapSeed TEXT); "
        "INSERT INTO MapData VALUES (7, 'kv-test-seed'); PRAGMA user_version=1;";
    // One active game, with most columns left null.
    const std::string profile =
        "CREATE TABLE Games (_id INTEGER PRIMARY KEY AUTOINCREMENT, difficult INTEGER, game_title TEXT, "
        "character_id INTEGER, rUsed INTEGER, rHash INTEGER, active INTEGER, game_setup1 TEXT, game_setup2 TEXT, "
        "region_id INTEGER, turn INTEGER, playDate TEXT); INSERT INTO Games (game_title, active) VALUES "
        "('Ada Vey', 1); PRAGMA user_version=1;";
    const std::string staticData =
        "CREATE TABLE Weapon (_id INTEGER PRIMARY KEY, name TEXT); INSERT INTO Weapon VALUES (1, 'pistol'); "
        "PRAGMA user_version=1;";
    // Files of a later version of the game, which are refused unchanged.
    const std::string laterSave = save + " PRAGMA user_version=99;";
    const std::string laterProfile = profile + " PRAGMA user_version=99;";
    // The number is the way in, in the order of the enum in the game-open harness: 0 save, 1 slot
    // summary, 2 profile, 3 static data. Reordering that enum means changing these too. The slot
    // summary reads the same content as the save.
    const std::pair<const char*, std::pair<uint8_t, std::string>> seeds[] = {
        {"save-v1.bin", {0, save}},          {"slot.bin", {1, save}},
        {"profile.bin", {2, profile}},       {"data.bin", {3, staticData}},
        {"save-later.bin", {0, laterSave}}, {"profile-later.bin", {2, laterProfile}}};
    for (const auto& [name, seed] : seeds) {
        // Braces make a vector with this one byte in it; parentheses would take the value as a
        // length, and the 0 of a save would give no byte at all.
        Bytes bytes{seed.first};
        const Bytes plain = plainDatabase(seed.second);
        bytes.insert(bytes.end(), plain.begin(), plain.end());
        put("gameopen", name, bytes);
    }
}

}  // namespace

// Returns 2 without writing when the folder argument is missing or followed by others. The writers
// do not depend on each other's output, so their order is free.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Must come before the first writer, as put() would otherwise build its paths from an empty
    // root.
    g_root = argv[1];
    images();
    imageFaults();
    pvr();
    propertyLists();
    compressed();
    fonts();
    spriteFrames();
    particles();
    tileMaps();
    tileMapFaults();
    wav();
    userDefaults();
    jsonFiles();
    programBinaries();
    database();
    plainDatabases();
    return 0;
}
