#pragma once

// The coloured star a captain puts on a crew member or a contact: 0 none,
// 1 gold, 2 red, 3 blue, 4 green. The frame's name without ".png"; any other
// mark shows as none.
const char* starMarkFrame(int mark);
