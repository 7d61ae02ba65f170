// The Filter page of the shared data dialog: which rows of its category a data table
// shows (all, picked from a list at fill-out time, or those meeting one condition on one
// column), read from and written to the table's mode and condition attributes beside its
// row or column source.
//
// The condition text quotes its value in single quotes and has no escape, so a value
// holding one is refused on OK rather than stored in a form that reads back differently.

#include <array>
#include <utility>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/DateUtil.h"
#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"

using namespace vcl;

namespace {

// Pairs the string resource shown in the comparison box with the code stored in the condition
// text. A caption can change freely, but a changed code no longer matches conditions already
// saved.
struct Comparison {
  unsigned int text;
  const char16_t* code;
};
constexpr std::array<Comparison, 6> kNumberComparisons = {{{IDS_CMP_EQUAL_TO, u"="},
                                                           {IDS_CMP_NOT_EQUAL_TO, u"<>"},
                                                           {IDS_CMP_GREATER, u">"},
                                                           {IDS_CMP_GREATER_EQUAL, u">="},
                                                           {IDS_CMP_LESS, u"<"},
                                                           {IDS_CMP_LESS_EQUAL, u"<="}}};
// Order matters here: GUID columns take just the first two entries, so "is" and "is not" must stay
// in front. The last two take no value.
constexpr std::array<Comparison, 8> kTextComparisons = {{{IDS_CMP_IS, u"="},
                                                         {IDS_CMP_IS_NOT, u"<>"},
                                                         {IDS_CMP_STARTS, u"starts"},
                                                         {IDS_CMP_ENDS, u"ends"},
                                                         {IDS_CMP_CONTAINS, u"contains"},
                                                         {IDS_CMP_NOT_CONTAINS, u"does-not-contain"},
                                                         {IDS_CMP_MISSING, u"missing"},
                                                         {IDS_CMP_NON_MISSING, u"non-missing"}}};
constexpr std::array<Comparison, 6> kDateComparisons = {{{IDS_CMP_IS, u"="},
                                                         {IDS_CMP_IS_NOT, u"<>"},
                                                         {IDS_CMP_AFTER, u">"},
                                                         {IDS_CMP_ON_OR_AFTER, u">="},
                                                         {IDS_CMP_BEFORE, u"<"},
                                                         {IDS_CMP_ON_OR_BEFORE, u"<="}}};

// The value list of the tool category's "type" column.
constexpr std::array<const char16_t*, 9> kToolTypes = {u"Form",
                                                       u"Form\\Analysis Capture",
                                                       u"Process Map",
                                                       u"Brainstorm\\Idea Map",
                                                       u"Brainstorm\\Fishbone",
                                                       u"Brainstorm\\CT Tree",
                                                       u"Presentation",
                                                       u"Ballot",
                                                       u"Related Document"};

// These two codes test for presence alone, so the value editors are hidden, the quote check is
// skipped and an empty value is composed for them.
bool IsMissingCode(const std::u16string& code) { return code == u"missing" || code == u"non-missing"; }

// The index of the first item whose text equals the box's text, or -1.
int SelectedByText(const TComboBox& box) {
  // The search goes by text, so when two items read the same the first one wins.
  for (int i = 0; i < box.Items().Count(); ++i)
    if (box.Items().Strings(i) == box.Text()) return i;
  return -1;
}

// The mode and condition attributes that go with a source attribute, or none.
std::pair<std::u16string, std::u16string> FilterAttributes(const std::u16string& source) {
  // For example, "datasrc-row" gives "datamode-row" and "filter-row". Any other source gives two
  // empty names, which SetupFilterPage and WriteFilter take to mean that there is nothing to read
  // or write.
  if (source == u"datasrc-row") return {u"datamode-row", u"filter-row"};
  if (source == u"datasrc-col") return {u"datamode-col", u"filter-col"};
  return {};
}

}  // namespace

