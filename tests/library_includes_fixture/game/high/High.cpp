// Fixture: includes downwards, which its link allows.
#include "game/high/High.h"

#include "game/low/Low.h"
#include "game/low/Quiet.h"
