#pragma once
// The wizard viewer: a modal window whose client area is an embedded browser showing a
// wizard page of the locale's "Wizards/" folder. Page scripts reach the program through
// window.external, the viewer helper, and its three helpers: "dom" (the form being edited:
// snapshots of its XSLT and data XML as XML documents, and the form view's live HTML
// document), "settings" (the wizard's own settings file, see WizardFiles.h) and
// "sharedData" (the categories of the project's data store). Names are matched without
// regard to case; an unknown one is the script's unknown-name error.
//
// A page's body "width" and "height" set the client size, each at most the screen's work
// area. The helpers live as long as the viewer; nothing a script changes in the snapshots
// is written back. User-interface thread only.

#include <memory>
#include <string>

#include "lv/viewbase/TaskPane.h"
#include "platform/vcl/Forms.h"

class CCatalogItem;
class CDocHostUIHandlerImpl;
class CDocument;
class CFormDocument;
struct IHTMLDocument2;
namespace vcl {
class TCppWebBrowser;
}

// What the viewer needs of the form view that opens it.
class IPluginViewerHost {
 public:
  virtual CFormDocument* GetFormDocument() = 0;
  // The view's live HTML document, or null; the viewer takes its own reference.
  virtual IHTMLDocument2* GetHtmlDocument() = 0;

 protected:
  ~IPluginViewerHost() = default;
};

class CPluginSettingsHelper : public CDispatchImpl<CPluginSettingsHelper> {
 public:
  // The wizard's settings file (WizardSettingsPath), or empty: then nothing is kept.
  explicit CPluginSettingsHelper(std::u16string file) : m_file(std::move(file)) {}
  std::u16string read(const std::u16string& key);
  void write(const std::u16string& key, const std::u16string& value);
  static const CDispatchEntry<CPluginSettingsHelper>* DispatchTable();

 private:
  std::u16string m_file;
};

class CPluginCatalogHelper : public CDispatchImpl<CPluginCatalogHelper> {
 public:
  explicit CPluginCatalogHelper(CDocument* document) : m_document(document) {}
  std::u16string listSources();
  std::u16string sourceName(const std::u16string& type);
  std::u16string listProps(const std::u16string& type);
  std::u16string propName(const std::u16string& type, const std::u16string& property);
  static const CDispatchEntry<CPluginCatalogHelper>* DispatchTable();

 private:
  // The category of the type in the document's data store, or null.
  CCatalogItem* Category(const std::u16string& type) const;
  CDocument* m_document;  // not owned; may be null
};

class CPluginFormHelper : public CDispatchImpl<CPluginFormHelper> {
 public:
  CPluginFormHelper(CFormDocument* form, IHTMLDocument2* html);
  ~CPluginFormHelper();
  IDispatch* form() { return m_form; }
  IDispatch* data() { return m_data; }
  IDispatch* html();
  static const CDispatchEntry<CPluginFormHelper>* DispatchTable();

 private:
  IDispatch* m_form = nullptr;  // one reference each
  IDispatch* m_data = nullptr;
  IHTMLDocument2* m_html = nullptr;
};

class TPluginViewer;

class CPluginViewerHelper : public CDispatchImpl<CPluginViewerHelper> {
 public:
  CPluginViewerHelper(TPluginViewer& viewer, IPluginViewerHost* host, const std::u16string& wizardId);
  IDispatch* dom() { return &m_form; }
  IDispatch* settings() { return &m_settings; }
  IDispatch* sharedData() { return &m_catalog; }
  void close();
  static const CDispatchEntry<CPluginViewerHelper>* DispatchTable();

 private:
  TPluginViewer& m_viewer;
  CPluginSettingsHelper m_settings;
  CPluginFormHelper m_form;
  CPluginCatalogHelper m_catalog;
};

class TPluginViewer : public vcl::TForm {
 public:
  // The host (not owned; may be null) and the wizard's id, which names its settings.
  TPluginViewer(vcl::TComponent* AOwner, IPluginViewerHost* host, const std::u16string& wizardId);
  ~TPluginViewer() override;

  // The full path of the wizard page (WizardPagePath); set before showing.
  std::u16string pagePath;

  vcl::TCppWebBrowser* wbBrowser;
  CPluginViewerHelper& ViewerHelper() { return *m_viewerHelper; }

  void OnFormShow(vcl::TObject* Sender);
  void OnDocumentComplete();
  void WndProc(vcl::TMessage& Message) override;

 private:
  void ApplyPageSize();

  CDocHostUIHandlerImpl* m_hostHandler;  // one reference
  std::unique_ptr<CPluginViewerHelper> m_viewerHelper;
};

// Opens wizard `number` of the locale's list for the host modally; false when the list
// names no page that may open.
bool RunPluginViewer(vcl::TComponent* owner, IPluginViewerHost* host, int number);
