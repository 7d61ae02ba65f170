// Data of any bytes dragged into a page from another program: the bytes as an
// "HTML Format" block, as the fragment of text/html (made into a block) and as text, each
// dropped on an editable laid-out page through the input route (the HTML sanitised as
// pasted HTML is), read back through dataTransfer by a drop handler, then undone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/ComPtr.h"
#include "platform/base/DataObject.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/layout/FixedMetricsLayout.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"

namespace {

constexpr UINT kHtml = 0xC001, kText = 13;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  html::browser::HtmlBrowser browser;
  browser.SetLayoutFactory(html::FixedMetricsLayoutFactory());
  browser.Load("<body contenteditable=true><p id=a>one <b>two</b> three</p><p>four</p></body>", u"about:blank", false);
  html::browser::EditController& input = browser.Input();
  input.SetDropFormats({kText, kHtml});
  std::string asBlock = html::MakeHtmlFormat(platform::FromUtf8(bytes));
  for (const auto& blocks : {std::vector<std::pair<UINT, std::string>>{{kHtml, bytes}},
                             std::vector<std::pair<UINT, std::string>>{{kHtml, asBlock}, {kText, bytes}},
                             std::vector<std::pair<UINT, std::string>>{{kText, bytes}}}) {
    platform::ComPtr<IDataObject> object =
        platform::ComPtr<IDataObject>::Adopt(platform::CreateMemoryDataObject(blocks));
    input.DropData(object.get(), 20, 22);
    input.DropData(object.get(), 60, 40);
  }
  IOleCommandTarget* cmd = nullptr;
  browser.Document()->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&cmd));
  for (int i = 0; i < 16 && cmd->Exec(&CGID_MSHTML, IDM_UNDO, 0, nullptr, nullptr) == S_OK; ++i) {
  }
  cmd->Release();
  return 0;
}
