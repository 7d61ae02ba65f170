#include "core/processmap/FlowActivity.h"

#include <string_view>

CFlowActivity::CFlowActivity()
    : CDocumentActivity(u"activity",
                     {u"name", u"caption", u"units", u"comments", u"cycletime", u"cycletimestdev", u"vapct", u"bvapct",
                      u"nvapct", u"vact", u"bvact", u"nvact", u"cost", u"fte", u"maxqueue", u"avgqueue", u"inventory",
                      u"dpmo", u"scrap", u"yieldtraditional", u"rework", u"defect", u"yieldthroughput", u"shape",
                      u"sequenceid"}) {}

CFlowActivity::~CFlowActivity() { NotifyDestroying(); }

std::u16string CFlowActivity::GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) {
  const std::u16string_view k = key ? key : u"";
  const std::u16string mapName = GetDocument() ? GetDocument()->GetName() : std::u16string();
  if (k == u"processmap") return mapName;
  if (k == u"path") return mapName + u" - " + GetName();
  return CKeyedDataItem::GetPropertyImpl(key, option);
}
