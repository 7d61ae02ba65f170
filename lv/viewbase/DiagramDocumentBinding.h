#pragma once
// What the diagram views share between their chart and their document: the diagram XML
// read from and written to the document's storage, whole-diagram snapshots for undo and
// redo, and (for the views whose shapes stand for activities) the binding pass that pairs
// every shape with the activity of its tag.
//
// One policy for the stored diagram, in every view:
// - a storage without UTF-8 text (empty, or of another type: an upgraded or template map)
//   is a map never drawn: nothing is read or bound, the document's records stay, and the
//   storage is kept as it is until the chart gets an item;
// - UTF-8 text that does not parse is a damaged diagram: the view says so once, binds
//   nothing (so no record is dropped), its chart is read-only and the stored text is
//   never written over;
// - while the chart is the one read on opening, storing writes nothing (opening and
//   closing a view is no change); once a store has written, every later store writes.
//   The open writes no copy of the chart for that: it keeps the text it read (with the
//   counter of ids as the load left it), and whether the open changed the shapes' bound
//   state (what the binding pass of the activity views and their checks may change): read
//   from every shape before and after the pass, or, in a view that notes every such
//   change where it makes it, from the notes alone. A store whose chart writes as that
//   text writes nothing; one whose chart differs reads the text into a scratch chart once
//   and compares with that. Only when the open itself changed a shape is the chart
//   written out on opening, as it is then no longer the text read. Each of these only
//   lets a store skip a write whose text reads back as the chart is, so that no change
//   is ever left unstored.
//
// Undo: a snapshot is the diagram XML before a change. Handlers record one before they
// change the diagram. A record's notification records nothing by itself: only the first
// change inside a user command (TUserCommand) records, once, so a command that changes
// many fields or records is one step. Restoring a snapshot swaps it with the current
// diagram only when it loads; one that does not parse leaves chart and record as they are.
// A gesture of the pointer that moves or sizes items records its snapshot with the chart's
// geometry (lv/diagram/FlowMoveRecord.h). When that step is next looked at - it is undone,
// or another step is recorded after it - and all that changed since is boxes, lanes and
// routes, it becomes a step of kind urtMoved that holds only the items that changed, as
// they were: undoing it puts those back without reading the whole diagram, and redoing it
// likewise. Anything else leaves it the snapshot. A drag or an arrow key's nudge of the
// selection in a chart where a move can change nothing else (lv/diagram/FlowMoveRecord.h)
// writes no diagram at all: its step is of kind urtMoved from the start and takes the
// record when it is settled, so that a run of nudges costs the moves alone, in a map with
// lanes, groups and connectors as in one of plain shapes. With the diagram shortcuts off
// every step stays a snapshot, so that tests can compare the two.
//
// Text typed in place: an ending commit of the view closes the editor as the user's end of
// the edit does; the auto-save's commit, which keeps the edit going, writes the editor's
// text into its node and leaves the editor open with its text and caret, so that what the
// shape shows is what is saved (lv/viewbase/OpenTextEdit.h, whose record here is the
// diagram before the edit).
//
// Catalog values: an activity's custom fields (the properties its catalog item lists) are
// the shape's properties by the same names. The shape keeps no empty one (setting "" takes
// the property away) and none its catalog does not list. Copied to the shape, each catalog
// value is set; copied back, each property the shape carries is, and (kClear, the rule of a
// restore) a catalog value the shape does not carry becomes empty, so that undoing a value
// typed into an empty field empties it again.
// User-interface thread only.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/document/DataStorage.h"
#include "core/document/GlobalDataUpdate.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/model/ObjectCollection.h"
#include "core/model/SimpleUndoRedo.h"
#include "groundwork/EncodingUtil.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowMoveRecord.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/OpenTextEdit.h"
#include "lv/viewbase/ShapeChange.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "platform/base/AutoReset.h"

enum class ECommitEdits;  // lv/viewbase/BaseView.h

// Which side wins a binding pass: the document's records (a load) or the shapes (undo, redo).
enum class EBindDirection { kFromActivities, kFromShapes };

