#pragma once
// The editing interfaces of the HTML engine, in the names and COM shape the system's code
// uses: text and control ranges, the selection object, markup and display services with
// their pointers, segments and the caret, the document's command target with its MSHTML
// commands, the undo manager, edit services with designers, element behaviours with their
// sites and painters, and the elements' default event source.
//
// The document answers QueryInterface for IOleCommandTarget, IServiceProvider,
// IMarkupServices and IDisplayServices; QueryService gives the undo manager
// (SID_SOleUndoManager) and the edit services (SID_SHTMLEditServices). Elements answer
// IProvideClassInfo2 and IConnectionPointContainer. Without layout, geometry fails
// (moveToPoint, GetLocation) or reads 0.

#include "platform/base/TextMetrics.h"  // SIZE
#include "platform/html/mshtml/MsHtml.h"

namespace html::detail {
constexpr GUID ComGuid(uint32_t a, uint16_t b, uint16_t c, uint8_t d0, uint8_t d1, uint8_t d2, uint8_t d3, uint8_t d4,
                       uint8_t d5, uint8_t d6, uint8_t d7) {
  return GUID{a, b, c, {d0, d1, d2, d3, d4, d5, d6, d7}};
}
}  // namespace html::detail

inline constexpr IID IID_IHTMLTxtRange = html::detail::MsHtmlIid(0x3050F220);
inline constexpr IID IID_IHTMLTextRangeMetrics = html::detail::MsHtmlIid(0x3050F40B);
inline constexpr IID IID_IHTMLControlRange = html::detail::MsHtmlIid(0x3050F29C);
inline constexpr IID IID_IHTMLSelectionObject = html::detail::MsHtmlIid(0x3050F25A);
inline constexpr IID IID_IMarkupServices = html::detail::MsHtmlIid(0x3050F4A0);
inline constexpr IID IID_IMarkupPointer = html::detail::MsHtmlIid(0x3050F49F);
inline constexpr IID IID_IDisplayServices = html::detail::MsHtmlIid(0x3050F69D);
inline constexpr IID IID_IDisplayPointer = html::detail::MsHtmlIid(0x3050F69E);
inline constexpr IID IID_IHTMLCaret = html::detail::MsHtmlIid(0x3050F604);
inline constexpr IID IID_ISelectionServices = html::detail::MsHtmlIid(0x3050F684);
inline constexpr IID IID_ISegmentList = html::detail::MsHtmlIid(0x3050F605);
inline constexpr IID IID_ISegment = html::detail::MsHtmlIid(0x3050F683);
inline constexpr IID IID_IElementSegment = html::detail::MsHtmlIid(0x3050F68F);
inline constexpr IID IID_ISegmentListIterator = html::detail::MsHtmlIid(0x3050F692);
inline constexpr IID IID_IHTMLEditServices = html::detail::MsHtmlIid(0x3050F663);
inline constexpr IID IID_IHTMLEditDesigner = html::detail::MsHtmlIid(0x3050F662);
inline constexpr GUID SID_SHTMLEditServices = html::detail::MsHtmlIid(0x3050F7F9);
inline constexpr IID IID_IElementBehaviorFactory = html::detail::MsHtmlIid(0x3050F429);
inline constexpr IID IID_IElementBehavior = html::detail::MsHtmlIid(0x3050F425);
inline constexpr IID IID_IElementBehaviorSite = html::detail::MsHtmlIid(0x3050F427);
inline constexpr IID IID_IHTMLPaintSite = html::detail::MsHtmlIid(0x3050F6A7);
inline constexpr IID IID_IHTMLPainter = html::detail::MsHtmlIid(0x3050F6A6);
inline constexpr IID DIID_HTMLElementEvents2 = html::detail::MsHtmlIid(0x3050F60F);
inline constexpr GUID CGID_MSHTML =
    html::detail::ComGuid(0xDE4BA900, 0x59CA, 0x11CF, 0x95, 0x92, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00);
inline constexpr IID IID_IOleCommandTarget =
    html::detail::ComGuid(0xB722BCCB, 0x4E68, 0x101B, 0xA2, 0xBC, 0x00, 0xAA, 0x00, 0x40, 0x47, 0x70);
