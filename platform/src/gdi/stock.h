// Stock objects and the fixed system colour scheme.
#pragma once

#include "gdi/objects.h"

namespace platform::detail {

// The stock object of a GetStockObject index, or null for an unknown index.
HGDIOBJ StockObject(int which);

}  // namespace platform::detail
