#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/SGAutoreleasePool.h"
#include "director/SGDirector.h"
#include "labels/SGAtlasNode.h"
#include "labels/SGLabelAtlas.h"
#include "nodes/SGNode.h"
#include "platform/SGGL.h"
#include "render/SGShaderCache.h"
#include "render/SGTexture2D.h"
#include "render/SGTextureAtlas.h"
#include "render/SGTextureCache.h"
#include "render/kmGLMatrixStack.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestGLFixture.h"
#include "support/SGTestHeadless.h"
#include "support/SGTestWants.h"

using namespace sg;

namespace {

// The statistics char map: 12 x 32 cells starting at '.', in a texture of
// ten cells (120 x 32 pixels), one point a pixel.
SGCharMapLayout digitStrip()
{
    // '.' is 46, '/' 47 and '0' 48, so the digits start at cell 2 and the tenth cell, number 9,
    // holds '7'. Characters from '8' on have no cell in this strip.
    SGCharMapLayout layout;
    layout.itemsPerRow = 10;
    layout.itemsPerColumn = 1;
    layout.itemWidth = layout.itemWidthInPixels = 12;
    layout.itemHeight = layout.itemHeightInPixels = 32;
    layout.textureWidth = 120;
    layout.textureHeight = 32;
    layout.mapStartChar = '.';
    return layout;
}

// A 4 x 3 grid of 10 x 20 cells in a 40 x 60 texture, starting at 'A'.
SGCharMapLayout letterGrid()
{
    // Cells are numbered along each row and then down: 'F' is 5 after 'A', so it sits in column 5
    // % 4 = 1 of row 5 / 4 = 1. Twelve cells reach from 'A' to 'L'.
    SGCharMapLayout layout;
    layout.itemsPerRow = 4;
    layout.itemsPerColumn = 3;
    layout.itemWidth = layout.itemWidthInPixels = 10;
    layout.itemHeight = layout.itemHeightInPixels = 20;
    layout.textureWidth = 40;
    layout.textureHeight = 60;
    layout.mapStartChar = 'A';
    return layout;
}

std::string captureLog(const std::function<void()>& action)
{
    // Google Test allows only one stdout capture at a time, so the action must not start another,
    // and the captured text has to be fetched before the next call.
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

class LabelAtlasTest : public ::testing::Test {
protected:
    void SetUp() override { SGPoolManager::sharedPoolManager()->push(); }
    void TearDown() override
    {
        // The pool is popped first, so that labels and textures waiting in it are let go while the
        // director still exists.
        SGPoolManager::sharedPoolManager()->pop();
        SGDirector::sharedDirector()->purgeDirector();
    }
};

}  // namespace

TEST(CharMapLayout, CharactersSelectCells)
{
    struct Row {
        const char* label;
        SGCharMapLayout layout;
        unsigned char character;
        bool inGrid;
        uint32_t column;
        uint32_t row;
    };
    // The cell number is the character less the start, kept to 8 bits: '8' gives 10, '-' gives -1
    // and so 255, and 0xE9 gives 233 - 46 = 187. All three are past the ten cells. The zeros in
    // rows outside the grid are fillers and are not compared.
    const Row rows[] = {
        {"the start character is cell 0", digitStrip(), '.', true, 0, 0},
        {"'/' follows it", digitStrip(), '/', true, 1, 0},
        {"'0' is cell 2", digitStrip(), '0', true, 2, 0},
        {"'7' is cell 9, the last", digitStrip(), '7', true, 9, 0},
        {"'8' lies past the strip", digitStrip(), '8', false, 0, 0},
        {"below the start wraps to cell 255", digitStrip(), '-', false, 0, 0},
        {"a byte above 127", digitStrip(), 0xE9, false, 0, 0},
        {"grid: first row", letterGrid(), 'C', true, 2, 0},
        {"grid: second row", letterGrid(), 'E', true, 0, 1},
        {"grid: last cell", letterGrid(), 'L', true, 3, 2},
        {"grid: one past the last", letterGrid(), 'M', false, 0, 0},
    };
    for (const Row& row : rows) {
        // 99 is not an expected column or row, so an output that was never written shows up as a
        // failure.
        uint32_t column = 99;
        uint32_t gridRow = 99;
        const bool inGrid = SGLabelAtlas::cellForCharacter(row.layout, row.character, &column, &gridRow);
        EXPECT_EQ(inGrid, row.inGrid) << row.label;
        if (row.inGrid && inGrid) {
            EXPECT_EQ(column, row.column) << row.label;
            EXPECT_EQ(gridRow, row.row) << row.label;
        }
    }

    // Below the start the cell number wraps modulo 256: with 256 cells in
    // one row, '-' (45) after '.' (46) is cell 255.
    SGCharMapLayout wide = digitStrip();
    wide.itemsPerRow = 256;
    uint32_t column = 0;
    uint32_t gridRow = 0;
    ASSERT_TRUE(SGLabelAtlas::cellForCharacter(wide, '-', &column, &gridRow));
    EXPECT_EQ(column, 255u);

    // A grid with no columns (a texture narrower than one item) has no cells.
    SGCharMapLayout none = digitStrip();
    // Finding a column and row means dividing by the number of columns, so zero has to be refused
    // even for the start character, which would be cell 0.
    none.itemsPerRow = 0;
    EXPECT_FALSE(SGLabelAtlas::cellForCharacter(none, '.', &column, &gridRow));
}

TEST(CharMapLayout, QuadsCoverTheirCellHalfATexelIn)
{
    struct Row {
        const char* label;
        SGCharMapLayout layout;
        unsigned char character;
        unsigned int index;
        float left, right, top, bottom;  // texture coordinates
        float x0, x1, height;            // vertices
    };
    // Each edge is moved half a texel inwards, so that filtering does not mix in the neighbouring
    // cell. '0' is cell 2, pixels 24 to 36 of 120: 24.5 / 120 = 49/240 and 35.5 / 120 = 71/240.
    // 'F' begins at pixel 20 of 60 vertically, so its top is 20.5 / 60 = 41/120. The vertices
    // depend on the index alone: index 3 starts at 3 * 12 = 36.
    const Row rows[] = {
        {"'0' at index 0", digitStrip(), '0', 0, 49 / 240.0f, 71 / 240.0f, 1 / 64.0f, 63 / 64.0f, 0, 12, 32},
        {"'.' at index 3", digitStrip(), '.', 3, 1 / 240.0f, 23 / 240.0f, 1 / 64.0f, 63 / 64.0f, 36, 48, 32},
        {"'F' in the second row", letterGrid(), 'F', 1, 21 / 80.0f, 39 / 80.0f, 41 / 120.0f, 79 / 120.0f, 10, 20,
         20},
    };
    // Four different channel values, so that swapped channels would be noticed.
    const sgColor4B color{10, 20, 30, 40};
    for (const Row& row : rows) {
        const sgV3F_C4B_T2F_Quad q = SGLabelAtlas::quadForCharacter(row.layout, row.character, row.index, color);
        EXPECT_FLOAT_EQ(q.tl.texCoords.u, row.left) << row.label;
        EXPECT_FLOAT_EQ(q.bl.texCoords.u, row.left) << row.label;
        EXPECT_FLOAT_EQ(q.tr.texCoords.u, row.right) << row.label;
        EXPECT_FLOAT_EQ(q.br.texCoords.u, row.right) << row.label;
        // The texture's v grows downwards while the vertex y grows upwards: the top corners have
        // the smaller v but the larger y.
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, row.top) << row.label;
        EXPECT_FLOAT_EQ(q.tr.texCoords.v, row.top) << row.label;
        EXPECT_FLOAT_EQ(q.bl.texCoords.v, row.bottom) << row.label;
        EXPECT_FLOAT_EQ(q.br.texCoords.v, row.bottom) << row.label;
        EXPECT_EQ(q.bl.vertices, (sgVertex3F{row.x0, 0, 0})) << row.label;
        EXPECT_EQ(q.br.vertices, (sgVertex3F{row.x1, 0, 0})) << row.label;
        EXPECT_EQ(q.tl.vertices, (sgVertex3F{row.x0, row.height, 0})) << row.label;
        EXPECT_EQ(q.tr.vertices, (sgVertex3F{row.x1, row.height, 0})) << row.label;
        EXPECT_EQ(q.tl.colors, color) << row.label;
        EXPECT_EQ(q.br.colors, color) << row.label;
    }
}

