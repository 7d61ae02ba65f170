// Inserting controls and pieces of HTML at the caret of a design page, and the properties
// command of an existing control. A control's markup comes from its proxy or from its
// properties dialog; this file picks the kind, its name and width, refuses the places it
// may not go, and hands the new element to the behaviour factory. Every insertion is one
// step of the browser's undo.
#include <memory>

#include "core/document/Hyperlink.h"
#include "core/forms/FormDatePickerProxy.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormOptSectionProxy.h"
#include "core/forms/FormRichEditProxy.h"
#include "core/forms/FormTextBoxProxy.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/XmlEscape.h"
#include "groundwork/XmlUtil.h"
#include "lv/formdialogs/CheckBoxPropertiesDialog.h"
#include "lv/formdialogs/DatePickerPropertiesDialog.h"
#include "lv/formdialogs/FormulaPropertiesDialog.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/formdialogs/InsertDataTableDialog.h"
#include "lv/formdialogs/InsertSymbolDialog.h"
#include "lv/formdialogs/InsertTableDialogs.h"
#include "lv/formdialogs/ListBoxPropertiesDialog.h"
#include "lv/formdialogs/OptionalSectionPropertiesDialog.h"
#include "lv/formdialogs/RichEditPropertiesDialog.h"
#include "lv/formdialogs/TextBoxPropertiesDialog.h"
#include "lv/formview/FormView.h"
#include "lv/formview/FormulaReferences.h"
#include "lv/formview/Hyperlinks.h"
#include "lv/htmlview/DataSourceChecks.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Forms.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlStyle.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/io/HtmlUtil.h"
#include "webtext/tables/HtmlTable.h"

using namespace vcl;
using platform::ComPtr;

namespace {

// The control kinds of cmd::kFormInsertControl.
enum EControlKind : int {
  // These numbers are also the tags of the control rows in the Insert menu's table: Text Box
  // carries 1, Gantt Chart 13 and Numeric Box 51. Renumber a kind here and its menu row must
  // follow.
  kTextBox = 1,
  kRichEdit = 2,
  kDatePicker = 3,
  kList = 4,
  kDropDown = 5,
  kCheck = 6,
  kOptionGroup = 7,
  kFormula = 8,
  kOptionalSection = 9,
  kBarChart = 10,
  kParetoChart = 11,
  kScatterPlot = 12,
  kGanttChart = 13,
  kHyperlink = 14,
  kPageBreak = 50,
  kNumericBox = 51,
};

// The HTML pieces of InsertHtml.
enum EHtmlPiece : int { kLayoutTable = 1, kDataTable = 2, kSymbol = 3, kLineBreak = 6, kLine = 7, kLineToo = 8 };

// Returns the first element in the walk whose clv:controlname equals the name, so the name has to
// be unique on the page. The result may be null, and the caller tests it.
ComPtr<IHTMLElement> FindByControlName(IHTMLDocument2* document, const std::u16string& name) {
  CHtmlElemFindByAttribute find(u"clv:controlname", name.c_str(), /*stopAtFirst=*/true);
  IterateHtmlDoc(document, &find);
  ComPtr<IHTMLElement> element;
  find.GetElement(ComOut(element), 0);
  return element;
}

// Closing or cancelling counts as a refusal, because only mrOk passes. The dialog object stays
// with the caller, who can still read its fields afterwards.
template <class Dialog>
bool Confirmed(Dialog& dialog) {
  return dialog.ShowModal() == mrOk;
}

// The page-break markup: a non-editable block holding one line break whose name and id are
// one new GUID text.
std::u16string PageBreakHtml(const std::u16string& guid) {
  // The controlname lets InsertControl find the block again once the browser has parsed it. The
  // GUID text goes in unescaped, since it holds only hex digits, hyphens and braces.
  return u"<div contentEditable=false clv:control=\"pagebreak\" clv:controlname=\"" + guid + u"\" id=\"" + guid +
         u"\" ><br/></div>";
}

std::u16string NewGuidText() {
  GUID guid{};
  platform::CoCreateGuid(&guid);
  return groundwork::GUIDToString(guid, /*withoutBraces=*/false);
}

}  // namespace

// ---- Controls --------------------------------------------------------------------------

