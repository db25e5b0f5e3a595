#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "director/SGDirector.h"
#include "platform/SGGL.h"
#include "render/SGGLProgram.h"
#include "render/SGGLStateCache.h"
#include "render/SGProgramBinaryStore.h"
#include "render/SGShaderCache.h"
#include "render/kmGLMatrixStack.h"
#include "render/kmMat4.h"
#include "support/SGTestGLContext.h"
#include "support/SGTestImages.h"

using namespace sg;

namespace {

using CachePixels = std::vector<unsigned char>;

std::vector<unsigned char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Each case starts as the first run after installing: a writable folder of
// its own with no binaries in it, and no program built yet.
class ShaderBinaryCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SG_REQUIRE_GL_CONTEXT();
        while (glGetError() != GL_NO_ERROR) {
        }
        if (const char* old = std::getenv("SG_WRITABLE_DIR")) {
            m_oldWritable = old;
        }
        m_folder = sgtest::freshScratchFolder("shader-binaries");
        setenv("SG_WRITABLE_DIR", m_folder.c_str(), 1);
        m_file = m_folder + SGShaderCache::kProgramBinaryFile;
        SGShaderCache::purgeSharedShaderCache();
    }

    void TearDown() override
    {
        if (sgtest::SGTestGLContext::shared() != nullptr) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
        SGShaderCache::purgeSharedShaderCache();
        SGDirector::sharedDirector()->purgeDirector();
        kmGLFreeAll();
        if (m_oldWritable) {
            setenv("SG_WRITABLE_DIR", m_oldWritable->c_str(), 1);
        } else {
            unsetenv("SG_WRITABLE_DIR");
        }
    }

    // A frame of the director: where the binaries linked so far are written.
    static void endFrame() { SGDirector::sharedDirector()->drawScene(); }

    // The program as a new run builds it.
    static SGGLProgram* programOfNewRun(const char* key)
    {
        SGShaderCache::purgeSharedShaderCache();
        return SGShaderCache::sharedShaderCache()->programForKey(key);
    }

    // A quad over the middle of a 16 x 16 viewport, through the program, of
    // a 2 x 2 texture and four vertex colours: every uniform and attribute
    // the program has counts in the pixels read back.
    static CachePixels drawnBy(SGGLProgram* program)
    {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        sgGLBindTexture2D(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const GLubyte texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);

        kmGLMatrixMode(KM_GL_PROJECTION);
        kmGLLoadIdentity();
        kmMat4 ortho;
        kmMat4OrthographicProjection(&ortho, -1.5f, 1.5f, -2, 2, -1, 1);
        kmGLMultMatrix(&ortho);
        kmGLMatrixMode(KM_GL_MODELVIEW);
        kmGLLoadIdentity();
        glViewport(0, 0, 16, 16);
        sgGLBlendFunc(GL_ONE, GL_ZERO);
        glClearColor(0.2f, 0.1f, 0.3f, 1);
        glClear(GL_COLOR_BUFFER_BIT);

        const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const GLubyte colors[] = {255, 255, 255, 255, 255, 128, 0, 255, 0, 255, 255, 255, 128, 128, 128, 255};
        const GLfloat texCoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        program->use();
        program->setUniformsForBuiltins();
        sgGLEnableVertexAttribs(kSGVertexAttribFlag_PosColorTex);
        glVertexAttribPointer(kSGVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(kSGVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
        glVertexAttribPointer(kSGVertexAttrib_TexCoords, 2, GL_FLOAT, GL_FALSE, 0, texCoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        sgGLEnableVertexAttribs(kSGVertexAttribFlag_None);

        CachePixels pixels(16 * 16 * 4);
        glReadPixels(0, 0, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        sgGLDeleteTexture(texture);
        return pixels;
    }

    std::optional<std::string> m_oldWritable;
    std::string m_folder;
    std::string m_file;
};

TEST_F(ShaderBinaryCacheTest, ALaterRunLoadsTheKeptBinaryAndDrawsTheSame)
{
    SGGLProgram* compiled = programOfNewRun(kSGShader_PositionTextureColor);
    ASSERT_NE(compiled, nullptr);
    const CachePixels fromSource = drawnBy(compiled);
    // The quad drew in the middle and left the clear colour at the edges.
    const auto pixelAt = [&](int x, int y) {
        const auto first = fromSource.begin() + (y * 16 + x) * 4;
        return std::vector<unsigned char>(first, first + 4);
    };
    EXPECT_NE(pixelAt(8, 8), pixelAt(0, 0));
    EXPECT_NE(pixelAt(4, 6), pixelAt(11, 9));
    EXPECT_FALSE(std::filesystem::exists(m_file)) << "written at the frame's end, not per program";
    endFrame();
    ASSERT_TRUE(std::filesystem::exists(m_file));

    // A frame that linked nothing writes nothing.
    const std::vector<unsigned char> written = fileBytes(m_file);
    std::filesystem::remove(m_file);
    endFrame();
    EXPECT_FALSE(std::filesystem::exists(m_file));
    sgtest::writeBytes(m_file, written);

    const unsigned long compiles = SGGLProgram::compiledShaderCount();
    SGGLProgram* loaded = programOfNewRun(kSGShader_PositionTextureColor);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(SGGLProgram::compiledShaderCount(), compiles) << "nothing was compiled";
    EXPECT_EQ(glGetAttribLocation(loaded->getProgram(), kSGAttributeNameTexCoord), kSGVertexAttrib_TexCoords);
    EXPECT_EQ(drawnBy(loaded), fromSource);

    // A program the file does not hold yet is compiled and joins the others.
    SGShaderCache::sharedShaderCache()->programForKey(kSGShader_PositionColor);
    EXPECT_EQ(SGGLProgram::compiledShaderCount(), compiles + 2);
    endFrame();
    programOfNewRun(kSGShader_PositionColor);
    programOfNewRun(kSGShader_PositionTextureColor);
    EXPECT_EQ(SGGLProgram::compiledShaderCount(), compiles + 2);
}

// A kept file that cannot be used only costs the compile: the program draws
// as compiled from its sources, and the next write replaces the file.
TEST_F(ShaderBinaryCacheTest, AnUnusableFileFallsBackToTheSourcesAndIsReplaced)
{
    const CachePixels fromSource = drawnBy(programOfNewRun(kSGShader_PositionTextureColor));
    endFrame();
    const std::vector<unsigned char> good = fileBytes(m_file);
    ASSERT_FALSE(good.empty());

    // The driver's own binary with bytes spoiled in its middle, in a file
    // whose every field and checksum are right: the driver refuses it.
    const SGProgramBinaryStore* kept = SGShaderCache::sharedShaderCache()->programBinaries();
    ASSERT_NE(kept, nullptr);
    const SGProgramBinaryStore::Entry* entry = kept->entry(kSGShader_PositionTextureColor);
    ASSERT_NE(entry, nullptr);
    SGProgramBinaryStore spoiled = *kept;
    std::vector<unsigned char> binary = entry->binary;
    for (size_t i = binary.size() / 3; i < binary.size() * 2 / 3; ++i) {
        binary[i] = static_cast<unsigned char>(binary[i] ^ 0x5A);
    }
    spoiled.put(kSGShader_PositionTextureColor, entry->sourceHash, binary);

    struct Case {
        const char* name;
        std::vector<unsigned char> file;
    };
    std::vector<unsigned char> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const Case cases[] = {
        {"a binary the driver refuses", spoiled.encode()},
        {"a file cut short", cut},
        {"not a file of binaries", std::vector<unsigned char>(5000, 'x')},
        {"a file far too large", std::vector<unsigned char>(SGProgramBinaryStore::kMaxFileBytes + 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sgtest::writeBytes(m_file, c.file);
        const unsigned long compiles = SGGLProgram::compiledShaderCount();
        SGGLProgram* program = programOfNewRun(kSGShader_PositionTextureColor);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(SGGLProgram::compiledShaderCount(), compiles + 2) << "compiled from its sources";
        EXPECT_EQ(drawnBy(program), fromSource);
        endFrame();
        programOfNewRun(kSGShader_PositionTextureColor);
        EXPECT_EQ(SGGLProgram::compiledShaderCount(), compiles + 2) << "the file was replaced by a usable one";
    }
}

// A folder that takes no files: the programs are compiled every run, and
// the refused write is not tried again frame after frame.
TEST_F(ShaderBinaryCacheTest, AFolderTakingNoFilesOnlyMeansCompiling)
{
    std::filesystem::create_directory(m_file);  // the file's name is taken by a folder
    const unsigned long compiles = SGGLProgram::compiledShaderCount();
    SGGLProgram* program = programOfNewRun(kSGShader_PositionColor);
    ASSERT_NE(program, nullptr);
    endFrame();
    EXPECT_FALSE(SGShaderCache::sharedShaderCache()->programBinaries()->hasUnwritten());
    endFrame();
    programOfNewRun(kSGShader_PositionColor);
    EXPECT_EQ(SGGLProgram::compiledShaderCount(), compiles + 4);
    EXPECT_TRUE(std::filesystem::is_directory(m_file));
}

}  // namespace
