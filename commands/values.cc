/*
 * Storage for the shared command values, empty or zero until assigned.
 */
#include "commands/values.h"

namespace commands {

std::string dbPath;
std::string title;
std::string description;
int64_t id = 0;

}  // namespace commands