TEST(CharMapLayout, PixelSizedItemsOnAScaledScreen)
{
    // Items of 12 x 32 points are 24 x 64 pixels at scale 2: the texels
    // come from the pixel size, the vertices stay in points.
    SGCharMapLayout layout = digitStrip();
    layout.itemWidthInPixels = 24;
    layout.itemHeightInPixels = 64;
    layout.textureWidth = 240;
    layout.textureHeight = 64;
    // '/' is cell 1 and starts at pixel 24 of 240, so the left edge is 24.5 / 240 = 49/480. The
    // right edge lies one item less one texel further on, 23 / 240 = 46/480. Index 2 puts the
    // vertices at 24 to 36 points, the same as on an unscaled screen.
    const sgV3F_C4B_T2F_Quad q = SGLabelAtlas::quadForCharacter(layout, '/', 2, sgColor4B{255, 255, 255, 255});
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 49 / 480.0f);
    EXPECT_FLOAT_EQ(q.tr.texCoords.u, 49 / 480.0f + 46 / 480.0f);
    EXPECT_FLOAT_EQ(q.bl.texCoords.v, 1 / 128.0f + 126 / 128.0f);
    EXPECT_EQ(q.br.vertices, (sgVertex3F{36, 0, 0}));
    EXPECT_EQ(q.tr.vertices, (sgVertex3F{36, 32, 0}));
}

