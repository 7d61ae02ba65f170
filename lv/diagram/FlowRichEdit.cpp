/*
 * Turns formatting values into character and paragraph formats, sizes the in-place editor to its
 * text, and runs the chart's edits from opening to write-back. The attribute setters fill a fresh
 * format whose mask names the fields to change; most getters take a missing mask bit to mean that
 * the selection differs. An edit opens in StartEdit, may be written through in WriteEditText while
 * it is open, and closes in EndEdit. Between them m_editNode, m_editOpenedWith and
 * m_editTextWritten hold its state, and the editor's visibility is what IsEditing reports.
 * Input-method text takes the same path: Composition opens the edit first, then feeds the editor.
 */
#include "lv/diagram/FlowRichEdit.h"

#include <algorithm>
#include <array>
#include <utility>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/Flowhelpers.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/text/RichLayout.h"
#include "platform/vcl/DocumentColors.h"
#include "platform/vcl/Forms.h"

namespace {

// Effects of the formatting commands and their bits in a character format.
struct TEffectBits {
  TTextEffect effect;
  uint32_t mask;
  uint32_t bit;
};
// Superscript and subscript share one mask, so a format that names it states both effects
// together: neither bit set means neither effect.
constexpr std::array<TEffectBits, 6> kEffects{{
    {teBold, rtf::CharMaskBold, rtf::EffectBold},
    {teItalic, rtf::CharMaskItalic, rtf::EffectItalic},
    {teUnderline, rtf::CharMaskUnderline, rtf::EffectUnderline},
    {teStrikeOut, rtf::CharMaskStrikeOut, rtf::EffectStrikeOut},
    {teSuperscript, rtf::CharMaskSuperSub, rtf::EffectSuperscript},
    {teSubscript, rtf::CharMaskSuperSub, rtf::EffectSubscript},
}};

// Line spacings in twentieths of a line, by TLineSpacing2.
constexpr std::array<int, 3> kLineSpacings{20, 30, 40};

// How far a caption's layout reaches: ten inches.
constexpr int kLabelLayoutTwips = 14400;

}  // namespace

// ---------------------------------------------------------------------------------------
// Character attributes

vcl::TColor TTextAttributes2::GetBackColor() const {
  const rtf::CharFormat f = GetFormat();
  // The automatic flag wins over the stored colour. The mask is not consulted, so a mixed
  // selection is not told apart here.
  return f.effects & rtf::EffectAutoBackColour ? vcl::clWindow : static_cast<vcl::TColor>(f.backColour);
}

void TTextAttributes2::SetBackColor(vcl::TColor color) {
  rtf::CharFormat f;
  f.mask = rtf::CharMaskBackColour;
  // The comparison is with the symbolic window colour, before ColorToRGB resolves it. An explicit
  // RGB value that happens to equal the window's colour is therefore stored as a fixed colour.
  f.effects = color == vcl::clWindow ? rtf::EffectAutoBackColour : 0;
  f.backColour = vcl::ColorToRGB(color);
  SetFormat(f);
}

TTextEffects TTextAttributes2::GetEffects() const {
  const rtf::CharFormat f = GetFormat();
  TTextEffects effects = 0;
  // Reads the effect bits without the mask, so this answer cannot tell "mixed" from "off";
  // GetEffectState can.
  for (const TEffectBits& e : kEffects)
    if (f.effects & e.bit) effects |= e.effect;
  return effects;
}

// Replaces the whole set: each mask is named whether or not its effect is wanted, so what is
// absent from `effects` is switched off. With teBold | teUnderline (1 + 4 = 5), italic, strikeout
// and super/subscript are cleared.
void TTextAttributes2::SetEffects(TTextEffects effects) {
  rtf::CharFormat f;
  f.mask = rtf::CharMaskUnderlineType;
  f.effects = 0;
  f.underlineType = 1;
  for (const TEffectBits& e : kEffects) {
    f.mask |= e.mask;
    if (effects & e.effect) f.effects |= e.bit;
  }
  SetFormat(f);
}

