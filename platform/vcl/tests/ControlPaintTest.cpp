// Painting through the canvas: the canvas's calls on a recording surface, owner drawing,
// every control kind drawn at 96 and 120 dpi (what is drawn where, never pixels), and the
// real widgets on Qt's offscreen platform.

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/RecordedBounds.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Paints onto recording surfaces and judges the recorded commands: their order, colour, text and
// extent. The fixture supplies a form and Record, which paints one control at a chosen resolution;
// Union and Texts then reduce the commands to a bounding box and a list of strings. The resolution
// belongs to the global Screen, so Record sets it and puts it back around each painting. The last
// test shows the form instead, drives it with keys and clicks, and looks at a screenshot.
gfx::RectD Union(const std::vector<gfx::RecordedCommand>& commands) {
  // Starts inside out, so the first box replaces every edge. An empty list returns it unchanged,
  // with left at 1e9 and right at -1e9, so a caller needs at least one command for a meaningful
  // result.
  gfx::RectD r{1e9, 1e9, -1e9, -1e9};
  for (const auto& c : commands) {
    gfx::RectD b = DeviceBounds(c);
    r = {std::min(r.left, b.left), std::min(r.top, b.top), std::max(r.right, b.right), std::max(r.bottom, b.bottom)};
  }
  return r;
}

// The lines of text drawn, and the captions of themed elements (without mnemonic marks).
std::vector<std::u16string> Texts(const gfx::RecordingSurface& s) {
  // Texts stay in drawing order, which lets a caller take the last entry as the last line drawn.
  // An element's caption loses its mark, so "&OK" is listed as "OK", while a text run is listed
  // exactly as recorded.
  std::vector<std::u16string> texts;
  for (const auto& c : s.Commands())
    if (c.kind == gfx::CommandKind::Text)
      texts.push_back(c.Text().run.text);
    else if (c.Picture().element && !c.Picture().element->text.empty())
      texts.push_back(StripHotkey(c.Picture().element->text));
  return texts;
}

// Fixture for all tests here. The form is owned by Application, so no test deletes it, and
// controls made with new and this form as owner need no delete either.
class Painting : public VclTest {
 protected:
  void SetUp() override {
    form = new TForm(Application);
    form->SetBounds(0, 0, 600, 500);
  }
  // Draws the control on a recording surface of its size at `ppi`.
  std::unique_ptr<gfx::RecordingSurface> Record(TControl& c, int ppi) {
    // Must come before the surface is made, because ScaleToPixels turns the control's units into
    // pixels at the current resolution: a width of 100 gives 125 pixels at 120 dpi.
    Screen->SetPixelsPerInch(ppi);
    auto s = std::make_unique<gfx::RecordingSurface>(
        gfx::DeviceInfo::Plain(TControl::ScaleToPixels(c.Width()), TControl::ScaleToPixels(c.Height()), ppi, ppi));
    c.PaintTo(*s);
    // Screen is shared, so 96 is restored before anything else measures or paints.
    Screen->SetPixelsPerInch(96);
    return s;
  }
  TForm* form = nullptr;
};

