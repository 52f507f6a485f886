#pragma once
// StorageArea: the browser's key-value storage of texts (the page's localStorage) as the
// browser store sees it, so the store's rules (one entry for all progress, a damaged entry
// set aside) are plain C++ that the native tests run on an area in memory. Every call is
// synchronous; a write is in the browser's storage when it returns.

#include <optional>
#include <string>

namespace sr {

class StorageArea {
 public:
  virtual ~StorageArea() = default;
  // The text stored under `name`; nullopt when there is none, or when the storage cannot be
  // read (then `error`, when given, says why: "storage: localStorage is not available ...").
  virtual std::optional<std::string> read(const std::string& name, std::string* error) const = 0;
  // Stores `text` under `name`. False (with `error`) when the browser refuses: its quota is
  // full, or storage is switched off for the page.
  virtual bool write(const std::string& name, const std::string& text, std::string* error) = 0;
  virtual void remove(const std::string& name) = 0;
};

}  // namespace sr
