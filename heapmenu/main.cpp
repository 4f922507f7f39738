// heapmenu: an interactive demonstration of a bounded maximum-priority
// queue at the console. The whole dialogue lives in RunHeapMenu; main only
// hands it the standard streams and ends the process with its status.
#include <iostream>

#include "menu.h"

int main() { return RunHeapMenu(std::cin, std::cout, std::cerr); }
