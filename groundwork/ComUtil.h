#pragma once
// COM object helpers: objects and class factories of in-process classes by class id, and
// automation strings read as plain text. The classes are bound to their server libraries
// by the platform's activation table (platform/base/ComActivation.h), which the program
// fills at start; the file name that the two creators take is not consulted.

#include "platform/base/Com.h"
#include "platform/base/ComBSTR.h"

namespace groundwork {

// An object of the class with the interface asked for (in-process server, no outer
// object). True on every success code: *out then holds one reference for the caller.
// False for a class that nothing binds, a missing server library or a refused interface;
// *out is then null.
bool CreateCOMObj(const char16_t* fileName, GUID clsid, GUID iid, void** out);

// The class factory of the class. True on every success code, with one reference in *out
// for the caller; false otherwise, *out then null.
bool GetClassObj(const char16_t* fileName, GUID clsid, IClassFactory** out);

// The holder's string, or an empty text for the null string; never null.
const char16_t* SafeBSTRPtr(const ATL::CComBSTR& text);

// When the variant holds a string (VT_BSTR): the target's string is replaced by a copy of
// it (a null string copies as null) and the result is true. Any other type, an empty
// variant and a null pointer give false with the target unchanged, as does a copy that
// cannot be allocated.
bool VariantToBSTR(const tagVARIANT* value, ATL::CComBSTR& target);

}  // namespace groundwork
