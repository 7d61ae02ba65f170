#pragma once
// The named regions of a chart and the panels that arrange them in a grid. A region knows
// its name, visibility, font and rectangle and how much room it wants for what it shows;
// a panel places its children in rows and columns, giving spare room to the rows and
// columns of stretching children. Visitors walk a tree depth first, panels before their
// children. Coordinates are doubles in chart pixels; fonts are measured at the region's
// scaled size, ceil(font size x font scale), where the scales shrink below 600 x 400.

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/charts/Rect.h"

using CRegionRect = Corvanta::Rect<double>;

// A double to whole pixels, halves upward: floor(v + 0.5).
inline double RoundHalfUp(double v) { return std::floor(v + 0.5); }

class IRegionVisitor;

class IRegion {
 public:
  // Deletes the object; the tree frees its nodes only this way.
  virtual void Destroy() = 0;
  virtual std::u16string GetName() const = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // The room the region wants at the current chart size.
  virtual void GetPreferredSize(double& width, double& height) = 0;
  virtual void GetRect(CRegionRect& rect) const = 0;
  // Places the region (a panel places its children too).
  virtual void SetRect(const CRegionRect& rect) = 0;
  // The requested chart size.
  virtual void OnDimensionChanged(int width, int height) = 0;
  virtual bool Accept(IRegionVisitor* visitor) = 0;
  // 1 when the region takes spare room in the direction (0 horizontal, 1 vertical).
  virtual int GetStretch(int direction) = 0;

 protected:
  virtual ~IRegion() = default;
};

class IPanel : public IRegion {
 public:
  // Takes ownership unless the cell is taken.
  virtual void AddRegion(IRegion* region, int row, int column) = 0;
  // The first node of the name in depth-first pre-order, the panel itself included.
  virtual IRegion* FindRegion(const char16_t* name) = 0;
  virtual void SetInset(double inset) = 0;
};

class IRegionVisitor {
 public:
  virtual bool Visit(IRegion* region) = 0;
  virtual bool IsDone() = 0;
  virtual ~IRegionVisitor() = default;
};

class CRegion : public IRegion {
 public:
  explicit CRegion(const char16_t* name, int fontSize = 12);
  ~CRegion() override = default;
  CRegion(const CRegion&) = delete;
  CRegion& operator=(const CRegion&) = delete;

  void Destroy() override { delete this; }
  std::u16string GetName() const override { return m_name; }
  bool IsVisible() const override { return m_bVisible; }
  void SetVisible(bool visible) override { m_bVisible = visible; }
  void GetRect(CRegionRect& rect) const override { rect = m_rect; }
  void SetRect(const CRegionRect& rect) override { m_rect = rect; }
  void OnDimensionChanged(int width, int height) override;
  bool Accept(IRegionVisitor* visitor) override { return visitor->Visit(this); }

  void SetFontSize(int size) { m_iFontSize = size; }
  int GetFontSize() const { return m_iFontSize; }
  // ceil(font size x font scale): the size every measuring of the region uses.
  int GetScaledFontSize() const;
  void SetFontName(const char16_t* name) { m_sFontName = name ? name : u""; }
  const std::u16string& GetFontName() const { return m_sFontName; }
  double GetXScale() const { return m_dXScale; }
  double GetYScale() const { return m_dYScale; }
  double GetFontScale() const { return m_dFontScale; }

 protected:
  // Width and height of one text, or the largest of a list, in the region's font.
  void MeasureText(const std::u16string& text, double& width, double& height) const;
  void MeasureTexts(const std::vector<std::u16string>& texts, const std::u16string& fontName, double& width,
                    double& height) const;

  CRegionRect m_rect;
  std::u16string m_name;
  bool m_bVisible = true;
  int m_iFontSize;
  std::u16string m_sFontName = u"Tahoma";
  double m_dXScale = 1.0;
  double m_dYScale = 1.0;
  double m_dFontScale = 1.0;
};