void TFormView::InsertControl() {
  // The kind arrives as the value of the command, not as a parameter, so it must be set there
  // before this method runs.
  const int kind = CEventHandler::Instance().GetValue(cmd::kFormInsertControl);
  auto document = Document();
  // A fill-out page accepts a hyperlink and no other kind; a design page accepts them all.
  if (!document || (!IsDesignMode() && kind != kHyperlink)) return;
  // The unit lives to the end of the method, so the new markup and the attribute changes after it
  // are undone together.
  CHtmlUndoRedo unit(document.get(), u"");
  TInsertPlace place;
  place.inTable = IsInsideTable(document.get());
  place.inDataTable = IsInsideElementWithAttribute(document.get(), u"clv:datatable", u"table");
  place.inOptionalSection = IsInsideOptionalSection(document.get());
  // Inside a table the control fills its cell; elsewhere it starts at 150 pixels. Optional
  // sections and the kinds without a width argument do not use this value.
  place.width = place.inTable ? u"100%" : u"150px";
  // The page's edits go into the form document before MakeControl runs, because several of the
  // dialogs it opens are given that document.
  StoreDesignEdits(ERebuildData::kNo);
  CHtmlElementProperties record;
  // There is no control yet, so the element is null and the record is filled from the place of
  // insertion. EditControlProperties makes the same call the other way round.
  CHtmlElementProperties::LoadFromElement(record, nullptr, InsertionPlace().get());
  TNewControl made = MakeControl(kind, place, record);
  // Empty markup is the common answer for a cancelled dialog, a refused place and an unknown kind.
  // The page is left as it was.
  if (made.html.empty()) return;
  InsertHtmlAtSelection(made.html, EReplaceControl::kYes);
  // The element exists only after the browser has parsed the markup, so it is looked up by the
  // name its maker returned and then given its behaviour.
  if (ComPtr<IHTMLElement> element = FindByControlName(document.get(), made.name)) {
    if (BehaviorFactory()) BehaviorFactory()->SetElement(element.get());
    // A section's GUID name serves only to find it here. Clearing it has to come after the lookup.
    if (kind == kOptionalSection) SetHTMLNodeAttribute(element.get(), u"clv:controlname", u"");
  }
  // A maker sets this flag when its dialog has taken the focus away from the page.
  if (made.dialog) HtmlSetFocus(document.get());
}

// The parent of the selected text, or of the selected control.
ComPtr<IHTMLElement> TFormView::InsertionPlace() {
  // QuerySelection hands back references that the caller owns. Adopt takes them over at once, so
  // they are released on every path.
  IHTMLElement* selected = nullptr;
  IHTMLTxtRange* range = nullptr;
  QuerySelection(&selected, &range);
  const auto element = ComPtr<IHTMLElement>::Adopt(selected);
  const auto text = ComPtr<IHTMLTxtRange>::Adopt(range);
  ComPtr<IHTMLElement> place;
  // A selected control wins over selected text. With neither, the result is null.
  if (element)
    element->get_parentElement(ComOut(place));
  else if (text)
    text->parentElement(ComOut(place));
  return place;
}

// Returns the markup together with the name it carries, which InsertControl needs for its lookup.
// The name made here is only a proposal: the check, list and formula dialogs may change it, and
// page breaks and optional sections use a GUID instead.
TFormView::TNewControl TFormView::MakeControl(int kind, const TInsertPlace& place, CHtmlElementProperties& record) {
  const std::u16string name = NewControlName();
  switch (kind) {
    case kTextBox:
    case kNumericBox: {
      CFormTextBoxProxy proxy;
      proxy.SetName(name.c_str());
      proxy.GetStyleProxy()->SetWidth(place.width.c_str());
      proxy.GetStyleProxy()->SetWrapText(false);
      // A numeric box is a text box in all but its data type, so a change to the lines above
      // affects both kinds.
      if (kind == kNumericBox) proxy.SetDataType(eCtrlDataTypeDecimal);
      return {proxy.CreateHTML(), name};
    }
    case kRichEdit: {
      CFormRichEditProxy proxy;
      proxy.SetName(name.c_str());
      proxy.GetStyleProxy()->SetWidth(place.width.c_str());
      return {proxy.CreateHTML(), name};
    }
    case kDatePicker: {
      CFormDatePickerProxy proxy;
      proxy.SetName(name.c_str());
      proxy.GetStyleProxy()->SetWidth(place.width.c_str());
      return {proxy.CreateHTML(), name};
    }
    case kCheck: return MakeCheck(name, place);
    case kList:
    case kDropDown:
    case kOptionGroup: return MakeList(kind, name, place, record);
    case kFormula: return MakeFormula(name, place, record);
    case kOptionalSection: return MakeOptionalSection(place);
    case kHyperlink: return MakeHyperlink();
    case kPageBreak: {
      // One GUID is used for the markup and for the returned name; two separate ones would make
      // the lookup after the insertion fail.
      const std::u16string guid = NewGuidText();
      return {PageBreakHtml(guid), guid};
    }
    case kBarChart:
    case kParetoChart:
    case kScatterPlot:
    case kGanttChart: return MakeChart(kind);
    // An unknown kind gives empty markup, which InsertControl takes as nothing to insert.
    default: return {};
  }
}

