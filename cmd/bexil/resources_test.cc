// bexil.exe's resources as Windows' own calls read them from the built
// program: the version that Explorer's Properties shows, found the way it
// looks for it, and the manifest as the loader takes it (a manifest it can't
// parse would stop the program from starting).

#include <windows.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "base/native_error_text.h"
#include "base/wide_text.h"

namespace {

const std::wstring& exePath() {
  static const std::wstring path = base::widen(BEXIL_EXE);
  return path;
}

// The licence's copyright line, which the version resource repeats.
std::string licenceCopyright() {
  std::ifstream licence(BEXIL_LICENSE);
  for (std::string line; std::getline(licence, line);)
    if (line.starts_with("Copyright ")) return line;
  ADD_FAILURE() << "no copyright line in " << BEXIL_LICENSE;
  return "";
}

// The project's version "MAJOR.MINOR.PATCH" as the two words of a fixed
// version: MAJOR.MINOR high, PATCH.0 low.
std::pair<DWORD, DWORD> versionWords(const std::string& version) {
  unsigned major = 0, minor = 0, patch = 0;
  EXPECT_EQ(std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &patch), 3) << version;
  return {major << 16 | minor, patch << 16};
}

TEST(VersionResource, HoldsTheProjectsVersionNameAndCopyright) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exePath().c_str(), &ignored);
  ASSERT_GT(size, 0u) << "no version resource: " << base::windowsErrorText(GetLastError());
  std::vector<unsigned char> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(exePath().c_str(), 0, size, info.data()));

  void* found = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &found, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(found);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  const auto [high, low] = versionWords(BEXIL_VERSION);
  EXPECT_EQ(fixed->dwFileVersionMS, high);
  EXPECT_EQ(fixed->dwFileVersionLS, low);
  EXPECT_EQ(fixed->dwProductVersionMS, high);
  EXPECT_EQ(fixed->dwProductVersionLS, low);
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "marked debug or pre-release";
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  // The texts are found under the language and code page that the
  // translation list names: a block named otherwise shows nothing.
  ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &found, &length));
  ASSERT_EQ(length, 2 * sizeof(WORD)) << "one translation";
  const auto* translation = static_cast<const WORD*>(found);
  EXPECT_EQ(translation[0], 0x0409) << "U.S. English";
  EXPECT_EQ(translation[1], 1200) << "Unicode";
  const auto text = [&](const char* name) {
    wchar_t query[64];
    std::swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\%hs", translation[0], translation[1],
                  name);
    void* value = nullptr;
    UINT characters = 0;
    if (!VerQueryValueW(info.data(), query, &value, &characters) || characters == 0)
      return std::string();
    // The count takes in the closing null.
    return base::narrow(std::wstring(static_cast<const wchar_t*>(value), characters - 1));
  };
  EXPECT_EQ(text("ProductName"), "bexil");
  EXPECT_EQ(text("ProductVersion"), BEXIL_VERSION);
  EXPECT_EQ(text("FileVersion"), BEXIL_VERSION);
  EXPECT_EQ(text("OriginalFilename"), "bexil.exe");
  EXPECT_EQ(text("LegalCopyright"), licenceCopyright());
  EXPECT_NE(text("FileDescription"), "");
}

// What the system answers about a manifest's supportedOS entries. Since
// Windows 10 version 1903 (and in wine) each entry also carries the highest
// version tested, which the tool chain's header does not know yet.
struct CompatibilityElement {
  GUID id;
  ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
  ULONGLONG maxVersionTested;
};
struct CompatibilityInformation {
  DWORD count;
  CompatibilityElement elements[1];
};

TEST(Manifest, IsLongPathAwareForWindows10And11AsInvoker) {
  ACTCTXW request{};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  request.lpSource = exePath().c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);  // the manifest a process starts with
  const HANDLE context = CreateActCtxW(&request);
  ASSERT_NE(context, INVALID_HANDLE_VALUE)
      << "the manifest is missing or unreadable: " << base::windowsErrorText(GetLastError());

  wchar_t setting[16] = L"";
  SIZE_T written = 0;
  EXPECT_TRUE(QueryActCtxSettingsW(0, context,
                                   L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                   L"longPathAware", setting, 16, &written))
      << base::windowsErrorText(GetLastError());
  EXPECT_EQ(base::narrow(setting), "true");

  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
  EXPECT_TRUE(QueryActCtxW(0, context, nullptr, RunlevelInformationInActivationContext, &level,
                           sizeof level, nullptr));
  EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);

  // Windows 10 and 11 share one identifier.
  const GUID windows10{
      0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
  SIZE_T needed = 0;
  QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext, nullptr, 0,
               &needed);
  std::vector<unsigned char> buffer(needed);
  ASSERT_TRUE(QueryActCtxW(0, context, nullptr, CompatibilityInformationInActivationContext,
                           buffer.data(), buffer.size(), nullptr))
      << base::windowsErrorText(GetLastError());
  DWORD count = 0;
  std::memcpy(&count, buffer.data(), sizeof count);
  ASSERT_EQ(buffer.size(),
            offsetof(CompatibilityInformation, elements) + count * sizeof(CompatibilityElement));
  bool forWindows10 = false;
  for (DWORD i = 0; i < count; ++i) {
    CompatibilityElement element;
    std::memcpy(&element,
                buffer.data() + offsetof(CompatibilityInformation, elements) + i * sizeof element,
                sizeof element);
    if (element.type == ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS && IsEqualGUID(element.id, windows10))
      forWindows10 = true;
  }
  EXPECT_TRUE(forWindows10) << "no supportedOS of Windows 10 and 11";
  ReleaseActCtx(context);
}

}  // namespace
