/*
 * A program whose exit status hangs on the first character Local() returns.
 */
#include "local.h"

int main() { return Local()[0] == 'm' ? 0 : 1; }
const char* kMain = "text of the main source";