TEST(CharMapLayout, CharactersOutsideTheGridShowNothing)
{
    const SGCharMapLayout layout = digitStrip();
    // Both sides of the strip are covered: '8', '9' and ':' come after its last cell, while ' ',
    // '-' and 0 lie below the start and wrap round to high cell numbers, 0 to 210 for instance.
    const std::vector<unsigned char> outside = {'8', '9', ':', ' ', '-', 0x00, 0xFF};
    for (unsigned char character : outside) {
        const sgV3F_C4B_T2F_Quad q = SGLabelAtlas::quadForCharacter(layout, character, 4, sgColor4B{1, 2, 3, 4});
        // No area, at the character's own place.
        for (const sgV3F_C4B_T2F* v : {&q.tl, &q.tr, &q.bl, &q.br}) {
            // All four corners meet at 4 * 12 = 48. The character still takes up its quad, so quad
            // number i goes on belonging to character i and later characters keep their places.
            EXPECT_EQ(v->vertices, (sgVertex3F{48, 0, 0})) << int(character);
        }
    }
    // A texture of no size maps nothing either.
    SGCharMapLayout empty = layout;
    // The texture's width divides the u coordinates, so zero must lead to the empty quad before
    // that division.
    empty.textureWidth = 0;
    const sgV3F_C4B_T2F_Quad q = SGLabelAtlas::quadForCharacter(empty, '0', 0, sgColor4B{});
    EXPECT_EQ(q.tr.vertices, (sgVertex3F{0, 0, 0}));
}

