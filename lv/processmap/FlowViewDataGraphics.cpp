// The process-map view: the texts of the shapes' data graphics, the document's default
// data display, and the refresh of the shapes when activities and variables change.
#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogActivity.h"
#include "core/processmap/FlowActivity.h"
#include "core/processmap/ProcessVariables.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/processmap/ProcessDataPanes.h"
#include "lv/viewbase/DataDisplayDefaults.h"
#include "lv/viewbase/Datagraphicsutil.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/vcl/Classes.h"

namespace {

// The map's activity with the GUID (not the null GUID): the store's index answers when it
// holds one of this map's (a paste adds many variables, each asking), else the map's own
// activities are walked.
CFlowActivity* FindMapActivity(CFlowDocument& document, const GUID& guid) {
  if (CDataStore* store = document.GetDataStore())
    if (auto* indexed = dynamic_cast<CFlowActivity*>(store->FindDataItemOfType(guid, u"activity"));
        indexed && indexed->GetDocument() == &document)
      return indexed;
  return document.GetActivities()->Find([&guid](CFlowActivity* a) { return a->GetGUID() == guid; });
}

// The GUID of the activity the variable is attached to, as its "activity" field names it
// (the field of an input or an output is its activity's GUID, read without its text).
GUID ActivityOf(CDataItem& variable, int controlType) {
  if (auto* input = dynamic_cast<CProcessInput*>(&variable)) return input->GetActivityGUID();
  if (auto* output = dynamic_cast<CProcessOutput*>(&variable)) return output->GetActivityGUID();
  return groundwork::StringToGUID(
      variable.GetPropertyOfControlType(u"activity", controlType, CDataItem::paoListValue).c_str());
}

// The activity's shares, shown as percentages.
const std::unordered_set<std::u16string> kPercentFields = {
    u"vapct", u"bvapct", u"nvapct", u"defect", u"rework", u"scrap", u"yieldthroughput", u"yieldtraditional"};

// Flag numbers for GetPropertyFlag, with which FieldOf reads a field's display name and its
// control type.
constexpr int kUIName = 2;
constexpr int kControlType = 4;
constexpr char16_t kLineFeed = u'\n';

// The default data display's kinds.
constexpr const char16_t* kDisplayKinds[] = {u"All", u"Decision", u"Process"};

// The variables in the order of their activities' GUIDs.
bool ByActivity(const TDataTextIndex::TVariable& a, const TDataTextIndex::TVariable& b) { return a.first < b.first; }

// n lines of a memo value add n - 1 line feeds.
void AddExtraLines(std::u16string& extra, std::u16string_view text) {
  // The value a, b, c on three lines holds two line feeds, so two are added. They pad the label
  // column, where the field's name takes a single line.
  extra.append(static_cast<size_t>(std::count(text.begin(), text.end(), kLineFeed)), kLineFeed);
}

// The graphic takes the texts made where they differ from its own: a shape read as it was
// stored takes no new strings.
void ShowTexts(TFlowDataGraphic& entry, const TDataTextIndex::TScratch& made) {
  if (entry.LabelText != made.label) entry.LabelText = made.label;
  if (entry.ValueText != made.value) entry.ValueText = made.value;
}

// The "X name" or "Y name" line of a variable, as the label column shows it.
void AddVariableName(std::u16string& label, std::u16string& value, const TFlowDataGraphics& graphics,
                     const TFlowDataGraphic& entry, const std::u16string& name, size_t fieldCount) {
  // With labels shown, an input named Temp adds "X Temp" and a line feed to the label and a bare
  // line feed to the value, so both columns move down one line. With labels hidden the name gets
  // no line feed here, because the value rows supply them: the name then stands beside the first
  // value. When the name is the sole field there are no such rows, hence the line feed of its own.
  if (!graphics.HideLabel) label += entry.Key == u"xvariable" ? u"X " : u"Y ";
  label += name;
  if (fieldCount == 1 && entry.Tag == u"name" && graphics.HideLabel) label += kLineFeed;
  if (!graphics.HideLabel) {
    label += kLineFeed;
    value += kLineFeed;
  }
}

}  // namespace

// The names returned are also the keys under which the default displays are stored and compared,
// so they must match kDisplayKinds. "All" is what a shape that is neither rectangle nor diamond
// gets, and a null shape too.
std::u16string DataDisplayKind(const TFlowShape* shape) {
  if (shape && shape->Type() == ntRectangle) return u"Process";
  if (shape && shape->Type() == ntDiamond) return u"Decision";
  return u"All";
}

