// The new-map dialog's settings: steppers and their limits, the version
// checkbox, pasting through a fake clipboard, Create and the finish.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "newgame/KVNewMapSettings.h"

namespace {

// Drives KVNewMapSettings through a fake of the services it calls, with no dialog, clipboard or
// database behind it. The fake records messages, sounds, requests, options and navigation calls in
// lists, and two flags make generation or option writing throw. Tests press a stepper, paste a
// seed or call create(), then compare both the settings and the lists. On success create() asks
// for the galaxy, writes the options, and then chooses the map, opens the list and closes the
// dialog, in that order.
class FakeServices : public KVNewMapServices {
public:
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void tellRefused(const std::string& what, const std::exception& failure, std::function<void()> then) override
    {
        refusals.push_back(what + " " + failure.what());
        // Kept and not run, so a test can look at the state while the box is still open and then
        // close it by calling this itself.
        afterRefusal = std::move(then);
    }
    void playSoundEffect(int effect) override { effects.push_back(effect); }
    std::string clipboardText() override { return clipboard; }
    int generateGalaxy(const KVGalaxyMapRequest& request) override
    {
        // Thrown before the request is recorded, so requests holds just the generations that
        // succeeded.
        if (failGeneration) {
            throw std::runtime_error("disk full");
        }
        requests.push_back(request);
        // Ids count up from 41: the first request makes the size 1, and 40 + 1 gives the "chosen
        // 41" the tests expect.
        return 40 + static_cast<int>(requests.size());
    }
    void writeOption(int key, int value) override
    {
        if (failOptions) {
            throw std::runtime_error("attempt to write a readonly database");
        }
        options.emplace_back(key, value);
    }
    void mapChosen(int mapId) override { calls.push_back("chosen " + std::to_string(mapId)); }
    void openMapList() override { calls.push_back("open list"); }
    void closeMapList() override { calls.push_back("close list"); }
    void closeDialog(float) override { calls.push_back("close dialog"); }