TEST_F(Painting, TheCanvasDrawsInUnitsMappedToThePixels) {
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(125, 125, 120, 120));
  TCanvas canvas;
  // 96 units to the inch on a 120 dpi surface make one unit 1.25 pixels: 10 lands at 12.5, 50 at
  // 62.5 and the text's 20 at 25.
  canvas.Attach(surface, 96);
  canvas.Brush().SetColor(clRed);
  canvas.Pen().SetColor(clBlue);
  canvas.Rectangle(10, 10, 50, 30);
  // A clear brush keeps the text from filling a background behind itself.
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetColor(clGreen);
  canvas.TextOut(20, 40, u"Hello");
  const TPoint line[] = {{0, 0}, {80, 80}};
  canvas.Polyline(line);
  ASSERT_GE(surface.Commands().size(), 4u);
  // Rectangle fills its inside before drawing the outline, so the first command carries the brush
  // colour and not the pen's.
  const auto& fill = surface.Commands()[0];
  EXPECT_EQ(fill.kind, gfx::CommandKind::Fill);
  EXPECT_EQ(fill.Shape().fill.color, gfx::Color(255, 0, 0));
  gfx::RectD box = DeviceBounds(fill);
  EXPECT_NEAR(box.left, 12.5, 1);
  EXPECT_NEAR(box.right, 62.5, 1.5);
  const auto& text = *std::find_if(surface.Commands().begin(), surface.Commands().end(),
                                   [](auto& c) { return c.kind == gfx::CommandKind::Text; });
  EXPECT_EQ(text.Text().run.text, u"Hello");
  EXPECT_EQ(text.Text().run.color, gfx::Color(0, 128, 0));
  EXPECT_NEAR(text.Text().deviceOrigin.x, 25, 0.5);
  // Tahoma 8 is an em of 8/72 inch: 13.3 pixels at 120 dpi.
  EXPECT_NEAR(text.Text().deviceEm, 13.3, 0.5);
  // The polyline ran to (80, 80), yet the pen is still at the origin: of the calls made here, only
  // MoveTo and LineTo move it.
  EXPECT_EQ(canvas.PenPos(), (TPoint{0, 0}));
  canvas.MoveTo(5, 5);
  canvas.LineTo(6, 9);
  EXPECT_EQ(canvas.PenPos(), (TPoint{6, 9}));
  // Compared with each other and not with fixed widths, so the check does not depend on exact font
  // metrics.
  EXPECT_GT(canvas.TextWidth(u"Hello"), canvas.TextWidth(u"Hi"));
  canvas.Detach();
  EXPECT_EQ(canvas.Handle(), nullptr);
  canvas.Rectangle(0, 0, 5, 5);          // a canvas without a surface draws nothing
  EXPECT_GT(canvas.TextHeight(u""), 0);  // but still measures
}

TEST_F(Painting, OwnerDrawnComboDrawsEachItemThroughDrawItemOnItsCanvas) {
  TComboBox combo(form);
  combo.SetParent(form);
  combo.SetStyle(csOwnerDrawFixed);
  // Fixes the rows checked below. Inside a border of one unit, row i runs from 1 + 17 * i to 1 +
  // 17 * (i + 1), so the last of the three spans 35 to 52.
  combo.SetItemHeight(17);
  for (const char16_t* s : {u"Solid", u"Dash", u"Dot"}) combo.Items().Add(s);
  combo.SetItemIndex(1);
  struct Drawn {
    int index;
    TRect rect;
    TOwnerDrawState state;
    TColor brush;
  };
  std::vector<Drawn> drawn;
  combo.OnDrawItem = [&](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
    // The brush is noted before any drawing, as it shows what the combo box prepared for this
    // item. The handler fills with that brush and changes only the pen.
    drawn.push_back({index, rect, state, combo.Canvas().Brush().Color()});
    combo.Canvas().FillRect(rect);
    combo.Canvas().Pen().SetColor(clBlack);
    combo.Canvas().MoveTo(rect.Left + 4, (rect.Top + rect.Bottom) / 2);
    combo.Canvas().LineTo(rect.Right - 4, (rect.Top + rect.Bottom) / 2);
  };
  gfx::RecordingSurface list(gfx::DeviceInfo::Plain(combo.Width(), combo.DropDownRect().Height()));
  combo.PaintDropDown(list);
  ASSERT_EQ(drawn.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[i].index, i);
    EXPECT_EQ(drawn[i].rect, Rect(1, 1 + 17 * i, combo.Width() - 1, 1 + 17 * (i + 1)));
  }
  // The state is a set of bits, so the flag is masked out; other flags may be set beside it.
  EXPECT_EQ(drawn[1].state & odSelected, static_cast<unsigned>(odSelected));
  EXPECT_EQ(drawn[1].brush, clHighlight);  // prepared as the class library prepares it
  EXPECT_EQ(drawn[0].brush, clWindow);
  int strokes = static_cast<int>(std::count_if(list.Commands().begin(), list.Commands().end(),
                                               [](auto& c) { return c.kind == gfx::CommandKind::Stroke; }));
  // One line for each item and no other stroke, so the list's own frame must not be recorded as a
  // stroke.
  EXPECT_EQ(strokes, 3);

  // The closed combo draws the selected item in its edit area, marked as such.
  drawn.clear();
  // Paints the combo box itself, not its list, so the handler must run once, for item index 1
  // alone.
  Record(combo, 96);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].index, 1);
  EXPECT_TRUE(drawn[0].state & odComboBoxEdit);
  EXPECT_EQ(drawn[0].rect, combo.ItemAreaRect());
}