// Creates the controls but fills no list; SetupFilterPage does that later. The three value editors
// share one place at 354, 111, and ShowValueEditor decides which of them is seen.
void TSharedDataDialog::BuildFilterPage() {
  tsFilter = new TTabSheet(this);
  tsFilter->SetName(u"tsFilter");
  tsFilter->SetCaption(u"Filter");
  tsFilter->SetPageControl(pcPages);
  // The tree selection may have moved while another page was in front, so the lists are compared
  // with it on each entry.
  tsFilter->OnEnter = [this](TObject* s) { OnFilterTabEnter(s); };
  lblFillOutTime = MakeLabel(this, tsFilter, u"lblFillOutTime", u"At fill out time:", 8, 8);
  rbShowAll = AddModeButton(u"rbShowAll", u"Show &all rows", 28);
  rbSelectRows = AddModeButton(u"rbSelectRows", u"&Select rows from a list", 48);
  rbFilter = AddModeButton(u"rbFilter", u"&Populate rows based on filter criteria below:", 68);
  lblColumn = MakeLabel(this, tsFilter, u"lblColumn", u"Co&lumn", 40, 95);
  cbFilterProperty = AddFilterEditor<TComboBox>(u"cbFilterProperty", 40, 111, 145);
  cbFilterProperty->SetStyle(csDropDownList);
  cbFilterProperty->OnChange = [this](TObject* s) { OnFilterPropertyChange(s); };
  lblColumn->SetFocusControl(cbFilterProperty);
  lblComparison = MakeLabel(this, tsFilter, u"lblComparison", u"&Comparison", 196, 95);
  cbFilterComparison = AddFilterEditor<TComboBox>(u"cbFilterComparison", 196, 111, 145);
  cbFilterComparison->SetStyle(csDropDownList);
  cbFilterComparison->OnChange = [this](TObject* s) { OnFilterPropValueChange(s); };
  lblComparison->SetFocusControl(cbFilterComparison);
  lblValue = MakeLabel(this, tsFilter, u"lblValue", u"&Value", 354, 95);
  cbFilterValue = AddFilterEditor<TComboBox>(u"cbFilterValue", 354, 111, 204);
  cbFilterValue->SetAnchors(akLeft | akTop | akRight);
  cbFilterValue->OnChange = [this](TObject* s) { OnChangeFilterValue(s); };
  ebFilterValue = AddFilterEditor<TEdit>(u"ebFilterValue", 354, 111, 204);
  ebFilterValue->SetAnchors(akLeft | akTop | akRight);
  dpFilterValue = AddFilterEditor<TDateTimePicker>(u"dpFilterValue", 354, 111, 145);
  // An empty picker is a valid state: FilterValue turns it into an empty value instead of a date.
  dpFilterValue->SetAllowEmpty(true);
  dpFilterValue->SetNoneButtonVisible(true);
  dpFilterValue->SetNoneCaption(u"None");
  dpFilterValue->SetTodayCaption(u"Today");
}

// All mode buttons sit on the same tab sheet, which makes them one exclusive group, and they share
// one click handler that reads the new state from rbFilter.
TRadioButton* TSharedDataDialog::AddModeButton(const char16_t* name, const char16_t* caption, int top) {
  auto* button = MakeControl<TRadioButton>(this, tsFilter, name, 20, top, 300, 17);
  button->SetCaption(caption);
  button->OnClick = [this](TObject* s) { OnFilterModeChange(s); };
  return button;
}

template <class T>
T* TSharedDataDialog::AddFilterEditor(const char16_t* name, int left, int top, int width) {
  return MakeControl<T>(this, tsFilter, name, left, top, width, 21);
}

// --- The lists --------------------------------------------------------------------------

CCatalogItem* TSharedDataDialog::SelectedCategory() const {
  const std::u16string type = CategoryKey(tvSharedData->Selected());
  // Null stands for no data store or no category selected. Callers must test for it before asking
  // for columns.
  return dataStore && !type.empty() ? dataStore->GetCatalogItemByType(type.c_str()) : nullptr;
}

// Builds a path from the tree selection: category "tool" with field "type" gives "/tool/type", the
// category alone gives "/tool", and no category gives an empty text.
// ResetFilterPageIfSourceChanged compares these paths to notice a new source.
std::u16string TSharedDataDialog::CurrentSource() const {
  const TTreeNode* node = tvSharedData->Selected();
  const std::u16string type = CategoryKey(node), field = FieldKey(node);
  return type.empty() ? u"" : u"/" + type + (field.empty() ? u"" : u"/" + field);
}

// Turns the shown column caption back into its field key. With no match the index is -1, which is
// never a key in columnKeys, so the result is empty.
std::u16string TSharedDataDialog::SelectedColumnField() const {
  const auto found = columnKeys.find(SelectedByText(*cbFilterProperty));
  return found == columnKeys.end() ? std::u16string() : found->second;
}