TFormView::TNewControl TFormView::MakeCheck(const std::u16string& name, const TInsertPlace& place) {
  auto dialog = std::unique_ptr<TCheckBoxPropertiesDialog>(New<TCheckBoxPropertiesDialog>(this));
  dialog->SetFormDocument(m_formDoc);
  dialog->SetControlName(name);
  dialog->SetControlWidth(place.width);
  if (!Confirmed(*dialog)) return {};
  // The name is read back from the dialog's box, since the user may have changed the proposal.
  // Returning the proposed name would then miss the new element.
  return {dialog->GetHtml(), dialog->ebName->Text(), /*dialog=*/true};
}

TFormView::TNewControl TFormView::MakeList(int kind, const std::u16string& name, const TInsertPlace& place,
                                           CHtmlElementProperties& record) {
  // One dialog serves three kinds. For kOptionGroup the record says optiongroup and the dialog
  // gets eOptionGroup; anything that is neither a drop-down nor a group becomes a plain list.
  const bool dropDown = kind == kDropDown, group = kind == kOptionGroup;
  CHtmlElementProperties::SetProperty(record, u"control", dropDown ? u"dropdown" : group ? u"optiongroup" : u"list");
  auto dialog = std::unique_ptr<TListBoxPropertiesDialog>(New<TListBoxPropertiesDialog>(this));
  dialog->SetFormDocument(m_formDoc);
  dialog->SetListType(dropDown ? CFormListBoxProxy::eDropDown
                      : group  ? CFormListBoxProxy::eOptionGroup
                               : CFormListBoxProxy::eListBox);
  dialog->SetControlName(name);
  dialog->SetControlWidth(place.width);
  // The dialog gets the address of the caller's record, which outlives it. The control property is
  // set before this, so the dialog sees the right kind.
  dialog->SetInsertionContext(&record);
  if (!Confirmed(*dialog)) return {};
  return {dialog->GetListHtml(), dialog->ebName->Text(), /*dialog=*/true};
}

TFormView::TNewControl TFormView::MakeFormula(const std::u16string& name, const TInsertPlace& place,
                                              CHtmlElementProperties& record) {
  auto dialog = std::unique_ptr<TFormulaPropertiesDialog>(New<TFormulaPropertiesDialog>(this));
  dialog->SetControlName(name);
  dialog->SetFormDocument(m_formDoc);
  dialog->SetControlWidth(place.width);
  dialog->SetInsertionContext(&record);
  // Declared after the dialog, so it is destroyed first, on both returns: the labels go off
  // whether the user confirms or cancels.
  const TAllLabelsShown labels(*this);
  if (!Confirmed(*dialog)) return {};
  return {dialog->GetHtml(), dialog->ebName->Text(), /*dialog=*/true};
}

TFormView::TNewControl TFormView::MakeOptionalSection(const TInsertPlace& place) {
  // A section may not sit inside another section or inside a data table. The empty result makes
  // InsertControl leave the page alone.
  if (place.inOptionalSection || place.inDataTable) return {};
  const std::u16string name = NewGuidText();
  CFormOptSectionProxy proxy;
  proxy.SetName(name.c_str());
  // In a table the section fills its cell. Elsewhere it takes the page's content width less 40: a
  // width of 800 gives 760px.
  const std::u16string width =
      place.inTable ? u"100%" : groundwork::FromUtf8(std::to_string(PageContentSize().first - 40)) + u"px";
  proxy.GetStyleProxy()->SetWidth(width.c_str());
  return {proxy.CreateHTML(), name};
}

TFormView::TNewControl TFormView::MakeHyperlink() {
  CHyperlink link;
  auto dialog = std::unique_ptr<THyperlinkDialog>(New<THyperlinkDialog>(this));
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
  if (!Confirmed(*dialog)) return {};
  // The markup depends on the page's mode, because this is the one kind that can also be inserted
  // while filling out. The name stays empty.
  return {HyperlinkControlHtml(link, IsDesignMode() ? EHyperlinkPage::kDesign : EHyperlinkPage::kFillOut), {}};
}

