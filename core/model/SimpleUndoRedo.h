#pragma once
// An undo and redo record of the views' undo manager: a kind, a tag that says what the
// record is about and a state text with the state to go back to. The view that
// pushes a record also interprets it; undoing swaps the record's state with the current
// one, so one record serves undo and redo alike. A plain value: no observers, no
// persistence.

#include <cstddef>
#include <cstdint>
#include <string>

class CSimpleUndoRedo {
 public:
  // A snapshot of a whole state, or (the diagram views) the boxes and routes a move of
  // shapes changed, as they were before it: a step that puts back only those.
  enum EUndoRedoType : std::int32_t { urtSnapshot = 1, urtMoved = 2 };

  // Null texts count as empty; a text ends at its first NUL.
  CSimpleUndoRedo(EUndoRedoType type, const char* tag, const char* state) : m_type(type) {
    SetTag(tag);
    SetState(state);
  }

  EUndoRedoType GetType() const { return m_type; }
  void SetType(EUndoRedoType type) { m_type = type; }
  // The returned pointers stay valid until the text is set again.
  void SetTag(const char* tag) { m_tag = tag ? tag : ""; }
  const char* GetTag() const { return m_tag.c_str(); }
  // The record holds the new text alone: a state made smaller (a whole snapshot that became
  // the few boxes a move changed) gives back the buffer the larger one took.
  void SetState(const char* state) { std::string(state ? state : "").swap(m_state); }
  const char* GetState() const { return m_state.c_str(); }
  // The bytes the record holds, its buffers whole, for the undo history's budget.
  std::size_t ByteSize() const { return sizeof *this + m_tag.capacity() + m_state.capacity(); }

  // Equal kind, tag and state, byte for byte; the undo manager drops a record that is the
  // same as the one on top of its stack.
  bool IsSame(const CSimpleUndoRedo* other) const {
    return m_type == other->m_type && m_tag == other->m_tag && m_state == other->m_state;
  }

 private:
  EUndoRedoType m_type;
  std::string m_tag;
  std::string m_state;
};
