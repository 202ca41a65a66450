#pragma once
// A failing platform operation ends its statement with one of these. Handlers that have a
// failure path catch it and look at the code; the codes are the classic runtime's numbers.
#include <stdexcept>
#include <string>

namespace platform {

enum ErrorCode : int {
  kInvalidProcedureCall = 5,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kFileAlreadyOpen = 55,
  kDiskFull = 61,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathFileAccess = 75,  // a file that cannot be opened with the access asked for
  kPathNotFound = 76,
  kDllNotFound = 48,
  kEntryPointNotFound = 453,
  kInvalidPicture = 481,
};

class Failure : public std::runtime_error {
 public:
  Failure(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace platform
