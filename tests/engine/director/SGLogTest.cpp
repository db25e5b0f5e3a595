/*
 * Captures the standard streams to check the exact text that logging prints, and checks that a
 * message box goes to an installed presenter or else to the streams.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director/SGLog.h"
#include "director/SGMessageBox.h"

namespace {

TEST(SGLog, WritesOneFormattedLineToStandardOutput)
{
    testing::internal::CaptureStdout();
    sg::SGLog("%s %d caf\xc3\xa9", "value", 42);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "value 42 caf\xc3\xa9\n");
}

TEST(SGLog, LongTextIsCutAtThirtyTwoKilobytes)
{
    // The limit applies to the text alone: 40000 characters become 32768, and the newline is added
    // after the cut.
    const std::string longText(40000, 'x');
    testing::internal::CaptureStdout();
    sg::SGLog("%s", longText.c_str());
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, std::string(32768, 'x') + "\n");
}

// At file level because the presenter below captures nothing.
std::vector<std::string> shown;

TEST(SGMessageBox, GoesToThePresenterOrToTheLog)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    sg::SGMessageBox("OpenGL 1.5 is required", "Start-up");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Start-up: OpenGL 1.5 is required"), std::string::npos);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("OpenGL 1.5 is required"), std::string::npos);

    sg::SGSetMessageBoxPresenter([](const char* text, const char* title) {
        shown.push_back(std::string(title) + "|" + text);
    });
    testing::internal::CaptureStdout();
    // The null title must reach the presenter as an empty string, since it builds a std::string
    // from it.
    sg::SGMessageBox("text", nullptr);
    testing::internal::GetCapturedStdout();
    sg::SGSetMessageBoxPresenter(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"|text"});
}

}  // namespace
