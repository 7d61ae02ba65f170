// The Word and PowerPoint export option dialogs: the keys and defaults they keep in the
// document, what OK and Cancel leave there, the Bullets rule, the indented boxes, the
// captions and help contexts by brainstorm kind, and the Help button by edition.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lv/brainstormview/ExportOptionsDialogs.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

using TKeys = std::vector<std::pair<std::u16string, std::u16string>>;

// LayoutType is the index of the layout box written as text: the tests below pair 0 with Fishbone
// and 2 with Bullets. The other keys hold 1 for a checked box and 0 for an unchecked one, so a
// first export to Word has the title page and the entire diagram.
const TKeys kWordDefaults = {
    {u"\\Export\\Word\\TitlePage", u"1"},     {u"\\Export\\Word\\AffinityOverview", u"0"},
    {u"\\Export\\Word\\EntireDiagram", u"1"}, {u"\\Export\\Word\\DiagramCollapsed", u"0"},
    {u"\\Export\\Word\\EachAffinity", u"0"},  {u"\\Export\\Word\\AffinityCollapsed", u"0"},
    {u"\\Export\\Word\\Comments", u"0"},      {u"\\Export\\Word\\CommentsCollapsed", u"0"},
    {u"\\Export\\Word\\LayoutType", u"2"},
};
// TitleSlide and Notes stand where Word has TitlePage and Comments, and no key belongs to
// collapsed notes. The two lists share no key, so one dialog's options cannot hide a missing
// default of the other.
const TKeys kPowerPointDefaults = {
    {u"\\Export\\PowerPoint\\TitleSlide", u"1"},    {u"\\Export\\PowerPoint\\AffinityOverview", u"0"},
    {u"\\Export\\PowerPoint\\EntireDiagram", u"1"}, {u"\\Export\\PowerPoint\\DiagramCollapsed", u"0"},
    {u"\\Export\\PowerPoint\\EachAffinity", u"0"},  {u"\\Export\\PowerPoint\\AffinityCollapsed", u"0"},
    {u"\\Export\\PowerPoint\\Notes", u"0"},         {u"\\Export\\PowerPoint\\LayoutType", u"2"},
};

// A configuration service whose dialog view model refuses help (the server edition).
class CServerHelpConfiguration : public lvtest::CDesktopHelpConfiguration {
 public:
  // Only the view model differs from the desktop configuration, so a different Help button in the
  // last part of the help test comes from this object alone.
  presenters::IGenericDialogViewModel* CreateGenericDialogViewModel() override {
    return new presenters::CTessarinGenericDialogViewModel;
  }
};

// The tests read results in two places: the controls of the open dialog and, through Key, the
// property map of the fixture's document. The helpers differ in how the dialog runs, as a modal
// form returns control to the test only after it has closed.
class ExportOptionsDialogsTest : public BrainstormViewTest {
 protected:
  // A null document means the fixture's own here, so a dialog that really has no document must be
  // set up by hand, as WithoutADocumentNothingIsWritten does.
  template <class Dialog>
  std::unique_ptr<Dialog> Open(int layoutType = 5, int kind = 1, CBrainstormDocument* document = nullptr) {
    // The form gets main as its owner, but the unique_ptr deletes it at the end of the test's
    // scope. A VCL component that is destroyed first takes itself off its owner's list, so it is
    // not deleted twice.
    auto dialog = std::unique_ptr<Dialog>(New<Dialog>(main));
    dialog->Setup(document ? document : &brainstorm, layoutType, kind);
    return dialog;
  }
  // Shown modelessly, for a user's clicks.
  template <class Dialog>
  std::unique_ptr<Dialog> OpenShown(int layoutType = 5, int kind = 1) {
    // Show returns at once, which lets the test body click and check in turns without a handler
    // for a modal form.
    auto dialog = Open<Dialog>(layoutType, kind);
    dialog->Show();
    return dialog;
  }
  // Only the listed keys are compared. A short list therefore says nothing about the other
  // options.
  void ExpectKeys(const TKeys& keys) {
    for (const auto& [key, value] : keys) EXPECT_EQ(Key(key.c_str()), value) << platform::ToUtf8(key);
  }
  // Shows the dialog modally and answers with the result.
  static void ShowAndAnswer(TExportOptionsDialog& dialog, TModalResult result) {
    // The handler must be in place before ShowModal, which does not return until the form closes.
    // The result is set directly on the form, so no button's click handler takes part.
    ExpectModal(dialog.Name(), [result](TCustomForm& form) {
      form.SetModalResult(result);
      TryCloseModal(form);
    });
    EXPECT_EQ(dialog.ShowModal(), result);
  }
};

