// The diagram document binding's steps that live out of line: the commit of an open edit,
// the settling of a gesture's step and the undo of a move, and the catalog step (an
// activity's catalog values and the properties of its shape).

#include "lv/viewbase/DiagramDocumentBinding.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lv/diagram/FlowDataGraphics.h"
#include "lv/diagram/FlowNode.h"
#include "lv/viewbase/BaseView.h"
#include "platform/base/Utf.h"

bool CDiagramDocumentBinding::CommitOpenEdit(ECommitEdits commit) {
  if (!m_chart.IsEditing()) return false;
  if (commit == ECommitEdits::kEndEditing) {
    m_chart.EndEdit();
    return false;
  }
  // The diagram before the edit, recorded once the write changed the node.
  return WriteOpenEdit(m_chart, [this]() -> std::function<void()> {
    if (!MayRecord()) return nullptr;
    SettleGesture();
    std::string before = DiagramXml();
    NoteBeforeChange(before);
    return [this, before = std::move(before)] {
      m_undo.Add(new CSimpleUndoRedo(CSimpleUndoRedo::urtSnapshot, kSnapshotTag, before.c_str()));
    };
  });
}

void CDiagramDocumentBinding::SettleGesture() {
  CSimpleUndoRedo* gesture = std::exchange(m_gesture, nullptr);
  const std::unique_ptr<TChartGeometry> geometry = std::move(m_gestureGeometry);
  // Every step this binding records settles the gesture first: while its snapshot is the
  // newest step, nothing was recorded after it.
  if (!gesture || !geometry || m_undo.NextUndo() != gesture || !DiagramShortcuts()) return;
  const std::optional<std::string> moved = geometry->MovedSince();
  // A step of what moved from the start holds what moved, nothing when nothing did.
  if (gesture->GetType() == CSimpleUndoRedo::urtMoved) {
    gesture->SetTag(kSnapshotTag);
    if (moved) gesture->SetState(moved->c_str());
    return;
  }
  // A gesture that changed nothing keeps its snapshot, as a step of a change the record
  // cannot tell would.
  if (!moved || moved->empty()) return;
  gesture->SetType(CSimpleUndoRedo::urtMoved);
  gesture->SetState(moved->c_str());
}

bool CDiagramDocumentBinding::RestoreMoved(CSimpleUndoRedo& step) {
  const std::optional<std::string> now = SwapMovedGeometry(m_chart, step.GetState());
  if (!now) return false;
  step.SetState(now->c_str());
  // The shapes' bound state is as it was: a move changes no activity.
  m_chart.Invalidate();
  return true;
}

namespace {

// What the open may change in a shape besides its parse (the binding pass's copy of its
// activity, the view's checks of its hyperlink and data graphics), folded into one number:
// the identity, comments, hyperlink, markers, properties and data graphics.
std::size_t BoundStateOf(TFlowShape& shape) {
  std::size_t state = 0;
  const auto mix = [&state](std::size_t value) {
    state ^= value + 0x9e3779b97f4a7c15ULL + (state << 6) + (state >> 2);
  };
  const std::hash<std::u16string_view> text16;
  const std::hash<std::string_view> text8;
  mix(text16(shape.ID));
  mix(text16(shape.Comments()));
  mix(text16(shape.Hyperlink().Label()));
  mix(text16(shape.Hyperlink().HRef()));
  for (int slot = 0; slot < kNodeMarkerSlots; ++slot) mix(static_cast<std::size_t>(shape.GetMarkerIndex(slot)));
  for (const auto& [name, value] : shape.Properties()) {
    mix(text8(name));
    mix(text8(value));
  }
  const TFlowDataGraphics& graphics = shape.DataGraphics();
  mix(graphics.Visible);
  mix(static_cast<std::size_t>(graphics.Offset));
  mix(graphics.HideLabel);
  for (int i = 0; i < graphics.Count(); ++i) {
    const TFlowDataGraphic& record = graphics.Item(i);
    mix(text16(record.Key));
    mix(text16(record.Tag));
    mix(static_cast<std::size_t>(record.Placement));
    mix(record.ShowIfEmpty);
  }
  return state;
}

// The bound states of the items in order (an item that is no shape counts 0) and their
// count, folded into one number without a list: each step of the fold is one-to-one (an
// odd multiplier, then an exclusive or), so that a change of any one shape's number always
// changes the fold.
std::pair<std::size_t, int> BoundStatesOf(TFlowItems& items) {
  std::size_t states = 0;
  for (int i = 0; i < items.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i));
    states = states * 0x100000001b3ULL ^ (shape ? BoundStateOf(*shape) : 0);
  }
  return {states, items.GetCount()};
}

