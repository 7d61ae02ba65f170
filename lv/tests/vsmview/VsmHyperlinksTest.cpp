// The value stream map view's hyperlinks of shapes, their icons and the simple view
// toggles.

#include <string>
#include <vector>

#include "core/document/Hyperlink.h"
#include "core/vsm/VsmActivity.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

namespace {

// Records the links followed.
class CFollowingViews : public CViewServiceStub {
 public:
  // Copies the address into a string of its own, so the record stays valid after the link object
  // changes, and reports success without opening anything.
  bool FollowHyperlink(const CHyperlink& link) override {
    followed.emplace_back(link.GetLink());
    return true;
  }
  std::vector<std::u16string> followed;
};

// Keeps one selected process shape, because the hyperlink commands act on the selection. A link
// lives in two places, the activity's hyperlink and the shape's own Label and HRef, and the tests
// check that both stay in step.
class VsmHyperlinksTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    view = Open();
    shape = AddShape(view, ntVsmProcess, "Stamping");
    Select(view, {shape});
  }
  // The dialog opened by the insert command gets the two fields and the button.
  void Insert(const std::u16string& display, const std::u16string& address, vcl::TModalResult button = vcl::mrOk) {
    // The script captures by value, since the driver runs it later, when the dialog opens. For OK
    // it calls the dialog's own handler, which takes over the fields; another button only sets the
    // modal result and so leaves the typed text unused.
    vcltest::ExpectModal(u"HyperlinkDialog", [=](vcl::TCustomForm& form) {
      auto& dialog = static_cast<THyperlinkDialog&>(form);
      dialog.ebDisplay->SetText(display);
      dialog.ebLink->SetText(address);
      if (button == vcl::mrOk)
        dialog.OnOkClick(dialog.btnOk);
      else
        dialog.SetModalResult(button);
    });
    view->OnInsertHyperlinkClick(nullptr);
  }
  // Gives the icon in the shape's hyperlink slot: kVsmHyperlinkMarker when it is shown, kVsmNoIcon
  // when not. The same constant serves as slot and as icon index.
  int Marker(TFlowShape* of) const { return of->GetMarkerIndex(kVsmHyperlinkMarker); }

  TVsmView* view = nullptr;
  TFlowShape* shape = nullptr;
};

TEST_F(VsmHyperlinksTest, WithIconsOffALinkShowsNoIconUntilIconsAreSwitchedOn) {
  // The test is about switching icons on, so it stops here if they are on already.
  ASSERT_FALSE(view->ShowHyperlinkIcons());
  GiveIcons(view);
  TFlowShape* plain = AddShape(view, ntVsmProcess, "Plain", 4320);
  const int before = UndoDepth(view);
  Insert(u"Work standard", u"https://example.org/standard");
  EXPECT_EQ(std::u16string(ActivityOf(shape)->GetHyperlink()->GetLink()), u"https://example.org/standard");
  EXPECT_EQ(shape->Hyperlink().Label(), u"Work standard");
  EXPECT_EQ(shape->Hyperlink().HRef(), u"https://example.org/standard");
  // The link is stored on both sides by now, yet the icon stays hidden because the view's setting
  // is still off.
  EXPECT_EQ(Marker(shape), kVsmNoIcon);
  EXPECT_EQ(UndoDepth(view), before + 1);

  view->OnViewHyperlinkIconsClick(nullptr);
  EXPECT_EQ(Marker(shape), kVsmHyperlinkMarker);
  EXPECT_EQ(Marker(plain), kVsmNoIcon) << "a shape without a link has no icon";
  EXPECT_EQ(Value(kViewHyperlinkKey), u"-1");
  std::u16string hint;
  const TRect icon = shape->GetImageRect(kVsmHyperlinkMarker);
  // Points at the middle of the icon's rectangle: with Left 10 and Right 26 the x would be 18. The
  // hint there is the link's display text, not its address.
  view->OnVsmHint(shape, TPoint((icon.Left + icon.Right) / 2, (icon.Top + icon.Bottom) / 2), hint);
  EXPECT_EQ(hint, u"Work standard");
  view->OnViewHyperlinkIconsClick(nullptr);
  EXPECT_EQ(Marker(shape), kVsmNoIcon);
  EXPECT_EQ(Value(kViewHyperlinkKey), u"0");
}

