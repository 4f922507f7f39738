// Test helper: names one byte away from a name the program gives a meaning
// to, for checking that only the exact bytes of a key count as that key.
#ifndef PICKFILL_NEAR_MISSES_H_
#define PICKFILL_NEAR_MISSES_H_

#include <cstddef>
#include <string>
#include <vector>

// The names the selection run gives a meaning to.
inline const std::vector<std::string>& KeyNames() {
  static const std::vector<std::string> kKeys = {"L", "C", "R",
                                                 "Feldolgozva"};
  return kKeys;
}

// Non-empty names one byte away from `key`: every byte in turn raised by one
// and with its letter case flipped (same length, so a comparison that skips
// any byte takes one of them for the key), a byte more at either end, and
// for keys longer than one byte a byte less at either end.
inline std::vector<std::string> NearMisses(const std::string& key) {
  std::vector<std::string> names;
  for (std::size_t b = 0; b < key.size(); ++b) {
    std::string raised = key;
    raised[b] = static_cast<char>(raised[b] + 1);
    names.push_back(raised);
    std::string flipped = key;
    flipped[b] = static_cast<char>(flipped[b] ^ 0x20);
    names.push_back(flipped);
  }
  names.push_back(key + key.back());
  names.push_back(key.front() + key);
  if (key.size() > 1) {
    names.push_back(key.substr(0, key.size() - 1));
    names.push_back(key.substr(1));
  }
  return names;
}

#endif  // PICKFILL_NEAR_MISSES_H_
