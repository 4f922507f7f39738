// Text the programs take from Windows comes as UTF-16 (the command line,
// file names); the programs themselves work on bytes. These conversions let
// every platform handle an argument as the same UTF-8 bytes, and give
// Windows back the exact UTF-16 it handed out; a console is given UTF-16 or
// UTF-8 through them too (console_text.h).
//
// The UTF-8 side is WTF-8: a surrogate with no partner, which a Windows
// file name may hold, is written as the three bytes its code point would
// take, so that no UTF-16 string is lost on the way there and back.
#ifndef PLATFORM_UTF8_H_
#define PLATFORM_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Returns `text` as UTF-8, surrogates without a partner as WTF-8. Throws
// only std::bad_alloc.
std::string Utf8FromUtf16(std::u16string_view text);

// True when `text` is valid UTF-8 throughout, as RFC 3629 has it: no stray
// or missing continuation bytes, no overlong forms, nothing above U+10FFFF
// and no surrogates (which Utf16FromUtf8 takes). The empty text and plain
// ASCII are valid.
bool IsValidUtf8(std::string_view text);

// Returns the UTF-16 that Utf8FromUtf16 turned into `text`. A byte that
// starts no well-formed sequence (an overlong form, a code point above
// U+10FFFF, a sequence cut short) becomes U+FFFD. Throws only
// std::bad_alloc.
std::u16string Utf16FromUtf8(std::string_view text);

// Returns `text` as UTF-16 to be shown to a reader, where no surrogate may
// stand alone: its valid UTF-8 as the characters, every piece that is not
// valid UTF-8 as one U+FFFD. Such a piece is a surrogate's sequence (what
// Utf8FromUtf16 writes for a unit without a partner), or else the longest
// start of a sequence that could still have been completed, at least one
// byte, as the Unicode Standard recommends: "\xE2\x82" "A" is U+FFFD and
// A. Throws only std::bad_alloc.
std::u16string ShownUtf16FromUtf8(std::string_view text);

// The length of the well-formed sequence that starts at byte `at` of
// `text`, a surrogate's (WTF-8) included, with its code point in
// `code_point`; 0, and `code_point` untouched, when none starts there.
// `at` must be less than text.size().
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at,
                           std::uint32_t& code_point);

#endif  // PLATFORM_UTF8_H_
