// The start-up pictures' thread. The list, the bytes and the format are fixed before the thread
// starts; it only creates surfaces and decodes the bytes into them, and hands each over under
// the lock. The resource lookup stays on the calling thread.
#include "draw/startup_pictures.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "draw/bmp.h"
#include "platform/threads.h"
#include "platform/trace.h"

namespace vuDraw {
namespace {

struct Picture {
  const unsigned char* data = nullptr;  // the resource's bytes, which outlive the program's run
  size_t size = 0;
  std::unique_ptr<Surface> surface;  // set by the thread when the picture decoded cleanly
  bool done = false;                 // the thread is finished with this picture
  bool taken = false;                // LoadObject asked for it (the surface went, if any)
};

struct Preparation {
  std::mutex lock;
  std::condition_variable finished;
  std::vector<Picture> pictures;  // its length is fixed while the thread runs
  vuPlatform::PixelFormat format;
  bool stop = false;  // release asked: leave the remaining pictures undecoded
  vuPlatform::ThreadId worker = 0;
  ~Preparation() {  // a program that ends without shutdown still waits for the thread
    Stop();
  }
  void AskToStop() {
    std::lock_guard<std::mutex> guard(lock);
    stop = true;
  }
  void Stop() {
    AskToStop();
    vuPlatform::JoinThread(worker);
    worker = 0;
  }
};

Preparation prepared;

bool SameFormat(const vuPlatform::PixelFormat& a, const vuPlatform::PixelFormat& b) {
  return a.redMask == b.redMask && a.greenMask == b.greenMask && a.blueMask == b.blueMask &&
         a.bits == b.bits;
}

void DecodeAll(Preparation* p) {
  // Below the main thread and the fonts' thread: the pictures are wanted last of the three, and
  // on two cores the window's start should not wait for them. (On Linux the nice value is each
  // thread's own.)
  // When no thread could be had the main thread decodes, at its own priority.
  const auto self = static_cast<pid_t>(syscall(SYS_gettid));
  if (self != getpid()) setpriority(PRIO_PROCESS, static_cast<id_t>(self), 10);
  for (Picture& picture : p->pictures) {
    {
      std::lock_guard<std::mutex> guard(p->lock);
      if (p->stop) break;
    }
    std::unique_ptr<Surface> surface =
        DecodeBmpToSurface(picture.data, picture.size, p->format, false);
    std::lock_guard<std::mutex> guard(p->lock);
    picture.surface = std::move(surface);
    picture.done = true;
    p->finished.notify_all();
  }
  // Whatever was skipped counts as finished, so no one waits for it.
  {
    std::lock_guard<std::mutex> guard(p->lock);
    for (Picture& picture : p->pictures) picture.done = true;
    p->finished.notify_all();
  }
  vuPlatform::TraceStartup("start-up pictures decoded");
}

}  // namespace

void PrepareStartupPictures(const char* const* names, int count,
                            const vuPlatform::PixelFormat& format) {
  ReleasePreparedPictures();
  if (names == nullptr) return;
  for (int i = 0; i < count; ++i) {
    const vuSystem::Resource* r = vuSystem::FindResource(vuSystem::kResourceBitmap, names[i]);
    if (r == nullptr) continue;
    Picture picture;
    picture.data = r->data;
    picture.size = r->size;
    prepared.pictures.push_back(std::move(picture));
  }
  if (prepared.pictures.empty()) return;
  prepared.format = format;
  prepared.stop = false;
  // Without a thread the pictures are decoded here, and LoadObject takes them over as usual.
  prepared.worker = vuPlatform::StartThread(
      "vu pictures", [] { DecodeAll(&prepared); }, [] { prepared.AskToStop(); });
}

std::unique_ptr<Surface> TakePreparedPicture(const vuSystem::Resource& resource,
                                             const vuPlatform::PixelFormat& format) {
  std::unique_lock<std::mutex> guard(prepared.lock);
  for (Picture& picture : prepared.pictures) {
    // The same bytes: a resource registered later under that name is not the one decoded.
    if (picture.taken || picture.data != resource.data || picture.size != resource.size)
      continue;
    picture.taken = true;
    prepared.finished.wait(guard, [&] { return picture.done; });
    std::unique_ptr<Surface> surface = std::move(picture.surface);
    if (surface && !SameFormat(surface->format, format)) surface.reset();
    return surface;
  }
  return {};
}

void ReleasePreparedPictures() {
  prepared.Stop();
  prepared.pictures.clear();
  prepared.stop = false;
}

int PreparedPictureCount() {
  std::lock_guard<std::mutex> guard(prepared.lock);
  int count = 0;
  for (const Picture& picture : prepared.pictures)
    if (picture.surface) ++count;
  return count;
}

}  // namespace vuDraw
