/*
 * Shows a wizard's HTML page in an embedded browser and gives its scripts a helper object as
 * window.external. Through that object the page reads copies of the form and its data, reaches the
 * live HTML document, asks about the catalog, keeps settings in a file of its own and closes the
 * window. RunPluginViewer finds the page and runs the form modally; the page loads on show, and
 * its title and body size then shape the window. The browser must go before the helpers, since its
 * scripts call into them.
 */
#include "lv/dialogs/PluginViewer.h"

#include <algorithm>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/document/Document.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HttpUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/dialogs/WizardFiles.h"
#include "lv/viewbase/DocHostUIHandler.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/html/xml/XmlDom.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;
using platform::ComPtr;

namespace {

constexpr int kCollectionType = 1;
// Posted by "close": the page's script is still running when it asks.
constexpr UINT kCloseRequest = WM_USER + 0x41;

// Joins with commas and escapes nothing. The comma depends on the text so far, so empty parts at
// the front vanish: an empty part and "a" give "a", while "a", an empty part and "b" give "a,,b".
std::u16string Joined(const std::vector<std::u16string>& parts) {
  std::u16string out;
  for (const std::u16string& part : parts) out += (out.empty() ? u"" : u",") + part;
  return out;
}

// A new XML document object loaded with the document's text; null without one.
IDispatch* Snapshot(_xmlDoc* doc) {
  IXMLDOMDocument* object = nullptr;
  if (FAILED(html::xml::CreateDocument(&object)) || !object) return nullptr;
  // A null document still yields an object, only with nothing loaded; null comes back only when
  // the object cannot be created.
  if (doc) {
    ATL::CComBSTR text(platform::FromUtf8(GetXML(doc)).c_str());
    VARIANT_BOOL ok = VARIANT_FALSE;
    object->loadXML(text, &ok);
  }
  // The reference from the creation passes to the caller, who has to release it.
  return object;
}

// The text of the element's attribute, empty when it has none.
std::u16string AttributeText(IHTMLElement& element, const char16_t* name) {
  ATL::CComBSTR attribute(name);
  VARIANT value{};
  // Only a string value counts; a missing attribute or a value of another type gives the empty
  // text.
  if (FAILED(element.getAttribute(attribute, 0, &value)) || value.vt != VT_BSTR || !value.bstrVal) return {};
  std::u16string text(value.bstrVal, platform::SysStringLen(value.bstrVal));
  // The string inside the variant belongs to this function, so it is copied first and freed here.
  platform::VariantClear(&value);
  return text;
}

// Accepts plain digits only: "640" gives 640, while "100%", "-5" and the empty text give 0, which
// callers take as no size. Texts longer than nine characters give 999999999 without being
// converted, because std::stoi throws when a number does not fit an int.
int PositiveNumber(const std::u16string& text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char16_t c) { return platform::IsAsciiDigit(c); }))
    return 0;
  return text.size() > 9 ? 999999999 : std::stoi(platform::ToUtf8(text));
}

}  // namespace

// --- The settings helper -------------------------------------------------------------------

std::u16string CPluginSettingsHelper::read(const std::u16string& key) {
  std::string content;
  // A helper without a file, a missing file and one that cannot be read within the size limit all
  // give the empty text, so the page cannot tell them from an unset key.
  if (m_file.empty() ||
      platform::ReadFileCapped(platform::ToUtf8(m_file), kMaxWizardSettingsBytes, content) != platform::FileRead::kRead)
    return {};
  return FindWizardSetting(content, key);
}

void CPluginSettingsHelper::write(const std::u16string& key, const std::u16string& value) {
  if (m_file.empty()) return;
  const std::string path = platform::ToUtf8(m_file);
  std::string content;
  const platform::FileRead read = platform::ReadFileCapped(path, kMaxWizardSettingsBytes, content);
  // Anything but a complete read starts from empty content, so the new setting is never merged
  // into a partial text.
  if (read != platform::FileRead::kRead) content.clear();
  const std::optional<std::string> changed = WithWizardSetting(content, key, value);
  // No result means the setting was not taken; the file on disk then stays as it is.
  if (!changed) return;
  // The folder has to exist before the file can be written into it.
  groundwork::CreateFolder(groundwork::ExtractFilePath(m_file));
  platform::WriteFileAtomically(path, *changed, platform::FileKind::kPrivate);
}

