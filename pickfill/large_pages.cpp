// pickfill's blocks of memory of 2 MiB and more go on large pages where
// the system gives them on request (Linux's transparent huge pages, in
// their "madvise" mode and in "always" alike). A list of a million entries
// and the ordering's arrays then cost a few dozen page faults instead of
// tens of thousands, which on some machines took as long as the whole
// ordering. Only the program links this file; elsewhere, and under the
// sanitizers, which keep their own allocator, nothing is replaced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define PICKFILL_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define PICKFILL_OWN_ALLOCATOR 1
#endif
#endif

#if defined(MADV_HUGEPAGE) && !defined(PICKFILL_OWN_ALLOCATOR)

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;

// A block of `size` bytes, or null. Large blocks start on a large page's
// boundary and fill whole large pages, which the system is asked to use.
void* Allocate(std::size_t size) noexcept {
  if (size < kLargePage) return std::malloc(size != 0 ? size : 1);
  if (size > SIZE_MAX - kLargePage) return nullptr;
  const std::size_t whole = (size + kLargePage - 1) / kLargePage * kLargePage;
  void* const block = std::aligned_alloc(kLargePage, whole);
  // Only advice: the block is as good without it.
  if (block != nullptr) static_cast<void>(madvise(block, whole, MADV_HUGEPAGE));
  return block;
}

}  // namespace

// The replaceable allocation functions; the array and nothrow forms call
// these. Blocks of either kind are released with std::free.
void* operator new(std::size_t size) {
  for (;;) {
    if (void* const block = Allocate(size)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, std::size_t) noexcept { std::free(block); }

#endif
