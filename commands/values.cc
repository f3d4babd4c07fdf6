#include "commands/values.h"

std::string dbPath;
std::string title;
std::string description;
int64_t id = 0;