// The strings are the names that page scripts use, so renaming one breaks the pages that call it.
// The table is static because a pointer to it is returned, and DispEnd has to stay last as its end
// mark.
const CDispatchEntry<CPluginSettingsHelper>* CPluginSettingsHelper::DispatchTable() {
  static const CDispatchEntry<CPluginSettingsHelper> table[] = {DispEntry<&CPluginSettingsHelper::read>(u"read"),
                                                                DispEntry<&CPluginSettingsHelper::write>(u"write"),
                                                                DispEnd<CPluginSettingsHelper>()};
  return table;
}

// --- The catalog helper --------------------------------------------------------------------

std::u16string CPluginCatalogHelper::listSources() {
  // Without a form document, a data store or catalog items the page gets an empty list, not an
  // error.
  CDataStore* store = m_document ? m_document->GetDataStore() : nullptr;
  CCatalogItems* items = store ? store->GetCatalogItems() : nullptr;
  if (!items) return {};
  const CCollectionTypeFilter collections(kCollectionType);
  std::vector<std::u16string> types;
  for (uint32_t i = 0; i < static_cast<uint32_t>(items->GetCount()); ++i)
    if (CCatalogItem* item = items->GetAt(i); item && collections.IsValid(item))
      types.push_back(item->GetItemFlag(IF_TYPE));
  // These type names are the keys the page passes back to sourceName, listProps and propName.
  return Joined(types);
}

// Looks the item up afresh at each call and keeps no pointer between calls. Unlike listSources it
// applies no collection filter, and its callers turn a null into an empty text.
CCatalogItem* CPluginCatalogHelper::Category(const std::u16string& type) const {
  CDataStore* store = m_document ? m_document->GetDataStore() : nullptr;
  return store ? store->GetCatalogItemByType(type.c_str()) : nullptr;
}

std::u16string CPluginCatalogHelper::sourceName(const std::u16string& type) {
  CCatalogItem* item = Category(type);
  return item ? item->GetItemFlag(IF_UINAME) : std::u16string();
}

std::u16string CPluginCatalogHelper::listProps(const std::u16string& type) {
  CCatalogItem* item = Category(type);
  return item ? Joined(item->GetPropertyList()) : std::u16string();
}

std::u16string CPluginCatalogHelper::propName(const std::u16string& type, const std::u16string& property) {
  CCatalogItem* item = Category(type);
  return item ? item->GetPropertyFlag(property.c_str(), PF_UINAME, nullptr) : std::u16string();
}

const CDispatchEntry<CPluginCatalogHelper>* CPluginCatalogHelper::DispatchTable() {
  static const CDispatchEntry<CPluginCatalogHelper> table[] = {
      DispEntry<&CPluginCatalogHelper::listSources>(u"listSources"),
      DispEntry<&CPluginCatalogHelper::sourceName>(u"sourceName"),
      DispEntry<&CPluginCatalogHelper::listProps>(u"listProps"),
      DispEntry<&CPluginCatalogHelper::propName>(u"propName"), DispEnd<CPluginCatalogHelper>()};
  return table;
}

// --- The form helper -----------------------------------------------------------------------

CPluginFormHelper::CPluginFormHelper(CFormDocument* form, IHTMLDocument2* html)
    : m_form(Snapshot(form ? form->GetXsltDoc() : nullptr)),
      m_data(Snapshot(form ? form->GetDataXmlDoc() : nullptr)),
      m_html(html) {
  // The two snapshots arrive with a reference of their own, but the HTML document is borrowed from
  // the host. This reference balances the release that the destructor gives all three.
  if (m_html) m_html->AddRef();
}

CPluginFormHelper::~CPluginFormHelper() {
  for (IUnknown* held : std::initializer_list<IUnknown*>{m_form, m_data, m_html})
    if (held) held->Release();
}

