#include "core/forms/FormDoc.h"

#include <libxml/xpath.h>

#include <climits>
#include <cmath>
#include <memory>
#include <utility>

#include "core/catalog/CatalogItem.h"
#include "core/document/CustomHelp.h"
#include "core/document/DataStorage.h"
#include "core/document/Style.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormSharedData.h"
#include "core/forms/FormXMLConvert.h"
#include "core/forms/FormXMLSync.h"
#include "core/forms/FormXSLTConvert.h"
#include "core/formulas/FormFormulaRun.h"
#include "core/formulas/FormulaText.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "groundwork/ClvNamespace.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlRepair.h"
#include "groundwork/HtmlStyle.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/RegexUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

using groundwork::FromUtf8;
using groundwork::ToUtf8;
using groundwork::XmlDocHandle;

IMPLEMENT_PERSIST_CLASS(CFormDocument, "0BBA5B98-EBD3-4e22-9F03-F06E01B059B4")
// clang-format off
BEGIN_PERSIST_MAP(CFormDocument)
END_PERSIST_MAP()
// clang-format on

namespace {

constexpr char16_t kStorageXslt[] = u"contents-xslt";
constexpr char16_t kStorageNoDataXml[] = u"nodata-xml";
constexpr char16_t kStorageDataXml[] = u"data-xml";
constexpr char16_t kStorageLockState[] = u"data-item-lock-state-xml";

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr char kXslNamespaceURI[] = "http://www.w3.org/1999/XSL/Transform";
constexpr char kVmlNamespaceURI[] = "urn:schemas-microsoft-com:vml";

// The lock-state XML.
constexpr char kLockStates[] = "LockStates";
constexpr char kLockState[] = "LockState";
constexpr char kLockGuid[] = "guid";
constexpr char kLockProperty[] = "property";
constexpr char kLockId[] = "lock-id";
constexpr char kLockUIName[] = "lock-uiname";

// The text between a lock id's form part and its field name.
constexpr char16_t kLockIdSeparator[] = u" - ";

// A call of getdata with a literal path of two plain names, in a lower-cased formula.
constexpr char16_t kGetDataPattern[] = u"getdata\\(\\s*\"/[a-z_]+/[a-z_]+\"\\s*\\)";

// The colours of the "Table Header" style that tool templates ship with.
constexpr COLORREF kTableHeaderBackground = 0x663300;
constexpr COLORREF kTableHeaderBorder = 0x808000;

void ReplaceFormMarkers(std::string& text) {
  groundwork::StringReplace(text, kFormLeftBraceMarker, "{");
  groundwork::StringReplace(text, kFormRightBraceMarker, "}");
  groundwork::StringReplace(text, kFormDeleteAfterXsltMarker, "");
}

// The result of a restricted transform of the stylesheet over the source; null when the
// stylesheet does not compile or nothing results.
XmlDocHandle Transform(_xmlDoc* stylesheet, _xmlDoc* source) {
  const CRestrictedStylesheet compiled(stylesheet);
  return XmlDocHandle(compiled.Apply(source));
}

std::vector<_xmlNode*> Select(_xmlDoc* doc, const std::string& expression) {
  std::vector<_xmlNode*> nodes;
  if (doc) SimpleDoXPath(expression.c_str(), doc, nodes);
  return nodes;
}

// Elements whose control attribute of the form vocabulary has the value.
std::vector<_xmlNode*> SelectControls(_xmlDoc* doc, const char* kind) {
  return Select(doc, std::string("//*[@*[local-name()='control' and namespace-uri()='") + groundwork::kClvNamespaceURI +
                         "']=" + SafeXPathString(kind) + "]");
}

// Elements with an attribute of that local name, whatever its prefix.
std::vector<_xmlNode*> SelectWithAttribute(_xmlDoc* doc, const char* name, bool clvOnly) {
  std::string test = std::string("local-name()='") + name + "'";
  if (clvOnly) test += std::string(" and namespace-uri()='") + groundwork::kClvNamespaceURI + "'";
  return Select(doc, "//*[@*[" + test + "]]");
}

// The element `levels` steps above the node; null when the chain ends before.
_xmlNode* ElementAbove(_xmlNode* node, int levels) {
  for (int i = 0; i < levels && node; ++i) node = node->parent;
  return node && node->type == XML_ELEMENT_NODE ? node : nullptr;
}

// A positive whole number written in decimal digits, as an XPath position.
bool IsPosition(const std::u16string& text) {
  if (text.empty() || text.size() > 9) return false;
  bool nonZero = false;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    nonZero = nonZero || c != u'0';
  }
  return nonZero;
}