std::u16string TSharedDataDialog::SelectedComparison() const {
  const int index = SelectedByText(*cbFilterComparison);
  // comparisonCodes runs parallel to the items of the box; the range test also covers the -1 for
  // no selection.
  return index >= 0 && index < static_cast<int>(comparisonCodes.size()) ? comparisonCodes[static_cast<size_t>(index)]
                                                                        : std::u16string();
}

// Rebuilds the box and columnKeys together, so that row i of the box and key i name the same
// field. The box must stay unsorted for this to hold. Property flag 2 supplies the caption.
void TSharedDataDialog::FillColumnList() {
  cbFilterProperty->Clear();
  columnKeys.clear();
  if (CCatalogItem* category = SelectedCategory()) {
    const std::vector<std::u16string> fields = category->GetPropertyList();
    for (size_t i = 0; i < fields.size(); ++i) {
      cbFilterProperty->Items().Add(category->GetPropertyFlag(fields[i].c_str(), 2, nullptr));
      columnKeys[static_cast<int>(i)] = fields[i];
    }
  }
  if (cbFilterProperty->Items().Count() > 0) cbFilterProperty->SetItemIndex(0);
}

// The choices depend on the format of the selected column, so the column list must be filled and a
// column selected first. A format without a table, or no column at all, leaves the box and the
// codes empty.
void TSharedDataDialog::FillComparisonList() {
  cbFilterComparison->Clear();
  comparisonCodes.clear();
  CCatalogItem* category = SelectedCategory();
  const std::u16string field = SelectedColumnField();
  const int format = category && !field.empty()
                         ? groundwork::BaseStrToInt(category->GetPropertyFlag(field.c_str(), 3, nullptr).c_str(), 0)
                         : 0;
  const auto add = [this](const auto& table, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      cbFilterComparison->Items().Add(LoadLvString(table[i].text));
      comparisonCodes.push_back(table[i].code);
    }
  };
  if (format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT) add(kNumberComparisons, kNumberComparisons.size());
  if (format == DATAFORMAT_STRING) add(kTextComparisons, kTextComparisons.size());
  // GUIDs have no useful order or partial match, so they get only the two equality tests.
  if (format == DATAFORMAT_GUID) add(kTextComparisons, 2);
  if (format == DATAFORMAT_DATE) add(kDateComparisons, kDateComparisons.size());
  if (cbFilterComparison->Items().Count() > 0) cbFilterComparison->SetItemIndex(0);
}

// Fills the values offered for the selected column. A column without listed values leaves the box
// empty, and ShowValueEditor and RestoreFilterValue both read that as the sign to use the plain
// edit or the date picker.
void TSharedDataDialog::FillValueList() {
  cbFilterValue->Clear();
  valueKeys.clear();
  CCatalogItem* category = SelectedCategory();
  const std::u16string field = SelectedColumnField();
  if (!category || field.empty()) return;
  CListValues values;
  if (category->GetItemFlag(IF_TYPE) == u"tool" && field == u"type")
    for (const char16_t* text : kToolTypes) values.emplace_back(text, u"");
  else
    values = category->GetListValues(field.c_str());
  for (size_t i = 0; i < values.size(); ++i) {
    cbFilterValue->Items().Add(values[i].first);
    // The first half of the pair is the shown name and the second the stored value, which
    // FilterValue looks up by row when the box allows only listed entries.
    valueKeys[static_cast<int>(i)] = values[i].second;
  }
  if (cbFilterValue->Items().Count() > 0) cbFilterValue->SetItemIndex(0);
}

