// The Shape Data pane: its page, its two tables, the percent fields and leaving.

#include "lv/vsmview/VsmShapeDataTaskPane.h"

#include <array>
#include <string_view>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "lv/viewbase/DiagramDocumentBinding.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "lv/vsmview/ShapeDataPaneDialog.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/Ascii.h"
#include "platform/base/AutoReset.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;
using webtext::QueryAs;
using webtext::ScopedVariant;

namespace {

// Builds the HTML of the Shape Data pane's two tables from the catalog and moves values between
// the page and the current item. When the page has loaded, OnDocumentComplete writes the tables,
// attaches the document and fills in the units. The page's script calls back through the dispatch
// table, and CanLeave commits the inputs before the selection moves on. A field's name ties it all
// together: it is the catalog property, the element id and, with "units" added, the id of its unit
// selector. Percent fields are converted in both directions, on display and on commit.
constexpr std::array<std::u16string_view, 5> kPercentFields = {u"operatoravailabilitypct", u"machineavailabilitypct",
                                                               u"defect", u"uptimepct", u"firstpassyield"};
// These are the ids UnitCell produces: the seven names of kTimeFields and distance, each with
// "units" appended. A field added there needs its entry here, or RefreshUnits will not set its
// selector.
constexpr std::array<const char16_t*, 8> kUnitFields = {
    u"nvactunits",          u"vactunits",           u"cycletimeunits",     u"changeovertimeunits",
    u"everyparteveryunits", u"machineruntimeunits", u"inventorytimeunits", u"distanceunits"};
constexpr std::array<std::u16string_view, 7> kTimeFields = {
    u"nvact", u"vact", u"cycletime", u"changeovertime", u"everypartevery", u"machineruntime", u"inventorytime"};

// Continues a SELECT tag whose id has just been written, hence the leading space and the closing
// bracket.
constexpr char16_t kSelectAttributes[] =
    u" style=\"width:48px\" type=\"text\" class=\"combobox\" onchange=\"on_selectchange(this);\">";
constexpr char16_t kTimeOptions[] =
    u"<OPTION value=\"0\">sec</OPTION><OPTION value=\"1\">min</OPTION><OPTION value=\"2\">hr</OPTION>"
    u"<OPTION value=\"3\">days</OPTION><OPTION value=\"4\">wk</OPTION><OPTION value=\"5\">mo</OPTION>";
// The values skip 4, where the dividing line stands between the inch and the metric units, so mm
// is 5 and km is 8.
constexpr char16_t kDistanceOptions[] =
    u"<OPTION value=\"0\">in</OPTION><OPTION value=\"1\">ft</OPTION><OPTION value=\"2\">yd</OPTION>"
    u"<OPTION value=\"3\">mi</OPTION><OPTGROUP label=\"------\"></OPTGROUP><OPTION value=\"5\">mm</OPTION>"
    u"<OPTION value=\"6\">cm</OPTION><OPTION value=\"7\">m</OPTION><OPTION value=\"8\">km</OPTION>";

bool Contains(const auto& names, std::u16string_view name) {
  for (std::u16string_view entry : names)
    if (entry == name) return true;
  return false;
}

std::u16string Escaped(const std::u16string& text) { return groundwork::HtmlEscape(text.c_str(), false, false, false); }

// The unit selector of a field with units, as the row's third cell; empty for others.
std::u16string UnitCell(const std::u16string& name) {
  // For cycletime this gives a selector with the id cycletimeunits and the time options. A field
  // that is neither a time nor the distance gets no cell.
  const bool time = Contains(kTimeFields, name);
  if (!time && name != u"distance") return {};
  return u"<TD><SELECT id=\"" + name + u"units\"" + kSelectAttributes + (time ? kTimeOptions : kDistanceOptions) +
         u"</SELECT></TD>";
}

// Lets the selector span the second and third columns, as a list field has no unit cell.
std::u16string ListCell(CCatalogItem& catalog, const std::u16string& id) {
  std::u16string cell =
      u"<TD colspan=\"2\"><SELECT id=\"" + id +
      u"\" style=\"width:100%\" type=\"text\" class=\"combobox\" onchange=\"on_selectchange(this);\">";
  int position = 0;
  for (const auto& [text, value] : catalog.GetListValues(id.c_str())) {
    // An option's value is its position in the list, not the catalog's value: the third entry gets
    // "2". The first is marked as selected until a value is set.
    cell += u"<OPTION value=\"" + groundwork::BaseIntToStr(position, 10) + u"\"" +
            (position == 0 ? u" selected" : u"") + u">" + Escaped(text) + u"</OPTION>";
    ++position;
  }
  return cell + u"</SELECT></TD>";
}

// The second and third cells of a field's row; empty for a control type without one.
std::u16string ControlCells(CCatalogItem& catalog, const std::u16string& id, int control) {
  switch (control) {
    // The row must always fill three columns: with a unit cell the input takes one, without it the
    // input spans two.
    case CONTROLTYPE_SINGLE: {
      const std::u16string units = UnitCell(id);
      // Percent fields get a blur handler of their own, since what the user types there is a
      // percentage and not the stored fraction.
      const char16_t* blur = Contains(kPercentFields, id) ? u"on_blurPercent(this);" : u"on_blur(this);";
      return std::u16string(units.empty() ? u"<TD colspan=\"2\">" : u"<TD>") +
             u"<INPUT type=\"text\" value=\"\" id=\"" + id + u"\" style=\"width:100%\" class=\"editbox\" onblur=\"" +
             blur + u"\" onkeypress=\"on_keypress(this);\"></TD>" + units;
    }
    case CONTROLTYPE_DATE:
      // Focusout bubbles, so the handler on the SPAN sees the focus leave the input inside it. The
      // image's id starts with "dateimage", which IsDatePickerElement looks for.
      return u"<TD colspan=\"2\"><SPAN onfocusout=\"on_dateblur(this);\" style=\"background:white\"><TABLE "
             u"width=\"100%\"><COLGROUP><COL width=\"*\" /><COL width=\"16\" /></COLGROUP><TR><TD><INPUT type=\"text\" "
             u"value=\"\" id=\"" +
             id +
             u"\" class=\"editbox\" style=\"vertical-align:middle; width:100%\" onkeypress=\"on_keypress(this);\"></TD>"
             u"<TD><IMG id=\"dateimage" +
             id + u"\" src=\"images\\date_picker.gif\" style=\"vertical-align:middle\"></TD></TR></TABLE></SPAN></TD>";
    case CONTROLTYPE_LIST: return ListCell(catalog, id);
    case CONTROLTYPE_MEMO:
      // A TEXTAREA is not an input element, so CanLeave passes it over; its own blur handler
      // commits it.
      return u"<TD colspan=\"2\"><TEXTAREA id=\"" + id +
             u"\" class=\"editbox\" onblur=\"on_blur(this);\" style=\"HEIGHT: 58px; width=100%\" "
             u"rows=\"1\"></TEXTAREA></TD>";
    case CONTROLTYPE_FORMULA:
      // Read-only and without blur or key handlers, because a formula's result is not typed.
      return u"<TD colspan=\"2\"><INPUT type=\"text\" value=\"\" id=\"" + id +
             u"\" class=\"editbox\" readonly=\"true\" style=\"width:100%;background-Color:silver\"></TD>";
    // An unknown control type gives no cells, and FieldRow then drops the whole row, label
    // included.
    default: return {};
  }
}

// One row of the standard section: the label and the field, or a separator.
std::u16string FieldRow(CCatalogItem& catalog, const std::u16string& name) {
  // A separator is no catalog property, so it is handled before the catalog is asked.
  if (platform::EqualsNoCaseAscii(std::u16string_view(name), std::u16string_view(u"separator")))
    return u"<TR><TD colspan=\"3\"><HR noshade=\"true\" size=\"1\"></TD></TR>";
  // The catalog hands out the control type as text; its leading number is compared with the
  // CONTROLTYPE constants.
  const int control =
      groundwork::LeadingIntToInt(catalog.GetPropertyFlag(name.c_str(), PF_CONTROLTYPE, nullptr).c_str());
  // The field's id is its Name, which the system's own catalog keeps to [a-z0-9].
  const std::u16string id = Escaped(catalog.GetPropertyFlag(name.c_str(), PF_NAME, nullptr));
  const std::u16string cells = ControlCells(catalog, id, control);
  if (cells.empty()) return {};
  return u"<TR style=\"padding-left=5px\"><TD><SPAN>" +
         Escaped(catalog.GetPropertyFlag(name.c_str(), PF_UINAME, nullptr)) + u":</SPAN></TD>" + cells + u"</TR>";
}

ComPtr<IHTMLElement> ElementOf(IDispatch* document, const char16_t* id) {
  IHTMLElement* found = nullptr;
  if (!document || !FindElementByID(id, document, &found) || !found) return {};
  // Adopt takes over the reference that came with the found element and adds none.
  return ComPtr<IHTMLElement>::Adopt(found);
}

}  // namespace

