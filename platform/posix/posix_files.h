#pragma once
// The file services on a POSIX host.

#include "platform/files.h"

namespace sidewise {

class PosixFiles : public Files {
 public:
  [[nodiscard]] MessageCode FindFirst(const std::string& pattern, std::uint8_t mask,
                                      FoundEntry& first,
                                      std::unique_ptr<DirectorySearch>& search) override;
  [[nodiscard]] std::string CurrentDirectory() override;
  [[nodiscard]] std::string HomeDirectory() override;
  [[nodiscard]] std::int64_t FreeBytes(const std::string& directory) override;
  [[nodiscard]] bool SameDirectory(const std::string& a, const std::string& b) override;
};

}  // namespace sidewise