TEffectState TTextAttributes2::GetEffectState(uint32_t maskBit, uint32_t effectBit) const {
  const rtf::CharFormat f = GetFormat();
  if (!(f.mask & maskBit)) return esMixed;
  return f.effects & effectBit ? esOn : esOff;
}

void TTextAttributes2::SetEffectState(uint32_t maskBit, uint32_t effectBit, TEffectState state) {
  if (state == esMixed) return;
  rtf::CharFormat f;
  f.mask = maskBit;
  // With the mask bit named and the effect bit left clear, the effect is removed; without the mask
  // bit the format would not touch it.
  f.effects = state == esOn ? effectBit : 0;
  SetFormat(f);
}

TEffectState TTextAttributes2::GetLink() const { return GetEffectState(rtf::CharMaskLink, rtf::EffectLink); }
void TTextAttributes2::SetLink(TEffectState state) { SetEffectState(rtf::CharMaskLink, rtf::EffectLink, state); }

void TTextAttributes2::Assign(const vcl::TPersistent& source) {
  vcl::TTextAttributes::Assign(source);
  const auto* other = dynamic_cast<const TTextAttributes2*>(&source);
  if (!other) return;
  SetBackColor(other->GetBackColor());
  SetEffects(other->GetEffects());
  // A mixed link state in the source leaves this one as it is, since SetEffectState returns on
  // esMixed. The background and effects have no mixed answer and are copied as read.
  SetLink(other->GetLink());
}

// ---------------------------------------------------------------------------------------
// Paragraph attributes

THorizontalAlign TParaAttributes2::GetHorizontalAlign() const {
  const rtf::ParaFormat f = GetFormat();
  if (!(f.mask & rtf::ParaMaskAlignment)) return haIndeterminate;
  switch (f.alignment) {
    case rtf::Align::Centre: return haCenter;
    case rtf::Align::Right: return haRight;
    // An alignment other than centre or right reads as left; haIndeterminate is kept for
    // paragraphs that disagree.
    default: return haLeft;
  }
}

void TParaAttributes2::SetHorizontalAlign(THorizontalAlign align) {
  rtf::ParaFormat f;
  f.mask = rtf::ParaMaskAlignment;
  switch (align) {
    case haLeft: f.alignment = rtf::Align::Left; break;
    case haCenter: f.alignment = rtf::Align::Centre; break;
    case haRight: f.alignment = rtf::Align::Right; break;
    case haIndeterminate: return;
  }
  SetFormat(f);
}

TNumberingStyle2 TParaAttributes2::GetNumbering() const {
  const rtf::ParaFormat f = GetFormat();
  if (!(f.mask & rtf::ParaMaskNumbering)) return ns2Indeterminate;
  switch (f.numbering) {
    case rtf::NumberingNone: return ns2None;
    case rtf::NumberingBullet: return ns2Bullet;
    case rtf::NumberingArabic: return ns2Numbers;
    // A numbering kind the commands do not offer also reads as indeterminate, even when all the
    // selected paragraphs share it.
    default: return ns2Indeterminate;
  }
}

void TParaAttributes2::SetNumbering(TNumberingStyle2 numbering) {
  rtf::ParaFormat f;
  f.mask = rtf::ParaMaskNumbering;
  // None is the starting value, so a style other than bullet or numbers removes the numbering.
  // Unlike SetHorizontalAlign, the indeterminate member is applied too, not ignored.
  f.numbering = rtf::NumberingNone;
  if (numbering == ns2Bullet) f.numbering = rtf::NumberingBullet;
  if (numbering == ns2Numbers) {
    // Start, style and tab are named along with the kind, so values left from an earlier list do
    // not carry over: the numbers begin at 1 with a period.
    f.mask |= rtf::ParaMaskNumberingStart | rtf::ParaMaskNumberingStyle | rtf::ParaMaskNumberingTab;
    f.numbering = rtf::NumberingArabic;
    f.numberingStart = 1;
    f.numberingStyle = rtf::NumberStylePeriod;
    f.numberingTab = 0;
  }
  SetFormat(f);
}

int TParaAttributes2::Consistent(uint32_t mask, int32_t rtf::ParaFormat::*field) const {
  const rtf::ParaFormat f = GetFormat();
  // A result of 0 can mean a real value of zero or a selection that disagrees; callers cannot tell
  // the two apart.
  return f.mask & mask ? f.*field : 0;
}

