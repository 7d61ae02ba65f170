/*
 * Supports editing and filling out forms in an MSHTML page, mainly through visitors that the
 * document walkers call back for what they find; the value a callback returns says whether the
 * walk goes on. A drop runs in a fixed order: the target's surroundings are analysed, the HTML is
 * counted in a hidden page, the rules are applied, and only then is the range changed and the
 * widths below it reset. Other parts turn a table selection into text, focus the first open field,
 * add screen-reader attributes and store a picture under a new id. References received through out
 * parameters are either adopted by a ComPtr or released by hand.
 */
#include "lv/htmlview/HtmlViewUtils.h"

#include <algorithm>

#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/Base64.h"
#include "groundwork/EncodingUtil.h"
#include "lv/htmlview/HtmlView.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

constexpr const char16_t* kLockAttributes[] = {u"clv:read-only", u"clv:disabled", u"clv:invalid-datasrc",
                                               u"clv:datashared-to-locked-field"};
constexpr const char16_t* kControlWidth = u"150px";
constexpr int kSectionInset = 40;        // pixels an optional section stays narrower than the page
constexpr int kCheckBrowserWidth = 640;  // the hidden page the pasted HTML is counted in

// An empty result stands for a null element or a failed read. The case is left as the page reports
// it, so a comparison has to lower it first or expect MSHTML's upper-case HTML names.
std::u16string TagName(IHTMLElement* element) {
  ATL::CComBSTR tag;
  if (!element || FAILED(element->get_tagName(&tag.m_str)) || !tag.m_str) return {};
  return std::u16string(tag.m_str);
}

// The walk starts at the parent, so that an element which is a table itself does not count as
// being inside one. An element without a parent counts as outside.
int TablesAbove(IHTMLElement* element) {
  CHtmlElemFindByTagName tables(u"TABLE", /*stopAtFirst=*/false);
  IHTMLElement* parent = nullptr;
  if (FAILED(element->get_parentElement(&parent)) || !parent) return 0;
  auto held = ComPtr<IHTMLElement>::Adopt(parent);
  IterateHtmlDocUp(parent, &tables);
  return tables.GetNumberOfElements();
}

// Inside tables a control fills its cell; outside them a control that filled its cell gets
// the fixed width.
void SetControlWidth(IHTMLElement* element, const std::u16string& width) {
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return;
  auto held = ComPtr<IHTMLStyle>::Adopt(style);
  VARIANT current{};
  if (FAILED(style->get_width(&current))) return;
  // The type has to be noted before VariantClear, which resets it. A width that is not a string is
  // left as it is.
  const bool text = current.vt == VT_BSTR;
  const std::u16string now = text && current.bstrVal ? std::u16string(current.bstrVal) : u"";
  platform::VariantClear(&current);
  if (!text) return;
  const bool inTable = TablesAbove(element) > 0;
  std::u16string wanted;
  // At most one of the two cases applies, and an empty result means nothing to write. Inside a
  // table "150px" becomes "100%"; outside one "100%" becomes the given width, while a chosen width
  // such as "220px" is kept.
  if (inTable && now != u"100%") wanted = u"100%";
  if (!inTable && now == u"100%") wanted = width;
  if (wanted.empty()) return;
  ATL::CComBSTR value(wanted.c_str());
  VARIANT next{};
  // The variant only borrows the string that the CComBSTR frees at the end of the scope. Clearing
  // it here as well would free the string twice.
  next.vt = VT_BSTR;
  next.bstrVal = value.m_str;
  style->put_width(next);
}

int BodyScrollWidth(IHTMLElement* element) {
  IDispatch* dispatch = nullptr;
  if (FAILED(element->get_document(&dispatch)) || !dispatch) return 0;
  auto document = ComPtr<IDispatch>::Adopt(dispatch);
  auto html = webtext::QueryAs<IHTMLDocument2>(dispatch, IID_IHTMLDocument2);
  IHTMLElement* body = nullptr;
  if (!html || FAILED(html->get_body(&body)) || !body) return 0;
  auto held = ComPtr<IHTMLElement>::Adopt(body);
  auto body2 = webtext::QueryAs<IHTMLElement2>(body, IID_IHTMLElement2);
  LONG width = 0;
  if (body2) body2->get_scrollWidth(&width);
  return width;
}

