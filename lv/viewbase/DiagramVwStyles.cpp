// The diagram view's styles (applied to items, read from them, kept tidy in the
// document's style list), picture layouts, connector label positions and the exports.

#include <algorithm>

#include "core/document/Document.h"
#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlExport.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/base/Ascii.h"
#include "platform/base/Folders.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "webtext/io/MhtCreator.h"

using namespace vcl;

// Message 4025 to the main window: the style list of the active document changed.
inline constexpr UINT WM_STYLES_CHANGED = 4025;

namespace {

// True when at least one bit of the second argument is set, so mskBorderColor | mskBorderStyle
// asks for either, not both.
bool Has(uint32_t mask, uint32_t bit) { return (mask & bit) != 0; }

void SetFontStyle(TFont& font, TFontStyle bit, bool on) {
  font.SetStyle(on ? (font.Style() | bit) : (font.Style() & ~static_cast<unsigned>(bit)));
}

// Text padding follows the border: none without a visible line.
void UpdateTextPadding(TFlowNode& node) {
  const bool noLine = node.GetPen().Color() == clNone || node.GetPen().Style() == psClear;
  node.SetTextPaddingX(noLine ? 0 : 72);
  node.SetTextPaddingY(0);
}

// Only attributes whose mask bit is set are written; the pen keeps its own values for the rest.
// The other Apply helpers below follow the same rule, so a style with an empty mask changes none
// of them.
void ApplyBorder(const CStyle& style, uint32_t mask, TNotifyPen& pen) {
  if (Has(mask, CStyle::mskBorderColor)) pen.SetColor(style.GetBorderColor());
  if (Has(mask, CStyle::mskBorderWidth)) pen.SetWidth(style.GetBorderWidth());
  if (Has(mask, CStyle::mskBorderStyle)) pen.SetStyle(static_cast<TPenStyle>(style.GetBorderStyle()));
}

// Takes all three border values whatever the mask. Pen and border styles cross by number here and
// in ApplyBorder, so the two enums must keep matching values.
void ReadBorder(const TNotifyPen& pen, CStyle& style) {
  style.SetBorderColor(pen.Color());
  style.SetBorderWidth(pen.Width());
  style.SetBorderStyle(static_cast<CStyle::CBorderStyle>(pen.Style()));
}

void ApplyStyleFont(const CStyle& style, uint32_t mask, TFont& font) {
  if (Has(mask, CStyle::mskColor)) font.SetColor(style.GetColor());
  if (Has(mask, CStyle::mskFontName)) font.SetName(style.GetFontName());
  if (Has(mask, CStyle::mskFontSize)) font.SetSize(style.GetFontSize());
  // The bit says whether italic is touched, the value which way: bit set and GetItalic() false
  // clears italic, bit unset leaves it alone. The next three lines work alike.
  if (Has(mask, CStyle::mskItalic)) SetFontStyle(font, fsItalic, style.GetItalic());
  if (Has(mask, CStyle::mskBold)) SetFontStyle(font, fsBold, style.GetBold());
  if (Has(mask, CStyle::mskStrikeThrough)) SetFontStyle(font, fsStrikeOut, style.GetStrikeThrough());
  if (Has(mask, CStyle::mskUnderline)) SetFontStyle(font, fsUnderline, style.GetUnderline());
}

void ApplyParagraph(const CStyle& style, uint32_t mask, TFlowAttributes& text) {
  if (Has(mask, CStyle::mskTextAlign)) text.SetHorizontalAlign(static_cast<THorizontalAlign>(style.GetTextAlign()));
  if (Has(mask, CStyle::mskVerticalAlign)) text.SetVerticalAlign(static_cast<TVerticalAlign>(style.GetVerticalAlign()));
  if (Has(mask, CStyle::mskLineSpacing)) text.SetLineSpacing(static_cast<TLineSpacing2>(style.GetLineSpacing()));
  if (Has(mask, CStyle::mskNumbering)) text.SetNumbering(static_cast<TNumberingStyle2>(style.GetNumbering()));
  if (Has(mask, CStyle::mskIndentRight)) text.SetRightIndent(style.GetIndentRight());
  if (Has(mask, CStyle::mskIndentLeft)) text.SetLeftIndent(style.GetIndentLeft());
  if (Has(mask, CStyle::mskIndentFirst)) text.SetFirstIndent(style.GetIndentFirst());
  if (Has(mask, CStyle::mskSpacingBefore)) text.SetSpaceBefore(style.GetSpacingBefore());
  if (Has(mask, CStyle::mskSpacingAfter)) text.SetSpaceAfter(style.GetSpacingAfter());
}

void ApplyFill(const CStyle& style, uint32_t mask, TFlowNode& node) {
  if (Has(mask, CStyle::mskBackgroundColor)) node.GetBackground().SetColor(style.GetBackgroundColor());
  if (Has(mask, CStyle::mskShadow)) {
    node.GetShadow().SetVisible(style.GetShadow());
    node.GetShadow().Brush().SetColor(style.GetShadowColor());
  }
  if (Has(mask, CStyle::mskPatternColor)) node.GetBackground().Brush().SetColor(style.GetPatternColor());
  if (Has(mask, CStyle::mskPatternStyle))
    node.GetBackground().Brush().SetStyle(static_cast<TBrushStyle>(style.GetPatternStyle()));
}

bool SameDescription(CStyle& a, CStyle& b) {
  return platform::EqualsNoCaseAscii(std::u16string_view(a.GetDescription()), std::u16string_view(b.GetDescription()));
}

}  // namespace

