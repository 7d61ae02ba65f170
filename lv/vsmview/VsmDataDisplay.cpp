// The value stream map view: the texts of the shapes' data graphics, the per-category
// default displays and the data display dialog.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataStore.h"
#include "core/vsm/CatalogVsm.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/ManageDataDisplayDialog.h"
#include "lv/viewbase/DataDisplayDefaults.h"
#include "lv/vsmview/VsmView.h"
#include "platform/vcl/Menus.h"

using namespace vcl;

namespace {

// Fills the label and value texts of the data graphics on map shapes and lets one dialog change
// them for the selection or for whole categories. A graphic's tag lists field names; a refresh
// prunes the graphics first, then turns each tag into two parallel columns of lines, read from the
// shape's activity and the catalog. Category defaults are kept in the document's property map: the
// dialog's texts are saved there, then unselected shapes of that category are cleared, filled from
// the defaults and refreshed. The undo snapshot is taken once the dialog is accepted and before
// anything is written.
constexpr const char16_t* kShapeDataType = u"vsmshapedata";
constexpr char16_t kLineFeed = u'\n';

// The fields shown with the unit stored beside them (the field's name and "units").
constexpr std::u16string_view kTimedFields[] = {
    u"nvact", u"vact", u"cycletime", u"changeovertime", u"everypartevery", u"machineruntime", u"inventorytime"};
// The shares stored as fractions and shown as percentages.
constexpr std::u16string_view kShareFields[] = {u"uptimepct", u"defect", u"firstpassyield", u"machineavailabilitypct",
                                                u"operatoravailabilitypct"};

template <std::size_t N>
bool IsOneOf(const std::u16string_view (&names)[N], const std::u16string& name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// The display name of the stored unit in the list of the unit field, or empty when no unit
// is stored or the code is not in the list.
std::u16string UnitName(CCatalogItem& catalog, CVsmActivity& activity, const std::u16string& unitField) {
  const std::u16string stored = activity.GetProperty(unitField.c_str());
  if (stored.empty()) return {};
  // Each list entry pairs a display name with its stored code. The match is on the code, exactly
  // as stored, and the name is what the user sees.
  for (const auto& [name, value] : catalog.GetListValues(unitField.c_str()))
    if (value == stored) return name;
  return {};
}

// The value text of one field, and for a memo the line feeds its extra lines add below
// its label.
std::u16string FieldText(CCatalogItem& catalog, CVsmActivity& activity, const std::u16string& field,
                         std::u16string& padding) {
  std::u16string text = catalog.GetDisplayValue(field.c_str(), activity.GetProperty(field.c_str()).c_str());
  const std::u16string unitField = field == u"distance" ? u"distanceunits" : field + u"units";
  if (field == u"distance" || IsOneOf(kTimedFields, field)) {
    // The unit is appended even when the value text is empty, so the result can be a blank and a
    // unit with no number. That is why the caller tests the display value itself and not this
    // text.
    if (const std::u16string unit = UnitName(catalog, activity, unitField); !unit.empty()) text += u" " + unit;
  } else if (IsOneOf(kShareFields, field)) {
    // A stored 0.85 is shown as 85, with no percent sign added. The empty test keeps a share
    // without a value empty; the fallback of 0 would otherwise turn it into a formatted zero.
    const double share = groundwork::StrToDouble(text.c_str(), groundwork::eUserFormat, 0);
    if (!text.empty()) text = groundwork::DoubleToStr(share * 100, groundwork::eUserFormat);
  } else if (groundwork::BaseStrToInt(catalog.GetPropertyFlag(field.c_str(), PF_CONTROLTYPE, nullptr).c_str(), 0) ==
             CONTROLTYPE_MEMO) {
    // A memo's plain text replaces the display value. Its line feeds are counted so that the label
    // column can grow with it: a text of three lines has two feeds, its label gets two as well,
    // and the next field's label still stands beside its own value.
    text = activity.GetProperty(field.c_str(), CDataItem::paoPlainText);
    const auto breaks = std::count(text.begin(), text.end(), kLineFeed);
    padding.append(static_cast<std::size_t>(breaks), kLineFeed);
  }
  return text;
}

// Frees the dialog on every way out.
struct TDataDisplayRelease {
  void operator()(IDataDisplay* dialog) const { dialog->Release(); }
};

// The dialog's scope bits and the categories they stand for, in the order they are applied.
constexpr std::pair<int, const char16_t*> kScopeCategories[] = {
    {atAllShapes, kVsmDisplayAll}, {atProcessShapes, kVsmDisplayProcess}, {atInventoryShapes, kVsmDisplayInventory}};

// Copies the pointers, which stay owned by the chart, so that a caller walks a fixed list even if
// the selection changes meanwhile.
std::vector<TFlowItem*> SelectionOf(TFlowChart& chart) {
  std::vector<TFlowItem*> items;
  for (int i = 0; i < chart.Selection().GetCount(); ++i) items.push_back(chart.Selection().GetItem(i));
  return items;
}

}  // namespace

// A null shape counts as ntNone and ends in kVsmDisplayAll. That category is the remainder, not a
// union: applying it leaves process and inventory kinds alone, because they map to their own
// categories.
const char16_t* TVsmView::DisplayCategoryOf(const TFlowShape* shape) {
  const int type = shape ? shape->Type() : ntNone;
  if (type == ntVsmProcess) return kVsmDisplayProcess;
  if (type == ntVsmInventory || type == ntVsmSupermarket || type == ntVsmBufferStock || type == ntVsmFifoSequenceFlow)
    return kVsmDisplayInventory;
  return kVsmDisplayAll;
}

// Does nothing without a shape, a document store or a graphic. The leading :: on the inner call is
// needed, since inside the class the plain name would find this member and not the free function.
void TVsmView::PruneDataGraphics(TFlowShape* shape) {
  CDataStore* store = FVsmDocument ? FVsmDocument->GetDataStore() : nullptr;
  if (!shape || !store || shape->DataGraphics().Count() == 0) return;
  // The prune takes records away or fields out of their tags: a change of the shape's bound
  // state that the open notes.
  m_binding->Note(::PruneDataGraphics(*store, shape->DataGraphics()));
}

// Prunes before anything is read, so the loop sees only the tags that remain. The prune also runs
// for a shape without an activity; in that case, or without the catalog, the method then returns
// with the texts unchanged and no repaint.
void TVsmView::RefreshDataGraphics(TFlowShape* shape) {
  PruneDataGraphics(shape);
  auto* activity = shape ? static_cast<CVsmActivity*>(shape->Data) : nullptr;
  CDataStore* store = FVsmDocument ? FVsmDocument->GetDataStore() : nullptr;
  auto* catalog = store ? dynamic_cast<CCatalogVsmActivity*>(store->GetCatalogItemByType(kShapeDataType)) : nullptr;
  if (!activity || !catalog) return;
  TFlowDataGraphics& graphics = shape->DataGraphics();
  for (int i = 0; i < graphics.Count(); ++i) {
    TFlowDataGraphic& entry = graphics.Item(i);
    // The two columns must keep the same number of lines, because a label and its value are
    // matched only by their line. Every feed added to one is therefore added to the other.
    std::u16string labels, values;
    for (const std::u16string& field : SplitDataFields(entry.Tag)) {
      std::u16string padding;
      const std::u16string text = FieldText(*catalog, *activity, field, padding);
      // A field without a display value loses its whole row, label included. The test repeats the
      // lookup because the finished text may hold just a unit.
      if (catalog->GetDisplayValue(field.c_str(), activity->GetProperty(field.c_str()).c_str()).empty()) continue;
      if (!labels.empty()) labels += kLineFeed, values += kLineFeed;
      labels += catalog->GetPropertyFlag(field.c_str(), PF_UINAME, nullptr) + padding;
      values += text;
    }
    // Hidden labels are replaced by a single line feed, not by an empty text; the value column
    // stays as built.
    entry.LabelText = graphics.HideLabel ? std::u16string(1, kLineFeed) : labels;
    entry.ValueText = values;
  }
  fcFlow->Invalidate();
}

void TVsmView::RenameDataGraphicField(TFlowShape* shape, const std::u16string& type, const std::u16string& newName,
                                      const std::u16string& oldName) {
  if (shape) ::RenameDataGraphicField(shape->DataGraphics(), type, newName, oldName);
}

// Adds to the graphics the shape already has and does not fill in their texts. A caller that wants
// only the defaults has to clear first and refresh afterwards, as ApplyCategoryDefaults does.
void TVsmView::ApplyDefaultDisplay(TFlowShape* shape, const std::u16string& category, int position,
                                   const std::u16string& positionName) {
  if (shape && GetDocument())
    AddDefaultDataGraphics(GetDocument()->GetPropertyMap(), shape->DataGraphics(), category, position, positionName);
}

// Changes just the stored default. Shapes already on the map follow when ApplyDisplayToCategory
// runs.
void TVsmView::SaveDefaultDisplay(const std::u16string& category, const std::u16string& positionName,
                                  const std::u16string& value) {
  if (GetDocument()) SaveDefaultDataDisplay(GetDocument()->GetPropertyMap(), category, positionName, value);
}

// The order matters: clearing stops old graphics from mixing with the defaults, and the refresh
// comes last because it needs the tags that the defaults bring. The shape must not be null.
void TVsmView::ApplyCategoryDefaults(TFlowShape* shape) {
  shape->DataGraphics().Clear();
  const char16_t* category = DisplayCategoryOf(shape);
  for (const auto& [placement, side] : kDefaultDisplaySides) ApplyDefaultDisplay(shape, category, placement, side);
  RefreshDataGraphics(shape);
}

void TVsmView::ApplyDisplayToCategory(const std::u16string& category) {
  if (category.empty()) return;
  TFlowItems& nodes = fcFlow->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(nodes.GetItem(i));
    // Selected shapes are skipped, so when the dialog applies to both the selection and a
    // category, the displays just written to the selection are not replaced by the defaults. The
    // category is compared by its characters, not by pointer.
    if (shape && !shape->GetSelected() && DisplayCategoryOf(shape) == category) ApplyCategoryDefaults(shape);
  }
}