// Any value of the attribute counts, and one hit settles the question, so the walk may stop there.
bool HasControlBelow(IHTMLElement* element) {
  CHtmlElemFindByAttribute controls(u"clv:control", /*stopAtFirst=*/true);
  IterateHtmlDocDown(element, &controls);
  return controls.GetNumberOfElements() > 0;
}

// What a piece of HTML holds, counted in a hidden page.
struct THtmlContents {
  int sections = 0;
  int pageBreaks = 0;
  int dataTables = 0;
  int controls = 0;
  bool partialVml = false;
};

// With a null value the mere presence of the attribute counts, whatever it holds; otherwise the
// value has to match too. Both walks run to the end because the number is wanted, not just a yes
// or no.
int CountWithAttribute(IHTMLDocument2* document, const char16_t* name, const char16_t* value) {
  if (!value) {
    CHtmlElemFindByAttribute any(name, /*stopAtFirst=*/false);
    IterateHtmlDoc(document, &any);
    return any.GetNumberOfElements();
  }
  CHtmlElemFindByAttribute exact(name, value, /*stopAtFirst=*/false);
  IterateHtmlDoc(document, &exact);
  return exact.GetNumberOfElements();
}

// Parsing the fragment as a page of its own lets the same visitors count it as count the form, and
// leaves the shown page untouched until the decision is made.
THtmlContents CountContents(std::u16string_view html) {
  TTempBrowser browser(kCheckBrowserWidth);
  // The three leading bytes are the UTF-8 byte order mark. Without it the parser could read text
  // outside ASCII in another encoding.
  browser.LoadData("\xEF\xBB\xBF<html><body>" + platform::ToUtf8(html) + "</body></html>");
  auto document = webtext::QueryAs<IHTMLDocument2>(browser.GetBrowser()->Document(), IID_IHTMLDocument2);
  THtmlContents contents;
  if (!document) return contents;
  contents.sections = CountWithAttribute(document.get(), u"clv:control", u"optionalsection");
  contents.pageBreaks = CountWithAttribute(document.get(), u"clv:control", u"pagebreak");
  contents.dataTables = CountWithAttribute(document.get(), u"clv:datatable", nullptr);
  // Check and option buttons are left out of the count, so several of them may go into one table
  // cell. A text box with three check buttons counts as 1, and five check buttons alone count as
  // 0.
  CHtmlElemFindCLVControls controls;
  controls.AddToExcludeList(u"checkbutton");
  controls.AddToExcludeList(u"optionbutton");
  IterateHtmlDoc(document.get(), &controls);
  contents.controls = controls.GetNumberOfElements();
  // The chart around a VML element is looked for within the fragment, so a complete chart passes
  // while shapes taken out of one are reported.
  CHtmlFindPartialVMLNode vml;
  IterateHtmlDoc(document.get(), &vml);
  contents.partialVml = vml.IsFound();
  return contents;
}

}  // namespace

bool IsControlReadOnly(IHTMLElement* element) {
  if (!element) return false;
  // One lock attribute is enough. An attribute that is present with another value, such as
  // "false", does not lock the control.
  for (const char16_t* name : kLockAttributes) {
    std::u16string value;
    if (GetHTMLNodeAttribute(element, name, value) && value == u"true") return true;
  }
  return false;
}

// Returns true for each element, since one walk has to reach all the inserted controls.
bool CHtmlResetCtrlWidth::OnElementFound(IHTMLElement* element) {
  const ESelectedHtmlItem kind = CheckSelectedControlType(element, nullptr);
  // The range test depends on the order of the ESelectedHtmlItem enumerators: a kind added between
  // these two would get its width reset as well.
  if (kind >= eSelTextBox && kind <= eSelFormula) SetControlWidth(element, kControlWidth);
  // On a page whose body scrolls over 900 pixels the section gets "860px", provided it stands
  // outside tables and was "100%" wide before. Inside a table SetControlWidth ignores this value
  // and uses "100%".
  if (kind == eSelOptionalSection)
    SetControlWidth(element, platform::FromUtf8(std::to_string(BodyScrollWidth(element) - kSectionInset) + "px"));
  return true;
}

// Lowering the tag first makes "V:SHAPE" and "v:shape" equal. The first hit ends the walk, because
// one stray shape is enough to refuse the HTML.
bool CHtmlFindPartialVMLNode::OnElementFound(IHTMLElement* element) {
  const std::u16string tag = platform::AsciiLower(TagName(element));
  if (tag.size() >= 2 && tag.starts_with(u"v:") && !IsInsideElementWithAttribute(element, u"clv:control", u"graph"))
    m_found = true;
  return !m_found;
}