// Puts the style's name and masked attributes on the item, then tries to drop the style it had
// before. The old name is copied first because SetStyle replaces it; the clean-up comes last
// because IsStyleInUse reads present looks and would otherwise still find the old one on this
// item. A null style skips to the clean-up.
void TDiagramView::ApplyStyle(CStyle* style, TFlowItem* item) {
  if (!item) return;
  const std::u16string previous = item->Style();
  if (style) {
    item->BeginUpdate();
    item->SetStyle(style->GetName());
    if (dynamic_cast<TFlowNode*>(item))
      ApplyNodeStyle(*style, item);
    else if (dynamic_cast<TFlowLink*>(item))
      ApplyLinkStyle(*style, item);
    else if (dynamic_cast<TFlowInk*>(item))
      ApplyInkStyle(*style, item);
    item->EndUpdate();
  }
  RemoveUnusedStyle(previous);
}

void TDiagramView::ApplyNodeStyle(CStyle& style, TFlowItem* item) {
  auto& node = static_cast<TFlowNode&>(*item);
  const uint32_t mask = style.GetMask();
  ApplyFill(style, mask, node);
  // A connector's label draws no border of its own.
  if (!dynamic_cast<TFlowLinkText*>(&node)) {
    ApplyBorder(style, mask, node.GetPen());
    // Must follow ApplyBorder, as the padding is worked out from the pen's new colour and style;
    // the width has no say in it, so a width-only change skips this.
    if (Has(mask, CStyle::mskBorderColor | CStyle::mskBorderStyle)) UpdateTextPadding(node);
  }
  ApplyStyleFont(style, mask, node.GetAttributes().GetFont());
  ApplyParagraph(style, mask, node.GetAttributes());
}

void TDiagramView::ApplyLinkStyle(CStyle& style, TFlowItem* item) {
  auto& link = static_cast<TFlowLink&>(*item);
  const uint32_t mask = style.GetMask();
  const bool editing = fcFlow->IsEditing();
  if (editing) fcFlow->EndEdit();
  // The label goes through the whole of ApplyStyle: it takes the style's name too, and its own
  // former style is checked for removal while the link's line still has its old look.
  if (TFlowLinkText* label = link.GetTextNode()) ApplyStyle(&style, label);
  ApplyBorder(style, mask, link.Pen());
  if (Has(mask, CStyle::mskArrowBegin)) link.BeginArrow().SetType(static_cast<TFlowArrowType>(style.GetArrowBegin()));
  if (Has(mask, CStyle::mskArrowBeginSize)) link.BeginArrow().SetSize(style.GetArrowBeginSize());
  if (Has(mask, CStyle::mskArrowEnd)) link.EndArrow().SetType(static_cast<TFlowArrowType>(style.GetArrowEnd()));
  if (Has(mask, CStyle::mskArrowEndSize)) link.EndArrow().SetSize(style.GetArrowEndSize());
  if (Has(mask, CStyle::mskConnectorStyle)) link.SetType(static_cast<TLinkType>(style.GetConnectorStyle()));
  if (editing) fcFlow->StartEdit();
}

void TDiagramView::ApplyInkStyle(CStyle& style, TFlowItem* item) {
  ApplyBorder(style, style.GetMask(), static_cast<TFlowInk&>(*item).Pen());
}

// Copies the item's look, not its style name, into the style. A null argument or an item of
// another kind leaves the style as it was.
void TDiagramView::ReadStyle(TFlowItem* item, CStyle* style) {
  if (!item || !style) return;
  if (dynamic_cast<TFlowNode*>(item))
    ReadNodeStyle(item, *style);
  else if (dynamic_cast<TFlowLink*>(item))
    ReadLinkStyle(item, *style);
  else if (dynamic_cast<TFlowInk*>(item))
    ReadInkStyle(item, *style);
}

