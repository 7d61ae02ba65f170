#pragma once
// Repairs of what the browser's editor leaves in a form page: background colours on FONT
// elements, formatting elements inside single-value controls, stray content inside a
// table's COLGROUP, links made automatically from typed addresses, and rich text whose
// paragraphs sit directly in the control. They run at idle time and find nothing most of
// the time; those that change the structure collect during the walk and change after it.

#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlWalkers.h"

struct IBehaviorFactory;

// Gives every FONT element of a walk a transparent background.
class CHtmlElemRemoveFontBgColor : public CHtmlElemAccess {
 public:
  CHtmlElemRemoveFontBgColor() { m_TagNames = {u"FONT"}; }
  bool OnElementFound(IHTMLElement* element) override;
};

// Collects the formatting elements (FONT, STRONG, EM, U, STRIKE) that sit inside a text
// box, a date or a formula control; RemoveCollectedFormatting then removes each with its
// contents. Design mode only: such controls hold one plain value.
class CHtmlElemFixCollapsedCtrl : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  void RemoveCollectedFormatting();

 private:
  std::vector<platform::ComPtr<IHTMLElement>> m_formatting;
};

// Walked down from one COLGROUP: the outer HTML of its COL elements in order, and whether
// anything else is inside.
class CHtmlElemFindCol : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  bool HasForeignContent() const { return m_foreignContent; }
  const std::u16string& GetColHtml() const { return m_colHtml; }

 private:
  bool m_foreignContent = false;
  std::u16string m_colHtml;
};

// Collects the COLGROUP elements that hold more than COL elements; RebuildColGroups then
// rewrites each enclosing table with a COLGROUP of the same COL elements alone and, with a
// behaviour factory (borrowed, may be null), attaches the controls' behaviours to the new
// table. A table that had no id ends without one.
class CHtmlElemFixCollapsedTable : public CHtmlElemAccess {
 public:
  explicit CHtmlElemFixCollapsedTable(IBehaviorFactory* behaviorFactory) : m_behaviorFactory(behaviorFactory) {}
  bool OnElementFound(IHTMLElement* element) override;
  void RebuildColGroups();

 private:
  void RebuildTable(IHTMLDocument3* document, IHTMLElement* colGroup, const std::u16string& colHtml);

  IBehaviorFactory* m_behaviorFactory;
  std::vector<platform::ComPtr<IHTMLElement>> m_colGroups;
  std::vector<std::u16string> m_colHtmls;  // one per collected COLGROUP, same order
};

// Replaces each link that is not a hyperlink control (no "clv:control") by its content.
class CHtmlElemRemoveAutoHyperlink : public CHtmlElemAccess {
 public:
  CHtmlElemRemoveAutoHyperlink() { m_TagNames = {u"A"}; }
  bool OnElementFound(IHTMLElement* element) override;
};

// Walked up from the selection before an alignment command in a rich-text control: when no
// DIV lies between the selection and the control, the control's content is wrapped in one
// (the caret kept), so that the command aligns a paragraph and never the control itself.
class CHtmlElemAddParagraphToRichEdit : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;

 private:
  bool m_foundDiv = false;
};