// Reads a field's catalog settings on first use and answers from the cache after that. Callers
// keep the reference while they ask for further fields, as UpdateVariableTexts does with the name
// field, so the container must not move its elements when it grows.
TDataTextIndex::TField& TDataTextIndex::FieldOf(CCatalogItem& catalog, const std::u16string& field) const {
  auto& ofCatalog = fields[&catalog];
  const auto [found, added] = ofCatalog.try_emplace(field);
  if (added) {
    TField& read = found->second;
    // As the data item reads it for its own catalog (the catalog of its type: the one the
    // texts read).
    read.controlType = CDataItem::ControlTypeOf(&catalog, field.c_str());
    read.memo = groundwork::BaseStrToInt(catalog.GetPropertyFlag(field.c_str(), kControlType, nullptr).c_str(), 0) ==
                CONTROLTYPE_MEMO;
    read.uiName = catalog.GetPropertyFlag(field.c_str(), kUIName, nullptr);
    read.percent.share = kPercentFields.contains(field);
  }
  return found->second;
}

// Display texts are cached per field and raw value, so a value that many shapes share is converted
// once. The callers hold the result as a reference or a view into the cache, which is valid only
// as long as the index is.
const std::u16string& TDataTextIndex::Shown(CCatalogItem& catalog, TField& read, const std::u16string& field,
                                            const std::u16string& value) {
  const auto [found, added] = read.shown.try_emplace(value);
  if (added) found->second = catalog.GetDisplayValue(field.c_str(), value.c_str());
  return found->second;
}

// With an activity given, the index holds that activity's variables; with null, those of all
// activities. When there is no document or store the index comes back without catalogs, and
// UpdateDataGraphicTexts takes that as having no index.
TDataTextIndex TFlowView::IndexVariables(const GUID* activity) {
  TDataTextIndex index;
  CDataStore* store = FFlowDocument ? FFlowDocument->GetDataStore() : nullptr;
  if (!store) return index;
  index.catalogs.emplace(*store);
  for (std::size_t kind = 0; kind < TDataTextIndex::kVariableTypes.size(); ++kind) {
    const std::u16string type(TDataTextIndex::kVariableTypes[kind]);
    // The variables of a type share its catalog: the field's control type is read once.
    CCatalogItem* catalog = index.catalogs->CatalogOf(type);
    const int controlType = CDataItem::ControlTypeOf(catalog, u"activity");
    const std::vector<CDataItem*> items = store->GetDataItemsOfType(type.c_str());
    auto& byActivity = index.variables[kind];
    if (!activity) byActivity.reserve(items.size());
    for (CDataItem* item : items) {
      const GUID of = ActivityOf(*item, controlType);
      if (!activity || of == *activity) byActivity.emplace_back(of, item);
    }
    // VariablesOf searches by halves and needs this order. The sort is stable so that the
    // variables of one activity stay in the store's order, which is the order their lines have in
    // the text.
    std::stable_sort(byActivity.begin(), byActivity.end(), ByActivity);
    m_variablesIndexed += static_cast<int>(byActivity.size());
  }
  return index;
}

// The probe carries a null variable because ByActivity compares the GUIDs alone. An unknown type
// gives an empty span. The span points into the index and must not outlive it.
std::span<const TDataTextIndex::TVariable> TDataTextIndex::VariablesOf(std::u16string_view type,
                                                                       const GUID& activity) const {
  const auto kind = std::find(kVariableTypes.begin(), kVariableTypes.end(), type);
  if (kind == kVariableTypes.end()) return {};
  const auto& byActivity = variables[static_cast<std::size_t>(kind - kVariableTypes.begin())];
  const auto [first, last] =
      std::equal_range(byActivity.begin(), byActivity.end(), TVariable{activity, nullptr}, ByActivity);
  return {first, last};
}

