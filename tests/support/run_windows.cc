// The runner for Windows: the same contract as run.cc, over CreateProcessW
// and anonymous pipes drained by threads. Only what the end-to-end tables
// use is here; starting a child without waiting (spawnBexil, Capture,
// waitRaw) serves the robustness tests, which run on POSIX systems only.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>

#include "base/native_error_text.h"
#include "base/wide_text.h"
#include "tests/support/run.h"

namespace tests {

namespace {

namespace fs = std::filesystem;

// A run that takes longer than this is taken to hang (waiting on a lock or
// on input it will never get); it is killed so that the suite goes on.
constexpr DWORD kRunLimitMs = 60 * 1000;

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

std::vector<std::string> childWords(const std::vector<std::string>& args,
                                    const RunOptions& options) {
  std::vector<std::string> words;
  const char* wrapper = std::getenv("BEXIL_TEST_WRAPPER");
  if (options.binary.empty() && wrapper != nullptr) {
    std::istringstream in(wrapper);
    for (std::string word; in >> word;) words.push_back(word);
  }
  words.push_back(options.binary.empty() ? bexilBinary() : options.binary);
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

std::string drain(HANDLE from) {
  std::string text;
  char buffer[65536];
  DWORD n = 0;
  while (ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  return text;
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

bool isDigits(const std::string& text, size_t at, size_t count) {
  if (at + count > text.size()) return false;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Length of the "YYYY/MM/DD hh:mm:ss " at `at` (the year may have more than
// four digits), or 0 when there is none.
size_t timePrefixLength(const std::string& text, size_t at) {
  size_t year = 0;
  while (isDigits(text, at + year, 1)) ++year;
  if (year < 4) return 0;
  const std::string shape = "/dd/dd dd:dd:dd ";
  size_t i = at + year;
  for (char want : shape) {
    if (i >= text.size()) return 0;
    const bool ok = want == 'd' ? isDigits(text, i, 1) : text[i] == want;
    if (!ok) return 0;
    ++i;
  }
  return i - at;
}

}  // namespace

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  wchar_t base[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  const std::string parent = base::narrow(std::wstring(base, length));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = parent + "bexil-test-" + std::to_string(GetCurrentProcessId()) +
                                  "-" + std::to_string(counter++);
    if (CreateDirectoryW(base::widen(candidate).c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  ADD_FAILURE() << "cannot make a temporary directory in " << parent << ": " << lastErrorText();
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  fs::remove_all(fs::path(base::widen(path_)), ec);
}

RunResult runBexil(const std::vector<std::string>& args, const RunOptions& options) {
  RunResult result;
  const std::vector<std::string> words = childWords(args, options);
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
    started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                             CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                             const_cast<wchar_t*>(env.c_str()), cwd.empty() ? nullptr : cwd.c_str(),
                             &startup, &process) != 0;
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
  std::thread outReader([&] { result.out = drain(outRead.h); });
  std::string errText;
  std::thread errReader([&] {
    if (errRead.h != nullptr) errText = drain(errRead.h);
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
  DWORD code = 0;
  result.status = GetExitCodeProcess(process.hProcess, &code) ? static_cast<int>(code) : -1;
  CloseHandle(process.hProcess);
  return result;
}

RunResult runBexilIn(const std::string& home, const std::vector<std::string>& args) {
  RunOptions options;
  options.env = {"HOME=" + home};
  return runBexil(args, options);
}

std::string maskTimes(const std::string& text) {
  std::string result;
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = timePrefixLength(text, at);
    if (length > 0) {
      result += "<time> ";
      at += length;
    }
    const size_t end = text.find('\n', at);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    result.append(text, at, next - at);
    at = next;
  }
  return result;
}

std::string bexilBinary() { return BEXIL_BINARY; }

}  // namespace tests
