#pragma once
// Visitors over the form controls of a page: the editing state of each control while a
// form is filled out, and the data identifiers of data-table rows and columns.

#include <string>

#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlWalkers.h"

// Makes each form control editable or locked for filling in, according to its kind and its
// locking attributes. Writes only what differs, so a second run changes nothing.
class CHtmlElemEnableCLVControls : public CHtmlElemAccess {
 public:
  CHtmlElemEnableCLVControls();
  bool OnElementFound(IHTMLElement* element) override;
  // With the viewer flag every control is locked, whatever its attributes.
  void IsViewer(bool viewer) { m_viewer = viewer; }

 private:
  bool m_viewer = false;
  ATL::CComBSTR m_controlName, m_readOnlyName, m_disabledName, m_invalidSourceName;
  std::u16string m_kind, m_readOnly, m_disabled, m_invalidSource;
  ATL::CComBSTR m_false, m_true;
};

// The data identifier of a repeated row: that of the first element offered with a
// "clv:dataid" that is not itself a repeated column.
class CHtmlFindDataIDInRow : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  GUID GetDataID() const { return m_dataId; }

 private:
  GUID m_dataId = GUID_NULL;
};

// The data identifier of a repeated column: that of the first element offered with one.
class CHtmlFindDataIDInCol : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  GUID GetDataID() const { return m_dataId; }

 private:
  GUID m_dataId = GUID_NULL;
};

struct IBehaviorFactory;

// Hands each element offered to the behaviour factory, so that its element behaviours are
// attached again (a null factory does nothing).
class CHtmlAttachBehavior : public CHtmlElemAccess {
 public:
  explicit CHtmlAttachBehavior(IBehaviorFactory* factory);
  ~CHtmlAttachBehavior() override;
  CHtmlAttachBehavior(const CHtmlAttachBehavior&) = delete;
  CHtmlAttachBehavior& operator=(const CHtmlAttachBehavior&) = delete;
  bool OnElementFound(IHTMLElement* element) override;

 private:
  IBehaviorFactory* m_factory;
};
