#pragma once
// Small page routines shared by the HTML views: where an element lies on the page, in the
// view and on the screen, what kind of form control it is, the state of editing commands,
// the caret and the selection inside a control, and the browser's windows. Positions are
// in pixels as the browser reports them (0 while the page has no layout); positions in a
// text are characters as text ranges move them. Nothing keeps state; missing interfaces
// leave the outputs as each function says. User-interface thread only.

#include <string>

#include "platform/base/WinTypes.h"
#include "platform/gfx/Types.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/webctl/BrowserWindows.h"

// Adds the element's page position (its offsets and those of every offset parent below the
// body, whose children's offsets already count from the page's corner) to *x and *y. An
// element whose offsets cannot be read adds nothing; the walk goes on to its parent.
void GetElementPositionOnBody(IHTMLElement* element, int* x, int* y);
// The page position, from 0.
void GetElementPosition(IHTMLElement* element, int* x, int* y);
// (x, y, x + offset width, y + offset height) of the page position.
void GetElementPosition(IHTMLElement* element, gfx::Rect* rect);

// The page position less the body's vertical scroll (not the horizontal one); the outputs
// are left alone when the scroll cannot be read. The rectangle form gives (0, 0, width,
// height) then.
void GetElementPositionOnClient(IHTMLElement* element, int* x, int* y);
void GetElementPositionOnClient(IHTMLElement* element, gfx::Rect* rect);
// The page position moved by the window's screen position, less the body's scroll. (0, 0)
// (the rectangle untouched) for a null element or a page without a window.
void GetElementPositionOnScreen(IHTMLElement* element, int* x, int* y);
void GetElementPositionOnScreen(IHTMLElement* element, gfx::Rect* rect);
// The page position plus (dx, dy); (0, 0) for a null element.
void GetElementPositionOnScreen(IHTMLElement* element, int* x, int* y, int dx, int dy);
enum class TScroll { kKeep, kSubtract };
// Adds the window's screen position (when both halves can be read), less the body's
// scroll with TScroll::kSubtract.
void GetScreenOffsets(IHTMLDocument2* document, int* x, int* y, TScroll scroll);
// The offset size; asserts a null element. The first failure, else S_OK with both set.
HRESULT GetElementSize(IHTMLElement* element, int* width, int* height);

// The kind of form control, as bits.
enum EHtmlControlType : int {
  kHtmlNoControl = 0,
  kHtmlTextInput = 1,
  kHtmlTextArea = 2,
  kHtmlListBox = 4,
  kHtmlDropDown = 8,
  kHtmlCheckBox = 16,
  kHtmlOptionGroup = 32,
  kHtmlFormula = 64,
  kHtmlRichText = 128,
  kHtmlImage = 256,
  kHtmlObject = 32768,
};
int GetHTMLControlType(IHTMLElement* element);
// Whether the caret is in an ordered or unordered list (either command latched).
bool IsInListEditMode(IDispatch* document);
void HtmlSetFocus(IHTMLDocument2* document);
// A web address (http or https, any case), or a path whose extension (with its dot, lower
// case) is one of the comma- or blank-separated `extensions` (case-sensitive).
bool IsWebPageOrWebFile(const char16_t* path, const char16_t* extensions);
std::u16string HtmlEscape(const std::u16string& text, bool spaces, bool lineBreaks, bool dashes);
// The document's element of that id; true only when one was found.
bool FindElementByID(const std::u16string& id, IUnknown* document, IHTMLElement** element);
bool FindElementByID(const std::u16string& id, vcl::TCppWebBrowser* browser, IHTMLElement** element);

// *result becomes whether any `mask` bit (1 supported, 2 enabled, 4 latched, 8 ninched) is
// set in the state of the MSHTML command; left alone when the query fails. Answers 0.
int CheckHTMLEditCmndStatus(IDispatch* document, unsigned long command, unsigned int mask, bool* result);

// A text range over the element's text, made from its document's body; *range is left
// alone when the document or its body cannot be reached.
void CreateTxtRange(IHTMLElement* element, IHTMLTxtRange** range);

// A duplicate of the current text selection's range; left null otherwise.
void CreateTxtRangeFromSelection(IHTMLDocument2* document, IHTMLTxtRange** range);
// Whether the ranges share a point: a within b, a holding b, or an end of a within b
// (ranges that only touch count).
bool DoesRangeOverlap(IHTMLTxtRange* a, IHTMLTxtRange* b);
// Characters from the element's start to the selection, and the selection's length, when
// the selection lies within the element's text; otherwise the outputs are left alone.
void GetRelativeSelectionRangePos(IHTMLElement* element, int* start, int* length);
// Selects `length` characters `start` characters into the element's text.
void SetRelativeSelectionRangePos(IHTMLElement* element, int start, int length);
// (selection start, selection end) in characters from the input's or element's start;
// both 0 first.
void GetInputCursorPos(IHTMLInputElement* input, int* start, int* end);
void GetElementCursorPos(IHTMLElement* element, int* start, int* end);
// Where the selection stands against the element's text, as bits; 0 without a range.
enum ECursorState : int { kCursorAtStart = 1, kCursorAtEnd = 2, kCursorHasText = 4 };
int GetElementCursorState(IHTMLElement* element);
// Selects the element's text and gives the element the focus.
void SelectElementText(IHTMLElement* element);
// Runs "Unselect" on the current selection's range.
void UnselectTxtRange(IDispatch* document);

enum class TCaretScroll { kStay, kIntoView };
void ShowCaret(IDispatch* document, TCaretScroll scroll);
void HideCaret(IDispatch* document);
// The caret in the view's client coordinates; false without display services or layout.
bool GetCaretPosition(IDispatch* document, int* x, int* y);

// Appends the block of `format` of the data dragged onto the page (the event being
// handled) to `out`; false, with `out` unchanged, when there is no such data.
bool GetDroppedData(IDispatch* document, unsigned int format, std::string& out);

// The window of the browser control that shows the document (its own handle, as the class
// library's controls give one), found among the controls of the screen's forms; 0 for a
// document outside any browser or a control on no form.
vcl::HWND GetBrowserHWND(IHTMLDocument2* document);
// Paints the browser control again at once, the whole of its page. The list boxes and
// drop-downs of a page are drawn by the page itself (platform/webctl/BrowserWindows.h), so
// repainting the page repaints them. Nothing for a window that is no browser control.
void RepaintHtmlListCtrls(vcl::HWND browserWindow);

// The browser's server window and its mouse capture, as the class library keeps them.
using vcl::GetBrowserDocWindowHandle;
using vcl::IsCapturedOnIE;
using vcl::ReleaseCaptureFromIE;
using vcl::SetCaptureOnIE;

// Moves the caret into the element: flag 1 shows it, 2 scrolls it into view, 4 puts it at
// the start of the element's content (else at its end). Nothing when a step fails.
void MoveCaret(IHTMLElement* element, int flags);