// Reads the keys numbered from 0 until one is missing, so the numbers must have no gap: with 0, 1
// and 3 stored, the result has two names. Without a document or map the list is empty.
std::vector<std::u16string> DisplayedFields(CDocument* document) {
  std::vector<std::u16string> fields;
  CPropertyMap* map = document ? document->GetPropertyMap() : nullptr;
  if (!map) return fields;
  for (int position = 0;; ++position) {
    const std::u16string key = kDisplayedFieldsKey + groundwork::BaseIntToStr(position, 10);
    const char16_t* name = map->FindValue(key.c_str());
    if (!name) return fields;
    fields.emplace_back(name);
  }
}

std::u16string StandardSectionTable(CCatalogItem& catalog, const std::vector<std::u16string>& fields) {
  // The column widths apply to all rows because the layout is fixed: label, field, and 52 pixels
  // for the unit selector.
  std::u16string table =
      u"<TABLE style=\"table-layout: fixed;\"><COLGROUP><COL width=\"75px\" /><COL width=\"*\" /><COL "
      u"width=\"52px\" /></COLGROUP>";
  for (const std::u16string& name : fields) table += FieldRow(catalog, name);
  return table + u"</TABLE>";
}

// The view may be null; the pane then has no data store, and the methods that need one return
// early.
CVsmShapeDataTaskPane::CVsmShapeDataTaskPane(TVsmView* view)
    : CDataPaneFields(view, view && view->GetDocument() ? view->GetDocument()->GetDataStore() : nullptr,
                      RunNewFieldDialog),
      m_view(view) {}

