// The stack protector of the Windows programs: the guard value and the
// failure handler that code compiled with -fstack-protector-strong uses
// (GCC for MinGW-w64 reads the global __stack_chk_guard in every protected
// function's prologue and epilogue, and calls __stack_chk_fail when the copy
// in the frame has changed).
//
// The compiler's own runtime for these, libssp, seeds its guard through
// ADVAPI32.dll, which the programs otherwise do without. This one seeds it
// from what KERNEL32.dll tells about the moment the process starts, mixed
// together: the system time, the process and thread ids, the tick count and
// the performance counter (and the address of the starting stack, which
// address space randomisation moves).
//
// The guard must not change under a protected frame: a function that saved
// the old value and returned after the change would report a smashed stack.
// So the seed is set in the program's entry point, StackGuardedStart, which
// the linker makes the process start at (see cmake/Hardening.cmake): it
// runs before the C runtime's start-up and so before any code of the
// program, and it is itself unprotected. Nothing that runs earlier (the
// loader, the runtime's thread-local-storage callbacks) is compiled with the
// protector.
//
// A failed check ends the process at once with TerminateProcess and the
// status STATUS_STACK_BUFFER_OVERRUN (0xC0000409): no exception is raised,
// so no handler, unwinding, atexit function or buffer flush of the damaged
// process runs, and nothing returns into the smashed frame. (The fast-fail
// interrupt that newer Windows offers for this comes out as an ordinary
// illegal-instruction exception where Windows does not know it, such as
// Windows 7 or 32-bit Wine under a CPU emulator, and would then run the
// handlers after all.)
#include <windows.h>

#include <cstdint>

namespace {

// The guard before the seed is set; a seed that happens to give this value
// is changed, so that the guard never keeps a value known in advance.
constexpr std::uintptr_t kUnseededGuard =
    static_cast<std::uintptr_t>(0x2B992DDFA232ULL);

// One step of the SplitMix64 generator's output function: every bit of the
// result depends on every bit of the input.
__attribute__((no_stack_protector)) std::uint64_t Mix(std::uint64_t value) {
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
  return value ^ (value >> 31);
}

// A guard value from the start-up moment's sources.
__attribute__((no_stack_protector)) std::uintptr_t NewGuard() {
  FILETIME time = {};
  GetSystemTimeAsFileTime(&time);
  LARGE_INTEGER counter = {};
  QueryPerformanceCounter(&counter);
  const std::uint64_t sources[] = {
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
          time.dwLowDateTime,
      GetCurrentProcessId(),
      GetCurrentThreadId(),
      GetTickCount(),
      static_cast<std::uint64_t>(counter.QuadPart),
      reinterpret_cast<std::uintptr_t>(&time),
  };
  std::uint64_t state = 0;
  for (const std::uint64_t source : sources) state = Mix(state ^ source);
  // On 32-bit Windows the guard keeps both halves' bits.
  auto guard = static_cast<std::uintptr_t>(state ^ (state >> 32));
  if (guard == kUnseededGuard) guard ^= 1;
  return guard;
}

}  // namespace

extern "C" {

std::uintptr_t __stack_chk_guard = kUnseededGuard;

// The C runtime's start of a console program, which calls main and ends the
// process with its status.
int mainCRTStartup(void);

// The entry point of every program of the Windows build: sets the guard,
// then starts the C runtime, which never returns here.
__attribute__((no_stack_protector, force_align_arg_pointer)) int
StackGuardedStart(void) {
  __stack_chk_guard = NewGuard();
  return mainCRTStartup();
}

// Called by a protected function whose frame's copy of the guard changed.
__attribute__((noreturn, no_stack_protector)) void __stack_chk_fail(void) {
  TerminateProcess(GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
  // Terminating the process itself does not return; should it ever, the
  // trap ends the process rather than the caller's frame.
  __builtin_trap();
}

}  // extern "C"
