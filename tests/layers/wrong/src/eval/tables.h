// An evaluation header that reads only what lies below it.
#pragma once

#include "board/board.h"
#include "text/text.h"
