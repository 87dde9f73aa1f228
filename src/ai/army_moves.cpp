#include "ai/army_moves.h"

bool ai_busy = false;
