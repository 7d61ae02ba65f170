#pragma once
// The undo entries of the grid views (custom data, tasks, team, process data): each entry
// keeps the object GUID of one domain object and its whole saved state as XML text, and
// restores the object by loading that text back into it.
//
// A payload (CBaseUndoItem) lends the entry the object for one construction or restore
// call; the entry never keeps it, and the caller frees it. Kinds: added, changed, deleted
// and the marker that opens and closes a group. Restoring a change swaps the entry's state
// with the object's current one, so the same entry serves undo and redo; entries of the
// other kinds keep the object as it was when it was added or deleted.
//
// Groups: opening marker, members, closing marker; both markers carry the member count
// (recorded through TUndoGroup, lv/viewbase/UndoRedoManager.h). A group may hold one entry at
// two positions (the catalog change of a field edit): the second position is a twin
// (MakeTwin) that shares the first one's state, so each stack element is owned once and a
// swap through either position is seen by both.
//
// Failure model: a null payload keeps an empty state and restores nothing; a state text
// that does not parse, or that names a back-reference instead of an object, restores
// nothing. User-interface thread only: the state texts pass through the process-wide
// runtime manager in fragment mode.

#include <cstdint>
#include <memory>
#include <string>

#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "platform/base/Com.h"

class CCustomCatalogItem;
class CDataItem;
class CPersistStorage;

// What an undo entry is about; the numbers are those the views and their tests name.
enum EUndoKind : int32_t { ukAdded = 0, ukChanged = 1, ukDeleted = 2, ukGroup = 4 };
// Which way an entry is replayed: from the undo stack or from the redo stack.
enum class EUndoDirection { kUndo, kRedo };

// The object behind an entry, lent for one call. Owns nothing.
class CBaseUndoItem {
 public:
  virtual void Save(CPersistStorage* storage) = 0;
  virtual void Load(CPersistStorage* storage) = 0;
  virtual GUID GetGUID() = 0;
  virtual ~CBaseUndoItem() = default;
};

// One data item (not owned).
class CDataUndoItem : public CBaseUndoItem {
 public:
  explicit CDataUndoItem(CDataItem* item) : m_item(item) {}
  void Save(CPersistStorage* storage) override;
  void Load(CPersistStorage* storage) override;
  GUID GetGUID() override;
  CDataItem* GetItem() const { return m_item; }

 private:
  CDataItem* m_item;
};

// One user-defined category (not owned).
class CCatalogUndoItem : public CBaseUndoItem {
 public:
  explicit CCatalogUndoItem(CCustomCatalogItem* category) : m_category(category) {}
  void Save(CPersistStorage* storage) override;
  void Load(CPersistStorage* storage) override;
  GUID GetGUID() override;
  CCustomCatalogItem* GetItem() const { return m_category; }

 private:
  CCustomCatalogItem* m_category;
};

// Fragment mode for one save or load of a state: stored GUIDs are taken back on reading;
// the running objects are cleared and the mode left on every exit.
class CUndoFragmentPass {
 public:
  CUndoFragmentPass() { CRuntimeManager::Instance().IsFragment(/*fragment=*/true, 1); }
  ~CUndoFragmentPass() {
    CRuntimeManager& manager = CRuntimeManager::Instance();
    manager.ClearRunningObjects();
    manager.IsFragment(/*fragment=*/false, 4);
  }
  CUndoFragmentPass(const CUndoFragmentPass&) = delete;
  CUndoFragmentPass& operator=(const CUndoFragmentPass&) = delete;
};

template <class Payload>
class CPersistUndoRedo {
 public:
  // With a payload, its GUID and current state are taken now.
  CPersistUndoRedo(int32_t kind, Payload* payload) : m_kind(kind), m_state(std::make_shared<std::string>()) {
    if (!payload) return;
    m_objectId = payload->GetGUID();
    *m_state = SaveState(payload);
  }
  // Called with the payload right before each save and load of a state.
  virtual void OnPersist(Payload* payload) {}
  virtual ~CPersistUndoRedo() = default;
  CPersistUndoRedo(const CPersistUndoRedo&) = delete;
  CPersistUndoRedo& operator=(const CPersistUndoRedo&) = delete;

  std::string SaveState(Payload* payload) {
    CXmlStorage2 storage;
    storage.NewDoc();
    CUndoFragmentPass pass;
    OnPersist(payload);
    payload->Save(&storage);
    return storage.SaveToText();
  }
  void Undo(Payload* payload) { Restore(payload); }
  void Redo(Payload* payload) { Restore(payload); }

  int32_t GetType() const { return m_kind; }
  void SetType(int32_t kind) { m_kind = kind; }
  int32_t GetCount() const { return m_count; }
  void SetCount(int32_t count) { m_count = count; }
  GUID GetObjectId() const { return m_objectId; }
  const std::string& GetState() const { return *m_state; }
  // An opening or closing marker of a group (see the header comment on groups).
  bool IsGroupMarker() const { return m_kind == ukGroup; }
  // The bytes of the saved state, for the undo history's budget (a twin counts its shared state again).
  std::size_t ByteSize() const { return sizeof *this + m_state->size(); }
  // Never the same: the undo manager keeps every pushed entry.
  bool IsSame(const CPersistUndoRedo*) const { return false; }

 protected:
  // A copy that shares this entry's state (see the header comment on groups).
  void ShareStateOf(const CPersistUndoRedo& other) {
    m_objectId = other.m_objectId;
    m_state = other.m_state;
    m_count = other.m_count;
  }

 private:
  void Restore(Payload* payload) {
    if (!payload) return;
    std::string current;
    if (m_kind == ukChanged) current = SaveState(payload);
    if (!Load(payload)) return;
    if (m_kind == ukChanged) *m_state = std::move(current);
  }
  bool Load(Payload* payload) {
    CXmlStorage2 storage;
    if (m_state->empty() || !storage.LoadFromText(m_state->c_str())) return false;
    CUndoFragmentPass pass;
    OnPersist(payload);
    if (storage.NextToken() != 2) return false;  // a back-reference holds no state
    payload->Load(&storage);
    return true;
  }

  int32_t m_kind;
  GUID m_objectId{};
  std::shared_ptr<std::string> m_state;  // shared only with a twin
  int32_t m_count = 1;
};

// The custom grid view's entry: remembers whether it restores the category itself.
class CCustomGridChangeUndoRedo : public CPersistUndoRedo<CBaseUndoItem> {
 public:
  CCustomGridChangeUndoRedo(int32_t kind, CBaseUndoItem* payload)
      : CPersistUndoRedo(kind, payload), m_catalogChange(dynamic_cast<CCatalogUndoItem*>(payload) != nullptr) {}
  bool IsCatalogChange() const { return m_catalogChange; }
  // A marker that opens or closes a group.
  static std::unique_ptr<CCustomGridChangeUndoRedo> NewMarker() {
    return std::make_unique<CCustomGridChangeUndoRedo>(ukGroup, nullptr);
  }
  // The entry's second position in a group: its own element on the stacks, the same state.
  std::unique_ptr<CCustomGridChangeUndoRedo> MakeTwin() const {
    auto twin = std::make_unique<CCustomGridChangeUndoRedo>(GetType(), nullptr);
    twin->ShareStateOf(*this);
    twin->m_catalogChange = m_catalogChange;
    return twin;
  }

 private:
  bool m_catalogChange;
};
