#pragma once
// The declarations of the editing designer library: the identities of its classes, their
// interfaces and the event interfaces through which the designer reports to its host,
// with the records and enumerations they pass. The host includes this header and creates
// the classes by class id; it never links the library. The behaviour factory's two
// interfaces are in BehaviorFactory.h beside this file.
//
// Dual interfaces derive from IDispatch, their methods after its seven; the event
// interfaces and IBehaviorFactoryForPrint derive from IUnknown and are called through
// their virtual tables. The comment of each method gives its dispid.

#include "platform/base/Com.h"
#include "webtext/dom/BehaviorFactory.h"

// clang-format off
inline constexpr GUID LIBID_ZizeZuzozurad{0x6EACFA07, 0x5B0B, 0x4648, {0x92, 0xD9, 0x0E, 0xBA, 0xDF, 0xCC, 0x6F, 0x55}};
inline constexpr GUID CLSID_PagePainter{0xF9E0193C, 0x5D2D, 0x4ED4, {0x80, 0xCE, 0x18, 0xE6, 0x0C, 0xDA, 0x67, 0xB7}};
inline constexpr GUID CLSID_TableDesigner{0x48B6643F, 0xFC2B, 0x44D5, {0x83, 0x09, 0xE5, 0x11, 0x95, 0x75, 0xF6, 0xB1}};
inline constexpr GUID CLSID_FormPainter{0x181A6EB9, 0x11BC, 0x4000, {0xBC, 0x6F, 0x5C, 0xC4, 0xAB, 0xD0, 0x93, 0x4A}};
inline constexpr GUID CLSID_BehaviorFactory{0xE8743D3C, 0x912D, 0x4EDF, {0xBE, 0x7D, 0xBA, 0x33, 0x0E, 0x9D, 0xDF, 0x6F}};
inline constexpr GUID CLSID_TablePainter{0xD66697F1, 0x8DA2, 0x4AE8, {0x9E, 0xEB, 0x37, 0xC7, 0xAD, 0x7F, 0xF8, 0x6E}};
inline constexpr GUID CLSID_TableSelector{0x16E88195, 0x94AF, 0x4F54, {0xA8, 0xB2, 0x4F, 0x92, 0x8B, 0x2E, 0x63, 0xB6}};
inline constexpr GUID CLSID_DatePickerBehavior{0xD3D4BE0C, 0x1164, 0x485E, {0x9C, 0xAD, 0x5F, 0xCE, 0xAD, 0x8C, 0xBB, 0xEF}};
inline constexpr GUID CLSID_BehaviorFactoryForPrint{0xA28B9F2D, 0x9B80, 0x4EC0, {0xAA, 0xEF, 0xE4, 0x89, 0x7E, 0x40, 0x94, 0x71}};
inline constexpr GUID CLSID_OptionalSectionBehavior{0xCB66F762, 0x1C55, 0x40E8, {0xB6, 0x37, 0x97, 0xFA, 0x72, 0xEB, 0x1B, 0xD1}};
inline constexpr GUID CLSID_RotatedTextBehavior{0xDD7AB57D, 0xB3D3, 0x433E, {0xA4, 0x61, 0xDD, 0x57, 0x0D, 0x55, 0xF1, 0x14}};
inline constexpr GUID CLSID_DataShareBehavior{0x5CD22A71, 0xB16F, 0x425C, {0xAF, 0x26, 0x98, 0x3E, 0x22, 0x6E, 0xDF, 0xC2}};
inline constexpr GUID CLSID_PageBreakBehavior{0x19EF32FF, 0xB50A, 0x440D, {0xB4, 0xCB, 0x52, 0x26, 0xD3, 0x0C, 0xCB, 0xA8}};
inline constexpr GUID IID_IPagePainter{0xB309E097, 0x8D7F, 0x416B, {0xB1, 0xDA, 0x2E, 0x7E, 0x46, 0xAB, 0x41, 0x45}};
inline constexpr GUID IID_ITableDesigner{0x117536D7, 0x748F, 0x4084, {0xA5, 0x0A, 0x70, 0x31, 0xF1, 0xA0, 0xD5, 0x42}};
inline constexpr GUID IID_IFormPainter{0xB9C853C1, 0xEBF6, 0x4298, {0xA4, 0xDF, 0x09, 0x95, 0x94, 0xA7, 0xA5, 0xCD}};
inline constexpr GUID IID_ITablePainter{0x4CAAC2E1, 0x1D6B, 0x4CED, {0x8D, 0x4A, 0x21, 0x0F, 0xF7, 0x8A, 0xFF, 0x9C}};
inline constexpr GUID IID_ITablePainterEvents{0x673DD5E6, 0x0C04, 0x4F5B, {0x84, 0xA5, 0x64, 0xF6, 0xFF, 0xC5, 0xDC, 0xFA}};
inline constexpr GUID IID_IFormPainterEvents{0x8A5D2F2F, 0x18D2, 0x4316, {0xBD, 0x18, 0xE4, 0x9A, 0xA2, 0x4A, 0x9A, 0x98}};
inline constexpr GUID IID_ITableSelector{0xE095F9D3, 0xA903, 0x48CA, {0xBA, 0x10, 0xB5, 0xAB, 0xA9, 0xA1, 0x38, 0x87}};
inline constexpr GUID IID_IDatePickerBehavior{0x533C595A, 0x42E1, 0x43FF, {0x94, 0x15, 0x88, 0x6E, 0x95, 0x61, 0xAE, 0xDD}};
inline constexpr GUID IID_IDatePickerEvents{0x0B0226F6, 0x97CC, 0x496D, {0x94, 0xA7, 0xE5, 0xE1, 0x43, 0xFB, 0xB6, 0xAF}};
inline constexpr GUID IID_IBehaviorFactoryForPrint{0x0AADE0F9, 0x1260, 0x4692, {0x86, 0xEB, 0x4A, 0x5E, 0x2D, 0x13, 0x30, 0x2B}};
inline constexpr GUID IID_IOptionalSectionBehavior{0xA7EFF615, 0x6E44, 0x4843, {0x9C, 0xBE, 0xE9, 0xDE, 0x40, 0x3C, 0xFA, 0x5D}};
inline constexpr GUID IID_IRotatedTextBehavior{0x7B050E1B, 0xEF7E, 0x4098, {0x9D, 0x97, 0x67, 0x97, 0xB9, 0xDB, 0x3A, 0x8A}};
inline constexpr GUID IID_IRotatedTextEvents{0x804B19ED, 0xFD41, 0x4A9F, {0x91, 0x16, 0xB7, 0xF4, 0xFA, 0x2C, 0x74, 0xE9}};
inline constexpr GUID IID_IDataShareBehavior{0xEC664178, 0xEB0F, 0x4D53, {0xA3, 0x42, 0xF6, 0xF5, 0x1B, 0xD2, 0xC2, 0x87}};
inline constexpr GUID IID_IDataShareEvents{0x023D20D0, 0x2CC3, 0x4359, {0x86, 0x67, 0x2C, 0x8A, 0xA4, 0x10, 0x06, 0x72}};
inline constexpr GUID IID_IPageBreakBehavior{0xF416BC95, 0xDC95, 0x4064, {0xB0, 0x3C, 0x6B, 0x7E, 0x11, 0xE6, 0x6F, 0x39}};
inline constexpr GUID GUID_PAGEBREAKINFO{0xB25ECEDA, 0x664A, 0x4CCD, {0x85, 0x34, 0xA6, 0x17, 0x65, 0xFC, 0xC9, 0x27}};
inline constexpr GUID GUID_ETablePainterEvent{0x18FCC331, 0x7186, 0x448F, {0x89, 0xCF, 0xFC, 0x0C, 0xC0, 0x9E, 0x0C, 0xCA}};
inline constexpr GUID GUID_EDataShareEvent{0xBAC8B79D, 0x02C6, 0x4748, {0x93, 0x7A, 0xBB, 0x9F, 0xF7, 0x3A, 0x27, 0x05}};
// clang-format on
// The table border painter has the class id and interface id of the data-share
// declarations; nothing else implements those.
inline constexpr CLSID CLSID_TableBorderPainter = CLSID_DataShareBehavior;
inline constexpr IID IID_ITableBorderPainter = IID_IDataShareBehavior;