// Drag and drop.

CHtmlDragDropHandler::CHtmlDragDropHandler(bool designMode, THtmlView* view, EReplaceControl replace)
    : m_designMode(designMode), m_mayReplace(replace == EReplaceControl::kYes), m_view(view) {}

// Collects what CanInsert has to know about the place itself, independent of the HTML. It must run
// before the rules are tested, as they read the members set here.
void CHtmlDragDropHandler::AnalyseTarget(IHTMLElement* target) {
  m_inDataTable = IsInsideElementWithAttribute(target, u"clv:datatable", u"table");
  m_inOptionalSection = IsInsideElementWithAttribute(target, u"clv:control", u"optionalsection");
  // When a control is being replaced, a target inside a control is expected, so this test is left
  // out. The body of an optional section is marked as a control too but is meant to take content,
  // so it does not count as one.
  if (!m_mayReplace) {
    CHtmlElemFindCLVControls above;
    IterateHtmlDocUp(target, &above);
    IHTMLElement* control = nullptr;
    above.GetElement(&control, 0);
    auto held = ComPtr<IHTMLElement>::Adopt(control);
    if (control) m_insideControl = GetHTMLNodeAttributeText(control, u"clv:control") != u"optionalsectionbody";
  }
  // The cell only matters inside a data table, where the limit of one control per cell applies.
  // The search covers the whole enclosing cell, not just what lies below the target.
  if (m_inDataTable) {
    IHTMLTableCell* cell = nullptr;
    GetEnclosingTableCell(target, &cell);
    auto held = ComPtr<IHTMLTableCell>::Adopt(cell);
    auto cellElement = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
    m_cellHasControl = cellElement && HasControlBelow(cellElement.get());
  }
  // MSHTML reports HTML tag names in upper case, so no conversion is needed here.
  m_targetIsBody = TagName(target) == u"BODY";
}

// The target is judged first because that needs only the live page; the hidden browser is started
// only when the place itself is acceptable.
bool CHtmlDragDropHandler::CanInsert(std::u16string_view html, IHTMLElement* target) {
  if (!target) return false;
  AnalyseTarget(target);
  // The body is refused in both modes, a place inside a control only while designing.
  if ((m_designMode && m_insideControl) || m_targetIsBody) return false;
  const THtmlContents contents = CountContents(html);
  // A fragment with one page break is refused inside an optional section as well as inside a data
  // table, and one without sections and page breaks passes on to the next rules.
  bool allowed = (contents.sections == 0 && contents.pageBreaks == 0) || (!m_inOptionalSection && !m_inDataTable);
  if (allowed && contents.dataTables > 0) allowed = !m_inDataTable;
  // With no counted control the cell does not matter. With exactly one, an occupied cell takes it
  // only as a replacement. Two or more are refused even then, since a replacement frees room for
  // just one.
  if (allowed && m_inDataTable) {
    if (contents.controls == 1) allowed = !m_cellHasControl || m_mayReplace;
    if (contents.controls >= 2) allowed = false;
  }
  return allowed && !contents.partialVml;
}

bool CHtmlDragDropHandler::Drop(std::u16string_view html, IHTMLElement* target, IHTMLTxtRange* range,
                                IBehaviorFactory* factory) {
  if (!target || !range || !factory) return false;
  // The check is made here again in full, so a caller need not have called CanInsert before.
  // Nothing in the page has changed when it refuses.
  if (!CanInsert(html, target)) return false;
  ATL::CComBSTR text(std::u16string(html).c_str());
  range->pasteHTML(text);
  IHTMLElement* parent = nullptr;
  // The parent is asked for after the paste, so that it encloses the new content. The width walk
  // covers everything below it, including controls that stood there before; those whose width
  // already suits their place are not written.
  range->parentElement(&parent);
  auto held = ComPtr<IHTMLElement>::Adopt(parent);
  if (parent) {
    factory->SetElement(parent);
    CHtmlResetCtrlWidth widths;
    IterateHtmlDocDown(parent, &widths);
  }
  // The view is optional, and it is told last, when the widths have been settled.
  if (m_view) m_view->DoAfterInsertHtml();
  return true;
}

// The grouped table text.

