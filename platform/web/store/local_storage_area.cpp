/*
 * Passes texts between C++ and localStorage through small JavaScript functions that return one C
 * string carrying both result and failure. The first character tells them apart, and the C++
 * methods strip it, free the string and turn it into an optional or a bool.
 */
#include "platform/web/store/local_storage_area.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

namespace sr {
namespace {

// Each returns a malloc'ed UTF-8 text the caller frees, or 0. On a failure the text starts
// with '!' and says why; reads return 0 for an absent name.
EM_JS(char*, storageRead, (const char* name), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(name));
    // The "=" keeps stored text apart from errors: a stored "!x" arrives as "=!x", and an empty
    // text as "=" rather than as absent.
    return text === null ? 0 : allocateUTF8("=" + text);
  } catch (e) {
    return allocateUTF8("!localStorage is not available (" + e.name + ": " + e.message + ")");
  }
});

EM_JS(char*, storageWrite, (const char* name, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
    return 0;
  } catch (e) {
    return allocateUTF8("!the browser refused the write (" + e.name + ": " + e.message + ")");
  }
});

// A failure is dropped here, so the caller cannot tell whether the entry went away.
EM_JS(void, storageRemove, (const char* name), {
  try {
    window.localStorage.removeItem(UTF8ToString(name));
  } catch (e) {
  }
});

// allocateUTF8 takes its memory from malloc, so the pointer needs free, not the default delete.
struct FreeText {
  void operator()(char* text) const { std::free(text); }
};
using BrowserText = std::unique_ptr<char, FreeText>;

}  // namespace

std::optional<std::string> LocalStorageArea::read(const std::string& name, std::string* error) const {
  BrowserText text(storageRead(name.c_str()));
  // The error text stays untouched for an absent name; BrowserStore::open() relies on that to tell
  // absence from failure.
  if (!text) return std::nullopt;
  if (text.get()[0] == '!') {
    if (error) *error = std::string("storage: ") + (text.get() + 1);
    return std::nullopt;
  }
  return std::string(text.get() + 1);
}

bool LocalStorageArea::write(const std::string& name, const std::string& text, std::string* error) {
  BrowserText failure(storageWrite(name.c_str(), text.c_str()));
  // Null means success here, unlike in read().
  if (!failure) return true;
  if (error) *error = failure.get() + 1;
  return false;
}

void LocalStorageArea::remove(const std::string& name) { storageRemove(name.c_str()); }

}  // namespace sr