void TParaAttributes2::SetTwips(uint32_t mask, int32_t rtf::ParaFormat::*field, int twips) {
  rtf::ParaFormat f;
  // The mask decides which field takes effect, so `mask` and `field` must name the same attribute;
  // a mismatched pair would apply a field that was never filled in.
  f.mask = mask;
  f.*field = twips;
  SetFormat(f);
}

int TParaAttributes2::GetSpaceBefore() const {
  return Consistent(rtf::ParaMaskSpaceBefore, &rtf::ParaFormat::spaceBefore);
}
int TParaAttributes2::GetSpaceAfter() const {
  return Consistent(rtf::ParaMaskSpaceAfter, &rtf::ParaFormat::spaceAfter);
}
void TParaAttributes2::SetSpaceBefore(int twips) {
  SetTwips(rtf::ParaMaskSpaceBefore, &rtf::ParaFormat::spaceBefore, twips);
}
void TParaAttributes2::SetSpaceAfter(int twips) {
  SetTwips(rtf::ParaMaskSpaceAfter, &rtf::ParaFormat::spaceAfter, twips);
}

TLineSpacing2 TParaAttributes2::GetLineSpacing() const {
  const rtf::ParaFormat f = GetFormat();
  if (!(f.mask & rtf::ParaMaskLineSpacing)) return ls2Indeterminate;
  // The reader keeps the named rules; multiples of a line count in twentieths.
  switch (f.lineRule) {
    case rtf::LineSingle: return ls2Single;
    case rtf::LineOneAndHalf: return ls2OneAndOneHalf;
    case rtf::LineDouble: return ls2Double;
    case rtf::LineMultiple: break;
    default: return ls2Indeterminate;
  }
  // The table index is the enumeration value: a multiple of 30 is found at index 1 and reads as
  // one and a half lines. A multiple such as 25 matches no entry and falls through to
  // indeterminate.
  for (int i = 0; i < static_cast<int>(kLineSpacings.size()); ++i)
    if (f.lineSpacing == kLineSpacings[static_cast<size_t>(i)]) return static_cast<TLineSpacing2>(i);
  return ls2Indeterminate;
}

void TParaAttributes2::SetLineSpacing(TLineSpacing2 spacing) {
  rtf::ParaFormat f;
  f.mask = rtf::ParaMaskLineSpacing;
  f.lineRule = rtf::LineMultiple;
  // The range check keeps the lookup inside the three-entry table.
  const bool known = spacing >= ls2Single && spacing <= ls2Double;
  f.lineSpacing = known ? kLineSpacings[static_cast<size_t>(spacing)] : 0;
  SetFormat(f);
}

void TParaAttributes2::SetStartIndent(int twips) {
  SetTwips(rtf::ParaMaskStartIndent, &rtf::ParaFormat::startIndent, twips);
}
void TParaAttributes2::SetOffset(int twips) { SetTwips(rtf::ParaMaskOffset, &rtf::ParaFormat::offset, twips); }
void TParaAttributes2::SetRightIndent(int twips) {
  SetTwips(rtf::ParaMaskRightIndent, &rtf::ParaFormat::rightIndent, twips);
}

// ---------------------------------------------------------------------------------------
// The editor

TFlowRichEdit::TFlowRichEdit(vcl::TComponent* owner, TRichEditLook look)
    : vcl::TTntRichEdit(owner),
      m_chart(dynamic_cast<TFlowChart*>(owner)),
      m_selAttributes2(std::make_unique<TTextAttributes2>(*this, vcl::atSelected)),
      m_defAttributes2(std::make_unique<TTextAttributes2>(*this, vcl::atDefaultText)),
      m_paragraph2(std::make_unique<TParaAttributes2>(*this)) {
  // An owner that is not a TFlowChart leaves m_chart null, which is why the key and exit handlers
  // test it.
  SetTransparent(look == TRichEditLook::kTransparent);
  SetBorderVisible(look == TRichEditLook::kFramed);
  OnResizeRequest = [this](vcl::TObject*, vcl::TRect rect) { RequestSize(rect); };
  if (look == TRichEditLook::kFramed)
    OnNonClientPaint = [this](vcl::TCanvas& canvas, vcl::TRect rect) { PaintFrame(canvas, rect); };
}