TEST_F(ExportOptionsDialogsTest, TheFirstExportWritesTheDefaultsEvenWhenCancelled) {
  {
    // Layout 5 here and -1 for PowerPoint match no entry of the layout box, and both must end as
    // 2, Bullets.
    auto word = Open<TExportToWordDialog>(5);
    ShowAndAnswer(*word, mrCancel);
    ExpectKeys(kWordDefaults);
    EXPECT_TRUE(word->xbTitlePage->Checked());
    EXPECT_TRUE(word->xbEntireDiagram->Checked());
    EXPECT_FALSE(word->xbComments->Checked());
    EXPECT_EQ(word->cbLayoutType->Text(), u"Bullets") << "a view without automatic layout offers Bullets";
  }
  auto slides = Open<TExportToPowerPointDialog>(-1);
  ShowAndAnswer(*slides, mrCancel);
  ExpectKeys(kPowerPointDefaults);
  EXPECT_TRUE(slides->xbCQTitleSlide->Checked());
  EXPECT_FALSE(slides->xbNotes->Checked());
}

// Each stored value tries one reading rule: a text that is no number, a number other than 0 and 1,
// and a layout that differs from the view's 0. Keys that are not stored still get their defaults,
// which is why EachAffinity reads 0 after Cancel.
TEST_F(ExportOptionsDialogsTest, StoredOptionsAreShownAndOnlyOkWritesThemBack) {
  brainstorm.GetPropertyMap()->SetValue(u"\\Export\\Word\\TitlePage", u"no");
  brainstorm.GetPropertyMap()->SetValue(u"\\Export\\Word\\Comments", u"7");
  brainstorm.GetPropertyMap()->SetValue(u"\\Export\\Word\\LayoutType", u"1");
  {
    auto word = Open<TExportToWordDialog>(0);
    EXPECT_FALSE(word->xbTitlePage->Checked()) << "not a number reads as 0";
    EXPECT_TRUE(word->xbComments->Checked()) << "any number but 0 checks";
    EXPECT_EQ(word->cbLayoutType->ItemIndex(), 1) << "a stored layout wins over the view's";
    ExpectModal(word->Name(), [](TCustomForm& form) {
      Check(Find<TCheckBox>(form, u"xbEachAffinity"));
      Click(Find<TButton>(form, u"btnCancel"));
      EXPECT_TRUE(TryCloseModal(form));
    });
    EXPECT_EQ(word->ShowModal(), mrCancel);
    EXPECT_EQ(Key(u"\\Export\\Word\\EachAffinity"), u"0");
    EXPECT_EQ(Key(u"\\Export\\Word\\TitlePage"), u"no") << "Cancel leaves even an unreadable value";
  }
  auto word = Open<TExportToWordDialog>(0);
  ExpectModal(word->Name(), [](TCustomForm& form) {
    Check(Find<TCheckBox>(form, u"xbEachAffinity"));
    // The collapsed box is enabled only in the idle step after its parent box was checked. Without
    // this call it would still be disabled when the next line checks it.
    Application->DoIdle();
    Check(Find<TCheckBox>(form, u"xbAffinityCollapsed"));
    Check(Find<TCheckBox>(form, u"xbComments"), false);
    Choose(Find<TComboBox>(form, u"cbLayoutType"), u"Fishbone");
    Click(Find<TButton>(form, u"btnOk"));
    EXPECT_TRUE(TryCloseModal(form));
  });
  EXPECT_EQ(word->ShowModal(), mrOk);
  // OK writes what the boxes show and not what was stored: TitlePage goes from "no" to 0 because
  // the box was unchecked, and Comments from 7 to 0 because the user cleared it.
  ExpectKeys({{u"\\Export\\Word\\TitlePage", u"0"},
              {u"\\Export\\Word\\EntireDiagram", u"1"},
              {u"\\Export\\Word\\EachAffinity", u"1"},
              {u"\\Export\\Word\\AffinityCollapsed", u"1"},
              {u"\\Export\\Word\\Comments", u"0"},
              {u"\\Export\\Word\\LayoutType", u"0"}});
}

