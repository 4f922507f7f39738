// An output stream buffer that costs one write per flush and remembers a
// failed one. Everything written is held until the stream is flushed (a
// line end written with std::endl, std::flush, the flush of a tied stream
// before a read), then handed to its sink in one piece: on a file or pipe
// that is one write call per flush. A buffer that flushes on flushes alone
// holds at most its fixed room (kRoom): a longer text between two flushes
// goes out in pieces as the room fills, so that writing never allocates
// and a report cannot be cut short by memory. A buffer made to flush at
// line ends also hands over what it holds as soon as a piece written to it
// holds a line end, so that a line written in several pieces (a message,
// an argument, the rest of the message) still goes out in one write and
// cannot interleave with another program's output mid-line; for that it
// grows to hold the longest line, and gives the room back once the line is
// out. A sink that fails, or throws, makes the buffer fail for good: the
// flush reports it, so the stream turns bad, nothing escapes the flush,
// and nothing more reaches the sink.
#ifndef PLATFORM_FLUSH_BUFFER_H_
#define PLATFORM_FLUSH_BUFFER_H_

#include <cstddef>
#include <ios>
#include <streambuf>
#include <string_view>
#include <vector>

namespace platform {

// Where a FlushBuffer's text goes.
class Sink {
 public:
  virtual ~Sink() = default;

  // Writes all of `bytes` (never empty); false when not all of it could be
  // written. May throw (std::bad_alloc while converting, say): the buffer
  // takes that for a failed write.
  virtual bool Write(std::string_view bytes) = 0;
};

class FlushBuffer : public std::streambuf {
 public:
  // When the held text goes to the sink besides each flush.
  enum class Flushing {
    kOnFlush,     // only at a flush, or when the room is full
    kAtLineEnds,  // also after each piece written that holds a line end
  };

  // The room a buffer holds text in: any line the programs write between
  // two flushes but a name of the list.
  static constexpr std::size_t kRoom = 4096;

  // Hands what is written to `sink`, which must outlive the buffer.
  explicit FlushBuffer(Sink& sink, Flushing flushing = Flushing::kOnFlush);
  FlushBuffer(const FlushBuffer&) = delete;
  FlushBuffer& operator=(const FlushBuffer&) = delete;

  // True once a write to the sink has failed.
  bool failed() const { return failed_; }

 protected:
  // The room is full: hands over what it holds, then holds `ch`.
  int_type overflow(int_type ch) override;
  // Holds `n` bytes, handing over what is held first when they do not fit
  // beside it, and handing them over at once when they would fill the room
  // alone; at line ends, hands them over when they hold one. Returns fewer
  // than `n` when a write fails, or failed before.
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  // Hands the text held so far to the sink, if there is any. Returns -1
  // when that write fails or throws, or failed before; never throws.
  int sync() override;

 private:
  // The text held, for either way of holding it.
  std::string_view Held() const;
  // Hands `text` (never empty) to the sink; false, with the buffer failed
  // for good, when that write fails or throws.
  bool HandOver(std::string_view text);
  // Hands over what is held, if anything, and empties the room; false when
  // that write fails, or failed before.
  bool Empty();
  void Drop();

  Sink& sink_;
  const Flushing flushing_;
  // kOnFlush: the room (kRoom) the put area spans, the text held at its
  // start. kAtLineEnds: the text held, all of it (there is no put area, so
  // that every character written reaches xsputn or overflow).
  std::vector<char> held_;
  bool failed_ = false;
};

}  // namespace platform

#endif  // PLATFORM_FLUSH_BUFFER_H_