// While a dialog that names controls is open, every control shows its name.
TFormView::TAllLabelsShown::TAllLabelsShown(TFormView& view) : m_view(view) { m_view.ShowAllLabels(true); }
// Runs on every way out of the scope, so no return from a dialog can leave the labels on.
TFormView::TAllLabelsShown::~TAllLabelsShown() { m_view.ShowAllLabels(false); }

// The flag is set before the repaint, so that the repaint already sees the new state. The list
// controls are then invalidated one by one.
void TFormView::ShowAllLabels(bool on) {
  SetShowAllLabels(on);
  InvalidateDocumentRect(nullptr);
  InvalidateListWindows();
}

// ---- HTML pieces -----------------------------------------------------------------------

void TFormView::InsertHtml(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  auto document = Document();
  if (!component || !document) return;
  switch (static_cast<int>(component->Tag())) {
    case kLayoutTable:
    case kDataTable:
      // New tables are for design pages only; the other pieces have no such check here.
      if (!IsDesignMode()) return;
      if (component->Tag() == kLayoutTable)
        InsertLayoutTable();
      else
        InsertDataTable();
      HtmlSetFocus(document.get());
      return;
    case kSymbol: {
      // The first symbol takes the caret's formatting; the later ones follow it.
      CScratchStyle caret;
      // The caret's formatting is read before the dialog opens, and every insertion made from the
      // dialog uses this one copy.
      HtmlRangeSelFontToCStyle(document.get(), &caret, /*forceMask=*/true);
      auto dialog = std::unique_ptr<TInsertSymbolDialog>(New<TInsertSymbolDialog>(this));
      if (const std::u16string font = caret.GetFontName(); !font.empty()) dialog->sgSymbols->Font().SetName(font);
      // The handler can run many times while the dialog is open. It holds the dialog and the caret
      // style by reference, which works because ShowModal returns before either goes out of scope.
      dialog->SetOnInsert([this, &dialog, &caret](TObject*) {
        const ESymbol which = dialog->IsFirstSymbol() ? ESymbol::kFirst : ESymbol::kLater;
        InsertHtmlAtSelection(SymbolHtml(dialog->GetSymbol(), which, caret, {}), EReplaceControl::kYes);
      });
      dialog->ShowModal();
      // The symbols typed into a fill-out control are its value now; the caret goes back.
      if (!IsDesignMode()) SaveActiveElementValue();
      HtmlSetFocus(document.get());
      return;
    }
    case kLineBreak: InsertHtmlAtSelection(u"<br/>", EReplaceControl::kYes); return;
    case kLine:
    case kLineToo: InsertHtmlAtSelection(u"<hr>", EReplaceControl::kYes); return;
    default: return;
  }
}

// A new layout table shares out the width offered at the caret.
void TFormView::InsertLayoutTable() {
  auto dialog = std::unique_ptr<TInsertTableDialog>(New<TInsertTableDialog>(this));
  dialog->SetPageWidth(NewTableWidth());
  // Cancelling inserts nothing, and InsertHtml still puts the focus back on the page.
  if (Confirmed(*dialog)) InsertHtmlAtSelection(dialog->GetTableHtml(), EReplaceControl::kYes);
}

// The dialog proposes the first free table name and checks the one taken against the
// form's data tables, so the page is stored before it opens. Its text boxes carry the
// placeholder name until they are named here; inserting and naming are one step of the
// browser's undo.
void TFormView::InsertDataTable() {
  auto document = Document();
  if (!document || !m_formDoc) return;
  auto dialog = std::unique_ptr<TInsertDataTableDlg>(New<TInsertDataTableDlg>(this, m_formDoc));
  dialog->SetAvailableWidth(NewTableWidth());
  dialog->SetTableName(NewDataTableName());
  StoreDesignEdits(ERebuildData::kNo);
  if (_xmlDoc* noData = m_formDoc->GetNoDataXmlDoc()) dialog->SetFormXml(GetXML(noData));
  if (!Confirmed(*dialog)) return;
  // Opened only after the dialog is confirmed, so a cancelled one starts no undo step.
  CHtmlUndoRedo unit(document.get(), u"");
  InsertHtmlAtSelection(dialog->GetTableHtml(), EReplaceControl::kYes);
  ComPtr<IHTMLElement> table;
  // The table is found again by the id the dialog gave it. It needs its behaviour and its column
  // controls' names, and both work on the parsed element, not on the markup.
  FindElementByID(dialog->GetTableId(), document.get(), ComOut(table));
  if (!table) return;
  if (BehaviorFactory()) BehaviorFactory()->SetElement(table.get());
  NameNewColumnControls(table.get());
}