void TDiagramView::ReadNodeStyle(TFlowItem* item, CStyle& style) {
  auto& node = static_cast<TFlowNode&>(*item);
  style.SetBackgroundColor(node.GetBackground().Color());
  style.SetPatternColor(node.GetBackground().Brush().Color());
  style.SetPatternStyle(static_cast<CStyle::CPatternStyle>(node.GetBackground().Brush().Style()));
  style.SetShadow(node.GetShadow().Visible());
  style.SetShadowColor(node.GetShadow().Brush().Color());
  if (!dynamic_cast<TFlowLinkText*>(&node)) ReadBorder(node.GetPen(), style);
  TFlowAttributes& text = node.GetAttributes();
  const TFont& font = text.GetFont();
  style.SetFontName(font.Name().c_str());
  style.SetFontSize(font.Size());
  style.SetColor(font.Color());
  style.SetBold(Has(font.Style(), fsBold));
  style.SetItalic(Has(font.Style(), fsItalic));
  style.SetUnderline(Has(font.Style(), fsUnderline));
  style.SetStrikeThrough(Has(font.Style(), fsStrikeOut));
  style.SetTextAlign(static_cast<CStyle::CTextAlign>(text.GetHorizontalAlign()));
  style.SetVerticalAlign(static_cast<CStyle::CVerticalAlign>(text.GetVerticalAlign()));
  style.SetIndentLeft(text.GetLeftIndent());
  style.SetIndentRight(text.GetRightIndent());
  style.SetIndentFirst(text.GetFirstIndent());
  style.SetSpacingBefore(text.GetSpaceBefore());
  style.SetSpacingAfter(text.GetSpaceAfter());
  style.SetLineSpacing(static_cast<CStyle::CLineSpacing>(text.GetLineSpacing()));
  style.SetNumbering(static_cast<CStyle::CNumbering>(text.GetNumbering()));
}

void TDiagramView::ReadLinkStyle(TFlowItem* item, CStyle& style) {
  auto& link = static_cast<TFlowLink&>(*item);
  // The label fills in font, paragraph and background; the border then comes from the link.
  // Without a label, the text and fill attributes stay as the caller's style had them.
  if (TFlowLinkText* label = link.GetTextNode()) ReadStyle(label, &style);
  ReadBorder(link.Pen(), style);
  style.SetConnectorStyle(static_cast<CStyle::CConnectorStyle>(link.Type()));
  style.SetArrowBegin(static_cast<CStyle::CArrowStyle>(link.BeginArrow().Type()));
  style.SetArrowBeginSize(link.BeginArrow().Size());
  style.SetArrowEnd(static_cast<CStyle::CArrowStyle>(link.EndArrow().Type()));
  style.SetArrowEndSize(link.EndArrow().Size());
}

void TDiagramView::ReadInkStyle(TFlowItem* item, CStyle& style) {
  ReadBorder(static_cast<TFlowInk&>(*item).Pen(), style);
}

// Starts from the focused item's actual look. The other selected items count through the document
// style they name, not through their looks, and one whose style name isn't in the document adds
// nothing.
void TDiagramView::GetSelectionStyle(CStyle* style) {
  TFlowItem* focused = fcFlow->SelectedItem();
  if (!style || !focused) return;
  ReadStyle(focused, style);
  TFlowItems& selection = fcFlow->Selection();
  for (int i = 0; i < selection.GetCount(); ++i) {
    TFlowItem* item = selection.GetItem(i);
    if (item == focused) continue;
    if (CStyle* named = FindDocumentStyle(item->Style())) style->OverlayStyle(named);
  }
}

CStyle* TDiagramView::FindDocumentStyle(const std::u16string& name) const {
  CStyles* styles = m_document ? m_document->GetStyles() : nullptr;
  if (!styles) return nullptr;
  const CStyleFindByName match(name.c_str());
  for (int i = 0; i < styles->GetCount(); ++i)
    if (match(styles->GetAt(i))) return styles->GetAt(i);
  return nullptr;
}

CStyle* TDiagramView::FindDocumentStyleByDescription(const char16_t* description) const {
  CStyles* styles = m_document ? m_document->GetStyles() : nullptr;
  if (!styles) return nullptr;
  for (int i = 0; i < styles->GetCount(); ++i) {
    CStyle* style = styles->GetAt(i);
    if (platform::EqualsNoCaseAscii(std::u16string_view(style->GetDescription()), std::u16string_view(description)))
      return style;
  }
  return nullptr;
}

// Applies a style by way of the document's list, reusing a listed one with the same description
// instead of adding a second. True means the list has taken the style and the caller must let go
// of it; false means it is still the caller's, and without a style or a list the item is unchanged
// as well.
bool TDiagramView::ApplyStyleToItem(CStyle* style, TFlowItem* item) {
  if (!style) return false;
  if (CStyle* found = FindDocumentStyleByDescription(style->GetDescription())) {
    // The listed style borrows the caller's mask, so only the attributes the caller marked are
    // written, and loses it again once the item is done.
    found->SetMask(style->GetMask());
    ApplyStyle(found, item);
    found->ClearMask();
    return false;
  }
  CStyles* styles = m_document ? m_document->GetStyles() : nullptr;
  if (!styles) return false;
  styles->Add(style);
  // SendMessage returns only after the main window has handled it, so at that moment the style is
  // in the list but not yet on the item.
  if (TCustomForm* main = Application ? Application->MainForm() : nullptr)
    SendMessage(main->Handle(), WM_STYLES_CHANGED, 1, reinterpret_cast<LPARAM>(style));
  ApplyStyle(style, item);
  style->ClearMask();
  return true;
}

