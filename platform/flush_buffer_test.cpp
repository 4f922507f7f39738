// Tests of FlushBuffer: one write of everything held at each flush, however
// it was written, a text longer than the room in pieces, none when nothing
// is held, each line in one write when it flushes at line ends, and a
// failed or throwing write that turns the stream bad and keeps everything
// after it away from the sink.
#include "flush_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Flushing = platform::FlushBuffer::Flushing;

// Records each write; fails the write numbered `fail_at` (from 1), if any,
// or throws std::bad_alloc there when `throws`.
class RecordingSink : public platform::Sink {
 public:
  explicit RecordingSink(std::size_t fail_at = 0, bool throws = false)
      : fail_at_(fail_at), throws_(throws) {}

  bool Write(std::string_view bytes) override {
    EXPECT_FALSE(bytes.empty()) << "an empty write";
    writes_.emplace_back(bytes);
    if (throws_ && writes_.size() == fail_at_) throw std::bad_alloc();
    return writes_.size() != fail_at_;
  }

  const std::vector<std::string>& writes() const { return writes_; }

 private:
  std::size_t fail_at_;
  bool throws_;
  std::vector<std::string> writes_;
};

TEST(FlushBufferTest, EachFlushWritesEverythingHeldInOneWrite) {
  RecordingSink sink;
  platform::FlushBuffer buffer(sink);
  std::ostream out(&buffer);

  out << "Feldolgozva" << ' ' << 17 << std::endl;
  EXPECT_EQ(std::vector<std::string>{"Feldolgozva 17\n"}, sink.writes());

  // Line ends without a flush stay held, as heapmenu's menu block does.
  out << std::endl << "1 - IsEmpty \n" << "2 - Insert Item\n";
  EXPECT_EQ(2u, sink.writes().size()) << "wrote at the first endl only";
  out << "5 - Exit \n" << std::endl;
  ASSERT_EQ(3u, sink.writes().size());
  EXPECT_EQ("1 - IsEmpty \n2 - Insert Item\n5 - Exit \n\n", sink.writes()[2]);

  // After a line longer than the room (LongerThanTheRoomGoesOutInPieces)
  // the buffer still writes short ones whole.
  out << std::string(100000, 'x') << std::flush;
  out << "17" << std::flush;
  EXPECT_EQ("17", sink.writes().back());
  EXPECT_TRUE(out.good());
  EXPECT_FALSE(buffer.failed());
}

