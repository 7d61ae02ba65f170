#pragma once
// Fonts and string formats of the GDI+-like level. A font keeps the family it was asked
// for and the family it resolves to through the platform's one substitution table
// (Verdana, Tahoma, MS Shell Dlg and the like become DejaVu Sans), so measurements do not
// depend on what a machine happens to have installed.

#include <string>

#include "platform/gfx/Mapping.h"

namespace gfx {

// Font style bits, as GDI+ numbers them.
constexpr int FontStyleRegular = 0;
constexpr int FontStyleBold = 1;
constexpr int FontStyleItalic = 2;
constexpr int FontStyleUnderline = 4;
constexpr int FontStyleStrikeout = 8;

class FontFamily {
 public:
  explicit FontFamily(std::u16string name) : m_name(std::move(name)) {}
  // The generic sans-serif family: the always-installed fallback.
  static FontFamily GenericSansSerif();
  const std::u16string& GetName() const { return m_name; }
  // The family the substitution table gives for the name.
  std::u16string Resolved() const;

 private:
  std::u16string m_name;
};

class Font {
 public:
  // Em size in `unit`; World and Display count as page units.
  Font(const FontFamily& family, float emSize, int style = FontStyleRegular, Unit unit = Unit::Point);
  Font(std::u16string family, float emSize, int style = FontStyleRegular, Unit unit = Unit::Point)
      : Font(FontFamily(std::move(family)), emSize, style, unit) {}

  const std::u16string& GetFamilyName() const { return m_family; }
  const std::u16string& GetResolvedFamily() const { return m_resolved; }
  float GetSize() const { return m_emSize; }
  Unit GetUnit() const { return m_unit; }
  int GetStyle() const { return m_style; }
  // The em height in page units, given how many device-context logical units make one
  // page unit and the device's vertical dpi.
  double EmInPageUnits(Unit pageUnit, double pageScale, double dpiY) const;

 private:
  std::u16string m_family;
  std::u16string m_resolved;
  float m_emSize;
  int m_style;
  Unit m_unit;
};

enum class StringAlignment { Near = 0, Center = 1, Far = 2 };

constexpr int StringFormatFlagsNoWrap = 0x00001000;
constexpr int StringFormatFlagsNoClip = 0x00004000;

class StringFormat {
 public:
  StringFormat() = default;
  explicit StringFormat(int flags) : m_flags(flags) {}
  StringAlignment GetAlignment() const { return m_alignment; }
  void SetAlignment(StringAlignment a) { m_alignment = a; }
  StringAlignment GetLineAlignment() const { return m_lineAlignment; }
  void SetLineAlignment(StringAlignment a) { m_lineAlignment = a; }
  int GetFormatFlags() const { return m_flags; }
  void SetFormatFlags(int flags) { m_flags = flags; }

 private:
  StringAlignment m_alignment = StringAlignment::Near;
  StringAlignment m_lineAlignment = StringAlignment::Near;
  int m_flags = 0;
};

}  // namespace gfx
