// Fixture: a lower library that includes upwards.
#include "game/low/Low.h"

#include "game/high/High.h"