// Unlike form and data, which are copies, this is the host's live document, so what a script
// changes here acts on it directly. Null when there is no host or it has no document.
IDispatch* CPluginFormHelper::html() { return m_html; }

const CDispatchEntry<CPluginFormHelper>* CPluginFormHelper::DispatchTable() {
  // The entries are registered for reading only, so a script uses them as properties and cannot
  // assign to them.
  static const CDispatchEntry<CPluginFormHelper> table[] = {
      DispEntry<&CPluginFormHelper::form>(u"form", kDispIdByPosition, DISPATCH_PROPERTYGET),
      DispEntry<&CPluginFormHelper::data>(u"data", kDispIdByPosition, DISPATCH_PROPERTYGET),
      DispEntry<&CPluginFormHelper::html>(u"html", kDispIdByPosition, DISPATCH_PROPERTYGET),
      DispEnd<CPluginFormHelper>()};
  return table;
}

// --- The viewer helper ---------------------------------------------------------------------

CPluginViewerHelper::CPluginViewerHelper(TPluginViewer& viewer, IPluginViewerHost* host, const std::u16string& wizardId)
    : m_viewer(viewer),
      m_settings(WizardSettingsPath(wizardId)),
      m_form(host ? host->GetFormDocument() : nullptr, host ? host->GetHtmlDocument() : nullptr),
      m_catalog(host ? static_cast<CDocument*>(host->GetFormDocument()) : nullptr) {}

// The message is only queued, so the script gets control back before WndProc closes the form.
// Closing directly would delete the browser, through OnClose, beneath the running script.
void CPluginViewerHelper::close() { PostMessage(m_viewer.Handle(), kCloseRequest, 0, 0); }

const CDispatchEntry<CPluginViewerHelper>* CPluginViewerHelper::DispatchTable() {
  static const CDispatchEntry<CPluginViewerHelper> table[] = {
      DispEntry<&CPluginViewerHelper::dom>(u"dom", kDispIdByPosition, DISPATCH_PROPERTYGET),
      DispEntry<&CPluginViewerHelper::settings>(u"settings", kDispIdByPosition, DISPATCH_PROPERTYGET),
      DispEntry<&CPluginViewerHelper::sharedData>(u"sharedData", kDispIdByPosition, DISPATCH_PROPERTYGET),
      DispEntry<&CPluginViewerHelper::close>(u"close"), DispEnd<CPluginViewerHelper>()};
  return table;
}

// --- The viewer ----------------------------------------------------------------------------

TPluginViewer::TPluginViewer(TComponent* AOwner, IPluginViewerHost* host, const std::u16string& wizardId)
    : TForm(AOwner) {
  TForm::SetName(u"PluginViewer");
  SetCaption(u"Wizard");
  SetBorderStyle(bsSizeable);
  SetPosition(poScreenCenter);
  SetClientWidth(640);
  SetClientHeight(480);
  wbBrowser = new TCppWebBrowser(this);
  wbBrowser->SetName(u"wbBrowser");
  wbBrowser->SetParent(this);
  wbBrowser->SetAlign(alClient);
  wbBrowser->OnDocumentComplete = [this](TObject*, IDispatch*, const VARIANT*) { OnDocumentComplete(); };
  m_hostHandler = new CDocHostUIHandlerImpl(wbBrowser);
  // This reference is the form's own. It keeps the handler alive after the browser has gone, until
  // the destructor has cleared its external object.
  m_hostHandler->AddRef();
  // The form and data copies are taken here, so the page sees both as they stood when the viewer
  // was created, not when it reads them.
  m_viewerHelper = std::make_unique<CPluginViewerHelper>(*this, host, wizardId);
  m_hostHandler->SetExternal(m_viewerHelper.get());
  wbBrowser->Browser().SetHostHandler(m_hostHandler);  // asked for window.external at each load
  OnShow = [this](TObject* s) { OnFormShow(s); };
  OnClose = [this](TObject*, TCloseAction&) {
    wbBrowser->Browser().SetHostHandler(nullptr);
    delete wbBrowser;  // before the window closes
    // The null tells OnFormShow and the destructor that the browser is already gone; without it
    // the destructor would delete it a second time.
    wbBrowser = nullptr;
  };
}

