#include "store/scan.h"

#include <sqlite3.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "base/quote.h"
#include "base/truth_words.h"

namespace store {

namespace {

// Starts every conversion failure; names the layer that converts values.
constexpr std::string_view kConversionPrefix = "sqlvalue: ";

// The shortest text that reads back as the same double: 0.5, 1e+20.
std::string realText(double v) {
  std::array<char, 32> buf{};
  auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
  (void)ec;  // 32 bytes hold every double's shortest form
  return std::string(buf.data(), end);
}

// A value's plain form and the name of its type, as failure texts print
// them. Bytes never reach these: failures show them quoted instead.
std::string plainForm(const ColumnValue& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (const auto* r = std::get_if<double>(&v)) return realText(*r);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  return "<nil>";
}

std::string_view typeName(const ColumnValue& v) {
  if (std::holds_alternative<int64_t>(v)) return "int64";
  if (std::holds_alternative<double>(v)) return "real64";
  if (std::holds_alternative<bool>(v)) return "bool";
  return "<nil>";
}

// "couldn't convert VALUE into type TYPE", with bytes quoted and any other
// value in its plain form followed by its type's name.
base::Status cannotConvert(const ColumnValue& v, std::string_view type) {
  std::string text(kConversionPrefix);
  text += "couldn't convert ";
  if (const auto* s = std::get_if<std::string>(&v)) {
    text += base::quote(*s);
  } else {
    text += plainForm(v);
    text += " (";
    text += typeName(v);
    text += ")";
  }
  text += " into type ";
  text += type;
  return base::Status::Error(std::move(text));
}

base::Status toInteger(const ColumnValue& v, int64_t* out) {
  const auto* i = std::get_if<int64_t>(&v);
  if (i == nullptr) return cannotConvert(v, "int64");
  *out = *i;
  return base::Status::OK();
}

// Bytes are taken as they are; numbers and truth values in their plain form
// (only a table made by another program can hold them in a text field).
base::Status toText(const ColumnValue& v, std::string* out) {
  if (std::holds_alternative<std::monostate>(v))
    return base::Status::Error("converting NULL to string is unsupported");
  if (const auto* s = std::get_if<std::string>(&v)) {
    *out = *s;
  } else {
    *out = plainForm(v);
  }
  return base::Status::OK();
}

// A plain integer (from a column not declared "boolean") counts only as 1 or
// 0, like its text spellings; anything else is no truth value.
base::Status toTruth(const ColumnValue& v, bool* out) {
  if (const auto* b = std::get_if<bool>(&v)) {
    *out = *b;
    return base::Status::OK();
  }
  if (const auto* s = std::get_if<std::string>(&v)) {
    const std::optional<bool> truth = base::truthWord(*s);
    if (!truth) return cannotConvert(v, "bool");
    *out = *truth;
    return base::Status::OK();
  }
  if (const auto* i = std::get_if<int64_t>(&v); i != nullptr && (*i == 0 || *i == 1)) {
    *out = *i == 1;
    return base::Status::OK();
  }
  return cannotConvert(v, "bool");
}

base::Status scanError(std::size_t index, const std::string& name, const base::Status& reason) {
  return base::Status::Error("sql: Scan error on column index " + std::to_string(index) +
                             ", name " + base::quote(name) + ": " + reason.text());
}

}  // namespace

void readColumn(sqlite3_stmt* stmt, int index, const std::string& declType, ColumnValue* out) {
  // One call that takes the connection's mutex; the value's own readers
  // take none, which matters at a few calls per column and row.
  sqlite3_value* value = sqlite3_column_value(stmt, index);
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
      const int64_t i = sqlite3_value_int64(value);
      if (declType == "boolean") {
        *out = i > 0;
      } else {
        *out = i;
      }
      return;
    }
    case SQLITE_FLOAT:
      *out = sqlite3_value_double(value);
      return;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      // The bytes first, then their length, so that the length is that of
      // the form the pointer shows.
      const void* bytes = sqlite3_value_type(value) == SQLITE_TEXT
                              ? static_cast<const void*>(sqlite3_value_text(value))
                              : sqlite3_value_blob(value);
      const int n = sqlite3_value_bytes(value);
      if (!std::holds_alternative<std::string>(*out)) *out = std::string();
      std::string& text = std::get<std::string>(*out);
      if (bytes == nullptr || n <= 0) {
        text.clear();
      } else {
        text.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(n));
      }
      return;
    }
    default:
      *out = std::monostate{};
  }
}

base::Status readTodo(const std::vector<ColumnValue>& row, const std::vector<std::string>& names,
                      Todo* todo) {
  if (row.size() != 4)
    return base::Status::Error("sql: a to-do takes 4 columns, the row has " +
                               std::to_string(row.size()));
  // In column order, so that the first failure stops the rest.
  base::Status s = toInteger(row[0], &todo->Id);
  if (!s.ok()) return scanError(0, names[0], s);
  s = toText(row[1], &todo->Title);
  if (!s.ok()) return scanError(1, names[1], s);
  s = toText(row[2], &todo->Description);
  if (!s.ok()) return scanError(2, names[2], s);
  s = toTruth(row[3], &todo->Completed);
  if (!s.ok()) return scanError(3, names[3], s);
  return base::Status::OK();
}

}  // namespace store
