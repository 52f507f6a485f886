/*
 * Carries out one store command on the given file or the default one. List and get read through
 * readStoreFile() and return early; set, delete and reset take the lock, open the store and make
 * one change, whose result becomes the exit status.
 */
#include "app/store_command.h"

#include "app/store_key_text.h"
#include "app/store_lock.h"
#include "app/store_reader.h"
#include "engine/log/log.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_location.h"

#include <iostream>

namespace sr::app {

int runStoreCommand(const StoreCommand& command) {
  const std::string path = command.storePath ? *command.storePath : defaultStorePath();
  if (command.verb == StoreVerb::List || command.verb == StoreVerb::Get) {
    std::string error;
    auto contents = readStoreFile(path, &error);
    if (!contents) {
      std::cerr << "signrunner: store: cannot read " << error << "\n";
      return 1;
    }
    if (command.verb == StoreVerb::List) {
      for (const auto& [key, value] : contents->entries) std::cout << printableStoreKey(key) << " " << value << "\n";
      // Skipped keys go to standard error, so standard output holds nothing but "key value" lines.
      for (const std::string& key : contents->skipped)
        std::cerr << "signrunner: store: key \"" << printableStoreKey(key) << "\" holds no 32-bit integer; the game skips it\n";
      return 0;
    }
    for (const auto& [key, value] : contents->entries)
      if (key == command.key) {
        std::cout << value << "\n";
        return 0;
      }
    std::cerr << "signrunner: store: no key \"" << printableStoreKey(command.key) << "\" in \"" << path << "\"\n";
    return 1;
  }

  StoreLock::Outcome outcome;
  std::string error;
  // Declared before `store`, so it is destroyed after it: the file is closed while the lock is
  // still held.
  auto lock = StoreLock::tryLock(path, outcome, &error);
  // Tested before the null check, because tryLock() returns null here too but leaves `error`
  // unset.
  if (outcome == StoreLock::Outcome::InUse) {
    std::cerr << "signrunner: store: \"" << path << "\" is in use by a running game; close the game first\n";
    return 1;
  }
  if (!lock) {
    std::cerr << "signrunner: store: cannot lock " << error << "\n";
    return 1;
  }
  // Must outlive `store`, which is opened with it, hence the order of the declarations.
  Log log;  // the store's own notes (a damaged file set aside) go where problems go
  log.useStream(std::cerr);
  auto store = SqliteStore::open(path, log, &error);
  if (!store) {
    // The store's reasons name their subsystem already ("store: \"PATH\" ...").
    std::cerr << "signrunner: " << (error.rfind("store: ", 0) == 0 ? "" : "store: ") << error << "\n";
    return 1;
  }
  bool ok = true;
  // List and get have returned by now, so three verbs remain.
  switch (command.verb) {
    case StoreVerb::Set: ok = store->setInt(command.key, command.value); break;
    case StoreVerb::Delete: ok = store->deleteKey(command.key); break;
    case StoreVerb::Reset: ok = store->deleteAll(); break;
    default: break;
  }
  return ok ? 0 : 1;
}

}  // namespace sr::app