TPluginViewer::~TPluginViewer() {
  // The page lets go of the helpers before they go.
  if (wbBrowser) wbBrowser->Browser().SetHostHandler(nullptr);
  delete wbBrowser;
  // The release below need not be the last one, so the handler must first forget the helper. The
  // helper is a member and is destroyed right after this body.
  m_hostHandler->SetExternal(nullptr);
  m_hostHandler->Release();
}

void TPluginViewer::OnFormShow(TObject*) {
  // The page path has to be set before the form is shown; with an empty path the browser stays
  // blank.
  if (!wbBrowser || pagePath.empty()) return;
  // Wizard pages lie in the locale's resources, whose scripts run.
  wbBrowser->Navigate(u"file://" + groundwork::HttpEncodeUrl(pagePath), html::browser::navNoHistory);
}

void TPluginViewer::OnDocumentComplete() {
  // Done at each completed load, as a navigation brings a new document.
  m_hostHandler->AttachToDocument();
  auto* document = static_cast<IHTMLDocument2*>(wbBrowser->Document());
  // ApplyPageSize fetches the document again without a check of its own and relies on this return.
  if (!document) return;
  BSTR title = nullptr;
  if (SUCCEEDED(document->get_title(&title)) && title) {
    // The title is copied before its string is freed. An empty title leaves the caption set by the
    // constructor.
    const std::u16string text(title, platform::SysStringLen(title));
    platform::SysFreeString(title);
    if (!text.empty()) SetCaption(text);
  }
  ApplyPageSize();
  // VCL raises an exception when a control that is hidden or disabled is given the focus, hence
  // the question first.
  if (wbBrowser->CanFocus()) wbBrowser->SetFocus();
}

// The body's "width" and "height", each at most the work area's.
void TPluginViewer::ApplyPageSize() {
  auto* document = static_cast<IHTMLDocument2*>(wbBrowser->Document());
  IHTMLElement* body = nullptr;
  if (FAILED(document->get_body(&body)) || !body) return;
  // Adopt takes over the reference that get_body handed out, so the body is released when the
  // function ends.
  auto held = ComPtr<IHTMLElement>::Adopt(body);
  const TRect area = Screen->WorkAreaRect();
  // The work area limits the whole window while the page asks for a client size, so the frame is
  // taken off. With a work area 1040 high and a frame of 39, a page asking for 2000 gets 1001.
  const int frameWidth = Width() - ClientWidth(), frameHeight = Height() - ClientHeight();
  // Width and height are handled apart: a page that names only one keeps the other as it was.
  if (const int width = PositiveNumber(AttributeText(*body, u"width")); width > 0)
    SetClientWidth(std::min(width, area.Width() - frameWidth));
  if (const int height = PositiveNumber(AttributeText(*body, u"height")); height > 0)
    SetClientHeight(std::min(height, area.Height() - frameHeight));
}

void TPluginViewer::WndProc(TMessage& Message) {
  // Two events close the form: the request queued by the page helper and the destruction of a
  // child window, such as the browser's. For the latter Windows puts the child's event in the low
  // word of WParam. Neither message is passed on to the base class.
  if (Message.Msg == kCloseRequest || (Message.Msg == WM_PARENTNOTIFY && (Message.WParam & 0xFFFF) == WM_DESTROY)) {
    Close();
    return;
  }
  TForm::WndProc(Message);
}

bool RunPluginViewer(TComponent* owner, IPluginViewerHost* host, int number) {
  std::u16string id;
  const std::u16string page = WizardPagePath(groundwork::GetLocaleResourcePath(true) + u"Wizards/", number, &id);
  // False means that no page was found for the number and nothing was shown. True says only that
  // the viewer ran, not what the user did in it.
  if (page.empty()) return false;
  // The id found along with the page selects the settings file, so each wizard id leads to its own
  // settings path.
  TPluginViewer viewer(owner, host, id);
  viewer.pagePath = page;
  viewer.ShowModal();
  return true;
}
