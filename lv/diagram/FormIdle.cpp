/*
 * Live instances are linked newest to oldest through m_previous, with Chain().head at the newest.
 * The hook's OnIdle calls ForegroundIdleProc, which starts DoIdle at the head, and each DoIdle
 * hands on to the instance before it.
 */
#include "lv/diagram/FormIdle.h"

#include <memory>

#include "platform/vcl/Forms.h"

namespace {

struct IdleChain {
  TFormIdle* head = nullptr;
  // The listener on the application's idle pass, made with the first instance.
  std::unique_ptr<vcl::TApplicationEvents> hook;
};

IdleChain& Chain() {
  static IdleChain chain;
  return chain;
}

}  // namespace

TFormIdle::TFormIdle(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
  if (AOwner && (AOwner->ComponentState() & vcl::csDesigning)) return;
  IdleChain& chain = Chain();
  m_previous = chain.head;
  m_chained = true;
  if (!chain.head) {
    chain.hook = std::make_unique<vcl::TApplicationEvents>(nullptr);
    chain.hook->OnIdle = [](vcl::TObject*, bool&) { ForegroundIdleProc(); };
  }
  chain.head = this;
}

TFormIdle::~TFormIdle() {
  if (!m_chained) return;
  IdleChain& chain = Chain();
  if (chain.head == this) {
    chain.head = m_previous;
  } else {
    // Only the next newer instance points at this one, so the walk looks for it and makes its link
    // skip over this instance; a link left behind would lead the next idle pass into freed memory.
    for (TFormIdle* i = chain.head; i; i = i->m_previous) {
      if (i->m_previous != this) continue;
      i->m_previous = m_previous;
      break;
    }
  }
  if (!chain.head) chain.hook.reset();
}

void TFormIdle::ForegroundIdleProc() {
  if (TFormIdle* head = Chain().head) head->DoIdle();
}

bool TFormIdle::HookInstalled() { return Chain().hook != nullptr; }

void TFormIdle::DoIdle() {
  if (OnIdle) OnIdle(this);
  if (m_previous) m_previous->DoIdle();
}
