// The floor of pickfill's whole-run benchmark: writes the bytes of a report
// file to standard output from memory, with one write call per line (the
// last, unended line in one more), as a program that flushes at every line
// end at best can. Reads the file with one call before it starts.
//
//   bench_floor <report-file>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_floor <report-file>\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<char> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + have, bytes.size() - have);
    if (got <= 0) {
      std::perror(argv[1]);
      return 1;
    }
    have += static_cast<std::size_t>(got);
  }
  close(fd);

  const char* line = bytes.data();
  const char* const end = line + bytes.size();
  while (line < end) {
    const void* found = std::memchr(line, '\n', static_cast<std::size_t>(end - line));
    const char* next = found ? static_cast<const char*>(found) + 1 : end;
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(next - line)) !=
        next - line) {
      std::perror("write");
      return 1;
    }
    line = next;
  }
  return 0;
}