// An attribute of the page itself, in no namespace, beside any of the same local name in
// the form vocabulary ("disabled" and "clv:disabled").
void SetPageAttrib(_xmlNode* element, const char* name, const char* value) {
  xmlSetNsProp(element, nullptr, groundwork::ToXmlChar(name), groundwork::ToXmlChar(value));
}

std::string Literal(const std::u16string& text) { return SafeXPathString(ToUtf8(text)); }

}  // namespace

CFormDocument::CFormDocument(CDocument* parent)
    : CDocument(parent), m_xslt(kStorageXslt), m_noData(kStorageNoDataXml), m_data(kStorageDataXml) {
  SetCustomHelp(new CCustomHelp());
  for (const char16_t* name : {kStorageXslt, kStorageNoDataXml, kStorageDataXml, kStorageLockState}) {
    auto* storage = new CDataStorage();
    storage->SetName(name);
    GetStorages()->Add(storage);
  }
}

CFormDocument::~CFormDocument() {
  UnlockDataItems();
  CGlobalDataMonitor::Instance().Remove(this);
  delete GetCustomHelp();
  SetCustomHelp(nullptr);
  DeleteXmlDocObj(true);
}

void CFormDocument::SetParent(CDocument* parent) {
  CDocument::SetParent(parent);
  CGlobalDataMonitor::Instance().Add(this);
}

void CFormDocument::DeleteXmlDocObj(bool dataXmlToo) {
  m_xslt.Reset();
  m_noData.Reset();
  if (!dataXmlToo) return;
  m_data.Reset();
}

// ---- The documents, parsed when first asked for ---------------------------------------------

CDataStorage* CFormDocument::CLazyDoc::Storage(const CFormDocument& form) const {
  CDataStorages* storages = form.GetStorages();
  return storages ? storages->FindStorage(m_storageName) : nullptr;
}

_xmlDoc* CFormDocument::CLazyDoc::Get(const CFormDocument& form) const {
  if (m_pending) {
    m_pending = false;
    CDataStorage* storage = Storage(form);
    m_doc.reset(storage ? ParseXML(storage->GetUTF8(), -1) : nullptr);
  }
  return m_doc.get();
}

void CFormDocument::CLazyDoc::Reset(_xmlDoc* doc) {
  m_doc.reset(doc);
  m_pending = false;
  m_written = false;
}

void CFormDocument::CLazyDoc::SetPending() {
  Reset();
  m_pending = true;
}

void CFormDocument::CLazyDoc::Store(const CFormDocument& form) {
  CDataStorage* storage = Storage(form);
  if (!storage) return;
  if (!m_pending) {
    // A storage whose document is absent keeps the text it holds.
    if (m_doc) storage->SetUTF8(GetXML(m_doc.get()).c_str());
    return;
  }
  if (m_written) return;
  m_written = true;
  const XmlDocHandle parsed(ParseXML(storage->GetUTF8(), -1));
  if (parsed) storage->SetUTF8(GetXML(parsed.get()).c_str());
}

// ---- Storages ---------------------------------------------------------------------------

namespace {

// The storages of the three documents; one a project file lacks is null.
struct CFormStorages {
  explicit CFormStorages(CDataStorages* storages)
      : xslt(storages->FindStorage(kStorageXslt)),
        dataXml(storages->FindStorage(kStorageDataXml)),
        noDataXml(storages->FindStorage(kStorageNoDataXml)) {}
  CDataStorage* xslt;
  CDataStorage* dataXml;
  CDataStorage* noDataXml;
};

}  // namespace

void CFormDocument::OnPreSave(CPersistStorage*) {
  m_xslt.Store(*this);
  m_noData.Store(*this);
  m_data.Store(*this);
  SaveDataItemLockState();
}

