// A malloc that runs out of memory, for running a real program whose
// allocations fail (a full address space, a memory limit):
//
//   LD_PRELOAD=libfailing_malloc.so FAILING_MALLOC_AFTER=<n> program ...
//   LD_PRELOAD=libfailing_malloc.so FAILING_MALLOC_ONCE_FROM=<size> program ...
//
// Counted from the moment the library is loaded, the first <n> calls of
// malloc and aligned_alloc succeed and every later one fails; or the first
// call that asks for <size> bytes or more fails, and no other (a large
// block that memory cannot give at that moment). A call that fails returns
// null with errno ENOMEM, as an exhausted heap does. Both programs'
// operator new comes here (the C++ library's and pickfill's own), so it
// throws std::bad_alloc. Freeing, and the C library's unbuffered standard
// error, still work. glibc only: the real allocator is its __libc_ one.
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

// -1: no limit.
long long count_limit = -1;
long long size_limit = -1;
long long made = 0;

long long Limit(const char* name) {
  const char* const value = std::getenv(name);
  return value == nullptr ? -1 : std::atoll(value);
}

__attribute__((constructor)) void ReadLimits() {
  count_limit = Limit("FAILING_MALLOC_AFTER");
  size_limit = Limit("FAILING_MALLOC_ONCE_FROM");
}

// False, with errno set, when a block of `size` bytes is beyond a limit.
bool MayAllocate(std::size_t size) {
  const bool large =
      size_limit >= 0 && size >= static_cast<unsigned long long>(size_limit);
  if ((count_limit >= 0 && made >= count_limit) || large) {
    if (large) size_limit = -1;
    errno = ENOMEM;
    return false;
  }
  ++made;
  return true;
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  return MayAllocate(size) ? __libc_malloc(size) : nullptr;
}

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return MayAllocate(size) ? __libc_memalign(alignment, size) : nullptr;
}