// Chooses the value editor from three things: the comparison, whether the value list has entries,
// and the column's format. It must run after the lists are filled, and again whenever one of them
// changes. FilterValue later relies on the visibility set here.
void TSharedDataDialog::ShowValueEditor() {
  const std::u16string code = SelectedComparison();
  if (IsMissingCode(code)) {
    for (TControl* control : std::initializer_list<TControl*>{lblValue, cbFilterValue, ebFilterValue, dpFilterValue})
      control->SetVisible(false);
    return;
  }
  lblValue->SetVisible(true);
  CCatalogItem* category = SelectedCategory();
  const std::u16string field = SelectedColumnField();
  const auto flag = [&](int number) {
    return category && !field.empty()
               ? groundwork::BaseStrToInt(category->GetPropertyFlag(field.c_str(), number, nullptr).c_str(), 0)
               : 0;
  };
  if (cbFilterValue->Items().Count() == 0) {
    const bool date = flag(3) == DATAFORMAT_DATE;
    cbFilterValue->SetVisible(false);
    dpFilterValue->SetVisible(date);
    ebFilterValue->SetVisible(!date);
    // The label's accelerator has to lead to the editor that is now visible.
    lblValue->SetFocusControl(date ? static_cast<TWinControl*>(dpFilterValue) : ebFilterValue);
    return;
  }
  cbFilterValue->SetVisible(true);
  ebFilterValue->SetVisible(false);
  dpFilterValue->SetVisible(false);
  lblValue->SetFocusControl(cbFilterValue);
  // Partial comparisons need free typing: "starts" with "Brain" could not be picked from a list of
  // whole values. The style set here also decides how the value is stored, as the typed text for
  // an editable box and as the key of the chosen row otherwise.
  const bool editable = flag(4) != CONTROLTYPE_LIST || code == u"starts" || code == u"ends" || code == u"contains";
  cbFilterValue->SetStyle(editable ? csDropDown : csDropDownList);
}

// --- Handlers ---------------------------------------------------------------------------

void TSharedDataDialog::OnFilterPropertyChange(TObject*) {
  // Both lists depend on the column, and the choice of editor depends on both lists, so
  // ShowValueEditor comes last.
  FillComparisonList();
  FillValueList();
  ShowValueEditor();
}

// A new comparison leaves the lists valid, as they depend on the column alone; only the editor may
// have to change.
void TSharedDataDialog::OnFilterPropValueChange(TObject*) { ShowValueEditor(); }

void TSharedDataDialog::OnChangeFilterValue(TObject*) { cbFilterValue->SetHint(cbFilterValue->Text()); }

// Hidden value editors are switched too, so that whichever one ShowValueEditor brings up later is
// already in the right state. The withLists flag adds the column and comparison labels.
void TSharedDataDialog::EnableFilterControls(bool enable, bool withLists) {
  if (withLists)
    for (TControl* label : std::initializer_list<TControl*>{lblColumn, lblComparison})
      EnableControlTree(label, enable, /*children=*/false);
  EnableControlTree(lblValue, enable, /*children=*/false);
  for (TControl* editor : std::initializer_list<TControl*>{cbFilterValue, ebFilterValue, dpFilterValue})
    EnableControlTree(editor, enable, /*children=*/false);
}

// Besides enabling the controls, each click refills the comparison and value lists, which puts
// them back on their first entries while the column stays as chosen.
void TSharedDataDialog::OnFilterModeChange(TObject* Sender) {
  EnableFilterControls(rbFilter->Checked(), /*withLists=*/true);
  OnFilterPropertyChange(Sender);
}

void TSharedDataDialog::OnFilterTabEnter(TObject*) { ResetFilterPageIfSourceChanged(); }

void TSharedDataDialog::ResetFilterPageIfSourceChanged() {
  const std::u16string source = CurrentSource();
  // With the source unchanged, the mode and the condition entered so far are kept. Without this
  // test each visit to the page would wipe them.
  if (source == filterPageSource) return;
  FillColumnList();
  FillValueList();
  ShowValueEditor();
  // A condition on the old category's columns means nothing for the new one, so the mode falls
  // back to picking rows from a list and the value editors are emptied.
  rbSelectRows->SetChecked(true);
  ebFilterValue->SetText(u"");
  cbFilterValue->SetText(u"");
  dpFilterValue->SetText(u"");
  filterPageSource = source;
}

// --- Set-up -----------------------------------------------------------------------------