void CFormDocument::OnPostLoad(CPersistStorage*) {
  DeleteXmlDocObj(true);
  const CFormStorages storages(GetStorages());
  if (storages.xslt && storages.dataXml && storages.noDataXml) {
    m_xslt.SetPending();
    m_data.SetPending();
    m_noData.SetPending();
    m_markEntries = true;
  }
  // Templates of older releases gave their table header style the type of a user style.
  CStyle* header = GetStyles()->Find(CStyleFindByName(u"Table Header"));
  if (header &&
      (header->GetBackgroundColor() == kTableHeaderBackground || header->GetBorderColor() == kTableHeaderBorder))
    header->SetType(CStyle::styBuiltIn);
}

// ---- Rendering ----------------------------------------------------------------------------

// The stored documents are project content: one that is missing or does not parse, a
// stylesheet that does not compile and a transform that fails are the page's damage, which
// the caller reports to the user; none is a failed check.
bool CFormDocument::GetData(bool noData, std::string& output) {
  _xmlDoc* source = noData ? GetNoDataXmlDoc() : GetDataXmlDoc();
  _xmlDoc* xsltDoc = GetXsltDoc();
  if (!source || !xsltDoc) return false;
  const CRestrictedStylesheet stylesheet(xsltDoc);
  if (!stylesheet.IsValid()) return false;
  const XmlDocHandle result(stylesheet.Apply(source));
  if (!result || !GetXMLRoot(result.get())) return false;  // nothing rendered: the stylesheet failed
  std::string page = GetXML(result.get());
  ReplaceFormMarkers(page);
  output = kUtf8Bom + groundwork::SafeHtml(page.c_str());
  return true;
}

bool CFormDocument::GetDataTable(const char* tableId, std::string& output) {
  _xmlDoc* dataDoc = GetDataXmlDoc();
  _xmlDoc* xsltDoc = GetXsltDoc();
  if (!dataDoc || !xsltDoc) return false;
  const CRestrictedStylesheet stylesheet(xsltDoc);
  if (!stylesheet.IsValid()) return false;
  const XmlDocHandle result(stylesheet.Apply(dataDoc));
  if (!result || !GetXMLRoot(result.get())) return false;  // nothing rendered: the stylesheet failed
  std::string table;
  if (_xmlNode* root = GetXMLRoot(result.get())) {
    // The page's elements are in the default namespace of its root, if it has one.
    const bool qualified = xmlSearchNs(result.get(), root, nullptr) != nullptr;
    const std::string query =
        std::string(qualified ? "//html:table" : "//table") + "[@id=" + SafeXPathString(tableId ? tableId : "") + "]";
    table = GetOuterXml(DoXPath(query.c_str(), result.get(), qualified ? "html" : nullptr));
  }
  ReplaceFormMarkers(table);
  output = groundwork::SafeHtml(table.c_str());
  return true;
}

// Every new document is built before any old one goes, and only a text that parses
// replaces its document: a template that fails to convert never costs the form its
// stylesheet, its structure or its entries.
void CFormDocument::SetData(const char* html, const char* graphXml, bool rebuild) {
  if (!html) return;
  std::string_view text(html);
  if (text.size() <= 3) return;
  if (text.substr(0, 3) == kUtf8Bom) text.remove_prefix(3);
  // The page holds what the project's page held: a text that does not convert changes
  // nothing, and a part that does not come out keeps its document.
  const std::string xhtml = ConvertHtmlToXHtml(std::string(text).c_str(), nullptr);
  if (xhtml.empty()) return;
  const std::string sXslt = CreateFormXSLT(xhtml.c_str(), graphXml);
  const std::string sXmlNoData = ConvertXHTMLToFormXML(xhtml.c_str());
  XmlDocHandle xslt(sXslt.empty() ? nullptr : ParseXML(sXslt.c_str(), -1));
  XmlDocHandle noData(sXmlNoData.empty() ? nullptr : ParseXML(sXmlNoData.c_str(), -1));

  XmlDocHandle data;
  if (rebuild) {
    if (noData) {
      if (_xmlDoc* dataDoc = GetDataXmlDoc()) {
        // Nothing comes back when either text does not parse: the entries then stay.
        std::string sXmlData = GetXML(dataDoc);
        if (!SyncFormXMLData(sXmlNoData.c_str(), sXmlData)) sXmlData.clear();
        if (!sXmlData.empty()) data.reset(ParseXML(sXmlData.c_str(), -1));
      } else {
        // No entries to carry over: the form starts from its new structure.
        data.reset(CopyXMLDoc(noData.get(), 1));
      }
    }
  }

  if (xslt) m_xslt.Reset(xslt.release());
  if (noData) m_noData.Reset(noData.release());
  if (data) m_data.Reset(data.release());
  if (rebuild) ValidateData();
}

