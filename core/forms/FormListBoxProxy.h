#pragma once
// The markup of a choice control, fixed at construction: a list box (a select with a size
// of at least 2), a drop-down list (a select of one row) or an option group (a span of
// radio buttons with labels, stacked or side by side). Item texts and values are escaped
// as user text; ids, name and data source for their attributes.

#include <string>
#include <vector>

#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormCtrlStyleProxy.h"

class CFormListBoxProxy {
 public:
  enum EListTypeControl : int32_t { eListBox = 0, eDropDown = 1, eOptionGroup = 2 };
  enum ERadioGroupOption : int32_t { eRadioStack = 0, eRadioFlow = 1 };

  struct CListItem {
    std::u16string text;   // shown to the user
    std::u16string value;  // the value the choice stands for
    bool selected = false;
  };

  explicit CFormListBoxProxy(EListTypeControl type) : m_listType(type) {}

  // Text setters copy their argument; null counts as empty.
  void SetID(const char16_t* id) { m_id = id ? id : u""; }
  void SetName(const char16_t* name) { m_name = name ? name : u""; }
  void SetDataSrc(const char16_t* path) { m_dataSrc = path ? path : u""; }
  void SetDataType(EFormCtrlDataType type) { m_dataType = type; }
  void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
  void SetRadioGroupOption(ERadioGroupOption option) { m_radioGroupOption = option; }
  void AddListItem(const CListItem& item) { m_items.push_back(item); }

  const std::u16string& GetID() const { return m_id; }
  CFormCtrlStyleProxy* GetStyleProxy() { return &m_style; }

  // The markup of the proxy's kind; empty for a kind outside the three.
  std::u16string CreateHTML();
  // The select of a list box (true) or a drop-down list (false).
  std::u16string CreateListOrComboHTML(bool listBox);
  std::u16string CreateRadioGroupHTML();

 private:
  // The position of the first selected item, or -1.
  int FirstSelected() const;

  std::u16string m_id;
  std::u16string m_name;
  EListTypeControl m_listType;
  EFormCtrlDataType m_dataType = eCtrlDataTypeText;
  bool m_readOnly = false;
  std::vector<CListItem> m_items;
  std::u16string m_dataSrc;
  ERadioGroupOption m_radioGroupOption = eRadioStack;
  CFormCtrlStyleProxy m_style;
};
