/*
 * Puts a layer between SQLite and its default file system that keeps each named file as an
 * in-memory image plus an ordered list of changes not yet synced. Reads and sizes come from the
 * image; writes and truncations alter it and join the list; a sync replays the list to disk.
 * Writes, truncations, syncs and deletes first ask operate(), which counts them and, at the chosen
 * count, calls cut() to settle the fate of the pending changes. The state belongs to the path and
 * not to the handle, so handles on one file share it and it outlives a close.
 */
#include "tests/engine/store/power_cut_vfs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace sr::test {
namespace {

// The unit in which a torn write is cut off.
constexpr std::int64_t sectorBytes = 512;

// The file handle SQLite gets: ours first, the real file system's after it.
struct CutFile {
  // Must stay the first member: SQLite sees only a sqlite3_file pointer, and cutFile() casts it
  // back to the whole struct.
  sqlite3_file base;
  PowerCutVfs* vfs;
  std::string* path;  // null for files SQLite names none (temporary), which pass through
  // The real handle lies directly behind this struct, in the extra bytes the constructor asks for
  // through szOsFile.
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

CutFile* cutFile(sqlite3_file* file) { return reinterpret_cast<CutFile*>(file); }
PowerCutVfs* owner(sqlite3_vfs* vfs) { return static_cast<PowerCutVfs*>(vfs->pAppData); }

// Applies one change through a descriptor of its own. A byteCount below the size of the bytes
// writes only their beginning, which is how cut() tears a write; a truncation ignores it and uses
// offset as the new length.
void writeToDisk(const std::string& path, const PowerCutVfs::Change& change, std::size_t byteCount) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("power-cut vfs: cannot open " + path);
  bool ok;
  if (change.truncate) {
    ok = ::ftruncate(fd, change.offset) == 0;
  } else {
    // A short write counts as a failure, since the disk would otherwise hold a tear that cut() did
    // not choose.
    ok = ::pwrite(fd, change.bytes.data(), byteCount, change.offset) == static_cast<ssize_t>(byteCount);
  }
  ::close(fd);
  if (!ok) throw std::runtime_error("power-cut vfs: cannot write " + path);
}

int fileClose(sqlite3_file* file) {
  CutFile* f = cutFile(file);
  // Closing keeps what was written unsynced: it sits in the system's cache until a sync or a cut.
  const int code = f->real()->pMethods ? f->real()->pMethods->xClose(f->real()) : SQLITE_OK;
  // Frees the string vfsOpen allocated; for unnamed files it is null, which delete accepts.
  delete f->path;
  return code;
}

// Reads do not pass through operate(), so they go on working from the image after the power is
// off.
int fileRead(sqlite3_file* file, void* out, int byteCount, sqlite3_int64 offset) {
  CutFile* f = cutFile(file);
  if (!f->path) return f->real()->pMethods->xRead(f->real(), out, byteCount, offset);
  const std::vector<unsigned char>& image = f->vfs->state(*f->path).image;
  const auto begin = static_cast<std::size_t>(offset);
  // Testing begin first keeps the unsigned subtraction from wrapping when a read starts past the
  // end. Reading 100 bytes at 4000 from a 4096-byte image gives 96 available.
  const std::size_t available = begin < image.size() ? std::min<std::size_t>(image.size() - begin, byteCount) : 0;
  if (available > 0) std::memcpy(out, image.data() + begin, available);
  if (available == static_cast<std::size_t>(byteCount)) return SQLITE_OK;
  // SQLite requires the missing part of a short read to be zeroed.
  std::memset(static_cast<unsigned char*>(out) + available, 0, static_cast<std::size_t>(byteCount) - available);
  return SQLITE_IOERR_SHORT_READ;
}

int fileWrite(sqlite3_file* file, const void* data, int byteCount, sqlite3_int64 offset) {
  CutFile* f = cutFile(file);
  if (!f->path) return f->real()->pMethods->xWrite(f->real(), data, byteCount, offset);
  // Asked before anything changes, so the write that triggers the cut reaches neither the image
  // nor the list.
  if (!f->vfs->operate()) return SQLITE_IOERR_WRITE;
  PowerCutVfs::FileState& state = f->vfs->state(*f->path);
  const auto begin = static_cast<std::size_t>(offset);
  // A write past the end fills the gap with zeros: 4096 bytes at 8192 into a 4096-byte image grow
  // it to 12288.
  if (state.image.size() < begin + byteCount) state.image.resize(begin + byteCount);
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::memcpy(state.image.data() + begin, bytes, static_cast<std::size_t>(byteCount));
  // Copies the bytes, because SQLite's buffer need not outlast this call.
  state.unsynced.push_back({false, offset, std::vector<unsigned char>(bytes, bytes + byteCount)});
  return SQLITE_OK;
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  CutFile* f = cutFile(file);
  if (!f->path) return f->real()->pMethods->xTruncate(f->real(), size);
  if (!f->vfs->operate()) return SQLITE_IOERR_TRUNCATE;
  PowerCutVfs::FileState& state = f->vfs->state(*f->path);
  state.image.resize(static_cast<std::size_t>(size));
  state.unsynced.push_back({true, size, {}});
  return SQLITE_OK;
}

int fileSync(sqlite3_file* file, int flags) {
  CutFile* f = cutFile(file);
  if (!f->path) return f->real()->pMethods->xSync(f->real(), flags);
  // When the cut falls on a sync, the file's pending changes meet their random fate in cut()
  // instead of all reaching the disk.
  if (!f->vfs->operate()) return SQLITE_IOERR_FSYNC;
  f->vfs->sync(*f->path);
  return SQLITE_OK;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  CutFile* f = cutFile(file);
  if (!f->path) return f->real()->pMethods->xFileSize(f->real(), size);
  *size = static_cast<sqlite3_int64>(f->vfs->state(*f->path).image.size());
  return SQLITE_OK;
}

// Locks, controls and the shared-memory index go to the real file system unchanged.
int fileLock(sqlite3_file* file, int level) { return cutFile(file)->real()->pMethods->xLock(cutFile(file)->real(), level); }
int fileUnlock(sqlite3_file* file, int level) {
  return cutFile(file)->real()->pMethods->xUnlock(cutFile(file)->real(), level);
}
int fileCheckReserved(sqlite3_file* file, int* out) {
  return cutFile(file)->real()->pMethods->xCheckReservedLock(cutFile(file)->real(), out);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
  // A size hint would grow the real file behind the image's back.
  if (op == SQLITE_FCNTL_SIZE_HINT) return SQLITE_OK;
  return cutFile(file)->real()->pMethods->xFileControl(cutFile(file)->real(), op, arg);
}
int fileSectorSize(sqlite3_file* file) { return cutFile(file)->real()->pMethods->xSectorSize(cutFile(file)->real()); }
int fileDevice(sqlite3_file* file) {
  return cutFile(file)->real()->pMethods->xDeviceCharacteristics(cutFile(file)->real());
}
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
  return cutFile(file)->real()->pMethods->xShmMap(cutFile(file)->real(), region, size, extend, out);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return cutFile(file)->real()->pMethods->xShmLock(cutFile(file)->real(), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) { cutFile(file)->real()->pMethods->xShmBarrier(cutFile(file)->real()); }
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
  return cutFile(file)->real()->pMethods->xShmUnmap(cutFile(file)->real(), deleteFlag);
}

