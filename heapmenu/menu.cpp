// The heapmenu dialogue. The texts are byte-exact, trailing blanks
// included; std::endl stands only where a line end is written on its own
// (blank lines, the end of the banner, of the announcement and of the menu
// block), so that output reaches the console exactly there and nowhere
// else. Every read is checked: a failed read never feeds a stale or
// library-chosen number into the queue or the menu. So is every write:
// before each read the dialogue so far is flushed and its state tested,
// since the flush of a tied stream does not stop the read when it fails;
// once the output has failed, nothing more is read or written to it. After
// each read the input's bad state tells a read that failed from an answer
// that cannot be used or the end of the input: such a run ends with its own
// message.
#include "menu.h"

#include <cstdint>
#include <istream>
#include <new>
#include <ostream>

#include "priorityqueue.h"

namespace {

constexpr char kBanner[] =
    "Prioritasos (v. elsobbsegi) sor megvalositasa kupaccal";
constexpr char kSizePrompt[] = "Kerem a sor elemeinek szamat: ";
constexpr char kBuiltPrefix[] = "A(z) ";
constexpr char kBuiltSuffix[] = " elemhelyu sor elkeszult!";
constexpr char kEmpty[] = "A Sor ures! \n";
constexpr char kNotEmpty[] = "A Sor nem ures! \n";
constexpr char kElementPrompt[] = "Kerem az elhelyezendo elemet: ";
constexpr char kInserted[] = "Az elem sikeresen elhelyezve! \n";
// The 0xF3 byte is the accented o; split so that "l" is not read as part of
// the hex escape.
constexpr char kRemoved[] =
    "A sorb\xF3"
    "l kikerult elem: ";
constexpr char kMaximum[] = "Maximalis elem: ";
constexpr char kNoSuchChoice[] = "Hiba! Nincs ilyen lehetoseg.. \n";
constexpr char kBadElement[] = "Hiba! Ervenytelen elem.. \n";
constexpr char kQueueFull[] = "Hiba! A sor megtelt.. \n";
constexpr char kBadSize[] = "Hiba! Ervenytelen meret. \n";
constexpr char kQueueEmpty[] = "Hiba! A sorban nincs elem.. \n";
constexpr char kUnknownError[] = "Hiba! Kezeletlen kivetel..\nKilepes...";
constexpr char kNoMemory[] = "Hiba! Nincs eleg memoria.. \n";

// Reads one whole number. On failure `target` keeps its value (the library
// would store 0 or a limit) and the stream stays in its error state.
bool ReadWholeNumber(std::istream& in, std::int32_t& target) {
  std::int32_t value = 0;
  if (!(in >> value)) return false;
  target = value;
  return true;
}

// Flushes `out`, so that everything written so far is out before the next
// read. False when the output has failed.
bool OutputIsOut(std::ostream& out) { return !out.flush().fail(); }

// Tells that the dialogue's output took no more.
int OutputFailed(std::ostream& err) {
  err << kOutputFailedMessage << '\n';
  return kHeapMenuFailed;
}

// Tells that standard input could not be read.
int InputFailed(std::ostream& err) {
  err << kInputFailedMessage << '\n';
  return kHeapMenuFailed;
}

// Lets the user read a message before the run ends: one character, blanks
// and line ends skipped. Reads nothing in the error state or at the end of
// the input, so a script or a closed input never hangs here; nor when the
// output `in` is tied to has failed. That failure, and a read that fails,
// it reports: returns false.
bool Wait(std::istream& in, std::ostream& err) {
  if (in.tie() != nullptr && !OutputIsOut(*in.tie())) {
    OutputFailed(err);
    return false;
  }
  char c = 0;
  in >> c;
  if (in.bad()) {
    InputFailed(err);
    return false;
  }
  return true;
}

// Ties `in` to `out` for one run and gives the caller's tie back afterwards,
// so the caller's stream never keeps a pointer to a stream that may be gone.
class TieForRun {
 public:
  TieForRun(std::istream& in, std::ostream& out)
      : in_(in), previous_(in.tie(&out)) {}
  ~TieForRun() { in_.tie(previous_); }
  TieForRun(const TieForRun&) = delete;
  TieForRun& operator=(const TieForRun&) = delete;

 private:
  std::istream& in_;
  std::ostream* const previous_;
};

}  // namespace

