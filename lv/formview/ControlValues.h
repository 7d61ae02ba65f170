#pragma once
// A control's value between the page and the form's data XML. StoreControlValue reads what
// the page shows, validates it and writes it in storage form; LoadControlValue puts the
// stored value (and, for bound lists and option groups, the stored items) into the
// control. Items come from global data that others typed, so a rebuilt option group
// escapes every value and text it writes into markup.

#include <string>
#include <vector>

#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlWalkers.h"

struct _xmlDoc;
class CFormXMLDataUpdate;

// Where a control sits in a data table: its id, the data XML's section ("Header", "Body",
// "Footer"), the row and column numbers (-1 when the row or cell has none). Outputs that
// do not apply keep the caller's values.
void GetDataTableLocation(IHTMLElement* element, std::u16string& tableId, std::u16string& section, int& row,
                          int& column);

enum class EMergedCells { kIgnore, kUseRowSpan };
// True when a value was written.
bool StoreControlValue(IHTMLElement* element, CFormXMLDataUpdate& update, EMergedCells merged);

// Flags of LoadControlValue.
enum ELoadFlags : int {
  kLoadDisplayForm = 1,         // values and dates in display form
  kLoadCaretAtEnd = 2,          // the caret after the text of a text, date or rich-text control
  kLoadNumbersOnly = 16,        // text controls of data type "text" stay as they are
  kLoadKeepLists = 32,          // lists, drop-downs, option groups and check boxes stay
  kLoadKeepRichText = 64,       // rich-text controls stay
  kLoadKeepRotatedCells = 128,  // rotated texts change, the heights of their table's cells stay
};
// The out flags may be null; they are only ever set to true. An option group rebuilt from
// its items needs its event handlers attached again.
void LoadControlValue(IHTMLElement* element, _xmlDoc* dataXml, int flags, bool* rotatedTextSet,
                      bool* optionGroupRebuilt);

// The markup of a bound option group: one radio button with its label per item, the
// buttons named `group`, each id from `newId`; "<br>" between items when stacked.
struct OptionItem {
  std::u16string text;
  std::u16string value;
  bool selected;
};
enum class EOptionLayout { kFlow, kStack };
std::u16string OptionGroupMarkup(const std::u16string& group, const std::vector<OptionItem>& items,
                                 EOptionLayout layout, const std::vector<std::u16string>& buttonIds);