CHtmlTableCopyGroupedTable::CHtmlTableCopyGroupedTable(const TABLECELL_VECTOR& cells) : m_cells(cells) {
  // The table is taken from the first selected cell. With an empty selection no helper is made,
  // the cell callback then ignores what it is given, and the text stays empty. The class keeps a
  // reference to the caller's vector, which therefore has to outlive this object.
  IHTMLTable* table = nullptr;
  if (!cells.empty()) GetContainingTable(cells.front(), &table);
  if (table) {
    m_table = std::make_unique<CTableHelper>(table);
    table->Release();
  }
}

CHtmlTableCopyGroupedTable::~CHtmlTableCopyGroupedTable() = default;

// The counter starts at -1, so the first row becomes 0. A row has to be reported before its cells,
// which take their row number from here.
bool CHtmlTableCopyGroupedTable::OnTableRowFound(IHTMLTableRow*) {
  ++m_row;
  return true;
}

bool CHtmlTableCopyGroupedTable::IsSelected(IHTMLTableCell* cell) const { return IsTableCellSelected(m_cells, cell); }

// Result rows count from the first selected row. If that is table row 2 and its cell spans 3 rows,
// 2 + 3 - 2 = 3 result rows are needed, and the value goes into rows 0, 1 and 2.
bool CHtmlTableCopyGroupedTable::OnTableCellFound(IHTMLTableCell* cell) {
  if (!m_table || !IsSelected(cell)) return true;
  if (m_firstRow < 0) m_firstRow = m_row;
  LONG span = 1;
  cell->get_rowSpan(&span);
  // A span below 1 would place the cell in no row at all and lose its text.
  span = std::max<LONG>(span, 1);
  int row = 0, column = 0, rows = 0, columns = 0;
  // The grid column is used rather than the cell's place in its row, because a cell spanning down
  // from above shifts the cells after it. As the map's key it also puts a repeated value in its
  // proper order.
  m_table->FindTableCell(cell, &row, &column, &rows, &columns);
  const size_t needed = static_cast<size_t>(m_row + span - m_firstRow);
  if (m_result.size() < needed) m_result.resize(needed);
  ATL::CComBSTR text;
  auto element = webtext::QueryAs<IHTMLElement>(cell, IID_IHTMLElement);
  if (element) element->get_innerText(&text.m_str);
  // An empty cell is still entered, with an empty string, so that its tab is kept and the
  // following columns stay aligned.
  const std::u16string value = text.m_str ? std::u16string(text.m_str) : u"";
  for (LONG i = 0; i < span; ++i) m_result[static_cast<size_t>(m_row + i - m_firstRow)].emplace(column, value);
  return true;
}

// A cell "A" spanning two rows beside "x" and "y" gives "A", tab, "x", CR LF, "A", tab, "y". No
// line break follows the last row. A row between selected ones that has no selected cell gives an
// empty line, and a column missing from a row leaves no tab.
std::u16string CHtmlTableCopyGroupedTable::GetText() const {
  std::u16string text;
  for (size_t r = 0; r < m_result.size(); ++r) {
    if (r > 0) text += u"\r\n";
    bool first = true;
    for (const auto& [column, value] : m_result[r]) {
      if (!first) text += u'\t';
      text += value;
      first = false;
    }
  }
  return text;
}

// The first field.

// The fields in the page's order, the order Tab follows: rich-text boxes (DIV) and text
// boxes (SPAN) mixed as they stand.
CHtmlElemFocusOnFirstCtrl::CHtmlElemFocusOnFirstCtrl() {
  m_TagNames = {u"DIV", u"SPAN"};
  m_bSortBySourceIndex = true;
}

bool CHtmlElemFocusOnFirstCtrl::OnElementFound(IHTMLElement* element) {
  const ESelectedHtmlItem kind = CheckSelectedControlType(element, nullptr);
  // The kinds are compared as a range, so the enumerators from eSelTextBox to eSelDate must stay
  // together. Returning true here lets the walk go on to the next field.
  if (kind < eSelTextBox || kind > eSelDate || IsControlReadOnly(element)) return true;
  // The field becomes the page's focused element before it gets the caret: Tab goes on
  // from it, and leaving it stores what was typed, as after a click into it. Its focus
  // handler may write its text anew, so the caret's range is made afterwards. The range
  // selects what the field holds, as Tab into it does: typing replaces a value the template
  // or the project put there instead of going in front of it.
  if (auto focusable = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) focusable->focus();
  IHTMLTxtRange* range = nullptr;
  CreateTxtRange(element, &range);
  if (range) {
    range->select();
    range->Release();
  }
  // Set even if no range could be made, as the field has been asked to take the focus by then.
  // Returning false ends the walk, so later fields cannot take the focus away.
  m_controlFound = true;
  m_richTextFound = kind == eSelRichTextBox;
  return false;
}

