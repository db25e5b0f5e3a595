/*
 * Feeds XML text to sg::SGSAXParser and checks the callbacks it makes. Recorder, set as the
 * parser's delegator, turns each callback into a line of text in one vector, so a whole parse is
 * compared as an ordered list. Refused input must return false and leave that vector empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/SGSAXParser.h"

namespace {

// Records the events as one line each.
class Recorder : public sg::SGSAXDelegator {
public:
    void startElement(void*, const char* name, const char** atts) override
    {
        std::string line = std::string("start ") + name;
        // Names and values alternate and a null ends the array, hence the step of two.
        for (const char** a = atts; *a != nullptr; a += 2) {
            line += std::string(" ") + a[0] + "=" + a[1];
        }
        events.push_back(line);
    }
    void endElement(void*, const char* name) override { events.push_back(std::string("end ") + name); }
    void textHandler(void*, const char* s, int len) override
    {
        // The length bounds the copy, as the text need not end in a zero.
        events.push_back("text " + std::string(s, static_cast<size_t>(len)));
    }
    std::vector<std::string> events;
};

TEST(SGSAXParser, ReportsElementsAttributesInOrderAndText)
{
    const std::string xml =
        "<?xml version=\"1.0\"?><!-- comment --><map w=\"4\" h=\"2\"><layer name=\"a&amp;b\"/>"
        "<data>  x y  </data></map>";
    Recorder recorder;
    sg::SGSAXParser parser;
    ASSERT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&recorder);
    ASSERT_TRUE(parser.parse(xml.data(), static_cast<unsigned int>(xml.size())));
    const std::vector<std::string> expected = {
        "start map w=4 h=2", "start layer name=a&b", "end layer", "start data", "text   x y  ", "end data",
        "end map",
    };
    EXPECT_EQ(recorder.events, expected);
}

TEST(SGSAXParser, MalformedInputIsRefusedAndReportsNothing)
{
    const char* cases[] = {"<map><layer></map>", "<map", "", "just text <"};
    for (const char* xml : cases) {
        Recorder recorder;
        sg::SGSAXParser parser;
        parser.setDelegator(&recorder);
        // "<map><layer></map>" has two good start tags before its error, so an empty list shows
        // that no event goes out until the whole text has proved well-formed.
        EXPECT_FALSE(parser.parse(xml, static_cast<unsigned int>(std::strlen(xml)))) << xml;
        EXPECT_TRUE(recorder.events.empty()) << xml;
    }
    sg::SGSAXParser parser;
    EXPECT_FALSE(parser.parse("/no/such/file.tmx"));
    EXPECT_FALSE(parser.parse(nullptr, 0));
}

}  // namespace