// Gives each selected item its own look with the given style's masked attributes laid over it. If
// the mask holds only italic, a red and a blue node get two styles, red italic and blue italic;
// items whose results have the same description share the one added first.
void TDiagramView::ApplyStyleToAll(CStyle* style) {
  if (!style) return;
  fcFlow->BeginUpdate();
  TFlowItems& selection = fcFlow->Selection();
  std::vector<TFlowItem*> items;
  for (int i = 0; i < selection.GetCount(); ++i) items.push_back(selection.GetItem(i));
  for (TFlowItem* item : items) {
    auto own = std::make_unique<CStyle>();
    own->AssignName();
    ReadStyle(item, own.get());
    // Emptied between reading and copying, so no mask bit left by ReadStyle makes ApplyStyleToItem
    // rewrite attributes the given style doesn't set.
    own->ClearMask();
    own->CopyStyleAttrs(style, CStyle::cpyMasked);
    if (ApplyStyleToItem(own.get(), item)) own.release();
    // A node sized by hand overrides the defaults; it keeps its width.
    auto* node = dynamic_cast<TFlowNode*>(item);
    if (node && !node->AutoFitHeightOnly() && !node->AutoFitOverrideDefaults()) node->SetWidth(node->AutoFitMaxWidth());
  }
  fcFlow->EndUpdate();
}

// Use is judged by look, not by name: an item with the same description keeps a style alive even
// under another name.
bool TDiagramView::IsStyleInUse(CStyle& style) {
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    // A fresh scratch style for each item: ink, say, sets only the border, and a shared one would
    // carry over the font and fill of the item before.
    CScratchStyle look;
    ReadStyle(items.GetItem(i), &look);
    if (SameDescription(look, style)) return true;
  }
  return false;
}

void TDiagramView::RemoveUnusedStyle(const std::u16string& name) {
  CStyle* found = FindDocumentStyle(name);
  if (!found || IsStyleInUse(*found)) return;
  CStyle* first = FindDocumentStyleByDescription(found->GetDescription());
  if (!first || first->GetType() == CStyle::styBuiltIn) return;
  // Only automatic names (a GUID) go; a name the user gave stays.
  if (groundwork::StringToGUID(first->GetName()) == GUID_NULL) return;
  // The document can't be null here: FindDocumentStyle returns a style only from a document's
  // list.
  m_document->GetStyles()->Remove(found);
}

// For the kind Link, the property \Defaults\Link names the style; if it is unset or names a style
// not in the list, one called Link is taken, and failing that Default Link is created. The last
// two steps write the name to the property, so the next call ends at the first step while that
// style stays listed. Null without a document, style list or property map.
CStyle* LoadDefaultStyle(CDocument* document, const std::u16string& kind) {
  CStyles* styles = document ? document->GetStyles() : nullptr;
  CPropertyMap* map = document ? document->GetPropertyMap() : nullptr;
  if (!styles || !map) return nullptr;
  const std::u16string key = u"\\Defaults\\" + kind;
  const char16_t* wanted = map->FindValue(key.c_str());
  if (CStyle* style = wanted ? styles->Find(CStyleFindByName(wanted)) : nullptr) return style;
  if (CStyle* style = styles->Find(CStyleFindByName(kind.c_str()))) {
    map->SetValue(key.c_str(), kind.c_str());
    return style;
  }
  const std::u16string name = u"Default " + kind;
  auto* style = new CStyle();
  style->SetName(name.c_str());
  style->SetType(CStyle::styUserDefined);
  styles->Add(style);
  map->SetValue(key.c_str(), name.c_str());
  return style;
}

// Handles one click of the format painter. An unlocked painter is switched off afterwards even
// when the click hit nothing; a locked one stays on for more items.
void TDiagramView::PaintItemAt(CFormatPainterHelper& painter, TPoint client, const std::function<void()>& snapshot) {
  if (!painter.IsActive()) return;
  fcFlow->ClientToPage(client);
  if (TFlowItem* item = fcFlow->Items().GetItemAtPoint(client, ifVisible | ifSelectable)) {
    // Taken before the change and only on a hit, so a click on empty space makes no snapshot.
    snapshot();
    ApplyStyle(&painter.Style(), item);
  }
  if (!painter.IsLocked()) painter.SetActive(false);
}
