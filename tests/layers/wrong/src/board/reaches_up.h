// A board header that reaches up into the evaluation.
#pragma once

#include "eval/tables.h"
#include "text/text.h"