void TSharedDataDialog::SetupFilterPage() {
  // Runs once the tree selection stands on the current source, since the lists are filled from it.
  // A mode other than "all", "manual" or "filter" leaves the buttons as they are.
  const auto [modeName, filterName] = FilterAttributes(attributeName);
  if (properties && !modeName.empty()) {
    const std::u16string mode = CHtmlElementProperties::GetProperty(*properties, modeName);
    if (mode == u"all") rbShowAll->SetChecked(true);
    if (mode == u"manual") rbSelectRows->SetChecked(true);
    if (mode == u"filter") rbFilter->SetChecked(true);
  }
  EnableFilterControls(rbFilter->Checked(), /*withLists=*/false);
  FillColumnList();
  FillComparisonList();
  FillValueList();
  // The condition can be restored only after the lists are filled, because it selects entries in
  // them.
  if (properties && rbFilter->Checked() && !filterName.empty())
    RestoreFilter(CHtmlElementProperties::GetProperty(*properties, filterName));
  // Records the source as already shown. Otherwise the first entry to the page would see a change
  // and throw away the condition just restored.
  filterPageSource = CurrentSource();
}

// Works from left to right, column, then comparison, then value, because each step refills or
// reshapes the controls after it. Only the first parsed condition is shown; the page has room for
// one.
void TSharedDataDialog::RestoreFilter(const std::u16string& text) {
  if (text.empty()) return;
  CFilters conditions;
  ParseFilter(text.c_str(), conditions);
  CCatalogItem* category = SelectedCategory();
  if (conditions.empty() || !category) return;
  const CFilter& condition = conditions.front();
  const std::u16string name = category->GetPropertyFlag(condition.Property.c_str(), 2, nullptr);
  // The category gives no caption for the stored column, so the condition cannot be shown and the
  // page turns to all rows.
  if (name.empty()) {
    rbShowAll->SetChecked(true);
    return;
  }
  cbFilterProperty->SetItemIndex(cbFilterProperty->Items().IndexOf(name));
  // The comparison codes must be those of the restored column before the stored operator is looked
  // up. An operator not found among them leaves the first comparison selected.
  OnFilterPropertyChange(cbFilterProperty);
  for (size_t i = 0; i < comparisonCodes.size(); ++i)
    if (comparisonCodes[i] == condition.Operator) {
      cbFilterComparison->SetItemIndex(static_cast<int>(i));
      break;
    }
  // The editor must suit the restored operator before the value goes in: "contains" makes the box
  // editable, "missing" hides it.
  ShowValueEditor();
  RestoreFilterValue(*category, condition.Property, condition.Value);
}

// The reverse of FilterValue: it turns the stored value back into what the user sees, in the
// editor that ShowValueEditor has chosen.
void TSharedDataDialog::RestoreFilterValue(CCatalogItem& category, const std::u16string& field,
                                           const std::u16string& value) {
  const int format = groundwork::BaseStrToInt(category.GetPropertyFlag(field.c_str(), 3, nullptr).c_str(), 0);
  if (cbFilterValue->Items().Count() == 0) {
    std::u16string shown;
    double date = 0;
    if (format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT) {
      // Numbers are stored in a raw form and shown in the user's format. If the conversion fails,
      // the edit keeps its present text; a date that cannot be read likewise leaves the picker
      // alone.
      if (groundwork::RawToUser(value.c_str(), shown)) ebFilterValue->SetText(shown);
    } else if (format == DATAFORMAT_DATE) {
      if (groundwork::ConvertStrToDate(value.c_str(), &date, LOCALE_USER_DEFAULT)) dpFilterValue->SetDate(date);
    } else {
      ebFilterValue->SetText(value);
    }
    return;
  }
  if (cbFilterValue->Style() != csDropDownList) {
    cbFilterValue->SetText(value);
    return;
  }
  // A strict list shows names while the condition holds the value, so the value goes to its index,
  // the index to its name, and the name to its row.
  const int index = category.ListValueToIndex(field.c_str(), value.c_str());
  cbFilterValue->SetItemIndex(cbFilterValue->Items().IndexOf(category.ListIndexToName(field.c_str(), index)));
}

// --- OK ---------------------------------------------------------------------------------

