#pragma once
// The change record of a user-defined type's definition: what a catalog property reports to
// its observers when its key or its display name changes. The record lives only for the
// notification that carries it; an observer that needs it later copies it.

#include <string>

class CCustomDefChange {
 public:
  enum EChangeType {
    ctPropertyNameChanged = 2,  // texts: new name, -, old name, new name
    ctUINameChanged = 3,        // texts: property name, -, old display name, new display name
  };

  CCustomDefChange(EChangeType type, std::u16string first, std::u16string second, std::u16string third,
                   std::u16string fourth)
      : m_type(type),
        m_first(std::move(first)),
        m_second(std::move(second)),
        m_third(std::move(third)),
        m_fourth(std::move(fourth)) {}

  EChangeType GetChangeType() const { return m_type; }
  const std::u16string& GetFirst() const { return m_first; }
  const std::u16string& GetSecond() const { return m_second; }
  const std::u16string& GetThird() const { return m_third; }
  const std::u16string& GetFourth() const { return m_fourth; }

  bool operator==(const CCustomDefChange&) const = default;

 private:
  EChangeType m_type;
  std::u16string m_first;
  std::u16string m_second;
  std::u16string m_third;
  std::u16string m_fourth;
};