inline constexpr IID IID_IServiceProvider =
    html::detail::ComGuid(0x6D5140C1, 0x7436, 0x11CE, 0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA);
inline constexpr IID IID_IOleUndoManager =
    html::detail::ComGuid(0xD001F200, 0xEF97, 0x11CE, 0x9B, 0xC9, 0x00, 0xAA, 0x00, 0x60, 0x8E, 0x01);
inline constexpr GUID SID_SOleUndoManager = IID_IOleUndoManager;
inline constexpr IID IID_IProvideClassInfo2 =
    html::detail::ComGuid(0xA6BC3AC0, 0xDBAA, 0x11CE, 0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);
inline constexpr IID IID_IConnectionPointContainer =
    html::detail::ComGuid(0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
inline constexpr IID IID_IConnectionPoint =
    html::detail::ComGuid(0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);

constexpr HRESULT OLECMDERR_E_NOTSUPPORTED = static_cast<HRESULT>(0x80040100u);
constexpr HRESULT OLECMDERR_E_DISABLED = static_cast<HRESULT>(0x80040101u);
constexpr HRESULT OLECMDERR_E_UNKNOWNGROUP = static_cast<HRESULT>(0x80040104u);
constexpr HRESULT CONNECT_E_NOCONNECTION = static_cast<HRESULT>(0x80040200u);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = static_cast<HRESULT>(0x80040202u);

struct POINT {
  LONG x;
  LONG y;
};

// Left and top inside, right and bottom outside.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

// The device context a painter draws on: a gfx::DeviceContext of the canvas, which a
// TCanvas and a gfx::Graphics accept. Opaque to this layer.
using HDC = void*;

struct IHTMLTxtRange;
struct IMarkupPointer;
struct IDisplayPointer;
struct IHTMLCaret;
struct ISegment;
struct IElementSegment;
struct ISelectionServices;
struct IElementBehaviorSite;
struct IMarkupContainer;

// ---- Ranges and the selection --------------------------------------------------------

// A range of the rendered text of the body or of a text box. Units: "character", "word",
// "sentence" (as word here), "textedit" (the whole scope). Counts moved are reported.
// The box of a text range's rendered text (every text range gives it): bounding members in
// client coordinates, offset members from the page's origin. 0 without a layout.
struct IHTMLTextRangeMetrics : IDispatch {
  virtual HRESULT get_offsetTop(LONG* p) = 0;
  virtual HRESULT get_offsetLeft(LONG* p) = 0;
  virtual HRESULT get_boundingTop(LONG* p) = 0;
  virtual HRESULT get_boundingLeft(LONG* p) = 0;
  virtual HRESULT get_boundingWidth(LONG* p) = 0;
  virtual HRESULT get_boundingHeight(LONG* p) = 0;
};

struct IHTMLTxtRange : IDispatch {
  virtual HRESULT get_htmlText(BSTR* p) = 0;
  virtual HRESULT put_text(BSTR v) = 0;
  virtual HRESULT get_text(BSTR* p) = 0;
  virtual HRESULT parentElement(IHTMLElement** parent) = 0;
  virtual HRESULT duplicate(IHTMLTxtRange** range) = 0;
  virtual HRESULT inRange(IHTMLTxtRange* range, VARIANT_BOOL* inside) = 0;
  virtual HRESULT isEqual(IHTMLTxtRange* range, VARIANT_BOOL* equal) = 0;
  virtual HRESULT scrollIntoView(VARIANT_BOOL start) = 0;
  virtual HRESULT collapse(VARIANT_BOOL start) = 0;
  virtual HRESULT expand(BSTR unit, VARIANT_BOOL* success) = 0;
  virtual HRESULT move(BSTR unit, LONG count, LONG* actual) = 0;
  virtual HRESULT moveStart(BSTR unit, LONG count, LONG* actual) = 0;
  virtual HRESULT moveEnd(BSTR unit, LONG count, LONG* actual) = 0;
  virtual HRESULT select() = 0;
  virtual HRESULT pasteHTML(BSTR html) = 0;
  virtual HRESULT moveToElementText(IHTMLElement* element) = 0;
  // "StartToEnd", "StartToStart", "EndToStart", "EndToEnd": this range's first end point
  // moves to the other range's second end point.
  virtual HRESULT setEndPoint(BSTR how, IHTMLTxtRange* source) = 0;
  virtual HRESULT compareEndPoints(BSTR how, IHTMLTxtRange* range, LONG* result) = 0;
  // count > 0 searches forwards from the start, < 0 backwards from the end; flags 2 whole
  // word, 4 match case.
  virtual HRESULT findText(BSTR text, LONG count, LONG flags, VARIANT_BOOL* found) = 0;
  virtual HRESULT moveToPoint(LONG x, LONG y) = 0;
  virtual HRESULT execCommand(BSTR command, VARIANT_BOOL showUI, VARIANT value, VARIANT_BOOL* done) = 0;
};

struct IHTMLControlRange : IDispatch {
  virtual HRESULT select() = 0;
  virtual HRESULT add(IHTMLControlElement* item) = 0;
  virtual HRESULT remove(LONG index) = 0;
  virtual HRESULT item(LONG index, IHTMLElement** element) = 0;
  virtual HRESULT scrollIntoView(VARIANT varargStart) = 0;
  virtual HRESULT execCommand(BSTR command, VARIANT_BOOL showUI, VARIANT value, VARIANT_BOOL* done) = 0;
  virtual HRESULT get_length(LONG* p) = 0;
  virtual HRESULT commonParentElement(IHTMLElement** parent) = 0;
};

struct IHTMLSelectionObject : IDispatch {
  // An IHTMLTxtRange for a text selection or none (collapsed at the caret), an
  // IHTMLControlRange for a control selection.
  virtual HRESULT createRange(IDispatch** range) = 0;
  virtual HRESULT empty() = 0;
  virtual HRESULT clear() = 0;            // deletes the selected content
  virtual HRESULT get_type(BSTR* p) = 0;  // "None", "Text", "Control"
};

// ---- Markup services -----------------------------------------------------------------

enum ELEMENT_ADJACENCY {
  ELEM_ADJ_BeforeBegin = 0,
  ELEM_ADJ_AfterBegin = 1,
  ELEM_ADJ_BeforeEnd = 2,
  ELEM_ADJ_AfterEnd = 3
};
enum MOVEUNIT_ACTION {
  // clang-format off
  MOVEUNIT_PREVCHAR = 0, MOVEUNIT_NEXTCHAR = 1, MOVEUNIT_PREVCLUSTERBEGIN = 2, MOVEUNIT_NEXTCLUSTERBEGIN = 3,
  MOVEUNIT_PREVCLUSTEREND = 4, MOVEUNIT_NEXTCLUSTEREND = 5, MOVEUNIT_PREVWORDBEGIN = 6, MOVEUNIT_NEXTWORDBEGIN = 7,
  MOVEUNIT_PREVWORDEND = 8, MOVEUNIT_NEXTWORDEND = 9,
  // clang-format on
};
enum SELECTION_TYPE {
  SELECTION_TYPE_None = 0,
  SELECTION_TYPE_Caret = 1,
  SELECTION_TYPE_Text = 2,
  SELECTION_TYPE_Control = 3
};
enum CARET_DIRECTION {
  CARET_DIRECTION_INDETERMINATE = 0,
  CARET_DIRECTION_SAME = 1,
  CARET_DIRECTION_BACKWARD = 2,
  CARET_DIRECTION_FORWARD = 3
};

struct IMarkupPointer : IDispatch {
  virtual HRESULT IsPositioned(BOOL* positioned) = 0;
  virtual HRESULT Unposition() = 0;
  virtual HRESULT MoveAdjacentToElement(IHTMLElement* element, ELEMENT_ADJACENCY adjacency) = 0;
  virtual HRESULT MoveToPointer(IMarkupPointer* other) = 0;
  // The innermost element around the pointer.
  virtual HRESULT CurrentScope(IHTMLElement** scope) = 0;
  virtual HRESULT IsLeftOf(IMarkupPointer* other, BOOL* result) = 0;
  virtual HRESULT IsLeftOfOrEqualTo(IMarkupPointer* other, BOOL* result) = 0;
  virtual HRESULT IsRightOf(IMarkupPointer* other, BOOL* result) = 0;
  virtual HRESULT IsRightOfOrEqualTo(IMarkupPointer* other, BOOL* result) = 0;
  virtual HRESULT IsEqualTo(IMarkupPointer* other, BOOL* result) = 0;
  // Moves over the body's rendered text; S_FALSE (not moved) at its ends.
  virtual HRESULT MoveUnit(MOVEUNIT_ACTION unit) = 0;
};

struct IMarkupServices : IDispatch {
  virtual HRESULT CreateMarkupPointer(IMarkupPointer** pointer) = 0;
  virtual HRESULT BeginUndoUnit(const OLECHAR* title) = 0;
  virtual HRESULT EndUndoUnit() = 0;
};

struct ISegment : IDispatch {
  virtual HRESULT GetPointers(IMarkupPointer* start, IMarkupPointer* end) = 0;
};

struct IElementSegment : ISegment {
  virtual HRESULT GetElement(IHTMLElement** element) = 0;
  virtual HRESULT SetPrimary(BOOL primary) = 0;
  virtual HRESULT IsPrimary(BOOL* primary) = 0;
};

struct ISegmentListIterator : IDispatch {
  virtual HRESULT Current(ISegment** segment) = 0;
  virtual HRESULT First() = 0;
  virtual HRESULT IsDone() = 0;  // S_OK when past the last segment, else S_FALSE
  virtual HRESULT Advance() = 0;
};

struct ISegmentList : IDispatch {
  virtual HRESULT CreateIterator(ISegmentListIterator** iterator) = 0;
  virtual HRESULT GetType(SELECTION_TYPE* type) = 0;
  virtual HRESULT IsEmpty(BOOL* empty) = 0;
};

// The selection services answer ISegmentList for the current selection.
struct ISelectionServices : IDispatch {
  // SELECTION_TYPE_None clears the selection; other types only state what is coming.
  virtual HRESULT SetSelectionType(SELECTION_TYPE type, IUnknown* listener) = 0;
  virtual HRESULT AddSegment(IMarkupPointer* start, IMarkupPointer* end, ISegment** segment) = 0;
  virtual HRESULT AddElementSegment(IHTMLElement* element, IElementSegment** segment) = 0;
  virtual HRESULT RemoveSegment(ISegment* segment) = 0;
};

// ---- Display services and the caret --------------------------------------------------

struct IDisplayPointer : IDispatch {
  virtual HRESULT MoveToMarkupPointer(IMarkupPointer* pointer, IDisplayPointer* hint) = 0;
  virtual HRESULT PositionMarkupPointer(IMarkupPointer* pointer) = 0;
  virtual HRESULT MoveToPointer(IDisplayPointer* other) = 0;
  virtual HRESULT IsPositioned(BOOL* positioned) = 0;
  virtual HRESULT MoveToPoint(POINT point, LONG coordSystem, IHTMLElement* element, DWORD hitTestOptions,
                              DWORD* hitTestResults) = 0;  // fails without layout
};

struct IHTMLCaret : IDispatch {
  virtual HRESULT MoveCaretToPointer(IDisplayPointer* pointer, BOOL scrollIntoView, CARET_DIRECTION direction) = 0;
  virtual HRESULT MoveCaretToPointerEx(IDisplayPointer* pointer, BOOL visible, BOOL scrollIntoView,
                                       CARET_DIRECTION direction) = 0;
  virtual HRESULT MoveMarkupPointerToCaret(IMarkupPointer* pointer) = 0;
  virtual HRESULT MoveDisplayPointerToCaret(IDisplayPointer* pointer) = 0;
  virtual HRESULT IsVisible(BOOL* visible) = 0;
  virtual HRESULT Show(BOOL scrollIntoView) = 0;
  virtual HRESULT Hide() = 0;
  virtual HRESULT GetLocation(POINT* point, BOOL translate) = 0;  // fails without layout
};

// The coordinate systems of point transforms: the view's client area (global, and the
// frame, which is the same in this engine), an element's parent's content box (parent),
// its own padding box (container) and its own content box (content).
enum COORD_SYSTEM : LONG {
  COORD_SYSTEM_GLOBAL = 0,
  COORD_SYSTEM_PARENT = 1,
  COORD_SYSTEM_CONTAINER = 2,
  COORD_SYSTEM_CONTENT = 3,
  COORD_SYSTEM_FRAME = 4,
};

struct IDisplayServices : IDispatch {
  virtual HRESULT CreateDisplayPointer(IDisplayPointer** pointer) = 0;
  virtual HRESULT GetCaret(IHTMLCaret** caret) = 0;
  // Moves a point from one system to another, the element's systems taken of `element`
  // (the body when null). Fails without a layout or for an element without a box.
  virtual HRESULT TransformPoint(POINT* point, COORD_SYSTEM from, COORD_SYSTEM to, IHTMLElement* element) = 0;
};

// ---- Commands, services, undo --------------------------------------------------------

constexpr DWORD OLECMDF_SUPPORTED = 1, OLECMDF_ENABLED = 2, OLECMDF_LATCHED = 4, OLECMDF_NINCHED = 8;
constexpr DWORD OLECMDEXECOPT_DODEFAULT = 0, OLECMDEXECOPT_PROMPTUSER = 1, OLECMDEXECOPT_DONTPROMPTUSER = 2;

struct OLECMD {
  ULONG cmdID;
  DWORD cmdf;
};
struct OLECMDTEXT {
  DWORD cmdtextf;
  ULONG cwActual;
  ULONG cwBuf;
  OLECHAR rgwz[1];
};

// The command ids of the CGID_MSHTML group that the engine carries.
enum : DWORD {
  // clang-format off
  IDM_COPY = 15, IDM_CUT = 16, IDM_DELETE = 17, IDM_FONTNAME = 18, IDM_FONTSIZE = 19, IDM_PASTE = 26,
  IDM_PRINT = 27, IDM_PROPERTIES = 28, IDM_REDO = 29, IDM_SELECTALL = 31, IDM_UNDO = 43, IDM_BOLD = 52,
  IDM_FORECOLOR = 55, IDM_ITALIC = 56, IDM_UNDERLINE = 63, IDM_FIND = 67, IDM_STRIKETHROUGH = 91,
  IDM_ORDERLIST = 2184, IDM_UNORDERLIST = 2185, IDM_INDENT = 2186, IDM_OUTDENT = 2187,
  IDM_CLEARSELECTION = 2007, IDM_SHOWZEROBORDERATDESIGNTIME = 2328, IDM_MULTIPLESELECTION = 2393,
  IDM_ATOMICSELECTION = 2399, IDM_DISABLE_EDITFOCUS_UI = 2404, IDM_KEEPSELECTION = 2410,
  // clang-format on
};

struct IOleCommandTarget : IDispatch {
  virtual HRESULT QueryStatus(const GUID* group, ULONG count, OLECMD commands[], OLECMDTEXT* text) = 0;
  virtual HRESULT Exec(const GUID* group, DWORD id, DWORD options, VARIANT* in, VARIANT* out) = 0;
};

struct IServiceProvider : IDispatch {
  virtual HRESULT QueryService(REFGUID service, REFIID riid, void** object) = 0;
};

struct IOleUndoManager : IDispatch {
  virtual HRESULT GetLastUndoDescription(BSTR* description) = 0;  // E_FAIL on an empty stack
  virtual HRESULT GetLastRedoDescription(BSTR* description) = 0;
};

// ---- Edit services, designers --------------------------------------------------------

struct IHTMLEditDesigner : IDispatch {
  virtual HRESULT PreHandleEvent(DISPID id, IHTMLEventObj* event) = 0;
  virtual HRESULT PostHandleEvent(DISPID id, IHTMLEventObj* event) = 0;
  virtual HRESULT TranslateAccelerator(DISPID id, IHTMLEventObj* event) = 0;
  virtual HRESULT PostEditorEventNotify(DISPID id, IHTMLEventObj* event) = 0;
};

struct IHTMLEditServices : IDispatch {
  virtual HRESULT AddDesigner(IHTMLEditDesigner* designer) = 0;
  virtual HRESULT RemoveDesigner(IHTMLEditDesigner* designer) = 0;  // E_INVALIDARG when not added
  virtual HRESULT GetSelectionServices(IMarkupContainer* container, ISelectionServices** services) = 0;
};

// ---- Behaviours and painters ---------------------------------------------------------

struct IElementBehavior : IDispatch {
  virtual HRESULT Init(IElementBehaviorSite* site) = 0;
  virtual HRESULT Notify(LONG event, VARIANT* value) = 0;  // 0 content ready, 1 document ready
  virtual HRESULT Detach() = 0;
};

struct IElementBehaviorFactory : IDispatch {
  virtual HRESULT FindBehavior(BSTR name, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) = 0;
};

struct IElementBehaviorSite : IDispatch {
  virtual HRESULT GetElement(IHTMLElement** element) = 0;
  virtual HRESULT RegisterNotification(LONG event) = 0;
};

struct IHTMLPaintSite : IDispatch {
  virtual HRESULT InvalidatePainterInfo() = 0;
  virtual HRESULT InvalidateRect(void* rect) = 0;  // null: the whole element
  // A point of the painter's (from the element's border box's top-left corner) in the
  // view's client coordinates. Fails without a layout.
  virtual HRESULT TransformLocalToGlobal(POINT local, POINT* global) = 0;
};

// What a painter asks of the paint step: HTMLPAINTER_* flags, its place in the z-order,
// and how far it draws outside the element's border box.
constexpr LONG HTMLPAINTER_OPAQUE = 0x1;
constexpr LONG HTMLPAINTER_TRANSPARENT = 0x2;
constexpr LONG HTMLPAINTER_NOPHYSICALCLIP = 0x10;
constexpr LONG HTMLPAINTER_HITTEST = 0x20;
constexpr LONG HTMLPAINT_ZORDER_NONE = 0;
constexpr LONG HTMLPAINT_ZORDER_REPLACE_ALL = 1;
constexpr LONG HTMLPAINT_ZORDER_BELOW_CONTENT = 4;
constexpr LONG HTMLPAINT_ZORDER_ABOVE_CONTENT = 7;
struct HTML_PAINTER_INFO {
  LONG lFlags;
  LONG lZOrder;
  IID iidDrawObject;
  RECT rcExpand;
};

// What the paint step calls to paint a behaviour's element. Draw gets the element's
// border box grown by the expansion, and the area to update, in client pixels of the
// view; `dc` is the HDC above.
struct IHTMLPainter : IDispatch {
  virtual HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) = 0;
  virtual HRESULT OnResize(SIZE size) = 0;
  virtual HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) = 0;
  // A point from the top-left corner of the painter's bounds: whether it hits the
  // painter and, when it does, which part.
  virtual HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) = 0;
};