// Changes nothing and returns nothing: it asks for the memory that a text update of this shape
// would read, namely the strings of its graphics and the records of its activity's variables in
// m_bindIndex.
void TFlowView::FetchDataTexts(TFlowShape& shape, const CFlowActivity* activity) const {
  const TFlowDataGraphics& graphics = shape.DataGraphics();
  for (int i = 0; i < graphics.Count(); ++i) {
    const TFlowDataGraphic& entry = graphics.Item(i);
    for (const std::u16string* text : {&entry.Key, &entry.Tag, &entry.LabelText, &entry.ValueText})
      PrefetchBytes(text->data(), text->size() * sizeof(char16_t));
  }
  if (!activity || graphics.Count() == 0) return;
  // An input's and an output's texts mostly lie in their records.
  constexpr std::array<std::size_t, 2> kRecordSizes = {sizeof(CProcessInput), sizeof(CProcessOutput)};
  // The same number picks the type here and the record size below, so kVariableTypes and
  // kRecordSizes must keep the same order and length.
  for (std::size_t kind = 0; kind < TDataTextIndex::kVariableTypes.size(); ++kind)
    for (const auto& [of, variable] :
         m_bindIndex.VariablesOf(TDataTextIndex::kVariableTypes[kind], activity->GetGUID()))
      PrefetchBytes(variable, kRecordSizes[kind]);
}

void TFlowView::PruneDataGraphics(TFlowShape* shape) {
  CDataStore* store = FFlowDocument ? FFlowDocument->GetDataStore() : nullptr;
  if (shape && shape->Data && store) m_binding->Note(::PruneDataGraphics(*store, shape->DataGraphics()));
}

// Makes the texts of a shape's data graphics anew from its activity and that activity's variables.
// A caller with many shapes passes one index for all of them, so the store's variables are
// gathered once; without one, a small index is built for this shape. A shape with no activity is
// left as it is.
void TFlowView::UpdateDataGraphicTexts(TFlowShape* shape, const TDataTextIndex* index) {
  auto* activity = shape ? static_cast<CFlowActivity*>(shape->Data) : nullptr;
  CDataStore* store = FFlowDocument ? FFlowDocument->GetDataStore() : nullptr;
  if (!activity || !store) return;
  TFlowDataGraphics& graphics = shape->DataGraphics();
  if (graphics.Count() > 0) {
    // Declared outside the test below because index may point to it until the loop is done.
    TDataTextIndex own;
    // Alone, the shape needs only the variables of its own activity.
    if (!index || !index->catalogs) {
      const GUID of = activity->GetGUID();
      own = IndexVariables(&of), index = &own;
    }
    // What the prune and the texts change in the graphics themselves is noted (the binding's
    // rule): the texts alone are not stored.
    m_binding->Note(::PruneDataGraphics(*index->catalogs, graphics));
    for (int i = 0; i < graphics.Count(); ++i) {
      TFlowDataGraphic& entry = graphics.Item(i);
      // These two keys list the attached variables, while any other key is read as fields of the
      // activity. Just the variable branch reports to the binding, as it can switch on
      // ShowIfEmpty, which is more than a text.
      if (entry.Key == u"xvariable" || entry.Key == u"yvariable")
        m_binding->Note(UpdateVariableTexts(graphics, entry, activity, *index));
      else
        UpdateActivityTexts(graphics, entry, activity, *index);
    }
  }
  // Reached with no graphics as well, so a shape that has none left is drawn again too.
  fcFlow->Invalidate();
}

