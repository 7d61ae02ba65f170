#pragma once
// What the files of the ballot set-up frame (BallotPage*.cpp) share: its constants, the
// builders of its controls and small grid and storage helpers. Included only by them.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

namespace ballotpage {

using namespace vcl;

constexpr char16_t kPagesVisitedKey[] = u"\\Navigation\\PagesVisited";
constexpr int kBalloonError = 1;
constexpr int kDefaultScale = 5;
constexpr int kFrameHeight = 440, kWarningPanelHeight = 84;
// The survey stores a criterion weight under its key path and this slot.
constexpr char16_t kWeightSlot[] = u"_WEIGHT";

inline bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool IsNull(const GUID& g) { return SameGuid(g, GUID_NULL); }

inline std::u16string YesNo(bool yes) { return LoadLvString(yes ? IDS_BALLOT_YES : IDS_BALLOT_NO); }
inline std::u16string Trimmed(const std::u16string& text) { return groundwork::Trim(text.c_str()); }

template <class Control>
Control* Place(TWinControl* parent, TComponent* owner, const char16_t* name, const char16_t* caption, int left, int top,
               int width, int height) {
  auto* control = new Control(owner);
  if (name) control->SetName(name);
  control->SetParent(parent);
  if (caption) control->SetCaption(caption);
  control->SetBounds(left, top, width, height);
  return control;
}

inline TLabel* Blurb(TWinControl* parent, TComponent* owner, const char16_t* name, const char16_t* text, int top) {
  auto* label = Place<TLabel>(parent, owner, name, text, 8, top, 560, 44);
  label->SetWordWrap(true);
  label->SetAutoSize(false);
  return label;
}

// Whether another row than `except` shows the text in the column.
inline bool OtherRowHas(TNextGrid* grid, int column, int except, const std::u16string& text) {
  for (int r = 0; r < grid->RowCount(); ++r)
    if (r != except && grid->Cells(column, r) == text) return true;
  return false;
}

inline int ItemIndexOf(const TStrings& items, const std::u16string& text) {
  for (int i = 0; i < items.Count(); ++i)
    if (items.Strings(i) == text) return i;
  return -1;
}

inline int HighestSelected(TNextGrid* grid) {
  for (int r = grid->RowCount() - 1; r >= 0; --r)
    if (grid->Selected(r)) return r;
  return -1;
}

template <class T>
T* RowObject(TNextGrid* grid, int column, int row) {
  if (row < 0 || row >= grid->RowCount()) return nullptr;
  return static_cast<T*>(grid->Cell(column, row).ObjectReference());
}

// Holds the notifications of a subject while the document properties are copied.
template <class S>
class CHeld {
 public:
  explicit CHeld(S* subject) : m_subject(subject) {
    if (m_subject) m_subject->BeginUpdate();
  }
  ~CHeld() {
    if (m_subject) m_subject->EndUpdate();
  }
  CHeld(const CHeld&) = delete;
  CHeld& operator=(const CHeld&) = delete;

 private:
  S* m_subject;
};

// The stored bytes of a storage, in their form (text, UTF-8 or binary).
inline void CopyStorage(const CDataStorage& from, CDataStorage& to) {
  switch (from.GetType()) {
    case CDataStorage::ftBinary: {
      int32_t count = 0;
      from.GetBinary(nullptr, &count);
      std::vector<unsigned char> bytes(static_cast<size_t>(std::max(0, count)));
      if (count > 0 && from.GetBinary(bytes.data(), &count))
        to.SetBinary(bytes.data(), count);
      else
        to.Clear();
      break;
    }
    case CDataStorage::ftUTF8: to.SetUTF8(from.GetUTF8()); break;
    default: to.SetText(const_cast<CDataStorage&>(from).GetText()); break;
  }
}

}  // namespace ballotpage