// The title and the axis labels: one text, visible exactly when it is not empty. A
// horizontal text wants its width and one and a half times its height.
class CRegionTextBase : public CRegion {
 public:
  using CRegion::CRegion;
  void SetText(const char16_t* text);
  void GetPreferredSize(double& width, double& height) override;
  const std::u16string& GetText() const { return m_sText; }
  int GetStretch(int) override { return 0; }

 protected:
  std::u16string m_sText;
};

class CRegionGraphTitle : public CRegionTextBase {
 public:
  explicit CRegionGraphTitle(const char16_t* name) : CRegionTextBase(name, 16) {}
};

// The text runs vertically, so the region is as wide as the text is high.
class CRegionYAxisLabel : public CRegionTextBase {
 public:
  explicit CRegionYAxisLabel(const char16_t* name) : CRegionTextBase(name, 14) {}
  void GetPreferredSize(double& width, double& height) override;
};

class CRegionXAxisLabel : public CRegionTextBase {
 public:
  explicit CRegionXAxisLabel(const char16_t* name) : CRegionTextBase(name, 14) {}
};

class CRegionXScale : public CRegion {
 public:
  explicit CRegionXScale(const char16_t* name) : CRegion(name, 10) {}
  void SetLabels(const char16_t* fontName, const std::vector<std::u16string>& labels, int angle, bool ticks);
  void GetPreferredSize(double& width, double& height) override;
  int GetStretch(int) override { return 0; }
  const std::vector<std::u16string>& GetLabels() const { return m_vLabels; }
  int GetAngle() const { return m_iAngle; }
  bool HasTicks() const { return m_bTicks; }

 private:
  int m_iTickLength = 5;
  int m_iGap = 5;
  int m_iAngle = 0;
  bool m_bTicks = true;
  std::vector<std::u16string> m_vLabels;
};

class CRegionYScale : public CRegion {
 public:
  explicit CRegionYScale(const char16_t* name) : CRegion(name, 10) {}
  // The font name is not used: the Y scales measure in their own font.
  void SetLabels(const char16_t* fontName, const std::vector<std::u16string>& labels, bool ticks);
  void GetPreferredSize(double& width, double& height) override;
  int GetStretch(int) override { return 0; }
  const std::vector<std::u16string>& GetLabels() const { return m_vLabels; }
  bool HasTicks() const { return m_bTicks; }

 private:
  int m_iTickLength = 5;
  int m_iGap = 5;
  bool m_bTicks = true;
  std::vector<std::u16string> m_vLabels;
};

// The plot area: it asks for half of each dimension and takes all spare room.
class CRegionData : public CRegion {
 public:
  explicit CRegionData(const char16_t* name) : CRegion(name, 10) {}
  void OnDimensionChanged(int width, int height) override;
  void GetPreferredSize(double& width, double& height) override;
  int GetStretch(int) override { return 1; }

 private:
  double m_dPreferredWidth = 0;
  double m_dPreferredHeight = 0;
};

// The side legend: the title in the first line, one entry per line below it.
class CRegionLegend : public CRegion {
 public:
  explicit CRegionLegend(const char16_t* name) : CRegion(name, 10) {}
  void SetItems(const char16_t* fontName, const std::vector<std::u16string>& texts);
  void GetPreferredSize(double& width, double& height) override;
  int GetStretch(int) override { return 0; }
  double GetSymbolWidth() const;
  double GetLineHeight() const { return m_dLineHeight; }
  double GetLineSpacing() const { return m_dLineHeight / 4; }

 private:
  int m_iSymbolBaseWidth = 50;
  int m_iSymbolMinimum = 20;
  double m_dLineHeight = 0;
  std::vector<std::u16string> m_vTexts;
};

// The legend below the plot: the title in the first row, the entries in columns.
class CRegionWideLegend : public CRegion {
 public:
  explicit CRegionWideLegend(const char16_t* name) : CRegion(name, 10) {}
  void SetItems(const char16_t* fontName, const std::vector<std::u16string>& texts);
  void OnDimensionChanged(int width, int height) override;
  void GetPreferredSize(double& width, double& height) override;
  int GetStretch(int) override { return 0; }
  double GetSymbolWidth() const;
  double GetLineHeight() const { return m_dLineHeight; }
  double GetLineSpacing() const { return m_dLineHeight / 4; }
  int GetColumnCount() const { return m_iColumnCount; }
  void SetLineWidth(int width) { m_iLineWidth = width; }

