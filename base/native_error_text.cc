/*
 * Words a Windows error code by searching a constant table from the top, and falls back on the
 * bare number when no row matches. The codes are written as plain numbers because the Windows
 * headers that name them aren't included here.
 */
#include "base/native_error_text.h"

namespace base {
namespace {

// One row of the table. `code` has the type behind Windows' DWORD, so codes compare without
// conversion; `text` points to a string literal and needs no freeing.
struct WindowsErrorText {
  unsigned long code;
  const char* text;
};

// The codes that file, pipe and memory calls report.
constexpr WindowsErrorText kWindowsTexts[] = {
    {1, "incorrect function"},
    {2, "the system cannot find the file specified"},
    {3, "the system cannot find the path specified"},
    {4, "the system cannot open the file"},
    {5, "access is denied"},
    {6, "the handle is invalid"},
    {8, "not enough memory resources are available to process this command"},
    {14, "not enough memory resources are available to complete this operation"},
    {15, "the system cannot find the drive specified"},
    {19, "the media is write protected"},
    {21, "the device is not ready"},
    {23, "data error (cyclic redundancy check)"},
    {29, "the system cannot write to the specified device"},
    {30, "the system cannot read from the specified device"},
    {32, "the process cannot access the file because it is being used by another process"},
    {33,
     "the process cannot access the file because another process has locked a portion of the "
     "file"},
    {38, "reached the end of the file"},
    {39, "the disk is full"},
    {50, "the request is not supported"},
    {53, "the network path was not found"},
    {80, "the file exists"},
    {87, "the parameter is incorrect"},
    {109, "the pipe has been ended"},
    {112, "there is not enough space on the disk"},
    {123, "the filename, directory name, or volume label syntax is incorrect"},
    {183, "cannot create a file when that file already exists"},
    {206, "the filename or extension is too long"},
    {232, "the pipe is being closed"},
    {233, "no process is on the other end of the pipe"},
    {267, "the directory name is invalid"},
    {1392, "the file or directory is corrupted and unreadable"},
    {1450, "insufficient system resources exist to complete the requested service"},
};

}  // namespace

// The first matching row wins, so a second row for the same code would never be reached; the order
// of the rows has no other effect on the result.
std::string windowsErrorText(unsigned long code) {
  for (const WindowsErrorText& t : kWindowsTexts)
    if (t.code == code) return t.text;
  // For example 7, which falls between the rows for 6 and 8, gives "windows error 7".
  return "windows error " + std::to_string(code);
}

}  // namespace base
