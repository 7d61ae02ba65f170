#pragma once
// The declarations of the SharePoint open-document server: the class that a SharePoint
// page creates to open one of its documents for editing in the program.

#include "platform/base/Com.h"

namespace Spdocs_tlb {
inline constexpr GUID LIBID_spdocs{0x1E57AA7C, 0xDC7D, 0x4614, {0xB8, 0xB9, 0xBD, 0xDE, 0x4E, 0xFA, 0x5C, 0x79}};
inline constexpr IID IID_IOpenLumivane{0xC1CFB6C5, 0xEDEB, 0x471F, {0x8A, 0xE6, 0xD4, 0x1C, 0x99, 0xC2, 0xB5, 0xB1}};
inline constexpr CLSID CLSID_OpenLumivane{0x667B2698, 0x7E0E, 0x4190, {0xBC, 0x67, 0xF4, 0xAD, 0x19, 0x34, 0x44, 0x14}};
}  // namespace Spdocs_tlb

// Dual; only EditDocument does anything, every other method answers E_NOTIMPL.
struct IOpenLumivane : IDispatch {
  virtual HRESULT CreateNewDocument(BSTR templateLocation, BSTR defaultSaveLocation,
                                    VARIANT_BOOL* result) = 0;                                               // 1
  virtual HRESULT CreateNewDocument2(IDispatch* disp, BSTR templateLocation, BSTR defaultSaveLocation) = 0;  // 2
  virtual HRESULT EditDocument(BSTR documentLocation, VARIANT progId, VARIANT_BOOL* result) = 0;             // 3
  virtual HRESULT EditDocument2(IDispatch* disp, BSTR documentLocation, BSTR progId) = 0;                    // 4
  virtual HRESULT PromptedOnLastOpen() = 0;                                                                  // 5
  virtual HRESULT ViewDocument(BSTR documentLocation, BSTR progId) = 0;                                      // 6
  virtual HRESULT ViewDocument2(IDispatch* disp, BSTR documentLocation, BSTR progId) = 0;                    // 7
};
