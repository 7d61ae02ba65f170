#pragma once
// The Process Data and Lean Data panes: the data of the activity behind the single
// selected shape, in two twin pages that differ only in what the table of each pane gives
// (title, page, percent properties, sections, custom field category, data view tab).
// Percentages are stored as fractions and shown as per cent. Leaving a pane commits its
// inputs; a value the catalog refuses keeps the host on the pane with the error shown at
// the field. User-interface thread only.

#include <array>
#include <string>

#include "lv/processmap/ProcessPanes.h"
#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"

namespace presenters {
class IHelpTaskPane;
}

// What tells the twins apart.
struct TActivityPaneKind {
  const char16_t* title;
  GUID paneId;
  const char* page;                                  // in the locale folder's "panes/"
  std::array<const char16_t*, 6> percentProperties;  // null-terminated
  const char16_t* paneName;                          // of the section state keys
  std::array<const char16_t*, 7> sections;           // null-terminated
  const char16_t* category;                          // the Type of its custom fields
  EProcessDataTab tab;
};

extern const TActivityPaneKind kProcessDataPaneKind;
extern const TActivityPaneKind kLeanDataPaneKind;

class CActivityDataPane : public CDataTaskPane, public CDispatchImpl<CActivityDataPane>, public CFlowDataPaneFields {
 public:
  CActivityDataPane(TFlowView* view, const TActivityPaneKind& kind);

  // CDataTaskPane.
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void LeavePage() override { DetachDocument(); }
  bool CanLeave() override;
  void IsDatePickerElement(const char16_t* elementId, int* bits) override;

  // CFlowDataPaneFields.
  void ReloadPage() override;
  const char16_t* GetItemType() override { return u"activity"; }
  // A percent property's stored fraction is shown as per cent.
  void AdjustFieldValue(const std::u16string& name, std::u16string& value, bool& disabled) override;

  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }
  const TActivityPaneKind& Kind() const { return m_kind; }

  // The script methods.
  bool setDataProperty(const std::u16string& name, const std::u16string& text) { return SetDataProperty(name, text); }
  void validateData(const std::u16string& name, const std::u16string& text) { ValidateKey(name, text); }
  void changePane(const std::u16string& name) { ChangePane(name); }
  void openDataStore() { OpenDataStore(m_kind.tab); }
  void showHelp();
  double parseFloat(const std::u16string& text);
  void addData(const std::u16string& category);
  void editData(const std::u16string& category, const std::u16string& name) { EditData(category, name); }
  void setSectionDisplay(const std::u16string& section, const std::u16string& display);
  static const CDispatchEntry<CActivityDataPane>* DispatchTable();

 protected:
  bool IsPercent(const std::u16string& name) const;

 private:
  void BuildCustomSection(IHTMLDocument2* document);
  void RestoreSections();
  void HideDataStoreLinkUnlessShown();

  const TActivityPaneKind& m_kind;
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};

class CProcessDataPane : public CActivityDataPane {
 public:
  explicit CProcessDataPane(TFlowView* view) : CActivityDataPane(view, kProcessDataPaneKind) {}
  // Every open balloon closes with the pane.
  void OnRemoved() override;
  // While a page is loaded, the comments box gets the focus.
  void FocusComments();
};

class CLeanDataPane : public CActivityDataPane {
 public:
  explicit CLeanDataPane(TFlowView* view) : CActivityDataPane(view, kLeanDataPaneKind) {}
};
