/*
 * Composes, inverts and applies affine transforms held as six numbers, the last two being the
 * offset. Translate, Scale and Rotate build an elementary matrix and hand it to Multiply, which
 * turns the order argument into the operand order of Then, where the product is formed. Invert and
 * IsInvertible make the same determinant test, so one succeeds exactly when the other holds.
 * TransformPoints and MapBounds send their points through Map, the former narrowing the results to
 * float or to whole numbers.
 */
#include "platform/gfx/Matrix.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gfx {

Matrix Matrix::Then(const Matrix& a, const Matrix& b) {
  const auto& x = a.m_m;
  const auto& y = b.m_m;
  return Matrix(x[0] * y[0] + x[1] * y[2], x[0] * y[1] + x[1] * y[3], x[2] * y[0] + x[3] * y[2],
                x[2] * y[1] + x[3] * y[3], x[4] * y[0] + x[5] * y[2] + y[4], x[4] * y[1] + x[5] * y[3] + y[5]);
}

// Then forms the whole product before the assignment, so `other` may be this very matrix.
void Matrix::Multiply(const Matrix& other, MatrixOrder order) {
  *this = order == MatrixOrder::Prepend ? Then(other, *this) : Then(*this, other);
}

void Matrix::Translate(double dx, double dy, MatrixOrder order) { Multiply(Matrix(1, 0, 0, 1, dx, dy), order); }

void Matrix::Scale(double sx, double sy, MatrixOrder order) { Multiply(Matrix(sx, 0, 0, sy, 0, 0), order); }

void Matrix::Rotate(double degrees, MatrixOrder order) {
  // Whole quarter turns are exact, so that turned text and shapes land on whole units.
  double c = 0, s = 0;
  double quarters = degrees / 90.0;
  if (quarters == std::floor(quarters)) {
    static constexpr double kCos[] = {1, 0, -1, 0};
    static constexpr double kSin[] = {0, 1, 0, -1};
    // fmod keeps the sign, so a negative turn needs the step up by 4: -90 degrees gives -1, then
    // 3, which picks cosine 0 and sine -1.
    int q = static_cast<int>(std::fmod(quarters, 4.0));
    if (q < 0) q += 4;
    c = kCos[q];
    s = kSin[q];
  } else {
    double r = degrees * std::numbers::pi / 180.0;
    c = std::cos(r);
    s = std::sin(r);
  }
  Multiply(Matrix(c, s, -s, c, 0, 0), order);
}

bool Matrix::Invert() {
  double det = Determinant();
  if (det == 0 || !std::isfinite(det)) return false;
  // A copy, because the later elements still need values that the first lines overwrite.
  const auto m = m_m;
  m_m[0] = m[3] / det;
  m_m[1] = -m[1] / det;
  m_m[2] = -m[2] / det;
  m_m[3] = m[0] / det;
  m_m[4] = (m[2] * m[5] - m[3] * m[4]) / det;
  m_m[5] = (m[1] * m[4] - m[0] * m[5]) / det;
  return true;
}

bool Matrix::IsIdentity() const { return m_m == std::array<double, 6>{1, 0, 0, 1, 0, 0}; }

bool Matrix::IsInvertible() const {
  double det = Determinant();
  return det != 0 && std::isfinite(det);
}

double Matrix::LinearScale() const { return std::sqrt(std::fabs(Determinant())); }

double Matrix::RotationDegrees() const { return std::atan2(m_m[1], m_m[0]) * 180.0 / std::numbers::pi; }

bool Matrix::PreservesAxes() const { return (m_m[1] == 0 && m_m[2] == 0) || (m_m[0] == 0 && m_m[3] == 0); }

void Matrix::TransformPoints(PointF* points, int count) const {
  for (int i = 0; i < count; ++i) {
    PointD p = Map({points[i].X, points[i].Y});
    points[i] = {static_cast<float>(p.x), static_cast<float>(p.y)};
  }
}

void Matrix::TransformPoints(Point* points, int count) const {
  for (int i = 0; i < count; ++i) {
    PointD p = Map({double(points[i].x), double(points[i].y)});
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    points[i] = {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
  }
}

RectD Matrix::MapBounds(const RectD& r) const {
  PointD corners[] = {Map({r.left, r.top}), Map({r.right, r.top}), Map({r.right, r.bottom}), Map({r.left, r.bottom})};
  // Starts from a mapped corner, not from zeros, which would stretch the box to the origin.
  RectD b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const PointD& c : corners) {
    b.left = std::min(b.left, c.x);
    b.top = std::min(b.top, c.y);
    b.right = std::max(b.right, c.x);
    b.bottom = std::max(b.bottom, c.y);
  }
  return b;
}

}  // namespace gfx
