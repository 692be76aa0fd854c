/*
 * Holds the engine's shared generator, which starts in state 4660.
 */
#include "platform/random.h"

constinit ParkMillerRandom g_engine_random;