// Builds two columns that line up by line feeds. Take an input Temp with the fields name and
// target, target being titled Target and holding 20. The label becomes "X Temp", line feed, "
// Target", line feed; the value becomes line feed, "20", line feed. After the last line feed is
// dropped from both, 20 stands beside Target. Returns kChanged only when ShowIfEmpty was switched
// on.
EShapeChange TFlowView::UpdateVariableTexts(TFlowDataGraphics& graphics, TFlowDataGraphic& entry,
                                            CFlowActivity* activity, const TDataTextIndex& index) {
  CCatalogItem* catalog = index.catalogs->CatalogOf(entry.Key);
  if (!catalog) return EShapeChange::kNone;
  EShapeChange change = EShapeChange::kNone;
  const std::vector<std::u16string>& fields = index.catalogs->FieldsOf(entry.Tag);
  // Decides how variables without values appear. If the name is among the fields, every attached
  // variable gets its name line, values or not. If it isn't, the name still heads the rows, but a
  // variable whose fields are all empty is left out.
  const bool showName = std::find(fields.begin(), fields.end(), u"name") != fields.end();
  // These buffers belong to the index and are used again for each entry and shape to save
  // allocations. Whoever takes them has to clear them first, and two text updates must not use one
  // index at the same time.
  TDataTextIndex::TScratch& made = index.scratch;
  made.label.clear(), made.value.clear(), made.extra.clear();
  const std::span<const TDataTextIndex::TVariable> attached = index.VariablesOf(entry.Key, activity->GetGUID());
  const std::u16string nameField = u"name";
  TDataTextIndex::TField& nameRead = index.FieldOf(*catalog, nameField);
  for (const auto& [of, variable] : attached) {
    const std::u16string& name = TDataTextIndex::Shown(
        *catalog, nameRead, nameField, variable->GetPropertyOfControlType(u"name", nameRead.controlType));
    made.rows.clear(), made.values.clear(), made.blank.clear();
    if (showName) {
      AddVariableName(made.label, made.value, graphics, entry, name, fields.size());
      // Compared before it is set, so making the texts again for an unchanged shape reports no
      // change.
      if (!entry.ShowIfEmpty) change = EShapeChange::kChanged;
      entry.ShowIfEmpty = true;
    }
    for (const std::u16string& field : fields) {
      if (field == u"name") continue;
      TDataTextIndex::TField& read = index.FieldOf(*catalog, field);
      std::u16string_view text = TDataTextIndex::Shown(
          *catalog, read, field, variable->GetPropertyOfControlType(field.c_str(), read.controlType));
      // A memo is shown as plain text, not as its display value. made.text owns that string and
      // the view points into it, so it must stay untouched until the row is added.
      if (read.memo) {
        made.text = variable->GetPropertyOfControlType(field.c_str(), read.controlType, CDataItem::paoPlainText);
        text = made.text;
        AddExtraLines(made.extra, text);
      }
      if (text.empty()) continue;
      made.rows.append(u"   ").append(read.uiName) += kLineFeed;
      made.values.append(text) += kLineFeed;
      made.blank += kLineFeed;
      // Pads the label below a memo: three lines of value add three line feeds to the values, and
      // the field's name with its own line feed plus two extra ones make three here. The next
      // field then starts level in both columns.
      if (read.memo) made.rows += made.extra, made.extra.clear();
    }
    // No field had a value. If the name is among the fields, its line has already been added
    // above.
    if (made.rows.empty()) continue;
    if (!showName) AddVariableName(made.label, made.value, graphics, entry, name, fields.size());
    made.label += graphics.HideLabel ? made.blank : made.rows;
    made.value += made.values;
  }
  if (made.label == entry.LabelText && made.value == entry.ValueText) return change;
  // The last line feed goes from both columns or from neither, so they keep the same number of
  // lines.
  if (!made.label.empty() && !made.value.empty() && made.label.back() == kLineFeed && made.value.back() == kLineFeed)
    made.label.pop_back(), made.value.pop_back();
  ShowTexts(entry, made);
  return change;
}

// Joins the activity's non-empty fields into one label and one value text. Unlike in
// UpdateVariableTexts, the line feed goes before each row but the first, so there is none to drop
// at the end.
void TFlowView::UpdateActivityTexts(TFlowDataGraphics& graphics, TFlowDataGraphic& entry, CFlowActivity* activity,
                                    const TDataTextIndex& index) {
  auto* catalog = dynamic_cast<CCatalogActivity*>(index.catalogs->CatalogOf(u"activity"));
  if (!catalog) return;
  static const std::u16string kCycleTime = u"cycletime";
  TDataTextIndex::TScratch& made = index.scratch;
  made.label.clear(), made.value.clear(), made.extra.clear();
  int separators = 0;
  for (const std::u16string& field : index.catalogs->FieldsOf(entry.Tag)) {
    // A pointer and not a reference, because the units case below turns it to the cycle time's
    // field to take that field's name for the label.
    TDataTextIndex::TField* read = &index.FieldOf(*catalog, field);
    std::u16string_view text = TDataTextIndex::Shown(
        *catalog, *read, field, activity->GetPropertyOfControlType(field.c_str(), read->controlType));
    bool memo = false;
    // Filled inside the condition for the units below. With a cycle time of 12 and units shown as
    // min, the row reads "12 min" under the cycle time's name. With no cycle time the condition
    // fails and the units stand alone under their own name.
    std::u16string cycle;
    if (!text.empty() && read->percent.share) {
      // Shares are stored as fractions: 0.25 is shown as 25. The result is kept by its text, so
      // equal shares are converted once. The key is a string of its own because the text is a
      // view, and a view need not end in the null character that StrToDouble's argument needs.
      const auto [percent, added] = read->percent.shown.try_emplace(std::u16string(text));
      if (added) {
        const double share = groundwork::StrToDouble(percent->first.c_str(), groundwork::eUserFormat, 0);
        percent->second = groundwork::DoubleToStr(share * 100, groundwork::eUserFormat);
      }
      text = percent->second;
    } else if (field == u"units" && !(cycle = activity->GetPropertyOfControlType(
                                          u"cycletime", index.FieldOf(*catalog, kCycleTime).controlType))
                                         .empty()) {
      // The units' display text is the one read above, under the cycle time's name.
      made.text.assign(cycle).append(u" ").append(text);
      text = made.text;
      read = &index.FieldOf(*catalog, kCycleTime);
    } else if ((memo = read->memo)) {
      made.text = activity->GetPropertyOfControlType(field.c_str(), read->controlType, CDataItem::paoPlainText);
      text = made.text;
      AddExtraLines(made.extra, text);
    }
    if (text.empty()) continue;
    if (!made.label.empty()) made.label += kLineFeed, made.value += kLineFeed, ++separators;
    made.label += read->uiName;
    made.value += text;
    if (memo) made.label += made.extra, made.extra.clear();
  }
  // The names collected above are replaced by a space and the line feeds between rows: three
  // one-line fields leave one space and two line feeds beside their three values.
  if (graphics.HideLabel) made.label.assign(u" ").append(static_cast<size_t>(separators), kLineFeed);
  ShowTexts(entry, made);
}

