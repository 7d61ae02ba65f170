#pragma once
// A clipboard of the process's own in place of the desktop's clipboard or primary
// selection while it lives: the store before it is put back however the test ends, so a
// failed assertion leaves no later test reading a store that is gone.

#include "platform/vcl/Clipbrd.h"

namespace vcltest {

enum class EClipboardKind { kClipboard, kPrimarySelection };

class TClipboardInPlace : public vcl::TMemoryClipboardStore {
 public:
  explicit TClipboardInPlace(EClipboardKind kind = EClipboardKind::kClipboard)
      : m_kind(kind),
        m_previous(kind == EClipboardKind::kClipboard ? vcl::SetClipboardStore(this)
                                                      : vcl::SetPrimarySelectionStore(this)) {}
  ~TClipboardInPlace() override {
    if (m_kind == EClipboardKind::kClipboard)
      vcl::SetClipboardStore(m_previous);
    else
      vcl::SetPrimarySelectionStore(m_previous);
  }
  TClipboardInPlace(const TClipboardInPlace&) = delete;
  TClipboardInPlace& operator=(const TClipboardInPlace&) = delete;

 private:
  EClipboardKind m_kind;
  vcl::IClipboardStore* m_previous;
};

}  // namespace vcltest
