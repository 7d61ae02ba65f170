#pragma once
// The abstract diagram item, the ordered item collection and the point list of connectors
// and ink strokes. Every coordinate is twips.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lv/diagram/ItemIndex.h"
#include "lv/diagram/ItemRow.h"
#include "lv/diagram/PointerSet.h"
#include "platform/base/AutoReset.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Types.h"

using vcl::TPoint;
using vcl::TRect;

class TDiagramElement;
class TFlowChart;
class TFlowGroup;
class TFlowItems;
class TFlowLane;
class TFlowLink;
class TFlowNode;
class TFlowRichEdit;
namespace vcl {
class TCanvas;
}

// The kind of a change, passed to Repaint and DoItemChanged; bit flags.
enum TChangeType : int {
  ctContent = 1,
  ctAppearance = 2,
  ctBounds = 4,
  ctOrder = 8,
  ctGeneral = 16,
};

enum EGroupingHint : int { lgUnspecified = 0, lgHead = 1, lgTail = 2 };

// Handles and connection sites of items.
enum THandleFlag : int {
  hfNone = 0,
  hfHit = 1,
  hfMiddle = 2,
  hfTopLeft = 3,
  hfTopRight = 4,
  hfBottomRight = 5,
  hfBottomLeft = 6,
  hfTop = 7,
  hfRight = 8,
  hfBottom = 9,
  hfLeft = 10,
  hfDeadCenter = 11,
  hfBegin = 12,
  hfEnd = 13,
  hfCustom = 14,
};

enum TDrawMode : int { dmShadow = 0, dmNormal = 1, dmOutline = 2, dmHandles = 3, dmSites = 4 };
enum TTrackMode : int { tmBegin = 0, tmMove = 1, tmEnd = 2 };

// The filter bits of the collection's hit tests.
enum : int {
  ifVisible = 1,
  ifSelectable = 2,
  ifNodes = 4,
  ifLinks = 8,
  ifTables = 16,
};

// Screen pixels and twips: one integer factor per axis, 1440 divided by the screen's
// pixels per inch and truncated. The chart sets them from its screen.
void SetTwipsPerPixel(int x, int y);
int TwipsPerPixelX();
int TwipsPerPixelY();
void PixelsToTwips(TPoint& point);
void RectPixelsToTwips(TRect& rect);
void TwipsToPixels(TPoint& point);

// The shortcuts of the hit tests and of the layout passes (early rejections, work done
// once per pass) give the answers of the plain paths; tests turn them off to compare.
bool& DiagramShortcuts();

// Raises a flag for as long as it lives: items keep Track and Draw from re-entering with it.
using TBusyFlag = platform::AutoReset<bool>;

// An item's data: the record of the view's document it stands for (an activity, an idea),
// read as a pointer. The owning list that holds the item finds its items by their data
// through an index, so that every write of it goes through here and keeps that up.
class TFlowItemData {
 public:
  explicit TFlowItemData(TFlowItem& owner) : m_owner(owner) {}
  TFlowItemData(const TFlowItemData&) = delete;
  TFlowItemData& operator=(const TFlowItemData& other) { return *this = other.m_value; }
  TFlowItemData& operator=(void* value);
  operator void*() const { return m_value; }
  template <class T>
  explicit operator T*() const {
    return static_cast<T*>(m_value);
  }

 private:
  TFlowItem& m_owner;
  void* m_value = nullptr;
};

class TFlowItem : public vcl::TPersistent {
 public:
  // What an item is, for the typed collections and the hit-test filters.
  enum class TItemClass { Other, Node, Link, Table };

  explicit TFlowItem(TFlowChart* chart);
  ~TFlowItem() override;

  TFlowChart* Chart() const { return m_chart; }
  // The hidden rich edit that lays out and formats rich text: the chart's, or one shared
  // by the items without a chart.
  TFlowRichEdit* GetHelperRich() const;
  TFlowGroup* Group() const { return m_group; }
  virtual TItemClass ItemClass() const { return TItemClass::Other; }
  // True only for a group of items; lanes and layouts treat a group as one placed item.
  virtual bool IsGroup() const { return false; }
  // Whether square connectors go round the item while it shows: a shape, not a lane, a
  // group or a connector's caption. Every route asks it of the shapes near it, so the
  // class tells rather than a cast.
  virtual bool BlocksRoutes() const { return false; }

