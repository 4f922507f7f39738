// A program with a deliberate stack buffer overflow, built with the flags of
// the Windows programs, for the test that a smashed stack ends the process
// at once: `stack_smash <count>` writes <count> bytes into a 16-byte buffer
// on the stack, and prints "returned" when the function with the buffer
// has returned. 16 bytes or fewer return; 64 overwrite the guard's copy and
// the return address behind the buffer.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Out of line, so that the compiler sees neither the count nor the buffer's
// size where the bytes are written.
__attribute__((noinline)) void Fill(char* buffer, std::size_t count) {
  std::memset(buffer, 'x', count);
}

// Protected: it has a buffer on the stack.
__attribute__((noinline)) int Overflow(std::size_t count) {
  char buffer[16];
  Fill(buffer, count);
  return buffer[0];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: stack_smash <count>\n", stderr);
    return 2;
  }
  const std::size_t count = std::strtoul(argv[1], nullptr, 10);
  const int first = Overflow(count);
  std::printf("returned %c\n", first);
  return 0;
}
