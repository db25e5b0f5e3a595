/*
 * Checks the shared SGConfiguration: its built-in engine keys, the typed getters with their
 * defaults, the extension lookup and the purge. Values are stored as objects under text keys, and
 * a getter converts the stored kind or falls back to the default passed in. The instance is
 * global, so the fixture purges it around each test to keep values from leaking into the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/SGBool.h"
#include "base/SGInteger.h"
#include "base/SGString.h"
#include "director/SGConfiguration.h"
#include "director/SGVersion.h"

namespace {

class SGConfigurationTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Purging has to come before fetching, since a purge ends the instance that conf would
        // point to.
        sg::SGConfiguration::purgeConfiguration();
        conf = sg::SGConfiguration::sharedConfiguration();
    }
    void TearDown() override { sg::SGConfiguration::purgeConfiguration(); }
    sg::SGConfiguration* conf = nullptr;
};

TEST_F(SGConfigurationTest, EngineKeysAreThereBeforeAnyGL)
{
    EXPECT_STREQ(sg::sgVersion(), "sg-engine 2.2.6");
    EXPECT_STREQ(conf->getCString("sg.engine.version"), "sg-engine 2.2.6");
    EXPECT_FALSE(conf->getBool("sg.engine.compiled_with_profiler", true));
    EXPECT_TRUE(conf->getBool("sg.engine.compiled_with_gl_state_cache", false));
    // GL values are unknown until a context exists: no GL call was made.
    EXPECT_EQ(conf->getMaxTextureSize(), 0);
    EXPECT_FALSE(conf->supportsPVRTC());
    EXPECT_EQ(conf->getCString("gl.vendor", "none"), std::string("none"));
}

// The default applies when the key is missing or the stored kind does not convert, not when the
// text is a poor number. The version text starts with no digit and reads as 0, not 60, while a
// bool asked for as a number gives 60.
TEST_F(SGConfigurationTest, GettersConvertOrFallBackToTheDefault)
{
    conf->setObject("gl.vendor", sg::SGString::create("Mesa"));
    conf->setObject("zero", sg::SGString::create("0"));
    conf->setObject("falseText", sg::SGString::create("false"));
    conf->setObject("gl.max_texture_size", sg::SGInteger::create(4096));
    conf->setObject("number", sg::SGString::create("2.5"));

    struct BoolCase {
        const char* key;
        bool def;
        bool expected;
    };
    for (const BoolCase& c : {BoolCase{"gl.vendor", false, true}, BoolCase{"zero", true, false},
                              BoolCase{"falseText", true, false}, BoolCase{"gl.max_texture_size", true, true},
                              BoolCase{"sg.engine.display_fps", false, false}}) {
        EXPECT_EQ(conf->getBool(c.key, c.def), c.expected) << c.key;
    }
    struct NumberCase {
        const char* key;
        double expected;
    };
    for (const NumberCase& c : {NumberCase{"gl.max_texture_size", 4096.0}, NumberCase{"sg.engine.version", 0.0},
                                NumberCase{"number", 2.5}, NumberCase{"sg.engine.fps", 60.0},
                                NumberCase{"sg.engine.compiled_with_gl_state_cache", 60.0}}) {
        EXPECT_DOUBLE_EQ(conf->getNumber(c.key, 60.0), c.expected) << c.key;
    }
    EXPECT_STREQ(conf->getCString("sg.engine.gl.projection", "3d"), "3d");
    // A stored integer is not turned into text, so the default comes back.
    EXPECT_STREQ(conf->getCString("gl.max_texture_size", "x"), "x");
    EXPECT_EQ(conf->getCString(nullptr, nullptr), nullptr);
    conf->dumpInfo();
}

// The name is searched for anywhere in the extension list, so part of a longer name matches too.
// Before a list is set, nothing is found.
TEST_F(SGConfigurationTest, ExtensionsAreFoundAsSubstrings)
{
    EXPECT_FALSE(conf->checkForGLExtension("vertex_array_object"));
    const char* extensions = "GL_ARB_vertex_array_object GL_EXT_discard_framebuffer";
    conf->setGLExtensions(extensions);
    EXPECT_TRUE(conf->checkForGLExtension("vertex_array_object"));
    EXPECT_TRUE(conf->checkForGLExtension("GL_EXT_discard_framebuffer"));
    EXPECT_FALSE(conf->checkForGLExtension("GL_IMG_texture_compression_pvrtc"));
}

TEST_F(SGConfigurationTest, PurgeGivesAFreshConfiguration)
{
    conf->setObject("custom", sg::SGBool::create(true));
    // From here on conf must not be used; the new instance has to be fetched again. It has the
    // engine keys but not the custom one.
    sg::SGConfiguration::purgeConfiguration();
    sg::SGConfiguration* fresh = sg::SGConfiguration::sharedConfiguration();
    EXPECT_FALSE(fresh->getBool("custom", false));
    EXPECT_STREQ(fresh->getCString("sg.engine.version"), "sg-engine 2.2.6");
}

}  // namespace
