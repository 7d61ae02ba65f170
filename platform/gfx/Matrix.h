#pragma once
// An affine 2-D transform with GDI+'s layout and conventions: row vectors, so a point
// maps to (x m11 + y m21 + dx, x m12 + y m22 + dy); "prepend" applies the new operation
// before the existing transform, "append" after it; positive angles turn clockwise on a
// y-down device.

#include <array>

#include "platform/gfx/Types.h"

namespace gfx {

enum class MatrixOrder { Prepend = 0, Append = 1 };

class Matrix {
 public:
  Matrix() = default;
  Matrix(double m11, double m12, double m21, double m22, double dx, double dy) : m_m{m11, m12, m21, m22, dx, dy} {}

  void Reset() { m_m = {1, 0, 0, 1, 0, 0}; }
  void Translate(double dx, double dy, MatrixOrder order = MatrixOrder::Prepend);
  void Scale(double sx, double sy, MatrixOrder order = MatrixOrder::Prepend);
  void Rotate(double degrees, MatrixOrder order = MatrixOrder::Prepend);
  void Multiply(const Matrix& other, MatrixOrder order = MatrixOrder::Prepend);
  // False (and unchanged) for a singular matrix.
  bool Invert();

  bool IsIdentity() const;
  bool IsInvertible() const;
  double Determinant() const { return m_m[0] * m_m[3] - m_m[1] * m_m[2]; }
  // The factor by which the transform scales lengths on average (the root of the
  // determinant's magnitude): how pen widths and flatness map to the device.
  double LinearScale() const;
  // The angle in degrees through which the transform turns the x axis (clockwise on a
  // y-down device).
  double RotationDegrees() const;
  // True when the transform keeps axis-aligned rectangles axis-aligned.
  bool PreservesAxes() const;

  PointD Map(PointD p) const { return {p.x * m_m[0] + p.y * m_m[2] + m_m[4], p.x * m_m[1] + p.y * m_m[3] + m_m[5]}; }
  PointD MapVector(PointD v) const { return {v.x * m_m[0] + v.y * m_m[2], v.x * m_m[1] + v.y * m_m[3]}; }
  void TransformPoints(PointF* points, int count) const;
  void TransformPoints(Point* points, int count) const;
  // The bounding box of the rectangle's four mapped corners.
  RectD MapBounds(const RectD& r) const;

  // m11, m12, m21, m22, dx, dy.
  const std::array<double, 6>& Elements() const { return m_m; }
  double OffsetX() const { return m_m[4]; }
  double OffsetY() const { return m_m[5]; }

  // a then b: the product with a applied first.
  static Matrix Then(const Matrix& a, const Matrix& b);

  friend bool operator==(const Matrix&, const Matrix&) = default;

 private:
  std::array<double, 6> m_m{1, 0, 0, 1, 0, 0};
};

}  // namespace gfx
