// Reading the entry file's tokens as the standard formatted extraction
// reads them (`file >> name`, `file >> number` on a stream in the classic
// locale), but straight from the stream's buffer in large blocks: a name or
// a number costs a few instructions a byte instead of a sentry, a locale
// lookup and a virtual call or two. A block is what the buffer has at hand
// (what one read of a file or a pipe gave), so a reader never waits for
// more bytes than the next token needs.
#ifndef PICKFILL_TOKENS_H_
#define PICKFILL_TOKENS_H_

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

// Reads tokens from a stream buffer, which it takes over: once a
// TokenReader has read from it, what the buffer holds is no longer where
// the tokens ended.
//
// A source that fails (its underflow throws, as a std::filebuf's does when
// the system's read fails) ends the input there: the reads that needed
// more bytes see the end, and failed() tells the two apart.
//
// The end of the input is the end for good: once the source has given it,
// it is never asked again. A terminal gives an end for each Ctrl-D typed
// at the start of a line; asking again would make the user type it twice.
class TokenReader {
 public:
  // Reads `source` in blocks of at most `block_size` bytes (at least 1).
  explicit TokenReader(std::streambuf& source, std::size_t block_size = 65536);

  // True once reading the source has failed: the input ended there, and
  // the last token read may have been cut short.
  bool failed() const { return failed_; }

  // Skips a UTF-8 byte-order mark (EF BB BF) at the very start. Returns
  // false when the input starts with the mark's first byte but not with the
  // whole mark; the bytes looked at are gone either way.
  bool SkipByteOrderMark();

  // Like `stream >> name` with a std::string: skips white space, then takes
  // every byte up to the next white space or the end. False, with `name`
  // unchanged, when only white space was left.
  bool ReadName(std::string& name);

  // Like `stream >> number` with a std::int32_t: skips white space, then
  // takes an optional sign and the decimal digits that follow. False when
  // no digit follows or the value lies outside 32 bits; the bytes taken are
  // gone and `number` is unchanged.
  bool ReadNumber(std::int32_t& number);

 private:
  // Makes at least one byte available: the bytes the source has at hand,
  // after at most one underflow. False at the end of the input, or when
  // the source fails, then and ever after.
  bool Fill();
  // Skips white space; false at the end of the input.
  bool SkipSpace();

  std::streambuf& source_;
  std::vector<char> block_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  bool ended_ = false;
  bool failed_ = false;
};

#endif  // PICKFILL_TOKENS_H_