// Choosing Bullets clears a different box in each dialog: Word loses EachAffinity and keeps
// EntireDiagram, PowerPoint the reverse. Both start from layout 0, so that Bullets is a real
// change of the box.
TEST_F(ExportOptionsDialogsTest, BulletsClearsTheSectionWithoutABulletForm) {
  auto word = OpenShown<TExportToWordDialog>(0);
  Check(*word->xbEachAffinity);
  Choose(*word->cbLayoutType, u"Bullets");
  EXPECT_FALSE(word->xbEachAffinity->Checked());
  EXPECT_TRUE(word->xbEntireDiagram->Checked());
  // The rule acts at the moment the layout is chosen and does not lock the box, so a later check
  // stays.
  Check(*word->xbEachAffinity);
  EXPECT_TRUE(word->xbEachAffinity->Checked()) << "the box can be checked again";

  auto slides = OpenShown<TExportToPowerPointDialog>(0);
  Check(*slides->xbEachAffinity);
  Choose(*slides->cbLayoutType, u"Bullets");
  EXPECT_FALSE(slides->xbEntireDiagram->Checked());
  EXPECT_TRUE(slides->xbEachAffinity->Checked());
}

TEST_F(ExportOptionsDialogsTest, IndentedBoxesFollowTheBoxAboveThemAtIdle) {
  auto word = OpenShown<TExportToWordDialog>(0);
  EXPECT_TRUE(word->xbDiagramCollapsed->Enabled());
  EXPECT_FALSE(word->xbAffinityCollapsed->Enabled());
  EXPECT_FALSE(word->xbCommentsCollapsed->Enabled());
  // EntireDiagram starts checked and the other two parents unchecked. Flipping all three means
  // that every indented box has to change its state, and one idle step must bring them all up to
  // date.
  Check(*word->xbEntireDiagram, false);
  Check(*word->xbEachAffinity);
  Check(*word->xbComments);
  Application->DoIdle();
  EXPECT_FALSE(word->xbDiagramCollapsed->Enabled());
  EXPECT_TRUE(word->xbAffinityCollapsed->Enabled());
  EXPECT_TRUE(word->xbCommentsCollapsed->Enabled());

  auto slides = OpenShown<TExportToPowerPointDialog>(0);
  Check(*slides->xbEntireDiagram, false);
  Check(*slides->xbEachAffinity);
  Application->DoIdle();
  EXPECT_FALSE(slides->xbDiagramCollapsed->Enabled());
  EXPECT_TRUE(slides->xbAffinityCollapsed->Enabled());
}

