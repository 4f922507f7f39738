// A program that is only ever inspected, never run: built with the same
// flags as the shipped programs, it holds the code each hardening flag
// visibly changes (a bounded write whose bound is known only at run time,
// a buffer on the stack, a stack allocation of run-time size). Where the
// programs have no such code, the hardening check reads on this probe that
// the flags are on.
#include <cstdio>

int main(int argc, char** argv) {
  char name[16];
  std::snprintf(name, static_cast<unsigned>(argc) * 4u, "%s", argv[0]);
  auto* scratch = static_cast<volatile char*>(
      __builtin_alloca(static_cast<unsigned>(argc) * 8192u));
  scratch[0] = name[0];
  return scratch[0] == 'x' ? 1 : 0;
}
