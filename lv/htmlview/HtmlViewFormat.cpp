// The formatting commands of an HTML view: the toolbar's format changes, the style dialog
// and the document's named styles, each written to the selection in one undo unit. In a
// fill-out page the rich-text control around the selection stores its value before and
// after the change.

#include <memory>

#include "core/document/Document.h"
#include "core/document/Style.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/HtmlCompoundFormat.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlFormat.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

// An eighth of an inch, at 1440 twips to the inch.
constexpr LONG kIndentStep = 180;  // twips
// Used for named styles, so that each of their attributes is written, even one that equals a
// default.
constexpr uint32_t kAllMasks = 0xFFFFFFFF;
constexpr uint32_t kBorderSideMasks =
    CStyle::mskBorderTop | CStyle::mskBorderBottom | CStyle::mskBorderLeft | CStyle::mskBorderRight;
// The border sides CFormatHtml::SetStyle limits a cell border to.
enum ESide : int { kSideLeft = 1, kSideRight = 2, kSideTop = 4, kSideBottom = 8, kAllSides = 15 };

// The borders the border command's value v switches: on, or off for v = 8; the sides passed
// along unless v > 6.
void ApplyBorderChoice(CStyle& change, int& sides, int v) {
  // The values choose 0 left, 1 right, 2 both of these, 3 top, 4 bottom, 5 both of these, and from
  // 6 on all four. So v = 5 switches top and bottom on and gives sides 4 + 8 = 12, while v = 8
  // switches all four off and leaves sides at 0.
  const bool on = v != 8;
  const bool all = v >= 6;
  struct TSide {
    bool chosen;
    void (CStyle::*set)(bool);
    uint32_t mask;
    ESide side;
  };
  const TSide table[] = {
      {v == 0 || v == 2 || all, &CStyle::SetBorderLeft, CStyle::mskBorderLeft, kSideLeft},
      {v == 1 || v == 2 || all, &CStyle::SetBorderRight, CStyle::mskBorderRight, kSideRight},
      {v == 3 || v == 5 || all, &CStyle::SetBorderTop, CStyle::mskBorderTop, kSideTop},
      {v == 4 || v == 5 || all, &CStyle::SetBorderBottom, CStyle::mskBorderBottom, kSideBottom},
  };
  for (const TSide& row : table) {
    if (!row.chosen) continue;
    (change.*row.set)(on);
    // Marked by hand because a border switched off may equal the record's default, which the
    // setter would leave unmarked.
    change.SetMask(row.mask);
    if (v <= 6) sides |= row.side;
  }
}

void ApplyBorderColor(CStyle& change, int& sides, const CStyle& current, COLORREF color) {
  change.SetBorderColor(color);
  change.SetMask(CStyle::mskBorderColor);
  const bool noSide =
      !current.GetBorderTop() && !current.GetBorderBottom() && !current.GetBorderLeft() && !current.GetBorderRight();
  // A colour alone would show nothing where there is no border, so all four sides are switched on.
  // Both tests must hold: no side is set in the current format, and none has its bit in the
  // overlay mask.
  if (noSide && (current.GetOverlayMask() & kBorderSideMasks) == 0) {
    change.SetBorderTop(true);
    change.SetBorderBottom(true);
    change.SetBorderLeft(true);
    change.SetBorderRight(true);
    change.SetMask(kBorderSideMasks);
    sides = kAllSides;
  }
  // The same reasoning for the line style: with none, the coloured border would stay invisible.
  if (current.GetBorderStyle() == CStyle::bdrNone && (current.GetOverlayMask() & CStyle::mskBorderStyle) == 0) {
    change.SetBorderStyle(CStyle::bdrSolid);
    change.SetMask(CStyle::mskBorderStyle);
  }
}

