#pragma once
// The texts of dashlink's string table (dashlink/dashlink.strings), registered under the
// module name "dashlink.dll". The ids are declared here, and only here, beside the table.

#include <string>

inline constexpr const char* kDashlinkModule = "dashlink.dll";

enum DashlinkStringId : unsigned int {
  // The dashboard cannot be reached: "%s" stands for the dashboard's address.
  IDS_DASHBOARD_CONNECTION_ERROR = 2,
};

namespace dashlink {

// The connection message with every "%s" replaced by the address (once: the address is
// not searched again).
std::u16string ConnectionErrorMessage(const std::u16string& address);

}  // namespace dashlink
