// List views: the four view styles' places, sorting, groups, autosized columns, and the
// selection's notifications.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/testkit/RecordedBounds.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Log = std::vector<std::u16string>;

// Gives each test a shown form of 400x300 with a list of 300x200 at its corner. The pixel
// positions expected below follow from that size unless a test changes it.
class ListView : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
    list = new TListView(form);
    list->SetParent(form);
    list->SetBounds(0, 0, 300, 200);
  }
  // The item joins the list before it has a caption, so in a sorted list it is the naming that
  // must bring it to its place. An empty sub adds no subitem.
  TListItem* Add(std::u16string_view caption, std::u16string_view sub = {}) {
    TListItem* item = list->Items().Add();
    item->SetCaption(caption);
    if (!sub.empty()) item->SubItems().Add(sub);
    return item;
  }
  // Joins the captions in index order with a space after each one, so the expected strings end in
  // a space too.
  std::u16string Order() {
    std::u16string s;
    for (int i = 0; i < list->Items().Count(); ++i) s += list->Items().Item(i)->Caption() + u" ";
    return s;
  }
  TForm* form = nullptr;
  TListView* list = nullptr;
};

// Report rows are 14 high below a header of 17, so row 2 starts at 17 + 2 * 14 = 45. Icon cells
// are 75 square: 300 / 75 gives four to a row, and item 4 opens the second row at 75.
TEST_F(ListView, EachViewStylePlacesItsItems) {
  for (auto name : {u"alpha", u"beta", u"gamma", u"delta", u"epsilon"}) Add(name);
  struct Case {
    TViewStyle style;
    int index;
    TRect expected;
  } cases[] = {
      {vsReport, 0, {0, 17, 50, 31}},  // under the header, the only column 50 wide
      {vsReport, 2, {0, 45, 50, 59}},
      {vsIcon, 0, {0, 0, 75, 75}},
      {vsIcon, 4, {0, 75, 75, 150}},  // four cells fit across 300
  };
  list->AddColumn();
  for (const auto& c : cases) {
    list->SetViewStyle(c.style);
    EXPECT_EQ(list->Items().Item(c.index)->DisplayRect(), c.expected) << static_cast<int>(c.style) << c.index;
  }
  // List: down the columns; small icons: across the rows.
  list->SetHeight(32);
  // At a height of 32 a column has room for two items, so item 2 heads the second column, right
  // beside item 0.
  list->SetViewStyle(vsList);
  TRect r0 = list->Items().Item(0)->DisplayRect(), r2 = list->Items().Item(2)->DisplayRect();
  EXPECT_EQ(r2.Left, r0.Right);
  EXPECT_EQ(r2.Top, 0);
  list->SetViewStyle(vsSmallIcon);
  TRect r1 = list->Items().Item(1)->DisplayRect();
  EXPECT_EQ(r1.Top, 0);
  EXPECT_EQ(r1.Left, r0.Right);
  EXPECT_EQ(list->GetItemAt(r1.Left + 1, 2), list->Items().Item(1));
  // Hiding the headers moves the report's rows up.
  list->SetViewStyle(vsReport);
  // Without the header's 17 pixels the first row starts at 0.
  list->SetShowColumnHeaders(false);
  EXPECT_EQ(list->Items().Item(0)->DisplayRect().Top, 0);
}

TEST_F(ListView, SortingByTextIgnoresCaseAndOnCompareDecides) {
  list->SetSortType(stText);
  // The names arrive out of order inside one update; the list must be sorted once EndUpdate
  // returns.
  list->Items().BeginUpdate();
  for (auto name : {u"delta", u"Alpha", u"charlie", u"Bravo"}) Add(name);
  list->Items().EndUpdate();
  EXPECT_EQ(Order(), u"Alpha Bravo charlie delta ");
  Add(u"aardvark");  // sorted as it is named
  // Here ignoring case makes the difference: by character code both capitalised names would come
  // before aardvark.
  EXPECT_EQ(Order(), u"aardvark Alpha Bravo charlie delta ");
  // Compares lengths only. Alpha, Bravo and delta tie at 5 and must keep the order they had, so
  // the sort has to be stable; charlie (7) and aardvark (8) follow.
  list->OnCompare = [](TObject*, TListItem* a, TListItem* b, int, int& cmp) {
    cmp = static_cast<int>(a->Caption().size()) - static_cast<int>(b->Caption().size());
  };
  // With OnCompare set, AlphaSort goes by the handler and not by the text.
  list->AlphaSort();
  EXPECT_EQ(Order(), u"Alpha Bravo delta charlie aardvark ");
  // The function passed in takes precedence over OnCompare, which is still set. It compares
  // character codes in descending order, so the lowercase names come before Bravo and Alpha.
  list->CustomSort([](TListItem* a, TListItem* b, std::intptr_t) { return b->Caption() < a->Caption() ? -1 : 1; }, 0);
  EXPECT_EQ(Order(), u"delta charlie aardvark Bravo Alpha ");
}