void ApplyBorders(CStyle& change, int& sides, const CStyle& current, int v) {
  ApplyBorderChoice(change, sides, v);
  // A border without a colour gets 0, which is black as a COLORREF; an existing colour is left
  // alone.
  if (current.GetBorderColor() == CStyle::clNone) {
    change.SetBorderColor(0);
    change.SetMask(CStyle::mskBorderColor);
  }
  const CStyle::CBorderStyle style = current.GetBorderStyle();
  // An existing line style is kept and only a missing one becomes solid. It is marked in either
  // case.
  change.SetBorderStyle(style == CStyle::bdrNone ? CStyle::bdrSolid : style);
  change.SetMask(CStyle::mskBorderStyle);
}

// Stops at the margin instead of going negative: 500 becomes 320, and 100 becomes 0.
LONG Outdented(LONG indent) { return indent >= kIndentStep ? indent - kIndentStep : 0; }

// The rich-text control around the selection, or null.
ComPtr<IHTMLElement> EnclosingRichText(IHTMLDocument2* document) {
  auto element = GetSelectedElementOrParent(document);
  if (!element) return {};
  // The walk goes upwards and stops at the first match, so with nested controls the innermost one
  // is found.
  CHtmlElemFindByAttribute finder(u"clv:control", u"richtext", /*stopAtFirst=*/true);
  IterateHtmlDocUp(element.get(), &finder);
  IHTMLElement* found = nullptr;
  finder.GetElement(&found, 0);
  // GetElement hands over a reference, which Adopt takes without adding another; with no match the
  // result is simply null.
  return ComPtr<IHTMLElement>::Adopt(found);
}

// The change of a format command (not the named style) to the current format of the
// selection: the attributes it marks, the border sides and an MSHTML list command.
uint32_t FormatChange(int id, const CStyle& current, bool listEditing, CStyle& change, int& sides, DWORD& listCommand) {
  // Nothing is written to the page here. Toggles start from the current format, while fonts,
  // sizes, colours and the border choice are read from the router under the command's id.
  const CEventHandler& router = CEventHandler::Instance();
  uint32_t mask = 0;
  switch (id) {
    case cmd::kFontName: change.SetFontName(router.GetText(id).c_str()), mask = CStyle::mskFontName; break;
    case cmd::kFontSize: change.SetFontSize(router.GetValue(id)), mask = CStyle::mskFontSize; break;
    case cmd::kBold: change.SetBold(!current.GetBold()), mask = CStyle::mskBold; break;
    case cmd::kItalic: change.SetItalic(!current.GetItalic()), mask = CStyle::mskItalic; break;
    case cmd::kUnderline: change.SetUnderline(!current.GetUnderline()), mask = CStyle::mskUnderline; break;
    case cmd::kAlignLeft:
    case cmd::kAlignLeft + 1:
    case cmd::kAlignCenter:
      // The command ids must run in the order of the CTextAlign values: kAlignLeft gives 0, the
      // next id 1.
      change.SetTextAlign(static_cast<CStyle::CTextAlign>(id - cmd::kAlignLeft));
      mask = CStyle::mskTextAlign;
      break;
    case cmd::kIndentIncrease:
      // Inside a list the browser's own command changes the level, so the record stays unmarked
      // and only listCommand is set.
      if (listEditing)
        listCommand = IDM_INDENT;
      else
        change.SetIndentLeft(current.GetIndentLeft() + kIndentStep), mask = CStyle::mskIndentLeft;
      break;
    case cmd::kIndentDecrease:
      if (listEditing)
        listCommand = IDM_OUTDENT;
      else
        change.SetIndentLeft(Outdented(current.GetIndentLeft())), mask = CStyle::mskIndentLeft;
      break;
    case cmd::kNumberedList:
      // The same command again takes the numbering off; on a bulleted list it switches straight to
      // numbers.
      change.SetNumbering(current.GetNumbering() == CStyle::numNumbers ? CStyle::numNone : CStyle::numNumbers);
      mask = CStyle::mskNumbering;
      break;
    case cmd::kBulletedList:
      change.SetNumbering(current.GetNumbering() == CStyle::numBullets ? CStyle::numNone : CStyle::numBullets);
      mask = CStyle::mskNumbering;
      break;
    case cmd::kFontColor: change.SetColor(static_cast<COLORREF>(router.GetValue(id))), mask = CStyle::mskColor; break;
    case cmd::kLineColor: ApplyBorderColor(change, sides, current, static_cast<COLORREF>(router.GetValue(id))); break;
    case cmd::kFillColor:
      change.SetBackgroundColor(static_cast<COLORREF>(router.GetValue(id)));
      mask = CStyle::mskBackgroundColor;
      break;
    case cmd::kSetBorder: ApplyBorders(change, sides, current, router.GetValue(id)); break;
    default: break;
  }
  // Stays 0 for the border commands, whose helpers have marked the record themselves. The caller
  // still passes this to SetMask, so it counts on SetMask adding bits, not replacing them.
  return mask;
}

}  // namespace

