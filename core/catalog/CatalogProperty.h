#pragma once
// One property definition of a type of global data: the key under which data items of the
// type keep the value, its display names, data format and control type, bounds, grouping
// tag, read-only mark, default, packed list values and formula. Every reader and writer
// reaches the definition through the property flags 1 to 12; the data format and the
// control type are held as numbers and handed out as decimal text.
//
// A change of a flag notifies the observers (normally the owning catalog item) with kind 0
// and, for the key and the display name, a CCustomDefChange as data; it touches no dirty
// flag. The definitions of user-defined types are saved with the project as
// "CatalogProperty" elements.

#include <cstdint>
#include <string>

#include "core/model/Persist.h"
#include "core/model/Subject.h"

enum EDataFormat {
  DATAFORMAT_INT = 1,
  DATAFORMAT_FLOAT = 2,
  DATAFORMAT_STRING = 3,
  DATAFORMAT_GUID = 4,
  DATAFORMAT_DATE = 5,
};

enum EControlType {
  CONTROLTYPE_SINGLE = 1,
  CONTROLTYPE_LIST = 2,
  CONTROLTYPE_DATE = 3,
  CONTROLTYPE_MEMO = 4,
  CONTROLTYPE_FORMULA = 5,
};

// The property flags of a catalog property.
enum EPropertyFlag {
  PF_NAME = 1,
  PF_UINAME = 2,
  PF_DATAFORMAT = 3,
  PF_CONTROLTYPE = 4,
  PF_MIN = 5,
  PF_MAX = 6,
  PF_TYPE = 7,
  PF_READONLY = 8,
  PF_DEFAULT = 9,
  PF_LISTVALUES = 10,
  PF_LONGNAME = 11,
  PF_FORMULA = 12,
};

// The integer with which a text begins, read the way the C library's wide-text-to-long
// conversion reads it (leading white space, an optional sign, the decimal digits up to the
// first other character; 0 without digits), saturated at the 32-bit range. Null reads as 0.
int32_t ReadLeadingLong(const char16_t* text);

// The number of a numeric flag text: its leading integer when the text is a raw number,
// else 0.
int ReadFlagNumber(const std::u16string& flag);

class CCatalogProperty : public CPersist<CCatalogProperty>, public CSubject<CCatalogProperty> {
  DECLARE_PERSIST_CLASS(CCatalogProperty)

 public:
  CCatalogProperty();
  // Announces kind 1 first, so that the owning catalog item takes the definition out.
  ~CCatalogProperty() override;

  // The flag's text; empty for an index outside 1 to 12.
  virtual std::u16string GetPropertyFlag(int flag) const;
  // Stores the flag (null as empty text) and notifies once when it changed.
  virtual void SetPropertyFlag(int flag, const char16_t* value);
  // Every flag joined by "," (the list values in brackets): how the views tell whether a
  // definition changed.
  virtual std::u16string GetPropertyString() const;

 private:
  std::u16string* TextField(int flag);
  const std::u16string* TextField(int flag) const;

  std::u16string m_name;
  std::u16string m_uiName;
  std::u16string m_longName;
  LONG m_dataFormat = 0;
  LONG m_controlType = 0;
  std::u16string m_min;
  std::u16string m_max;
  std::u16string m_type;
  std::u16string m_readOnly;
  std::u16string m_default;
  std::u16string m_listValues;
  std::u16string m_formula;
};
