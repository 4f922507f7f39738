// libFuzzer target for heapmenu: the input bytes are everything typed at
// the console for one in-process run of the dialogue. The same bytes are
// replayed through a small model of the dialogue whose queue is a
// std::multiset, reading the answers the same way (whitespace-separated
// std::int32_t extractions; a failed one ends the run), and the run must
// match the model byte for byte on both output streams and in its status.
// That makes every value shown by choices 3 and 4 the model's maximum, and
// every queue error agree with the model's state: full only at the
// capacity, empty only with nothing held, an invalid size only for a size
// of 0 or less or above the largest. Runs whose size answer is above
// kMaxPlaces and at most the largest size are skipped, so that no run
// allocates or walks a queue larger than a quick run allows; a size above
// the largest is refused before anything is allocated, and is run.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "menu.h"

namespace {

constexpr std::int32_t kMaxPlaces = 10000;
// The largest number of places a queue may have, as documented: its slots
// must fit a 32-bit int and, in 32-bit builds, their bytes a 32-bit size_t.
constexpr std::int32_t kLargestSize =
    sizeof(void*) == 4 ? 1073741822 : 2147483646;

constexpr char kGreeting[] =
    "\nPrioritasos (v. elsobbsegi) sor megvalositasa kupaccal\n"
    "\nKerem a sor elemeinek szamat: ";
constexpr char kMenuBlock[] =
    "\n1 - IsEmpty \n2 - Insert Item\n3 - Delete Maximum Item\n"
    "4 - Maximum Item \n5 - Exit \n\n";

struct Transcript {
  int status = 0;
  std::string out;
  std::string err;
};

// The dialogue as documented, over a multiset. The waits after the error
// messages read input but write nothing, and the run ends right after them,
// so the model leaves them out.
Transcript Model(const std::string& typed) {
  std::istringstream in(typed);
  Transcript t;
  t.out = kGreeting;
  std::int32_t places = 0;
  if (!(in >> places)) places = 0;
  if (places <= 0 || places > kLargestSize) {
    t.err = "Hiba! Ervenytelen meret. \n";
    return t;
  }
  t.out += "A(z) " + std::to_string(places) + " elemhelyu sor elkeszult!\n";
  std::multiset<std::int32_t> queue;
  for (;;) {
    t.out += kMenuBlock;
    std::int32_t choice = 0;
    if (!(in >> choice) || choice < 1 || choice > 5) {
      t.err = "Hiba! Nincs ilyen lehetoseg.. \n";
      t.status = 1;
      return t;
    }
    switch (choice) {
      case 1:
        t.out += queue.empty() ? "A Sor ures! \n" : "A Sor nem ures! \n";
        break;
      case 2: {
        t.out += "Kerem az elhelyezendo elemet: ";
        std::int32_t element = 0;
        if (!(in >> element)) {
          t.err = "Hiba! Ervenytelen elem.. \n";
          t.status = 1;
          return t;
        }
        if (queue.size() == static_cast<std::size_t>(places)) {
          t.err = "Hiba! A sor megtelt.. \n";
          return t;
        }
        queue.insert(element);
        t.out += "Az elem sikeresen elhelyezve! \n";
        break;
      }
      case 3:
      case 4: {
        if (queue.empty()) {
          t.err = "Hiba! A sorban nincs elem.. \n";
          return t;
        }
        const auto largest = std::prev(queue.end());
        t.out +=
            choice == 3 ? "A sorb\xF3l kikerult elem: " : "Maximalis elem: ";
        t.out += std::to_string(*largest) + "\n";
        if (choice == 3) queue.erase(largest);
        break;
      }
      default:
        return t;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using fuzz::Require;
  const std::string typed(reinterpret_cast<const char*>(data), size);
  {
    std::istringstream probe(typed);
    std::int32_t places = 0;
    if (probe >> places && places > kMaxPlaces && places <= kLargestSize) {
      return -1;
    }
  }

  std::istringstream in(typed);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunHeapMenu(in, out, err);
  const std::string output = out.str();
  const std::string errors = err.str();
  const Transcript model = Model(typed);

  // Put together only for a broken property.
  const auto both = [&] {
    return "status " + std::to_string(status) + "\n--- output\n" + output +
           "\n--- errors\n" + errors + "\n--- the model's output\n" +
           model.out + "\n--- the model's errors\n" + model.err;
  };
  Require(status == kHeapMenuDone || status == kHeapMenuFailed,
          "the status is 0 or 1", both);
  Require(errors == model.err,
          "every error message matches the model queue's state", both);
  Require(output == model.out,
          "every shown value is the model queue's maximum", both);
  Require(status == model.status, "the status matches the model's", both);
  return 0;
}