// The width offered to a new table: the caret's cell less 40, else the page's less 40.
int TFormView::NewTableWidth() {
  auto document = Document();
  // A cell 300 wide offers 260. A cell of 40 or less leaves nothing above zero, so the page
  // decides: 800 wide offers 760.
  const int cell = document ? GetCurrentCellWidth(document.get()) - 40 : 0;
  return cell > 0 ? cell : PageContentSize().first - 40;
}

// A markup character or a blank as its entity; a first symbol in the caret's font; a later
// one pasted with the character before the caret, so that it takes that character's
// formatting.
std::u16string TFormView::SymbolHtml(const std::u16string& symbol, ESymbol which, const CStyle& style,
                                     const std::u16string& previous) {
  // The tests compare the whole text, so only a symbol of exactly one of these characters becomes
  // an entity; any other goes in as it is.
  std::u16string html = symbol;
  if (symbol == u"&") html = u"&amp;";
  if (symbol == u"<") html = u"&lt;";
  if (symbol == u">") html = u"&gt;";
  if (symbol == u" ") html = u"&nbsp;";
  // With a as the previous character, a later & gives a&amp;. A previous text that is empty or
  // longer than one character is left out.
  if (which == ESymbol::kLater) return previous.size() == 1 ? previous + html : html;
  // The font name is escaped because it stands inside a quoted attribute. The size is written in
  // points.
  html = u"<FONT style=\"BACKGROUND-COLOR:transparent; font-size:" +
         groundwork::FromUtf8(std::to_string(style.GetFontSize())) + u"pt\" face=\"" +
         groundwork::EscapeXmlAttribute(style.GetFontName()) + u"\">" + html + u"</FONT>";
  // Each style wraps what is there already, so a bold italic symbol ends up as EM around STRONG
  // around FONT.
  if (style.GetBold()) html = u"<STRONG>" + html + u"</STRONG>";
  if (style.GetItalic()) html = u"<EM>" + html + u"</EM>";
  if (style.GetUnderline()) html = u"<U>" + html + u"</U>";
  return html;
}

// ---- Properties ------------------------------------------------------------------------

void TFormView::EditControlProperties(IHTMLElement* element) {
  auto document = Document();
  if (!element || !document) return;
  CHtmlUndoRedo unit(document.get(), u"");
  // Id and name are read before the dialog opens: the id finds the control again afterwards, and
  // the old name shows whether it was renamed.
  const std::u16string id = GetHTMLNodeAttributeText(element, u"id");
  const std::u16string oldName = GetHTMLNodeAttributeText(element, u"clv:controlname");
  StoreDesignEdits(ERebuildData::kNo);
  IHTMLTxtRange* range = nullptr;
  QuerySelection(nullptr, &range);
  // The range matters only as a sign that text is selected. In that case the control itself is
  // selected before its properties are shown.
  if (ComPtr<IHTMLTxtRange>::Adopt(range)) SelectControl(element);
  CHtmlElementProperties record;
  CHtmlElementProperties::LoadFromElement(record, element, nullptr);
  // Nothing more happens on a false answer, which also covers hyperlinks, as they finish their own
  // edit.
  if (!ShowPropertiesDialog(element, record)) return;
  ComPtr<IHTMLElement> edited;
  FindElementByID(id, document.get(), ComOut(edited));
  if (!edited) return;
  if (BehaviorFactory()) BehaviorFactory()->SetElement(edited.get());
  // The data source chosen in the dialog goes when the control cannot share it where it sits.
  CHtmlElemValidateDataSrcPath sources(GetDocument() ? GetDocument()->GetDataStore() : nullptr,
                                       CHtmlElemValidateDataSrcPath::EMode::kStrip);
  // Walks only the edited control and what lies beneath it; other controls keep their data
  // sources.
  IterateHtmlDocDown(edited.get(), &sources);
  const std::u16string newName = GetHTMLNodeAttributeText(edited.get(), u"clv:controlname");
  // Formulas need attention only when a named control got another name, say Total becoming Sum. A
  // control without an old name cannot have been referred to by it.
  if (oldName.empty() || newName == oldName) return;
  CHtmlUpdateFormula formulas(oldName.c_str(), newName.c_str());
  IterateHtmlDoc(document.get(), &formulas);
  if (!formulas.WasChanged()) return;
  // The page is stored before it is reloaded, so that the rewritten formulas are part of what is
  // loaded. When no formula changed, the method has already returned.
  StoreDesignEdits(ERebuildData::kYes);
  ReloadFormPage();
}