// Gives the stored default display to the shapes of one kind. The defaults must be saved through
// SetDefaultDataDisplay before this runs, since the new graphics are made from the document's
// property map. Selected shapes are passed over; the dialog handles them by
// ApplyDataDisplayToSelection.
void TFlowView::ApplyDefaultDataDisplay(const std::u16string& kind) {
  if (kind.empty()) return;
  const TDataTextIndex index = IndexVariables();
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(nodes.GetItem(i));
    if (!shape || shape->GetSelected() || DataDisplayKind(shape) != kind) continue;
    AddNewShapeDataGraphics(shape);
    UpdateDataGraphicTexts(shape, &index);
  }
}

void TFlowView::AddNewShapeDataGraphics(TFlowShape* shape) {
  // The defaults replace what the shape had, and without this clearing they would be added to it.
  // No texts are made here: ApplyDefaultDataDisplay calls UpdateDataGraphicTexts right after.
  shape->DataGraphics().Clear();
  const std::u16string kind = DataDisplayKind(shape);
  for (const auto& [placement, side] : kDefaultDisplaySides) AddDefaultDataGraphics(shape, kind, placement, side);
}

void TFlowView::SetDefaultDataDisplay(const std::u16string& kind, const std::u16string& side,
                                      const std::u16string& value) {
  SaveDefaultDataDisplay(GetDocument() ? GetDocument()->GetPropertyMap() : nullptr, kind, side, value);
}

void TFlowView::ReadDefaultDataDisplay(std::map<std::u16string, std::u16string>& defaults) {
  ::ReadDefaultDataDisplay(GetDocument() ? GetDocument()->GetPropertyMap() : nullptr, kDisplayKinds, defaults);
}

void TFlowView::AddDefaultDataGraphics(TFlowShape* shape, const std::u16string& kind, int placement,
                                       const std::u16string& side) {
  if (shape)
    ::AddDefaultDataGraphics(GetDocument() ? GetDocument()->GetPropertyMap() : nullptr, shape->DataGraphics(), kind,
                             placement, side);
}

void TFlowView::ReplaceDataGraphicField(TFlowShape* shape, const std::u16string& category,
                                        const std::u16string& newName, const std::u16string& oldName) {
  if (shape) ::RenameDataGraphicField(shape->DataGraphics(), category, newName, oldName);
}

void TFlowView::OnShowDataLabelsClick(vcl::TObject*) {
  auto* current = dynamic_cast<TFlowShape*>(fcFlow->GetSelectedNode());
  if (!current) return;
  // The current shape alone decides, and the whole selection follows it instead of each shape
  // flipping its own flag. If the current shape shows its labels and another one hides them, both
  // end up hidden.
  const bool hide = !current->DataGraphics().HideLabel;
  const TDataTextIndex index = IndexVariables();
  TFlowItems& selection = fcFlow->Selection();
  for (int i = 0; i < selection.GetCount(); ++i)
    if (auto* shape = dynamic_cast<TFlowShape*>(selection.GetItem(i))) {
      shape->DataGraphics().HideLabel = hide;
      UpdateDataGraphicTexts(shape, &index);
    }
  fcFlow->Invalidate();
}

void TFlowView::UpdateAllDataGraphicTexts() {
  const TDataTextIndex index = IndexVariables();
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i)
    if (auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i))) UpdateDataGraphicTexts(shape, &index);
}

