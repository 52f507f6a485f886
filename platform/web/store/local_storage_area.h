#pragma once
// The page's localStorage as a StorageArea: synchronous, kept per origin until the person
// clears it, a few megabytes (the progress entry is well under a kilobyte). Reached through
// small JavaScript bridges; every call catches what the browser throws (storage switched off,
// quota full) and reports it as an error text.

#include "platform/web/store/storage_area.h"

namespace sr {

class LocalStorageArea final : public StorageArea {
 public:
  std::optional<std::string> read(const std::string& name, std::string* error) const override;
  bool write(const std::string& name, const std::string& text, std::string* error) override;
  void remove(const std::string& name) override;
};

}  // namespace sr
