#pragma once
// Slots of flat tables keyed by an object's address.

#include <cstddef>
#include <cstdint>

namespace platform {

// Fibonacci hashing of an address to a slot of a table 2^(64 - shift) long (shift from 1
// to 63): the top bits of the product depend on all of the address's bits, so that
// aligned addresses spread over the table.
inline std::size_t AddressHash(const void* address, unsigned shift) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(address) * 0x9E3779B97F4A7C15ull) >> shift);
}

}  // namespace platform
