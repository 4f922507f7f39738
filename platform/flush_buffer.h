// An output stream buffer that costs one write per flush and remembers a
// failed one. Everything written is held until the stream is flushed (a
// line end written with std::endl, std::flush, the flush of a tied stream
// before a read), then handed to its sink in one piece: on a file or pipe
// that is one write call per flush, however long the text. A sink that
// fails makes the buffer fail for good: the flush reports it, so the
// stream turns bad, and nothing more reaches the sink.
#ifndef PLATFORM_FLUSH_BUFFER_H_
#define PLATFORM_FLUSH_BUFFER_H_

#include <streambuf>
#include <string_view>
#include <vector>

namespace platform {

// Where a FlushBuffer's text goes.
class Sink {
 public:
  virtual ~Sink() = default;

  // Writes all of `bytes` (never empty); false when not all of it could be
  // written.
  virtual bool Write(std::string_view bytes) = 0;
};

class FlushBuffer : public std::streambuf {
 public:
  // Hands what is written to `sink`, which must outlive the buffer.
  explicit FlushBuffer(Sink& sink);
  FlushBuffer(const FlushBuffer&) = delete;
  FlushBuffer& operator=(const FlushBuffer&) = delete;

  // True once a write to the sink has failed.
  bool failed() const { return failed_; }

 protected:
  // Makes room for more: the text is held until the next flush.
  int_type overflow(int_type ch) override;
  // Hands the text held so far to the sink, if there is any. Returns -1
  // when that write fails, or failed before.
  int sync() override;

 private:
  void Drop();

  Sink& sink_;
  std::vector<char> held_;
  bool failed_ = false;
};

}  // namespace platform

#endif  // PLATFORM_FLUSH_BUFFER_H_