// The engine's own addition: a painter that draws a button over its element (a date
// field's calendar button) tells assistive technologies of it, which see the button as a
// control inside the element. GetButton gives its name, the keys that press it from the
// element (empty: none) and its box from the top-left corner of the element's border box
// as last drawn (empty: not drawn, so not shown); Press does what a click on it does.
// S_FALSE from GetButton: there is no button now (it is hidden).
inline constexpr IID IID_IHTMLPainterButton =
    html::detail::ComGuid(0x6C1B2F4E, 0x3A7D, 0x4E52, 0x9B, 0x61, 0x2D, 0x8E, 0x47, 0xC0, 0x15, 0xA9);
struct IHTMLPainterButton : IUnknown {
  virtual HRESULT GetButton(BSTR* name, BSTR* keys, RECT* box) = 0;
  virtual HRESULT Press() = 0;
};

// ---- The default event source of elements ---------------------------------------------

constexpr DWORD GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

struct IProvideClassInfo2 : IDispatch {
  virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;  // E_NOTIMPL: no type information
  virtual HRESULT GetGUID(DWORD kind, GUID* guid) = 0;
};

struct IConnectionPointContainer;

struct IConnectionPoint : IDispatch {
  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;  // the sink must answer IDispatch
  virtual HRESULT Unadvise(DWORD cookie) = 0;
};

struct IConnectionPointContainer : IDispatch {
  virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) = 0;
};
