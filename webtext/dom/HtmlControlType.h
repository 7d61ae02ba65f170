#pragma once
// What kind of item a selected element is: a rule, a picture, one of the form controls
// (marked by their "clv:control" kind) or none of these.

#include "platform/html/mshtml/MsHtml.h"

enum ESelectedHtmlItem : int {
  eSelNone = 0,
  eSelHorizontalRule = 1,
  eSelImage = 2,
  eSelTextBox = 3,
  eSelRichTextBox = 4,
  eSelDate = 5,
  eSelListBox = 6,
  eSelDropDown = 7,
  eSelCheckBox = 8,
  eSelOptionGroup = 9,
  eSelFormula = 10,
  eSelOptionalSection = 11,
  eSelRotatedText = 12,
  eSelChart = 13,
  eSelHyperlink = 14,
};

// True for the form controls (text box up to hyperlink).
bool IsFormControl(ESelectedHtmlItem item);
// The kind of the element; `isFormControl`, when given, receives IsFormControl of it.
ESelectedHtmlItem CheckSelectedControlType(IHTMLElement* element, bool* isFormControl);