void CFormDocument::SetDataXML(const char* xml) {
  m_markEntries = false;
  m_data.Reset(xml ? ParseXML(xml, -1) : nullptr);
}

// Files of older releases hold entries without the mark that keeps them when the page is
// rebuilt (a switch to design mode and back); they are marked when the entries are first
// read, against the structure they were saved with.
_xmlDoc* CFormDocument::GetDataXmlDoc() const {
  _xmlDoc* data = m_data.Get(*this);
  if (m_markEntries) {
    m_markEntries = false;
    MarkEntriesMadeWithoutMark(data, GetNoDataXmlDoc());
  }
  return data;
}

bool CFormDocument::SetDataWithKey(const char16_t* target, const char16_t* value, const char16_t* keyFieldId,
                                   const char16_t* keyValue) {
  _xmlDoc* dataDoc = GetDataXmlDoc();
  if (!dataDoc) return false;
  std::vector<std::u16string> parts;
  groundwork::Split(target ? target : u"", parts, u":", /*skipEmpty=*/true);
  // The position goes into the query as it stands: only a plain positive number may.
  if (parts.size() < 2 || !IsPosition(parts[1])) return false;
  const std::string targetId = Literal(parts[0]);
  const std::string keyId = Literal(keyFieldId ? keyFieldId : u"");
  const std::string key = Literal(keyValue ? keyValue : u"");

  _xmlNode* keyField = SimpleDoXPath(("//Row[1]/Field[@id=" + keyId + "]").c_str(), dataDoc);
  if (!keyField) return false;
  const std::string tail = "]/ancestor::Row/Field[@id=" + targetId + "][" + ToUtf8(parts[1]) + "]";
  const std::string query = GetNodeAttrib(keyField, formxml::kDataForm) == formxml::kList
                                ? "//Field[@id=" + keyId + "]/Item[@selected='true' and text()=" + key + tail
                                : "//Field[@id=" + keyId + " and text()=" + key + tail;
  _xmlNode* field = SimpleDoXPath(query.c_str(), dataDoc);
  if (!field) return false;

  const std::string dataType = GetNodeAttrib(field, formxml::kDataType);
  const char16_t* text = value ? value : u"";
  std::u16string written;
  if (dataType == "integer") {
    double number = 0;
    if (!groundwork::StrToDouble(text, &number, groundwork::eUserFormat)) return false;
    const double rounded = Round(number, 0);
    // Beyond the range of a whole number the field keeps its value.
    if (!(std::fabs(rounded) <= static_cast<double>(INT_MAX))) return false;
    written = groundwork::BaseIntToStr(static_cast<int>(rounded), 10);
  } else if (!groundwork::UserToRaw(text, written)) {
    // A decimal field takes numbers only; any other field takes the text as it is.
    if (dataType == "decimal") return false;
    written = text;
  }
  SetNodeValue(field, ToUtf8(written).c_str(), /*escape=*/true);
  return true;
}

void CFormDocument::Advise(IDataSourceEvents* listener) {
  if (!listener) return;
  for (IDataSourceEvents* advised : m_vecListeners)
    if (advised == listener) return;
  m_vecListeners.push_back(listener);
}

void CFormDocument::Unadvise(IDataSourceEvents* listener) {
  for (auto it = m_vecListeners.begin(); it != m_vecListeners.end(); ++it) {
    if (*it != listener) continue;
    m_vecListeners.erase(it);
    return;
  }
}