    std::string clipboard;
    bool failGeneration = false;
    bool failOptions = false;
    std::vector<std::string> messages;
    // Each refusal told, its words and its failure's, and what waits for
    // its box to close.
    std::vector<std::string> refusals;
    // Converts to false while it is empty, which is how a test tells a refusal with nothing to
    // follow from one that goes on afterwards.
    std::function<void()> afterRefusal;
    std::vector<int> effects;
    std::vector<KVGalaxyMapRequest> requests;
    std::vector<std::pair<int, int>> options;
    // Navigation calls share one list so that their order can be compared as well as their
    // presence.
    std::vector<std::string> calls;
};

TEST(NewMapSettingsTest, AFreshProfileStartsAtThirtyPackedOnVersionTwo)
{
    FakeServices services;
    // Zeros stand for a profile with nothing stored and are replaced by the defaults: 30
    // quadrants, density 4 and version 2.
    KVNewMapSettings settings(services, "Map 2", 0, 0, 0);
    EXPECT_EQ(settings.quadrantCount(), 30);
    EXPECT_EQ(settings.density(), 4);
    EXPECT_TRUE(settings.usesVersion2());
    EXPECT_EQ(settings.densityLabel(), "Packed Density");
    // The backslash breaks up two question marks followed by a dash, which older C++ standards
    // read as a trigraph for a tilde.
    EXPECT_EQ(settings.seedLabel(), "kv-v01-?\?-?-????????");

    KVNewMapSettings stored(services, "Map 2", 55, 8, 1);
    EXPECT_FALSE(stored.usesVersion2());
    EXPECT_EQ(stored.quadrantCount(), 55) << "stored values are taken as stored";
}

TEST(NewMapSettingsTest, SteppersStopAtTheirLimitsWithAMessage)
{
    // One press of one stepper from a given state. A null message means the step is taken;
    // otherwise the step is refused and that text is shown.
    struct Case {
        const char* name;
        int quadrants;
        int density;
        int version;
        void (KVNewMapSettings::*press)();
        int expectedQuadrants;
        int expectedDensity;
        const char* message;
    };
    // A lower density number means a denser map, and a density step moves the number by two:
    // sparser takes 3 to 5 and denser takes 6 to 4. That is why 13 is refused like 14, as 15 would
    // pass the limit, and why 3 is refused like 2. Quadrants move by one, from 12 up to 70 on
    // version 2 or 40 on version 1.
    const Case cases[] = {
        {"fewer at 12", 12, 4, 2, &KVNewMapSettings::fewerQuadrants, 12, 4, "Minimum Quadrants"},
        {"fewer at 13", 13, 4, 2, &KVNewMapSettings::fewerQuadrants, 12, 4, nullptr},
        {"more at 70 on v2", 70, 4, 2, &KVNewMapSettings::moreQuadrants, 70, 4, "Maximum Quadrants"},
        {"more at 40 on v2", 40, 4, 2, &KVNewMapSettings::moreQuadrants, 41, 4, nullptr},
        {"more at 40 on v1", 40, 4, 1, &KVNewMapSettings::moreQuadrants, 40, 4, "Maximum Quadrants"},
        {"sparser at 14", 30, 14, 2, &KVNewMapSettings::sparser, 30, 14, "Minimum Map Density."},
        {"sparser at 13", 30, 13, 2, &KVNewMapSettings::sparser, 30, 13, "Minimum Map Density."},
        {"sparser at 3", 30, 3, 2, &KVNewMapSettings::sparser, 30, 5, nullptr},
        {"denser at 2", 30, 2, 2, &KVNewMapSettings::denser, 30, 2, "Maximum Map Density."},
        {"denser at 3", 30, 3, 2, &KVNewMapSettings::denser, 30, 3, "Maximum Map Density."},
        {"denser at 6", 30, 6, 2, &KVNewMapSettings::denser, 30, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New services for each case, so the lists compared below hold the outcome of this single
        // press.
        FakeServices services;
        KVNewMapSettings settings(services, "Map", c.quadrants, c.density, c.version);
        (settings.*c.press)();
        EXPECT_EQ(settings.quadrantCount(), c.expectedQuadrants);
        EXPECT_EQ(settings.density(), c.expectedDensity);
        if (c.message != nullptr) {
            EXPECT_EQ(services.messages, std::vector<std::string>{c.message});
            // A refused step plays effect 24 and a step taken plays effect 1, so the sound is
            // checked along with the message.
            EXPECT_EQ(services.effects, std::vector<int>{24});
        } else {
            EXPECT_TRUE(services.messages.empty());
            EXPECT_EQ(services.effects, std::vector<int>{1});
        }
    }
}

TEST(NewMapSettingsTest, VersionOneCapsTheCount)
{
    FakeServices services;
    KVNewMapSettings settings(services, "Map", 55, 4, 2);
    // Leaving version 2 lowers the count at once, from 55 to version 1's limit of 40, without
    // waiting for a stepper or create().
    settings.setUsesVersion2(false);
    EXPECT_EQ(settings.quadrantCount(), 40);
    EXPECT_EQ(settings.quadrantLabel(), "40 Quadrants");
}

TEST(NewMapSettingsTest, PastingFillsTheSettingsOrRefuses)
{
    FakeServices services;
    KVNewMapSettings settings(services, "Map", 30, 4, 1);

    // The parts of a seed are version, quadrants, density and number, so this one must switch the
    // settings from version 1 to 2 and set 55 quadrants at density 4.
    services.clipboard = "kv-v02-55-4-123456789";
    settings.paste();
    EXPECT_TRUE(settings.usesVersion2());
    EXPECT_EQ(settings.quadrantCount(), 55);
    EXPECT_EQ(settings.seedLabel(), "kv-v02-55-4-123456789");
    EXPECT_EQ(settings.seedText(), "kv-v02-55-4-123456789");

    services.clipboard = "kv-v01-20-6-77";
    settings.paste();
    EXPECT_FALSE(settings.usesVersion2());
    EXPECT_EQ(settings.quadrantCount(), 20);
    EXPECT_EQ(settings.density(), 6);

    // 55 quadrants would be valid on version 2 but exceed version 1's 40. The refusal also drops
    // the seed pasted before it, so the text is empty and the label is back to its placeholder.
    services.clipboard = "kv-v01-55-4-1";
    settings.paste();
    EXPECT_EQ(services.messages, std::vector<std::string>{"Invalid Quad Count."});
    EXPECT_EQ(settings.seedText(), "");
    EXPECT_EQ(settings.seedLabel(), "kv-v01-?\?-?-????????");
    EXPECT_EQ(settings.quadrantCount(), 20) << "a refused seed changes nothing";

    // An empty clipboard is ignored without a message.
    services.clipboard = "";
    settings.paste();
    EXPECT_EQ(services.messages.size(), 1U);

    // An odd density is accepted from a seed, and 3 shares the label of 4.
    services.clipboard = "kv-v01-20-3-5";
    settings.paste();
    EXPECT_EQ(settings.densityLabel(), "Packed Density");
    EXPECT_EQ(settings.densityText().rfind("Maximum density", 0), 0U);
}

TEST(NewMapSettingsTest, CreateTakesEveryValidSeedAndFinishes)
{
    // The seeds vary in the length of the number and in zero padding: "020" must be read as
    // decimal 20 and "04" as 4.
    for (const char* seed : {"kv-v01-20-4-1234", "kv-v01-20-4-12345", "kv-v02-020-04-0077"}) {
        SCOPED_TRACE(seed);
        FakeServices services;
        // Starts at 30 quadrants, so the 20 in the request can only have come from the pasted
        // seed.
        KVNewMapSettings settings(services, "Map 3", 30, 4, 2);
        services.clipboard = seed;
        settings.paste();
        settings.create();
        ASSERT_EQ(services.requests.size(), 1U);
        EXPECT_EQ(services.requests[0].name, "Map 3");
        EXPECT_EQ(services.requests[0].quadrantCount, 20);
        EXPECT_EQ(services.requests[0].density, 4);
        // The version differs between the seeds, so the option is compared with the version
        // actually requested. The pairs are expected in writing order: version, quadrants,
        // density.
        const int version = services.requests[0].version;
        EXPECT_EQ(services.options,
                  (std::vector<std::pair<int, int>>{{25, version}, {23, 20}, {24, 4}}));
        EXPECT_EQ(services.calls, (std::vector<std::string>{"chosen 41", "open list", "close dialog"}));
    }
}

TEST(NewMapSettingsTest, AStepDiscardsThePastedSeed)
{
    FakeServices services;
    KVNewMapSettings settings(services, "Map", 30, 4, 2);
    services.clipboard = "kv-v01-20-4-12345";
    settings.paste();
    // Steps from the pasted 20 to 21. The seed no longer describes the settings and is discarded,
    // while the version it brought, 1, stays and is used by create().
    settings.moreQuadrants();
    EXPECT_EQ(settings.seedText(), "");
    EXPECT_EQ(settings.seedLabel(), "") << "an empty label, not the placeholder";
    settings.create();
    ASSERT_EQ(services.requests.size(), 1U);
    EXPECT_EQ(services.requests[0].quadrantCount, 21);
    EXPECT_EQ(services.requests[0].version, 1);
    EXPECT_LE(services.requests[0].seedNumber, 199999999);
}

TEST(NewMapSettingsTest, AFailedGenerationIsReportedAndTheDialogStays)
{
    FakeServices services;
    services.failGeneration = true;
    KVNewMapSettings settings(services, "Map", 30, 4, 2);
    settings.create();
    EXPECT_TRUE(services.messages.empty()) << "no passing notice";
    EXPECT_EQ(services.refusals, std::vector<std::string>{"The galaxy could not be made. disk full"});
    // An empty callback means closing the box leads to nothing further, so the player can try
    // again from the same dialog.
    EXPECT_FALSE(services.afterRefusal) << "the dialog stays once the box is closed";
    EXPECT_TRUE(services.options.empty());
    EXPECT_TRUE(services.calls.empty());
}

// The profile made the map but refuses the choices kept for the next one:
// the player is told in a box, and once it is closed the map is chosen and
// the dialog finishes (the refusal ended the program; its notice went with
// the dialog that closed at once).
TEST(NewMapSettingsTest, ChoicesTheProfileRefusesAreToldAndTheMapStandsChosen)
{
    FakeServices services;
    services.failOptions = true;
    KVNewMapSettings settings(services, "Map", 30, 4, 2);
    settings.create();
    // Generation came first and succeeded, so the map exists although the options failed; this is
    // why the flow continues after the box, unlike a failed generation.
    ASSERT_EQ(services.requests.size(), 1U);
    EXPECT_TRUE(services.messages.empty()) << "no passing notice";
    EXPECT_EQ(services.refusals,
              std::vector<std::string>{"The map is made, but its settings could not be kept for the next map. attempt "
                                       "to write a readonly database"});
    EXPECT_TRUE(services.calls.empty()) << "the dialog stays while the box is read";
    // Fatal on purpose: calling an empty std::function would throw instead of giving a readable
    // failure.
    ASSERT_TRUE(services.afterRefusal);
    services.afterRefusal();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"chosen 41", "open list", "close dialog"}));
}

TEST(NewMapSettingsTest, BackClosesTheListAndCancelDoesNot)
{
    FakeServices services;
    KVNewMapSettings settings(services, "Map", 30, 4, 2);
    settings.cancel();
    EXPECT_EQ(services.calls, std::vector<std::string>{"close dialog"});
    // Emptied so that the next comparison shows the calls of back() alone.
    services.calls.clear();
    settings.back();
    EXPECT_EQ(services.calls, (std::vector<std::string>{"close list", "close dialog"}));
}

}  // namespace