// Whether the stored diagram could be read: a damaged one is never stored over.
enum class EDiagramLoad { kLoaded, kDamaged };

// Copying a shape's properties back: whether a catalog value the shape does not carry
// becomes empty (kClear) or stays as it is (kKeep).
enum class EAbsentProperties { kKeep, kClear };

// The catalog item of the data item's type in the store; null when either is missing.
CCatalogItem* CatalogOf(CDataStore* store, CDataItem& item);
// How an open that changes only the shapes' bound state learns whether it changed any: by
// reading every shape's state before and after it (kRead), or from the notes of the pass and
// the view's hooks (kNoted), where every step of the open that may change a shape notes it.
enum class EBoundChanges { kRead, kNoted };

// What a shape shows of its activity besides the catalog values, each part set only where it
// differs: the activity's identity (its GUID's text), its plain comments, its hyperlink's
// label and address, and in the comments' marker slot the image `commentIcon` while the
// shape has comments (-1, no icon, without them).
struct TActivityFace {
  const GUID& identity;
  std::u16string_view comments;
  const CHyperlink& link;
  int commentSlot = 0;
  int commentIcon = -1;
};
EShapeChange ShowActivityFace(TFlowShape& shape, const TActivityFace& face);

// Takes away every property of the shape the catalog does not list; nothing without one.
EShapeChange PruneShapeProperties(TFlowShape& shape, CCatalogItem* catalog);
// Copies the item's catalog values to the shape (kFromActivities) or the shape's properties
// to the item, after the shape is pruned to the catalog (the rule above).
EShapeChange CopyCatalogValues(TFlowShape& shape, CDataItem& item, CCatalogItem* catalog, EBindDirection direction,
                               EAbsentProperties absent);
// A catalog's fields as a copy reads them: the names, also in UTF-8, each one's control
// type in `own`, the items' own catalog (0 without one), and for items of the kind of
// `kind` each one's stored text key (CDataItem::StoredTextKey).
struct TCatalogFields {
  std::vector<std::u16string> names;
  std::vector<std::string> utf8;
  std::vector<int> controlTypes;
  std::unordered_set<std::string> utf8Set;
  std::vector<int> storedKeys;
  const std::type_info* storedKind = nullptr;
  // No two names are the same but for ASCII case: a shape's property (named without regard
  // to case) then stands for one field only. Found with a kind only (false without).
  bool namesDistinctInCase = false;
};
TCatalogFields CatalogFieldsOf(CCatalogItem& catalog, CCatalogItem* own, const CDataItem* kind = nullptr);
// The copy above with the catalog's fields read already (null: no catalog), as a binding
// pass reads them once for all its shapes.
EShapeChange CopyCatalogValues(TFlowShape& shape, CDataItem& item, const TCatalogFields* fields,
                               EBindDirection direction, EAbsentProperties absent);

// One command of the user: a pane's commit, a dialog's OK. Record changes made inside it
// are one undo step of a view that shows the records; nested scopes are one command.
// Changes made outside any command (the program's own updates) record no step.
class TUserCommand {
 public:
  TUserCommand() {
    if (s_depth++ == 0 && ++s_serial == 0) s_serial = 1;  // 0 stands for no command
  }
  ~TUserCommand() { --s_depth; }
  TUserCommand(const TUserCommand&) = delete;
  TUserCommand& operator=(const TUserCommand&) = delete;
  // The number of the command under way; 0 when there is none.
  static unsigned Current() { return s_depth > 0 ? s_serial : 0; }

 private:
  static inline int s_depth = 0;
  static inline unsigned s_serial = 0;
};

// Runs a parse with the chart's add and remove events unbound: the shapes it reads are no
// insertion or removal by the user.
inline bool ParseWithoutItemEvents(TFlowChart& chart, const std::function<bool()>& parse) {
  auto added = std::exchange(chart.OnItemAdded, nullptr);
  auto removed = std::exchange(chart.OnItemRemoved, nullptr);
  const bool loaded = parse();
  chart.OnItemAdded = std::move(added);
  chart.OnItemRemoved = std::move(removed);
  return loaded;
}