// A flat combo box of the toolbar kind draws its own border, last, and follows the mouse.
class TFlatCombo : public TCustomComboBox {
 public:
  explicit TFlatCombo(TComponent* owner) : TCustomComboBox(owner) {}
  // Paints only the border, in a colour chosen by hot. Painting reads the flag and never changes
  // it.
  void PaintNonClient(TCanvas& canvas) override {
    canvas.Brush().SetColor(hot ? clHighlight : clBtnFace);
    canvas.FrameRect(ClientRect());
  }
  // The flag is set before Invalidate so that the repaint sees the new colour, and the inherited
  // handler still runs so that the base class keeps its own mouse handling.
  void MouseEnter() override {
    hot = true;
    Invalidate();
    TCustomComboBox::MouseEnter();
  }
  void MouseLeave() override {
    hot = false;
    Invalidate();
    TCustomComboBox::MouseLeave();
  }
  bool hot = false;
};

TEST_F(Painting, DerivedCombosPaintTheirOwnBorderLast) {
  TFlatCombo combo(form);
  combo.SetParent(form);
  // Called directly, so no real pointer is needed to reach the highlighted state.
  combo.MouseEnter();
  auto s = Record(combo, 96);
  ASSERT_GE(s->Commands().size(), 4u);
  // FrameRect is four fills in the highlight colour, the last commands drawn.
  const auto& last = s->Commands().back();
  EXPECT_EQ(last.kind, gfx::CommandKind::Fill);
  // clHighlight names a system colour, so ColorToRGB resolves it to a real one before the
  // comparison.
  EXPECT_EQ(last.Shape().fill.color, gfx::Color::FromCOLORREF(ColorToRGB(clHighlight)));
  combo.MouseLeave();
  EXPECT_EQ(Record(combo, 96)->Commands().back().Shape().fill.color, gfx::Color::FromCOLORREF(ColorToRGB(clBtnFace)));
}

TEST_F(Painting, OwnerDrawnListBoxesAndPaintBoxes) {
  TListBox list(form);
  list.SetParent(form);
  list.SetStyle(lbOwnerDrawFixed);
  for (const char16_t* s : {u"a", u"b"}) list.Items().Add(s);
  std::vector<int> drawn;
  list.OnDrawItem = [&](TWinControl*, int index, TRect, TOwnerDrawState) { drawn.push_back(index); };
  Record(list, 96);
  // One call for each item, in order, and none for the empty space below the last one.
  EXPECT_EQ(drawn, (std::vector<int>{0, 1}));

  TPaintBox box(form);
  box.SetParent(form);
  box.OnPaint = [&](TObject*) { box.Canvas().Ellipse(0, 0, 20, 20); };
  auto s = Record(box, 96);
  ASSERT_FALSE(s->Commands().empty());
  // The ellipse ends at 20, so nothing else may have been painted further to the right.
  EXPECT_NEAR(Union(s->Commands()).right, 20, 1);
}