TEST_F(ExportOptionsDialogsTest, CaptionsAndHelpFollowTheBrainstormKind) {
  // Kind 7 stands for a value outside the known ones. It falls back to the wording of kind 1,
  // ideas, but to the help contexts of kind 2, 1802 and 1801, so the two choices have separate
  // defaults.
  struct TCase {
    int kind;
    const char16_t *diagram, *affinity, *comments;
    int wordHelp, slidesHelp;
  } const cases[] = {
      {0, u"E&xpand all collapsed affinities and inputs", u"Expand all &collapsed affinities and inputs",
       u"Include all colla&psed affinities and inputs", 1702, 1701},
      {1, u"E&xpand all collapsed affinities and ideas", u"Expand all &collapsed affinities and ideas",
       u"Include all colla&psed affinities and ideas", 1909, 1908},
      {2, u"E&xpand all collapsed affinities and causes", u"Expand all &collapsed affinities and causes",
       u"Include all colla&psed affinities and causes", 1802, 1801},
      {7, u"E&xpand all collapsed affinities and ideas", u"Expand all &collapsed affinities and ideas",
       u"Include all colla&psed affinities and ideas", 1802, 1801},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    auto word = Open<TExportToWordDialog>(0, c.kind);
    EXPECT_EQ(word->xbDiagramCollapsed->Caption(), c.diagram);
    EXPECT_EQ(word->xbAffinityCollapsed->Caption(), c.affinity);
    EXPECT_EQ(word->xbCommentsCollapsed->Caption(), c.comments);
    EXPECT_EQ(word->HelpContext(), c.wordHelp);
    auto slides = Open<TExportToPowerPointDialog>(0, c.kind);
    EXPECT_EQ(slides->xbDiagramCollapsed->Caption(), c.diagram);
    EXPECT_EQ(slides->xbAffinityCollapsed->Caption(), c.affinity);
    EXPECT_EQ(slides->HelpContext(), c.slidesHelp);
  }
}

TEST_F(ExportOptionsDialogsTest, WithoutADocumentNothingIsWritten) {
  auto word = std::unique_ptr<TExportToWordDialog>(New<TExportToWordDialog>(main));
  word->Setup(nullptr, 0, 1);
  EXPECT_FALSE(word->xbTitlePage->Checked()) << "the form's own value";
  // The OK handler is called directly, without showing the form, and has to cope with the null
  // document.
  word->OnOkClick(nullptr);
  // A null result means the key does not exist at all, so neither Setup nor OK wrote even a
  // default to the fixture's document.
  EXPECT_EQ(brainstorm.GetPropertyMap()->FindValue(u"\\Export\\Word\\TitlePage"), nullptr);
}

TEST_F(ExportOptionsDialogsTest, TheHelpButtonAndF1FollowTheEdition) {
  {
    auto word = Open<TExportToWordDialog>(0);
    auto slides = Open<TExportToPowerPointDialog>(0);
    EXPECT_FALSE(word->btnHelp->Visible()) << "without the service the design stays";
    EXPECT_TRUE(slides->btnHelp->Visible());
    // The flag starts as the opposite of the expected answer, here and in the server part, so the
    // check proves that CancelHelp has set it.
    bool callHelp = false;
    EXPECT_FALSE(word->CancelHelp(HELP_CONTEXT, 0, callHelp));
    EXPECT_TRUE(callHelp);
  }
  lvtest::CDesktopHelpConfiguration desktop;
  // The broker is given the address of a local object, so each registration is taken back before
  // that object goes, and before the next one under the same id. The dialog in the line below is a
  // temporary and is gone by then.
  GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &desktop);
  EXPECT_TRUE(Open<TExportToWordDialog>(0)->btnHelp->Visible());
  GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
  CServerHelpConfiguration server;
  GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &server);
  // The PowerPoint dialog is used because its button is visible by design, as checked above. A
  // hidden button here is therefore the work of the server edition.
  auto slides = Open<TExportToPowerPointDialog>(0);
  EXPECT_FALSE(slides->btnHelp->Visible());
  EXPECT_FALSE(slides->btnHelp->Enabled());
  bool callHelp = true;
  EXPECT_TRUE(slides->CancelHelp(HELP_CONTEXT, 0, callHelp)) << "handled: no help runs";
  EXPECT_FALSE(callHelp);
  GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
}

// Kind 2 gives the pictures the wording about causes. The test itself only requires that each
// screenshot was saved; the look is for a person to judge.
TEST_F(ExportOptionsDialogsTest, PicturesOfBothDialogs) {
  auto word = Open<TExportToWordDialog>(1, 2);
  word->Show();
  EXPECT_FALSE(SaveScreenshot(*word, "brainstorm_word_export_options.png").empty());
  auto slides = Open<TExportToPowerPointDialog>(1, 2);
  slides->Show();
  EXPECT_FALSE(SaveScreenshot(*slides, "brainstorm_powerpoint_export_options.png").empty());
}

}  // namespace