// Asks for the cache lines of the bytes ahead of their reads; a hint, with no effect on what
// is read.
inline void PrefetchBytes(const void* data, std::size_t size) {
  constexpr std::size_t kLine = 64;
  const auto* bytes = static_cast<const char*>(data);
  for (std::size_t at = 0; at < size; at += kLine) __builtin_prefetch(bytes + at);
}

class CDiagramDocumentBinding {
 public:
  using TUndo = CUndoRedoManager<CSimpleUndoRedo>;
  enum class EHistoryStep { kUndo, kRedo };

  struct THooks {
    // The document's diagram storage; null when there is no document.
    std::function<CDataStorage*()> storage;
    // Pairs the chart with the document after a load (kFromActivities) or a restore
    // (kFromShapes). The activity binding brings its own.
    std::function<void(EBindDirection)> bind;
    // Runs the parse of a stored diagram (kFromActivities) or of a snapshot (kFromShapes)
    // with the chart's events the view keeps quiet meanwhile; null runs it as it is.
    std::function<bool(EBindDirection, const std::function<bool()>&)> quiet;
    // Tells the user once that the stored diagram cannot be read.
    std::function<void()> tellDamaged;
    // Whether a snapshot may be recorded now (a view in the background may record
    // nothing); null records always.
    std::function<bool()> mayRecord;
  };

  CDiagramDocumentBinding(TFlowChart& chart, TUndo& undo, THooks hooks)
      : m_chart(chart), m_undo(undo), m_hooks(std::move(hooks)) {}
  virtual ~CDiagramDocumentBinding() = default;
  CDiagramDocumentBinding(const CDiagramDocumentBinding&) = delete;
  CDiagramDocumentBinding& operator=(const CDiagramDocumentBinding&) = delete;

  std::string DiagramXml() const {
    std::string xml;
    m_chart.Items().SaveToXml(xml, /*reset=*/false);
    return xml;
  }
  // False, with the chart unchanged, when the text does not parse. An empty diagram is
  // written as no text at all.
  bool LoadXml(std::string_view text) {
    if (text.empty()) {
      m_chart.Clear();
      return true;
    }
    return m_chart.Items().LoadFromXml(text, /*paste=*/false);
  }

  // Reads the stored diagram into the chart and binds it (the policy above).
  void Load();
  // A shape's bound state changed: the hooks of a binding whose changes are noted
  // (EBoundChanges::kNoted) say so, as the open that made the change then writes the chart.
  void NoteBoundChange() { ++m_boundChanges; }
  // How many times the opens read the bound state of every shape, for the tests that count
  // the work of an open.
  int BoundStateReads() const { return m_boundStateReads; }
  // Writes the chart into the document's storage (the policy above).
  void Store();
  EDiagramLoad State() const { return m_load; }

