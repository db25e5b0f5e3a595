#pragma once

// What earned each award (types 1..79), as the memorial lists them under
// their names; empty outside 1..79.
const char* awardDescription(int awardType);
