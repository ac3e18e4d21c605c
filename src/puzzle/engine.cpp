#include "puzzle/engine.h"