  // Records the diagram as it is before a change.
  void Snapshot() {
    // A snapshot the manager would drop is not worth writing the diagram for.
    if (!MayRecord()) return;
    SettleGesture();
    const std::string before = DiagramXml();
    NoteBeforeChange(before);
    m_undo.Add(new CSimpleUndoRedo(CSimpleUndoRedo::urtSnapshot, kSnapshotTag, before.c_str()));
  }
  // The same before a gesture that moves or sizes items, with the chart's geometry (the
  // rule above).
  void SnapshotGesture() {
    // The chart tells the start once for every item the gesture moves: only the first
    // records, the manager being suspended for the rest.
    if (!MayRecord()) return;
    SettleGesture();
    auto geometry = std::make_unique<TChartGeometry>(m_chart);
    // The step below stays on the stack: a new newest step is the one just recorded.
    const CSimpleUndoRedo* below = m_undo.NextUndo();
    if (IsGeometryGesture(*geometry))
      m_undo.Add(new CSimpleUndoRedo(CSimpleUndoRedo::urtMoved, kGestureTag, ""));
    else
      Snapshot();
    CSimpleUndoRedo* recorded = m_undo.NextUndo();
    if (!recorded || recorded == below) return;
    m_gesture = recorded;
    m_gestureGeometry = std::move(geometry);
  }
  // A record shown in the chart is about to be copied to it: the first such change of a
  // user command records the diagram, every other records nothing.
  void SnapshotForCommand() {
    const unsigned command = TUserCommand::Current();
    if (command == 0 || command == m_recordedCommand) return;
    m_recordedCommand = command;
    Snapshot();
  }
  // The open in-place edit at a commit of the view (the rule above); true when the edit goes
  // on and its node took new text.
  bool CommitOpenEdit(ECommitEdits commit);
  // The record of an edit's end (the chart's OnEdited): the diagram before the edit, unless
  // a write during the edit recorded it already.
  void SnapshotAtEditEnd() {
    RecordAtEditEnd(m_chart, [this] { Snapshot(); });
  }
  // Loads the snapshot and gives it the diagram it replaced, so that it leads back the
  // other way; false, with chart and snapshot unchanged, when its state does not parse.
  bool Restore(CSimpleUndoRedo& snapshot) {
    if (snapshot.GetType() == CSimpleUndoRedo::urtMoved) return RestoreMoved(snapshot);
    std::string current = DiagramXml();
    if (!Quiet(EBindDirection::kFromShapes, [&] { return LoadXml(snapshot.GetState()); })) return false;
    snapshot.SetState(current.c_str());
    Bind(EBindDirection::kFromShapes);
    m_chart.Invalidate();
    return true;
  }
  // One step back or forward; false when there was none or its snapshot did not load (it
  // moves to the other stack all the same, its state unchanged).
  bool Step(EHistoryStep step) {
    if (m_chart.IsEditing()) m_chart.EndEdit();
    SettleGesture();
    CSimpleUndoRedo* snapshot = step == EHistoryStep::kUndo ? m_undo.Undo() : m_undo.Redo();
    return snapshot && Restore(*snapshot);
  }

 protected:
  virtual void Bind(EBindDirection direction) {
    if (m_hooks.bind) m_hooks.bind(direction);
  }
  // Whether what an open changes besides the parse is all in the shapes' bound state (the
  // policy above): a binding of its own (a layout, say) may change anything, and the open
  // then writes the chart out.
  virtual bool OpenChangesOnlyBoundState() const { return false; }
  virtual EBoundChanges BoundChanges() const { return EBoundChanges::kRead; }
  TFlowChart& Chart() const { return m_chart; }
  TUndo& Undo() const { return m_undo; }

 private:
  static constexpr const char* kSnapshotTag = "diagram";
  // A gesture's step of what moved until it is settled: the tag keeps it apart from a
  // settled step that holds nothing, which the manager would take for the same step and
  // drop.
  static constexpr const char* kGestureTag = "gesture";

  static bool HoldsDiagram(const CDataStorage* storage) {
    return storage && storage->GetType() == CDataStorage::ftUTF8 && !storage->IsEmpty();
  }
  bool MayRecord() const { return !m_undo.IsSuspended() && (!m_hooks.mayRecord || m_hooks.mayRecord()); }
  bool Quiet(EBindDirection direction, const std::function<bool()>& parse) {
    return m_hooks.quiet ? m_hooks.quiet(direction, parse) : parse();
  }
  // Whether the chart writing as `xml` is the one read on opening (the policy above).
  bool IsAsOpened(const std::string& xml);
  // Every shape's bound state, folded into one number, with the count of items.
  std::pair<std::size_t, int> ReadBoundStates();
  // The diagram written just before a change: when it is the text read, that text is known
  // to be the chart written out, and no scratch read of it is needed.
  void NoteBeforeChange(const std::string& xml);
  // The gesture's snapshot, while it is the newest step, becomes a step of what moved when
  // that is all that changed (the rule above).
  void SettleGesture();
  // Whether the gesture starting moves or sizes the selection (a drag of it, an arrow key's
  // nudge) and can change only boxes, lanes and routes: its step is then the record of what
  // moved alone, without the diagram. A drag that draws a new item or takes one item alone
  // (a connector's end) keeps its snapshot.
  bool IsGeometryGesture(const TChartGeometry& geometry) const {
    const TFlowChart::TDragMode drag = m_chart.DragState();
    return (drag == TFlowChart::TDragMode::kSelection || drag == TFlowChart::TDragMode::kSelectedNodes) &&
           DiagramShortcuts() && geometry.OnlyGeometryCanChange();
  }
  // Puts back what a step of kind urtMoved holds; false, with chart and step unchanged,
  // when it does not apply.
  bool RestoreMoved(CSimpleUndoRedo& step);

