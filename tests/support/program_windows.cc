// Running a program on Windows: the same contract as program.cc, over
// CreateProcessW and anonymous pipes drained by threads. Only what the
// end-to-end tables use is here; starting a child without waiting serves
// the robustness tests, which are built for Linux only (the Windows stage
// runs them there, driving bexil.exe under wine).

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/native_error_text.h"
#include "base/wide_text.h"
#include "tests/support/program.h"

namespace tests {

namespace {

// A run that takes longer than this is taken to hang (waiting on a lock or
// on input it will never get); it is killed so that the suite goes on.
constexpr DWORD kRunLimitMs = 60 * 1000;

// How many times a start that wine failed before the program ran is tried.
constexpr int kStartAttempts = 3;

// A handle closed when no longer needed, or at the latest with the object.
struct Handle {
  HANDLE h = nullptr;

  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { close(); }
  void close() {
    if (h != nullptr && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = nullptr;
  }
};

// Children inherit every inheritable handle of the parent. The child's ends
// of a run's pipes are made inheritable only while that one child is being
// created, under this lock, so that runs in other threads never hold them
// open (a reader would then wait for a child that is not its own).
std::mutex& spawnLock() {
  static std::mutex lock;
  return lock;
}

bool hasName(const std::vector<std::string>& env, const std::string& name) {
  for (const std::string& entry : env) {
    if (_strnicmp(entry.c_str(), (name + "=").c_str(), name.size() + 1) == 0) return true;
  }
  return false;
}

// The given entries, plus PATH and TZ=UTC unless given, and SystemRoot,
// without which some system libraries do not load.
std::vector<std::string> childEnvironment(const std::vector<std::string>& given) {
  std::vector<std::string> env = given;
  for (const char* name : {"PATH", "SystemRoot"}) {
    if (hasName(env, name)) continue;
    const wchar_t* value = _wgetenv(base::widen(name).c_str());
    env.push_back(std::string(name) + "=" + (value != nullptr ? base::narrow(value) : ""));
  }
  if (!hasName(env, "TZ")) env.push_back("TZ=UTC");
  return env;
}

// `word` quoted so that the child's CommandLineToArgvW (and C runtime) read
// it back unchanged: backslashes count only before a quote.
std::wstring quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
  std::wstring out = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

std::wstring commandLine(const std::vector<std::string>& words) {
  // The program's own name is read up to the next blank or between quotes,
  // without escapes.
  std::wstring line = L"\"" + base::widen(words[0]) + L"\"";
  for (size_t i = 1; i < words.size(); ++i) line += L" " + quoted(base::widen(words[i]));
  return line;
}

std::wstring environmentBlock(const std::vector<std::string>& env) {
  std::wstring block;
  for (const std::string& entry : env) {
    block += base::widen(entry);
    block += L'\0';
  }
  block += L'\0';
  return block;
}

// Reads `from` to its end. A stream that passes kOutputLimit ends the
// child: the rest is read and dropped, and the text keeps its first 256 bytes.
// Returns whether the limit was passed.
bool drain(HANDLE from, HANDLE process, std::string& text) {
  char buffer[65536];
  DWORD n = 0;
  bool passed = false;
  while (ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0) {
    if (passed) continue;
    text.append(buffer, n);
    if (text.size() > kOutputLimit) {
      passed = true;
      text.resize(256);
      TerminateProcess(process, 1);
    }
  }
  return passed;
}

void feed(HANDLE to, const std::string& input) {
  size_t written = 0;
  while (written < input.size()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(input.size() - written, 1 << 20));
    if (!WriteFile(to, input.data() + written, chunk, &n, nullptr)) return;
    written += n;
  }
}

std::string lastErrorText() { return base::windowsErrorText(GetLastError()); }

}  // namespace

RunResult runProgram(const std::vector<std::string>& words, const RunOptions& options) {
  RunResult result;
  std::wstring line = commandLine(words);
  const std::wstring env = environmentBlock(childEnvironment(options.env));
  const std::wstring cwd = base::widen(options.cwd);
  Handle inRead, inWrite, outRead, outWrite, errRead, errWrite;
  if (!CreatePipe(&inRead.h, &inWrite.h, nullptr, 0) ||
      !CreatePipe(&outRead.h, &outWrite.h, nullptr, 0) ||
      (!options.mergeStreams && !CreatePipe(&errRead.h, &errWrite.h, nullptr, 0))) {
    result.err = "test runner: pipe: " + lastErrorText() + "\n";
    return result;
  }
  const HANDLE childErr = options.mergeStreams ? outWrite.h : errWrite.h;
  PROCESS_INFORMATION process{};
  bool started = false;
  {
    std::lock_guard<std::mutex> hold(spawnLock());
    for (HANDLE h : {inRead.h, outWrite.h, childErr})
      SetHandleInformation(h, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.h;
    startup.hStdOutput = outWrite.h;
    startup.hStdError = childErr;
    // On a loaded machine wine now and then fails a start with
    // ERROR_INTERNAL_ERROR: its new process ended before it could run the
    // program. A start that ran nothing is tried again, a few times.
    for (int attempt = 1;; ++attempt) {
      started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                               CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                               const_cast<wchar_t*>(env.c_str()),
                               cwd.empty() ? nullptr : cwd.c_str(), &startup, &process) != 0;
      if (started || GetLastError() != ERROR_INTERNAL_ERROR || attempt == kStartAttempts) break;
      Sleep(100);
    }
    if (!started)
      result.err = "test runner: cannot start " + words[0] + " in '" + options.cwd +
                   "': " + lastErrorText() + "\n";
    inRead.close();
    outWrite.close();
    errWrite.close();
  }
  if (!started) {
    result.status = 127;
    return result;
  }
  CloseHandle(process.hThread);
  // The feeder ends when all is written or when the child's end closes,
  // the readers when the child's ends close: all of them when it exits.
  std::thread feeder([&] {
    feed(inWrite.h, options.input);
    inWrite.close();
  });
  bool outPassed = false;
  bool errPassed = false;
  std::thread outReader([&] { outPassed = drain(outRead.h, process.hProcess, result.out); });
  std::string errText;
  std::thread errReader([&] {
    if (errRead.h != nullptr) errPassed = drain(errRead.h, process.hProcess, errText);
  });
  if (WaitForSingleObject(process.hProcess, kRunLimitMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, INFINITE);
    result.err += "test runner: killed after the time limit\n";
  }
  feeder.join();
  outReader.join();
  errReader.join();
  result.err = errText + result.err;
  for (const auto& [passed, name] : {std::pair{outPassed, "output"}, {errPassed, "error"}}) {
    if (!passed) continue;
    result.err += std::string("test runner: killed: more than ") + std::to_string(kOutputLimit) +
                  " bytes on standard " + name + "\n";
    ADD_FAILURE() << "the child wrote more than " << kOutputLimit << " bytes on standard " << name
                  << "; it was killed";
  }
  DWORD code = 0;
  result.status = GetExitCodeProcess(process.hProcess, &code) ? static_cast<int>(code) : -1;
  CloseHandle(process.hProcess);
  return result;
}

pid_t spawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>&, int, int,
                   int) {
  ADD_FAILURE() << "starting " << argv.front() << " without waiting is not built for Windows";
  return -1;
}

}  // namespace tests
