#pragma once
// The error of reading stored objects that the stored data is to blame for: a newer class
// version than this program reads, a member that is not there, a stream that broke off or
// does not parse. It is a std::runtime_error, so callers that catch those see it as
// before; callers that must tell a damaged file from a failed assertion (which throws a
// plain std::runtime_error) catch it by type.

#include <stdexcept>

class CPersistError : public std::runtime_error {
 public:
  enum class Reason {
    NewerVersion,   // an object claims a version above its class's
    MissingMember,  // a value asked for is not stored
    BrokenStream,   // the stream failed: a token that does not parse, a text that ends early
  };

  CPersistError(Reason reason, const char* what) : std::runtime_error(what), m_reason(reason) {}
  ~CPersistError() override;

  Reason GetReason() const noexcept { return m_reason; }

 private:
  Reason m_reason;
};