void CFormDocument::BeginUpdate() { ++m_nUpdateCount; }

void CFormDocument::EndUpdate() {
  ValidateData();
  if (m_nUpdateCount <= 0) return;
  if (--m_nUpdateCount != 0) return;
  // A listener may advise or unadvise others while it is told.
  for (std::size_t i = 0; i < m_vecListeners.size(); ++i) m_vecListeners[i]->OnDataChanged();
}

// The caller goes on whatever the check found; the message is for views that show it.
void CFormDocument::ValidateData() {
  std::u16string message;
  ValidateFieldData(GetDataXmlDoc(), message);
}

// ---- Markup -------------------------------------------------------------------------------

std::string CFormDocument::GetMarkupType(unsigned int) { return ".html"; }

std::string CFormDocument::GetMarkup(unsigned int) {
  // The form's formulas are evaluated first, so that the data XML holds current results.
  ExecuteFormula(this);
  if (!GetXsltDoc() || !GetDataXmlDoc()) return std::string();
  const std::string sXmlData = GetXML(GetDataXmlDoc());
  XmlDocHandle xslt(ParseXML(GetXML(GetXsltDoc()).c_str(), -1));
  if (!xslt) return std::string();

  // Formula controls show the text of their field instead of the control.
  for (_xmlNode* element : SelectControls(xslt.get(), "formula")) {
    while (element->children) DeleteNode(element->children);
    xmlNs* xsl = xmlSearchNsByHref(xslt.get(), element, groundwork::ToXmlChar(kXslNamespaceURI));
    _xmlNode* valueOf = xmlNewChild(element, xsl, groundwork::ToXmlChar("value-of"), nullptr);
    const std::string id = SafeXPathString(GetNodeAttrib(element, formxml::kId));
    _xmlNode* section = ElementAbove(element, 3);
    _xmlNode* loop = ElementAbove(element, 2);
    std::string select;
    if (section && GetNodeAttrib(section, "datatable") == "footer")
      select = "//Field[@id=" + id + "]";
    else if (loop && GetNodeName(loop) == "for-each")
      select = ".";
    else
      select = "Field[@id=" + id + "]";
    xmlNewProp(valueOf, groundwork::ToXmlChar("select"), groundwork::ToXmlChar(select.c_str()));
  }
  XmlDocHandle data(ParseXML(sXmlData.c_str(), -1));
  // Graphs are printed as empty elements.
  for (_xmlNode* element : SelectControls(xslt.get(), "graph")) SetInnerXml(element, "", {{"v", kVmlNamespaceURI}});

  // Parsed again, so that the added elements are instructions of the stylesheet.
  XmlDocHandle sheet(ParseXML(GetXML(xslt.get()).c_str(), -1));
  const XmlDocHandle transformed = sheet ? Transform(sheet.get(), data.get()) : XmlDocHandle();
  std::string page = GetXML(transformed.get());
  ReplaceFormMarkers(page);
  XmlDocHandle result(page.empty() ? nullptr : ParseXML(page.c_str(), -1));
  if (!result) return std::string();

  for (_xmlNode* element : SelectWithAttribute(result.get(), "contenteditable", /*clvOnly=*/false)) {
    RemoveNodeAttrib(element, "contenteditable");
    RemoveNodeAttrib(element, "contenteditable");
    SetPageAttrib(element, "contentEditable", "False");
  }
  for (const char* kind : {"dropdown", "checkbutton"})
    for (_xmlNode* element : SelectControls(result.get(), kind)) SetPageAttrib(element, "disabled", "disabled");
  for (_xmlNode* element : SelectWithAttribute(result.get(), "format", /*clvOnly=*/true)) {
    const std::string dataType = GetNodeAttrib(element, formxml::kDataType);
    CFormCtrlDataValidation formatter(false);
    if (dataType == "decimal")
      formatter.SetDataType(eCtrlDataTypeDecimal);
    else if (dataType == "integer")
      formatter.SetDataType(eCtrlDataTypeInteger);
    formatter.SetFormatString(FromUtf8(GetNodeAttrib(element, formxml::kFormat)).c_str());
    // The data XML holds the value in its stored form ("." decimal), whatever the user's locale.
    const std::u16string shown = formatter.Format(FromUtf8(GetNodeValue(element)).c_str(), /*userForm=*/false);
    SetNodeValue(element, ToUtf8(shown).c_str(), /*escape=*/true);
  }
  for (_xmlNode* element : SelectControls(result.get(), "rotatedtext")) {
    groundwork::StyleMap style;
    groundwork::ParseHtmlStyleString(FromUtf8(GetNodeAttrib(element, "style")).c_str(), style);
    groundwork::SetStyleMapValue(u"writing-mode", u"tb-rl", style);
    groundwork::SetStyleMapValue(u"filter", u"flipv fliph", style);
    SetPageAttrib(element, "style", ToUtf8(groundwork::CreateHtmlStyleStringFromStyleMap(style)).c_str());
    SetNodeValue(element, GetNodeAttrib(element, "value").c_str(), /*escape=*/true);
  }
  return GetXML(result.get());
}