// The texts are the names by which the page's script calls the methods, so they must match the
// script. The table is built once and closed by DispEnd.
const CDispatchEntry<CVsmShapeDataTaskPane>* CVsmShapeDataTaskPane::DispatchTable() {
  static const CDispatchEntry<CVsmShapeDataTaskPane> table[] = {
      DispEntry<&CVsmShapeDataTaskPane::setDataProperty>(u"setDataProperty"),
      DispEntry<&CVsmShapeDataTaskPane::validateData>(u"validateData"),
      DispEntry<&CVsmShapeDataTaskPane::addData>(u"addData"),
      DispEntry<&CVsmShapeDataTaskPane::editData>(u"editData"),
      DispEntry<&CVsmShapeDataTaskPane::showHelp>(u"showHelp"),
      DispEntry<&CVsmShapeDataTaskPane::parseFloat>(u"parseFloat"),
      DispEntry<&CVsmShapeDataTaskPane::setSectionDisplay>(u"setSectionDisplay"),
      DispEntry<&CVsmShapeDataTaskPane::editDisplay>(u"editDisplay"),
      DispEntry<&CVsmShapeDataTaskPane::manageDataDisplay>(u"manageDataDisplay"),
      DispEnd<CVsmShapeDataTaskPane>(),
  };
  return table;
}

bool CVsmShapeDataTaskPane::IsPercentField(const std::u16string& name) { return Contains(kPercentFields, name); }

// ---- ITaskPane -------------------------------------------------------------------------

void CVsmShapeDataTaskPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Shape Data", kVsmShapeDataPaneId); }

void CVsmShapeDataTaskPane::GetPage(char* page) { WritePanePage(page, "vsm_shapedata.htm"); }