TFlowRichEdit::~TFlowRichEdit() = default;

void TFlowRichEdit::Paint() {
  // Not read, but needed: its lifetime spans the base paint, which is what keeps the document's
  // colours in force while the text is drawn.
  const vcl::TDocumentColors documentColors;
  vcl::TTntRichEdit::Paint();
}

void TFlowRichEdit::PaintFrame(vcl::TCanvas& canvas, vcl::TRect rect) {
  gfx::DeviceContext* dc = canvas.Handle();
  if (!dc) return;
  gfx::Graphics graphics(*dc);
  gfx::Pen pen(gfx::Color(192, 192, 192), 2.0f);
  pen.SetDashStyle(gfx::DashStyle::Dot);
  graphics.DrawRectangle(pen, static_cast<float>(rect.Left), static_cast<float>(rect.Top),
                         static_cast<float>(rect.Width()), static_cast<float>(rect.Height()));
}

void TFlowRichEdit::ResetBounds() {
  m_boundsRect = {};
  // An empty requested rectangle is what lets the next SetEditBounds start from its own rectangle.
  // The alignment needs no reset, because SetEditBounds sets it.
  m_requestedRect = {};
  m_isLabel = false;
  m_growWidth = 0;
}

void TFlowRichEdit::SetEditBounds(TVerticalAlign align, bool isLabel, const vcl::TRect& rect) {
  m_boundsRect = rect;
  m_verticalAlign = align;
  m_isLabel = isLabel;
  if (m_requestedRect.Width() <= 0 && m_requestedRect.Height() <= 0) m_requestedRect = rect;
  // The control must have its bounds before the size is requested: RequestSize(rect) takes the
  // centre from Left, Top, Width and Height, and would otherwise centre on the previous place.
  SetBoundsRect(rect);
  RequestSize();
}

// Formats the text on a page ten inches wide, then renders it into a recording surface just to
// learn the ink's extent. Ink 1500 twips wide at 15 twips a pixel gives 100.
int TFlowRichEdit::TextInkWidth() {
  gfx::RecordingSurface reference(gfx::DeviceInfo::Plain(1, 1), gfx::TextMetricsKind::Font);
  rtf::RichLayout layout(reference);
  rtf::FormatRequest request;
  request.rect = request.page = {0, 0, kLabelLayoutTwips, kLabelLayoutTwips};
  layout.Format(Editor().Text(), request);
  gfx::RecordingSurface target(gfx::DeviceInfo::Plain(1, 1), gfx::TextMetricsKind::Font);
  const rtf::TwipsRect ink = layout.Render(target, 0, 0);
  return ink.Width() / std::max(1, TwipsPerPixelX());
}

void TFlowRichEdit::LoadStoredText(const std::string& text) {
  // Both tests are needed: an edit made since the last load changes the revision though the stored
  // text is the same, and another node's text can arrive with the revision unchanged.
  if (m_storedRevision == Editor().Revision() && m_storedText == text) return;
  ++m_storedTextReads;
  LoadRichEditText(text, this);
  m_storedText = text;
  // Taken after loading, because loading changes the document itself; an earlier revision would
  // not match on the next call and the text would be read again.
  m_storedRevision = Editor().Revision();
}

