#pragma once
// The links of the start page: their schemes are commands of the home view, not web
// addresses. A link matches the first scheme whose text occurs anywhere in its address, in
// the order of EStartPageLink; an address that matches none is left to the browser.

#include <cstdint>
#include <string>
#include <string_view>

enum class EStartPageLink {
  kTask,            // "task:" + identifier: the task's properties
  kTool,            // "tool:0:" + identifier: the tool's view
  kProperty,        // "property:" + page digit + ":" + identifier: the tool's properties
  kCustomize,       // "customize:"
  kTaskView,        // "taskview:"
  kVariableStore,   // "variablestore:"
  kFinancialView,   // "financialview:"
  kProjectView,     // "projectview:"
  kAnchor,          // any "#": a link within the page, which does nothing
  kAddTool,         // "add:": the add-a-tool menu
  kNewBallot,       // "consensusview:"
  kHelp,            // "help:" + context id
  kShowHow,         // "clv:showhow/": the webinar page
  kGettingStarted,  // "clv:gettingstarted/": the documentation page
  kToolsPage,       // "toolspage:" + page number from 1: that page of the status section's tools
  kTasksPage,       // "taskspage:" + page number from 1: that page of the tasks section
  kNone,            // not a start page link: the browser navigates
};

EStartPageLink ClassifyStartPageLink(std::u16string_view address);

// The decimal number that follows the scheme of a task, tool, property, help, tools page
// or tasks page link: a serial number of the page (any 32-bit value), a help context or a
// page number; -1 when the rest is not such a number.
std::int64_t StartPageLinkNumber(EStartPageLink link, std::u16string_view address);
// The property dialog's page of a "property:" link: its digit, 0 when it has none.
int StartPageLinkPage(std::u16string_view address);

// The configured addresses of the two web pages: "ShowHow" and "GettingStarted" of the
// section "Links" of "lvan.ini" beside the program.
std::u16string ConfiguredWebPage(EStartPageLink link);
// Any value of that section ("ProductPage": the product's web page); empty without one.
std::u16string ConfiguredLink(const char16_t* name);

// Whether the text begins with "http://" or "https://" in any letter case.
bool IsHttpAddress(const std::u16string& address);

// Hands an http or https address, as one argument, to the desktop's opener; any other
// address (a file, a program, a shell command) opens nothing. True when it was handed on.
bool OpenWebAddress(const std::u16string& address);
