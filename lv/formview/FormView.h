#pragma once
// The form view: the tool view of a form document (CFormDocument). It shows the form as an
// HTML page in the browser of THtmlView and works in one of two modes. In design mode the
// page is the form's template, edited in place, and written back into the document when
// the view leaves design mode, is deactivated or the page asks for it. In fill-out mode the
// page is generated from the form's stylesheet and data XML; the values typed are kept in
// the data XML, recorded for undo and followed by a refresh of formulas, charts and
// conditional formats. Every switch reloads the page through the "zid" protocol, which the
// view answers with the form page, a blank page or one of the form's storages.
//
// The mode is kept in the document's property map under "\View\DesignMode" (-1 design, 0
// fill-out); a form without the key opens in fill-out mode. User-interface thread only.

#include <memory>
#include <set>
#include <string>

#include "lv/formview/FormUndo.h"
#include "lv/htmlview/HtmlView.h"

class CFormDocument;
namespace presenters {
class IToolViewModelFactory;
}  // namespace presenters
namespace vcl {
class TTimer;
}  // namespace vcl

inline constexpr const char16_t* kFormDesignModeKey = u"\\View\\DesignMode";
// The page the view answers for the "zid" domain "blank".
inline constexpr const char* kBlankFormPage = "<html><data></data></html>";

class TFormView : public THtmlView {
 public:
  TFormView(vcl::TComponent* owner, CDocument* document, presenters::IToolViewModelFactory* factory);
  ~TFormView() override;

  // Timers of the fill-out update and of shared data changed elsewhere.
  vcl::TTimer* tFillOutUpdateTimer = nullptr;
  vcl::TTimer* tSharedDataTimer = nullptr;

  // TBaseView.
  void OnInitialize() override;
  void OnDeactivate() override;
  void OnCommitEdits(ECommitEdits commit) override;
  bool OnCanClose() override { return OnCanLeave(); }
  bool OnCanLeave() override;
  void GetViewTypeId(GUID& viewType) override;

  // THtmlView.
  void DoDocumentComplete() override;
  void NotifyDocumentEvent(int event) override;
  bool ProvideProtocolData(const std::u16string& url, const std::u16string& protocol, const std::u16string& domain,
                           const std::u16string& item, VARIANT_BOOL& isBinary, std::string& data) override;

  // Modes. Whether the switch asked for may be skipped when the view is in that mode.
  enum class ESwitch { kIfChanged, kForce };
  // True when the mode was entered (also again, with kForce); false when nothing changed
  // or the control being edited refused to be left.
  bool SwitchDesignFillout(EHtmlPageMode mode, ESwitch force);
  // Writes a design page into the document (rebuilding the data XML when asked); nothing
  // in fill-out mode or without a page.
  enum class ERebuildData { kNo, kYes };
  void StoreDesignEdits(ERebuildData rebuild);
  // Loads the page of the current mode from the document.
  void ReloadFormPage();

  CFormDocument* FormDocument() const { return m_formDoc; }
  CFormUndoHistory& UndoHistory() { return *m_undo; }

 private:
  void ReadStoredMode(EHtmlPageMode& mode);
  void WriteStoredMode();
  void PrepareFillOutPage(IHTMLDocument2* document);
  void LeaveFillOut();

  CFormDocument* m_formDoc = nullptr;                      // not owned; null for a document of another kind
  presenters::IToolViewModelFactory* m_factory = nullptr;  // not owned
  std::unique_ptr<CFormUndoHistory> m_undo;
  bool m_skipDocumentComplete = false;
  bool m_focusFirstControl = false;
  int m_condFormatState = 0;  // 0 unknown, 1 the page has conditional formats, 2 none
};

TBaseView* CreateFormView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
