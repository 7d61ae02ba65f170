// The focused element as the paint step reads it.
#include "platform/html/mshtml/ComSupport.h"
#include "platform/html/mshtml/EditEngine.h"

namespace html {

Element* FocusedElementOf(Document& doc) { return detail::BindingOf(doc).Doc().activeElement.get(); }

}  // namespace html
