#pragma once
// The failures of a page's plain save dialog formats, as the views that keep that dialog
// say them: each target is made a folder so that its file cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

struct SPageFileFailure {
  int filter;            // the dialog's filter index
  const char* target;    // the file name in the folder
  const char16_t* said;  // null: the file error with the target's name
};

// Runs `save(filter, target)` for each case; each must answer false and say its message.
inline void ExpectPageFileFailuresSaid(const std::string& folder, const std::vector<SPageFileFailure>& cases,
                                       const std::function<bool(int, const std::u16string&)>& save) {
  for (const SPageFileFailure& c : cases) {
    std::filesystem::create_directory(folder + c.target);
    const std::u16string target = platform::FromUtf8(folder + c.target);
    std::u16string said;
    AnswerMessageBox(vcl::mrOk, &said);
    EXPECT_FALSE(save(c.filter, target)) << c.target;
    EXPECT_EQ(said, c.said ? std::u16string(c.said) : u"Error saving file:\n'" + target + u"'") << c.target;
  }
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "a failure said nothing";
}

}  // namespace lvtest
