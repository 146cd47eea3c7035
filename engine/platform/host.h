// Files, folders and system queries on a POSIX host; the same for every backend.
#pragma once
#include <cstdint>
#include <string>

namespace vuPlatform {

std::string ExecutablePath();          // from /proc/self/exe; empty when unknown
std::string ConfigDirectory();         // $XDG_CONFIG_HOME, else ~/.config (no trailing '/')
std::string RuntimeDirectory();        // $XDG_RUNTIME_DIR, else /tmp (no trailing '/')
std::string DataHomeDirectory();       // $XDG_DATA_HOME, else ~/.local/share (no trailing '/')
bool IsFile(const std::string& path);  // a file (or a link to one) that exists
bool MakeDirectories(const std::string& path);  // mode 0700 for new ones; true when it exists
bool ChangeDirectory(const std::string& path);  // the working directory; false when refused
uint64_t AvailableMemory();                // bytes the system can still hand out (MemAvailable)
uint64_t FreeDiskBytes(const char* path);  // free bytes on the file system holding path

// Single instance: the first copy takes a lock named from the text; a later copy asks the
// first (over a local socket) to raise its window and gets false. The first copy's listener
// posts nothing itself: it calls the given routine from its own thread, which must be
// thread-safe (the engine posts a message). Returns true when this copy may run.
bool AcquireSingleInstance(const char* name, void (*onRaise)());
void ReleaseSingleInstance();

}  // namespace vuPlatform