// Version 2: no memory-mapped reads, which would bypass the image.
const sqlite3_io_methods fileMethods = {
    2,          fileClose,      fileRead,        fileWrite,     fileTruncate, fileSync,
    fileSize,   fileLock,       fileUnlock,      fileCheckReserved, fileControl, fileSectorSize,
    fileDevice, fileShmMap,     fileShmLock,     fileShmBarrier, fileShmUnmap, nullptr,
    nullptr};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  PowerCutVfs* cut = owner(vfs);
  CutFile* f = cutFile(file);
  // SQLite calls xClose after a failed open only if pMethods is set, so it stays null until
  // everything below has succeeded.
  f->base.pMethods = nullptr;
  f->vfs = cut;
  f->path = nullptr;
  f->real()->pMethods = nullptr;
  // With the power off, a named open that carries the create flag fails even if the file exists;
  // opens without the flag still go through.
  if (name && cut->powerIsOff() && (flags & SQLITE_OPEN_CREATE)) return SQLITE_CANTOPEN;
  const int code = cut->real()->xOpen(cut->real(), name, f->real(), flags, outFlags);
  if (code != SQLITE_OK) {
    // The real file system may have set its methods despite failing. SQLite will not close this
    // handle, so that has to happen here.
    if (f->real()->pMethods) f->real()->pMethods->xClose(f->real());
    f->real()->pMethods = nullptr;
    return code;
  }
  if (name) {
    f->path = new std::string(name);
    cut->state(*f->path);  // reads the file's disk contents the first time
  }
  f->base.pMethods = &fileMethods;
  return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  PowerCutVfs* cut = owner(vfs);
  // A delete counts as an operation too, so the cut can fall on it; the file then stays.
  if (!cut->operate()) return SQLITE_IOERR_DELETE;
  // Drops the pending changes with the image; otherwise a later cut could write them out and bring
  // the deleted file back.
  cut->forget(name);
  return cut->real()->xDelete(cut->real(), name, syncDir);
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  // Passes the real file system's own pointer, not ours, because our pAppData has been replaced.
  return owner(vfs)->real()->xAccess(owner(vfs)->real(), name, flags, out);
}

