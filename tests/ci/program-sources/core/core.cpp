/*
 * Defines one text, and takes in another by including shared.h.
 */
#include "shared.h"

// Adjacent literals join into one string: "text of the library in two pieces".
const char* kCore = "text of the library" " in two pieces";
