/*
 * Assembles the welcome section of the home page from fixed fragments and creates the other
 * objects the page needs, once per edition. The desktop class rebuilds its section in one member
 * buffer on each request, choosing the arrow and the content's visibility from the requested
 * state. Both classes hand out new dialog view models and pass on a command of the application
 * view model, which they only borrow and which must therefore outlive them.
 */
#include "presenters/tools/HomeViewModel.h"

#include "presenters/application/ApplicationViewModel.h"
#include "presenters/dialogs/CustomizeHomepageDialogViewModel.h"

namespace presenters {
namespace {

// clang-format off
constexpr const char16_t* kWelcomeHead[] = {
  u"<div style='border: 1px solid silver; border-collapse: collapse; margin-bottom:10px'><table cellspacing='0' width='100%' >",
  u"<tr><td align='left' class='table_heading' height='18'><img src='images\\home.gif' />&nbsp;Welcome</td><td align='right' class='table_heading' height='18'><span id='welcome' style='font-family: marlett; cursor: pointer' onclick='toggle_part(this)' title='",
};
// The arrow's title closes the attribute; the letter is the Marlett glyph of the arrow.
constexpr char16_t kArrowCollapsed[] = u"Expand'>u";
// The title names what a click will do, not the present state, so an expanded section gets
// "Collapse" and a collapsed one "Expand".
constexpr char16_t kArrowExpanded[] = u"Collapse'>t";
// The last fragment leaves the table tag open so that kContentHidden can add its style attribute.
// The first fragment of kWelcomeColumns supplies the closing bracket in both states.
constexpr const char16_t* kWelcomeMiddle[] = {
  u"</span></td></tr>",
  u"</table>",
  u"<table id='welcome_content' cellspacing='2' width='100%'",
};
// The leading space separates this attribute from the width before it.
constexpr char16_t kContentHidden[] = u" style='display:none;'";
constexpr const char16_t* kWelcomeColumns[] = {
  u"><tr>",
  u"<td valign='top' width='33.3%'>",
  u"<span class='heading'><img src='images\\help16.gif' />Get Started</span>",
  u"<ul class='list'>",
  u"<li><a href='help:2500'>Overview</a></li>",
  u"<li><a href='help:1302'>Start a project</a></li>",
  u"<li><a href='help:3100'>Add a tool</a></li>",
  u"<li><a href='clv:gettingstarted/'>Getting Started (.pdf & files)</a></li>",
  u"</ul></td>",
  u"<td valign='top' width='33.3%'>",
  u"<span class='heading'><img src='images\\help16.gif' />Learn More</span>",
  u"<ul class='list'>",
  u"<li><a href='help:1303'>About templates</a></li>",
  u"<li><a href='help:1304'>About data</a></li>",
  u"<li><a href='help:1305'>About data sharing</a></li>",
  u"<li><a href='help:2012'>Import Visio files</a></li>",
  u"</ul></td>",
  u"<td valign='top' width='33.3%'>",
  u"<span class='heading'><img src='images\\video-camera.gif' />View Webcasts</span>",
  u"<ul class='list'>",
  u"<li>View <a href='clv:showhow/'>online Webcasts</a> to see how to make the most of Lumivane.</li>",
  u"</ul></td>",
  u"</tr></table></div>",
};
// clang-format on

template <size_t N>
void AppendAll(std::u16string& text, const char16_t* const (&fragments)[N]) {
  // The array comes by reference, so its length is deduced and a fragment can be added to a table
  // without changing a count.
  for (const char16_t* fragment : fragments) text += fragment;
}

}  // namespace

CTraditionalHomeViewModel::CTraditionalHomeViewModel(IApplicationViewModel* application) : m_application(application) {
  // Reserving more than the finished section needs lets the appends in GetWelcomeHtml run without
  // reallocating.
  m_welcomeHtml.reserve(kWelcomeCapacity);
}

// The state changes just two places: the arrow with its title, and the hidden style on the content
// table. The columns are present even when collapsed, so the page can reveal them without asking
// for new HTML. The order of the appends is fixed, because fragments end in the middle of tags.
const char16_t* CTraditionalHomeViewModel::GetWelcomeHtml(EWelcomeSection section) {
  const bool collapsed = section == EWelcomeSection::kCollapsed;
  m_welcomeHtml.clear();  // keeps the reserved room
  AppendAll(m_welcomeHtml, kWelcomeHead);
  m_welcomeHtml += collapsed ? kArrowCollapsed : kArrowExpanded;
  AppendAll(m_welcomeHtml, kWelcomeMiddle);
  if (collapsed) m_welcomeHtml += kContentHidden;
  AppendAll(m_welcomeHtml, kWelcomeColumns);
  return m_welcomeHtml.c_str();
}

// The caller must delete the result; nothing here keeps a pointer to it.
ICustomizeHomepageDialogViewModel* CTraditionalHomeViewModel::CreateCustomizeHomepageDialogViewModel() {
  return new CTraditionalCustomizeHomepageDialogViewModel();
}

// The application pointer is first dereferenced here and not in the constructor, so it must be
// non-null and alive at each call.
ICommand* CTraditionalHomeViewModel::GetNewCommand() { return m_application->GetNewTemplateCommand(); }

CTessarinHomeViewModel::CTessarinHomeViewModel(IApplicationViewModel* application) : m_application(application) {
  m_welcomeHtml.reserve(kWelcomeCapacity);
}

// Same ownership as in the desktop class, but with the server edition's own dialog type.
ICustomizeHomepageDialogViewModel* CTessarinHomeViewModel::CreateCustomizeHomepageDialogViewModel() {
  return new CTessarinCustomizeHomepageDialogViewModel();
}

ICommand* CTessarinHomeViewModel::GetNewCommand() { return m_application->GetNewTemplateCommand(); }

}  // namespace presenters
