#include "lv/tests/viewbase/ViewTestFixture.h"

namespace lvtest {

void ClearRouter() { CEventHandler::Instance().ClearForTesting(); }

CTestClipboard::CTestClipboard() : m_previous(vcl::SetClipboardStore(this)) {}

CTestClipboard::~CTestClipboard() { vcl::SetClipboardStore(m_previous); }

void SelectItems(TFlowChart& chart, std::initializer_list<TFlowItem*> items) {
  chart.Selection().Clear();
  for (TFlowItem* item : items) chart.Selection().Add(item);
  chart.SetCurrentItem(items.size() ? *items.begin() : nullptr);
}

}  // namespace lvtest
