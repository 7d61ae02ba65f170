#pragma once
// The markup of an optional section: an outer div with the section's heading (display
// name and icon) and hidden flag, holding an editable body div with any form content.
// The body's inner HTML is markup and is written as it is.

#include <string>

#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormCtrlStyleProxy.h"

class CFormOptSectionProxy {
 public:
  enum EOptSectionIcon : uint32_t {
    eIconOrangeArrow = 0,
    eIconHelp = 1,
    eIconEdit = 2,
    eIconTable = 3,
    eIconCheck = 4,
    eIconCalc = 5,
    eIconGraph = 6,
    eIconWarning = 7,
  };

  // Display name "Optional Section" (core's text 2220), width 100%.
  CFormOptSectionProxy();

  // Text setters copy their argument; null counts as empty.
  void SetID(const char16_t* id) { m_id = id ? id : u""; }
  void SetDisplayName(const char16_t* name) { m_displayName = name ? name : u""; }
  void SetName(const char16_t* name) { m_name = name ? name : u""; }
  void SetInnerHtml(const char16_t* html) { m_innerHtml = html ? html : u""; }
  // Any value; those outside the table are written as "orange-arrow".
  void SetIcon(EOptSectionIcon icon) { m_icon = icon; }
  void SetHidden(bool hidden) { m_hidden = hidden; }

  const std::u16string& GetID() const { return m_id; }
  CFormCtrlStyleProxy* GetStyleProxy() { return &m_style; }

  // One line of markup. Takes a new control id first when the id is empty.
  std::u16string CreateHTML();

 private:
  std::u16string m_id;
  std::u16string m_displayName;
  std::u16string m_name;
  std::u16string m_innerHtml;
  bool m_hidden = false;
  EOptSectionIcon m_icon = eIconOrangeArrow;
  CFormCtrlStyleProxy m_style;
};