void TVsmView::OnManageDataDisplayClick(TObject* sender) {
  // The sender's type decides the origin: a menu item means the menu, and anything else, null
  // included, means the pane.
  ManageDataDisplay(dynamic_cast<TMenuItem*>(sender) ? EDisplayOrigin::kMenu : EDisplayOrigin::kPane);
}

void TVsmView::ManageDataDisplay(EDisplayOrigin origin) {
  std::unique_ptr<IDataDisplay, TDataDisplayRelease> dialog(new TManageDataDisplayDialog(
      Application, ddkValueStreamMap, FVsmDocument ? FVsmDocument->GetDataStore() : nullptr));
  std::map<std::u16string, std::u16string> defaults;
  GetDataDisplayDefaults(defaults);
  dialog->SetDefaults(defaults);
  // Null when nothing is selected or the selected item is not a shape, such as a connector. The
  // dialog then gets a stand-by shape type and no entry for selected shapes.
  auto* shape = dynamic_cast<TFlowShape*>(fcFlow->SelectedItem());
  dialog->SetSelection(shape, SelectionOf(*fcFlow));
  dialog->SetShapeType(shape ? shape->Type() : ntVsmSupplierOrCustomer);
  if (shape) dialog->AddDefaultType(LoadLvString(IDS_VSM_DD_SELECTED), ddtSelectedShapes);
  dialog->AddDefaultType(LoadLvString(IDS_VSM_DD_PROCESS), ddtVsmProcess);
  dialog->AddDefaultType(LoadLvString(IDS_VSM_DD_INVENTORY), ddtVsmInventory);
  dialog->AddDefaultType(LoadLvString(IDS_VSM_DD_ALL_OTHER), ddtVsmAll);
  dialog->AddDefaultType(LoadLvString(IDS_VSM_DD_TASK_PANE), ddtTaskPane);
  const bool fromMenu = origin == EDisplayOrigin::kMenu;
  // The selected shape's graphics are loaded only for a call from the menu. The pane starts at its
  // own entry even while a shape is selected, and the menu without a shape starts at the entry for
  // all other shapes.
  if (shape && fromMenu) {
    dialog->SelectDefaultType(ddtSelectedShapes);
    ReadDataGraphicsIntoDialog(dialog.get(), &shape->DataGraphics());
  } else {
    dialog->SelectDefaultType(fromMenu ? ddtVsmAll : ddtTaskPane);
  }
  if (!dialog->Execute()) return;
  // Taken after the dialog is accepted and before the first write, so a cancelled dialog leaves no
  // undo step and undo returns to the state before all scopes were applied.
  PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
  ApplyDialogDisplay(*dialog);
  RefreshPanWindow();
}

