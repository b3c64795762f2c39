// On its own so that a test build can link the same center with another delay: an executable
// that compiles this file itself, with its own VOKARO_FIRST_CHECK_MS, never takes this one
// from the library.
#include "FirstCheck.h"

#ifdef VOKARO_FIRST_CHECK_MS
// A test build's first check comes this many milliseconds after the start.
const TFirstCheckDelay FirstCheckDelay = {VOKARO_FIRST_CHECK_MS, 1};
#else
// 60 to 240 seconds.
const TFirstCheckDelay FirstCheckDelay = {60000, 180000};
#endif
