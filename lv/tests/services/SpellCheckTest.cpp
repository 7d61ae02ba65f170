// The spelling run through a view's sink with the American dictionary, the two word lists
// the service writes, and the ends of a run.

#include <gtest/gtest.h>

#include "lv/services/SpellCheck.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/text/Spelling.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

class CWordSink final : public ISpellCheckEvents {
 public:
  explicit CWordSink(std::vector<std::u16string> words) : words(std::move(words)) {}
  bool SupportsService(const GUID&, int) override { return true; }
  void BeginSpellCheck(void** context) override { *context = &token; }
  // Tells the two kinds of ending apart: one with the context handed out above, and one with null.
  void EndSpellCheck(void* context) override { ends.push_back(context == &token ? "view context" : "null"); }
  bool GetNextWord(char16_t* word, void* context) override {
    EXPECT_EQ(context, &token);
    if (next == words.size()) return false;
    // std::u16string::copy writes at most kSpellWordMax characters and no terminating null, so the
    // buffer has to be cleared before the call.
    words[next].copy(word, kSpellWordMax);
    ++next;
    return true;
  }
  void SelectWord(void*) override { ++selections; }
  void ReplaceWord(const char16_t* word, bool all, void*) override {
    replaced.push_back(platform::ToUtf8(word) + (all ? " (all)" : ""));
  }
  std::vector<std::u16string> words;
  std::size_t next = 0;
  int token = 0;
  int selections = 0;
  std::vector<std::string> ends, replaced;
};

class SpellCheckTest : public VclTest {
 protected:
  void SetUp() override {
    settings = new CServiceObject<CRegistryService>();
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    // Added words are kept in the settings, so a fresh folder stops the words of one test from
    // being accepted in another.
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshFolder("spell-check") + "settings.xml").c_str());
    service = new CServiceObject<CSpellCheckService>();
    GetServiceBroker()->RegisterService(servicehub::kSpellCheckServiceGuid, service);
  }
  void TearDown() override {
    // Taken down in reverse, so the settings are still registered while the spelling service goes.
    GetServiceBroker()->UnregisterService(servicehub::kSpellCheckServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    VclTest::TearDown();
  }
  CRegistryService* settings = nullptr;
  CSpellCheckService* service = nullptr;
  std::vector<std::u16string> shown;
};

}  // namespace

TEST_F(SpellCheckTest, ACleanDocumentShowsOnlyTheFinishedMessage) {
  // Words in Cyrillic and Greek letters, a number and an empty word all pass without a dialog.
  CWordSink sink({u"continuous", u"improvement", u"\u0436\u0443\u043a", u"\u03b1\u03b2\u03b3", u"42", u""});
  lvtest::AnswerMessageBox(mrOk, shown);
  RunSpellCheckDialog(&sink);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], u"Lumivane has finished spell-checking the document.");
  // A run that reaches the last word ends twice for the sink, first with its own context and then
  // with null.
  EXPECT_EQ(sink.ends, (std::vector<std::string>{"view context", "null"}));
}

TEST_F(SpellCheckTest, AMisspelledWordShowsWithSuggestionsAndChangeGoesOn) {
  CWordSink sink({u"value", u"strem", u"map"});
  ExpectModal(u"SpellCheckDialog", [&sink, this](TCustomForm& form) {
    auto& dialog = static_cast<TSpellCheckDialog&>(form);
    EXPECT_EQ(dialog.ebNotFound->Text(), u"strem");
    EXPECT_TRUE(dialog.btnChange->Enabled());
    EXPECT_FALSE(dialog.ebReplaceWith->Text().empty());
    Application->DoIdle();
    EXPECT_EQ(sink.selections, 1);
    dialog.ebReplaceWith->SetText(u"stream");
    // "map" is the last word and spelled correctly, so the finished message already appears inside
    // the click below.
    lvtest::AnswerMessageBox(mrOk, shown);
    Click(*dialog.btnChange);
    EXPECT_TRUE(dialog.Finished());
  });
  RunSpellCheckDialog(&sink);
  EXPECT_EQ(sink.replaced, std::vector<std::string>{"stream"});
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(sink.ends, (std::vector<std::string>{"view context", "null"}));
}

TEST_F(SpellCheckTest, ClosingEarlyEndsTheViewsRunWithItsContext) {
  CWordSink sink({u"strem", u"plann"});
  ExpectModalResult(u"SpellCheckDialog", mrCancel);
  RunSpellCheckDialog(&sink);
  // Cancelling leaves out the second ending with null, and the finished message as well.
  EXPECT_EQ(sink.ends, std::vector<std::string>{"view context"});
}

// The word the user added is accepted from the next load on, and lands in "user.adu".
TEST_F(SpellCheckTest, AnAddedWordIsWrittenToTheUsersListAndAccepted) {
  CWordSink sink({u"gemba", u"gemba", u"jidoka"});
  ExpectModal(u"SpellCheckDialog", [this](TCustomForm& form) {
    auto& dialog = static_cast<TSpellCheckDialog&>(form);
    EXPECT_EQ(dialog.ebNotFound->Text(), u"gemba");
    Click(*dialog.btnAdd);  // the second "gemba" passes
    EXPECT_EQ(dialog.ebNotFound->Text(), u"jidoka");
    lvtest::AnswerMessageBox(mrOk, shown);
    Click(*dialog.btnSkip);
  });
  RunSpellCheckDialog(&sink);
  // An added word is kept in two places, as a flag in the settings and as an entry in the user's
  // word list. The skipped "jidoka" reaches neither the sink's replacements nor the list.
  EXPECT_TRUE(settings->GetBool(kAddedWordsKey, u"gemba", false));
  std::string list;
  ASSERT_EQ(platform::ReadFileCapped(platform::ToUtf8(UserDictionaryPath()), 1 << 20, list), platform::FileRead::kRead);
  EXPECT_EQ(platform::ParseWordList(list), std::vector<std::u16string>{u"gemba"});
}
