/*
 * Applies text, fill and shadow attributes to a diagram node and moves fill and shadow to and from
 * XML. The text side keeps a cache that Update fills from the rich edit. Its paragraph setters
 * bypass that cache and write through BeginFormat, a change and EndFormat, so a getter shows the
 * new value only after the next Update. Font edits arrive through the font's own change event,
 * which is taken off whenever the code itself writes the font. Fill and shadow are plain values
 * whose setters and brushes report to one handler.
 */
#include "lv/diagram/FlowAttributes.h"

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"

namespace {

// The font of a character format, as the formatting toolbar shows it.
void FontFromFormat(const rtf::CharFormat& f, vcl::TFont& font) {
  font.SetName(f.face);
  // The height is in twips, 20 to a point, and is rounded to the nearest whole point: 165 gives 8,
  // 170 gives 9.
  font.SetSize((f.height + 10) / 20);
  font.SetColor(f.effects & rtf::EffectAutoColour ? vcl::clWindowText : static_cast<vcl::TColor>(f.colour));
  vcl::TFontStyles style = 0;
  if (f.effects & rtf::EffectBold) style |= vcl::fsBold;
  if (f.effects & rtf::EffectItalic) style |= vcl::fsItalic;
  if (f.effects & rtf::EffectUnderline) style |= vcl::fsUnderline;
  if (f.effects & rtf::EffectStrikeOut) style |= vcl::fsStrikeOut;
  font.SetStyle(style);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Text attributes

TFlowAttributes::TFlowAttributes(TFlowNode* node) : m_node(node) {
  m_font.OnChange = [this](vcl::TObject* sender) { OnFontChange(sender); };
}

TFlowAttributes::~TFlowAttributes() { m_font.OnChange = nullptr; }

void TFlowAttributes::Assign(const vcl::TPersistent& source) {
  const auto* other = dynamic_cast<const TFlowAttributes*>(&source);
  // Goes straight to the node rather than through SetVerticalAlign, which would call DoChange.
  if (other && m_node && other->m_node) m_node->SetVerticalAlign(other->GetVerticalAlign());
}

TVerticalAlign TFlowAttributes::GetVerticalAlign() const { return m_node ? m_node->VerticalAlign() : vaTop; }

void TFlowAttributes::SetVerticalAlign(TVerticalAlign value) {
  if (!m_node || value == m_node->VerticalAlign()) return;
  m_node->SetVerticalAlign(value);
  DoChange();
}

void TFlowAttributes::DoChange() {
  if (m_onChange) m_onChange(this);
}

TFlowRichEdit* TFlowAttributes::GetRichEdit() const {
  return m_node ? m_node->GetRichEdit(/*selectAll=*/false) : nullptr;
}

// Gives null only without a node or a rich edit. A real selection in the in-place editor is left
// alone; a bare caret is widened to the whole text, and its position is kept for EndFormat.
TFlowRichEdit* TFlowAttributes::BeginFormat() {
  if (!m_node) return nullptr;
  if (!m_node->IsEditing()) return m_node->GetRichEdit(/*selectAll=*/true);
  TFlowRichEdit* edit = m_node->GetRichEdit(/*selectAll=*/false);
  if (edit->SelLength() == 0) {
    m_savedCaret = edit->SelStart();
    // Set before SelectAll, so that an Update arriving during the temporary selection returns
    // early and the cache keeps its values.
    m_formatting = true;
    edit->SelectAll();
  }
  return edit;
}

void TFlowAttributes::EndFormat() {
  if (m_formatting && m_node && m_node->IsEditing()) {
    TFlowRichEdit* edit = m_node->GetRichEdit(/*selectAll=*/false);
    edit->SetSelStart(m_savedCaret);
    edit->SetSelLength(0);
  }
  // Cleared only after the caret is back, so Update stays blocked while the selection is being
  // restored.
  m_formatting = false;
  m_savedCaret = 0;
}

// Does not test m_node: callers get here only with an edit from BeginFormat, which gives none
// without a node.
void TFlowAttributes::StoreText(TFlowRichEdit* edit) { m_node->SetText(GetRichEditText(edit)); }

template <typename Change>
void TFlowAttributes::FormatParagraph(Change change) {
  TFlowRichEdit* edit = BeginFormat();
  if (!edit) return;
  change(edit->Paragraph2());
  EndFormat();
  StoreText(edit);
}

void TFlowAttributes::SetHorizontalAlign(THorizontalAlign value) {
  // Anything but left or centred is right.
  if (value != haLeft && value != haCenter) value = haRight;
  FormatParagraph([value](TParaAttributes2& p) { p.SetHorizontalAlign(value); });
}

void TFlowAttributes::SetNumbering(TNumberingStyle2 value) {
  // Taken from the cache, so it tells how the paragraph stood at the last Update.
  const bool wasNumbered = NumberingOffset() != 0;
  // ns2Indeterminate counts as no numbering and is written as ns2None.
  const bool numbered = value == ns2Bullet || value == ns2Numbers;
  FormatParagraph([&](TParaAttributes2& p) {
    const int offset = p.GetOffset();
    p.SetNumbering(numbered ? value : ns2None);
    // The numbering hangs in a space of its own.
    if (wasNumbered && !numbered) p.SetOffset(offset - 360);
    // Update takes the same 360 out again, so the visible indents stay put. With start and offset
    // 0, a new bullet makes the offset 360, and Update still reads first indent -360 + 360 = 0 and
    // left indent 0 + 360 - 360 = 0.
    if (!wasNumbered && numbered) p.SetOffset(offset + 360);
  });
}

void TFlowAttributes::SetSpaceBefore(int value) {
  FormatParagraph([value](TParaAttributes2& p) { p.SetSpaceBefore(value); });
}

void TFlowAttributes::SetSpaceAfter(int value) {
  FormatParagraph([value](TParaAttributes2& p) { p.SetSpaceAfter(value); });
}

void TFlowAttributes::SetLineSpacing(TLineSpacing2 value) {
  FormatParagraph([value](TParaAttributes2& p) { p.SetLineSpacing(value); });
}

// The inverse of what Update computes. With left indent 720 and value 360, the start becomes 1080
// and the offset -360, or 0 when numbered; both read back as first 360 and left 720.
void TFlowAttributes::SetFirstIndent(int value) {
  const int hanging = NumberingOffset();
  const int left = m_leftIndent;
  FormatParagraph([&](TParaAttributes2& p) {
    p.SetStartIndent(value + left);
    p.SetOffset(hanging - value);
  });
}

void TFlowAttributes::SetLeftIndent(int value) {
  const int first = m_firstIndent;
  // The start indent is where the first line begins, the sum of both indents. The offset is not
  // touched, so the first indent survives the move.
  FormatParagraph([&](TParaAttributes2& p) { p.SetStartIndent(value + first); });
}

void TFlowAttributes::SetRightIndent(int value) {
  FormatParagraph([value](TParaAttributes2& p) { p.SetRightIndent(value); });
}

void TFlowAttributes::Update() {
  if (m_formatting || !m_node) return;
  TFlowRichEdit* edit = GetRichEdit();
  if (!edit) return;
  TParaAttributes2& p = edit->Paragraph2();
  m_horizontalAlign = p.GetHorizontalAlign();
  m_numbering = p.GetNumbering();
  m_spaceBefore = p.GetSpaceBefore();
  m_spaceAfter = p.GetSpaceAfter();
  m_lineSpacing = p.GetLineSpacing();
  // The offset places the later lines relative to the first, so its negative is the first line's
  // indent, and start plus offset is the left edge of the rest.
  m_firstIndent = -p.GetOffset();
  m_leftIndent = p.GetStartIndent() + p.GetOffset();
  m_rightIndent = p.GetRightIndent();
  if (NumberingOffset()) {
    m_firstIndent += 360;
    m_leftIndent -= 360;
  }
  // Without taking the handler off, loading the font would run OnFontChange and format the very
  // text being read.
  auto handler = std::exchange(m_font.OnChange, nullptr);
  const bool empty = m_node->Text().empty();
  // Empty text has no characters to carry a format, so the editor's default format stands in;
  // OnFontChange writes to the same place.
  FontFromFormat(empty ? edit->Editor().DefaultFormat() : edit->Editor().SelFormat(), m_font);
  m_font.OnChange = std::move(handler);
}

vcl::TFont& TFlowAttributes::GetFont() {
  // Snapshot that OnFontChange compares with to find which properties the caller changed through
  // the returned reference.
  m_remembered.Assign(m_font);
  return m_font;
}

void TFlowAttributes::SetFont(const vcl::TFont& font) {
  // Muted during the copy so that the text is formatted by the single call below, not by the
  // assignment as well.
  auto handler = std::exchange(m_font.OnChange, nullptr);
  m_font.Assign(font);
  m_font.OnChange = std::move(handler);
  OnFontChange(&m_font);
}

void TFlowAttributes::OnFontChange(vcl::TObject* sender) {
  if (!dynamic_cast<vcl::TFont*>(sender) || !m_node) return;
  TFlowRichEdit* edit = BeginFormat();
  if (!edit) return;
  if (m_node->Text().empty()) {
    TTextAttributes2& def = edit->DefAttributes2();
    def.SetName(m_font.Name());
    def.SetSize(m_font.Size());
    def.SetColor(m_font.Color());
    def.SetStyle(m_font.Style());
  } else {
    // Only what the caller changed: a selection of mixed formats keeps the rest.
    TTextAttributes2& sel = edit->SelAttributes2();
    sel.SetName(m_font.Name());
    if (m_font.Size() != m_remembered.Size()) sel.SetSize(m_font.Size());
    if (m_font.Color() != m_remembered.Color()) sel.SetColor(m_font.Color());
    if (m_font.Style() != m_remembered.Style()) sel.SetStyle(m_font.Style());
  }
  // Moves the baseline on, so a second change through the same reference does not write the first
  // one again.
  m_remembered.Assign(m_font);
  // Read before EndFormat. During in-place editing the change stays in the editor and is not
  // stored in the node here, unlike a paragraph change.
  const bool inPlace = m_node->IsEditing();
  EndFormat();
  if (!inPlace) StoreText(edit);
}

// ---------------------------------------------------------------------------------------
// Fill

TFlowBackground::TFlowBackground(TFlowItem* node) : m_node(node) {
  m_brush.SetColor(vcl::clWindow);
  m_brush.SetStyle(vcl::bsSolid);
}

void TFlowBackground::Assign(const vcl::TPersistent& source) {
  const auto* fill = dynamic_cast<const TFlowBackground*>(&source);
  if (!fill) return;
  // Written straight to the field, so the colour itself gives no notice.
  m_color = fill->m_color;
  m_brush.Assign(fill->m_brush);
}

// The clear style replaces the pattern, so a hatched brush made transparent and then opaque comes
// back solid. Passing false to a brush that is not clear changes nothing.
void TFlowBackground::SetTransparent(bool value) {
  if (value) {
    m_brush.SetStyle(vcl::bsClear);
  } else if (m_brush.Style() == vcl::bsClear) {
    m_brush.SetStyle(vcl::bsSolid);
  }
}

void TFlowBackground::SetColor(vcl::TColor value) {
  if (value == m_color) return;
  m_color = value;
  DoChange();
}

void TFlowBackground::SetOnChange(TFlowChangeEvent handler) {
  m_onChange = std::move(handler);
  // The brush is connected only here, so its changes reach nobody before a handler is set. The
  // lambda looks up m_onChange at each call and so follows a later replacement.
  m_brush.OnChange = [this] { DoChange(); };
}

void TFlowBackground::DoChange() {
  if (m_onChange) m_onChange(this);
}

// ---------------------------------------------------------------------------------------

TFlowShadow::TFlowShadow(TFlowItem* node) : m_node(node) {
  m_brush.SetColor(vcl::clBtnShadow);
  m_brush.SetStyle(vcl::bsSolid);
}

void TFlowShadow::Assign(const vcl::TPersistent& source) {
  const auto* shadow = dynamic_cast<const TFlowShadow*>(&source);
  if (!shadow) return;
  m_visible = shadow->m_visible;
  m_placement = shadow->m_placement;
  m_brush.Assign(shadow->m_brush);
}

void TFlowShadow::SetVisible(bool value) {
  if (value == m_visible) return;
  m_visible = value;
  DoChange();
}

void TFlowShadow::SetPlacement(TShadowPlacement value) {
  if (value == m_placement) return;
  m_placement = value;
  DoChange();
}

void TFlowShadow::SetOffset(int value) {
  if (value == m_offset) return;
  m_offset = value;
  DoChange();
}

// Y grows downwards: offset 120 with spTopRight gives {120, -120}. A value outside the enumeration
// ends up at the bottom right.
vcl::TPoint TFlowShadow::Displacement() const {
  const int o = m_offset;
  switch (m_placement) {
    case spTopLeft: return {-o, -o};
    case spTopRight: return {o, -o};
    case spBottomLeft: return {-o, o};
    case spBottomRight: break;
  }
  return {o, o};
}

void TFlowShadow::SetBrush(const vcl::TBrush& brush) {
  // The brush reports its own change.
  m_brush.Assign(brush);
}

void TFlowShadow::SetOnChange(TFlowChangeEvent handler) {
  m_onChange = std::move(handler);
  m_brush.OnChange = [this] { DoChange(); };
}

void TFlowShadow::DoChange() {
  if (m_onChange) m_onChange(this);
}

// ---------------------------------------------------------------------------------------
// The diagram XML

void TFlowBackground::SaveToXml(TDiagramElement& element) const {
  element.SetInt("Color", m_color);
  element.SetInt("PatternColor", m_brush.Color());
  // Transparency has no attribute of its own; it travels as the clear style.
  element.SetInt("PatternStyle", static_cast<int>(m_brush.Style()));
}

// Goes through the setter and the brush, so a connected handler hears of the load. Missing colours
// are read as 0, not as the constructor's colours.
void TFlowBackground::LoadFromXml(const TDiagramElement& element) {
  SetColor(element.GetInt("Color", 0));
  m_brush.SetColor(element.GetInt("PatternColor", 0));
  m_brush.SetStyle(BrushStyleFromXml(element, "PatternStyle"));
}

void TFlowShadow::SaveToXml(TDiagramElement& element) const {
  element.SetBool("Visible", m_visible);
  element.SetInt("Offset", m_offset);
  element.SetInt("Placement", m_placement);
  element.SetInt("Color", m_brush.Color());
  element.SetInt("Style", static_cast<int>(m_brush.Style()));
}

void TFlowShadow::LoadFromXml(const TDiagramElement& element) {
  SetVisible(element.GetBool("Visible", true));
  // A missing offset becomes 0, not the 120 a new shadow starts with.
  SetOffset(element.GetInt("Offset", 0));
  SetPlacement(static_cast<TShadowPlacement>(element.GetOrdinal("Placement", spTopLeft, spBottomLeft + 1)));
  m_brush.SetColor(element.GetInt("Color", 0));
  m_brush.SetStyle(BrushStyleFromXml(element, "Style"));
}
