// The console dialogue of heapmenu: the greeting, the question for the
// number of places, the five-entry menu over one PriorityQueue, and the
// Hungarian messages that end a run when something goes wrong. It works on
// the streams it is given and only returns an exit status, so that the
// whole dialogue can be driven in-process and only main ends the process.
#ifndef HEAPMENU_MENU_H_
#define HEAPMENU_MENU_H_

#include <istream>
#include <ostream>

#include "priorityqueue.h"

// Exit statuses of a run: kHeapMenuDone after the user chose 5 and after a
// reported queue error; kHeapMenuFailed after an invalid choice, an element
// that cannot be read, a failed allocation, an unknown error value, an
// output that failed or an input whose reading failed.
inline constexpr int kHeapMenuDone = 0;
inline constexpr int kHeapMenuFailed = 1;

// The message written on standard error, followed by a line end, when
// standard output takes no more: nothing more is written there and nothing
// is read.
inline constexpr char kOutputFailedMessage[] = "Hiba! A kimenet nem irhato.";

// The message written on standard error, followed by a line end, when a
// read of standard input fails (the input turned bad), not at its end:
// nothing more is read and the run fails, whatever it was reading (the
// size, a choice, an element, the wait after a message).
inline constexpr char kInputFailedMessage[] = "Hiba! A bemenet nem olvashato.";

// The menu over a queue. Answers are read from `in`, the dialogue goes to
// `out` and the messages of the failure exits to `err`; the streams must
// outlive the Menu. Before every read `out` is flushed and checked: once it
// has failed (turned bad), "Hiba! A kimenet nem irhato.\n" goes to `err`,
// nothing more is read and the result is kHeapMenuFailed. After every read
// `in` is checked too: once it has turned bad, "Hiba! A bemenet nem
// olvashato.\n" goes to `err` and the result is kHeapMenuFailed.
class Menu {
 public:
  // Keeps the three streams for the menu's reads and writes. Throws nothing.
  Menu(std::istream& in, std::ostream& out, std::ostream& err);

  // Writes the menu block: a blank line, the five entries and a blank line,
  // flushing at each line end of its own. Throws nothing.
  void Kiiro() const;

  // Shows the menu and serves answers until the user chooses 5 (returns
  // kHeapMenuDone). An invalid or unreadable choice, or an element that
  // cannot be read, is reported on `err`, followed by the wait, and returns
  // kHeapMenuFailed; so does a failed output, without the wait, and a
  // failed read, told instead of the invalid answer. Lets every
  // PriorityQueue::Exception of the queue out.
  int Kezelo(PriorityQueue& queue) const;

 private:
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
};

// The handler of queue errors: writes the message for `error` on `err` and
// waits for one character on `in`. For InvalidSize, Full and Empty it then
// clears the input's error state, drops the rest of the line and returns
// kHeapMenuDone; any other value returns kHeapMenuFailed at once after the
// wait. When the output `in` is tied to fails at its flush before the
// wait, it reports that instead of waiting and returns kHeapMenuFailed; so
// it does when the wait's read or the drop of the line fails.
// Throws nothing.
int ReportQueueError(PriorityQueue::Exception error, std::istream& in,
                     std::ostream& err);

// Runs one whole session over the streams and returns its exit status (see
// kHeapMenuDone and kHeapMenuFailed). Ties `in` to `out` for the length of
// the run, so every prompt is out before the answer is read, and flushes
// `out` before it returns. A failed output or input ends the run as Menu
// says; the end of the input is no failure of its own.
// Throws nothing of its own; stream exceptions, if the caller enabled them,
// pass.
int RunHeapMenu(std::istream& in, std::ostream& out, std::ostream& err);

#endif  // HEAPMENU_MENU_H_
