#pragma once
// Marks the controls of a page that show a property locked by a SETDATA formula, and
// unmarks those whose lock has gone. A marked control carries
// "clv:datashared-to-locked-field" "true", a tooltip naming who sets its value, and is not
// editable. Run over whole pages by the form view and by the data views; it knows no view.
// The marks live only in the page and are recomputed by every walk.

#include <map>
#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/base/WinTypes.h"
#include "webtext/dom/HtmlWalkers.h"

class CDataItem;
class CDataStore;

class CHtmlUpdateSETDATALockStatus : public CHtmlElemAccess {
 public:
  // How a control finds its data item.
  enum ELookup : int {
    kFirstOfType = 0,  // the first item of the path's item type
    kByDataId = 1,     // the item whose GUID the control names in "clv:dataid"
  };
  enum class EBackground { kLeave, kPaint };

  // The store is borrowed and may be null (nothing changes then). Another lookup value
  // finds no item.
  CHtmlUpdateSETDATALockStatus(CDataStore* store, int lookupMode, EBackground background);
  bool OnElementFound(IHTMLElement* element) override;

 private:
  CDataItem* FindItem(IHTMLElement* element);
  void Mark(IHTMLElement* element, CDataItem* item);

  struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const;
  };

  CDataStore* m_store;
  EBackground m_background;
  int m_lookupMode;
  std::map<GUID, CDataItem*, GuidLess> m_itemsById;
  std::u16string m_dataSrc, m_kind, m_invalid, m_itemType, m_property, m_dataId;
  ATL::CComBSTR m_dataSrcName{u"clv:datasrc"};
  ATL::CComBSTR m_controlName{u"clv:control"};
  ATL::CComBSTR m_invalidName{u"clv:invalid-datasrc"};
  ATL::CComBSTR m_dataIdName{u"clv:dataid"};
};
