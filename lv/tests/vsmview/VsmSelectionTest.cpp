// The value stream map view's selection held by a refusing pane, the comments icons with
// their hints, the display toggles, the tool properties dialog and the property-map
// services the panes use.

#include <map>
#include <string>
#include <vector>

#include "core/vsm/VsmActivity.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"
#include "platform/vcl/ActnList.h"

namespace {

// A view whose shown pane refuses to be left.
class TRefusingVsmView : public TVsmView {
 public:
  using TVsmView::TVsmView;
  // Makes each attempt to leave the pane fail, as a pane with an unacceptable value would, without
  // having to build such a pane.
  bool OnCanLeave() override { return false; }
};

// Opens a plain view on the fixture's map for each test. The refusal test makes a second view of
// its own, because Open cannot give it the refusing kind.
class VsmSelectionTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    auto* list = new vcl::TActionList(vcl::Application);
    auto* action = new vcl::TAction(list);
    action->SetActionList(list);
    // Run(cmd::kProperties) needs an action registered under that id. The application owns the
    // list and the list owns the action, so neither is deleted here.
    CEventHandler::Instance().AddItem(cmd::kProperties, action, cmKeepExecute);
    view = Open();
  }
  void Set(const std::u16string& key, const char16_t* value) { map.GetPropertyMap()->SetValue(key.c_str(), value); }
  std::u16string Hint(TFlowShape* shape, TPoint point) {
    // Preset to a marker text, so a test can tell a hint that was left alone from one that was
    // cleared or replaced.
    std::u16string hint = u"kept";
    view->OnVsmHint(shape, point, hint);
    return hint;
  }
  TVsmView* view = nullptr;
};

TEST_F(VsmSelectionTest, ARefusedDeselectionIsTakenBackOnceTheEventIsOver) {
  auto* refusing = vcl::New<TRefusingVsmView>(main, &map, nullptr);
  refusing->Show();
  refusing->Activate();
  TFlowShape* first = AddShape(refusing, ntVsmProcess, "First");
  TFlowShape* second = AddShape(refusing, ntVsmProcess, "Second", 4320);
  refusing->fcFlow->SetSelected(first);
  refusing->fcFlow->SetSelected(second);
  // The refused selection is not put back inside the selection event itself but by a message
  // handled here. Checked before this call, the shapes could still show the state the user asked
  // for.
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(first->GetSelected());
  EXPECT_FALSE(second->GetSelected());
  refusing->fcFlow->SetSelected(second);  // once more: the event is bound again
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(first->GetSelected());
}

TEST_F(VsmSelectionTest, AnAcceptedDeselectionMovesTheSelection) {
  TFlowShape* first = AddShape(view, ntVsmProcess, "First");
  TFlowShape* second = AddShape(view, ntVsmProcess, "Second", 4320);
  view->fcFlow->SetSelected(first);
  view->fcFlow->SetSelected(second);
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(first->GetSelected());
  EXPECT_TRUE(second->GetSelected());
}

