/*
 * A rich text control that keeps its document in an rtf editor and draws it through a cached
 * layout. Edits from keys, mouse, clipboard or code go to the editor, whose callbacks drop the
 * layout, copy the plain text to the caption, scroll to the caret and repaint. The attribute and
 * line objects are thin views that read and change that same editor. Text measures and scroll
 * offsets are in twips, control geometry is in pixels. Layout() also decides which scroll bars
 * show, so it must run before anything that depends on the view's size.
 */
#include "platform/vcl/RichEdit.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <ostream>

#include "platform/base/Utf.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/text/RtfReader.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/ScrollBars.h"
#include "platform/vcl/Themes.h"

namespace vcl {

namespace {

// An inch is 1440 twips, and 1440 / 96 = 15.
constexpr int kTwipsPerPixel = 15;  // at 96 dpi
constexpr int kInset = 1;           // pixels between the border and the text

}  // namespace

// ---------------------------------------------------------------------------------------
// Character attributes

rtf::CharFormat TTextAttributes::GetFormat() const {
  return m_type == atSelected ? m_edit.m_editor.SelFormat() : m_edit.m_editor.DefaultFormat();
}

// Only the fields named in the change's mask are meant to apply, which is why each setter below
// fills one field and sets its bit. The layout is dropped before the repaint, since a new size or
// face moves the line breaks.
void TTextAttributes::SetFormat(const rtf::CharFormat& change) {
  if (m_type == atSelected) {
    m_edit.m_editor.SetSelFormat(change);
  } else {
    m_edit.m_editor.SetDefaultFormat(change);
  }
  m_edit.m_layoutValid = false;
  m_edit.Invalidate();
}

TColor TTextAttributes::Color() const {
  const rtf::CharFormat f = GetFormat();
  // Automatic colour is a flag rather than a colour value, so it is reported as clWindowText;
  // SetColor turns clWindowText back into the flag.
  return f.effects & rtf::EffectAutoColour ? clWindowText : static_cast<TColor>(f.colour);
}

void TTextAttributes::SetColor(TColor color) {
  rtf::CharFormat f;
  f.mask = rtf::CharMaskColour;
  f.effects = color == clWindowText ? rtf::EffectAutoColour : 0;
  f.colour = ColorToRGB(color);
  SetFormat(f);
}

void TTextAttributes::SetName(std::u16string_view name) {
  rtf::CharFormat f;
  f.mask = rtf::CharMaskFace;
  f.face = name;
  SetFormat(f);
}

// The height is in twips, 20 to a point, and adding 10 rounds to the nearest: 165 twips read as 8
// points, 170 as 9.
int TTextAttributes::Size() const { return (GetFormat().height + 10) / 20; }

void TTextAttributes::SetSize(int points) {
  rtf::CharFormat f;
  f.mask = rtf::CharMaskSize;
  // The upper limit gives 1638 * 20 = 32760 twips, the same ceiling that SetHeight reaches with
  // 2184 * 15.
  f.height = std::clamp(points, 1, 1638) * 20;
  SetFormat(f);
}

// Adding 7 before the division by 15 rounds to the nearest pixel.
int TTextAttributes::Height() const { return (GetFormat().height + kTwipsPerPixel / 2) / kTwipsPerPixel; }

void TTextAttributes::SetHeight(int pixels) {
  rtf::CharFormat f;
  f.mask = rtf::CharMaskSize;
  f.height = std::clamp(pixels, 1, 2184) * kTwipsPerPixel;
  SetFormat(f);
}

TFontStyles TTextAttributes::Style() const {
  const uint32_t e = GetFormat().effects;
  TFontStyles style = 0;
  if (e & rtf::EffectBold) style |= fsBold;
  if (e & rtf::EffectItalic) style |= fsItalic;
  if (e & rtf::EffectUnderline) style |= fsUnderline;
  if (e & rtf::EffectStrikeOut) style |= fsStrikeOut;
  return style;
}

void TTextAttributes::SetStyle(TFontStyles style) {
  rtf::CharFormat f;
  // All four bits are in the mask, so a style missing from the set is switched off and not left as
  // it was.
  f.mask = rtf::CharMaskBold | rtf::CharMaskItalic | rtf::CharMaskUnderline | rtf::CharMaskStrikeOut;
  f.effects = (style & fsBold ? rtf::EffectBold : 0) | (style & fsItalic ? rtf::EffectItalic : 0) |
              (style & fsUnderline ? rtf::EffectUnderline : 0) | (style & fsStrikeOut ? rtf::EffectStrikeOut : 0);
  SetFormat(f);
}

void TTextAttributes::SetCharset(int charset) {
  rtf::CharFormat f;
  f.mask = rtf::CharMaskCharset;
  f.charset = static_cast<uint8_t>(std::clamp(charset, 0, 255));
  SetFormat(f);
}

void TTextAttributes::SetPitch(int pitch) {
  rtf::CharFormat f;
  f.mask = rtf::CharMaskPitch;
  f.pitch = static_cast<uint8_t>(std::clamp(pitch, 0, 2));
  SetFormat(f);
}

void TTextAttributes::Assign(const TPersistent& source) {
  if (const auto* other = dynamic_cast<const TTextAttributes*>(&source)) {
    // The copy keeps the source's mask, and the source may be the selection of another control or
    // the default text. Any other class of source is left to TPersistent.
    rtf::CharFormat f = other->GetFormat();
    SetFormat(f);  // the fields consistent in the source
    return;
  }
  TPersistent::Assign(source);
}

// ---------------------------------------------------------------------------------------
// Paragraph attributes

rtf::ParaFormat TParaAttributes::GetFormat() const { return m_edit.m_editor.SelParaFormat(); }

void TParaAttributes::SetFormat(const rtf::ParaFormat& change) {
  m_edit.m_editor.SetSelParaFormat(change);
  // Alignment, indents and bullets all shift the lines, so the layout must be built again.
  m_edit.m_layoutValid = false;
  m_edit.Invalidate();
}

TAlignment TParaAttributes::Alignment() const {
  switch (GetFormat().alignment) {
    case rtf::Align::Right: return taRightJustify;
    case rtf::Align::Centre: return taCenter;
    // Any alignment other than right or centre reads as left, so writing back what was read can
    // change the paragraph.
    default: return taLeftJustify;
  }
}

void TParaAttributes::SetAlignment(TAlignment alignment) {
  rtf::ParaFormat f;
  f.mask = rtf::ParaMaskAlignment;
  f.alignment = alignment == taRightJustify ? rtf::Align::Right
                : alignment == taCenter     ? rtf::Align::Centre
                                            : rtf::Align::Left;
  SetFormat(f);
}

// Division drops the remainder: an indent of 100 twips reads as 6 pixels and, if set again,
// becomes 90.
int TParaAttributes::FirstIndent() const { return GetFormat().startIndent / kTwipsPerPixel; }
void TParaAttributes::SetFirstIndent(int pixels) {
  rtf::ParaFormat f;
  f.mask = rtf::ParaMaskStartIndent;
  f.startIndent = pixels * kTwipsPerPixel;
  SetFormat(f);
}
int TParaAttributes::LeftIndent() const { return GetFormat().offset / kTwipsPerPixel; }
// Stored in `offset`, apart from the first indent's field, so setting one of the two leaves the
// other's field alone.
void TParaAttributes::SetLeftIndent(int pixels) {
  rtf::ParaFormat f;
  f.mask = rtf::ParaMaskOffset;
  f.offset = pixels * kTwipsPerPixel;
  SetFormat(f);
}
int TParaAttributes::RightIndent() const { return GetFormat().rightIndent / kTwipsPerPixel; }
void TParaAttributes::SetRightIndent(int pixels) {
  rtf::ParaFormat f;
  f.mask = rtf::ParaMaskRightIndent;
  f.rightIndent = pixels * kTwipsPerPixel;
  SetFormat(f);
}

TNumberingStyle TParaAttributes::Numbering() const {
  // A numbering other than the bullet reads as none.
  return GetFormat().numbering == rtf::NumberingBullet ? nsBullet : nsNone;
}

void TParaAttributes::SetNumbering(TNumberingStyle numbering) {
  rtf::ParaFormat f;
  f.mask = rtf::ParaMaskNumbering;
  f.numbering = numbering == nsBullet ? rtf::NumberingBullet : rtf::NumberingNone;
  SetFormat(f);
}

// ---------------------------------------------------------------------------------------
// Lines

int TRichEditStrings::Count() const {
  const rtf::RichText& t = m_edit.m_editor.Text();
  // An empty control has no lines.
  return t.Length() == 0 ? 0 : static_cast<int>(t.Paragraphs().size());
}

// Returns a reference into a cache that is refreshed on each call. It holds good until the same
// line is asked for again or the number of paragraphs changes, so a caller that keeps the text
// should copy it. An index out of range gives an empty string.
const std::u16string& TRichEditStrings::Strings(int index) const {
  const auto& ps = m_edit.m_editor.Text().Paragraphs();
  m_cache.resize(ps.size());
  static const std::u16string empty;
  if (index < 0 || index >= static_cast<int>(ps.size())) return empty;
  m_cache[static_cast<std::size_t>(index)] = ps[static_cast<std::size_t>(index)].Text();
  return m_cache[static_cast<std::size_t>(index)];
}

void TRichEditStrings::SetStrings(int index, std::u16string_view text) {
  const rtf::RichText& t = m_edit.m_editor.Text();
  if (index < 0 || index >= Count()) return;
  const int32_t start = t.PositionOf(static_cast<std::size_t>(index));
  m_edit.m_editor.SetSel(start, start + t.Paragraphs()[static_cast<std::size_t>(index)].Length());
  m_edit.m_editor.ReplaceSel(text);
}

void TRichEditStrings::Clear() { m_edit.SetText(u""); }

void TRichEditStrings::Delete(int index) {
  const rtf::RichText& t = m_edit.m_editor.Text();
  const int count = Count();
  if (index < 0 || index >= count) return;
  const int32_t start = t.PositionOf(static_cast<std::size_t>(index));
  // The extra 1 takes in the paragraph mark: removing "abc" from "abc", "de" selects 0 to 4.
  int32_t end = start + t.Paragraphs()[static_cast<std::size_t>(index)].Length() + 1;
  int32_t from = start;
  // The last line has no mark of its own to remove. For "de" in the same text the end drops back
  // to 6 and the start to 3, so no empty line stays behind.
  if (index == count - 1) {
    end -= 1;
    if (index > 0) from -= 1;  // the last line takes the mark before it
  }
  m_edit.m_editor.SetSel(from, end);
  m_edit.m_editor.ReplaceSel(u"");
}

// Inserts by putting a paragraph mark on the side where the neighbour is: before the text when
// appending, after it when another line follows, and none in an empty control. The object argument
// is ignored.
void TRichEditStrings::InsertObject(int index, std::u16string_view text, TObject*) {
  const rtf::RichText& t = m_edit.m_editor.Text();
  const int count = Count();
  // An index past either end is brought to the nearest one, so a large index appends.
  index = std::clamp(index, 0, count);
  std::u16string line(text);
  if (count == 0) {
    m_edit.m_editor.SetSel(0, 0);
  } else if (index == count) {
    m_edit.m_editor.SetSel(t.Length(), t.Length());
    line = u"\r" + line;
  } else {
    const int32_t at = t.PositionOf(static_cast<std::size_t>(index));
    m_edit.m_editor.SetSel(at, at);
    line += u"\r";
  }
  m_edit.m_editor.ReplaceSel(line);
}

bool TRichEditStrings::LoadFromStream(std::istream& in) {
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reaching the end of the stream is normal here; bad() reports a true read failure, and the text
  // is then left as it was.
  if (in.bad()) return false;
  // In plain-text mode even RTF source is shown as it stands. Bytes that do not look like RTF are
  // decoded as UTF-8.
  if (m_edit.m_plainText || !rtf::LooksLikeRtf(bytes)) {
    m_edit.Editor().SetPlainText(platform::FromUtf8(bytes));
    return true;
  }
  return m_edit.SetRtfText(bytes);
}

bool TRichEditStrings::SaveToStream(std::ostream& out) const {
  if (m_edit.m_plainText) {
    out << platform::ToUtf8(m_edit.m_editor.PlainText());
  } else {
    out << m_edit.m_editor.SaveRtf();
  }
  // Flushing brings out a delayed write error before the stream's state is returned as the result.
  out.flush();
  return static_cast<bool>(out);
}

// ---------------------------------------------------------------------------------------
// The control

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomEdit(AOwner),
      m_selAttributes(*this, atSelected),
      m_defAttributes(*this, atDefaultText),
      m_paragraph(*this),
      m_lines(*this),
      m_reference(gfx::DeviceInfo::Plain(1, 1), gfx::TextMetricsKind::Font),
      m_layout(m_reference) {
  SetBounds(0, 0, 185, 89);
  SetAutoSelect(false);
  // Hooked up last, once the members these callbacks use have been built.
  m_editor.onChange = [this] { EditorChanged(); };
  m_editor.onSelectionChange = [this] { SelectionChanged(); };
}

TCustomRichEdit::~TCustomRichEdit() {
  // The callbacks hold `this`, so they are cleared before the members are torn down.
  m_editor.onChange = {};
  m_editor.onSelectionChange = {};
}

// Runs after a change of text. The layout is dropped first because FollowCaret may need a new one
// at once, and Change comes last so that listeners see the caption and scroll offset already
// settled.
void TCustomRichEdit::EditorChanged() {
  m_layoutValid = false;
  // Setting the caption can lead back to TextChanged, which would load the plain text into the
  // editor and lose the formatting; the flag stops that.
  m_syncing = true;
  SetCaption(m_editor.PlainText());
  m_syncing = false;
  if (m_editor.Text().Length() == 0) m_scrollTop = m_scrollLeft = 0;
  FollowCaret();
  Invalidate();
  Change();
}

// Scrolls at once only when the control is showing. Otherwise the request is remembered, and
// SettleScroll carries it out when something next asks for the offset.
void TCustomRichEdit::FollowCaret() {
  if (Parent() && Showing()) return ScrollToCaret();
  m_scrollPending = true;
}

void TCustomRichEdit::SettleScroll() const {
  // The scroll offset is a delayed result, so const readers may complete it; hence the cast.
  if (m_scrollPending) const_cast<TCustomRichEdit&>(*this).ScrollToCaret();
}

int TCustomRichEdit::ScrollTop() const {
  SettleScroll();
  return static_cast<int>(m_scrollTop / kTwipsPerPixel);
}

int TCustomRichEdit::ScrollLeft() const {
  SettleScroll();
  return static_cast<int>(m_scrollLeft / kTwipsPerPixel);
}

// With a border the text starts 3 pixels in, 1 for the gap and 2 for the border.
int TCustomRichEdit::Inset() const { return kInset + (m_border ? 2 : 0); }

// Moves the view just far enough to show the caret. With a view of 1500 twips and the offset at 0,
// a caret at 1600 that is 240 high sets the offset to 340, which puts its lower edge on the
// view's.
void TCustomRichEdit::ScrollToCaret() {
  m_scrollPending = false;
  // Layout() comes before the view's sizes are read, because it decides the bars that those sizes
  // leave room for.
  const rtf::RichLayout::Caret caret = Layout().CaretAt(m_editor.Caret());
  const double view = ViewHeightPixels() * kTwipsPerPixel;
  if (caret.top < m_scrollTop) {
    m_scrollTop = caret.top;
  } else if (caret.top + caret.height > m_scrollTop + view) {
    m_scrollTop = caret.top + caret.height - view;
  }
  // Sideways only while the text is wider than the view; the caret keeps a pixel to the right.
  const double across = ViewWidthPixels() * kTwipsPerPixel;
  // Without the bar the text fits or is wrapped, so there is nothing to scroll to.
  if (!m_horzBar) {
    m_scrollLeft = 0;
  } else if (caret.x < m_scrollLeft) {
    m_scrollLeft = caret.x;
  } else if (caret.x + kTwipsPerPixel > m_scrollLeft + across) {
    m_scrollLeft = caret.x + kTwipsPerPixel - across;
  }
}

void TCustomRichEdit::Resize() {
  TCustomEdit::Resize();
  // A pending scroll is settled before the clamp, and Layout() brings the bars up to date for the
  // new size.
  SettleScroll();
  Layout();
  const double down = std::max(0, TextHeightPixels() - ViewHeightPixels()) * double{kTwipsPerPixel};
  const double across = std::max(0, TextWidthPixels() - ViewWidthPixels()) * double{kTwipsPerPixel};
  // A view that grows can leave the offset past the end. For text of 300 pixels and a view grown
  // from 200 to 250, the largest offset falls from 1500 to 750 twips.
  m_scrollTop = std::clamp(m_scrollTop, 0.0, down);
  m_scrollLeft = std::clamp(m_scrollLeft, 0.0, across);
}

void TCustomRichEdit::SelectionChanged() {
  FollowCaret();
  Invalidate();
  if (OnSelectionChange) OnSelectionChange(this);
}

void TCustomRichEdit::TextChanged() {
  // The caption was set by EditorChanged, so the editor already holds this text.
  if (m_syncing) return;
  // Text set in code: the caption is the plain text, taken as UTF-16 unchanged.
  m_editor.SetPlainText(Caption());
}

bool TCustomRichEdit::SetRtfText(std::string_view rtf) { return m_editor.LoadRtf(rtf); }

// Also drops the selection, so a caller sets the start first and the length after it.
void TCustomRichEdit::SetSelStart(int start) { m_editor.SetSel(start, start); }
// A negative length counts as 0; the start stays where it is.
void TCustomRichEdit::SetSelLength(int length) { m_editor.SetSel(SelStart(), SelStart() + std::max(length, 0)); }
void TCustomRichEdit::SetSelText(std::u16string_view text) { m_editor.ReplaceSel(text); }
void TCustomRichEdit::SelectAll() { m_editor.Key(rtf::EditKey::SelectAll); }

int TCustomRichEdit::FindText(std::u16string_view text, int start, int length, TFindOptions options) const {
  const uint32_t o = (options.wholeWord ? rtf::FindWholeWord : 0) | (options.matchCase ? rtf::FindMatchCase : 0);
  // The editor takes an end position: start 10 and length 5 search up to 15. A negative length is
  // passed on as -1, with no end position worked out.
  return m_editor.Find(text, start, length < 0 ? -1 : start + length, o);
}

// The room the vertical bar takes from the right, when it shows: its extent and the border.
int TCustomRichEdit::BarRoom() const {
  return m_vertBar ? StyleServices().Metric(tmScrollBarExtent) + (m_border ? 2 : 0) : 0;
}

// The room the horizontal bar takes from the bottom, when it shows.
int TCustomRichEdit::BottomBarRoom() const {
  return m_horzBar ? StyleServices().Metric(tmScrollBarExtent) + (m_border ? 2 : 0) : 0;
}

int TCustomRichEdit::LayoutWidthTwips() const {
  const int pixels = std::max(Width() - BarRoom() - 2 * Inset(), 1);
  // Unwrapped text gets a width no line should reach. A quarter of the integer range still allows
  // two such extents to be added without overflow.
  return m_wordWrap ? pixels * kTwipsPerPixel : INT32_MAX / 4;
}

void TCustomRichEdit::FormatLayout() {
  rtf::FormatRequest r;
  r.rect = {0, 0, LayoutWidthTwips(), INT32_MAX / 4};
  m_layout.Format(m_editor.Text(), r);
}

int TCustomRichEdit::TextHeightPixels() const {
  const auto& lines = m_layout.Lines();
  if (lines.empty()) return 0;
  // Rounded up, so a last line that covers part of a pixel counts: 241 twips make 17 pixels.
  return static_cast<int>((lines.back().top + lines.back().height + kTwipsPerPixel - 1) / kTwipsPerPixel);
}

int TCustomRichEdit::TextWidthPixels() const {
  double right = 0;
  // Looks at the last box of each line, which relies on the boxes being in order from left to
  // right.
  for (const rtf::Line& line : m_layout.Lines())
    if (!line.boxes.empty()) right = std::max(right, line.boxes.back().x + line.boxes.back().width);
  return static_cast<int>((right + kTwipsPerPixel - 1) / kTwipsPerPixel);
}

int TCustomRichEdit::ViewHeightPixels() const { return std::max(Height() - BottomBarRoom() - 2 * Inset(), 1); }
int TCustomRichEdit::ViewWidthPixels() const { return std::max(Width() - BarRoom() - 2 * Inset(), 1); }

// The bars are decided with the layout, in one pass: text that is taller than the view at
// the full width is taller still at the width the bar leaves. Only text that is not
// wrapped can be wider than the view; its bar takes room from the height, which may call
// for the vertical bar in turn.
const rtf::RichLayout& TCustomRichEdit::Layout() {
  // The height is part of the test although it does not affect wrapping, because it decides
  // whether a bar is needed.
  if (!m_layoutValid || m_layoutWidth != Width() || m_layoutHeight != Height()) {
    const bool vertical = m_scrollBars == ssVertical || m_scrollBars == ssBoth;
    const bool horizontal = !m_wordWrap && (m_scrollBars == ssHorizontal || m_scrollBars == ssBoth);
    // The flags are cleared before formatting because the layout's width and the view's size are
    // computed from them.
    m_vertBar = m_horzBar = false;
    FormatLayout();
    if (vertical && TextHeightPixels() > ViewHeightPixels()) {
      m_vertBar = true;
      // The bar narrows the text, so wrapped lines break anew.
      FormatLayout();
    }
    if (horizontal && TextWidthPixels() > ViewWidthPixels()) {
      m_horzBar = true;
      // The horizontal bar's flag is already set, so the view's height is now the reduced one.
      // Text 95 high in a view of 100 fits until a 17-pixel bar leaves 83. No new format is
      // needed, as unwrapped lines do not depend on the width.
      m_vertBar = m_vertBar || (vertical && TextHeightPixels() > ViewHeightPixels());
    }
    if (!m_horzBar) m_scrollLeft = 0;
    m_layoutValid = true;
    m_layoutWidth = Width();
    m_layoutHeight = Height();
  }
  return m_layout;
}

TRect TCustomRichEdit::ScrollBarArea() const {
  const int b = m_border ? 2 : 0;
  return {b, b, std::max(b, Width() - b), std::max(b, Height() - b)};
}

TRect TCustomRichEdit::ClientRect() const {
  // The bars are known only after a layout, so the rectangle would be out of date without one.
  const_cast<TCustomRichEdit&>(*this).Layout();
  return {0, 0, std::max(0, Width() - BarRoom()), std::max(0, Height() - BottomBarRoom())};
}

void TCustomRichEdit::UpdateScrollBars() {
  Layout();
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range is inclusive: text of 300 pixels gives 0 to 299, and with a page of 100 the last
  // position is 200, the same limit WndProc clamps to. A hidden bar gets an empty range.
  info.nMax = m_vertBar ? TextHeightPixels() - 1 : 0;
  info.nPage = static_cast<UINT>(ViewHeightPixels());
  info.nPos = ScrollTop();
  EnsureScrollBars().SetInfo(SB_VERT, info);
  info.nMax = m_horzBar ? TextWidthPixels() - 1 : 0;
  info.nPage = static_cast<UINT>(ViewWidthPixels());
  info.nPos = ScrollLeft();
  EnsureScrollBars().SetInfo(SB_HORZ, info);
}

void TCustomRichEdit::WndProc(TMessage& Message) {
  if (Message.Msg == WM_HSCROLL) {
    // Brings the bars up to date before the view's width is read.
    Layout();
    const int view = ViewWidthPixels();
    const int pos = std::clamp(EnsureScrollBars().Requested(Message, ScrollLeft(), 16, view), 0,
                               std::max(0, TextWidthPixels() - view));
    m_scrollLeft = static_cast<double>(pos) * kTwipsPerPixel;
    Invalidate();
    Message.Result = 0;
    return;
  }
  if (Message.Msg != WM_VSCROLL) return TCustomEdit::WndProc(Message);
  Layout();
  const auto& lines = m_layout.Lines();
  // A vertical line step is the height of the first line, at least 1 pixel, or 16 when there are
  // no lines.
  const int line = lines.empty() ? 16 : std::max(1, static_cast<int>(lines.front().height / kTwipsPerPixel));
  const int view = ViewHeightPixels();
  int pos = EnsureScrollBars().Requested(Message, ScrollTop(), line, view);
  // Text shorter than the view gives an upper limit of 0, so it cannot be scrolled.
  pos = std::clamp(pos, 0, std::max(0, TextHeightPixels() - view));
  m_scrollTop = static_cast<double>(pos) * kTwipsPerPixel;
  Invalidate();
  Message.Result = 0;
}

// Works out the height the text needs at the present width and reports it; the control's own size
// is not changed here. A need of 1000 twips becomes 67 pixels, plus the inset at top and bottom.
void TCustomRichEdit::RequestSize() {
  const rtf::TwipsRect need = m_editor.RequiredRect(m_reference, LayoutWidthTwips());
  const int inset = Inset();
  const TRect r =
      Rect(Left(), Top(), Left() + Width(), Top() + (need.Height() + kTwipsPerPixel - 1) / kTwipsPerPixel + 2 * inset);
  if (OnResizeRequest) OnResizeRequest(this, r);
}

namespace {

UINT RichTextFormat() {
  // The format is registered at first use and its number kept for later calls.
  static const UINT format = RegisterClipboardFormat(u"Rich Text Format");
  return format;
}

// The text in both forms, as other programs read it.
void PutOnClipboard(const rtf::ClipData& data) {
  TClipboard& clipboard = Clipboard();
  // Both forms are set between one Open and one Close, so that they belong to the same clipboard
  // contents.
  clipboard.Open();
  clipboard.SetAsText(data.text);
  if (!data.rtf.empty())
    clipboard.SetBuffer(RichTextFormat(), std::vector<std::uint8_t>(data.rtf.begin(), data.rtf.end()));
  clipboard.Close();
}

}  // namespace

void TCustomRichEdit::CopyToClipboard() {
  // With nothing selected, the clipboard keeps what it holds.
  if (m_editor.SelLength()) PutOnClipboard(m_editor.Copy());
}
void TCustomRichEdit::CutToClipboard() {
  if (m_editor.SelLength() && !ReadOnly()) PutOnClipboard(m_editor.Cut());
}
void TCustomRichEdit::PasteFromClipboard() {
  if (ReadOnly()) return;
  const TClipboard& clipboard = Clipboard();
  rtf::ClipData data;
  // Formatted text is preferred; plain text is read only when there is no RTF, and with neither
  // the document is left alone.
  if (auto bytes = clipboard.GetBuffer(RichTextFormat())) data.rtf.assign(bytes->begin(), bytes->end());
  if (data.rtf.empty()) {
    if (!clipboard.HasFormat(CF_UNICODETEXT)) return;
    data.text = clipboard.AsText();
  }
  m_editor.Paste(data);
}

bool TCustomRichEdit::Print(std::u16string_view title) {
  TPrinter& printer = Printer();
  try {
    printer.SetTitle(std::u16string(title));
    printer.BeginDoc();
    const rtf::RichText& text = m_editor.Text();
    // `next` is the first character not yet printed and carries from page to page. An empty
    // document still goes round once and prints one blank page.
    for (int32_t next = 0;;) {
      // The page's surface measures and takes the text; each page lays out afresh.
      gfx::Surface& page = printer.Handle()->GetSurface();
      const gfx::DeviceInfo& info = page.Info();
      // Converts the page from device dots to twips: 4960 dots at 600 dpi are 11904 twips.
      const rtf::TwipsRect rect{0, 0, info.width * 1440 / info.dpiX, info.height * 1440 / info.dpiY};
      rtf::RichLayout layout(page);
      const rtf::FormatResult placed = layout.Format(text, rtf::FormatRequest{rect, rect, next, -1});
      // A page that takes no text would make this loop run for ever.
      if (placed.nextChar <= next && next < text.Length()) {
        // A line taller than the page: the rest cannot be printed.
        printer.Abort();
        return false;
      }
      layout.Render(page, 0, 0);
      next = placed.nextChar;
      // Tested before NewPage, so the job does not end with an empty page.
      if (next >= text.Length()) break;
      printer.NewPage();
    }
    printer.EndDoc();
    return true;
  } catch (const EPrinter&) {
    // Only printer errors become a false result; other exceptions pass on to the caller.
    printer.Abort();
    return false;
  }
}

bool TCustomRichEdit::WantsKey(WORD key, TShiftState) const {
  return key == VK_RETURN || key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT;
}

void TCustomRichEdit::KeyDown(WORD& Key, TShiftState Shift) {
  const int start = SelStart(), length = SelLength();
  EditorKeyDown(Key, Shift);
  // The selection is offered only when the key has changed its start or length.
  if (SelStart() != start || SelLength() != length) OfferSelection(SelText());
  FollowAccessibleText();
}

TAccessibleText TCustomRichEdit::AccessibleText() const {
  return {m_editor.Text().Text(), m_editor.Caret(), m_editor.Anchor()};
}

bool TCustomRichEdit::EditAccessibleText(int start, int end, std::u16string_view text) {
  if (ReadOnly() || !Enabled()) return false;
  // The editor's flag is refreshed by the key and composition handlers and may be out of date
  // here; ReadOnly() has just been checked, so it is cleared.
  m_editor.readOnly = false;
  m_editor.SetSel(start, end);
  m_editor.ReplaceSel(text);
  FollowAccessibleText();
  return true;
}

bool TCustomRichEdit::SelectAccessibleText(int anchor, int caret) {
  m_editor.SetSel(anchor, caret);
  Invalidate();
  FollowAccessibleText();
  return true;
}

void TCustomRichEdit::EditorKeyDown(WORD& Key, TShiftState Shift) {
  // The base class goes first; if a handler there sets Key to 0, no case below matches and the key
  // does nothing more.
  TWinControl::KeyDown(Key, Shift);
  m_editor.readOnly = ReadOnly();
  const bool shift = Shift & ssShift, ctrl = Shift & ssCtrl;
  auto key = [&](rtf::EditKey k) {
    // The current layout goes along for moves that depend on how the lines are broken. Clearing
    // Key afterwards marks it as used.
    m_editor.Key(k, shift, ctrl, &Layout());
    Key = 0;
  };
  switch (Key) {
    case VK_LEFT: key(rtf::EditKey::Left); break;
    case VK_RIGHT: key(rtf::EditKey::Right); break;
    case VK_UP: key(rtf::EditKey::Up); break;
    case VK_DOWN: key(rtf::EditKey::Down); break;
    case VK_HOME: key(rtf::EditKey::Home); break;
    case VK_END: key(rtf::EditKey::End); break;
    case VK_DELETE: key(rtf::EditKey::Delete); break;
    case VK_INSERT:  // the older clipboard keys: Shift+Insert pastes, Ctrl+Insert copies
      // Exactly one of the two modifiers must be down; with both or neither, Insert is left
      // unhandled.
      if (shift != ctrl) {
        if (ctrl)
          CopyToClipboard();
        else
          PasteFromClipboard();
        Key = 0;
      }
      break;
    default:
      if (ctrl) {
        switch (Key) {
          case 'A': key(rtf::EditKey::SelectAll); break;
          case 'Z': key(rtf::EditKey::Undo); break;
          // clang-format off
          case 'C': CopyToClipboard(); Key = 0; break;
          case 'X': CutToClipboard(); Key = 0; break;
          case 'V': PasteFromClipboard(); Key = 0; break;
          // clang-format on
          default: break;
        }
      }
      break;
  }
}

void TCustomRichEdit::KeyPress(char16_t& Key) {
  TWinControl::KeyPress(Key);
  m_editor.readOnly = ReadOnly();
  // Key is 0 when the base class's handler has taken the character.
  if (Key == 0 || ReadOnly()) return;
  if (Key == u'\b') {
    m_editor.Key(rtf::EditKey::Backspace);
  } else if (Key == u'\r') {
    m_editor.Key(rtf::EditKey::Enter);
  } else if (Key >= 0x20 || Key == u'\t') {
    // Control characters other than those above and the tab are dropped, so Ctrl+A, which can
    // arrive as character 1, types nothing.
    m_editor.Type(std::u16string_view(&Key, 1));
  }
  FollowAccessibleText();
}

// Committed text enters the document like typing, while the unfinished text is held in m_preedit
// and merely painted, so it reaches neither the caption nor the undo history until it is
// committed.
void TCustomRichEdit::Composition(std::u16string_view commit, std::u16string_view preedit) {
  m_editor.readOnly = ReadOnly();
  if (!commit.empty() && !ReadOnly()) m_editor.Type(commit);
  m_preedit = preedit;
  Invalidate();
  FollowAccessibleText();
}

TRect TCustomRichEdit::CompositionCaret() const {
  TRect at = PreeditOrigin();
  TCanvas c;
  c.Font().Assign(Font());
  // Measured in the same font that PaintPreedit draws with, so the caret sits at the end of the
  // drawn text.
  int width = m_preedit.empty() ? 0 : c.TextWidth(m_preedit);
  return {at.Left + width, at.Top, at.Right + width, at.Bottom};
}

// The caret's rectangle in the layout, where the composed text starts.
TRect TCustomRichEdit::PreeditOrigin() const {
  SettleScroll();
  const rtf::RichLayout::Caret caret = const_cast<TCustomRichEdit&>(*this).Layout().CaretAt(m_editor.Caret());
  const int inset = Inset();
  const int x = inset + static_cast<int>((caret.x - m_scrollLeft) / kTwipsPerPixel);
  const int top = inset + static_cast<int>((caret.top - m_scrollTop) / kTwipsPerPixel);
  // One pixel wide and at least one high, even where the caret's height is less than a pixel.
  return {x, top, x + 1, top + std::max(1, static_cast<int>(caret.height / kTwipsPerPixel))};
}

// The composed text over the layout at the caret, underlined.
void TCustomRichEdit::PaintPreedit(TCanvas& c) {
  if (m_preedit.empty()) return;
  TRect caret = PreeditOrigin();
  c.Font().Assign(Font());
  // The control's own colour is the background, so the composed text covers what lies under it.
  c.Brush().SetColor(Color());
  int width = c.TextWidth(m_preedit);
  c.TextRect({caret.Left, caret.Top, caret.Left + width, caret.Bottom}, caret.Left, caret.Top, m_preedit);
  c.Pen().SetColor(Font().Color());
  c.MoveTo(caret.Left, caret.Bottom - 1);
  c.LineTo(caret.Left + width, caret.Bottom - 1);
}

int32_t TCustomRichEdit::PositionAt(int X, int Y) {
  SettleScroll();
  const int inset = Inset();
  // The reverse of the mapping in Paint: with an inset of 3 and a left offset of 150 twips, x = 13
  // becomes 10 * 15 + 150 = 300.
  return Layout().HitTest((X - inset) * kTwipsPerPixel + m_scrollLeft, (Y - inset) * kTwipsPerPixel + m_scrollTop);
}

void TCustomRichEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomEdit::MouseDown(Button, Shift, X, Y);
  if (Button == TMouseButton::mbMiddle && !ReadOnly()) {
    // The middle button: the primary selection's text pasted at the press.
    if (TabStop() && CanFocus()) SetFocus();
    const int32_t at = PositionAt(X, Y);
    // The selection is collapsed at the press first, so the paste inserts there and replaces
    // nothing.
    m_editor.SetSel(at, at);
    rtf::ClipData data;
    if (PrimarySelection().HasFormat(CF_UNICODETEXT)) data.text = PrimarySelection().AsText();
    if (!data.text.empty()) m_editor.Paste(data);
    return;
  }
  if (Button != TMouseButton::mbLeft) return;
  const int32_t at = PositionAt(X, Y);
  // Shift keeps the old anchor and extends to the press; a plain click puts anchor and caret
  // together, ready for MouseMove to drag the caret away.
  m_editor.SetSel(Shift & ssShift ? m_editor.Anchor() : at, at);
  m_dragging = true;
}

void TCustomRichEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomEdit::MouseMove(Shift, X, Y);
  if (!m_dragging) return;
  m_editor.SetSel(m_editor.Anchor(), PositionAt(X, Y));
}

void TCustomRichEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomEdit::MouseUp(Button, Shift, X, Y);
  if (Button == TMouseButton::mbLeft) m_dragging = false;
  FollowAccessibleText();
}

void TCustomRichEdit::Paint() {
  TCanvas& c = ControlCanvas();
  const TRect r = Rect(0, 0, Width(), Height());
  if (!m_transparent) {
    c.Brush().SetColor(Enabled() ? Color() : clBtnFace);
    c.FillRect(r);
  }
  if (m_border) SunkenBorder(c, r);
  const int inset = Inset();
  // Settled before drawing so that text, selection and caret all use the same offset.
  SettleScroll();
  const rtf::RichLayout& layout = Layout();
  if (gfx::DeviceContext* dc = c.Handle()) {
    gfx::Surface& surface = dc->GetSurface();
    const bool showSelection = SelLength() > 0 && (Focused() || !m_hideSelection);
    if (showSelection) {
      // The selection's lines, from its first character to its last.
      const int32_t a = SelStart(), b = SelStart() + SelLength();
      c.Brush().SetColor(clHighlight);
      for (const rtf::Line& line : layout.Lines()) {
        if (line.end < a || line.start > b) continue;
        // A line that began before the selection starts at the selection's x, and one that ends
        // within it is filled to the layout's width. Selecting 5 to 12 over lines starting at 0
        // and 10 fills the first from character 5 to the edge, the second from the left to
        // character 12.
        const double x0 = (line.start >= a ? 0 : layout.CaretAt(a).x) - m_scrollLeft;
        const double x1 = (line.end <= b ? LayoutWidthTwips() : layout.CaretAt(b).x) - m_scrollLeft;
        const double top = line.top - m_scrollTop;
        c.FillRect(Rect(inset + static_cast<int>(x0 / kTwipsPerPixel), inset + static_cast<int>(top / kTwipsPerPixel),
                        inset + static_cast<int>(x1 / kTwipsPerPixel),
                        inset + static_cast<int>((top + line.height) / kTwipsPerPixel)));
      }
    }
    // Text scrolled out of the view stays off the border and the inset around it.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(inset, inset, std::max(inset, Width() - BarRoom() - inset),
                          std::max(inset, Height() - BottomBarRoom() - inset));
    // The layout's origin is moved by the inset and back by the scroll offset, both in twips.
    layout.Render(surface, inset * kTwipsPerPixel - m_scrollLeft, inset * kTwipsPerPixel - m_scrollTop, {},
                  dc->DeviceClip());
    // The clip is lifted before the composed text and the caret are drawn over the text.
    dc->RestoreDC(saved);
    PaintPreedit(c);
    // The caret shows only when there is focus and no selection.
    if (Focused() && SelLength() == 0) {
      const rtf::RichLayout::Caret caret = layout.CaretAt(m_editor.Caret());
      const int x = inset + static_cast<int>((caret.x - m_scrollLeft) / kTwipsPerPixel);
      c.Pen().SetColor(clWindowText);
      const double top = caret.top - m_scrollTop;
      c.MoveTo(x, inset + static_cast<int>(top / kTwipsPerPixel));
      c.LineTo(x, inset + static_cast<int>((top + std::max(caret.height, 1.0)) / kTwipsPerPixel));
    }
  }
  // Called last, so whatever it draws lies over the text and border.
  if (OnNonClientPaint) OnNonClientPaint(c, Rect(0, 0, Width(), Height()));
}

}  // namespace vcl
