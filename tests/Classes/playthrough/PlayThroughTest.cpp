/*
 * Registers a single test case whose whole body is playCareer().
 */
#include <gtest/gtest.h>

#include "Classes/playthrough/PlayThroughScript.h"

namespace {

using playthrough::PlayThroughTest;

TEST_F(PlayThroughTest, ACareerPlayedFromTheMainMenu) { playCareer(); }

}  // namespace