TEST_F(ListView, ColumnsSizeToTheirContentsAndToTheControl) {
  list->SetViewStyle(vsReport);
  TListColumn* name = list->AddColumn();
  name->SetCaption(u"Name");
  Add(u"short");
  Add(u"a much longer caption");
  // A width of -1 fits the column to its longest caption plus 12 pixels. Width then returns the
  // measured value, not the -1.
  name->SetWidth(-1);
  int longest = list->Canvas().TextWidth(u"a much longer caption");
  EXPECT_EQ(name->Width(), longest + 12);
  // A width of -2 fits the header's own caption plus 12, even though the items below it are wider.
  name->SetWidth(-2);
  EXPECT_EQ(name->Width(), list->Canvas().TextWidth(u"Name") + 12);
  name->SetWidth(80);
  TListColumn* rest = list->AddColumn();
  // An autosized column takes the width the other columns leave, and keeps doing so when the list
  // is resized: 400 - 80 = 320.
  rest->SetAutoSize(true);
  EXPECT_EQ(rest->Width(), list->ClientWidth() - 80);
  list->SetWidth(400);
  EXPECT_EQ(rest->Width(), 320);
  std::vector<std::u16string> clicked;
  list->OnColumnClick = [&](TObject*, TListColumn* c) { clicked.push_back(c->Index() == 1 ? u"rest" : u"name"); };
  // A y of 5 falls in the header. The first column ends at 80, so x = 100 hits the second column
  // and x = 10 the first.
  MouseDown(*list, {100, 5});
  MouseDown(*list, {10, 5});
  EXPECT_EQ(clicked, (std::vector<std::u16string>{u"rest", u"name"}));
}

TEST_F(ListView, GroupsHeadTheirItemsWithLeftAlignedHeaders) {
  list->SetViewStyle(vsReport);
  list->AddColumn()->SetWidth(120);
  list->SetGroupView(true);
  TListGroup* g1 = list->AddGroup();
  g1->SetGroupID(1);
  g1->SetHeader(u"Imported");
  TListGroup* g2 = list->AddGroup();
  g2->SetGroupID(2);
  g2->SetHeader(u"Skipped");
  // The items alternate between the groups so that their order on screen, b a c, differs from
  // their index order, a b c.
  Add(u"a")->SetGroupID(2);
  Add(u"b")->SetGroupID(1);
  Add(u"c")->SetGroupID(2);
  // The header row (20), then the group's items (14 each).
  EXPECT_EQ(list->Items().Item(1)->DisplayRect().Top, 17 + 20);
  // Above item 0 lie the column header (17), the first group's header (20), its one item b (14)
  // and the second group's header (20), which makes 71.
  EXPECT_EQ(list->Items().Item(0)->DisplayRect().Top, 17 + 20 + 14 + 20);
  EXPECT_EQ(list->Items().Item(2)->DisplayRect().Top, 17 + 20 + 14 + 20 + 14);
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(300, 200, 96, 96));
  list->PaintTo(s);
  // Stays at -1 if the header is never drawn, which the tolerance around 6 then rejects.
  double headerX = -1;
  std::vector<std::u16string> texts;
  for (const auto& c : s.Commands())
    if (c.kind == gfx::CommandKind::Text) {
      texts.push_back(c.Text().run.text);
      if (c.Text().run.text == u"Skipped") headerX = c.Text().deviceOrigin.x;
    }
  // The group headers are painted before the items, and the items follow group by group, not by
  // index.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"Imported", u"Skipped", u"b", u"a", u"c"}));
  EXPECT_NEAR(headerX, 6, 0.5);
}

