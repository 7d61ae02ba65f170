// Find, replace and the spelling check of the presentation view: three slides, each with a
// title box and a text, searched one at a time; replacements undone one step each and the
// slide renamed through its title box; the spelling walk recording nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/diagram/FlowRichEdit.h"
#include "lv/tests/slideview/SlideViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventSinks.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Drives find, replace and the spelling walk through the view's own service calls, on drawings
// that hold a title box and then a body text. A search runs in a context: Begin opens it, FindNext
// and ReplaceNext move it along, and EndFind closes it; the spelling walk has the same shape. The
// tests read the outcome from the editor's selection, the shown items, the slide titles and the
// undo history. Undo must not be left suspended once a context is closed.
class SlideFindTest : public slidetest::SlideViewFixture {
 protected:
  void SetUp() override {
    SlideViewFixture::SetUp();
    // The slide choices show the titles.
    AddRouterItem(cmd::kSelectSlide);
  }
  // Three slides "Plan 1" to "Plan 3", each title box naming its slide.
  TSlideView* OpenThreeSlides() {
    // Counts from 1 for the titles, so "Plan 1" lies at deck index 0. Each drawing holds the word
    // twice, as "Plan" in the title and "plan" in the text, which gives every slide two matches in
    // any letter case.
    for (int n = 1; n <= 3; ++n) {
      const std::string title = "Plan " + std::to_string(n);
      AddSlide(title, slidetest::TitledDrawing(title, "The plan of step " + std::to_string(n)));
    }
    return Open();
  }
  // A slide without XML text gives a null pointer, which becomes "" here because a std::string
  // must not be built from null.
  static std::string Stored(CSlide* slide) {
    const char* text = slide->GetXml()->GetUTF8();
    return text ? text : "";
  }
  // Joins the text nodes in item order with a "|" after each, as in "Plan 1|The plan of step 1|".
  // Items that are not nodes are skipped.
  static std::u16string Shown(TSlideView* view) {
    std::u16string texts;
    for (int i = 0; i < view->fcFlow->Items().GetCount(); ++i)
      if (auto* node = dynamic_cast<TFlowNode*>(view->fcFlow->Items().GetItem(i))) texts += node->GetPlainText() + u"|";
    return texts;
  }
  // The marker tells a closed editor from an open one with an empty selection.
  static std::u16string Selected(TSlideView* view) {
    return view->fcFlow->IsEditing() ? view->fcFlow->Editor().SelText() : u"<no edit>";
  }
  // Drops the selection text, for tests that need only the context. The context starts as null, so
  // a view that makes none is seen as null by the caller.
  void* Begin(TSlideView* view, int* scope = nullptr) {
    char16_t selection[kFindSelectionMax + 1] = {};
    int unused = fsNoDirection;
    void* context = nullptr;
    view->BeginFind(selection, scope ? scope : &unused, &context);
    return context;
  }

  // Passed to every find and replace here; with it "plan" also finds "Plan".
  FINDREPLACEINFO anyCase{0, 0, 1, 0};
  // A member and not a local of the test that uses it: a local would be destroyed at the end of
  // the test body, before TearDown, while the view made on it may still exist.
  CSlideDocument other;
};

TEST_F(SlideFindTest, OnEachOfThreeSlidesFindShowsTheMatchesOfThatSlideOnly) {
  TSlideView* view = OpenThreeSlides();
  EXPECT_TRUE(view->SupportsService(servicehub::kFindReplaceServiceGuid, 0));
  EXPECT_TRUE(view->SupportsService(servicehub::kFindReplaceServiceGuid, 1));
  EXPECT_FALSE(view->SupportsService(servicehub::kFindReplaceServiceGuid, 2));
  EXPECT_TRUE(view->SupportsService(servicehub::kSpellCheckServiceGuid, 0));
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    // Copies taken before the search, to compare with afterwards. The remainder wraps round: for n
    // = 2 the others are slides 0 and 1.
    const std::vector<std::string> others = {Stored(deck.GetSlides()->GetAt((n + 1) % 3)),
                                             Stored(deck.GetSlides()->GetAt((n + 2) % 3))};
    void* context = Begin(view);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(view->FindNext(u"plan", &anyCase, context));
    EXPECT_EQ(Selected(view), u"Plan") << "the title box's word, selected in the editor";
    ASSERT_TRUE(view->FindNext(u"plan", &anyCase, context));
    EXPECT_EQ(Selected(view), u"plan") << "then the text's";
    // The calls of one context run match, match, false, match: the false marks the end of the
    // slide and also rewinds the search.
    EXPECT_FALSE(view->FindNext(u"plan", &anyCase, context)) << "the other slides are not searched";
    EXPECT_TRUE(view->FindNext(u"plan", &anyCase, context)) << "a new pass starts at the top";
    view->EndFind(context);
    EXPECT_FALSE(view->UndoRedo().CanUndo()) << "finding records nothing";
    EXPECT_FALSE(view->UndoRedo().IsSuspended());
    EXPECT_EQ(Stored(deck.GetSlides()->GetAt((n + 1) % 3)), others[0]);
    EXPECT_EQ(Stored(deck.GetSlides()->GetAt((n + 2) % 3)), others[1]);
    Run(cmd::kNextSlide);
  }
}