// Each kind, drawn at 96 and at 120 dpi: something is drawn, inside the control, its
// caption appears as text, and the drawing grows with the resolution.
TEST_F(Painting, EveryKindIsDrawnInsideItselfAndScalesWithTheResolution) {
  struct Kind {
    const char* name;
    // Makes the control with the form as its owner, which is why the loop below never deletes it.
    std::function<TControl*(TForm*)> make;
    std::u16string text;  // a text that must be drawn ("" : none asked)
  };
  // Returns the pointer with its own type, so an entry can go on to call members such as
  // SetChecked.
  auto captioned = [](auto* c, std::u16string_view caption) {
    c->SetCaption(caption);
    return c;
  };
  // Captured by reference in some of the entries, so it has to live until the loop has run them.
  TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.Canvas().Brush().SetColor(clRed);
  glyph.Canvas().FillRect(Rect(2, 2, 14, 14));
  // The expected text is what appears on screen: the & mark is gone, but a leading space stays, so
  // " &Process" must give " Process". The TBitBtn entry sets no caption, as its "Help" comes from
  // the kind.
  const Kind kinds[] = {
      {"TButton", [&](TForm* f) { return captioned(new TButton(f), u"&OK"); }, u"OK"},
      // clang-format off
      {"TCheckBox", [&](TForm* f) { auto* c = captioned(new TCheckBox(f), u"&Minimum:"); c->SetChecked(true); return c; }, u"Minimum:"},
      {"TRadioButton", [&](TForm* f) { auto* c = captioned(new TRadioButton(f), u" &Process"); c->SetChecked(true); return c; }, u" Process"},
      {"TEdit", [](TForm* f) { auto* e = new TEdit(f); e->SetText(u"Cycle time"); return e; }, u"Cycle time"},
      {"TMemo", [](TForm* f) { auto* m = new TMemo(f); m->SetText(u"one\r\ntwo"); m->SetScrollBars(ssVertical); return m; }, u"two"},
      {"TListBox", [](TForm* f) { auto* l = new TListBox(f); l->Items().Add(u"Map"); return l; }, u"Map"},
      {"TCheckListBox", [](TForm* f) { auto* l = new TCheckListBox(f); l->Items().Add(u"Data"); l->SetChecked(0, true); return l; }, u"Data"},
      {"TComboBox", [](TForm* f) { auto* c = new TComboBox(f); c->Items().Add(u"Potential"); c->SetItemIndex(0); return c; }, u"Potential"},
      // clang-format on
      {"TLabel", [&](TForm* f) { return captioned(new TLabel(f), u"&Status:"); }, u"Status:"},
      {"TStaticText", [&](TForm* f) { return captioned(new TStaticText(f), u"Change the Field ID"); },
       u"Change the Field ID"},
      {"TGroupBox", [&](TForm* f) { return captioned(new TGroupBox(f), u"Advanced"); }, u"Advanced"},
      {"TScrollBar",
       [](TForm* f) {
         auto* b = new TScrollBar(f);
         b->SetPageSize(10);
         b->SetPosition(30);
         return b;
       },
       u""},
      {"TPanel", [&](TForm* f) { return captioned(new TPanel(f), u"Panel"); }, u"Panel"},
      // clang-format off
      {"TBevel", [](TForm* f) { auto* b = new TBevel(f); b->SetShape(bsTopLine); b->SetBounds(0, 0, 100, 2); return b; }, u""},
      {"TImage", [&](TForm* f) { auto* i = new TImage(f); i->Picture().SetGraphic(&glyph); i->SetStretch(true); return i; }, u""},
      {"TRadioGroup", [](TForm* f) { auto* g = new TRadioGroup(f); g->SetCaption(u"Activity Type"); return g; }, u"Activity Type"},
      {"TBitBtn", [&](TForm* f) { auto* b = new TBitBtn(f); b->SetKind(bkHelp); b->Glyph().Assign(glyph); return b; }, u"Help"},
      {"TSpeedButton", [&](TForm* f) { auto* b = new TSpeedButton(f); b->Glyph().Assign(glyph); return b; }, u""},
      {"TPageControl", [](TForm* f) { auto* p = new TPageControl(f); auto* s = new TTabSheet(f); s->SetPageControl(p); s->SetCaption(u"&Data"); return p; }, u"Data"},
      {"TTabSet", [](TForm* f) { auto* t = new TTabSet(f); t->Tabs().Add(u"Map"); return t; }, u"Map"},
      {"TDateTimePicker", [](TForm* f) { auto* d = new TDateTimePicker(f); d->SetAllowEmpty(true); d->SetEmptyText(u"None"); d->SetDate(0); return d; }, u"None"},
      {"TNxDatePopup", [](TForm* f) { return new TNxDatePopup(f); }, u"Today"},
      {"TSpinEdit", [](TForm* f) { auto* s = new TSpinEdit(f); s->SetValue(42); return s; }, u"42"},
      {"TSplitter", [](TForm* f) { auto* s = new TSplitter(f); s->SetBeveled(true); return s; }, u""},
      // clang-format on
      {"TScrollBox", [](TForm* f) { return new TScrollBox(f); }, u""},
  };
  for (const Kind& k : kinds) {
    TControl* c = k.make(form);
    c->SetParent(form);
    // The same control is painted twice, and only the resolution differs between the two
    // recordings.
    auto at96 = Record(*c, 96);
    auto at120 = Record(*c, 120);
    // Stops here when nothing was drawn, because the box of an empty list would make the
    // comparisons below meaningless.
    ASSERT_FALSE(at96->Commands().empty()) << k.name;
    gfx::RectD b96 = Union(at96->Commands()), b120 = Union(at120->Commands());
    EXPECT_GE(b96.left, -1) << k.name;
    EXPECT_GE(b96.top, -1) << k.name;
    // At 96 dpi one unit is one pixel, so the box can be held directly against the control's size,
    // with one pixel of slack on each side.
    EXPECT_LE(b96.right, c->Width() + 1) << k.name;
    EXPECT_LE(b96.bottom, c->Height() + 1) << k.name;
    // 120 / 96 is 1.25: a drawing 100 pixels wide must come out between 122 and 128.
    EXPECT_NEAR(b120.Width(), b96.Width() * 1.25, 3) << k.name;
    EXPECT_NEAR(b120.Height(), b96.Height() * 1.25, 3) << k.name;
    if (!k.text.empty()) {
      auto texts = Texts(*at96);
      // Looks for the whole string as a single entry, so a caption split over several runs would
      // not be found.
      EXPECT_NE(std::find(texts.begin(), texts.end(), k.text), texts.end())
          << k.name << " draws no \"" << lvtest::Utf8(k.text) << "\"";
    }
  }
}