Menu::Menu(std::istream& in, std::ostream& out, std::ostream& err)
    : in_(in), out_(out), err_(err) {}

void Menu::Kiiro() const {
  out_ << std::endl
       << "1 - IsEmpty \n"
       << "2 - Insert Item\n"
       << "3 - Delete Maximum Item\n"
       << "4 - Maximum Item \n"
       << "5 - Exit \n"
       << std::endl;
}

int Menu::Kezelo(PriorityQueue& queue) const {
  std::int32_t choice = 0;
  std::int32_t element = 0;
  do {
    Kiiro();
    if (!OutputIsOut(out_)) return OutputFailed(err_);
    // An unreadable answer is invalid even when an earlier choice is still
    // in `choice`: acting on it again at the end of the input would loop
    // for ever.
    if (!ReadWholeNumber(in_, choice) || choice < 1 || choice > 5) {
      if (in_.bad()) return InputFailed(err_);
      err_ << kNoSuchChoice;
      Wait(in_, err_);
      return kHeapMenuFailed;
    }
    switch (choice) {
      case 1:
        out_ << (queue.isEmpty() ? kEmpty : kNotEmpty);
        break;
      case 2:
        // The element is asked for before the queue is tried, so a full
        // queue still takes the answer and only then reports.
        out_ << kElementPrompt;
        if (!OutputIsOut(out_)) return OutputFailed(err_);
        if (!ReadWholeNumber(in_, element)) {
          if (in_.bad()) return InputFailed(err_);
          err_ << kBadElement;
          Wait(in_, err_);
          return kHeapMenuFailed;
        }
        queue.insert(element);
        out_ << kInserted;
        break;
      case 3: {
        // The queue is asked first, so an empty queue writes no part of the
        // line.
        const std::int32_t removed = queue.delMax();
        out_ << kRemoved << removed << "\n";
        break;
      }
      case 4: {
        const std::int32_t largest = queue.max();
        out_ << kMaximum << largest << "\n";
        break;
      }
      default:
        break;
    }
  } while (choice != 5);
  return kHeapMenuDone;
}

int ReportQueueError(PriorityQueue::Exception error, std::istream& in,
                     std::ostream& err) {
  if (error == PriorityQueue::Full) {
    err << kQueueFull;
  } else if (error == PriorityQueue::InvalidSize) {
    err << kBadSize;
  } else if (error == PriorityQueue::Empty) {
    err << kQueueEmpty;
  } else {
    err << kUnknownError;
    Wait(in, err);
    return kHeapMenuFailed;
  }
  if (!Wait(in, err)) return kHeapMenuFailed;
  // Leaves the input clean for whatever runs next at the console: an
  // earlier failed read is forgiven and the rest of the line is dropped.
  in.clear();
  in.ignore(2147483647, '\n');
  if (in.bad()) return InputFailed(err);
  return kHeapMenuDone;
}

namespace {

// The whole dialogue, with `in` tied to `out`.
int RunDialogue(std::istream& in, std::ostream& out, std::ostream& err) {
  const Menu menu(in, out, err);
  std::int32_t places = 0;
  out << std::endl << kBanner << std::endl;
  try {
    out << std::endl << kSizePrompt;
    if (!OutputIsOut(out)) return OutputFailed(err);
    // An unreadable answer leaves 0, which the queue refuses as a size.
    if (!ReadWholeNumber(in, places) && in.bad()) return InputFailed(err);
    // The bit pattern is kept: a negative answer becomes a capacity above
    // any the queue accepts, and is refused like 0.
    PriorityQueue queue(static_cast<std::uint32_t>(places));
    out << kBuiltPrefix << places << kBuiltSuffix << std::endl;
    return menu.Kezelo(queue);
  } catch (PriorityQueue::Exception error) {
    return ReportQueueError(error, in, err);
  } catch (const std::bad_alloc&) {
    err << kNoMemory;
    Wait(in, err);
    return kHeapMenuFailed;
  }
}

}  // namespace

int RunHeapMenu(std::istream& in, std::ostream& out, std::ostream& err) {
  const TieForRun tie(in, out);
  const int status = RunDialogue(in, out, err);
  // Whatever is still held goes out now; a failure found earlier has been
  // reported where it was found.
  if (out.good() && out.flush().fail()) return OutputFailed(err);
  return status;
}