// The text read with the chart's counter of ids in place of its own: a read raises a
// counter stored below the document's ids to the highest of them, so that the counter is
// what our own writer writes otherwise.
std::string WithNextID(std::string text, int next) {
  const std::size_t root = text.find("<Diagram");
  const std::size_t end = text.find('>', root);
  const std::string_view attribute = " NextID=\"";
  const std::size_t at = end == std::string::npos ? end : text.find(attribute, root);
  if (at == std::string::npos || at > end) return text;
  const std::size_t value = at + attribute.size();
  const std::size_t close = text.find('"', value);
  if (close == std::string::npos || close > end) return text;
  text.replace(value, close - value, std::to_string(next));
  return text;
}

// The diagram text read into a chart of no view and written out again; empty when it does
// not parse.
std::string WrittenOut(std::string_view text, int next) {
  TFlowChart scratch(nullptr);
  if (!scratch.Items().LoadFromXml(text, /*paste=*/false)) return {};
  // The counter as the view's chart had it after its open.
  scratch.Items().NextID = next;
  std::string xml;
  scratch.Items().SaveToXml(xml, /*reset=*/false);
  return xml;
}

}  // namespace

void CDiagramDocumentBinding::Load() {
  CDataStorage* storage = m_hooks.storage ? m_hooks.storage() : nullptr;
  if (!HoldsDiagram(storage)) return;
  std::string source = storage->GetUTF8();
  std::pair<std::size_t, int> parsed;
  const bool loaded = Quiet(EBindDirection::kFromActivities, [&] {
    if (!LoadXml(source)) return false;
    if (OpenChangesOnlyBoundState()) parsed = BoundStatesOf(m_chart.Items());
    return true;
  });
  if (!loaded) {
    m_load = EDiagramLoad::kDamaged;
    m_chart.SetReadOnly(true);
    if (m_hooks.tellDamaged) m_hooks.tellDamaged();
    return;
  }
  Bind(EBindDirection::kFromActivities);
  m_sourceWrittenOut.clear();
  m_sourceLookedAt = false;
  m_openedNextID = m_chart.Items().NextID;
  if (OpenChangesOnlyBoundState() && BoundStatesOf(m_chart.Items()) == parsed) {
    m_openedAs = EOpened::kSource;
    m_opened = WithNextID(std::move(source), m_chart.Items().NextID);
  } else {
    m_openedAs = EOpened::kWritten;
    m_opened = DiagramXml();
  }
}

void CDiagramDocumentBinding::Store() {
  if (m_load == EDiagramLoad::kDamaged) return;
  CDataStorage* storage = m_hooks.storage ? m_hooks.storage() : nullptr;
  if (!storage) return;
  if (!HoldsDiagram(storage) && m_chart.Items().GetCount() == 0) return;
  std::string xml = DiagramXml();
  if (IsAsOpened(xml)) return;
  m_openedAs = EOpened::kNone;
  m_opened.clear();
  m_opened.shrink_to_fit();
  m_sourceWrittenOut.clear();
  m_sourceWrittenOut.shrink_to_fit();
  storage->SetUTF8(xml.c_str());
}

bool CDiagramDocumentBinding::IsAsOpened(const std::string& xml) {
  switch (m_openedAs) {
    case EOpened::kNone: return false;
    case EOpened::kWritten: return xml == m_opened;
    case EOpened::kSource:
      if (xml == m_opened) return true;
      // The chart differs from the text read: changed since, or read into what writes out
      // otherwise (a text of another writer). The scratch read tells which, once.
      if (!m_sourceLookedAt) {
        m_sourceLookedAt = true;
        m_sourceWrittenOut = WrittenOut(m_opened, m_openedNextID);
        if (m_sourceWrittenOut == m_opened) m_sourceWrittenOut.clear();
      }
      return !m_sourceWrittenOut.empty() && xml == m_sourceWrittenOut;
  }
  return false;
}

