#pragma once

// The records a TMX map file is read into.
#include "tilemaps/SGTMXLayerInfo.h"
#include "tilemaps/SGTMXMapInfo.h"
#include "tilemaps/SGTMXObjectGroup.h"
#include "tilemaps/SGTMXTilesetInfo.h"
#include "tilemaps/SGTMXTypes.h"