// ---- Data-item locks ----------------------------------------------------------------------

CDataItem* CFormDocument::FindDataItem(const GUID& guid) {
  CDataStore* store = GetDataStore();
  return store ? store->FindDataItem(guid) : nullptr;
}

void CFormDocument::AddLockedDataItem(GUID guid, const char16_t* property, const char16_t* lockId,
                                      const char16_t* lockUIName) {
  const std::u16string key = property ? property : u"";
  for (const CSetDataFormulaLockInfo& lock : m_vecLockedDataItems)
    if (lock.m_guid == guid && lock.m_property == key) return;
  m_vecLockedDataItems.push_back({guid, key, lockId ? lockId : u"", lockUIName ? lockUIName : u""});
}

void CFormDocument::UnlockDataItems() {
  CDataStore* store = GetDataStore();
  if (!store || !store->GetDataItemsAsLoaded()) return;
  for (const CSetDataFormulaLockInfo& lock : m_vecLockedDataItems)
    if (CDataItem* item = FindDataItem(lock.m_guid)) item->Unlock(lock.m_property.c_str());
  m_vecLockedDataItems.clear();
}

bool CFormDocument::VerifyLockState() {
  CDataStore* store = GetDataStore();
  if (!store || !store->GetDataItemsAsLoaded()) return false;
  std::vector<CSetDataFormulaLockInfo> kept;
  bool dropped = false;
  for (const CSetDataFormulaLockInfo& lock : m_vecLockedDataItems) {
    CDataItem* item = FindDataItem(lock.m_guid);
    if (!item) {
      dropped = true;  // the item is gone, and its lock with it
      continue;
    }
    std::u16string target;
    const std::size_t separator = lock.m_lockId.find(kLockIdSeparator);
    // A lock id without a field name (only a damaged file holds one) justifies nothing.
    CCatalogItem* catalog = store->GetCatalogItemByType(item->GetItemType());
    if (separator != std::u16string::npos && catalog) {
      const std::string fieldName = ToUtf8(lock.m_lockId.substr(separator + 3));
      std::string path = "//Field[@name = " + SafeXPathString(fieldName);
      if (catalog->GetItemFlag(IF_COLLECTIONTYPE) != u"2")
        path +=
            " and @dataid = " + SafeXPathString(ToUtf8(groundwork::GUIDToString(lock.m_guid, /*withoutBraces=*/false)));
      path += "]";
      _xmlNode* field = GetDataXmlDoc() ? DoXPath(path.c_str(), GetDataXmlDoc()) : nullptr;
      const std::string formula = GetNodeAttrib(field, formxml::kFormula);
      if (!formula.empty()) {
        std::u16string expression;
        BreakUpFormula(FromUtf8(formula).c_str(), expression, target);
      }
    }
    const char16_t* type = item->GetItemType();
    if (!target.empty() && GetDataItemFromDataSrc(target.c_str()) == (type ? type : u"")) {
      kept.push_back(lock);
      continue;
    }
    item->Unlock(lock.m_property.c_str());
    dropped = true;
  }
  if (dropped) m_vecLockedDataItems = std::move(kept);
  return dropped;
}