  virtual void SetUniqueID(int value);
  int UniqueID() const { return m_uniqueID; }
  virtual void SetSelected(bool value);
  virtual bool GetSelected() const;
  virtual void SetZOrder(int value);
  int ZOrder() const { return m_zOrder; }
  virtual void SetLayer(int value);
  int Layer() const { return m_layer; }
  virtual void SetVisible(bool value);
  virtual bool GetVisible() const { return m_visible; }
  virtual void SetHighlight(bool value);
  bool Highlight() const { return m_highlight; }
  virtual void SetGroup(TFlowGroup* group);
  virtual void SetStyle(const std::u16string& value);
  const std::u16string& Style() const { return m_style; }
  virtual void SetComments(const std::u16string& value);
  const std::u16string& Comments() const { return m_comments; }
  virtual TPoint GetDefaultSize() const { return {}; }
  virtual TRect GetBoundsRect() const { return {}; }
  virtual TRect GetClientRect() const { return {}; }
  virtual TRect GetHandleRect(THandleFlag) const { return {}; }
  virtual void DoItemChanged(TChangeType kind);
  // A blank item of the same kind; none for the base.
  virtual TFlowItem* Clone() { return nullptr; }
  virtual void OnAdded() {}
  virtual void OnRemoved() {}
  // Connectors: the node their begin end is attached to, and letting go of a node that is
  // going away. Other kinds attach to nothing.
  virtual TFlowItem* BeginNode() const { return nullptr; }
  virtual TFlowItem* EndNode() const { return nullptr; }
  virtual void Unattach(TFlowItem*) {}
  // A connector's ends: the site of its node each is attached to, and its point.
  virtual THandleFlag BeginSite() const { return hfNone; }
  virtual THandleFlag EndSite() const { return hfNone; }
  virtual void SetBeginSite(THandleFlag) {}
  virtual void SetEndSite(THandleFlag) {}
  virtual TPoint BeginPoint() const { return {}; }
  virtual TPoint EndPoint() const { return {}; }
  virtual void SetBeginPoint(TPoint) {}
  virtual void SetEndPoint(TPoint) {}

  virtual int HitTest(TPoint point) = 0;
  virtual THandleFlag HandleTest(TPoint point) = 0;
  virtual TPoint GetNearestSite(TPoint point) = 0;
  virtual bool CanLink() = 0;
  virtual bool CanTrack(THandleFlag handle) = 0;
  virtual void Track(THandleFlag handle, TPoint point, TTrackMode mode, bool snap) = 0;
  virtual void Draw(vcl::TCanvas* canvas, TDrawMode mode) = 0;
  virtual void Offset(int dx, int dy, bool snap) = 0;

  virtual void Delete();
  virtual void Repaint(TChangeType kind);
  virtual void SendToBack();
  virtual void BringToFront();
  virtual void SendBackward();
  virtual void BringForward();
  virtual void MakeVisible();
  virtual void BeginUpdate();
  virtual void EndUpdate();

  // Custom properties: names compared without regard to ASCII case, kept in insertion order.
  // False when the properties stay as they were.
  bool SetProperty(const std::string& name, const std::string& value);
  std::string GetProperty(const std::string& name) const;
  bool HasProperty(const std::string& name) const;
  bool RemoveProperty(const std::string& name);
  void GetPropertyNames(std::vector<std::string>& names) const;
  // Every property, name and value, in their order.
  const std::vector<std::pair<std::string, std::string>>& Properties() const { return m_properties; }

  // The item's element of the diagram XML: each kind writes its base part first and then
  // names the element and adds its own part; reading goes the same way.
  virtual void SaveToXml(TDiagramElement& element);
  virtual void LoadFromXml(const TDiagramElement& element);
  // The item alone as a document, and back. False when the text does not parse; the item
  // is then left as it was.
  std::string GetStateAsXml();
  bool SetStateAsXml(std::string_view text);
  // The items a group writes before itself, so that it finds them when it is read.
  virtual std::vector<TFlowItem*> XmlMembers() const { return {}; }