int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return owner(vfs)->real()->xFullPathname(owner(vfs)->real(), name, size, out);
}

}  // namespace

PowerCutVfs::PowerCutVfs(std::uint64_t cutAtOperation, std::uint32_t seed) : cutAt_(cutAtOperation), random_(seed) {
  // Has to come before the registration below, after which the default would be this object.
  real_ = sqlite3_vfs_find(nullptr);
  // Starting from a copy keeps the real methods for whatever is not replaced below, such as
  // randomness, sleep and time.
  vfs_ = *real_;
  vfs_.iVersion = std::min(real_->iVersion, 2);
  // SQLite allocates this many bytes per handle: ours and the real one behind it.
  vfs_.szOsFile = static_cast<int>(sizeof(CutFile)) + real_->szOsFile;
  vfs_.pNext = nullptr;
  vfs_.zName = "power-cut";
  vfs_.pAppData = this;
  vfs_.xOpen = vfsOpen;
  vfs_.xDelete = vfsDelete;
  vfs_.xAccess = vfsAccess;
  vfs_.xFullPathname = vfsFullPathname;
  sqlite3_vfs_register(&vfs_, 1);
}

// Connections opened through this object must be closed first, as their handles point into it.
// Registering the real file system again only makes it the default once more.
PowerCutVfs::~PowerCutVfs() {
  sqlite3_vfs_unregister(&vfs_);
  sqlite3_vfs_register(real_, 1);
}

// The disk is read once per path, and a file that does not exist gives an empty image. The
// reference stays valid while other paths are added, since map nodes do not move, but forget()
// ends it.
PowerCutVfs::FileState& PowerCutVfs::state(const std::string& path) {
  auto found = files_.find(path);
  if (found != files_.end()) return found->second;
  FileState& fresh = files_[path];
  std::ifstream in(path, std::ios::binary);
  fresh.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return fresh;
}

bool PowerCutVfs::operate() {
  if (powerOff_) return false;
  ++operations_;
  // The count rises before the comparison, so 0 never matches. With cutAt_ at 5, four operations
  // succeed, the fifth cuts and fails, and later ones fail uncounted.
  if (operations_ != cutAt_) return true;
  cut();
  return false;
}

void PowerCutVfs::sync(const std::string& path) {
  FileState& file = state(path);
  // Order matters: changes can overlap, and the last one must win.
  for (const Change& change : file.unsynced) writeToDisk(path, change, change.bytes.size());
  file.unsynced.clear();
}

void PowerCutVfs::cut() {
  powerOff_ = true;
  // Each change draws on its own: half are lost, a quarter land whole and a quarter may tear. A
  // later write can thus survive an earlier one that was lost.
  std::uniform_int_distribution<int> fate(0, 3);
  for (auto& [path, file] : files_) {
    for (const Change& change : file.unsynced) {
      switch (fate(random_)) {
        case 0:
        case 1:
          break;  // lost
        case 2:
          writeToDisk(path, change, change.bytes.size());
          break;
        default: {
          // Torn: the first sectors of the write made it, the rest did not.
          const std::int64_t sectors = static_cast<std::int64_t>(change.bytes.size()) / sectorBytes;
          if (change.truncate || sectors < 2) break;
          // At least one sector lands and at least one is missing, which needs two or more. A
          // 4096-byte write has 8, so 1 to 7 are kept; 3 would put 1536 bytes on disk.
          std::uniform_int_distribution<std::int64_t> kept(1, sectors - 1);
          writeToDisk(path, change, static_cast<std::size_t>(kept(random_) * sectorBytes));
        }
      }
    }
    // The image is left alone, so reads through this object still show lost writes; what survived
    // shows only when the files are opened without it.
    file.unsynced.clear();
  }
}

}  // namespace sr::test
