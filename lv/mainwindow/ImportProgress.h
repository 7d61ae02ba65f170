#pragma once
// The window that shows how far an import has come, with its Cancel button. It shows only
// once the import has taken longer than a second; each step lets the window system's
// events through, so that a click on Cancel is heard. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TImportProgressDialog : public vcl::TForm {
 public:
  static constexpr std::uint32_t kShowAfterMs = 1000;

  explicit TImportProgressDialog(vcl::TComponent* owner);

  // Page `page` of `pages` is next; false once the user cancelled.
  bool Step(std::size_t page, std::size_t pages);
  bool Cancelled() const { return m_cancelled; }

  vcl::TLabel* lblProgress;
  vcl::TButton* btnCancel;

 private:
  std::uint32_t m_started;
  bool m_cancelled = false;
};