  TFlowChart& m_chart;
  TUndo& m_undo;
  THooks m_hooks;
  EDiagramLoad m_load = EDiagramLoad::kLoaded;
  // The chart as opened, while no store has written since: kNone once one has (or before a
  // load); kSource, the text read (m_opened), which the open did not change; kWritten, the
  // chart written out (m_opened): on opening when the open changed a shape, or the text
  // read once written out from a scratch chart.
  enum class EOpened { kNone, kSource, kWritten };
  EOpened m_openedAs = EOpened::kNone;
  std::string m_opened;
  // kSource, once looked at (m_sourceLookedAt): the text read written out from a scratch
  // chart, or empty when that is the text itself.
  std::string m_sourceWrittenOut;
  bool m_sourceLookedAt = false;
  int m_openedNextID = 0;  // the chart's counter of ids after the open
  unsigned m_boundChanges = 0;
  int m_boundStateReads = 0;
  unsigned m_recordedCommand = 0;
  // The snapshot of the last gesture and the chart's geometry then, until it is settled;
  // the snapshot is only compared with the newest step, never followed before that.
  CSimpleUndoRedo* m_gesture = nullptr;
  std::unique_ptr<TChartGeometry> m_gestureGeometry;
};

// The binding of a view whose every shape stands for one activity of the document: the
// shape's Tag is the activity's tag, its ID the activity's GUID text, its Data the
// activity. A binding pass gives each shape the first activity of its tag (a new one when
// there is none), copies one side to the other and drops the activities left without a
// shape. Connectors, labels and groups have no activity.
template <class Activity, class Document>
class TDiagramDocumentBinding : public CDiagramDocumentBinding {
 public:
  using TActivities = CObjectCollection<Activity, CDefaultObjectPolicy<Activity>>;

  struct TActivityHooks {
    // The view's document; null once it has let go of it.
    std::function<Document*()> document;
    // Copies the activity to the shape (kFromActivities) or the shape to the activity.
    std::function<void(TFlowShape&, Activity&, EBindDirection)> copy;
    // The shape is bound: observers attached, data graphics brought up to date.
    std::function<void(TFlowShape&, Activity&)> bound;
    // Around every pass (what the pass looks up once); null for nothing.
    std::function<void()> starting, finished;
    // Asks for what `bound` will read of the shape and the activity it is to be bound to
    // (null when it gets a new one), a shape ahead: a hint that reads and writes nothing the
    // pass sees; null for nothing.
    std::function<void(TFlowShape&, const Activity*)> fetch;
    // kNoted: the hooks above, and whatever the view does to a shape while the pass runs
    // (and the quiet hook of the open), note every change of a shape's bound state.
    EBoundChanges changes = EBoundChanges::kRead;
  };

  TDiagramDocumentBinding(TFlowChart& chart, TUndo& undo, THooks hooks, TActivityHooks activity)
      : CDiagramDocumentBinding(chart, undo, WithStorage(std::move(hooks), activity.document)),
        m_activity(std::move(activity)) {}

  // The first activity of the document with the tag, or null.
  Activity* FindByTag(int tag) const {
    Document* document = m_activity.document();
    return document ? document->GetActivities()->Find([tag](Activity* activity) { return activity->GetTag() == tag; })
                    : nullptr;
  }

