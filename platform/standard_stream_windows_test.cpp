// The standard streams' tests on Windows: a pipe in PIPE_NOWAIT mode that
// takes nothing for the moment.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "console_text.h"
#include "standard_stream.h"
#include "standard_stream_test.h"

PipedStandardInput::PipedStandardInput(const std::string& bytes) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  DWORD written = 0;
  if (CreatePipe(&read_end, &write_end, nullptr, 65536) == 0) return;
  WriteFile(write_end, bytes.data(), static_cast<DWORD>(bytes.size()),
            &written, nullptr);
  CloseHandle(write_end);
  // In text mode, as the C runtime starts a program's standard input.
  const int piped = _open_osfhandle(reinterpret_cast<std::intptr_t>(read_end),
                                    _O_RDONLY | _O_TEXT);
  saved_ = _dup(0);
  ready_ = written == bytes.size() && piped >= 0 && _dup2(piped, 0) == 0 &&
           GetStdHandle(STD_INPUT_HANDLE) ==
               reinterpret_cast<HANDLE>(_get_osfhandle(0));
  _close(piped);
}

PipedStandardInput::~PipedStandardInput() {
  if (saved_ < 0) return;
  _dup2(saved_, 0);
  _close(saved_);
}

namespace {

// What a thread read from a pipe until its end, a little at a time.
struct SlowReader {
  HANDLE pipe;
  std::string got;
};

DWORD WINAPI ReadSlowly(void* reader_pointer) {
  auto& reader = *static_cast<SlowReader*>(reader_pointer);
  Sleep(50);  // the writer finds the pipe full at once
  char piece[1024];
  DWORD size = 0;
  while (ReadFile(reader.pipe, piece, sizeof piece, &size, nullptr) &&
         size > 0) {
    reader.got.append(piece, size);
    Sleep(1);
  }
  return 0;
}

// A pipe in PIPE_NOWAIT mode, as a parent may leave standard output, takes
// nothing while it is full and says the write succeeded: the text is
// written once the reader makes room, as on Linux, not taken for failed.
TEST(StandardStreamTest, AFullNoWaitPipeIsWaitedFor) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 4096));
  DWORD mode = PIPE_NOWAIT;
  ASSERT_TRUE(SetNamedPipeHandleState(write_end, &mode, nullptr, nullptr));
  SlowReader reader{read_end, {}};
  const HANDLE thread =
      CreateThread(nullptr, 0, &ReadSlowly, &reader, 0, nullptr);
  ASSERT_NE(nullptr, thread);
  std::string text;
  for (int line = 0; text.size() < 100000; ++line) {
    text += "Feldolgozva " + std::to_string(line) + "\n";
  }
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, write_end);
  bool written = false;
  {
    platform::StandardStream out(platform::StandardStream::Which::kOutput,
                                 platform::CodePage::kAnsi);
    written = static_cast<bool>(out.stream() << text << std::flush);
  }
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
  CloseHandle(write_end);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(read_end);
  EXPECT_TRUE(written);
  EXPECT_EQ(platform::WithCrLf(text), reader.got);
}

}  // namespace
