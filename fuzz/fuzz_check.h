// What the fuzz targets share: a property check that ends the run with a
// readable account of what went wrong, so that libFuzzer keeps the input as
// a crash and the log says which property it broke and on what output.
#ifndef FUZZ_FUZZ_CHECK_H_
#define FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// Shows bytes as text: printable ASCII as is, a backslash doubled, a line
// end as \n followed by a real line break, every other byte as \xHH.
inline std::string Escaped(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n\n";
    } else if (c == '\\') {
      text += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7f) {
      text += c;
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xf];
    }
  }
  return text;
}

// Ends the process after writing the broken property and `context` (the
// run's output, say) to standard error.
[[noreturn]] inline void Fail(const char* property,
                              const std::string& context) {
  std::fprintf(stderr, "\n*** property violated: %s\n--- context\n%s\n---\n",
               property, Escaped(context).c_str());
  std::abort();
}

// Ends the process when `holds` is false, as Fail does. Throws nothing.
inline void Require(bool holds, const char* property,
                    const std::string& context) {
  if (!holds) Fail(property, context);
}

// As above, for a context that takes work to put together: `make_context`
// returns it, and is called only when the property does not hold.
template <typename MakeContext>
auto Require(bool holds, const char* property, MakeContext make_context)
    -> decltype(std::string(make_context()), void()) {
  if (!holds) Fail(property, make_context());
}

}  // namespace fuzz

#endif  // FUZZ_FUZZ_CHECK_H_
