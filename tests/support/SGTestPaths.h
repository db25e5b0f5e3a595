#pragma once

// Where this tree's tests find their sources and put their pictures, as the
// build was configured. They are compiled into one small file of their own,
// so that every other test file compiles the same wherever the clone lies
// and the compiler cache serves it to any clone.
namespace sgtest {

// The tests' own folder (tests/ in the source tree).
const char* sourceDir();
// The folder the screenshot programs write their pictures into.
const char* screensDir();

}  // namespace sgtest