// Stores the value of the rich-text control around the selection before a fill-out format
// change (true) and after it (false).
class THtmlView::CRichTextBracket {
 public:
  CRichTextBracket(THtmlView& view, IHTMLDocument2* document) : m_view(view) {
    // In design mode the control stays null, and both stores are skipped.
    if (!view.m_designMode) m_control = EnclosingRichText(document);
    if (m_control) m_view.StoreElementValue(m_control.get(), true);
  }
  // Storing in the destructor ties the second store to the end of the scope, so it cannot be
  // forgotten on an early return.
  ~CRichTextBracket() {
    if (m_control) m_view.StoreElementValue(m_control.get(), false);
  }
  // A copy would store the value a second time when it ends.
  CRichTextBracket(const CRichTextBracket&) = delete;
  CRichTextBracket& operator=(const CRichTextBracket&) = delete;

 private:
  THtmlView& m_view;
  ComPtr<IHTMLElement> m_control;
};

void THtmlView::FormatSelection(vcl::TObject* sender) {
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  auto document = Document();
  if (!component || !document) return;
  // The sender's tag is the command id, so a menu item and a button with the same tag act alike.
  const int id = static_cast<int>(component->Tag());
  // The named style is written in its own undo unit. FormatChange has no case for this id, so the
  // change that follows carries no mask.
  if (id == cmd::kQuickFormat) ApplyStyle(sender, EStyleRequest::kApplyNamed);
  CScratchStyle change;
  CScratchStyle current;
  CFormatHtml(document.get()).GetStyle(&current, nullptr, /*forceMask=*/false);
  int sides = 0;
  DWORD listCommand = 0;
  const uint32_t mask = FormatChange(id, current, IsInListEditMode(document.get()), change, sides, listCommand);
  // A setter marks its attribute only when the value differs from the record's default.
  change.SetMask(mask);
  ApplyFormatChange(change, sides, listCommand);
  if (id == cmd::kLineColor) InvalidateDocumentRect(nullptr);
}

void THtmlView::ApplyFormatChange(CStyle& change, int sides, DWORD listCommand) {
  auto document = Document();
  {
    // Locals end in reverse order: the undo unit closes first, and then the bracket stores the
    // changed value. The block ends both before the selection is looked at again.
    CRichTextBracket bracket(*this, document.get());
    CHtmlUndoRedo unit(document.get(), u"");
    CFormatHtml(document.get()).SetStyle(&change, sides);
    // Runs inside the same undo unit as the style, so one undo takes back both.
    if (listCommand != 0) ExecCommand(listCommand, OLECMDEXECOPT_DONTPROMPTUSER);
    ClearCompoundCtrlFormat(document.get());
  }
  NoteListControlSelected();
}

void THtmlView::SetStyleInUndoUnit(CStyle& style, int sides) {
  auto document = Document();
  // Here the unit is opened first, so both stores of the bracket fall inside it, unlike in
  // ApplyFormatChange.
  CHtmlUndoRedo unit(document.get(), u"");
  CRichTextBracket bracket(*this, document.get());
  CFormatHtml(document.get()).SetStyle(&style, sides);
}

