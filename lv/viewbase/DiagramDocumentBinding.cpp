// The diagram document binding's steps that live out of line: the commit of an open edit,
// the settling of a gesture's step and the undo of a move, and the catalog step (an
// activity's catalog values and the properties of its shape).

#include "lv/viewbase/DiagramDocumentBinding.h"

#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/RichTextData.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/diagram/FlowNode.h"
#include "lv/viewbase/BaseView.h"
#include "platform/base/Ascii.h"
#include "platform/base/Com.h"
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
  // The text read is kept when the open may leave it as it is: copied first and parsed from
  // the copy, so that a large map's text is read from memory once and then while it is still
  // near (the reader keeps no whole tree, so the copy made first costs no more memory than
  // the copy made after).
  std::string source;
  // Whether the open changed a shape: read from every shape before and after, or told by
  // the notes of a binding whose every change is noted. A binding may learn only as it binds
  // that its open changed more than bound states: it is asked again after the bind.
  const bool read = BoundChanges() == EBoundChanges::kRead && OpenChangesOnlyBoundState();
  const unsigned notesBefore = m_boundChanges;
  std::pair<std::size_t, int> parsed;
  const bool loaded = Quiet(EBindDirection::kFromActivities, [&] {
    const std::string_view stored = storage->GetUTF8View();
    const bool keep = OpenChangesOnlyBoundState();
    if (keep) source = stored;
    if (!LoadXml(keep ? std::string_view(source) : stored)) return false;
    if (read) parsed = ReadBoundStates();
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
  const bool unchanged =
      OpenChangesOnlyBoundState() &&
      (BoundChanges() == EBoundChanges::kRead ? read && ReadBoundStates() == parsed : m_boundChanges == notesBefore);
  if (unchanged) {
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

std::pair<std::size_t, int> CDiagramDocumentBinding::ReadBoundStates() {
  ++m_boundStateReads;
  return BoundStatesOf(m_chart.Items());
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

EShapeChange ShowActivityFace(TFlowShape& shape, const TActivityFace& face) {
  EShapeChange change = EShapeChange::kNone;
  const auto assign = [&change](const auto& field, const auto& value, const auto& set) {
    if (field == value) return;
    set();
    change = EShapeChange::kChanged;
  };
  // The identity's text is made in place to be compared: a shape read as stored takes none.
  OLECHAR braced[39];
  std::u16string_view id;
  if (platform::StringFromGUID2(face.identity, braced, 39) == 39) id = std::u16string_view(braced + 1, 36);
  assign(shape.ID, id, [&] { shape.ID = std::u16string(id); });
  assign(shape.Comments(), face.comments, [&] { shape.SetComments(std::u16string(face.comments)); });
  TFlowHyperlink& link = shape.Hyperlink();
  assign(link.Label(), face.link.GetDisplay(), [&] { link.SetLabel(face.link.GetDisplay()); });
  assign(link.HRef(), face.link.GetLink(), [&] { link.SetHRef(face.link.GetLink()); });
  const int marker = shape.Comments().empty() ? -1 : face.commentIcon;
  assign(shape.GetMarkerIndex(face.commentSlot), marker, [&] { shape.SetMarkerIndex(face.commentSlot, marker); });
  return change;
}

CCatalogItem* CatalogOf(CDataStore* store, CDataItem& item) {
  return store ? store->GetCatalogItemByType(item.GetItemType()) : nullptr;
}

namespace {

// Takes away the shape's properties that are not among the catalog's names; `ordered` tells
// whether the properties left are listed fields in the catalog's order, each the same name,
// so that a field not at a copy's cursor is one the shape does not carry.
EShapeChange PruneToFields(TFlowShape& shape, const TCatalogFields& listed, bool& ordered) {
  const auto& properties = shape.Properties();
  // A shape read from the document carries listed fields only, in the catalog's order: one
  // walk along both tells, with no name looked up.
  std::size_t cursor = 0;
  for (std::size_t i = 0; i < listed.utf8.size() && cursor < properties.size(); ++i)
    if (properties[cursor].first == listed.utf8[i]) ++cursor;
  ordered = cursor == properties.size() && listed.namesDistinctInCase;
  if (cursor == properties.size()) return EShapeChange::kNone;
  // The unlisted are gathered first, without a copy of the names made for every shape.
  std::vector<std::string> unlisted;
  for (const auto& [name, value] : properties)
    if (!listed.utf8Set.contains(name)) unlisted.push_back(name);
  for (const std::string& name : unlisted) shape.RemoveProperty(name);
  return unlisted.empty() ? EShapeChange::kNone : EShapeChange::kChanged;
}

// The item's value of the field, read by its stored text key where the item keeps one and
// its value needs no more (GetPropertyOfControlType gives that text as it is, a formula's
// up to its error message), or else in full; `read` holds a value read in full.
std::u16string_view FieldValue(CDataItem& item, const TCatalogFields& fields, std::size_t i, std::u16string& read) {
  const int control = fields.controlTypes[i];
  if (fields.storedKind && fields.storedKeys[i] >= 0 && control != CONTROLTYPE_MEMO &&
      typeid(item) == *fields.storedKind) {
    std::u16string_view text = item.StoredText(fields.storedKeys[i]);
    if (control == CONTROLTYPE_FORMULA) text = text.substr(0, text.find(kFormulaErrorMessageMarker));
    // An empty text is looked for in the attached data item, as the full read does.
    if (!text.empty() || !item.GetAttachedDataItem()) return text;
  }
  read = item.GetPropertyOfControlType(fields.names[i].c_str(), control);
  return read;
}

// Whether the UTF-8 text reads as the UTF-16 one, compared in place where both are ASCII (a
// catalog value mostly is); `scratch` takes the UTF-8 form of the rest otherwise.
bool SameText(std::string_view utf8, std::u16string_view text, std::string& scratch) {
  // Each UTF-16 unit is at least one byte of UTF-8.
  if (utf8.size() < text.size()) return false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] < 0x80; ++i)
    if (utf8[i] != static_cast<char>(text[i])) return false;
  if (i == text.size()) return utf8.size() == text.size();
  scratch.clear();
  platform::AppendUtf8(scratch, text.substr(i));
  return utf8.substr(i) == scratch;
}

}  // namespace

TCatalogFields CatalogFieldsOf(CCatalogItem& catalog, CCatalogItem* own, const CDataItem* kind) {
  TCatalogFields fields;
  fields.names = catalog.GetPropertyList();
  fields.utf8.reserve(fields.names.size());
  fields.controlTypes.reserve(fields.names.size());
  fields.storedKeys.reserve(fields.names.size());
  for (const std::u16string& name : fields.names) {
    fields.utf8.push_back(platform::ToUtf8(name));
    fields.controlTypes.push_back(CDataItem::ControlTypeOf(own, name.c_str()));
    fields.storedKeys.push_back(kind ? kind->StoredTextKey(name) : -1);
  }
  fields.utf8Set.insert(fields.utf8.begin(), fields.utf8.end());
  if (!kind) return fields;
  // What a binding pass reads once for all its shapes; a single copy does without.
  fields.storedKind = &typeid(*kind);
  std::unordered_set<std::string> folded;
  for (const std::string& name : fields.utf8) folded.insert(platform::AsciiLower(name));
  fields.namesDistinctInCase = folded.size() == fields.names.size();
  return fields;
}

EShapeChange PruneShapeProperties(TFlowShape& shape, CCatalogItem* catalog) {
  bool ordered = false;
  return catalog ? PruneToFields(shape, CatalogFieldsOf(*catalog, nullptr), ordered) : EShapeChange::kNone;
}

EShapeChange CopyCatalogValues(TFlowShape& shape, CDataItem& item, CCatalogItem* catalog, EBindDirection direction,
                               EAbsentProperties absent) {
  if (!catalog) return CopyCatalogValues(shape, item, static_cast<const TCatalogFields*>(nullptr), direction, absent);
  // The item's own catalog, found once, gives each value's control type as GetProperty
  // would find it for every property.
  const TCatalogFields fields = CatalogFieldsOf(*catalog, item.GetCatalogItem());
  return CopyCatalogValues(shape, item, &fields, direction, absent);
}

EShapeChange CopyCatalogValues(TFlowShape& shape, CDataItem& item, const TCatalogFields* fields,
                               EBindDirection direction, EAbsentProperties absent) {
  bool ordered = false;
  EShapeChange change = fields ? PruneToFields(shape, *fields, ordered) : EShapeChange::kNone;
  if (direction == EBindDirection::kFromActivities) {
    if (!fields) return change;
    // A shape read from the document mostly holds these values already, in the catalog's
    // order: the property at the cursor is compared as it stands, and only a differing one
    // is set.
    const auto& properties = shape.Properties();
    std::size_t cursor = 0;
    std::string value;
    std::u16string read;
    for (std::size_t i = 0; i < fields->names.size(); ++i) {
      const std::u16string_view text = FieldValue(item, *fields, i, read);
      const std::string& name = fields->utf8[i];
      if (cursor < properties.size() && properties[cursor].first == name) {
        if (!text.empty() && SameText(properties[cursor].second, text, value)) {
          ++cursor;
          continue;
        }
      } else if (text.empty() && (ordered || !shape.HasProperty(name))) {
        continue;  // absent, and to stay so
      }
      value.clear();
      platform::AppendUtf8(value, text);
      if (shape.SetProperty(name, value)) change = EShapeChange::kChanged;
      cursor = properties.size();  // the order is no longer known
      ordered = false;
    }
    return change;
  }
  std::vector<std::string> names;
  shape.GetPropertyNames(names);
  for (const std::string& name : names)
    item.SetProperty(platform::FromUtf8(name).c_str(), platform::FromUtf8(shape.GetProperty(name)).c_str());
  if (absent == EAbsentProperties::kKeep || !fields) return change;
  for (std::size_t i = 0; i < fields->names.size(); ++i)
    if (!shape.HasProperty(fields->utf8[i])) item.SetProperty(fields->names[i].c_str(), u"");
  return change;
}