TEST_F(Painting, MemosWrapLongLinesUnlessTheyScrollSideways) {
  TMemo memo(form);
  memo.SetParent(form);
  // 120 units are too narrow for the first line, which has to wrap, while the second fits as it
  // is.
  memo.SetBounds(0, 0, 120, 89);
  memo.SetText(u"Reduce the cycle time of the second shift\r\nnext");
  // The surface is a temporary that lives to the end of this statement. That is enough, since
  // Texts returns copies of the strings.
  auto wrapped = Texts(*Record(memo, 96));
  EXPECT_GT(wrapped.size(), 2u);
  // The line break in the text itself survives the wrapping, so "next" is still a line of its own.
  EXPECT_EQ(wrapped.back(), u"next");
  memo.SetScrollBars(ssHorizontal);
  // With a horizontal scroll bar the long line stays whole, which leaves exactly the two lines of
  // the text.
  EXPECT_EQ(Texts(*Record(memo, 96)).size(), 2u);
}

TEST_F(Painting, DisabledImagesAndGlyphsAreDrawnGrey) {
  TBitmap red;
  red.SetSize(16, 16);
  red.Canvas().Brush().SetColor(clRed);
  // The whole bitmap is red, so the pixel sampled below is sure to come from the coloured part.
  red.Canvas().FillRect(Rect(0, 0, 16, 16));
  TBitBtn button(form);
  button.SetParent(form);
  button.Glyph().Assign(red);
  button.SetEnabled(false);
  auto s = Record(button, 96);
  auto image = std::find_if(s->Commands().begin(), s->Commands().end(),
                            [](auto& c) { return c.kind == gfx::CommandKind::Image; });
  ASSERT_NE(image, s->Commands().end());
  // Reads the bitmap handed to the surface. Equal channels mean grey, whereas the untouched glyph
  // would give 255, 0, 0.
  gfx::Color pixel = image->Picture().bitmap.GetPixel(8, 8);
  EXPECT_EQ(pixel.GetR(), pixel.GetG());
  EXPECT_EQ(pixel.GetG(), pixel.GetB());
}