// Keeps the edge or centre the alignment names and moves the others, with 6 pixels to spare. For h
// = 40, a top of 100 puts the bottom at 146, and a bottom of 200 puts the top at 154. In the
// middle case a control at top 100 and 60 high has its centre at 130 and becomes 107 to 153, whose
// centre is 130 again, so repeated requests do not drift.
void TFlowRichEdit::RequestSize(const vcl::TRect& rect) {
  m_requestedRect = rect;
  const int h = rect.Height();
  switch (m_verticalAlign) {
    case vaTop: m_boundsRect.Bottom = m_boundsRect.Top + h + 6; break;
    case vaBottom: m_boundsRect.Top = m_boundsRect.Bottom - h - 6; break;
    // Text of no set alignment is drawn in the middle, and edited there.
    case vaMiddle:
    case vaIndeterminate: {
      const int c = Top() + Height() / 2;
      m_boundsRect.Top = c - h / 2 - 3;
      m_boundsRect.Bottom = c + h / 2 + 3;
      break;
    }
  }
  // A caption's width follows its ink both ways. Another editor widens only while the grow width
  // exceeds its present width, a test that also keeps clamp's bounds in order. It does not shrink
  // again: 120 wide with ink 150 and a limit of 300 becomes 166, and stays so when text is
  // deleted.
  if (m_isLabel) {
    const int w = TextInkWidth();
    const int c = Left() + Width() / 2;
    // The requested rectangle gets the same sides because EndEdit takes the caption's final width
    // from it. With centre 250 and ink 50 they are 217 and 283.
    m_boundsRect.Left = m_requestedRect.Left = c - w / 2 - 8;
    m_boundsRect.Right = m_requestedRect.Right = c + w / 2 + 8;
  } else if (m_growWidth > m_boundsRect.Width()) {
    // The line being typed widens the editor until the node's widest: it wraps where the
    // node will.
    m_boundsRect.Right = m_boundsRect.Left + std::clamp(TextInkWidth() + 16, m_boundsRect.Width(), m_growWidth);
  }
  SetBoundsRect(m_boundsRect);
}

void TFlowRichEdit::KeyDown(WORD& Key, vcl::TShiftState Shift) {
  // Copied because Key may be zeroed below and the base handler receives it by reference; the
  // tests after that call need the key that was pressed.
  const WORD key = Key;
  // Shift+Return still goes to the editor as an ordinary key, so a line break can be typed where a
  // plain Return ends the edit.
  const bool returnEnds = m_chart && m_chart->EditorReturn() == TEditorReturn::kEndsEdit && key == vcl::VK_RETURN &&
                          !(Shift & vcl::ssShift);
  if (returnEnds) Key = 0;
  vcl::TTntRichEdit::KeyDown(Key, Shift);
  if (key == vcl::VK_ESCAPE || returnEnds) {
    // The Return's character that follows is no text of the edit that ended.
    m_swallowReturn = returnEnds;
    if (m_chart) {
      m_chart->EndEdit();
      if (m_chart->CanFocus()) m_chart->SetFocus();
    }
    return;
  }
  RequestSize();
}

void TFlowRichEdit::WndProc(vcl::TMessage& message) {
  // Characters go straight to KeyPress and skip the base WndProc, so a posted character also
  // passes the m_swallowReturn test.
  if (message.Msg != vcl::WM_CHAR) return vcl::TTntRichEdit::WndProc(message);
  char16_t key = static_cast<char16_t>(message.WParam);
  KeyPress(key);
}

void TFlowRichEdit::KeyPress(char16_t& Key) {
  // The flag is cleared by the first character, whatever it is. Just the Return that directly
  // follows is dropped, and one typed in a later edit gets through.
  if (std::exchange(m_swallowReturn, false) && Key == u'\r') Key = 0;
  vcl::TTntRichEdit::KeyPress(Key);
}

void TFlowRichEdit::DoExit() {
  vcl::TTntRichEdit::DoExit();
  // When EndEdit itself hid the editor this call does nothing, as m_editNode is already null by
  // then.
  if (m_chart) m_chart->EndEdit();
}

// ---------------------------------------------------------------------------------------
// The chart's in-place editing

bool TFlowChart::IsEditing() const { return m_editor && m_editor->Visible(); }

void TFlowChart::NodeToRich(TFlowNode* node, vcl::TCustomRichEdit* edit) {
  if (!node || !edit) return;
  if (node->Text().empty()) {
    edit->Editor().SetPlainText(u"");
    return;
  }
  LoadRichEditText(node->Text(), edit);
}

void TFlowChart::RichToNode(TFlowNode* node, vcl::TCustomRichEdit* edit) {
  if (!node || !edit) return;
  node->SetText(GetRichEditText(edit));
}