CDataStorage* CFormDocument::GetDateItemLockStateDataStorage() {
  if (CDataStorage* storage = GetStorages()->FindStorage(kStorageLockState)) return storage;
  auto* storage = new CDataStorage();
  storage->SetName(kStorageLockState);
  GetStorages()->Add(storage);
  return storage;
}

void CFormDocument::SaveDataItemLockState() {
  CDataStorage* storage = GetDateItemLockStateDataStorage();
  if (!storage) return;
  const XmlDocHandle doc(NewXML(kLockStates));
  _xmlNode* root = GetXMLRoot(doc.get());
  if (!root) return;
  for (const CSetDataFormulaLockInfo& lock : m_vecLockedDataItems) {
    _xmlNode* node = CreateNode(root, kLockState, nullptr);
    SetNodeAttrib(node, kLockGuid, ToUtf8(groundwork::GUIDToString(lock.m_guid, /*withoutBraces=*/false)).c_str());
    SetNodeAttrib(node, kLockProperty, ToUtf8(lock.m_property).c_str());
    SetNodeAttrib(node, kLockId, ToUtf8(lock.m_lockId).c_str());
    SetNodeAttrib(node, kLockUIName, ToUtf8(lock.m_lockUIName).c_str());
  }
  storage->SetUTF8(GetXML(doc.get()).c_str());
}

void CFormDocument::RestoreDataItemLockState() {
  CDataStorage* storage = GetStorages()->FindStorage(kStorageLockState);
  CDataStore* store = GetDataStore();
  if (!storage || !store || !store->GetDataItemsAsLoaded()) return;
  const XmlDocHandle doc(ParseXML(storage->GetUTF8(), -1));
  if (!doc) return;
  for (_xmlNode* node : Select(doc.get(), "/*/LockState")) {
    const GUID guid = groundwork::StringToGUID(FromUtf8(GetNodeAttrib(node, kLockGuid)).c_str());
    const std::u16string property = FromUtf8(GetNodeAttrib(node, kLockProperty));
    const std::u16string lockId = FromUtf8(GetNodeAttrib(node, kLockId));
    const std::u16string uiName = FromUtf8(GetNodeAttrib(node, kLockUIName));
    CDataItem* item = FindDataItem(guid);
    CCatalogItem* catalog = item ? item->GetCatalogItem() : nullptr;
    // A lock whose item or property is gone is dropped: the next save no longer has it.
    if (!catalog || !catalog->GetProperty(property.c_str())) continue;
    AddLockedDataItem(guid, property.c_str(), lockId.c_str(), uiName.c_str());
    item->Lock(property.c_str(), lockId.c_str(), uiName.c_str());
  }
}

// ---- Global data links --------------------------------------------------------------------

void CFormDocument::GetGlobalDataLinks(CGlobalDataLinks& links) {
  std::vector<std::u16string> paths;
  for (_xmlNode* node : Select(GetNoDataXmlDoc(), "//*[@datasrc]")) {
    const std::string path = GetNodeAttrib(node, formxml::kDataSrc);
    if (!path.empty()) paths.push_back(FromUtf8(path));
  }
  for (_xmlNode* node : Select(GetNoDataXmlDoc(), "//*[@formula]")) {
    const std::string formula = GetNodeAttrib(node, formxml::kFormula);
    if (formula.empty()) continue;
    std::u16string expression, target;
    BreakUpFormula(FromUtf8(formula).c_str(), expression, target);
    if (!target.empty()) paths.push_back(target);
    std::vector<std::u16string> calls;
    regex_tokenize(groundwork::ToLower(expression.c_str()).c_str(), kGetDataPattern, calls);
    for (const std::u16string& call : calls) {
      const std::size_t open = call.find(u'"');
      const std::size_t close = call.find(u'"', open + 1);
      paths.push_back(call.substr(open + 1, close - open - 1));
    }
  }
  CDataStore* store = GetDataStore();
  if (!store) return;
  for (const std::u16string& path : paths) {
    std::u16string type, property;
    SplitDataSrcPath(path.c_str(), type, property);
    CCatalogItem* catalog = store->GetCatalogItemByType(type.c_str());
    if (catalog && catalog->IsCustomProperty(property.c_str())) links[type].insert(property);
  }
}
