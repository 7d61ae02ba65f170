#include "core/catalog/CatalogProperty.h"

#include <limits>

#include "core/catalog/CustomDefChange.h"
#include "groundwork/NumberUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Saturate.h"

int32_t ReadLeadingLong(const char16_t* text) {
  if (!text) return 0;
  const char16_t* p = text;
  while (platform::IsAsciiSpace(*p)) ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'-') negative = *p++ == u'-';
  // Accumulated as a negative number, so that the most negative value fits too.
  constexpr int64_t kLimit = -static_cast<int64_t>(std::numeric_limits<int32_t>::min());
  int64_t magnitude = 0;
  for (; platform::IsAsciiDigit(*p); ++p)
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (*p - u'0');
  const int64_t value = negative ? -magnitude : magnitude;
  return platform::SaturatedInt(value);
}

int ReadFlagNumber(const std::u16string& flag) {
  // The flags written by the catalog itself ("0", "12", "-1") are read without the general
  // number parser; any other text takes it.
  const size_t sign = !flag.empty() && flag[0] == u'-' ? 1 : 0;
  const size_t digits = flag.size() - sign;
  if (digits >= 1 && digits <= 9 && (flag[sign] != u'0' || (digits == 1 && !sign))) {
    int value = 0;
    size_t i = sign;
    for (; i < flag.size() && platform::IsAsciiDigit(flag[i]); ++i) value = value * 10 + (flag[i] - u'0');
    if (i == flag.size()) return sign ? -value : value;
  }
  return groundwork::BaseStrToInt(flag.c_str(), 0);
}

IMPLEMENT_PERSIST_CLASS(CCatalogProperty, "4CAC92A3-3464-482A-865C-B917F6BBEBEE")
// clang-format off
BEGIN_PERSIST_MAP(CCatalogProperty)
  PersistEntry<&CCatalogProperty::m_name>("Name"),
  PersistEntry<&CCatalogProperty::m_uiName>("UIName"),
  PersistEntry<&CCatalogProperty::m_longName>("LongName"),
  PersistEntry<&CCatalogProperty::m_dataFormat>("DataFormat"),
  PersistEntry<&CCatalogProperty::m_controlType>("ControlType"),
  PersistEntry<&CCatalogProperty::m_min>("Min"),
  PersistEntry<&CCatalogProperty::m_max>("Max"),
  PersistEntry<&CCatalogProperty::m_type>("Type"),
  PersistEntry<&CCatalogProperty::m_readOnly>("ReadOnly"),
  PersistEntry<&CCatalogProperty::m_default>("Default"),
  PersistEntry<&CCatalogProperty::m_listValues>("ListValues"),
  PersistEntry<&CCatalogProperty::m_formula>("Formula"),
END_PERSIST_MAP()
// clang-format on

CCatalogProperty::CCatalogProperty() = default;

CCatalogProperty::~CCatalogProperty() { Notify(this, kNotifyDestroying, 0); }

std::u16string* CCatalogProperty::TextField(int flag) {
  return const_cast<std::u16string*>(static_cast<const CCatalogProperty*>(this)->TextField(flag));
}

const std::u16string* CCatalogProperty::TextField(int flag) const {
  switch (flag) {
    case PF_NAME: return &m_name;
    case PF_UINAME: return &m_uiName;
    case PF_MIN: return &m_min;
    case PF_MAX: return &m_max;
    case PF_TYPE: return &m_type;
    case PF_READONLY: return &m_readOnly;
    case PF_DEFAULT: return &m_default;
    case PF_LISTVALUES: return &m_listValues;
    case PF_LONGNAME: return &m_longName;
    case PF_FORMULA: return &m_formula;
    default: return nullptr;
  }
}

std::u16string CCatalogProperty::GetPropertyFlag(int flag) const {
  if (flag == PF_DATAFORMAT) return groundwork::BaseIntToStr(m_dataFormat, 10);
  if (flag == PF_CONTROLTYPE) return groundwork::BaseIntToStr(m_controlType, 10);
  const std::u16string* field = TextField(flag);
  return field ? *field : std::u16string();
}

void CCatalogProperty::SetPropertyFlag(int flag, const char16_t* value) {
  const std::u16string text = value ? value : u"";
  if (flag == PF_DATAFORMAT || flag == PF_CONTROLTYPE) {
    LONG& code = flag == PF_DATAFORMAT ? m_dataFormat : m_controlType;
    const LONG number = ReadLeadingLong(text.c_str());
    if (number == code) return;
    code = number;
    Notify(this, kNotifyChanged, 0);
    return;
  }
  std::u16string* field = TextField(flag);
  if (!field || *field == text) return;
  if (flag == PF_NAME) {
    CCustomDefChange change(CCustomDefChange::ctPropertyNameChanged, text, u"", m_name, text);
    *field = text;
    NotifyCopy(this, kNotifyChanged, change);
  } else if (flag == PF_UINAME) {
    CCustomDefChange change(CCustomDefChange::ctUINameChanged, m_name, u"", m_uiName, text);
    *field = text;
    NotifyCopy(this, kNotifyChanged, change);
  } else {
    *field = text;
    Notify(this, kNotifyChanged, 0);
  }
}

std::u16string CCatalogProperty::GetPropertyString() const {
  std::u16string s;
  s.reserve(64 + m_name.size() + m_uiName.size() + m_longName.size() + m_listValues.size() + m_formula.size());
  s.append(m_name).append(u",").append(m_uiName).append(u",").append(m_longName).append(u",");
  s.append(groundwork::BaseIntToStr(m_dataFormat, 10)).append(u",");
  s.append(groundwork::BaseIntToStr(m_controlType, 10)).append(u",");
  s.append(m_min).append(u",").append(m_max).append(u",").append(m_type).append(u",");
  s.append(m_readOnly).append(u",").append(m_default).append(u",[").append(m_listValues).append(u"],");
  s.append(m_formula);
  return s;
}