TEST_F(LabelAtlasTest, RefusesWhatItCannotLayOut)
{
    // An empty texture is 0 pixels wide: narrower than any item.
    SGTexture2D* empty = SGTexture2D::create();
    struct Row {
        const char* label;
        SGTexture2D* texture;
        unsigned int itemWidth;
        unsigned int itemHeight;
        const char* logged;
    };
    // The last two rows use the empty texture too but expect a different message, which fixes the
    // order of the checks: the item size is judged before the texture's width is compared with it.
    const Row rows[] = {
        {"no texture", nullptr, 12, 32, "no texture"},
        {"texture narrower than one item", empty, 12, 32, "narrower than one item"},
        {"items of no width", empty, 0, 32, "cannot be laid out"},
        {"items of no height", empty, 12, 0, "cannot be laid out"},
    };
    for (const Row& row : rows) {
        SGLabelAtlas* label = nullptr;
        const std::string log = captureLog(
            [&] { label = SGLabelAtlas::create("0.000", row.texture, row.itemWidth, row.itemHeight, '.'); });
        EXPECT_EQ(label, nullptr) << row.label;
        EXPECT_NE(log.find(row.logged), std::string::npos) << row.label << ": " << log;

        // SGAtlasNode on its own must refuse the same input and be left with neither atlas nor
        // texture. It is made with new to call the initialiser directly, so it is outside the pool
        // and is released below.
        auto* node = new SGAtlasNode();
        captureLog([&] { EXPECT_FALSE(node->initWithTexture(row.texture, row.itemWidth, row.itemHeight, 4)); });
        EXPECT_EQ(node->getTextureAtlas(), nullptr);
        EXPECT_EQ(node->getTexture(), nullptr);
        // An uninitialised label ignores texts and draws nothing.
        node->draw();
        node->release();
    }

    // A label that was never initialised has no layout to build quads from, so it does not even
    // store the text: getString() stays empty.
    auto* bare = new SGLabelAtlas();
    bare->setString("12");
    EXPECT_STREQ(bare->getString(), "");
    EXPECT_EQ(bare->getQuadsToDraw(), 0u);
    bare->release();
}

namespace {

int s_atlasGLCalls = 0;

// Atlas buffer calls that only count, so that atlases work without a context.
const SGTextureAtlasGLCalls* countingAtlasCalls()
{
    // Static, so the returned pointer stays valid as long as the table is installed. Generated
    // names start at 1 because GL reserves 0 for no buffer. Only the last three entries count: the
    // partial upload, the attribute pointer and the indexed draw.
    static const SGTextureAtlasGLCalls calls{
        [](GLsizei count, GLuint* buffers) {
            for (GLsizei i = 0; i < count; ++i) {
                buffers[i] = static_cast<GLuint>(i + 1);
            }
        },
        [](GLsizei, const GLuint*) {},
        [](GLenum, GLuint) {},
        [](GLenum, GLsizeiptr, const void*, GLenum) {},
        [](GLenum, GLintptr, GLsizeiptr, const void*) { ++s_atlasGLCalls; },
        [](GLuint, GLint, GLenum, GLboolean, GLsizei, const void*) { ++s_atlasGLCalls; },
        [](GLenum, GLsizei, GLenum, const void*) { ++s_atlasGLCalls; },
    };
    return &calls;
}

// No GL view: labels on textures that have a size but no GL texture.
class HeadlessLabelAtlasTest : public LabelAtlasTest {
protected:
    void SetUp() override
    {
        LabelAtlasTest::SetUp();
        // Must be in place before the first label, because building its atlas may already ask for
        // buffers.
        SGTextureAtlas::setGLCalls(countingAtlasCalls());
        s_atlasGLCalls = 0;
        // The director is shared and one test sets the scale to 2, so each test starts from 1
        // explicitly.
        SGDirector::sharedDirector()->setContentScaleFactor(1.0f);
    }
    void TearDown() override
    {
        LabelAtlasTest::TearDown();
        for (SGTexture2D* texture : textures) {
            texture->release();
        }
        SGTextureAtlas::setGLCalls(nullptr);
    }

    // The fixture keeps the reference from new and releases it in TearDown, so tests must not
    // release the texture they get.
    SGTexture2D* texture(unsigned int wide, unsigned int high)
    {
        textures.push_back(new sgtest::FakeTexture(wide, high, 9));
        return textures.back();
    }
    // The digit strip: ten 12 x 32 cells.
    SGTexture2D* strip() { return texture(120, 32); }

    std::vector<SGTexture2D*> textures;
};

}  // namespace

