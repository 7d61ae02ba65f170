// The hyperlink controls of the form: the context menu's edit, open and delete, and the
// link followed from a click in a fill-out page. Links are followed through the view
// service, which opens web and mail addresses at once, files after asking and programs
// never.

#include <memory>

#include "core/document/Hyperlink.h"
#include "lv/formview/FormView.h"
#include "lv/formview/Hyperlinks.h"
#include "lv/startpage/HyperlinkDialog.h"
#include "platform/base/ComBSTR.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/io/HtmlUndoRedo.h"

using platform::ComPtr;

void TFormView::OnHyperlinkCommandClick(vcl::TObject* sender) {
  auto* component = dynamic_cast<vcl::TComponent*>(sender);
  const ComPtr<IHTMLElement> link = m_contextHyperlink;
  if (!component || !link) return;
  switch (static_cast<EHyperlinkCommand>(component->Tag())) {
    case kEditHyperlink:
      EditFormHyperlink(link.get());
      StoreActiveRichText();
      break;
    case kOpenHyperlink: OpenFormHyperlink(link.get()); break;
    case kDeleteHyperlink:
      link->put_outerHTML(ATL::CComBSTR(u""));
      StoreActiveRichText();
      break;
  }
}

void TFormView::FollowHyperlinkControl(IHTMLElement* link) { OpenFormHyperlink(link); }

void TFormView::OpenFormHyperlink(IHTMLElement* element) {
  if (!element || GetHTMLNodeAttributeText(element, u"clv:hyperlink-url").empty()) return;
  CHyperlink link;
  ReadHyperlinkControl(element, link);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (views && views->IsAvailable()) views->FollowHyperlink(link);
}

// OK rewrites the whole control from the dialog's link, as one step of the page's undo.
void TFormView::EditFormHyperlink(IHTMLElement* element) {
  auto document = Document();
  if (!element || !document) return;
  CHyperlink link;
  ReadHyperlinkControl(element, link);
  auto dialog = std::make_unique<THyperlinkDialog>(this);
  dialog->SetHyperlink(&link, EHyperlinkEdit::kEditable, EHyperlinkFocus::kDisplay);
  if (dialog->ShowModal() != vcl::mrOk) return;
  CHtmlUndoRedo unit(document.get(), u"");
  const EHyperlinkPage page = IsDesignMode() ? EHyperlinkPage::kDesign : EHyperlinkPage::kFillOut;
  element->put_outerHTML(ATL::CComBSTR(HyperlinkControlHtml(link, page).c_str()));
}
