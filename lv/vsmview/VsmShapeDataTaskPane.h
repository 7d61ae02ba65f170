#pragma once
// The "Shape Data" pane of the value stream map view: the data of the one selected shape's
// activity as a form, one field per catalog property of "vsmshapedata". The standard
// section shows the document's displayed-fields list (field names and "separator" under
// "\ShapeDataTaskPane\DisplayedFields\0", 1, 2 ... up to the first missing key); the custom
// data section shows every user-defined field. Every shape kind shows the same fields.
//
// Percent fields are stored as fractions and shown as per cent; a typed percentage is
// read in the user's number form and handed on in that form, so that the commit converts
// it once. Leaving the pane commits every input; a refused value keeps the host on the
// pane with the catalog's error at the field. While one of the pane's dialogs is open the
// host may always leave.
//
// Failure model: as the data panes' common part (lv/viewbase/DataPaneFields.h): a missing
// page, element, page function or catalog item makes an operation do nothing.
// User-interface thread only.

#include <string>
#include <vector>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/DataPaneFields.h"
#include "lv/viewbase/TaskPane.h"

class CDocument;
class TVsmView;
namespace presenters {
class IHelpTaskPane;
}

// {CB4B0D44-EE5A-42CB-B00A-379C70455292}
inline constexpr GUID kVsmShapeDataPaneId = {
    0xCB4B0D44, 0xEE5A, 0x42CB, {0xB0, 0x0A, 0x37, 0x9C, 0x70, 0x45, 0x52, 0x92}};

// Posted to the view's window once a pane page has loaded: the active pane takes the focus.
inline constexpr UINT kVsmTaskPaneFocusMessage = 4128;

inline constexpr const char16_t* kDisplayedFieldsKey = u"\\ShapeDataTaskPane\\DisplayedFields\\";
inline constexpr const char16_t* kSelectSingleShape = u"Select a single shape to enter data.";

class CVsmShapeDataTaskPane : public CDataTaskPane,
                              public CDispatchImpl<CVsmShapeDataTaskPane>,
                              public CDataPaneFields {
 public:
  explicit CVsmShapeDataTaskPane(TVsmView* view);

  // CDataTaskPane.
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void LeavePage() override { DetachDocument(); }
  bool CanLeave() override;
  void IsDatePickerElement(const char16_t* elementId, int* bits) override;

  // Shows the page again while this pane is the host's active pane.
  virtual void Reload();
  virtual const char16_t* GetCatalogType() { return u"vsmshapedata"; }

  // CDataPaneFields.
  const char16_t* GetItemType() override { return GetCatalogType(); }
  void ReloadPage() override { Reload(); }
  void AdjustFieldValue(const std::u16string& name, std::u16string& value, bool& disabled) override;
  void OnCurrentItemChanged() override { RefreshUnits(); }

  void SetHelpViewModel(presenters::IHelpTaskPane* help) { m_help = help; }
  // The activity's data item, or null with the message shown instead.
  void SetActivity(CDataItem* item, const std::u16string& message, bool force) { SetCurrentItem(item, message, force); }
  void FocusFirstField();
  void FocusComments();
  const std::u16string& FirstFieldId() const { return m_firstField; }

  // The script methods.
  bool setDataProperty(const std::u16string& name, const std::u16string& text) { return SetDataProperty(name, text); }
  void validateData(const std::u16string& name, const std::u16string& text) { ValidateKey(name, text); }
  void addData() { AddTypeField(GetCatalogType()); }
  void editData(const std::u16string& name) { EditTypeField(GetCatalogType(), name); }
  void showHelp();
  double parseFloat(const std::u16string& text);
  void setSectionDisplay(const std::u16string& section, const std::u16string& display);
  void editDisplay() { EditDisplay(); }
  void manageDataDisplay();
  static const CDispatchEntry<CVsmShapeDataTaskPane>* DispatchTable();

  // The field choice: the Configure Task Pane dialog; on OK the standard section is built
  // again with every value. The first field takes the focus whatever the answer.
  void EditDisplay();

  static bool IsPercentField(const std::u16string& name);

 private:
  void BuildStandardSection(IHTMLDocument2* document);
  void BuildCustomDataSection(IHTMLDocument2* document);
  void RefreshUnits();
  void Focus(const std::u16string& id);

  TVsmView* m_view;                             // not owned
  presenters::IHelpTaskPane* m_help = nullptr;  // not owned
  std::u16string m_firstField = u"comments";
  bool m_choosingFields = false;  // while the field choice is open
};

// The table of the standard section for the displayed fields, and the first field's id
// ("comments" for none).
std::u16string StandardSectionTable(CCatalogItem& catalog, const std::vector<std::u16string>& fields);
// The document's displayed-fields list.
std::vector<std::u16string> DisplayedFields(CDocument* document);