void TFlowChart::DoEditorSelectionChange(vcl::TObject*) {
  // m_editNode is tested as well because EndEdit clears it while the editor is still visible.
  if (IsEditing() && m_editNode) m_editNode->GetAttributes().Update();
}

TRect TFlowChart::EditorRect(TFlowNode& node) const {
  TRect r = node.GetClientRect();
  if (node.TextAngle() == ta90 || node.TextAngle() == ta270) {
    // Vertical text is edited across: the rectangle turns about its centre.
    const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    // A client rectangle of 0,0 to 100,40 has its centre at 50,20 and turns into 30,-30 to 70,70:
    // 40 wide and 100 high.
    const int halfWidth = r.Height() / 2, halfHeight = r.Width() / 2;
    r = {cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight};
  }
  TPoint topLeft{r.Left, r.Top}, bottomRight{r.Right, r.Bottom};
  PageToClient(topLeft);
  PageToClient(bottomRight);
  r = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
  // The editor shows the text unzoomed: the node's size at 100 %, centred on the node.
  const double z = GetZoom() / 100.0;
  const int w = r.Width(), h = r.Height();
  // At 200 % a node 200 pixels wide on screen gives dx = (100 - 200) / 2 = -50. The left edge
  // moves in by 47 and the right by 45, leaving 108: the unzoomed 100 plus 8 pixels of margin.
  const int dx = static_cast<int>(w / z - w) / 2, dy = static_cast<int>(h / z - h) / 2;
  r = {r.Left - dx - 3, r.Top - dy, r.Right + dx + 5, r.Bottom + dy};
  return r;
}

void TFlowChart::StartEdit() {
  if (IsEditing() || m_selection->GetCount() != 1) return;
  TFlowItem* item = m_selection->GetItem(0);
  TFlowNode* node = dynamic_cast<TFlowNode*>(item);
  const auto* link = dynamic_cast<TFlowLink*>(item);
  // A link is edited through its text node; from here on `link` just marks the edit as a
  // caption's.
  if (link) node = link->GetTextNode();
  if (!node || !node->Editable()) return;
  bool allow = true;
  if (OnEditing) OnEditing(this, node, allow);
  // The handler may refuse, and up to here nothing has been changed that would have to be undone.
  if (!allow) return;
  node->SetIsEditing(true);
  node->MakeVisible();
  m_editNode = node;
  m_editTextWritten = false;
  // Must precede SetGrowWidth, since it sets the grow width back to 0.
  m_editor->ResetBounds();
  // The 8 pixels added to the limit match the 3 and 5 that EditorRect adds to the sides. A maximum
  // of 3000 twips at 15 a pixel allows 208.
  if (!link && node->AutoFitText() && !node->AutoFitHeightOnly() && node->AutoFitMaxWidth() > 0)
    m_editor->SetGrowWidth(node->AutoFitMaxWidth() / std::max(1, TwipsPerPixelX()) + 8);
  m_editor->SetEditBounds(node->GetAttributes().GetVerticalAlign(), link != nullptr, EditorRect(*node));
  m_editor->Font().Assign(node->GetAttributes().GetFont());
  NodeToRich(node, m_editor);
  // Read back from the editor, not taken from the node: later comparisons also read the editor,
  // and its rendering of an untouched text may differ from the stored string.
  m_editOpenedWith = GetRichEditText(m_editor);
  // The editor grows with what was loaded, as with what is typed, and shows it from its
  // first line: loading put the caret at the end while the editor was still one line high.
  m_editor->RequestSize();
  m_editor->SetSelStart(0);
  // Connected after loading, so filling the editor does not trigger attribute updates.
  m_editor->OnSelectionChange = [this](vcl::TObject* sender) { DoEditorSelectionChange(sender); };
  m_editor->Show();
  // A chart that is not on screen yet edits without the focus; so does a composition's
  // edit until the composition ends.
  if (!m_composing && m_editor->CanFocus()) m_editor->SetFocus();
  if (!node->GetPlainText().empty()) m_editor->SelectAll();
  m_editor->SetEditorReadOnly(m_readOnly);
  TellComposition();
}

