// Tests of FlushBuffer: one write of everything held at each flush, however
// it was written and however long, none when nothing is held, and a failed
// write that turns the stream bad and keeps everything after it away from
// the sink.
#include "flush_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Records each write; fails the write numbered `fail_at` (from 1), if any.
class RecordingSink : public platform::Sink {
 public:
  explicit RecordingSink(std::size_t fail_at = 0) : fail_at_(fail_at) {}

  bool Write(std::string_view bytes) override {
    EXPECT_FALSE(bytes.empty()) << "an empty write";
    writes_.emplace_back(bytes);
    return writes_.size() != fail_at_;
  }

  const std::vector<std::string>& writes() const { return writes_; }

 private:
  std::size_t fail_at_;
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

  // A line far longer than the room the buffer starts with.
  const std::string name(100000, 'x');
  out << name << ' ' << -2147483647 - 1 << std::flush;
  ASSERT_EQ(4u, sink.writes().size());
  EXPECT_EQ(name + " -2147483648", sink.writes()[3]);

  // After a long line the buffer still writes short ones whole.
  out << "17" << std::flush;
  EXPECT_EQ("17", sink.writes().back());
  EXPECT_TRUE(out.good());
  EXPECT_FALSE(buffer.failed());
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

}  // namespace
