#ifndef BEXIL_TESTS_SUPPORT_LISTING_H_
#define BEXIL_TESTS_SUPPORT_LISTING_H_

#include <cstdint>
#include <string>
#include <vector>

// What `bexil list` prints, built from the to-dos of each section, so that
// the headings and the lines of an empty section are written once for every
// table that expects a listing.

namespace tests::expected {

// A to-do as the listing shows it.
struct Listed {
  int64_t id = 0;
  std::string title;
  std::string description;
};

// The headings, each where the listing prints it: the pending one after an
// empty line, the completed one after the pending section's last line.
inline const std::string kPendingHeading = "\nPending Todos:\n-------------\n";
inline const std::string kCompletedHeading = "Completed Todos:\n---------------\n";

// One to-do of either section, with the empty line that ends it.
inline std::string listedRow(const Listed& todo) {
  return "[" + std::to_string(todo.id) + "] " + todo.title + "\n    " + todo.description + "\n\n";
}

// The whole listing of `pending`, then `completed`, each in the order given.
inline std::string listing(const std::vector<Listed>& pending,
                           const std::vector<Listed>& completed) {
  std::string text = kPendingHeading;
  for (const Listed& todo : pending) text += listedRow(todo);
  if (pending.empty()) text += "No pending todos!\n\n";
  text += kCompletedHeading;
  for (const Listed& todo : completed) text += listedRow(todo);
  if (completed.empty()) text += "No completed todos!\n";
  return text;
}

}  // namespace tests::expected

#endif  // BEXIL_TESTS_SUPPORT_LISTING_H_