// A page's size (twips in SetBreakInfo, screen pixels in GetBreakInfo) and the pen of its
// break lines.
struct PAGEBREAKINFO {
  int32_t dwWidth;
  int32_t dwHeight;
  int32_t dwLineStyle;
  int32_t dwLineColor;
  int32_t dwLineWidth;
};

enum ETablePainterEvent : int32_t {
  tpeRowIconClick = 0,
  tpeColIconClick = 1,
  tpeContextMenuIconClick = 2,
  tpeSortIconClick = 3,
};

enum EDataShareEvent : int32_t {
  dseManualRowClick = 0,
  dseManualColClick = 1,
};

// ---- Events to the host ----

struct IFormPainterEvents : IUnknown {
  virtual HRESULT OnShowAllLabels(VARIANT_BOOL* editMode) = 0;                          // 1
  virtual HRESULT OnQuickFillClick(IDispatch* element) = 0;                             // 2
  virtual HRESULT OnQuickFillHasItems(IDispatch* element, VARIANT_BOOL* hasItems) = 0;  // 3
};

struct ITablePainterEvents : IUnknown {
  virtual HRESULT OnClick(LONG x, LONG y, IDispatch* element, ETablePainterEvent eventId, LONG index,
                          VARIANT_BOOL rightClick) = 0;  // 1
};

