#pragma once
// The undo records of the start page: what the user edits in a task's or a tool's property
// dialog opened from the page can be undone and redone in the home view.
//
// A memento (CUndoRedoMomento) holds the editable fields of one task or one document; a
// record (CHomeUndoRedo) keeps a memento's state as XML text. Undo and redo swap the
// target's current state with the record's, so one record serves both directions.
//
// Failure model: a record whose target is gone moves between the stacks and changes
// nothing; a stored text that does not read back leaves the fresh memento at the current
// values, so applying it changes nothing. User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "core/model/Persist.h"
#include "lv/viewbase/GridUndo.h"
#include "lv/viewbase/UndoRedoManager.h"

class CDocument;
class CProjectDocument;
class CTask;

class CUndoRedoMomento : public CPersist<CUndoRedoMomento> {
  DECLARE_PERSIST_CLASS(CUndoRedoMomento)
 public:
  enum EKind : int32_t { mkTask = 0, mkDocument = 1 };

  CUndoRedoMomento() = default;
  static std::unique_ptr<CUndoRedoMomento> CaptureTask(CTask* task);
  static std::unique_ptr<CUndoRedoMomento> CaptureDocument(CDocument* document);

  // Whether every field the kind fills equals the target's current value.
  bool MatchesTask(const CTask* task) const;
  bool MatchesDocument(const CDocument* document) const;
  // Writes the fields back with the target's notifications held.
  void ApplyToTask(CTask* task) const;
  void ApplyToDocument(CDocument* document) const;

  EKind GetKind() const { return m_kind; }
  GUID GetTarget() const { return m_target; }
  // The payload face that CPersistUndoRedo asks for.
  GUID GetGUID() { return GetPersistID(); }

 private:
  EKind m_kind = mkTask;  // not persisted
  GUID m_target{};        // not persisted
  std::u16string m_name;
  std::u16string m_subject;
  GUID m_tool{};
  LONG m_priority = 0;
  std::u16string m_category;
  std::u16string m_keywords;
  std::u16string m_description;
  std::u16string m_comments;
  std::u16string m_assignedTo;
  double m_start = 0;
  double m_end = 0;
  LONG m_status = 0;
  double m_percentComplete = 0;
};

// One edit made from the start page.
class CHomeUndoRedo : public CPersistUndoRedo<CUndoRedoMomento> {
 public:
  // The memento stays the caller's.
  CHomeUndoRedo(int32_t kind, CUndoRedoMomento* memento)
      : CPersistUndoRedo(kind, memento), m_mementoKind(memento->GetKind()), m_target(memento->GetTarget()) {}
  CUndoRedoMomento::EKind GetMementoKind() const { return m_mementoKind; }
  GUID GetTarget() const { return m_target; }
  bool IsSame(const CHomeUndoRedo*) const { return false; }

 private:
  CUndoRedoMomento::EKind m_mementoKind;
  GUID m_target;
};

// Which stack a record leaves.
enum class EHomeUndoStep { kUndo, kRedo };

// The home view's history. Capture a memento before a dialog shows, then Record it after
// the dialog: a memento that still matches its target adds nothing.
class CHomeUndoHistory {
 public:
  void Record(CUndoRedoMomento& before, CProjectDocument* project);
  // Moves the top record to the other stack and swaps its state with its target's.
  void Step(EHomeUndoStep step, CProjectDocument* project);
  bool CanUndo() const { return m_manager.CanUndo(); }
  bool CanRedo() const { return m_manager.CanRedo(); }

 private:
  CUndoRedoManager<CHomeUndoRedo> m_manager;
};
