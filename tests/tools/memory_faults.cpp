// One memory fault on purpose, named by the only argument: leak,
// heap-overflow or undefined-behaviour. The memory-check tests
// (cmake/MemoryChecks.cmake) pass only when a checker reports it, which
// proves that the checker ran. Without one, each run ends with 0.
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

char* volatile kept = nullptr;

// The only pointer to the block is overwritten: nothing reaches it.
[[gnu::noinline]] void Leak() {
  kept = static_cast<char*>(std::malloc(64));
  kept[0] = 1;
  kept = nullptr;
}

// Reads the byte just past an 8-byte block.
[[gnu::noinline]] int ReadPastBlock() {
  char* block = static_cast<char*>(std::malloc(8));
  std::memset(block, 0, 8);
  volatile std::size_t past = 8;
  const int byte = block[past];
  std::free(block);
  return byte == 1 ? 1 : 0;
}

// A signed overflow.
[[gnu::noinline]] int Overflow() {
  volatile int largest = INT_MAX;
  const int sum = largest + 1;
  return sum > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  if (std::strcmp(argv[1], "leak") == 0) {
    Leak();
    return 0;
  }
  if (std::strcmp(argv[1], "heap-overflow") == 0) {
    return ReadPastBlock();
  }
  if (std::strcmp(argv[1], "undefined-behaviour") == 0) {
    return Overflow();
  }
  return 2;
}