void CVsmShapeDataTaskPane::IsDatePickerElement(const char16_t* elementId, int* bits) {
  // The bit is added to those already set, and a null id adds nothing. The prefix is the one
  // ControlCells writes.
  if (elementId && std::u16string_view(elementId).starts_with(u"dateimage")) *bits |= kDatePickerElement;
}

void CVsmShapeDataTaskPane::Reload() {
  auto* panes = TaskPanes();
  // The page is loaded again only while this pane is the active one.
  if (panes && panes->GetActivePane() == this) panes->ShowPane(this, spReload);
}

void CVsmShapeDataTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // Both tables are written before the document is attached, so the fields exist by then.
  // RefreshUnits returns at once without a document and so has to follow.
  BuildCustomDataSection(document);
  BuildStandardSection(document);
  AttachDocument(document);
  RefreshUnits();
  // Posted, not called, so the focus moves after this method has returned and the sections are
  // folded as stored.
  if (m_view) vcl::PostMessage(m_view->Handle(), kVsmTaskPaneFocusMessage, 0, 0);
  CDocument* owner = m_view ? m_view->GetDocument() : nullptr;
  for (const char16_t* section : {u"standard", u"custom_data", u"comments"})
    ApplySectionState(document, owner, u"VsmShape", section);
  FillPaneHelpText(document, m_help, u"helptext");
}

void CVsmShapeDataTaskPane::BuildStandardSection(IHTMLDocument2* document) {
  // Set first, so that a missing catalog or section, or an empty field list, still leaves an
  // element to focus.
  m_firstField = u"comments";
  CCatalogItem* catalog = DataStore() ? DataStore()->GetCatalogItemByType(GetCatalogType()) : nullptr;
  ComPtr<IHTMLElement> section = ElementOf(document, u"standard_section");
  if (!catalog || !section) return;
  const std::vector<std::u16string> fields = DisplayedFields(m_view->GetDocument());
  section->put_innerHTML(ATL::CComBSTR(StandardSectionTable(*catalog, fields).c_str()));
  if (!fields.empty()) m_firstField = fields.front();
}

void CVsmShapeDataTaskPane::BuildCustomDataSection(IHTMLDocument2* document) {
  CCatalogItem* catalog = DataStore() ? DataStore()->GetCatalogItemByType(GetCatalogType()) : nullptr;
  // The custom fields live in a catalog item attached to the pane's own; without one the section
  // stays as the page has it.
  CCatalogItem* custom = catalog ? catalog->GetAttachedCatalogItem() : nullptr;
  ComPtr<IHTMLElement> section = ElementOf(document, u"custom_data_section");
  if (!custom || !section) return;
  std::u16string rows =
      u"<TABLE style=\"table-layout: fixed;\"><COLGROUP><COL width=\"75px\" /><COL width=\"*\" /></COLGROUP>";
  for (const std::u16string& property : custom->GetPropertyList()) WriteCustomFieldRow(property, *custom, rows, u"");
  section->put_innerHTML(ATL::CComBSTR((rows + u"</TABLE>").c_str()));
}

// ---- Values ----------------------------------------------------------------------------

void CVsmShapeDataTaskPane::AdjustFieldValue(const std::u16string& name, std::u16string& value, bool&) {
  // The counterpart of the conversion in CanLeave. The two must stay a pair: a stored 0.85 is
  // shown as a percentage of 85 and goes back as 0.85.
  if (IsPercentField(name)) value = FractionToPercent(value);
}

// Sets the unit selectors, which are separate properties with display texts from the catalog. It
// has to run again whenever the standard table is rebuilt.
void CVsmShapeDataTaskPane::RefreshUnits() {
  CCatalogItem* catalog = DataStore() ? DataStore()->GetCatalogItemByType(GetCatalogType()) : nullptr;
  if (!Document() || !catalog) return;
  for (const char16_t* unit : kUnitFields) {
    // Without a current item the value is empty and the selector is disabled below.
    const std::u16string value = CurrentItem() ? CurrentItem()->GetProperty(unit, CDataItem::paoDefault) : u"";
    ScopedVariant id(unit), text(catalog->GetDisplayValue(unit, value.c_str()).c_str()), disabled;
    // The variant is filled by hand, as a script Boolean needs VT_BOOL with VARIANT_TRUE or
    // VARIANT_FALSE.
    disabled.v.vt = VT_BOOL;
    disabled.v.boolVal = CurrentItem() ? VARIANT_FALSE : VARIANT_TRUE;
    ExecScript(u"set_value", &id.v, &text.v);
    ExecScript(u"set_disabled", &id.v, &disabled.v);
  }
}

