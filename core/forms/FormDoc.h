#pragma once
// The form tool's document. A form is an HTML template whose controls carry "clv:"
// attributes; the document keeps, parsed while it lives, the stylesheet generated from the
// template, the no-data XML (the template's fields without entries) and the data XML (the
// user's entries), and the locks that its shared-data formulas hold on global data. The
// template itself is kept nowhere: the form view gets it back by rendering the stylesheet
// over the no-data XML.
//
// The three documents are written as UTF-8 text into the storages "contents-xslt",
// "nodata-xml" and "data-xml" when the form is saved. A loaded form parses each of them
// from its storage only when it is first asked for (most forms of an open project are
// never shown, and a parsed tree is several times its text); a save of a form whose
// document was never parsed writes what the parsed document would have written;
// the locks go into "data-item-lock-state-xml" at each save and are taken again when the
// global data monitor starts after a project load.
//
// Rendering applies the stylesheet as a restricted transform (it comes from project
// files: it may read no file and load no document) and then puts the marker texts back.
// A changed template replaces a document only when its new text parses, so a damaged
// template never throws away the form; entries are carried over into the new structure on
// request. A storage that is missing or does not parse is the project's damage, never a
// failed check: rendering answers false and the view says the page is damaged. Ids, names and values that go into
// queries are XPath literals.
//
// Listeners are told when the outermost BeginUpdate/EndUpdate bracket closes. The
// subject's own BeginUpdate and EndUpdate are these, so bracketing a form through its
// subject changes its update nesting.

#include <libxml/tree.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/model/Persist.h"
#include "groundwork/XmlUtil.h"

class CDataItem;
class CDataStorage;

// Told by a form document when an update of its data has ended.
class IDataSourceEvents {
 public:
  virtual ~IDataSourceEvents() {}
  virtual void OnDataChanged() = 0;
};

// Batched writes of single values into a data source.
class IDataSource2 {
 public:
  virtual ~IDataSource2() {}
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // target is "<field id>:<position>"; see CFormDocument::SetDataWithKey.
  virtual bool SetDataWithKey(const char16_t* target, const char16_t* value, const char16_t* keyFieldId,
                              const char16_t* keyValue) = 0;
};

// Item type to the custom properties of that type that a form reads or writes.
using CGlobalDataLinks = std::map<std::u16string, std::set<std::u16string>>;

class CFormDocument : public CPersist<CFormDocument>, public CDocument, public IMarkupSource, public IDataSource2 {
  DECLARE_PERSIST_DERIVED_CLASS(CFormDocument, CDocument)
 public:
  // One lock that the form holds on a property of a data item.
  struct CSetDataFormulaLockInfo {
    GUID m_guid{};
    std::u16string m_property;
    std::u16string m_lockId;
    std::u16string m_lockUIName;
  };

  explicit CFormDocument(CDocument* parent = nullptr);
  // Releases the form's locks and leaves the global data monitor.
  ~CFormDocument() override;

  // Sets the parent and registers the form with the global data monitor (also for a null
  // parent; the monitor holds each form once).
  void SetParent(CDocument* parent) override;

  // Frees the stylesheet and the no-data XML, and the data XML too when asked.
  void DeleteXmlDocObj(bool dataXmlToo);

  // ---- Rendering and data ----------------------------------------------------------

  // The page as UTF-8 HTML starting with the byte-order mark, rendered from the no-data
  // XML (design mode) or the data XML. False, with the output unchanged, when the page is
  // damaged: the source or the stylesheet is missing or did not parse, the stylesheet does
  // not compile or its transform fails. What is stored is project content, so this is an
  // answer to handle, never a failed check.
  bool GetData(bool noData, std::string& output);
  // The HTML of one data table of the page, without byte-order mark; empty when no table
  // has that id. False, with the output unchanged, when the page is damaged (as GetData).
  bool GetDataTable(const char* tableId, std::string& output);
  // Takes a changed template (UTF-8 HTML, with or without byte-order mark) and the graph
  // XML of its charts: rebuilds the stylesheet and the no-data XML, and with rebuild also
  // the data XML, carrying the user's entries over and clearing invalid single values.
  // Texts of 3 bytes or fewer change nothing; a document whose new text does not parse is
  // kept. Notifies nobody.
  void SetData(const char* html, const char* graphXml, bool rebuild);
  // Replaces the data XML (null when the text does not parse). Notifies nobody.
  void SetDataXML(const char* xml);
  // Writes a value into the field at that position among the fields of the target id, in
  // the data-table row whose key field shows the key value (a list key field: its selected
  // item). An integer field takes the value rounded, others the value in raw number form.
  // False, with nothing written, when there is no data XML, the target has no ":" or a
  // position that is no positive whole number, or no row or field is found.
  bool SetDataWithKey(const char16_t* target, const char16_t* value, const char16_t* keyFieldId,
                      const char16_t* keyValue) override;

