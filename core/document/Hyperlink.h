#pragma once
// The link record of a diagram item (process-map activity, value stream activity,
// brainstorm idea): a display text and a target. An external target is a web address or a
// file path; an internal one is a tool document of the project, named by its object GUID
// in braces, opened in the view whose class GUID and hint the record carries.
//
// A plain persistent record: nothing observes it. Every setter that changes its field marks
// the hyperlink dirty and, while changes are tracked, the project; the current value again
// (a null text counting as empty) changes nothing.

#include <string>

#include "core/model/Persist.h"

class CDocument;
class CProjectDocument;

class CHyperlink : public CPersist<CHyperlink> {
  DECLARE_PERSIST_CLASS(CHyperlink)
 public:
  enum EHyperlinkTypes : int32_t { htExternal = 0, htInternal = 1 };

  CHyperlink() = default;

  virtual void SetType(EHyperlinkTypes type);
  virtual EHyperlinkTypes GetType() const { return m_type; }
  virtual void SetDisplay(const char16_t* display) { AssignText(m_display, display); }
  virtual const char16_t* GetDisplay() const { return m_display.c_str(); }
  virtual void SetLink(const char16_t* link) { AssignText(m_link, link); }
  virtual const char16_t* GetLink() const { return m_link.c_str(); }
  virtual void SetToolName(const char16_t* name) { AssignText(m_toolName, name); }
  virtual const char16_t* GetToolName() const { return m_toolName.c_str(); }
  virtual void SetToolViewGuid(GUID guid);
  virtual GUID GetToolViewGuid() const { return m_toolViewGuid; }
  virtual void SetToolViewHint(const char16_t* hint) { AssignText(m_toolViewHint, hint); }
  virtual const char16_t* GetToolViewHint() const { return m_toolViewHint.c_str(); }

  // Classifies the link text against the project of the document and fills type, display,
  // link and tool name (in this order, through the setters). A link in braces naming a
  // document of the project becomes an internal link named after the tool; "http://" links,
  // existing files and other texts are external; an empty link empties the record. The view
  // GUID and hint are left alone, but the hint held now takes part in naming the tool. A null
  // document (or one outside any project) is treated as having no project.
  void SetupHyperlink(const char16_t* display, const char16_t* link, CDocument* document);

  // True when the record has both a display text and a target: the item has a link.
  bool IsEnabled() const { return !m_display.empty() && !m_link.empty(); }

  // The display name of the project's user category whose type equals the view hint (the
  // first in the data document's order); empty for a null project, an empty hint or no
  // such category. Reads nothing of this hyperlink.
  std::u16string GetCustomUIName(const char16_t* hint, CProjectDocument* project) const;

 private:
  void AssignText(std::u16string& field, const char16_t* value);

  std::u16string ToolNameOf(CDocument* target, CProjectDocument* project, const std::u16string& display,
                            const std::u16string& hint) const;

  EHyperlinkTypes m_type = htExternal;
  std::u16string m_display;
  std::u16string m_link;
  std::u16string m_toolName;
  GUID m_toolViewGuid{};
  std::u16string m_toolViewHint;
};

// The link of a diagram item, made when it is first asked for or saved: a read gives the
// item its stored link, so one made with the item would only be thrown away. The item
// keeps `link` mutable, answers EnsureHyperlink(m_hyperlink) and calls it before a save, so
// that its link is never missing.
inline CHyperlink* EnsureHyperlink(CHyperlink*& link) {
  if (!link) link = new CHyperlink();
  return link;
}

// Checks one stored link against the open project; changes no hyperlink. Returns 0 when
// nothing needs repairing, 1 when the target is gone (result emptied), 2 when the tool name
// is out of date and 3 when the view hint is (result set to the new value). Null texts count
// as empty; a null project has nothing to check against and answers 0.
int ValidateHyperlinks(const char16_t* link, const char16_t* toolName, const char16_t* toolViewGuid,
                       const char16_t* toolViewHint, CProjectDocument* project, std::u16string& result);