  // The scratch state stream, replaced by an empty one each time an owning collection
  // takes the item.
  std::string& GetState() { return m_state; }
  void UpdateState() { m_state.clear(); }

  bool Loading() const { return m_loading; }
  bool Deleting() const { return m_deleting; }
  bool RepaintPending() const { return m_repaintPending; }
  int UpdateCount() const { return m_updateCount; }

  std::u16string ID;
  bool Selectable = true;
  bool Moveable = true;
  bool SizeableX = true;
  bool SizeableY = true;
  bool Modified = false;
  bool Preview = false;
  int Tag = 0;
  TFlowItemData Data{*this};
  EGroupingHint LayoutGroupingHint = lgUnspecified;

 protected:
  void SetLoading(bool value) { m_loading = value; }
  // Tells the chart's item index that what the item covers may have changed.
  void NoteGeometry();
  void SetDeleting() { m_deleting = true; }
  // Stores the drawing layer as it is, negative layers included (the lanes' own).
  void StoreLayer(int value) { m_layer = value; }
  // Sorts the chart's collection and repaints after a change of the stacking order.
  void Restack();

  bool m_drawing = false;
  bool m_tracking = false;
  int m_trackingState = 0;
  TPoint m_trackingStart;

 private:
  friend class TFlowItems;
  friend class TItemIndex;
  friend class TFlowItemData;
  TFlowItems* m_dataList = nullptr;  // the owning list holding the item, which indexes its data
  TFlowChart* m_chart;
  TItemIndex* m_index = nullptr;  // the index the item is kept in, and its place there
  int m_indexSlot = -1;
  TFlowGroup* m_group = nullptr;
  int m_uniqueID = 0;
  int m_zOrder = 0;
  int m_layer = 0;
  bool m_visible = true;
  bool m_highlight = false;
  int m_updateCount = 0;
  bool m_repaintPending = false;
  bool m_loading = false;
  bool m_deleting = false;
  std::u16string m_style;
  std::u16string m_comments;
  std::string m_state;
  std::vector<std::pair<std::string, std::string>> m_properties;
};

// A connector end to attach once the whole diagram is read: the node's and the
// connector's ids as the document gives them, and the end (1 the begin, else the end).
struct TFixUpItem {
  int NodeID = 0;
  int LinkID = 0;
  int End = 0;
  friend bool operator==(const TFixUpItem&, const TFixUpItem&) = default;
};

// What a load in progress knows: the items read in order, each under the id it had in
// the document, and the connector ends to attach at its end. Groups and lanes find their
// members here while they read.
class TDiagramReadState {
 public:
  void Clear();
  // Room for a document of `items` items, so the lists do not grow by steps as it reads.
  void Reserve(size_t items);
  void Read(TFlowItem* item, int documentID);
  TFlowItem* Find(int documentID) const;
  // The node or the connector read under an id, none for another kind: the kind is taken
  // as the item is read, so the connector ends joined at the load's end need not ask
  // every item again once it has gone cold.
  TFlowNode* FindNode(int documentID) const;
  TFlowLink* FindLink(int documentID) const;
  // The lanes read, each telling so as it reads.
  void ReadLane(TFlowLane* lane) { m_lanes.push_back(lane); }
  const std::vector<TFlowLane*>& LanesRead() const { return m_lanes; }
  // A record equal to one already listed is not listed again.
  void AddFixUp(const TFixUpItem& record);
  const std::vector<TFlowItem*>& ItemsRead() const { return m_read; }
  const std::vector<TFixUpItem>& FixUps() const;

 private:
  struct TEntry {
    TFlowItem* item = nullptr;
    TFlowNode* node = nullptr;
    TFlowLink* link = nullptr;
  };
  const TEntry* Entry(int documentID) const;
  std::vector<TFlowItem*> m_read;
  std::vector<TFlowLane*> m_lanes;
  // The items by id: a row for the ids up to a few times the items a document holds (as
  // stored documents number theirs), a map for any beyond.
  std::vector<TEntry> m_byID;
  std::unordered_map<int, TEntry> m_farIDs;
  // The records in the order given; the repeats go when they are next asked for, all at once.
  mutable std::vector<TFixUpItem> m_fixUps;
  mutable size_t m_fixUpsChecked = 0;
};