  // The catalog item of the activity's type; null without a document or one.
  CCatalogItem* CatalogOf(Activity& activity) const {
    Document* document = m_activity.document();
    return document ? ::CatalogOf(document->GetDataStore(), activity) : nullptr;
  }
  void PruneToCatalog(TFlowShape& shape, Activity& activity) { Note(PruneShapeProperties(shape, CatalogOf(activity))); }
  // A step of the view that may change a shape's bound state reports here what it did.
  void Note(EShapeChange change) {
    if (change == EShapeChange::kChanged) NoteBoundChange();
  }
  // The catalog values of the activity and its shape, one way (the rule above).
  void CopyCatalog(TFlowShape& shape, Activity& activity, EBindDirection direction,
                   EAbsentProperties absent = EAbsentProperties::kClear) {
    CCatalogItem* catalog = CatalogOf(activity);
    if (!m_passFields || !catalog) {
      Note(CopyCatalogValues(shape, activity, catalog, direction, absent));
      return;
    }
    // Inside a binding pass the catalogs stand still: each one's fields are read once, with
    // the keys of the pass's one kind of activity.
    CCatalogItem* own = activity.GetCatalogItem();
    auto found = m_passFields->find({catalog, own});
    if (found == m_passFields->end())
      found = m_passFields->emplace(std::pair{catalog, own}, CatalogFieldsOf(*catalog, own, &activity)).first;
    Note(CopyCatalogValues(shape, activity, &found->second, direction, absent));
  }

  // The pass copies the activities' fields, the view's hooks prune and check what the
  // fields show: nothing outside the bound state.
  bool OpenChangesOnlyBoundState() const override { return true; }
  EBoundChanges BoundChanges() const override { return m_activity.changes; }

  void Bind(EBindDirection direction) override {
    Document* document = m_activity.document();
    if (!document) return;
    // The formula fields over the activities run once, on the finished pass: each activity
    // the pass adds or changes would run them over every activity again.
    const CGlobalDataUpdate formulas(document);
    // Every field of every shape asks for its record's catalog: found once for the pass.
    const CDataStore::THeldCatalogs catalogs(document->GetDataStore());
    // The activities the pass changes notify the view: none of that is a step of its own.
    const TUndoSuspension quiet(Undo());
    TPassFields fields;
    const platform::AutoReset<TPassFields*> passing(m_passFields, &fields);
    if (m_activity.starting) m_activity.starting();
    // The first activity of each tag, found once for the pass in one sorted table (no node
    // of a hash table made for each of a map's thousands); the activities the pass makes, by
    // their shapes' tags, aside.
    TActivities* activities = document->GetActivities();
    const std::vector<TVisit> visits = VisitsOf(Chart().Items(), TFirstByTag(*activities));
    std::unordered_map<int, Activity*> made;
    for (std::size_t i = 0; i < visits.size(); ++i) {
      // A large chart's parse has left its first shapes out of the cache by the time the pass
      // comes to them, and the activities lie in the order they were made: the copy reads
      // nearly every field of both, each read waiting on memory unless they are brought in
      // while earlier shapes are copied (the shape first, then what its fields point to).
      if (i + 2 * kFetchAhead < visits.size()) PrefetchBytes(visits[i + 2 * kFetchAhead].first, sizeof(TFlowShape));
      if (i + kFetchAhead < visits.size()) FetchVisit(visits[i + kFetchAhead]);
      if (m_activity.fetch && i + 1 < visits.size()) m_activity.fetch(*visits[i + 1].first, visits[i + 1].second);
      TFlowShape* shape = visits[i].first;
      Activity* found = visits[i].second;
      Activity*& activity = found ? found : made[shape->Tag];
      if (!activity) {
        activity = new Activity();
        shape->ID = groundwork::GUIDToString(activity->GetPersistID(), /*withoutBraces=*/true);
        NoteBoundChange();
        activity->SetTag(shape->Tag);
        activity->SetDocument(document);
        activities->Add(activity);
      }
      m_activity.copy(*shape, *activity, direction);
      shape->Data = activity;
      m_activity.bound(*shape, *activity);
    }
    RemoveUnbound(*activities);
    if (m_activity.finished) m_activity.finished();
  }

