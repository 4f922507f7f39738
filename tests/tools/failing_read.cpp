// A read() that fails part way, for running a real program over a file
// whose reading breaks off (a failing disk or network file system):
//
//   LD_PRELOAD=libfailing_read.so FAILING_READ_AFTER=<n> [FAILING_READ_FD=<fd>]
//       program ...
//
// Reads of descriptors above standard error give their bytes until <n>
// bytes have been read from them in all; every read of them after that
// fails with EIO. Standard input, output and error are read as they are.
// With FAILING_READ_FD, the reads of that descriptor alone (0: standard
// input) are counted and fail, and all others are read as they are.
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

namespace {

// Bytes still to give before reads fail; read once from the environment.
long long BytesLeft() {
  static long long left = [] {
    const char* const after = std::getenv("FAILING_READ_AFTER");
    return after == nullptr ? -1 : std::atoll(after);
  }();
  return left;
}

// True for a descriptor whose reads are counted and fail.
bool Counted(int fd) {
  static int only = [] {
    const char* const chosen = std::getenv("FAILING_READ_FD");
    return chosen == nullptr ? -1 : std::atoi(chosen);
  }();
  return only >= 0 ? fd == only : fd > STDERR_FILENO;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buffer, std::size_t size) {
  static long long given = 0;
  const long long limit = BytesLeft();
  if (!Counted(fd) || limit < 0) {
    return syscall(SYS_read, fd, buffer, size);
  }
  if (given >= limit) {
    errno = EIO;
    return -1;
  }
  const auto room = static_cast<std::size_t>(limit - given);
  const long got = syscall(SYS_read, fd, buffer, size < room ? size : room);
  if (got > 0) given += got;
  return got;
}
