// Fixture: a header-only header of the lower library that includes a header-only one above.
#pragma once
#include "game/high/Only.h"