TEST_F(HeadlessLabelAtlasTest, GridIsMeasuredInPointsUnlessPixelsAreAskedFor)
{
    struct Row {
        float scale;
        unsigned int wide, high;
        unsigned int perRow, perColumn;
        float firstRight;  // texture u of the right edge of cell 0
    };
    // The number of cells is rounded down: 130 / 12 leaves 10 pixels over and 70 / 32 leaves 6,
    // which gives 10 by 2. At scale 2 an item is 24 pixels wide, so 240 holds 10, and cell 0 ends
    // half a texel early at 23.5 / 240 = 47/480.
    const Row rows[] = {
        {1, 120, 32, 10, 1, 23 / 240.0f},
        {1, 130, 70, 10, 2, 23 / 260.0f},  // partial cells do not count
        {2, 240, 64, 10, 1, 47 / 480.0f},  // items are 24 x 64 pixels
    };
    for (const Row& row : rows) {
        // The scale has to be set before create(), which measures the grid.
        SGDirector::sharedDirector()->setContentScaleFactor(row.scale);
        SGLabelAtlas* label = SGLabelAtlas::create(".", texture(row.wide, row.high), 12, 32, '.');
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getItemsPerRow(), row.perRow) << row.wide;
        EXPECT_EQ(label->getItemsPerColumn(), row.perColumn) << row.high;
        const sgV3F_C4B_T2F_Quad& q = label->getTextureAtlas()->getQuads()[0];
        EXPECT_FLOAT_EQ(q.br.texCoords.u, row.firstRight);
        EXPECT_EQ(q.tr.vertices, (sgVertex3F{12, 32, 0}));  // points either way
        // Headless: no program to draw with.
        EXPECT_EQ(label->getShaderProgram(), nullptr);
    }
}

TEST_F(HeadlessLabelAtlasTest, DrawingWithoutAViewMakesNoGLCall)
{
    SGLabelAtlas* label = SGLabelAtlas::create("0.000", strip(), 12, 32, '.');
    ASSERT_NE(label, nullptr);
    SGDirector* director = SGDirector::sharedDirector();
    const unsigned long before = director->getDrawCount();
    // Building the label may already have uploaded quads, so counting starts afresh just before
    // the drawing.
    s_atlasGLCalls = 0;
    label->visit();
    label->draw();
    EXPECT_EQ(director->getDrawCount(), before);
    EXPECT_EQ(s_atlasGLCalls, 0);
}

TEST_F(HeadlessLabelAtlasTest, SetStringRebuildsAndGrowsTheAtlas)
{
    SGLabelAtlas* label = SGLabelAtlas::create("000", strip(), 12, 32, '.');
    ASSERT_NE(label, nullptr);
    SGTextureAtlas* atlas = label->getTextureAtlas();
    struct Row {
        const char* text;
        unsigned int quadsToDraw;
        unsigned int totalQuads;
        float width;
    };
    // The rows build on one another, since they change the same label in turn. After "1234567" the
    // atlas holds 7 quads, and it still does for "12" and for the empty text, where only the
    // number to draw goes down. Nine characters then make it grow again, to a width of 9 * 12 =
    // 108.
    const Row rows[] = {
        {"1234567", 7, 7, 84},  // longer: the atlas grows
        {"12", 2, 7, 24},       // shorter: the quads stay, fewer are drawn
        {"", 0, 7, 0},          // empty: nothing drawn, atlas unchanged
        {"000000000", 9, 9, 108},
    };
    for (const Row& row : rows) {
        label->setString(row.text);
        EXPECT_STREQ(label->getString(), row.text);
        // Growing must happen inside the same atlas object, or pointers to it held elsewhere, like
        // the one in this test, would go stale.
        EXPECT_EQ(label->getTextureAtlas(), atlas) << row.text;
        EXPECT_EQ(label->getQuadsToDraw(), row.quadsToDraw) << row.text;
        EXPECT_EQ(atlas->getTotalQuads(), row.totalQuads) << row.text;
        EXPECT_GE(atlas->getCapacity(), row.totalQuads) << row.text;
        EXPECT_FLOAT_EQ(label->getContentSize().width, row.width) << row.text;
        // The height is that of one item even for the empty text, which only loses its width.
        EXPECT_FLOAT_EQ(label->getContentSize().height, 32) << row.text;
    }
    // The quads written are those of the text: '0' is cell 2, at x 12 * i.
    label->setString("0/");
    const sgV3F_C4B_T2F_Quad* quads = atlas->getQuads();
    EXPECT_FLOAT_EQ(quads[0].tl.texCoords.u, 49 / 240.0f);
    EXPECT_FLOAT_EQ(quads[1].tl.texCoords.u, 25 / 240.0f);
    EXPECT_EQ(quads[1].br.vertices, (sgVertex3F{24, 0, 0}));
    // A null text is taken as an empty one.
    label->setString(nullptr);
    EXPECT_STREQ(label->getString(), "");
}

