/*
 * A program that exits with 0 because the included kTestOnly begins with 't'.
 */
#include "test_only.h"

int main() { return kTestOnly[0] == 't' ? 0 : 1; }
const char* kTest = "text of the test";
