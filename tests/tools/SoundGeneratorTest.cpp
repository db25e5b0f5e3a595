#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolsTestSupport.h"
#include "audio/WavReader.h"
#include "soundgen/SoundGenerator.h"

namespace {

using sgtooltest::readFile;
using sgtooltest::scratchFolder;
using sgtooltest::writeFile;

TEST(SoundGenerator, ParsesListsAndRefusesBadLines)
{
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* errorPart;
    };
    const Case cases[] = {
        {"effect and music", "# c\n\nsfx/a.wav\teffect\t0.2\t440\nm/t.wav\tmusic\t6\t110\r\n", true, ""},
        {"three fields", "a.wav\teffect\t0.2\n", false, "line 1"},
        {"unknown kind", "a.wav\tnoise\t0.2\t440\n", false, "kind"},
        {"too short", "a.wav\teffect\t0.001\t440\n", false, "seconds"},
        {"too long", "a.wav\tmusic\t31\t440\n", false, "seconds"},
        {"not a number", "a.wav\teffect\tx\t440\n", false, "seconds"},
        {"pitch too low", "a.wav\teffect\t0.2\t10\n", false, "frequency"},
        {"pitch not whole", "a.wav\teffect\t0.2\t44.5\n", false, "frequency"},
        {"absolute path", "/tmp/a.wav\teffect\t0.2\t440\n", false, "relative"},
        {"climbs out", "sfx/../../a.wav\teffect\t0.2\t440\n", false, "relative"},
        {"not a wav", "sfx/a.ogg\teffect\t0.2\t440\n", false, "relative"},
        {"second line bad", "a.wav\teffect\t0.2\t440\nb.wav\teffect\t0.2\n", false, "line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<sgtool::SoundSpec> sounds;
        std::string error;
        EXPECT_EQ(sgtool::parseSoundList(c.text, sounds, error), c.ok);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST(SoundGenerator, WritesFilesTheEngineReads)
{
    const auto dir = scratchFolder("soundgen");
    writeFile(dir / "list.txt", "sfx/sfx_1.wav\teffect\t0.18\t440\nsfx/title.wav\tmusic\t1\t147\n");
    std::string error;
    ASSERT_TRUE(sgtool::generateSounds((dir / "list.txt").string(), (dir / "out").string(), error)) << error;

    for (const char* name : {"sfx/sfx_1.wav", "sfx/title.wav"}) {
        SCOPED_TRACE(name);
        const std::string bytes = readFile(dir / "out" / name);
        ASSERT_FALSE(bytes.empty());
        std::vector<int16_t> pcm;
        ASSERT_EQ(sgaudio::WavReader::decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), pcm),
                  sgaudio::WavStatus::Ok);
        // Not silent, and the loop points meet at zero.
        int16_t peak = 0;
        for (int16_t s : pcm) {
            peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
        }
        EXPECT_GT(peak, 3000);
        EXPECT_EQ(pcm.front(), 0);
        EXPECT_EQ(pcm.back(), 0);
        EXPECT_FALSE(std::filesystem::exists(dir / "out" / (std::string(name) + ".part")));
    }
    // 0.18 s at 22,050 Hz comes out as 0.18 s of 44.1 kHz stereo.
    const std::string effect = readFile(dir / "out" / "sfx/sfx_1.wav");
    std::vector<int16_t> pcm;
    sgaudio::WavReader::decode(reinterpret_cast<const unsigned char*>(effect.data()), effect.size(), pcm);
    EXPECT_NEAR(static_cast<double>(pcm.size()) / 2 / 44100, 0.18, 0.001);
}

TEST(SoundGenerator, MissingOrBadListFailsWithItsName)
{
    const auto dir = scratchFolder("soundgen_bad");
    std::string error;
    EXPECT_FALSE(sgtool::generateSounds((dir / "none.txt").string(), (dir / "out").string(), error));
    EXPECT_NE(error.find("none.txt"), std::string::npos);
    writeFile(dir / "bad.txt", "a.wav\teffect\n");
    error.clear();
    EXPECT_FALSE(sgtool::generateSounds((dir / "bad.txt").string(), (dir / "out").string(), error));
    EXPECT_NE(error.find("bad.txt: line 1"), std::string::npos) << error;
}

}  // namespace
