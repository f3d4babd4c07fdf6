#include "cli/script_template.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cli/completion.h"

namespace cli {
namespace {

// An unknown name must not get through the compile-time check; the build
// fails where a template holds one.
static_assert(onlyKnownPlaceholders("echo @PROGRAM@ @REQUEST@"));
static_assert(!onlyKnownPlaceholders("echo @PROGRAM@ @PROGRAMME@"));

TEST(ScriptTemplateTest, TellsPlaceholdersFromTheShellsOwnAtSigns) {
  struct Case {
    std::string_view text;
    bool known;
  };
  const Case cases[] = {
      {"@PROGRAM@", true},
      {"__@ID@_debug @ID@CompleterBlock", true},
      {"@NO_FILE_COMP@@KEEP_ORDER@", true},
      {"@NOPE@", false},
      {"@A1_B@", false},
      {"x @PROGRAM@ @Program@ y", true},  // not upper case: shell text
      {"\"$@\" ${words[@]} @(1) @{a=1} & $p @RequestArguments", true},
      {"a @ b @ c", true},
      {"@", true},
      {"@PROGRAM", true},
      {"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(onlyKnownPlaceholders(c.text), c.known);
  }
}

TEST(ScriptTemplateTest, FillsEveryPlaceholderWithItsValue) {
  constexpr std::string_view kAll =
      "@PROGRAM@|@ID@|@HEADER_NAME@|@REQUEST@|@ACTIVE_HELP_MARKER@|@ACTIVE_HELP_VAR@|"
      "@ERROR@|@NO_SPACE@|@NO_FILE_COMP@|@FILTER_FILE_EXT@|@FILTER_DIRS@|@KEEP_ORDER@";
  // Every known name is in the text, so a name without a value shows here.
  for (std::string_view name : kPlaceholders) {
    EXPECT_NE(kAll.find("@" + std::string(name) + "@"), std::string_view::npos) << name;
  }
  EXPECT_EQ(fillScriptTemplate(kAll, "my-app:x", false),
            "my-app:x|my_app_x|my-app:x                            |__completeNoDesc|"
            "_activeHelp_ |MY_APP_X_ACTIVE_HELP|1|2|4|8|16|32");
  EXPECT_EQ(fillScriptTemplate("@REQUEST@ $@ @lower@", "p", true), "__complete $@ @lower@");
  // A name longer than the header column is not cut.
  EXPECT_EQ(fillScriptTemplate("[@HEADER_NAME@]", std::string(40, 'n'), true),
            "[" + std::string(40, 'n') + "]");
}

TEST(ScriptTemplateTest, EveryShellsScriptComesOutWithNothingLeftToFill) {
  for (std::string_view shell : {"bash", "zsh", "fish", "powershell"}) {
    SCOPED_TRACE(std::string(shell));
    for (bool descriptions : {true, false}) {
      const std::string script = completionScript(shell, "my-app", descriptions);
      ASSERT_FALSE(script.empty());
      const PlaceholderSpan left = findPlaceholder(script, 0);
      EXPECT_EQ(left.begin, std::string::npos) << script.substr(left.begin, left.size);
      EXPECT_NE(script.find(descriptions ? "__complete" : "__completeNoDesc"), std::string::npos);
    }
  }
  EXPECT_EQ(completionScript("tcsh", "my-app", true), "");
}

}  // namespace
}  // namespace cli