namespace {

using sgtest::Pixel;
using sgtest::readPixel;

// Red of cell k of the synthetic strip.
int cellRed(int k)
{
    // Runs from 10 for cell 0 to 190 for cell 9. Each cell has its own value, none is 0 and all
    // fit in a byte, so a pixel read back tells which cell it came from.
    return 20 * k + 10;
}

// Labels drawn into the shared test window with a 2D projection, one point a
// pixel. The synthetic strip has ten 12 x 32 cells, each a solid colour
// (cellRed(k), 0, 255), opaque and not premultiplied.
class LabelAtlasGLTest : public sgtest::GLDirectorTest {
protected:
    void SetUp() override
    {
        GLDirectorTest::SetUp();
        // A skip in the base SetUp only returns from that function. Without this check the strip
        // would be made although the test is being skipped.
        if (IsSkipped()) {
            return;
        }
        strip = makeStrip(120, 32);
    }

    static SGTexture2D* makeStrip(unsigned int width, unsigned int height)
    {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
        for (unsigned int y = 0; y < height; ++y) {
            for (unsigned int x = 0; x < width; ++x) {
                unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                // The column alone decides the colour, so the tests do not depend on which way up
                // the image is stored. A width of 11 gives a single unfinished cell.
                p[0] = static_cast<unsigned char>(cellRed(static_cast<int>(x / 12)));
                p[1] = 0;
                p[2] = 255;
                p[3] = 255;
            }
        }
        SGTexture2D* texture = SGTexture2D::create();
        // EXPECT rather than ASSERT, because Google Test's fatal assertions need a function that
        // returns void.
        EXPECT_TRUE(texture->initWithData(pixels.data(), kSGTexture2DPixelFormat_RGBA8888, width, height,
                                          SGSize(static_cast<float>(width), static_cast<float>(height))));
        return texture;
    }

    void draw(SGNode* node)
    {
        // Restores the matrix after the visit, so that several draws in one test start from the
        // same transform.
        kmGLPushMatrix();
        node->visit();
        kmGLPopMatrix();
    }

    SGTexture2D* strip = nullptr;
};

}  // namespace