// What a screen reader is told.

CHtmlElemMarkForReaders::CHtmlElemMarkForReaders() { m_TagNames = {u"TD", u"SPAN"}; }

bool CHtmlElemMarkForReaders::OnElementFound(IHTMLElement* element) {
  if (TagName(element) == u"SPAN") {
    // Other kinds of control that are built on a SPAN are left unmarked.
    if (GetHTMLNodeAttributeText(element, u"clv:control") == u"text")
      SetHTMLNodeAttribute(element, u"aria-multiline", u"false");
    return true;
  }
  // The mark that tells a header cell sits two levels up: the cell's parent is the row, and the
  // row's parent is the table section with the "clv:datatable" attribute. Body cells fail the
  // comparison and keep their role.
  IHTMLElement* row = nullptr;
  element->get_parentElement(&row);
  auto heldRow = ComPtr<IHTMLElement>::Adopt(row);
  IHTMLElement* section = nullptr;
  if (row) row->get_parentElement(&section);
  auto heldSection = ComPtr<IHTMLElement>::Adopt(section);
  if (section && GetHTMLNodeAttributeText(section, u"clv:datatable") == u"header")
    SetHTMLNodeAttribute(element, u"role", u"columnheader");
  return true;
}

// Rich-text pictures.

namespace {

// Exactly one rich-text field must enclose the selection. With none the selection is elsewhere,
// and with several it would be unclear which field the picture belongs to, so both give null.
ComPtr<IHTMLElement> SelectedRichTextField(IHTMLDocument2* document) {
  auto element = GetSelectedElementOrParent(document);
  if (!element) return {};
  CHtmlElemFindByAttribute fields(u"clv:control", u"richtext", /*stopAtFirst=*/false);
  IterateHtmlDocUp(element.get(), &fields);
  if (fields.GetNumberOfElements() != 1) return {};
  IHTMLElement* field = nullptr;
  fields.GetElement(&field, 0);
  return ComPtr<IHTMLElement>::Adopt(field);
}

std::u16string Base64Text(std::string_view bytes) {
  base64 coder;
  const int count = static_cast<int>(bytes.size());
  // The length and the encoding have to use the same line-break flag, or the buffer would not fit
  // the output. The size goes in as the room available and comes back as the characters written,
  // to which the string is then cut.
  std::string out(static_cast<size_t>(coder.encoded_length(count, base64::no_line_breaks)), '\0');
  int size = static_cast<int>(out.size());
  coder.encode(reinterpret_cast<const unsigned char*>(bytes.data()), count, out.data(), &size, base64::no_line_breaks);
  out.resize(static_cast<size_t>(size));
  return platform::FromUtf8(out);
}

}  // namespace

bool StoreRichTextImage(IHTMLDocument2* document, std::string_view picture, CDataStore* store, CDataItem* item,
                        std::u16string& reference) {
  if (!document || picture.empty() || !store) return false;
  auto field = SelectedRichTextField(document);
  if (!field) return false;
  std::u16string itemName, property;
  // Only the property half of the path is used below; the item comes from the argument or from the
  // field's data id.
  SplitDataSrcPath(GetHTMLNodeAttributeText(field.get(), u"clv:datasrc").c_str(), itemName, property);
  std::u16string dataId;
  // In both cases the item and its id have to end up belonging together, because the reference is
  // built from the id while the picture goes into the item.
  if (item) {
    dataId = item->GetProperty(u"dataid");
  } else {
    dataId = GetHTMLNodeAttributeText(field.get(), u"clv:dataid");
    if (!dataId.empty()) item = store->FindDataItem(groundwork::StringToGUID(dataId.c_str()));
  }
  if (!item || dataId.empty() || property.empty()) return false;
  // The new id stands in front of the stored Base64 text and also opens the reference, which ties
  // the two together. The reference is written only on success; after a refusal the caller's
  // string is unchanged.
  const std::u16string id = groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/false);
  item->SetProperty(property.c_str(), (id + Base64Text(picture)).c_str(), CDataItem::paoImageData);
  reference = id + dataId + property;
  return true;
}