// The typed value must suit the column; no value may hold a single quote, which the
// condition text cannot carry.
bool TSharedDataDialog::CheckFilterValue() {
  // True lets OK go on. Nothing needs checking when the page is hidden or another mode is chosen,
  // as no condition is composed from the editors then.
  if (!tsFilter->TabVisible() || !rbFilter->Checked()) return true;
  CCatalogItem* category = SelectedCategory();
  const std::u16string field = SelectedColumnField();
  if (!category || field.empty()) return true;
  const int format = groundwork::BaseStrToInt(category->GetPropertyFlag(field.c_str(), 3, nullptr).c_str(), 0);
  const int control = groundwork::BaseStrToInt(category->GetPropertyFlag(field.c_str(), 4, nullptr).c_str(), 0);
  TControl* at = nullptr;
  std::u16string message;
  const std::u16string typed = ebFilterValue->Text();
  if (control == CONTROLTYPE_SINGLE && format == DATAFORMAT_INT &&
      !groundwork::IsInteger(typed.c_str(), groundwork::eUserFormat)) {
    at = ebFilterValue;
    message = LoadLvString(IDS_ENTER_INTEGER);
  } else if (control == CONTROLTYPE_SINGLE && format == DATAFORMAT_FLOAT &&
             !groundwork::IsNumber(typed.c_str(), groundwork::eUserFormat)) {
    at = ebFilterValue;
    message = LoadLvString(IDS_ENTER_NUMBER);
  } else if (control == CONTROLTYPE_DATE && format == DATAFORMAT_DATE &&
             !groundwork::IsDateFormat(dpFilterValue->Text().c_str(), LOCALE_USER_DEFAULT)) {
    std::u16string today;
    // The message shows today's date as a sample of the format expected under the user's locale.
    groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
    at = dpFilterValue;
    message = groundwork::Format(LoadLvString(IDS_INVALID_DATE_FORMAT).c_str(), today);
  } else if (!IsMissingCode(SelectedComparison()) && FilterValue(format).find(u'\'') != std::u16string::npos) {
    at = cbFilterValue->Visible() ? static_cast<TControl*>(cbFilterValue) : ebFilterValue;
    message = LoadLvString(IDS_FILTER_VALUE_QUOTE);
  }
  if (!at) return true;
  // The page has to be in front before a balloon can point at a control on it.
  pcPages->SetActivePage(tsFilter);
  ShowBalloonHintForControl(message, bkWarning, at);
  return false;
}

// Reads the value from whichever editor ShowValueEditor left visible and returns it in stored
// form: typed text or row key from the box, raw form for numbers, and a fixed year-month-day form
// for dates.
std::u16string TSharedDataDialog::FilterValue(int dataFormat) const {
  if (cbFilterValue->Visible()) {
    if (cbFilterValue->Style() != csDropDownList) return cbFilterValue->Text();
    const auto found = valueKeys.find(SelectedByText(*cbFilterValue));
    return found == valueKeys.end() ? std::u16string() : found->second;
  }
  std::u16string value;
  if (ebFilterValue->Visible()) {
    if (dataFormat != DATAFORMAT_INT && dataFormat != DATAFORMAT_FLOAT) return ebFilterValue->Text();
    groundwork::UserToRaw(ebFilterValue->Text().c_str(), value);
    return value;
  }
  if (!dpFilterValue->Text().empty())
    groundwork::ConvertDateToStr(dpFilterValue->Date(), u"yyyy-MM-dd", value, LOCALE_USER_DEFAULT);
  return value;
}

// A category without columns composes an empty condition.
void TSharedDataDialog::ComposeFilter() {
  // The source may have changed without the Filter page being entered again, so the page is
  // brought up to date before it is read.
  ResetFilterPageIfSourceChanged();
  filter.clear();
  if (rbFilter->Checked()) {
    CCatalogItem* category = SelectedCategory();
    const std::u16string field = SelectedColumnField(), code = SelectedComparison();
    if (category && !field.empty() && !code.empty()) {
      const int format = groundwork::BaseStrToInt(category->GetPropertyFlag(field.c_str(), 3, nullptr).c_str(), 0);
      filter = CreateFilterString({CFilter{field, code, IsMissingCode(code) ? u"" : FilterValue(format)}});
    }
  }
  // These are the same words SetupFilterPage reads back. With no button checked the mode is
  // "manual".
  dataMode = rbShowAll->Checked() ? u"all" : rbFilter->Checked() ? u"filter" : u"manual";
}

// Stores what ComposeFilter left in filter and dataMode, so that must run first. For a matching
// source attribute, properties must not be null here.
void TSharedDataDialog::WriteFilter() {
  const auto [modeName, filterName] = FilterAttributes(attributeName);
  if (modeName.empty()) return;
  CHtmlElementProperties::SetProperty(*properties, filterName, filter.c_str());
  CHtmlElementProperties::SetProperty(*properties, modeName, dataMode.c_str());
}