  // The documents, parsed from the loaded storage at the first call; null when there is
  // none or its text does not parse.
  _xmlDoc* GetDataXmlDoc() const;
  _xmlDoc* GetNoDataXmlDoc() const { return m_noData.Get(*this); }
  _xmlDoc* GetXsltDoc() const { return m_xslt.Get(*this); }

  void Advise(IDataSourceEvents* listener);
  void Unadvise(IDataSourceEvents* listener);
  void BeginUpdate() override;
  // Validates the field data at every level; the outermost bracket tells the listeners.
  void EndUpdate() override;

  // ---- Markup: the filled-in form as one static page --------------------------------

  std::string GetMarkupType(unsigned int part) override;
  // The page as UTF-8 XHTML: formula fields as their values, number fields formatted,
  // editable regions, drop-downs and check buttons inert, rotated text turned by style,
  // graphs empty. Empty for a form without stylesheet or data XML.
  std::string GetMarkup(unsigned int part) override;
  unsigned int GetPartCount() override { return 1; }

  // ---- Data-item locks ---------------------------------------------------------------

  // Records a lock (the caller has taken it on the item); a lock of the same item and
  // property is recorded once, with its first lock id.
  void AddLockedDataItem(GUID guid, const char16_t* property, const char16_t* lockId, const char16_t* lockUIName);
  // Releases every lock and empties the list; nothing without a data store.
  void UnlockDataItems();
  // Releases the locks that no shared-data formula of the form justifies any more (its
  // field is gone, its formula writes no longer to the item's type, or its item is gone);
  // true when one was dropped.
  bool VerifyLockState();
  // The lock-state storage, created when missing.
  CDataStorage* GetDateItemLockStateDataStorage();
  void SaveDataItemLockState();
  // Takes again the stored locks whose item and property still exist.
  void RestoreDataItemLockState();
  const std::vector<CSetDataFormulaLockInfo>& GetLockedDataItems() const { return m_vecLockedDataItems; }

  // ---- Global data links -------------------------------------------------------------

  // Adds the custom properties that the form's bound controls, shared-data targets and
  // getdata calls use; the map is not emptied first.
  void GetGlobalDataLinks(CGlobalDataLinks& links);

  void OnPreSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);

 private:
  // The data item of the store with the GUID; null without store or item.
  CDataItem* FindDataItem(const GUID& guid);
  // Checks the single values of the data XML and clears the invalid ones.
  void ValidateData();

  // One of the form's documents: parsed, or still the text of its storage after a load.
  class CLazyDoc {
   public:
    explicit CLazyDoc(const char16_t* storageName) : m_storageName(storageName) {}
    // The document, parsed from the storage first when it is still pending.
    _xmlDoc* Get(const CFormDocument& form) const;
    // Replaces the document (null: none); nothing is pending any more.
    void Reset(_xmlDoc* doc = nullptr);
    // After a load: the document is the storage's text, parsed when first asked for.
    void SetPending();
    // Before a save: the storage gets the document's text. A pending document is parsed and
    // written once, so that the storage holds what the parsed document writes, and is
    // then let go again.
    void Store(const CFormDocument& form);

   private:
    CDataStorage* Storage(const CFormDocument& form) const;

    const char16_t* m_storageName;
    mutable groundwork::XmlDocHandle m_doc;
    mutable bool m_pending = false;
    // A pending document's storage holds the text the parsed document writes.
    bool m_written = false;
  };

  std::vector<IDataSourceEvents*> m_vecListeners;
  int32_t m_nUpdateCount = 0;
  CLazyDoc m_xslt;
  CLazyDoc m_noData;
  CLazyDoc m_data;
  // After a load: the entries of the data XML are still to be checked for the entered mark.
  mutable bool m_markEntries = false;
  std::vector<CSetDataFormulaLockInfo> m_vecLockedDataItems;
};
