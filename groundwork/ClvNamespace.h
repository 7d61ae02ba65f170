#pragma once
// The program's own XML namespace, which the prefix "clv" names in form XML, form HTML and
// chart markup. Every deliverable writes this one URI; readers go through the binding that
// each document declares, so files written with another host still read.

namespace groundwork {

inline constexpr const char kClvNamespaceURI[] = "http://schemas.corvanta.com/clv/2005";
inline constexpr const char kClvPrefix[] = "clv";

}  // namespace groundwork