// Hears of items entering and leaving the store; data is the item itself. The observer is attached
// on adding and detached on removal, and this pairing is what lets the other OnSubjectNotify hear
// of later changes to the item.
void TFlowView::OnSubjectNotify(CDataItems*, int hint, std::intptr_t data) {
  auto* item = reinterpret_cast<CDataItem*>(data);
  if (!item || !FFlowDocument) return;
  const std::u16string type = item->GetItemType() ? item->GetItemType() : u"";
  if (type != u"xvariable" && type != u"yvariable" && type != u"activity") return;
  if (hint == kHintAdded) item->Attach(FDataItemObserver.get());
  if (hint == kHintRemoved) item->Detach(FDataItemObserver.get());
  const GUID guid = groundwork::StringToGUID(item->GetProperty(u"activity", CDataItem::paoListValue).c_str());
  // A variable attached to no activity shows in no shape, so there is nothing to make again.
  if (guid == GUID_NULL) return;
  CFlowActivity* activity = FindMapActivity(*FFlowDocument, guid);
  if (!activity) return;
  if (auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().FindByData(activity))) UpdateDataGraphicTexts(shape);
}

void TFlowView::OnSubjectNotify(CDataItem* item, int hint, std::intptr_t data) {
  if (!item || !FFlowDocument) return;
  const std::u16string type = item->GetItemType() ? item->GetItemType() : u"";
  if (type == u"xvariable" || type == u"yvariable") {
    // A variable shows in the shape of its activity alone. One that changes its activity
    // leaves another shape, and a notice that names no field may have done so: every
    // shape is made again.
    const auto* key = hint == kNotifyChanged ? reinterpret_cast<const char16_t*>(data) : nullptr;
    // The data is read as a field name under kNotifyChanged alone. With any other hint the key is
    // null, and all shapes are made again.
    if (!key || std::u16string_view(key) == u"activity") return UpdateAllDataGraphicTexts();
    UpdateShapeOfVariable(*item);
  } else if (auto* activity = dynamic_cast<CFlowActivity*>(item)) {
    auto* shape = dynamic_cast<TFlowShape*>(fcFlow->Items().FindByData(activity));
    if (!shape) return;
    // The shape is brought in line with the activity first, and its data graphics are then made
    // from the same activity.
    UpdateShapeFromActivity(shape, activity);
    UpdateDataGraphicTexts(shape);
    // The Process Data pane on show lists the activity's values as they are now: its Name
    // field must not write a name given on the canvas back over it.
    ITaskPaneService* panes = TaskPanes();
    if (panes && panes->GetActivePane() == FProcessDataPane.get()) FProcessDataPane->ShowDataItem(activity, u"", true);
  }
}

// The caller has checked FFlowDocument, which is used here without a test. The index is limited to
// the one activity, so a change of a single variable doesn't sort those of the whole map.
void TFlowView::UpdateShapeOfVariable(CDataItem& variable) {
  const std::u16string of = variable.GetProperty(u"activity", CDataItem::paoListValue);
  const GUID guid = groundwork::StringToGUID(of.c_str());
  CFlowActivity* activity = guid == GUID_NULL ? nullptr : FindMapActivity(*FFlowDocument, guid);
  auto* shape = activity ? dynamic_cast<TFlowShape*>(fcFlow->Items().FindByData(activity)) : nullptr;
  if (!shape) return;
  const TDataTextIndex index = IndexVariables(&guid);
  UpdateDataGraphicTexts(shape, &index);
}

void TFlowView::OnGlobalDataNotify(int hint, const char16_t*) {
  if (hint != kPropertyChangedHint || !FFlowDocument) return;
  ShowShownPaneAgain();
  // Built once for the whole loop; left to itself, UpdateDataGraphicTexts would go through the
  // store's variables again for every shape with graphics.
  const TDataTextIndex index = IndexVariables();
  CFlowActivities* activities = FFlowDocument->GetActivities();
  TFlowItems& items = fcFlow->Items();
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i));
    if (!shape) continue;
    // The activity is found by the shape's ID, while UpdateDataGraphicTexts works from its Data
    // pointer. A shape whose ID matches no activity therefore skips the pruning but still has its
    // texts made if it has Data.
    const GUID guid = groundwork::StringToGUID(shape->ID.c_str());
    CFlowActivity* activity = activities->Find([&guid](CFlowActivity* a) { return a->GetGUID() == guid; });
    if (activity) PruneShapeProperties(shape, activity);
    UpdateDataGraphicTexts(shape, &index);
  }
}