// The ordered item collection. The chart's all-items collection is the only owning one:
// it assigns ids and z-orders and frees what it removes with the free flag.
class TFlowItems : public vcl::TPersistent {
 public:
  using TItemEvent = std::function<void(TFlowItems*, TFlowItem*)>;
  using TSortEvent = std::function<void(TFlowItems*)>;

  TFlowItems(TFlowChart* chart, bool owning, bool selection);
  ~TFlowItems() override;
  TFlowItems(const TFlowItems&) = delete;
  TFlowItems& operator=(const TFlowItems&) = delete;

  int GetCount() const { return static_cast<int>(m_items.size()); }
  TFlowItem* GetItem(int index) const {
    return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
  }
  TFlowItem* GetNode(int index) const;
  TFlowItem* GetLink(int index) const;
  int GetHasNodes() const;
  int GetHasLinks() const;
  int IndexOf(const TFlowItem* item) const;
  // Membership without the walk IndexOf makes.
  bool Contains(const TFlowItem* item) const { return m_members.contains(item); }
  // The same for a live item: an owning list knows its own items without the lookup.
  bool Holds(const TFlowItem& item) const { return (m_owning && item.m_dataList == this) || Contains(&item); }
  // How many items have left the list so far: a walk over a copy of the list trusts its
  // items without asking while it stays the same.
  uint64_t Removals() const { return m_removals; }
  // The slots look-ups of the list's items walk past the first, summed, for tests that
  // count the work of a membership question.
  size_t LookUpSteps() const { return m_members.Displacement(); }
  int IndexOfWithID(int id) const;

  void Add(TFlowItem* item);
  void Insert(TFlowItem* item, TFlowItem* ref, bool before);
  void Remove(TFlowItem* item, bool free);
  void Delete(int index);
  void Move(int from, int to, bool before);
  void Clear();
  // The chart's end: every item is freed without the bookkeeping of a removal (no list
  // is kept up item by item, nothing hears of each one), the last made first. A chart
  // with lanes, whose member lists follow each item, takes the way of Clear.
  void FreeAll();
  // Lets go of every item without a removal or a notice, for a list that does not own
  // them and whose items all go at once.
  void Forget();
  void ReIndex();
  void Sort();
  void BeginUpdate();
  void EndUpdate();

  // Adds in bulk while a guard lives: each new item goes on top without the restack and
  // renumbering of a single Add, and the list is renumbered once as the outermost guard
  // goes. The order is the one the same adds made one by one leave (a restack asked for
  // meanwhile is made at once); a load reads under one.
  class [[nodiscard]] TBulkAdd {
   public:
    explicit TBulkAdd(TFlowItems& items) : m_items(items) { ++m_items.m_bulk; }
    ~TBulkAdd() { m_items.EndBulkAdd(); }
    TBulkAdd(const TBulkAdd&) = delete;
    TBulkAdd& operator=(const TBulkAdd&) = delete;

   private:
    TFlowItems& m_items;
  };
  bool IsBulkAdding() const { return m_bulk > 0; }

  TFlowItem* FirstNode() const { return NextNode(nullptr); }
  TFlowItem* NextNode(const TFlowItem* node) const;
  TFlowItem* FirstLink() const { return NextLink(nullptr); }
  TFlowItem* NextLink(const TFlowItem* link) const;
  TFlowItem* FindByID(const std::string& id) const;
  TFlowItem* FindByTag(int tag) const;
  TFlowItem* FindByData(const void* data) const;

  TFlowItem* GetItemAtPoint(TPoint point, int filter) const;
  TFlowItem* GetSiteAtPoint(TPoint point, THandleFlag handle, int filter) const;
  TFlowItem* GetItemWithNearestSite(TPoint point, int maximum, int filter) const;