// The dialog of the element's kind; false when none was confirmed.
bool TFormView::ShowPropertiesDialog(IHTMLElement* element, CHtmlElementProperties& record) {
  const std::u16string kind = GetHTMLNodeAttributeText(element, u"clv:control");
  if (kind == u"text" || kind == u"rotatedtext") {
    auto dialog = std::unique_ptr<TTextBoxPropertiesDialog>(New<TTextBoxPropertiesDialog>(this));
    dialog->SetInsertionContext(&record);
    // True for a text box in a repeating row that is not in a repeating column as well. Inside
    // both, or outside a row, the dialog is told kNo.
    const bool rowOnly = IsInsideElementWithAttribute(element, u"clv:repeatrowindex", nullptr) &&
                         !IsInsideElementWithAttribute(element, u"clv:repeatcolindex", nullptr);
    ComPtr<IHTMLTableCell> cell;
    GetEnclosingTableCell(element, ComOut(cell));
    dialog->SetElement(
        element, m_formDoc,
        rowOnly ? TTextBoxPropertiesDialog::ERepeatingRow::kOnly : TTextBoxPropertiesDialog::ERepeatingRow::kNo,
        cell ? TTextBoxPropertiesDialog::ETableCell::kYes : TTextBoxPropertiesDialog::ETableCell::kNo);
    return Confirmed(*dialog);
  }
  if (kind == u"check") {
    auto dialog = std::unique_ptr<TCheckBoxPropertiesDialog>(New<TCheckBoxPropertiesDialog>(this));
    dialog->SetElement(element, m_formDoc);
    return Confirmed(*dialog);
  }
  if (kind == u"date") {
    auto dialog = std::unique_ptr<TDatePickerPropertiesDialog>(New<TDatePickerPropertiesDialog>(this));
    dialog->SetInsertionContext(&record);
    dialog->SetElement(element, m_formDoc);
    return Confirmed(*dialog);
  }
  if (kind == u"formula") {
    auto dialog = std::unique_ptr<TFormulaPropertiesDialog>(New<TFormulaPropertiesDialog>(this));
    dialog->SetInsertionContext(&record);
    dialog->SetElement(element, m_formDoc);
    // Shows the control names while the formula is edited, as MakeFormula does for a new one.
    const TAllLabelsShown labels(*this);
    return Confirmed(*dialog);
  }
  if (kind == u"richtext") {
    auto dialog = std::unique_ptr<TRichEditPropertiesDialog>(New<TRichEditPropertiesDialog>(this));
    dialog->SetInsertionContext(&record);
    dialog->SetElement(element, m_formDoc);
    return Confirmed(*dialog);
  }
  if (kind == u"optionalsection") {
    auto dialog = std::unique_ptr<TOptionalSectionPropertiesDialog>(New<TOptionalSectionPropertiesDialog>(this));
    dialog->SetElement(element);
    return Confirmed(*dialog);
  }
  if (kind == u"graph") return EditChartProperties(element);
  if (kind == u"hyperlink") {
    // The link is written anew: there is no element of the old id to look up afterwards.
    EditFormHyperlink(element);
    return false;
  }
  if (kind == u"list" || kind == u"dropdown" || kind == u"optiongroup") {
    auto dialog = std::unique_ptr<TListBoxPropertiesDialog>(New<TListBoxPropertiesDialog>(this));
    dialog->SetInsertionContext(&record);
    dialog->SetElement(element, m_formDoc);
    return Confirmed(*dialog);
  }
  // Kinds without a branch above, such as a page break, have no dialog and count as not confirmed.
  return false;
}

// Writing an element's own outer HTML back makes the browser parse it into a new element. The one
// passed in is then no longer on the page, so callers must look it up again by id, as is done here
// before the behaviour is attached.
void TFormView::RefreshElement(IHTMLElement* element) {
  auto document = Document();
  if (!element || !document) return;
  const std::u16string id = GetHTMLNodeAttributeText(element, u"id");
  ATL::CComBSTR outer;
  element->get_outerHTML(&outer.m_str);
  element->put_outerHTML(outer);
  ComPtr<IHTMLElement> fresh;
  FindElementByID(id, document.get(), ComOut(fresh));
  if (fresh && BehaviorFactory()) BehaviorFactory()->SetElement(fresh.get());
}
