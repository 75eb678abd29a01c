#pragma once

#include "pad_keys.h"

#include <QPainterPath>

// The outline of a key's symbol in the unit square (y down), to be scaled
// to the key and filled: vectors, so it is sharp at any scale factor.
// Empty for PadSymbol::Caption and ColourKey, which show only text.
QPainterPath padSymbolPath(PadSymbol symbol);