void TVsmView::ApplyDialogDisplay(IDataDisplay& dialog) {
  // The scopes are independent bits, so one run can write the selection and several categories.
  const int scopes = dialog.GetApplyTargets();
  if (scopes & atSelectedShapes) {
    auto write = [this, &dialog](TFlowItem* item) {
      auto* shape = dynamic_cast<TFlowShape*>(item);
      if (!shape) return;
      WriteDataGraphicsFromDialog(&dialog, &shape->DataGraphics());
      RefreshDataGraphics(shape);
    };
    for (TFlowItem* item : SelectionOf(*fcFlow)) {
      // A group has no display written to itself; its direct members are written instead, and the
      // lambda passes over those that are not shapes.
      auto* group = dynamic_cast<TFlowGroup*>(item);
      if (!group) {
        write(item);
        continue;
      }
      TFlowItems& members = group->Members();
      for (int i = 0; i < members.GetCount(); ++i) write(members.GetItem(i));
    }
  }
  for (const auto& [bit, category] : kScopeCategories) {
    if (!(scopes & bit)) continue;
    // All sides are saved before the category is applied, because applying reads the defaults back
    // from the property map. Applying inside this loop would give shapes the old text for the
    // sides not yet saved.
    for (const auto& [placement, side] : kDefaultDisplaySides)
      SaveDefaultDisplay(category, side, GetDataGraphicsDefaultText(&dialog, placement));
    ApplyDisplayToCategory(category);
  }
}