void THtmlView::NoteListControlSelected() {
  auto document = Document();
  IHTMLElement* element = nullptr;
  GetSelectedItem(document.get(), &element, nullptr);
  // Takes over the reference from GetSelectedItem, so that it is released on return.
  auto held = ComPtr<IHTMLElement>::Adopt(element);
  if (element && CheckSelectedControlType(element, nullptr) == eSelListBox) m_listRepaint = true;
}

void THtmlView::ShowFormatDialog(vcl::TObject* sender) {
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  auto document = Document();
  if (!component || !document) return;
  auto style = std::make_unique<CStyle>();
  CFormatHtml::EFormatOptions options{};
  CFormatHtml(document.get()).GetStyle(style.get(), &options, /*forceMask=*/false);
  // The pages as bits: 1 font, 2 paragraph, 4 borders, 8 shading; an option bit drops its page.
  const int pages = 15 & ~(options & 15);
  // Tag 1 opens the dialog at the borders, tag 2 at the shading, any other at the font.
  const int first = component->Tag() == 1 ? 4 : component->Tag() == 2 ? 8 : 1;
  // Option 0x10 takes the bit 16 out of 30, and 0x20 adds 0x40: with both, the result is 14 + 64 =
  // 78.
  int dialogOptions = (options & 0x10) ? 14 : 30;
  if (options & 0x20) dialogOptions |= 0x40;
  auto dialog = std::make_unique<TStylePropertyDialog>(this);
  dialog->SetStyle(style.get());
  dialog->Configure(sdmBorders, pages, first, dialogOptions);
  // The dialog is given the record by pointer, and that same record is written after OK. On cancel
  // the page is left alone, but the focus still returns to it.
  if (dialog->ShowModal() == vcl::mrOk) SetStyleInUndoUnit(*style, 0);
  // The dialog was handed the record's address, so it goes first.
  dialog.reset();
  style.reset();
  HtmlSetFocus(document.get());
  NoteListControlSelected();
  ClearCompoundCtrlFormat(document.get());
}

void THtmlView::ApplyStyle(vcl::TObject*, EStyleRequest request) {
  auto document = Document();
  if (!document) return;
  if (request == EStyleRequest::kApplyNamed) {
    const std::u16string name = CEventHandler::Instance().GetText(cmd::kQuickFormat);
    CStyles* styles = GetDocument() ? GetDocument()->GetStyles() : nullptr;
    // An unknown name, or a view without a document, changes nothing; the focus returns to the
    // page all the same.
    if (CStyle* style = styles ? styles->Find(CStyleFindByName(name.c_str())) : nullptr) {
      style->SetMask(kAllMasks);
      SetStyleInUndoUnit(*style, 0);
    }
  } else {
    ShowStyleManager(document.get());
  }
  HtmlSetFocus(document.get());
}

void THtmlView::ShowStyleManager(IHTMLDocument2* document) {
  auto selection = std::make_unique<CStyle>();
  CFormatHtml(document).GetStyle(selection.get(), nullptr, /*forceMask=*/false);
  auto dialog = std::make_unique<TStyleManagerDialog>(this);
  // The dialog gets a bare pointer to the selection's format; declared later, it is destroyed
  // before that record.
  dialog->Setup(GetDocument(), m_designMode ? EStyleApply::kEnabled : EStyleApply::kDisabled, selection.get());
  // Capturing this is enough because the dialog is modal and gone before the method returns.
  dialog->OnApply = [this](TStyleManagerDialog*, CStyle* style) {
    if (!style || !Document()) return;
    style->SetMask(kAllMasks);
    // Each apply is an undo step of its own. No rich-text bracket is needed: applying is enabled
    // only in design mode, where the bracket does nothing.
    CHtmlUndoRedo unit(Document().get(), u"");
    CFormatHtml(Document().get()).SetStyle(style, 0);
  };
  dialog->ShowModal();
}