TEST_F(VsmHyperlinksTest, ACancelledDialogChangesNothingButKeepsItsUndoStep) {
  Insert(u"Site", u"https://example.org/a");
  const int before = UndoDepth(view);
  Insert(u"Other", u"https://example.org/b", vcl::mrCancel);
  EXPECT_EQ(std::u16string(ActivityOf(shape)->GetHyperlink()->GetLink()), u"https://example.org/a");
  EXPECT_EQ(shape->Hyperlink().HRef(), u"https://example.org/a");
  // The undo step counts even though the dialog was cancelled; only the link data is left as it
  // was.
  EXPECT_EQ(UndoDepth(view), before + 1);
}

TEST_F(VsmHyperlinksTest, DeletingALinkEmptiesShapeAndActivityEvenWithIconsOn) {
  // Icons go on before the link is added, so the marker has to appear on insert and disappear on
  // removal without another toggle.
  view->OnViewHyperlinkIconsClick(nullptr);
  Insert(u"Site", u"https://example.org/a");
  ASSERT_EQ(Marker(shape), kVsmHyperlinkMarker);
  const int before = UndoDepth(view);
  view->OnRemoveHyperlinkClick(nullptr);
  const CHyperlink& link = *ActivityOf(shape)->GetHyperlink();
  EXPECT_EQ(std::u16string(link.GetLink()), u"");
  EXPECT_EQ(std::u16string(link.GetDisplay()), u"");
  // Removal empties the activity's link object instead of dropping it: it can still be read, with
  // empty texts and the external type.
  EXPECT_EQ(link.GetType(), CHyperlink::htExternal);
  EXPECT_EQ(Marker(shape), kVsmNoIcon);
  EXPECT_EQ(shape->Hyperlink().Label(), u"");
  EXPECT_EQ(shape->Hyperlink().HRef(), u"");
  EXPECT_EQ(UndoDepth(view), before + 1);
  view->OnRemoveHyperlinkClick(nullptr);  // no link left: only the step
  EXPECT_EQ(UndoDepth(view), before + 2);
}

TEST_F(VsmHyperlinksTest, OpenFollowsTheActivityLinkThroughTheViewService) {
  Insert(u"Site", u"https://example.org/a");
  view->OnOpenHyperlinkClick(nullptr);  // no view service: nothing
  // The raw pointer is kept to read the record later, and that read comes before the service is
  // unregistered.
  auto* views = new CServiceObject<CFollowingViews>();
  GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, views);
  view->OnOpenHyperlinkClick(nullptr);
  Select(view, {});
  view->OnOpenHyperlinkClick(nullptr);  // no selected shape: nothing
  // Three calls were made but one entry is expected, so the calls without a service and without a
  // selection must have followed nothing.
  EXPECT_EQ(views->followed, std::vector<std::u16string>{u"https://example.org/a"});
  // The broker is reached through a global function, so a stub left registered could be seen by
  // later tests.
  GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
}

TEST_F(VsmHyperlinksTest, TheViewTogglesStoreTheirStateInTheMap) {
  struct Case {
    const char* what;
    void (TVsmView::*toggle)(vcl::TObject*);
    const char16_t* key;
    // A plain function pointer, so these lambdas cannot capture and take the view as an argument
    // instead.
    bool (*state)(TVsmView&);
  } cases[] = {
      {"grid", &TVsmView::OnViewGridClick, kViewGridKey, [](TVsmView& v) { return v.fcFlow->Grid().Visible(); }},
      {"rulers", &TVsmView::OnViewRulerClick, kViewRulerKey, [](TVsmView& v) { return v.RulersVisible(); }},
      {"page breaks", &TVsmView::OnViewPageBreakClick, kViewPageBreaksKey,
       [](TVsmView& v) { return v.fcFlow->PageBreaks().Visible(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The starting state is read, not assumed. Two toggles must first reverse it and then bring it
    // back, with the stored text following each time: from visible that is 0 and then -1.
    const bool before = c.state(*view);
    (view->*c.toggle)(nullptr);
    EXPECT_NE(c.state(*view), before);
    EXPECT_EQ(Value(c.key), before ? u"0" : u"-1");
    (view->*c.toggle)(nullptr);
    EXPECT_EQ(c.state(*view), before);
    EXPECT_EQ(Value(c.key), before ? u"-1" : u"0");
  }
}

}  // namespace