 private:
  int m_iLineWidth = 580;
  int m_iSymbolBaseWidth = 50;
  int m_iSymbolMinimum = 20;
  std::vector<std::u16string> m_vTexts;
  int m_iColumnCount = 1;
  double m_dLineHeight = 0;
  std::u16string m_sLegendFontName;
};

// The band of three text lines under the bars of a Pareto chart.
class CRegionBarExtraLabel : public CRegion {
 public:
  explicit CRegionBarExtraLabel(const char16_t* name) : CRegion(name, 10) {}
  void GetPreferredSize(double& width, double& height) override;
  int GetStretch(int) override { return 0; }
  double GetLineHeight() const { return m_dLineHeight; }
  // The distance of line j from the band's top.
  double GetLineOffset(int line) const { return m_dLineHeight * 0.5 + m_dLineHeight * line * 1.25; }

 private:
  double m_dLineHeight = 0;
};

// A fixed gap.
class CRegionMergin : public CRegion {
 public:
  CRegionMergin(const char16_t* name, double width, double height)
      : CRegion(name, 12), m_dWidth(width), m_dHeight(height) {}
  void GetPreferredSize(double& width, double& height) override {
    width = m_dWidth;
    height = m_dHeight;
  }
  int GetStretch(int) override { return 0; }

 private:
  double m_dWidth;
  double m_dHeight;
};

class CPanel : public IPanel {
 public:
  explicit CPanel(const char16_t* name) : m_name(name ? name : u"") {}
  ~CPanel() override;
  CPanel(const CPanel&) = delete;
  CPanel& operator=(const CPanel&) = delete;

  void Destroy() override { delete this; }
  std::u16string GetName() const override { return m_name; }
  bool IsVisible() const override { return m_bVisible; }
  void SetVisible(bool visible) override { m_bVisible = visible; }
  void GetPreferredSize(double& width, double& height) override;
  void GetRect(CRegionRect& rect) const override { rect = m_rect; }
  void SetRect(const CRegionRect& rect) override;
  void OnDimensionChanged(int, int) override {}
  bool Accept(IRegionVisitor* visitor) override;
  int GetStretch(int direction) override;

  void AddRegion(IRegion* region, int row, int column) override;
  IRegion* FindRegion(const char16_t* name) override;
  void SetInset(double inset) override { m_dInset = inset; }

 private:
  struct Grid {
    std::map<int, double> columns;  // width by column
    std::map<int, double> rows;     // height by row
    std::map<int, bool> stretchColumns;
    std::map<int, bool> stretchRows;
  };
  Grid MeasureGrid();

  std::u16string m_name;
  bool m_bVisible = true;
  std::map<std::pair<int, int>, IRegion*> m_mapRegion;
  CRegionRect m_rect;
  double m_dInset = 0;
};

class CRgnVisitorFind : public IRegionVisitor {
 public:
  explicit CRgnVisitorFind(const char16_t* name) : m_sName(name ? name : u"") {}
  bool Visit(IRegion* region) override;
  bool IsDone() override { return m_bDone; }
  IRegion* GetRegion() const { return m_pRegion; }

 private:
  std::u16string m_sName;
  IRegion* m_pRegion = nullptr;
  bool m_bDone = false;
};

class CRgnVisitorOnDimensionChanged : public IRegionVisitor {
 public:
  CRgnVisitorOnDimensionChanged(int width, int height) : m_iWidth(width), m_iHeight(height) {}
  bool Visit(IRegion* region) override {
    region->OnDimensionChanged(m_iWidth, m_iHeight);
    return false;
  }
  bool IsDone() override { return false; }

 private:
  int m_iWidth;
  int m_iHeight;
};
