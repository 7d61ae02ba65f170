// Items and their collection in the diagram XML: the base part of every item element, and
// the document as a whole with its load, paste offsets and repair of stored ids.

#include <algorithm>
#include <climits>
#include <numeric>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowGroup.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/FlowShape.h"
#include "lv/diagram/FlowTable.h"
#include "platform/base/Ascii.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Saturate.h"
#include "platform/base/Utf.h"

namespace {

// The offset of the next paste, shared by every chart: each paste moves one grid step
// further, each copy restarts the series.
TPoint g_pasteOffset;

// Ids the collection takes as read; anything else gets a fresh id when it is added.
bool IsStorableID(int id) { return id > 0 && id < INT_MAX - 1; }

TDiagramReadState* g_readState = nullptr;

// Creates the item an element names; the library's own kinds are added here as they
// come, then the outside creator is asked.
TFlowItem* CreateItem(TFlowChart* chart, std::string_view name, bool pasting) {
  if (platform::EqualsNoCaseAscii(name, "Node")) return new TFlowNode(chart, ntNone, {});
  if (platform::EqualsNoCaseAscii(name, "Connector"))
    return new TFlowLink(chart, ltNone, TRect{}, /*withCaption=*/true);
  if (platform::EqualsNoCaseAscii(name, "Shape")) return new TFlowShape(chart, ntNone, TRect{});
  if (platform::EqualsNoCaseAscii(name, "TextArea")) return new TFlowText(chart, TRect{});
  if (platform::EqualsNoCaseAscii(name, "Group")) return new TFlowGroup(chart);
  if (platform::EqualsNoCaseAscii(name, "Ink")) return new TFlowInk(chart);
  if (platform::EqualsNoCaseAscii(name, "Table")) return new TFlowTable(chart, TRect{});
  // A paste merges its lanes before the items are read; phases need a department.
  if (platform::EqualsNoCaseAscii(name, "Department")) return pasting || !chart ? nullptr : new TFlowDepartment(chart);
  if (platform::EqualsNoCaseAscii(name, "Phase"))
    return pasting || !chart || chart->CrossFunction().Departments().GetCount() == 0 ? nullptr : new TFlowPhase(chart);
  auto& extra = TFlowItems::ExtraItemCreator();
  return extra ? extra(chart, std::string(name), pasting) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The base part of every item

void TFlowItem::SaveToXml(TDiagramElement& element) {
  element.Name = "Item";
  element.SetText("ID", ID);
  element.SetInt("PageID", m_uniqueID);
  element.SetInt("ZOrder", m_zOrder);
  element.SetBool("Visible", GetVisible());
  element.SetBool("Selectable", Selectable);
  element.SetBool("Moveable", Moveable);
  element.SetBool("SizeableX", SizeableX);
  element.SetBool("SizeableY", SizeableY);
  element.SetBool("Preview", Preview);
  element.SetInt("LayoutHint", LayoutGroupingHint);
  element.SetText("Style", m_style);
  element.SetInt("Tag", Tag);
  if (!m_comments.empty()) element.AddChild("Comments")->Text = platform::ToUtf8(m_comments);
  if (!m_properties.empty()) {
    TDiagramElement* props = element.AddChild("CustomProps");
    for (const auto& [name, value] : m_properties) {
      TDiagramElement* prop = props->AddChild("CustomProp");
      prop->SetAttribute("Name", name);
      prop->Text = value;
    }
  }
}

void TFlowItem::LoadFromXml(const TDiagramElement& element) {
  const bool wasLoading = m_loading;
  m_loading = true;
  ID = element.GetText("ID");
  const int id = element.GetInt("PageID", 0);
  if (IsStorableID(id)) SetUniqueID(id);
  m_zOrder = element.GetInt("ZOrder", 0);
  SetVisible(element.GetBool("Visible", /*fallback=*/true));
  Selectable = element.GetBool("Selectable", /*fallback=*/true);
  Moveable = element.GetBool("Moveable", /*fallback=*/true);
  SizeableX = element.GetBool("SizeableX", /*fallback=*/true);
  SizeableY = element.GetBool("SizeableY", /*fallback=*/true);
  Preview = element.GetBool("Preview", /*fallback=*/false);
  LayoutGroupingHint = static_cast<EGroupingHint>(element.GetOrdinal("LayoutHint", lgUnspecified, lgTail + 1));
  SetStyle(element.GetText("Style"));
  Tag = element.GetInt("Tag", -1);
  const TDiagramElement* comments = element.Child("Comments");
  SetComments(comments ? platform::FromUtf8(comments->Text) : std::u16string());
  if (const TDiagramElement* props = element.Child("CustomProps")) {
    for (const auto& prop : props->Children) {
      const std::string* name = prop->Attribute("Name");
      // Files of older versions hold code-page bytes here.
      if (name && !name->empty()) m_properties.emplace_back(NarrowFromFile(*name), NarrowFromFile(prop->Text));
    }
  }
  m_loading = wasLoading;
}

std::string TFlowItem::GetStateAsXml() {
  TDiagramElement root("Item");
  SaveToXml(root);
  return WriteDiagramXml(root);
}

bool TFlowItem::SetStateAsXml(std::string_view text) {
  TDiagramElement root;
  if (!ParseDiagramXml(text, root)) return false;
  LoadFromXml(root);
  NoteGeometry();
  return true;
}

// ---------------------------------------------------------------------------------------
// Points of connectors and ink

void TFlowPoints::SaveToXml(TDiagramElement& element) const {
  for (const TPoint& point : m_points) {
    TDiagramElement* child = element.AddChild("Point");
    child->SetInt("X", point.X);
    child->SetInt("Y", point.Y);
  }
}

void TFlowPoints::LoadFromXml(const TDiagramElement& element) {
  for (const auto& child : element.Children) m_points.push_back({child->GetInt("X", 0), child->GetInt("Y", 0)});
}

// ---------------------------------------------------------------------------------------
// The document

void TDiagramReadState::Clear() {
  m_read.clear();
  m_lanes.clear();
  m_byID.clear();
  m_farIDs.clear();
  m_fixUps.clear();
  m_fixUpsChecked = 0;
}

void TDiagramReadState::Reserve(size_t items) {
  m_read.reserve(items);
  m_byID.reserve(std::min<size_t>(4 * items + 64, INT_MAX));
}

void TDiagramReadState::Read(TFlowItem* item, int documentID) {
  m_read.push_back(item);
  // The first item read under an id keeps it.
  if (!IsStorableID(documentID) || Find(documentID)) return;
  TEntry entry{item, dynamic_cast<TFlowNode*>(item), nullptr};
  if (!entry.node) entry.link = dynamic_cast<TFlowLink*>(item);
  const auto id = static_cast<size_t>(documentID);
  if (id >= m_byID.capacity()) {
    m_farIDs.emplace(documentID, entry);
    return;
  }
  if (id >= m_byID.size()) m_byID.resize(id + 1);
  m_byID[id] = entry;
}

const TDiagramReadState::TEntry* TDiagramReadState::Entry(int documentID) const {
  if (documentID < 0) return nullptr;
  if (const auto id = static_cast<size_t>(documentID); id < m_byID.size() && m_byID[id].item) return &m_byID[id];
  const auto it = m_farIDs.find(documentID);
  return it == m_farIDs.end() ? nullptr : &it->second;
}

TFlowItem* TDiagramReadState::Find(int documentID) const {
  const TEntry* entry = Entry(documentID);
  return entry ? entry->item : nullptr;
}

TFlowNode* TDiagramReadState::FindNode(int documentID) const {
  const TEntry* entry = Entry(documentID);
  return entry ? entry->node : nullptr;
}

TFlowLink* TDiagramReadState::FindLink(int documentID) const {
  const TEntry* entry = Entry(documentID);
  return entry ? entry->link : nullptr;
}

void TDiagramReadState::AddFixUp(const TFixUpItem& record) { m_fixUps.push_back(record); }

const std::vector<TFixUpItem>& TDiagramReadState::FixUps() const {
  if (m_fixUpsChecked == m_fixUps.size()) return m_fixUps;
  // The records sorted by value and then by place: of equal ones the first stays.
  std::vector<uint32_t> order(m_fixUps.size());
  std::iota(order.begin(), order.end(), 0u);
  const auto key = [this](uint32_t i) {
    const TFixUpItem& r = m_fixUps[i];
    return std::tuple(r.NodeID, r.LinkID, r.End, i);
  };
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
  std::vector<bool> repeat(m_fixUps.size(), false);
  for (size_t k = 1; k < order.size(); ++k) repeat[order[k]] = m_fixUps[order[k]] == m_fixUps[order[k - 1]];
  size_t kept = 0;
  for (size_t i = 0; i < m_fixUps.size(); ++i)
    if (!repeat[i]) m_fixUps[kept++] = m_fixUps[i];
  m_fixUps.resize(kept);
  m_fixUpsChecked = kept;
  return m_fixUps;
}

TDiagramReadState* TFlowItems::ReadState() { return g_readState; }

TFlowItems::TItemCreator& TFlowItems::ExtraItemCreator() {
  static TItemCreator creator;
  return creator;
}

void TFlowItems::SaveToXml(std::string& out, bool reset) {
  ++m_writes;
  out.clear();
  if (reset) g_pasteOffset = {};
  if (m_items.empty()) return;
  TDiagramElement root("Diagram");
  root.SetInt("Version", 2);
  root.SetInt("NextID", NextID);
  // Members precede their group, at every level of nesting, so the group finds them when
  // it is read.
  std::unordered_map<const TFlowItem*, bool> written;
  const std::function<void(TFlowItem*)> write = [&](TFlowItem* item) {
    if (written[item]) return;
    written[item] = true;
    for (TFlowItem* member : item->XmlMembers()) write(member);
    item->SaveToXml(*root.AddChild("Item"));
  };
  for (TFlowItem* item : m_items) write(item);
  out = WriteDiagramXml(root);
}

bool TFlowItems::LoadFromXml(std::string_view text, bool paste) {
  if (!m_owning) return false;
  // Parse first: a damaged document changes nothing, paste offset included. A paste among
  // lanes looks into its departments before the items are read.
  const bool lanes = m_chart && &m_chart->Items() == this;
  TDiagramItemReader reader;
  if (!reader.Open(text, paste && lanes ? EReadItems::kWhole : EReadItems::kOneByOne)) return false;
  const TDiagramElement& root = reader.Root();
  if (paste) {
    if (m_chart) {
      g_pasteOffset.X += m_chart->Grid().MajorWidth();
      g_pasteOffset.Y += m_chart->Grid().MajorHeight();
    }
  } else {
    Clear();
  }
  if (reader.Count() == 0) return true;

  TDiagramReadState state;
  state.Reserve(reader.Count());
  m_members.reserve(m_members.size() + reader.Count());
  // Published to the elements while they read, and withdrawn however the load ends.
  const platform::AutoReset publish(g_readState, &state);
  m_loading = true;
  // A read of a whole diagram leaves the counter the document stored (an undo step or a
  // redo puts back the counter of its step), or the highest id it holds where that is more
  // (a file from elsewhere may store less); an item read without an id of its own takes a
  // new one past both. Adding counts an id for every item, kept ids too: that is not kept.
  int counter = 0;
  if (!paste) {
    counter = std::clamp(root.GetInt("NextID", 0), 0, INT_MAX - 2);
    for (size_t i = 0; i < reader.Count(); ++i)
      if (const int id = reader.ItemInt(i, "PageID", 0); IsStorableID(id)) counter = std::max(counter, id);
    NextID = counter;
  }
  // The shift of each pasted lane member, by its id in the document.
  std::unordered_map<int, int> laneShifts;
  std::vector<int> laneMembers;
  if (paste && lanes) {
    PasteDepartments(root, laneShifts, laneMembers);
    PastePhases(root, laneShifts);
  }
  // Square connectors are routed once every item is read and joined, each once.
  std::optional<TFlowChart::TRouteHold> routes;
  routes.emplace(lanes ? m_chart : nullptr);
  {
    // One renumbering for the whole document; the connector ends below see it done.
    const TBulkAdd bulk(*this);
    for (size_t i = 0; i < reader.Count(); ++i) {
      TFlowItem* item = CreateItem(m_chart, reader.Name(i), paste);
      if (!item) continue;
      item->LoadFromXml(reader.Item(i));
      state.Read(item, item->UniqueID());
      if (paste) {
        // Lane members move with their lane; the rest by the paste offset, except groups, whose
        // frame follows their members, which moved before it was read.
        const auto shift = item->UniqueID() > 0 ? laneShifts.find(item->UniqueID()) : laneShifts.end();
        if (shift == laneShifts.end()) {
          if (!item->IsGroup()) item->Offset(g_pasteOffset.X, g_pasteOffset.Y, /*snap=*/false);
        } else if (auto* node = dynamic_cast<TFlowNode*>(item)) {
          node->SetTop(platform::SaturatedInt(int64_t{node->GetTop()} + shift->second));
        }
        item->SetUniqueID(0);
        item->Tag = 0;
        item->Data = nullptr;
      }
      Add(item);
    }
  }
  if (paste && lanes && m_chart->CrossFunction().Departments().GetCount() > 0)
    m_chart->CrossFunction().UpdateDepartments(nullptr, TFlowCrossFunction::utPhaseAdded);
  // Connector ends join their nodes once every item exists, at the sites they stored.
  for (const TFixUpItem& record : state.FixUps()) {
    TFlowNode* node = state.FindNode(record.NodeID);
    TFlowLink* link = state.FindLink(record.LinkID);
    if (!node || !link) continue;
    if (record.End == 1)
      link->AttachBeginNode(node, link->BeginSite(), nullptr, /*before=*/true);
    else
      link->AttachEndNode(node, link->EndSite(), nullptr, /*before=*/true);
  }
  routes.reset();
  const std::vector<TFlowItem*>& read = state.ItemsRead();
  if (!paste && lanes)
    for (TFlowLane* lane : state.LanesRead()) lane->TakeReadMembers();
  g_readState = nullptr;
  m_loading = false;
  // What the load changed went without notices: everything is measured again.
  m_index.TouchAll();
  ReIndex();
  if (!paste) {
    NextID = counter;
    for (TFlowItem* item : m_items) NextID = std::max(NextID, item->UniqueID());
  }
  if (lanes) m_chart->CrossFunction().UpdateWorkspace();
  if (OnItemAdded)
    for (TFlowItem* item : read) OnItemAdded(this, item);
  // Every item finds its lanes now that all are read.
  if (lanes) m_chart->CrossFunction().DoItemsChanged();
  return true;
}