bool TFlowChart::TakesComposition() const {
  // True while a composition runs, or when one could open an edit. During an ordinary edit the
  // answer is no, since the editor takes the typing itself.
  return !m_readOnly && (m_composing || (!IsEditing() && m_selection->GetCount() == 1));
}

void TFlowChart::Composition(std::u16string_view commit, std::u16string_view preedit) {
  if (!m_composing) {
    if (IsEditing() || (commit.empty() && preedit.empty())) return;
    // Set before StartEdit, which then leaves the focus with the chart. It is taken back below if
    // no edit opened, for instance because the handler refused or the node is not editable.
    m_composing = true;
    StartEdit();
    if (!IsEditing()) {
      m_composing = false;
      return;
    }
  }
  m_editor->Composition(commit, preedit);
  if (!preedit.empty()) return;
  // The composition ended: the editor goes on with the typing.
  m_composing = false;
  // The flag has to be down before the focus moves: the chart's DoExit ends the edit while
  // m_composing is set.
  if (m_editor->CanFocus()) m_editor->SetFocus();
}

void TFlowChart::TellComposition() {
  const bool takes = TakesComposition();
  if (takes == std::exchange(m_toldComposition, takes)) return;
  CompositionChanged();
}

TRect TFlowChart::CompositionCaret() const {
  if (!m_composing) return {};
  const TRect r = m_editor->CompositionCaret();
  // The editor reports the caret relative to itself; adding its position gives the chart's
  // coordinates.
  const int dx = m_editor->Left(), dy = m_editor->Top();
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

void TFlowChart::DoExit() {
  // A composition's edit ends with the chart's focus, as an edit ends with the editor's.
  if (m_composing) EndEdit();
  vcl::TCustomControl::DoExit();
}

bool TFlowChart::EditTextChanged() const {
  return IsEditing() && m_editNode && GetRichEditText(m_editor) != m_editOpenedWith;
}

bool TFlowChart::WriteEditText() {
  // Once something was written, the comparison with the opening text no longer decides: typing
  // back to the original must still reach the node, which holds the intermediate text.
  if (!IsEditing() || !m_editNode || (!m_editTextWritten && !EditTextChanged())) return false;
  const std::string before = m_editNode->Text();
  // While the node is edited its text is read from the editor, which is left as it is.
  m_editNode->SetText(GetRichEditText(m_editor));
  if (m_editNode->Text() == before) return false;
  m_editTextWritten = true;
  DoItemChanged(m_editNode, ctContent);
  return true;
}

void TFlowChart::EndEdit() {
  if (!IsEditing() || !m_editNode) return;
  // Taken first: hiding the editor moves the focus, which ends the edit again.
  TFlowNode* node = std::exchange(m_editNode, nullptr);
  m_composing = false;
  TRect kept = m_editor->RequestedRect();
  RectPixelsToTwips(kept);
  std::string text = GetRichEditText(m_editor);
  // With nothing changed or written, the node keeps its own stored string, not the editor's
  // rendering of it.
  if (text == m_editOpenedWith && !m_editTextWritten) text = node->Text();
  std::u16string plain = m_editor->Editor().PlainText();
  node->SetIsEditing(false);
  // Disconnected before the editor is hidden and emptied, so neither step reports a selection
  // change.
  m_editor->OnSelectionChange = nullptr;
  m_editor->Hide();
  m_editor->Editor().SetPlainText(u"");
  if (OnEdited) {
    const std::u16string before = plain;
    OnEdited(this, node, plain);
    // A handler that alters the plain text replaces the rich text with it, and the formatting is
    // lost; if it leaves the text alone, the rich text read earlier is stored.
    if (plain != before) text = platform::ToUtf8(plain);
  }
  node->SetText(text);
  if (auto* caption = dynamic_cast<TFlowLinkText*>(node)) {
    caption->SetWidth(kept.Width());
    caption->UpdatePosition();
  }
  // Posted, not sent, so it is handled after this method has returned. It carries the node's id
  // instead of a pointer, which could outlive the node.
  vcl::PostMessage(Handle(), kFlowEditEndedMessage, 0, node->UniqueID());
  if (CanFocus()) SetFocus();
  TellComposition();
  Invalidate();
}
