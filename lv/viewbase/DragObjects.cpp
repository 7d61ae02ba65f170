/*
 * Supplies the picture of a dragged item, the titles of tool views and a few thin helpers for
 * files, HTML attributes and the status bar. The drag object builds its image list once and its
 * hide and show calls go through that same list. GetViewTitle decides by the document's dynamic
 * type together with the view class, and leaves custom data views and the project view to the two
 * local functions.
 */
#include "lv/viewbase/DragObjects.h"

#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/metrics/MetricDocument.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/dom/HtmlAttributes.h"

using namespace vcl;

namespace Corvanta {

TDataItemDragObject::TDataItemDragObject(TControl* control, IDragImageProvider* provider)
    : TDragControlObjectEx(control), m_provider(provider) {}

TDataItemDragObject::~TDataItemDragObject() = default;

TDragImageList* TDataItemDragObject::GetDragImages() {
  // The list is kept even when it stays empty, so the provider is asked for its extent once per
  // drag object and not at every move.
  if (m_images) return m_images.get();
  m_images = std::make_unique<TDragImageList>(nullptr);
  const TPoint extent = m_provider ? m_provider->DragImageExtent() : TPoint();
  // A null provider also ends here through the default extent, so the painting below can use the
  // provider without a test.
  if (extent.X <= 0 || extent.Y <= 0) return m_images.get();
  m_images->SetWidth(extent.X);
  m_images->SetHeight(extent.Y);
  const int index = m_images->AddPainted([this](TCanvas& canvas) { m_provider->DrawDragImage(canvas); });
  // The hot spot is relative to the picture's top left corner: an extent of 120 by 30 gives (60,
  // 30), so the picture stands centred above the pointer.
  m_images->SetDragImage(index, extent.X / 2, extent.Y);
  return m_images.get();
}

// The list is made before the base class runs, so it exists whichever of the hide, show or image
// calls comes first.
void TDataItemDragObject::HideDragImage() {
  GetDragImages();
  TDragControlObjectEx::HideDragImage();
}

void TDataItemDragObject::ShowDragImage() {
  GetDragImages();
  TDragControlObjectEx::ShowDragImage();
}

}  // namespace Corvanta

namespace {

// The name (item flag 3) of the custom category whose type is the view name; empty when
// none is.
std::u16string CustomCategoryName(CDataDocument& data, const std::u16string& viewName) {
  CCustomCatalogItems* categories = data.GetCustomCatalogItems();
  CCustomCatalogItem* found =
      categories ? categories->Find([&](CCustomCatalogItem* item) { return CCatalogTypeFind(viewName.c_str())(item); })
                 : nullptr;
  return found ? found->GetItemFlag(3) : std::u16string();
}

// The view name wins only when it equals flag 3 of the catalog's "project" type, compared with
// letter case. Without a data store or that type, or with another view name, the title is the
// project's own name.
std::u16string ProjectViewTitle(CProjectDocument& project, const std::u16string& viewName) {
  const std::u16string name = project.GetName();
  CDataStore* store = project.GetDataStore();
  CCatalogItem* type = store ? store->GetCatalogItemByType(u"project") : nullptr;
  return type && viewName == type->GetItemFlag(3) ? viewName : name;
}

}  // namespace

std::u16string GetViewTitle(CDocument* document, const GUID& viewClass, const std::u16string& viewName) {
  if (!document) return LoadStringResource(IDS_UNNAMED);
  auto* project = dynamic_cast<CProjectDocument*>(document);
  auto* data = dynamic_cast<CDataDocument*>(document);
  const char16_t* own = document->GetName();
  // Project and data documents skip this even when named, since their titles depend on the view.
  // The team, task and metric tests below are therefore reached only by unnamed documents: a team
  // document named "Alpha" is titled "Alpha", an unnamed one in the team view gets the fixed
  // title.
  if (own && *own && !project && !data) return own;
  if (dynamic_cast<CTeamDocument*>(document) && viewClass == CLSID_TTeamView) return LoadStringResource(IDS_TITLE_TEAM);
  if (dynamic_cast<CTaskDocument*>(document) && viewClass == CLSID_TTaskView)
    return LoadStringResource(IDS_TITLE_TASKS);
  if (dynamic_cast<CMetricDocument*>(document) && viewClass == CLSID_TMetricsView)
    return LoadStringResource(IDS_TITLE_METRICS);
  if (data && viewClass == CLSID_TProcessView) return LoadStringResource(IDS_TITLE_PROCESS_DATA);
  // The custom views share one class for many categories, so the view name has to pick the
  // category; when none matches, the title is empty and not the unnamed text.
  if (data && (viewClass == CLSID_TCustomDataView || viewClass == CLSID_TCustomGridView))
    return CustomCategoryName(*data, viewName);
  if (project && viewClass == CLSID_THomeView) return LoadStringResource(IDS_TITLE_HOME);
  if (project && viewClass == CLSID_TProjectView) return ProjectViewTitle(*project, viewName);
  return LoadStringResource(IDS_UNNAMED);
}

bool CopyFileOverwriting(const std::u16string& source, const std::u16string& target) {
  // The platform call takes UTF-8 paths, so both names are converted first.
  return platform::CopyFileAtomically(platform::ToUtf8(source), platform::ToUtf8(target));
}

// A null element or name gives false before the attribute is read, and leaves the value untouched.
bool GetHtmlAttributeText(IHTMLElement* element, const char16_t* name, std::u16string& value) {
  return element && name && GetHTMLNodeAttribute(element, name, value);
}

// The result tells only whether there was an element and a name to write to.
bool SetHtmlAttributeText(IHTMLElement* element, const char16_t* name, const std::u16string& value) {
  if (!element || !name) return false;
  SetHTMLNodeAttribute(element, name, value.c_str());
  return true;
}

void ShowStatusText(unsigned int id) {
  // The service is looked up at each call and not kept, so the function can be called before the
  // service exists or after it has gone.
  if (auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid))
    views->SetStatusText(LoadStringResource(id), 0);
}