TEST_F(ListView, SelectionNotifiesAndFollowsClicks) {
  list->SetViewStyle(vsReport);
  list->AddColumn()->SetWidth(100);
  auto* images = new TImageList(form);
  list->SetSmallImages(images);
  // An image list raises the row from 14 to 17 even while it holds no pictures. The click
  // positions below count in rows of 17.
  EXPECT_EQ(list->RowHeight(), 17);
  for (auto name : {u"one", u"two", u"three", u"four"}) Add(name, u"sub");
  Log log;
  list->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
    log.push_back((selected ? u"+" : u"-") + item->Caption());
  };
  list->SetItemIndex(1);
  EXPECT_EQ(log, (Log{u"+two"}));
  log.clear();
  // y is 17 + 34 + 3 = 54, three pixels into the third row. The old item must report its loss
  // before the new one reports its gain.
  MouseDown(*list, {10, 17 + 17 * 2 + 3});
  EXPECT_EQ(log, (Log{u"-two", u"+three"}));
  EXPECT_EQ(list->ItemFocused(), list->Items().Item(2));
  // Outside RowSelect the item is only in its first column.
  EXPECT_EQ(list->GetItemAt(150, 20), nullptr);
  list->SetRowSelect(true);
  EXPECT_EQ(list->GetItemAt(90, 20), list->Items().Item(0));
  list->SetMultiSelect(true);
  // The range runs from the last plain click, on the third row, up to the first row: three items.
  input::MouseDown(*list, TMouseButton::mbLeft, ssLeft | ssShift, {10, 17 + 3});
  EXPECT_EQ(list->SelCount(), 3);
  // Ctrl toggles only the item under the mouse, so the second item drops out and the other two
  // stay selected. It also moves the focus there, which matters for the deletion below.
  input::MouseDown(*list, TMouseButton::mbLeft, ssLeft | ssCtrl, {10, 17 + 17 + 3});
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_FALSE(list->Items().Item(1)->Selected());
  // Deleting the focused item leaves no item focused instead of passing the focus to a neighbour,
  // and the two selected items remain.
  list->Items().Delete(1);
  EXPECT_EQ(list->ItemFocused(), nullptr);
  EXPECT_EQ(list->SelCount(), 2);
}

}  // namespace

TEST_F(ListView, OnChangingMayKeepTheSelectionAsItIs) {
  list->SetViewStyle(vsReport);
  list->AddColumn()->SetWidth(100);
  for (auto name : {u"one", u"two", u"three"}) Add(name);
  // Selected before the handlers are set, so this change is neither asked about nor counted.
  list->SetItemIndex(0);
  Log asked;
  bool allow = false;
  // Records who is asked and answers with the current value of allow, so the same handler serves
  // both the refusing and the permitting half.
  list->OnChanging = [&](TObject*, TListItem* item, TItemChange, bool& allowChange) {
    asked.push_back(item->Caption());
    allowChange = allow;
  };
  int changes = 0;
  list->OnChange = [&](TObject*, TListItem*, TItemChange) { ++changes; };
  // The old item is asked first; refused, neither item changes, by code or by a click.
  list->SetItemIndex(1);
  // Without images the rows are 14 high: y = 54 still lies in the third row, which spans 45 to 59.
  MouseDown(*list, {10, 17 + 17 * 2 + 3});
  list->Items().Item(2)->SetSelected(true);
  // Three attempts, by index, click and SetSelected, ask only the item that would lose the
  // selection. Its refusal ends each attempt before the new item is asked.
  EXPECT_EQ(asked, (Log{u"one", u"one", u"one"}));
  EXPECT_EQ(list->ItemIndex(), 0);
  EXPECT_EQ(list->SelCount(), 1);
  EXPECT_EQ(changes, 0);
  allow = true;
  asked.clear();
  list->SetItemIndex(1);
  EXPECT_EQ(asked, (Log{u"one", u"two"}));
  EXPECT_EQ(list->ItemIndex(), 1);
  // One change for the item that lost the selection and one for the item that gained it.
  EXPECT_EQ(changes, 2);
}

TEST_F(ListView, ForgetsAnImageListThatIsFreed) {
  list->SetViewStyle(vsReport);
  list->AddColumn()->SetWidth(100);
  Add(u"one");
  // One image list fills both roles, so giving up one role must not end the watch the other still
  // needs.
  auto* shared = new TImageList(form);
  list->SetSmallImages(shared);
  list->SetLargeImages(shared);
  list->SetLargeImages(nullptr);  // still the small images: the notice must stay
  delete shared;
  EXPECT_EQ(list->SmallImages(), nullptr);
  // Now the large role alone has to carry the notice.
  auto* large = new TImageList(form);
  list->SetLargeImages(large);
  delete large;
  EXPECT_EQ(list->LargeImages(), nullptr);
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(300, 200, 96, 96));
  list->PaintTo(s);  // paints without the freed lists
}