// A Help button made small and without its caption still shows what it is: a question
// mark in its middle, never a blank square.
TEST_F(Painting, ACaptionlessHelpButtonShowsAQuestionMark) {
  TBitBtn button(form);
  button.SetParent(form);
  button.SetBounds(8, 8, 25, 25);
  button.SetKind(bkHelp);
  // Cleared after SetKind, because the kind brings its own "Help" caption.
  button.SetCaption(u"");
  auto s = Record(button, 96);
  EXPECT_EQ(Texts(*s), std::vector<std::u16string>{u"?"});
  const gfx::RectD mark = Union({*std::find_if(s->Commands().begin(), s->Commands().end(),
                                               [](auto& c) { return c.kind == gfx::CommandKind::Text; })});
  // The mark starts left of the middle by about half its width, not at the edge.
  EXPECT_GT(mark.left, 4);
  // The button is 25 wide, so its middle is at 12.5; a centred mark has to begin before that
  // point.
  EXPECT_LT(mark.left, 12.5);
}

// The real widgets: Qt's paint events draw through the same path, and Qt's key and mouse
// events reach the controls' own handling.
TEST_F(Painting, RealWidgetsPaintAndTakeQtsKeysAndClicks) {
  form->SetColor(clBtnFace);
  TEdit edit(form);
  edit.SetParent(form);
  edit.SetBounds(10, 10, 120, 21);
  TCheckBox box(form);
  box.SetParent(form);
  box.SetBounds(10, 40, 120, 17);
  box.SetCaption(u"&Minimum:");
  TButton ok(form);
  ok.SetParent(form);
  ok.SetBounds(10, 70, 75, 25);
  ok.SetCaption(u"OK");
  // The default button is what Enter reaches from the edit, so the key sent there must count as
  // one click here.
  ok.SetDefault(true);
  int clicks = 0;
  ok.OnClick = [&](TObject*) { ++clicks; };
  form->Show();
  edit.SetFocus();
  // Shift decides the case: 'A' with it and 'B' without it give "Ab".
  PhysicalKey(edit, 'A', ssShift);
  PhysicalKey(edit, 'B');
  EXPECT_EQ(edit.Text(), u"Ab");
  PhysicalKey(edit, VK_RETURN);
  EXPECT_EQ(clicks, 1);
  // The point is relative to the box: near its left end and about halfway down its height of 17.
  PhysicalClick(box, {5, 8});
  EXPECT_TRUE(box.Checked());
  EXPECT_TRUE(box.Focused());
  // Tab has to move on from the box to the button, the next control placed on the form.
  PhysicalKey(box, VK_TAB);
  EXPECT_TRUE(ok.Focused());

  std::string path = SaveScreenshot(*form, "standard_controls.png");
  ASSERT_FALSE(path.empty());
  QImage grab(QString::fromStdString(path));
  ASSERT_FALSE(grab.isNull());
  // The edit's white field and the text inside it, over the form's face.
  QRgb face = grab.pixel(300, 300);
  EXPECT_NE(grab.pixel(60, 14), face);
  bool dark = false;
  // Scans only the inside of the edit, which starts at (10, 10), so a dark border cannot pass for
  // text. The search stops at the first pixel with a grey value below 100.
  for (int x = 12; x < 60 && !dark; ++x)
    for (int y = 12; y < 29 && !dark; ++y) dark = qGray(grab.pixel(x, y)) < 100;
  EXPECT_TRUE(dark) << "no text in the edit field";
}

}  // namespace