TEST_F(VsmSelectionTest, CommentIconsFollowTheSwitchAndTheirHintShowsTheComments) {
  GiveIcons(view);
  TFlowShape* noted = AddShape(view, ntVsmProcess, "Noted");
  TFlowShape* plain = AddShape(view, ntVsmProcess, "Plain", 4320);
  ActivityOf(noted)->SetComments(u"Check the die");
  // A marker on show holds its own slot number as its icon index; a marker switched off holds
  // kVsmNoIcon.
  ASSERT_EQ(noted->GetMarkerIndex(kVsmCommentMarker), kVsmCommentMarker);
  const TRect rect = noted->GetImageRect(kVsmCommentMarker);
  // The centre of the icon. The same point is tried again after the icons are switched off, which
  // shows that the hint depends on the switch as well as on the position.
  const TPoint icon((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
  EXPECT_EQ(Hint(noted, icon), u"Check the die");
  EXPECT_EQ(Hint(noted, TPoint(rect.Right + 200, rect.Bottom + 200)), u"kept") << "away from the icon";

  view->OnViewCommentIconsClick(nullptr);
  EXPECT_EQ(noted->GetMarkerIndex(kVsmCommentMarker), kVsmNoIcon);
  EXPECT_EQ(plain->GetMarkerIndex(kVsmCommentMarker), kVsmNoIcon);
  // The switch is stored in the map as text, "0" for off and "-1" for on.
  EXPECT_EQ(Value(kViewCommentsKey), u"0");
  EXPECT_EQ(Hint(noted, icon), u"kept");

  view->OnViewCommentIconsClick(nullptr);
  EXPECT_EQ(noted->GetMarkerIndex(kVsmCommentMarker), kVsmCommentMarker);
  EXPECT_EQ(plain->GetMarkerIndex(kVsmCommentMarker), kVsmNoIcon) << "a shape without comments has no icon";
  EXPECT_EQ(Value(kViewCommentsKey), u"-1");
}

TEST_F(VsmSelectionTest, TheShowOnMapAndDataLabelTogglesFlipTheirSwitches) {
  // The starting state is read rather than assumed, so the test holds whichever way the switch
  // stands in a new view.
  const bool shown = view->fcFlow->ShowDataGraphics();
  view->OnViewShapeDataShowClick(nullptr);
  EXPECT_NE(view->fcFlow->ShowDataGraphics(), shown);
  EXPECT_EQ(Value(kViewDataKey), shown ? u"0" : u"-1");

  TFlowShape* focused = AddShape(view, ntVsmProcess, "Focused");
  TFlowShape* other = AddShape(view, ntVsmProcess, "Other", 4320);
  // The two shapes start apart: "Focused" shows its label and "Other" hides it. Were each flipped
  // on its own, the first click would turn the label of "Other" back on; instead both end up
  // hidden.
  other->DataGraphics().HideLabel = true;
  Select(view, {focused, other});
  view->OnShowDataLabelsClick(nullptr);
  EXPECT_TRUE(focused->DataGraphics().HideLabel);
  EXPECT_TRUE(other->DataGraphics().HideLabel) << "every selected shape takes the focused one's new setting";
  view->OnShowDataLabelsClick(nullptr);
  EXPECT_FALSE(focused->DataGraphics().HideLabel);
  EXPECT_FALSE(other->DataGraphics().HideLabel);
}

TEST_F(VsmSelectionTest, DataDisplayDefaultsHoldTheStoredKindsAndThePaneFields) {
  struct Case {
    const char* what;
    std::vector<const char16_t*> fields;
    std::u16string pane;
  };
  const Case cases[] = {
      {"no fields", {}, u"vsmshapedata:"},
      {"name and separators left out",
       {u"name", u"cycletime", u"separator", u"defect"},
       u"vsmshapedata:cycletime|defect"},
      {"a separator first", {u"separator", u"uptimepct"}, u"vsmshapedata:uptimepct"},
  };
  Set(u"\\Defaults\\Display\\VsmProcess\\Top", u"vsmshapedata:cycletime");
  Set(u"\\Defaults\\Display\\VsmAll\\Right", u"vsmshapedata:defect");
  // This key lacks the Vsm kind in its path, so it must be missing from the result although it
  // lies under the same Display branch.
  Set(u"\\Defaults\\Display\\Process\\Top", u"activity:cost");  // the process map's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A partial removal clears all keys that begin with the prefix. Without it the third case,
    // with two fields, would still see the third and fourth field of the case before it.
    map.GetPropertyMap()->Remove(kDisplayedFieldsKey, /*partial=*/true);
    // The key is the prefix plus a single digit, which holds for up to ten fields: u"name" goes to
    // prefix + "0", u"cycletime" to prefix + "1".
    for (size_t i = 0; i < c.fields.size(); ++i) Set(kDisplayedFieldsKey + std::u16string(1, u'0' + i), c.fields[i]);
    std::map<std::u16string, std::u16string> defaults;
    view->GetDataDisplayDefaults(defaults);
    // Compares the whole map, so an unexpected extra entry fails as well. In the pane's entry the
    // fields name, cycletime, separator, defect become "cycletime|defect": the bar stands between
    // the fields that remain and does not come from the stored separator.
    EXPECT_EQ(defaults, (std::map<std::u16string, std::u16string>{
                            {u"\\Defaults\\Display\\VsmProcess\\Top", u"vsmshapedata:cycletime"},
                            {u"\\Defaults\\Display\\VsmAll\\Right", u"vsmshapedata:defect"},
                            {u"\\Defaults\\Display\\TaskPane\\Bottom", c.pane}}));
  }
}

TEST_F(VsmSelectionTest, PaneSectionsAreShownUntilAStateIsStored) {
  const std::u16string key = u"\\Pane\\VsmTasks\\Expand\\help\\";
  // Nothing is stored under the key yet, so the answer is the default, shown.
  EXPECT_EQ(view->GetPaneSectionDisplay(key), u"block");
  view->SetViewProperty(key, u"none");
  EXPECT_EQ(view->GetPaneSectionDisplay(key), u"none");
  // The state goes into the map's own properties under the unchanged key, so it belongs to the map
  // and not to this view.
  EXPECT_EQ(Value(key.c_str()), u"none");
}

TEST_F(VsmSelectionTest, ThePropertiesCommandOpensTheToolPropertiesAtItsFirstPage) {
  // Starts at -1 so that a dialog that never opens fails the check.
  int shownPage = -1;
  // The handler has to be set before the command runs: the dialog is modal, and the handler is
  // what closes it.
  vcltest::ExpectModal(u"DocumentPropertyDialog", [&](vcl::TCustomForm& form) {
    shownPage = static_cast<TDocumentPropertyDialog&>(form).pcPages->ActivePageIndex();
    form.SetModalResult(vcl::mrCancel);
  });
  Run(cmd::kProperties);
  EXPECT_EQ(shownPage, TDocumentPropertyDialog::spGeneral);
  vcltest::ExpectModal(u"DocumentPropertyDialog", [&](vcl::TCustomForm& form) {
    shownPage = static_cast<TDocumentPropertyDialog&>(form).pcPages->ActivePageIndex();
    form.SetModalResult(vcl::mrCancel);
  });
  // A second way into the same dialog, which opens it at another page than the command does.
  view->ShowToolCoachProperties();
  EXPECT_EQ(shownPage, TDocumentPropertyDialog::spCoach);
}

}  // namespace