namespace {

TEST_F(ListView, CaptionsAreEditedInPlaceWithRefusalChangeAndCancel) {
  list->SetViewStyle(vsReport);
  list->AddColumn()->SetWidth(120);
  TListItem* first = Add(u"Heading");
  TListItem* second = Add(u"Body");
  Log log;
  bool allow = true;
  list->OnEditing = [&](TObject*, TListItem* item, bool& ok) {
    log.push_back(u"editing " + item->Caption());
    ok = allow;
  };
  // The text is passed by reference, so the handler can replace what was typed before it becomes
  // the caption: upper is stored as UPPER.
  list->OnEdited = [&](TObject*, TListItem*, std::u16string& s) {
    log.push_back(u"edited " + s);
    if (s == u"upper") s = u"UPPER";
  };
  // PressKey names no control, so the list must have the focus and an item must be current for F2
  // to act on it.
  list->SetFocus();
  list->SetItemIndex(0);

  // F2 on the focused item opens the editor over its label; Enter keeps the text.
  PressKey(VK_F2);
  ASSERT_TRUE(list->IsEditing());
  EXPECT_EQ(list->EditingItem(), first);
  // With true, DisplayRect gives the label's rectangle, where the editor has to sit.
  TRect label = first->DisplayRect(true);
  EXPECT_EQ(list->EditControl()->Left(), label.Left);
  EXPECT_EQ(list->EditControl()->Top(), label.Top);
  EXPECT_TRUE(list->EditControl()->Focused());
  list->EditControl()->SetText(u"upper");
  PressKey(VK_RETURN);
  EXPECT_FALSE(list->IsEditing());
  EXPECT_EQ(first->Caption(), u"UPPER");
  // Closing the editor hands the focus back to the list.
  EXPECT_TRUE(list->Focused());

  // Escape, a click in the list and a resize cancel; a refusal or a read-only list opens
  // nothing.
  struct Case {
    // Names the case in failure messages.
    const char16_t* what;
    std::function<void()> end;
  };
  const Case cancels[] = {{u"escape", [] { PressKey(VK_ESCAPE); }},
                          {u"click",
                           [&] {
                             // Clear of every item: the column ends at 120 and the second row at
                             // 17 + 2 * 14 = 45.
                             input::MouseDown(*list, TMouseButton::mbLeft, ssLeft, {200, 150});
                           }},
                          {u"resize", [&] { list->SetWidth(280); }},
                          {u"code", [&] { second->CancelEdit(); }}};
  for (const Case& c : cancels) {
    // Each way to cancel starts from a fresh edit with changed text, so a caption still reading
    // Body proves the text was dropped.
    ASSERT_TRUE(second->EditCaption()) << lvtest::Utf8(c.what);
    list->EditControl()->SetText(u"lost");
    c.end();
    EXPECT_FALSE(list->IsEditing()) << lvtest::Utf8(c.what);
    EXPECT_EQ(second->Caption(), u"Body") << lvtest::Utf8(c.what);
  }
  log.clear();
  allow = false;
  EXPECT_FALSE(second->EditCaption());
  EXPECT_EQ(log, Log{u"editing Body"});
  allow = true;
  list->SetReadOnly(true);
  EXPECT_FALSE(second->EditCaption());
  // The log has not grown: a read-only list refuses before OnEditing is asked, although the
  // handler would now agree.
  EXPECT_EQ(log.size(), 1u);

  list->SetReadOnly(false);
  // The test kit's user action does the same.
  EXPECT_TRUE(EditLabel(*list, *second, u"Footer"));
  EXPECT_EQ(second->Caption(), u"Footer");
  // The last argument false ends the edit without keeping the text. The result is still true, as
  // the editor did open.
  EXPECT_TRUE(EditLabel(*list, *second, u"lost", false));
  EXPECT_EQ(second->Caption(), u"Footer");

  // An item deleted while edited takes its editor with it.
  ASSERT_TRUE(second->EditCaption());
  second->Delete();
  EXPECT_FALSE(list->IsEditing());
}

TEST_F(ListView, SmallIconsAreCentredOnTheirRowsAndDrawnOverTheHighlight) {
  auto* images = new TImageList(form);
  TBitmap picture;
  picture.SetSize(16, 16);
  picture.Canvas().Brush().SetColor(clRed);
  picture.Canvas().FillRect(Rect(0, 0, 16, 16));
  images->Add(&picture, nullptr);
  list->SetSmallImages(images);
  list->SetViewStyle(vsReport);
  list->SetRowSelect(true);
  list->AddColumn()->SetWidth(100);
  Add(u"one")->SetImageIndex(0);
  TListItem* two = Add(u"two");
  two->SetImageIndex(0);
  // Only the second row is selected, so the highlight and the icon checked below belong to it.
  two->SetSelected(true);
  list->SetFocus();
  gfx::RecordingSurface s(gfx::DeviceInfo::Plain(300, 200, 96, 96));
  list->PaintTo(s);
  const TRect row = two->DisplayRect(false);
  const COLORREF highlight = ColorToRGB(clHighlight);
  int highlightAt = -1, imageAt = -1;
  // A command's index stands for its place in the paint order, so comparing two indexes tells
  // which was drawn on top.
  for (int i = 0; i < static_cast<int>(s.Commands().size()); ++i) {
    const gfx::RecordedCommand& c = s.Commands()[i];
    if (c.kind == gfx::CommandKind::Fill && c.Shape().fill.color.ToCOLORREF() == highlight) highlightAt = i;
    if (c.kind != gfx::CommandKind::Image) continue;
    const gfx::RectD drawn = vcltest::DeviceBounds(c);
    const double top = drawn.top, bottom = drawn.bottom;
    // Both rows draw an icon; this passes over those whose top lies outside the selected row.
    if (top < row.Top || top >= row.Bottom) continue;
    imageAt = i;
    EXPECT_GE(top, row.Top);
    EXPECT_LE(bottom, row.Bottom);
    // An icon of 16 cannot sit exactly in the middle of a row of 17. The row spans 34 to 51 with
    // its centre at 42.5, and an icon at 34 or at 35 is half a pixel off, which the tolerance
    // still accepts.
    EXPECT_NEAR((top + bottom) / 2, (row.Top + row.Bottom) / 2.0, 0.5);
  }
  // Both indexes start at -1, so a missing highlight or icon stops the test here, before the order
  // is compared.
  ASSERT_GE(highlightAt, 0);
  ASSERT_GE(imageAt, 0) << "the selected row's icon";
  EXPECT_GT(imageAt, highlightAt) << "the icon is drawn over the highlight";
}

TEST_F(ListView, HitTestsNameTheIconTheLabelAndTheOutside) {
  // The list holds no pictures and the item names none, yet hits on the icon are expected: the
  // image list alone reserves the icon's place.
  auto* images = new TImageList(form);
  list->SetSmallImages(images);
  list->SetLargeImages(images);
  list->AddColumn()->SetWidth(100);
  Add(u"one");
  // In a report, x = 5 lies on the image and x = 30 past it on the label. x = 150 is beyond the
  // column of 100, and y = 80 below the only row, 17 to 34. As the control is 300x200, x = 300 and
  // y = 200 are the first pixels outside it.
  struct Case {
    TViewStyle style;
    TPoint at;
    THitTests expected;
  };
  // Report rows of 17 under a header of 17; the small image is 16 wide (and 2 apart).
  const Case cases[] = {
      // clang-format off
      {vsReport, {5, 20}, htOnItem | htOnIcon},     {vsReport, {30, 20}, htOnItem | htOnLabel},
      {vsReport, {150, 20}, htNowhere},             {vsReport, {30, 80}, htNowhere},
      {vsReport, {30, -1}, htAbove},                {vsReport, {30, 200}, htBelow},
      {vsReport, {-3, 20}, htToLeft},               {vsReport, {300, 20}, htToRight},
      {vsIcon, {30, 10}, htOnItem | htOnIcon},      {vsIcon, {30, 50}, htOnItem | htOnLabel},
      // clang-format on
  };
  for (const Case& c : cases) {
    list->SetViewStyle(c.style);
    // The whole set is compared, so a hit on an item must name exactly one part of it, and a point
    // outside carries no item flag.
    EXPECT_EQ(list->GetHitTestInfoAt(c.at.X, c.at.Y), c.expected) << c.at.X << "," << c.at.Y;
  }
}

}  // namespace