TEST_F(SlideFindTest, EachReplacementIsOneUndoStepAndTheTitleBoxRenamesTheSlide) {
  TSlideView* view = OpenThreeSlides();
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const std::u16string number = platform::FromUtf8(std::to_string(n + 1));
    const std::u16string before = Shown(view);
    // Later counts are taken relative to this one, since the redone replacements of earlier slides
    // may still be in the history.
    const int depth = UndoDepth(view);
    void* context = Begin(view);
    // ReplaceNext replaces the match that is shown and then moves to the next; its result tells
    // whether a next match is shown, not whether something was replaced. So three calls make two
    // replacements: show "Plan", replace it and show "plan", replace that and return false.
    EXPECT_TRUE(view->ReplaceNext(u"Plan", u"Goal", &anyCase, false, context))
        << "with no match shown yet, the first match is shown";
    EXPECT_EQ(UndoDepth(view), depth) << "and nothing is recorded";
    EXPECT_TRUE(view->ReplaceNext(u"Plan", u"Goal", &anyCase, false, context)) << "the text's match is next";
    EXPECT_EQ(Title(n), u"Goal " + number) << "the title box renamed the slide";
    EXPECT_EQ(Selected(view), u"plan");
    EXPECT_FALSE(view->UndoRedo().IsSuspended());
    EXPECT_FALSE(view->ReplaceNext(u"Plan", u"Goal", &anyCase, false, context)) << "no further match on the slide";
    view->EndFind(context);
    EXPECT_FALSE(view->UndoRedo().IsSuspended());
    // The replacement goes in exactly as given: the small "plan" of the text becomes "Goal" with
    // its capital.
    EXPECT_EQ(Shown(view), u"Goal " + number + u"|The Goal of step " + number + u"|");
    vcl::TStringList choices;
    // The choices come as one comma text. Their count is asserted before Strings(n) is read, which
    // needs a valid index.
    choices.SetCommaText(CEventHandler::Instance().GetItems(cmd::kSelectSlide));
    ASSERT_EQ(choices.Count(), 3);
    EXPECT_EQ(choices.Strings(n), number + u": Goal " + number) << "the slide choices show the new title";
    EXPECT_EQ(UndoDepth(view), depth + 2) << "one step per replacement";
    // Undo runs backwards, so the text's replacement goes first and the title keeps "Goal" until
    // the second undo.
    Run(cmd::kUndo);
    EXPECT_EQ(Shown(view), u"Goal " + number + u"|The plan of step " + number + u"|");
    Run(cmd::kUndo);
    EXPECT_EQ(Shown(view), before);
    EXPECT_EQ(Title(n), u"Plan " + number) << "undo gives the slide its title back";
    // Both steps are redone so that the slide stays renamed for the checks after the loop.
    Run(cmd::kRedo);
    Run(cmd::kRedo);
    EXPECT_EQ(Title(n), u"Goal " + number);
    Run(cmd::kNextSlide);
  }
  // Read after the view has moved on, so the new titles must have been kept by the deck and not
  // just shown.
  EXPECT_EQ(Title(0), u"Goal 1");
  EXPECT_EQ(Title(2), u"Goal 3");
}

TEST_F(SlideFindTest, TheSearchStartsFromWhatIsSelectedOrEdited) {
  TSlideView* view = OpenThreeSlides();
  // Nothing selected, nothing edited: no search text and the scope untouched.
  int scope = fsDirection;
  // The 'x' and the preset scope are markers: a call that cleared the text or set a default scope
  // would be noticed.
  char16_t selection[kFindSelectionMax + 1] = {u'x', 0};
  void* context = nullptr;
  view->BeginFind(selection, &scope, &context);
  EXPECT_EQ(scope, fsDirection);
  EXPECT_EQ(selection[0], u'x');
  ASSERT_TRUE(view->FindNext(u"Plan", &anyCase, context));
  EXPECT_EQ(view->fcFlow->Items().IndexOf(view->fcFlow->SelectedItem()), 0) << "from the first text item";
  view->EndFind(context);
  // Text selected in the in-place editor starts the dialog with it.
  TFlowItem* body = view->fcFlow->Items().GetItem(1);
  view->fcFlow->SetSelected(body);
  view->fcFlow->StartEdit();
  ASSERT_TRUE(view->fcFlow->IsEditing());
  // Counted from 0 in "The plan of step 1": "The " takes 0 to 3, so 4 characters from position 4
  // are "plan".
  view->fcFlow->Editor().SetSelStart(4);
  view->fcFlow->Editor().SetSelLength(4);
  scope = fsNoDirection;
  view->BeginFind(selection, &scope, &context);
  EXPECT_EQ(scope, fsSelection);
  EXPECT_EQ(std::u16string(selection), u"plan");
  view->EndFind(context);
  // Two selected items make the selection the scope.
  view->fcFlow->Selection().Add(view->fcFlow->Items().GetItem(0));
  view->fcFlow->Selection().Add(body);
  scope = fsNoDirection;
  context = Begin(view, &scope);
  EXPECT_EQ(scope, fsSelection);
  view->EndFind(context);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  // A view not yet shown makes no context.
  other.SetParent(&project);
  // Never shown, so no context is made. The calls below then get null and must return false or do
  // nothing.
  auto* hidden = static_cast<TSlideView*>(CreateSlideView(main, nullptr, &other));
  EXPECT_EQ(Begin(hidden), nullptr);
  EXPECT_FALSE(hidden->FindNext(u"Plan", &anyCase, nullptr));
  EXPECT_FALSE(hidden->ReplaceNext(u"Plan", u"Goal", &anyCase, false, nullptr));
  hidden->EndFind(nullptr);
}