TEST_F(LabelAtlasGLTest, InitialisationMeasuresTheGrid)
{
    auto* label = new SGLabelAtlas();
    // Set before the initialiser, because that is where the grid is measured.
    label->setIgnoreContentScaleFactor(true);
    ASSERT_TRUE(label->initWithString("00.0", strip, 12, 32, '.'));
    EXPECT_EQ(label->getItemsPerRow(), 10u);
    EXPECT_EQ(label->getItemsPerColumn(), 1u);
    EXPECT_EQ(label->getMapStartChar(), static_cast<uint32_t>('.'));
    EXPECT_STREQ(label->getString(), "00.0");
    EXPECT_EQ(label->getQuadsToDraw(), 4u);
    EXPECT_EQ(label->getTextureAtlas()->getTotalQuads(), 4u);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 48);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 32);
    EXPECT_EQ(label->getTexture(), strip);
    // The strip's alpha is not premultiplied.
    EXPECT_EQ(label->getBlendFunc(), kSGBlendFuncNonPremultiplied);
    EXPECT_FALSE(label->isOpacityModifyRGB());
    EXPECT_NE(label->getShaderProgram(), nullptr);
    EXPECT_GE(label->getUniformColor(), 0);
    label->release();

    // Narrower than one item: refused, with a log line, before any atlas.
    SGTexture2D* narrow = makeStrip(11, 32);
    SGLabelAtlas* refused = nullptr;
    const std::string log = captureLog([&] { refused = SGLabelAtlas::create("0", narrow, 12, 32, '.'); });
    EXPECT_EQ(refused, nullptr);
    EXPECT_NE(log.find("narrower than one item"), std::string::npos) << log;

    // Exactly one item wide is a grid of one.
    SGLabelAtlas* single = SGLabelAtlas::create("..", makeStrip(12, 32), 12, 32, '.');
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->getItemsPerRow(), 1u);
}

TEST_F(LabelAtlasGLTest, DrawsEachCharacterFromItsCell)
{
    // '0' is cell 2 ... '7' cell 9; '8' lies beyond the strip and stays blank.
    SGLabelAtlas* label = SGLabelAtlas::create("70.8/", strip, 12, 32, '.');
    ASSERT_NE(label, nullptr);
    const unsigned long before = director->getDrawCount();
    draw(label);
    EXPECT_EQ(director->getDrawCount(), before + 1);  // one call for the whole text

    struct Row {
        int index;
        Pixel expected;
    };
    // '7' is 55 - 46 = cell 9, '0' cell 2, '.' cell 0 and '/' cell 1. At index 3 the '8' has a
    // quad without area, so the black background stays, yet the '/' after it still appears at
    // index 4.
    const Row rows[] = {
        {0, {cellRed(9), 0, 255, 255}},
        {1, {cellRed(2), 0, 255, 255}},
        {2, {cellRed(0), 0, 255, 255}},
        {3, {0, 0, 0, 255}},
        {4, {cellRed(1), 0, 255, 255}},
        {5, {0, 0, 0, 255}},  // past the text
    };
    for (const Row& row : rows) {
        // Samples the middle of each item, 6 pixels in and 16 up, well away from the edges where
        // neighbouring cells meet.
        EXPECT_EQ(readPixel(row.index * 12 + 6, 16), row.expected) << "character " << row.index;
    }
    EXPECT_EQ(readPixel(6, 33), (Pixel{0, 0, 0, 255}));  // one item high

    // The colour multiplies the texture at the next draw.
    glClear(GL_COLOR_BUFFER_BIT);
    label->setColor(sgc3(255, 0, 0));
    label->setString("7");
    draw(label);
    // Multiplying by pure red keeps the cell's red of 190 and takes the blue from 255 to 0.
    EXPECT_EQ(readPixel(6, 16), (Pixel{cellRed(9), 0, 0, 255}));
}

TEST_F(LabelAtlasGLTest, OpacityPremultipliesTheColourForPremultipliedTextures)
{
    SGLabelAtlas* label = SGLabelAtlas::create("0", strip, 12, 32, '.');
    ASSERT_NE(label, nullptr);
    // The premultiplying mode as a texture with premultiplied alpha sets it.
    label->setOpacityModifyRGB(true);
    label->setColor(sgc3(255, 255, 255));
    label->setOpacity(128);
    EXPECT_EQ(label->getColor(), sgc3(255, 255, 255));
    // The qualified call goes past the label's own getColor(), which returns the colour as given,
    // and reads the premultiplied one kept by the base class. That colour is lossy, so the label
    // has to remember the original itself.
    EXPECT_EQ(label->SGNodeRGBA::getColor(), sgc3(128, 128, 128));
    EXPECT_EQ(label->getDisplayedColor(), sgc3(128, 128, 128));

    label->setColor(sgc3(200, 100, 0));
    EXPECT_EQ(label->getColor(), sgc3(200, 100, 0));
    // 200 * 128 / 255 is a little over 100 and 100 * 128 / 255 a little over 50; the fractions are
    // dropped.
    EXPECT_EQ(label->getDisplayedColor(), sgc3(100, 50, 0));

    // Turning the mode off keeps the colour as given and stops premultiplying.
    label->setOpacityModifyRGB(false);
    EXPECT_EQ(label->getColor(), sgc3(200, 100, 0));
    EXPECT_EQ(label->getDisplayedColor(), sgc3(200, 100, 0));
    // With the mode off, opacity no longer touches the colour, so the value shown stays the same
    // at 64 as it was at 128.
    label->setOpacity(64);
    EXPECT_EQ(label->getDisplayedColor(), sgc3(200, 100, 0));
}

