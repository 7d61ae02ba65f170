// What the value stream map's panes share.

#include "lv/vsmview/VsmPaneSupport.h"

#include "core/document/Document.h"
#include "core/document/PropertyMap.h"
#include "groundwork/NumberUtil.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/Forms.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

// Keeps the folding of a pane's page sections in the document's property map and reads typed
// numbers. PaneSectionState takes the bare section name and appends "_section", while
// StoreSectionState takes the full id, so "standard" is read back from what was stored as
// "standard_section".
std::u16string PaneSectionState(CDocument* document, const std::u16string& pane, const std::u16string& section) {
  CPropertyMap* map = document ? document->GetPropertyMap() : nullptr;
  const char16_t* value = map ? map->FindValue(PaneSectionKey(pane, section + u"_section").c_str()) : nullptr;
  return value ? value : u"block";
}

void ApplySectionState(IDispatch* page, CDocument* document, const std::u16string& pane,
                       const std::u16string& section) {
  RestoreSectionState(page, PaneSectionState(document, pane, section), section);
}

void StoreSectionState(CDocument* document, const std::u16string& pane, const std::u16string& sectionId,
                       const std::u16string& display) {
  // Without a document or a property map the state is dropped silently, and the section counts as
  // open on the next read.
  if (CPropertyMap* map = document ? document->GetPropertyMap() : nullptr)
    map->SetValue(PaneSectionKey(pane, sectionId).c_str(), display.c_str());
}

double ParseUserNumber(const std::u16string& text) {
  // Empty text is answered here and never reaches the conversion.
  return text.empty() ? 0 : groundwork::StrToDouble(text.c_str(), groundwork::eUserFormat, 0);
}
