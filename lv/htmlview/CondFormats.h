#pragma once
// Conditional formats of the text, formula and rotated-text controls of a form page. The
// list lives in the control's own attributes ("clv:cond-format-count", "clv:cond-format-1"
// ... and the default format), so it travels with the form's markup. In fill-out mode one
// pass over the page evaluates each control's conditions once per control name, applies
// the first that holds and puts the control's own look back when none holds any more; that
// look is captured into the default format on first sight. The count comes from the page,
// so reading stops at the first missing format and never goes past kMaxCondFormats.

#include <map>
#include <memory>
#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlWalkers.h"

class CFormCondFormatCore;
class CFormCondFormatProxy;
class CFormDocument;
class CFormFieldIndex;
class IFormulaValues;

inline constexpr int kMaxCondFormats = 1000;

// True when "clv:cond-format-count" is present and not empty.
bool ReadCondFormats(IHTMLElement* element, CFormCondFormatProxy* proxy);
void ParseCondFormat(const std::u16string& text, CFormCondFormatCore& format);
void ReadDefaultCondFormat(IHTMLElement* element, CFormCondFormatCore& format);

// Where a control with conditional formats sits: its 0-based row and column in its data
// table (both 0 outside any table) and the cell that holds it.
struct CondFormatPlace {
  std::u16string tableId;  // empty outside any data table
  int row = 0;
  int column = 0;
  platform::ComPtr<IHTMLElement> cell;
};

// What a walk of CHtmlElemCondFormat read from the page: each control's format count,
// control name and place, and the formats of each id. Kept by the caller between walks
// for as long as the page's controls and their attributes are unchanged (see
// CHtmlPageElementCache) and cleared otherwise; the controls are borrowed from the
// caller's list.
class CCondFormatCache {
 public:
  CCondFormatCache();
  ~CCondFormatCache();
  void Clear();

 private:
  friend class CHtmlElemCondFormat;
  struct Control {
    bool hasFormats = false;  // a count of at least 1
    std::u16string id;
    std::u16string controlName;
    CondFormatPlace place;
  };
  std::map<IHTMLElement*, std::unique_ptr<Control>> m_controls;
  std::map<std::u16string, std::unique_ptr<CFormCondFormatProxy>> m_proxies;  // by element id
};

class CHtmlElemCondFormat : public CHtmlElemAccess {
 public:
  // The form is borrowed; without one no condition holds. So is the cache; without one
  // every control is read afresh. So is the index of the form's data XML, which the
  // conditions then read their fields from.
  explicit CHtmlElemCondFormat(CFormDocument* form, CCondFormatCache* cache = nullptr,
                               const CFormFieldIndex* fields = nullptr);
  ~CHtmlElemCondFormat() override;
  CHtmlElemCondFormat(const CHtmlElemCondFormat&) = delete;
  CHtmlElemCondFormat& operator=(const CHtmlElemCondFormat&) = delete;
  bool OnElementFound(IHTMLElement* element) override;
  // Whether any element visited had conditional formats.
  bool FoundCondFormats() const { return m_found; }

 private:
  enum class ETarget { kElement, kCellBackground };

  const CCondFormatCache::Control& Learn(IHTMLElement* element);
  CFormCondFormatProxy* GetProxy(IHTMLElement* element, const std::u16string& id);
  static CondFormatPlace FindPlace(IHTMLElement* element);
  int GetRepeatColCount(const std::u16string& controlName, const std::u16string& tableId);
  int Evaluate(const CCondFormatCache::Control& control, CFormCondFormatProxy* proxy);
  void Show(IHTMLElement* element, CFormCondFormatProxy* proxy, const CondFormatPlace& place, int k);
  static void ApplyFormat(IHTMLElement* element, const CFormCondFormatCore& format, ETarget target);
  static void CaptureDefaultFormat(IHTMLElement* element);

  CFormDocument* m_form;
  CCondFormatCache m_ownCache;  // used without the caller's
  CCondFormatCache* m_cache;
  const CFormFieldIndex* m_fields;
  std::map<std::u16string, IFormulaValues*> m_values;  // by control name, held
  std::map<std::u16string, int> m_repeatColCounts;     // by control name
  bool m_found = false;
  ATL::CComBSTR m_countName{u"clv:cond-format-count"};
  ATL::CComBSTR m_controlNameName{u"clv:controlname"};
  ATL::CComBSTR m_appliedName{u"clv:cond-format-applied"};
  std::u16string m_count;
};