 private:
  static THooks WithStorage(THooks hooks, const std::function<Document*()>& document) {
    if (!hooks.storage)
      hooks.storage = [document]() -> CDataStorage* {
        Document* open = document();
        return open ? open->GetData() : nullptr;
      };
    return hooks;
  }
  // A shape of the pass and the activity of its tag found in the document, if any.
  using TVisit = std::pair<TFlowShape*, Activity*>;
  // How many shapes ahead of their copy a shape's fields and its activity are fetched (the
  // shape itself twice as far, so that its fields can be read to be fetched): one shape's
  // copy is long enough for the next one's lines to arrive.
  static constexpr std::size_t kFetchAhead = 2;
  class TFirstByTag;
  static std::vector<TVisit> VisitsOf(TFlowItems& items, const TFirstByTag& byTag) {
    std::vector<TVisit> visits;
    visits.reserve(static_cast<std::size_t>(items.GetCount()));
    for (int i = 0; i < items.GetCount(); ++i)
      if (auto* shape = dynamic_cast<TFlowShape*>(items.GetItem(i))) visits.emplace_back(shape, byTag.Find(shape->Tag));
    return visits;
  }
  // The shape's properties, identity and data graphics, and the activity's record.
  static void FetchVisit(const TVisit& visit) {
    TFlowShape& shape = *visit.first;
    const auto& properties = shape.Properties();
    PrefetchBytes(properties.data(), properties.size() * sizeof(properties.front()));
    PrefetchBytes(shape.ID.data(), shape.ID.size() * sizeof(char16_t));
    TFlowDataGraphics& graphics = shape.DataGraphics();
    if (graphics.Count() > 0) PrefetchBytes(&graphics.Item(0), graphics.Count() * sizeof(TFlowDataGraphic));
    if (visit.second) PrefetchBytes(visit.second, sizeof(Activity));
  }
  // The first activity of each tag: sorted by tag, in the document's order within a tag.
  class TFirstByTag {
   public:
    explicit TFirstByTag(TActivities& activities) {
      m_entries.reserve(static_cast<std::size_t>(activities.GetCount()));
      for (int i = 0; i < activities.GetCount(); ++i)
        m_entries.emplace_back(activities.GetAt(i)->GetTag(), activities.GetAt(i));
      std::stable_sort(m_entries.begin(), m_entries.end(), ByTag);
      m_entries.erase(std::unique(m_entries.begin(), m_entries.end(),
                                  [](const TEntry& a, const TEntry& b) { return a.first == b.first; }),
                      m_entries.end());
    }
    Activity* Find(int tag) const {
      const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), TEntry{tag, nullptr}, ByTag);
      return at != m_entries.end() && at->first == tag ? at->second : nullptr;
    }

   private:
    using TEntry = std::pair<int, Activity*>;
    static bool ByTag(const TEntry& a, const TEntry& b) { return a.first < b.first; }
    std::vector<TEntry> m_entries;
  };

  void RemoveUnbound(TActivities& activities) {
    // The items' tags in one sorted list, looked up by halves.
    std::vector<int> tags;
    TFlowItems& items = Chart().Items();
    tags.reserve(static_cast<std::size_t>(items.GetCount()));
    for (int i = 0; i < items.GetCount(); ++i) tags.push_back(items.GetItem(i)->Tag);
    std::sort(tags.begin(), tags.end());
    for (int i = activities.GetCount() - 1; i >= 0; --i) {
      Activity* activity = activities.GetAt(i);
      if (!std::binary_search(tags.begin(), tags.end(), activity->GetTag())) activities.Remove(activity);
    }
  }
  // The catalogs' fields read during a binding pass, by catalog and own catalog.
  struct TCatalogPairHash {
    std::size_t operator()(const std::pair<CCatalogItem*, CCatalogItem*>& pair) const {
      return std::hash<CCatalogItem*>()(pair.first) * 31 + std::hash<CCatalogItem*>()(pair.second);
    }
  };
  using TPassFields = std::unordered_map<std::pair<CCatalogItem*, CCatalogItem*>, TCatalogFields, TCatalogPairHash>;

  TActivityHooks m_activity;
  mutable TPassFields* m_passFields = nullptr;
};