struct IDatePickerEvents : IUnknown {
  virtual HRESULT OnClick(IDispatch* element) = 0;  // 1
};

struct IRotatedTextEvents : IUnknown {
  virtual HRESULT OnClick(IDispatch* element, IDispatch* behavior) = 0;  // 1
};

struct IDataShareEvents : IUnknown {
  virtual HRESULT OnClick(IDispatch* element, EDataShareEvent manualType) = 0;  // 1
};

// ---- The classes' interfaces ----

struct IPagePainter : IDispatch {
  virtual HRESULT SetBreakInfo(PAGEBREAKINFO info) = 0;   // 2
  virtual HRESULT SetShowBreaks(VARIANT_BOOL show) = 0;   // 4
  virtual HRESULT GetBreakInfo(PAGEBREAKINFO* info) = 0;  // 3
  virtual HRESULT GetShowBreaks(VARIANT_BOOL* show) = 0;  // 5
};

struct ITableDesigner : IDispatch {
  virtual HRESULT SetDoc(IDispatch* document, LONG window) = 0;  // 1
};

struct IFormPainter : IDispatch {
  virtual HRESULT Advise(IFormPainterEvents* events) = 0;  // 1
};

struct ITablePainter : IDispatch {
  virtual HRESULT Advise(ITablePainterEvents* events) = 0;  // 1
};

struct ITableSelector : IDispatch {
  virtual HRESULT SetDoc(IDispatch* document, LONG window) = 0;  // 1
  virtual HRESULT AbortSelection() = 0;                          // 2
  virtual HRESULT ClearSelection() = 0;                          // 3
  virtual HRESULT SetSelectedCell(IDispatch* cell) = 0;          // 4
};

struct IDatePickerBehavior : IDispatch {
  virtual HRESULT Advise(IDatePickerEvents* events) = 0;  // 1
  virtual HRESULT HideIcon(VARIANT_BOOL hide) = 0;        // 2
};

struct IBehaviorFactoryForPrint : IUnknown {
  virtual HRESULT SetDoc(IDispatch* document) = 0;  // 1
};

struct IOptionalSectionBehavior : IDispatch {
  virtual HRESULT SetCollapsedByDefault(VARIANT_BOOL collapsed) = 0;   // 2
  virtual HRESULT SetAlwaysShowBorderInDesign(VARIANT_BOOL show) = 0;  // 3
};

struct IRotatedTextBehavior : IDispatch {
  virtual HRESULT Advise(IRotatedTextEvents* events) = 0;  // 1
  virtual HRESULT Refresh() = 0;                           // 2
};

struct IDataShareBehavior : IDispatch {
  virtual HRESULT Advise(IDataShareEvents* events) = 0;  // 1
};

// The table border painter's own interface: no methods of its own.
struct ITableBorderPainter : IDispatch {};

struct IPageBreakBehavior : IDispatch {};