TEST_F(LabelAtlasGLTest, DrawsTheStatisticsDigitsFromTheGeneratedStrip)
{
    SGTexture2D* digits = SGTextureCache::sharedTextureCache()->addImage("fps_images.png");
    // The image is made by the build and may be absent, in which case the test is skipped rather
    // than failed.
    if (digits == nullptr) {
        SG_SKIP_FOR_WANT_OF("fps_images.png not generated in this build");
    }
    auto* label = new SGLabelAtlas();
    label->setIgnoreContentScaleFactor(true);
    ASSERT_TRUE(label->initWithString("00.0", digits, 12, 32, '.'));
    // The column count is taken from the image's real width, because it need not be the ten cells
    // of the synthetic strip.
    const SGSize size = digits->getContentSizeInPixels();
    EXPECT_EQ(label->getItemsPerRow(), static_cast<unsigned int>(size.width) / 12);
    EXPECT_EQ(label->getItemsPerColumn(), 1u);
    EXPECT_EQ(label->getBlendFunc(), kSGBlendFuncPremultiplied);
    EXPECT_TRUE(label->isOpacityModifyRGB());

    // A glyph lights some pixels of its item and none outside the text.
    auto litPixels = [](int x0, int width) {
        std::vector<GLubyte> rgba(static_cast<size_t>(width) * 32 * 4);
        glReadPixels(x0, 0, width, 32, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int lit = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            lit += rgba[i] > 128 ? 1 : 0;
        }
        return lit;
    };
    label->setString("8");
    draw(label);
    const int eight = litPixels(0, 12);
    // Without this the '1' would be drawn over the '8' and the second count would include both.
    glClear(GL_COLOR_BUFFER_BIT);
    label->setString("1");
    draw(label);
    const int one = litPixels(0, 12);
    EXPECT_GT(eight, 20);
    EXPECT_GT(one, 10);
    EXPECT_GT(eight, one);  // different cells, different glyphs
    glClear(GL_COLOR_BUFFER_BIT);
    label->setString("0.000");
    draw(label);
    EXPECT_GT(litPixels(0, 12), 10);
    // The second character is the point, which may light only a few pixels, so one is enough here.
    EXPECT_GT(litPixels(12, 12), 0);
    EXPECT_GT(litPixels(48, 12), 10);
    // Five characters end at 5 * 12 = 60, and the 40 pixels after that must stay dark.
    EXPECT_EQ(litPixels(60, 40), 0);

    // Another texture brings its own alpha handling; going back to a
    // premultiplied one leaves the blend as it is.
    label->setTexture(strip);
    EXPECT_EQ(label->getTexture(), strip);
    EXPECT_EQ(label->getBlendFunc(), kSGBlendFuncNonPremultiplied);
    EXPECT_FALSE(label->isOpacityModifyRGB());
    // The two settings behave differently. The RGB flag follows the new texture in both
    // directions, while the blend function only moved when the strip was set and now stays
    // non-premultiplied.
    label->setTexture(digits);
    EXPECT_EQ(label->getBlendFunc(), kSGBlendFuncNonPremultiplied);
    EXPECT_TRUE(label->isOpacityModifyRGB());
    label->release();
}