  TFlowChart* Chart() const { return m_chart; }
  bool Owning() const { return m_owning; }
  bool IsLoading() const { return m_loading; }
  void SetLoading(bool value) { m_loading = value; }
  bool IsSorting() const { return m_sorting; }
  // False while an item put in below the top waits at the end of the kinds' lists for
  // the next sort: their order then differs from the stacking order.
  bool KindsInOrder() const { return !m_kindsUnsorted; }
  // True while Clear takes every item away.
  bool IsClearing() const { return m_clearing; }
  // True while FreeAll frees the items: every one goes, whether the list still holds it.
  bool IsFreeingAll() const { return m_freeingAll; }
  int NextID = 0;
  int ZCounter() const { return m_zCounter; }

  // The collection as a diagram document; an empty collection writes nothing. `reset`
  // restarts the series of paste offsets.
  void SaveToXml(std::string& out, bool reset);
  // How many times the collection was written whole, for tests that count a step's work.
  uint64_t Writes() const { return m_writes; }
  // Reads a document into an owning collection. The text is parsed before anything
  // changes: false, with the collection untouched, when it does not parse or the
  // collection is not owning.
  bool LoadFromXml(std::string_view text, bool paste);
  // The lanes of a pasted document (the children of its root) join the chart's lanes
  // before the other items are read: departments below the chart's lowest one (at the top of a chart without lanes),
  // with the shift each member id is to move by; phases to the right of the chart's.
  void PasteDepartments(const TDiagramElement& root, std::unordered_map<int, int>& offsets,
                        std::vector<int>& memberIds);
  void PastePhases(const TDiagramElement& root, std::unordered_map<int, int>& offsets);

  // Kinds of item from outside the library, asked for element names the library does not
  // know. It answers a new item or none.
  using TItemCreator = std::function<TFlowItem*(TFlowChart*, const std::string& element, bool pasting)>;
  static TItemCreator& ExtraItemCreator();
  // The load in progress, for the elements being read; none outside a load.
  static TDiagramReadState* ReadState();

  TItemEvent OnItemAdded;
  TItemEvent OnItemRemoved;
  TSortEvent OnSort;

  // The grid over the owning collection's shapes and connectors.
  TItemIndex& Index() { return m_index; }

 private:
  void AssignID(TFlowItem* item);
  void Announce(TFlowItem* item);
  void EndBulkAdd();
  TFlowItem* NextOfClass(const TFlowItem* after, TFlowItem::TItemClass kind) const;
  bool Passes(const TFlowItem* item, int filter) const;
  friend class TFlowItemData;
  // The index by data of an owning list: an item going in or out, and its data changing.
  void IndexData(TFlowItem& item);
  void UnindexData(TFlowItem& item, const void* data);
  void DataChanged(TFlowItem& item, const void* old);

  TFlowChart* m_chart;
  TItemRow m_items;       // Clear takes items off the front
  TPointerSet m_members;  // the items, by address
  bool m_owning;
  bool m_selection;
  int m_zCounter = 0;
  bool m_loading = false;
  bool m_sorting = false;
  bool m_destroying = false;
  bool m_clearing = false;
  bool m_freeingAll = false;
  uint64_t m_removals = 0;
  uint64_t m_writes = 0;
  int m_bulk = 0;                // the bulk-add guards alive
  bool m_bulkAdded = false;      // an item was added under them
  bool m_kindsUnsorted = false;  // an item went in below the top since the last sort
  TItemIndex m_index;
  // An owning list's items that carry data, by it (FindByData asks for every record
  // notice: a walk of the list for each made building a map quadratic).
  std::unordered_multimap<const void*, TFlowItem*> m_byData;
};

// The point list of connectors and ink strokes.
class TFlowPoints : public vcl::TPersistent {
 public:
  int Count() const { return static_cast<int>(m_points.size()); }
  void Clear() { m_points.clear(); }
  void Add(TPoint point) { m_points.push_back(point); }
  void Add(const std::vector<TPoint>& points) { m_points.insert(m_points.end(), points.begin(), points.end()); }
  TPoint& Item(int index) { return m_points.at(static_cast<size_t>(index)); }
  const TPoint& Item(int index) const { return m_points.at(static_cast<size_t>(index)); }
  // One "Point" child with "X" and "Y" a point; reading appends a point for every child,
  // whatever its name.
  void SaveToXml(TDiagramElement& element) const;
  void LoadFromXml(const TDiagramElement& element);

 private:
  std::vector<TPoint> m_points;
};
