#pragma once
// A call bound to one member function of one object: what a relay command runs.

namespace presenters {

// One operation that takes an argument and gives a result.
template <class R, class A>
class IDelegate {
 public:
  virtual ~IDelegate() = default;
  virtual R Invoke(A arg) = 0;
};

// Calls `member` on `object`; the object is borrowed and outlives the delegate.
template <class C, class R, class A>
class CDelegate2 : public IDelegate<R, A> {
 public:
  using Member = R (C::*)(A);

  CDelegate2(C* object, Member member) : m_member(member), m_object(object) {}

  R Invoke(A arg) override { return (m_object->*m_member)(arg); }

 private:
  Member m_member;
  C* m_object;  // not owned
};

}  // namespace presenters
