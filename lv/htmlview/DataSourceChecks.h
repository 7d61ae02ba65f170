#pragma once
// Controls whose shared data source ("clv:datasrc": a slash, the item type, a slash, the
// property) the project cannot serve. The form may outlive the data definitions it was
// built for, so mark mode labels such controls ("clv:invalid-datasrc", a tooltip saying
// why, which makes them read-only) and clears the label where the source is good again;
// strip mode drops the data source of controls placed where it cannot be shared.

#include <string>

#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlWalkers.h"

class CCatalogProperty;
class CDataStore;

enum EDataSourceCheck : int { kDataSourceGood = 0, kDataSourceMissing = 1, kDataSourceMismatch = 2 };
EDataSourceCheck CheckControlDataSource(IHTMLElement* control, CDataStore* store);
// Whether the control's kind and data type suit the property (true when either is null).
bool IsControlTypeCompatible(IHTMLElement* control, CCatalogProperty* property);

class CHtmlElemValidateDataSrcPath : public CHtmlElemAccess {
 public:
  enum class EMode { kMark, kStrip };
  // The store is borrowed; without one nothing changes.
  CHtmlElemValidateDataSrcPath(CDataStore* store, EMode mode);
  bool OnElementFound(IHTMLElement* element) override;
  // A control was labelled invalid or lost its data source.
  bool WasChanged() const { return m_changed; }

 private:
  void StripUnusable(IHTMLElement* element);
  void MarkInvalid(IHTMLElement* element);
  void ApplyReadOnly(IHTMLElement* element);

  CDataStore* m_store;
  EMode m_mode;
  bool m_changed = false;
  std::u16string m_path;
  ATL::CComBSTR m_dataSrcName{u"clv:datasrc"};
};
