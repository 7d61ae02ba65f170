#pragma once
// The open operand sequences and calls of a tree that a builder makes while the grammar
// reports a formula: the back sequence receives the next operand, the back call the next
// argument. The root sequence stays at the bottom whatever a failed parse reports, so the
// builder always has a sequence to add to. Neither stack owns anything: the units belong
// to the tree.

#include <deque>

template <typename Sequence, typename Call>
class CSequenceStack {
 public:
  explicit CSequenceStack(Sequence* root) { m_sequences.push_back(root); }

  Sequence* Current() const { return m_sequences.back(); }

  // "(": `call` has been added to the current sequence with `argument` as its first
  // argument; operands now go to `argument`.
  void Open(Call* call, Sequence* argument) {
    m_calls.push_back(call);
    m_sequences.push_back(argument);
  }

  // ")": the innermost call drops an empty last argument ("f()" has none) and closes.
  void Close() {
    if (!m_calls.empty()) {
      m_calls.back()->RemoveEmptyLastArgument();
      m_calls.pop_back();
    }
    if (m_sequences.size() > 1) m_sequences.pop_back();
  }

  // ",": the innermost call gets the sequence that `make` returns as its next argument.
  template <typename Make>
  void Next(Make make) {
    if (m_calls.empty()) return;  // the grammar reports commas only inside calls
    Sequence* argument = make();
    m_calls.back()->AddArgument(argument);
    if (m_sequences.size() > 1) m_sequences.pop_back();
    m_sequences.push_back(argument);
  }

 private:
  std::deque<Sequence*> m_sequences;
  std::deque<Call*> m_calls;
};
