#pragma once
// An owning pointer for an intrusive reference count: anything with AddRef and Release, as
// COM interfaces, the HTML engine's nodes and the formula library's value matrices have.
// A raw pointer converts by taking a new reference; Adopt takes over one the caller
// already owns (a new object whose count starts at 1, or a result handed over with its
// reference). Objects that have Release alone (one owner, no count) are held by Adopt and
// moved, never copied.

#include <utility>

namespace platform {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T* p) : p_(p) {  // NOLINT: a raw pointer converts, taking a new reference
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
  ComPtr(const ComPtr<U>& o) : ComPtr(o.get()) {}  // NOLINT
  ~ComPtr() {
    if (p_) p_->Release();
  }
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  // Takes over a reference the caller already owns.
  static ComPtr Adopt(T* p) {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Gives up the reference to the caller.
  T* Detach() { return std::exchange(p_, nullptr); }
  // Releases the reference now; null afterwards.
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }

 private:
  T* p_ = nullptr;
};

}  // namespace platform