// ---- Leaving and focus -----------------------------------------------------------------

bool CVsmShapeDataTaskPane::CanLeave() {
  // Nothing is committed and leaving is allowed while a field is being edited, while EditDisplay
  // has its dialog open, or before a page is attached.
  if (EditingField() || m_choosingFields || !Document()) return true;
  CCatalogItem* catalog = DataStore() ? DataStore()->GetCatalogItemByType(GetCatalogType()) : nullptr;
  if (!catalog) return true;
  // Leaving commits every input: one undo step of the diagram.
  const TUserCommand command;
  bool result = true;
  for (const std::u16string& property : catalog->GetPropertyList()) {
    auto input = QueryAs<IHTMLInputElement>(FindElement(property).get(), IID_IHTMLInputElement);
    if (!input) continue;  // text areas and selectors commit as they change
    ATL::CComBSTR raw;
    input->get_value(&raw.m_str);
    std::u16string value = webtext::BstrText(raw);
    // The user typed a percentage; the item stores a fraction.
    if (IsPercentField(property)) value = PercentToFraction(value);
    // The call stands before the && so that it runs even after an earlier failure: one refused
    // value does not keep the remaining fields from being committed, but the result stays false.
    result = SetDataProperty(property, value) && result;
  }
  return result;
}

// An id that is not on the page gives a null element, and the focus stays where it is.
void CVsmShapeDataTaskPane::Focus(const std::u16string& id) {
  if (auto focusable = QueryAs<IHTMLElement2>(FindElement(id).get(), IID_IHTMLElement2)) focusable->focus();
}

// A folded section's fields are not visible and cannot take the focus, so the stored state is
// checked first. A section never folded counts as "block".
void CVsmShapeDataTaskPane::FocusFirstField() {
  CDocument* owner = m_view ? m_view->GetDocument() : nullptr;
  if (platform::EqualsNoCaseAscii(std::u16string_view(PaneSectionState(owner, u"VsmShape", u"standard")),
                                  std::u16string_view(u"block")))
    Focus(m_firstField);
}

void CVsmShapeDataTaskPane::FocusComments() { Focus(u"comments"); }

// ---- Script methods --------------------------------------------------------------------

void CVsmShapeDataTaskPane::showHelp() { RunPaneHelp(m_help); }

double CVsmShapeDataTaskPane::parseFloat(const std::u16string& text) { return ParseUserNumber(text); }

// The script passes the full section id here, because StoreSectionState appends nothing to it.
void CVsmShapeDataTaskPane::setSectionDisplay(const std::u16string& section, const std::u16string& display) {
  StoreSectionState(m_view ? m_view->GetDocument() : nullptr, u"VsmShape", section, display);
}

void CVsmShapeDataTaskPane::manageDataDisplay() {
  if (m_view) m_view->OnManageDataDisplayClick(nullptr);
}

// Lets the user choose the displayed fields and rebuilds the standard table when the dialog is
// confirmed.
void CVsmShapeDataTaskPane::EditDisplay() {
  {
    // While this is set, CanLeave allows leaving without committing. The inner block ends it
    // before the focus moves, on every way out.
    const platform::AutoReset choosing(m_choosingFields, true);
    TShapeDataPaneDialog dialog(nullptr);
    dialog.Setup(m_view ? m_view->GetDocument() : nullptr);
    auto page = QueryAs<IHTMLDocument2>(Document(), IID_IHTMLDocument2);
    if (dialog.ShowModal() == vcl::mrOk && page) {
      // The new table starts with empty fields and default units, so the values and the unit
      // selectors are both filled in again.
      BuildStandardSection(page.get());
      RefreshFields(u"");
      RefreshUnits();
    }
  }
  // Runs after a cancelled dialog too, and goes to the new first field if the list has changed.
  Focus(m_firstField);
}