// A text longer than the room, however it is written, goes out in pieces
// as the room fills, with no piece written twice and nothing lost; the
// flush at its end writes the rest, so the line is whole once flushed.
TEST(FlushBufferTest, LongerThanTheRoomGoesOutInPieces) {
  const std::string name(3 * platform::FlushBuffer::kRoom + 5, 'x');
  const struct {
    const char* name;
    void (*write)(std::ostream& out, const std::string& name);
  } cases[] = {
      {"in one piece", [](std::ostream& out, const std::string& text) {
         out << text;
       }},
      {"a character at a time", [](std::ostream& out, const std::string& text) {
         for (const char c : text) out.put(c);
       }},
      {"after a short text", [](std::ostream& out, const std::string& text) {
         out << "Feldolgozva 17\n" << text;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink sink;
    platform::FlushBuffer buffer(sink);
    std::ostream out(&buffer);
    std::ostringstream expected;
    c.write(expected, name);
    c.write(out, name);
    out << ' ' << -2147483647 - 1;
    EXPECT_LT(0u, sink.writes().size()) << "held more than the room";
    out << std::flush;
    std::string written;
    for (const std::string& piece : sink.writes()) written += piece;
    EXPECT_EQ(expected.str() + " -2147483648", written);
    EXPECT_TRUE(out.good());
  }
}

TEST(FlushBufferTest, AFlushWithNothingHeldWritesNothing) {
  RecordingSink sink;
  platform::FlushBuffer buffer(sink);
  std::ostream out(&buffer);
  out.flush();
  out << "Kerem a sor elemeinek szamat: " << std::flush;
  out.flush();  // as the tie flushes again before the read
  EXPECT_EQ(std::vector<std::string>{"Kerem a sor elemeinek szamat: "},
            sink.writes());
}

TEST(FlushBufferTest, AFailedWriteTurnsTheStreamBadAndEndsAllWriting) {
  const struct {
    const char* name;
    std::size_t fail_at;
  } cases[] = {{"the first write", 1}, {"a later write", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink sink(c.fail_at);
    platform::FlushBuffer buffer(sink);
    std::ostream out(&buffer);
    for (std::size_t line = 1; line < c.fail_at; ++line) {
      out << "line " << line << std::endl;
    }
    EXPECT_TRUE(out.good());
    out << "lost" << std::endl;
    EXPECT_TRUE(out.bad()) << "the failed flush must show";
    EXPECT_TRUE(buffer.failed());
    ASSERT_EQ(c.fail_at, sink.writes().size());

    // Even a caller that clears the state gets nothing more written: every
    // write and flush fails at once.
    out.clear();
    out << "more" << 'x' << 42;
    EXPECT_TRUE(out.bad());
    out.clear();
    out.flush();
    EXPECT_TRUE(out.bad());
    out.clear();
    out << std::string(10000, 'y') << std::endl;
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(c.fail_at, sink.writes().size()) << "wrote after the failure";
  }
}

TEST(FlushBufferTest, AtLineEndsEachLineGoesOutInOneWrite) {
  RecordingSink sink;
  platform::FlushBuffer buffer(sink, Flushing::kAtLineEnds);
  std::ostream err(&buffer);

  // A message, the argument it names and its end, as three pieces.
  err << "pickfill: ismeretlen kapcsolo: '"
      << "-x" << 'y' << "'. A hasznalatot a pickfill --help irja le.\n";
  EXPECT_EQ(std::vector<std::string>{"pickfill: ismeretlen kapcsolo: '-xy'. "
                                     "A hasznalatot a pickfill --help irja "
                                     "le.\n"},
            sink.writes());
  err << std::flush;  // nothing is held after the line end
  EXPECT_EQ(1u, sink.writes().size());

  // The line end as a character of its own, and through std::endl.
  err << "Hiba! A kimenet nem irhato." << '\n';
  err << "Elemszam: " << -17 << std::endl;
  // A piece that holds a line end takes what follows it in the same piece
  // along: "Kilepes..." is out before the wait that comes next.
  err << "Hiba! Kezeletlen kivetel..\nKilepes...";
  // A text with no line end waits for a flush.
  err << "Kerem: ";
  EXPECT_EQ(4u, sink.writes().size()) << "wrote before a line end";
  err << std::flush;
  EXPECT_EQ((std::vector<std::string>{
                "pickfill: ismeretlen kapcsolo: '-xy'. A hasznalatot a "
                "pickfill --help irja le.\n",
                "Hiba! A kimenet nem irhato.\n", "Elemszam: -17\n",
                "Hiba! Kezeletlen kivetel..\nKilepes...", "Kerem: "}),
            sink.writes());

  // A line far longer than the room the buffer starts with.
  const std::string name(100000, 'x');
  err << name << '\n';
  EXPECT_EQ(name + '\n', sink.writes().back());
  EXPECT_TRUE(err.good());
}

TEST(FlushBufferTest, AWriteThatFailsOrThrowsAtAnyFlushTurnsTheStreamBad) {
  const struct {
    const char* name;
    Flushing flushing;
    bool unitbuf;  // flushed by each output operation's sentry, as std::cerr
    bool throws;
  } cases[] = {
      {"flush, fails", Flushing::kOnFlush, false, false},
      {"flush, throws", Flushing::kOnFlush, false, true},
      {"unitbuf, throws", Flushing::kOnFlush, true, true},
      {"line end, fails", Flushing::kAtLineEnds, false, false},
      {"line end, throws", Flushing::kAtLineEnds, false, true},
      {"line end and unitbuf, throws", Flushing::kAtLineEnds, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingSink sink(2, c.throws);
    platform::FlushBuffer buffer(sink, c.flushing);
    std::ostream err(&buffer);
    if (c.unitbuf) err.setf(std::ios::unitbuf);
    err << "first\n" << std::flush;
    EXPECT_TRUE(err.good());
    // An exception let out of the flush would end the test in
    // std::terminate here, in the sentry's destructor.
    err << "Hiba!" << '\n' << std::flush;
    EXPECT_TRUE(err.bad()) << "the failed write must show";
    EXPECT_TRUE(buffer.failed());
    err.clear();
    err << "more\n" << std::flush;
    EXPECT_TRUE(err.bad());
    EXPECT_EQ(2u, sink.writes().size()) << "wrote after the failure";
  }
}

}  // namespace
