// The seam's implementation: it may read the seam's own header of the search above it, and no other.
#pragma once

#include "board/board.h"
#include "search/outside.h"
#include "search/pv.h"