void CDiagramDocumentBinding::NoteBeforeChange(const std::string& xml) {
  if (m_openedAs == EOpened::kSource && !m_sourceLookedAt && xml == m_opened) m_sourceLookedAt = true;
}

CCatalogItem* CatalogOf(CDataStore* store, CDataItem& item) {
  return store ? store->GetCatalogItemByType(item.GetItemType()) : nullptr;
}

namespace {

// Takes away the shape's properties that are not among the catalog's names.
void PruneToFields(TFlowShape& shape, const TCatalogFields& listed) {
  // Most shapes carry listed properties only: the unlisted are gathered first, without a
  // copy of the names made for every shape.
  std::vector<std::string> unlisted;
  for (const auto& [name, value] : shape.Properties())
    if (!listed.utf8Set.contains(name)) unlisted.push_back(name);
  for (const std::string& name : unlisted) shape.RemoveProperty(name);
}

}  // namespace

TCatalogFields CatalogFieldsOf(CCatalogItem& catalog, CCatalogItem* own) {
  TCatalogFields fields;
  fields.names = catalog.GetPropertyList();
  fields.utf8.reserve(fields.names.size());
  fields.controlTypes.reserve(fields.names.size());
  for (const std::u16string& name : fields.names) {
    fields.utf8.push_back(platform::ToUtf8(name));
    fields.controlTypes.push_back(CDataItem::ControlTypeOf(own, name.c_str()));
  }
  fields.utf8Set.insert(fields.utf8.begin(), fields.utf8.end());
  return fields;
}

void PruneShapeProperties(TFlowShape& shape, CCatalogItem* catalog) {
  if (catalog) PruneToFields(shape, CatalogFieldsOf(*catalog, nullptr));
}

void CopyCatalogValues(TFlowShape& shape, CDataItem& item, CCatalogItem* catalog, EBindDirection direction,
                       EAbsentProperties absent) {
  if (!catalog) {
    CopyCatalogValues(shape, item, static_cast<const TCatalogFields*>(nullptr), direction, absent);
    return;
  }
  // The item's own catalog, found once, gives each value's control type as GetProperty
  // would find it for every property.
  const TCatalogFields fields = CatalogFieldsOf(*catalog, item.GetCatalogItem());
  CopyCatalogValues(shape, item, &fields, direction, absent);
}

void CopyCatalogValues(TFlowShape& shape, CDataItem& item, const TCatalogFields* fields, EBindDirection direction,
                       EAbsentProperties absent) {
  if (fields) PruneToFields(shape, *fields);
  if (direction == EBindDirection::kFromActivities) {
    if (!fields) return;
    // A shape read from the document mostly holds these values already, in the catalog's
    // order: the property at the cursor is compared as it stands, and only a differing one
    // is set.
    const auto& properties = shape.Properties();
    std::size_t cursor = 0;
    std::string value;
    for (std::size_t i = 0; i < fields->names.size(); ++i) {
      value.clear();
      platform::AppendUtf8(value, item.GetPropertyOfControlType(fields->names[i].c_str(), fields->controlTypes[i]));
      if (cursor < properties.size() && properties[cursor].first == fields->utf8[i]) {
        if (!value.empty() && properties[cursor].second == value) {
          ++cursor;
          continue;
        }
      } else if (value.empty() && !shape.HasProperty(fields->utf8[i])) {
        continue;
      }
      shape.SetProperty(fields->utf8[i], value);
      cursor = properties.size();  // the order is no longer known
    }
    return;
  }
  std::vector<std::string> names;
  shape.GetPropertyNames(names);
  for (const std::string& name : names)
    item.SetProperty(platform::FromUtf8(name).c_str(), platform::FromUtf8(shape.GetProperty(name)).c_str());
  if (absent == EAbsentProperties::kKeep || !fields) return;
  for (std::size_t i = 0; i < fields->names.size(); ++i)
    if (!shape.HasProperty(fields->utf8[i])) item.SetProperty(fields->names[i].c_str(), u"");
}