TEST_F(SlideFindTest, TheSpellingCheckWalksEachWordOnceAndReplacesThroughTheTitleBox) {
  TSlideView* view = OpenThreeSlides();
  void* context = nullptr;
  view->BeginSpellCheck(&context);
  ASSERT_NE(context, nullptr);
  std::vector<std::u16string> words;
  char16_t word[kSpellWordMax] = {};
  // The one buffer is overwritten by each call, so the word is copied before the next. SelectWord
  // acts on the word last fetched and has to open the editor on its item.
  while (view->GetNextWord(word, context)) {
    words.emplace_back(word);
    view->SelectWord(context);
    EXPECT_EQ(Selected(view), words.back());
  }
  // Title first, then text, of the shown slide only. Numbers count as words, and "1" comes twice
  // because each occurrence is visited.
  EXPECT_EQ(words, (std::vector<std::u16string>{u"Plan", u"1", u"The", u"plan", u"of", u"step", u"1"}));
  view->EndSpellCheck(context);
  EXPECT_FALSE(view->UndoRedo().CanUndo()) << "a slide spelt right records nothing";
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  // One word replaced: the title box's, which renames the slide.
  view->BeginSpellCheck(&context);
  ASSERT_TRUE(view->GetNextWord(word, context));
  view->SelectWord(context);
  view->ReplaceWord(u"Agenda", false, context);
  EXPECT_EQ(Title(0), u"Agenda 1");
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  // Every occurrence of the next word, in one step.
  ASSERT_TRUE(view->GetNextWord(word, context));
  // The walk goes on behind the replacement: "Agenda" is not offered as a word again.
  ASSERT_EQ(std::u16string(word), u"1");
  view->SelectWord(context);
  // With true, both "1"s change, in the title and in the text. Together with "Agenda" that makes
  // two undo steps, and a single undo brings both "1"s back.
  view->ReplaceWord(u"one", true, context);
  view->EndSpellCheck(context);
  EXPECT_EQ(Shown(view), u"Agenda one|The plan of step one|");
  EXPECT_EQ(Title(0), u"Agenda one");
  EXPECT_EQ(UndoDepth(view), 2);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  Run(cmd::kUndo);
  EXPECT_EQ(Shown(view), u"Agenda 1|The plan of step 1|");
  // Without a context nothing happens.
  view->ReplaceWord(u"x", true, nullptr);
  EXPECT_FALSE(view->GetNextWord(word, nullptr));
  EXPECT_EQ(Shown(view), u"Agenda 1|The plan of step 1|");
}

TEST_F(SlideFindTest, AMatchThatDiffersOnlyInTheCaseOfALetterBeyondAsciiIsReplaced) {
  // The literals break after the escape because a hex escape takes every hex digit that follows:
  // unbroken, "\x9Cber" would swallow the b and the e.
  AddSlide(
      "\xC3\x9C"
      "ber uns",
      slidetest::TitledDrawing("\xC3\x9C"
                               "ber uns",
                               "\xC3\x84rger und \xC3\xA4rger"));
  TSlideView* view = Open();
  void* context = Begin(view);
  ASSERT_TRUE(view->FindNext(u"\u00FCber", &anyCase, context)) << "found in any letter case";
  // FindNext has already shown the match, so the first ReplaceNext replaces it at once.
  EXPECT_FALSE(view->ReplaceNext(u"\u00FCber", u"Von", &anyCase, false, context)) << "replaced, and no other match";
  // Runs until no match is left, and ends because "Freude" does not contain the searched word.
  while (view->ReplaceNext(u"\u00E4rger", u"Freude", &anyCase, true, context)) {
  }
  view->EndFind(context);
  EXPECT_EQ(Shown(view), u"Von uns|Freude und Freude|");
  EXPECT_EQ(Title(0), u"Von uns");
}

}  // namespace
