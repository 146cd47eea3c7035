// Draw-object loaders, colour keys and surface recovery. Images come from a BMP file beside
// the executable first, then from the embedded bitmap of the same name; every refusal shows the
// engine's error box and returns 0.
#include "draw/objects.h"

#include <cstring>
#include <string>

#include "base/system.h"
#include "draw/draw.h"
#include "draw/gdi.h"
#include "draw/startup_pictures.h"

namespace vuDraw {
namespace {

const char kNameTooLong[] = "ファイル名またはリソース名が長すぎます";
const char kTooMany[] = "オブジェクト数が多過ぎます";
const char kBadBitmap[] = "BMPファイルを読み込めません";
const char kCannotCreate[] = "スプライトを作成できません";

// The nullptr is a constant initialiser, so it is in place before dynamic initialisation starts. A
// pack reader that installs itself from a static initialiser in another source file is therefore
// not overwritten.
PackReloader packReloader = nullptr;

// The limit of 30 bytes stays below the 32-byte name field, so a name that passes here is stored
// whole by Reserve, terminator included.
bool NameTooLong(const char* name) { return std::strlen(name) > kMaxObjectName; }

// An entry counts as free by its empty name alone, whatever its surface holds. The search starts
// at 4, so 0 can stand for a full table.
int FindFreeEntry() {
  for (int h = kFirstLoadedObject; h < kDrawObjectCount; ++h)
    if (state.drawObjects[h].name[0] == '\0') return h;
  return 0;
}

// Takes the entry by giving it a name. The surface, key and size are left for the caller to fill
// in. strncpy adds no terminator when it fills its limit, hence the explicit last byte. The name
// must not point into the entry itself.
void Reserve(DrawObject* entry, const char* name) {
  std::strncpy(entry->name, name, sizeof entry->name - 1);
  entry->name[sizeof entry->name - 1] = '\0';
  entry->fromPack = 0;
  entry->memoryKind = 2;
}

// Kind 2 asks for video memory, any other kind for system memory.
bool InSystemMemory(int kind) { return kind != 2; }

int DefaultKey() { return state.keyFromTopLeft ? -1 : state.defaultColorKey; }

// The entry keeps the COLORREF (or -1) rather than the converted pixel, because RestoreSurfaces
// feeds it back as the default key when the picture is loaded again.
void GiveDefaultKey(DrawObject* entry) {
  entry->colorKey = DefaultKey();
  ApplyColorKey(entry->surface.get(), entry->colorKey);
}

// The embedded bitmap of that name, decoded straight into the object's surface. The image is
// in place before the key is taken, so a key of -1 sees the image's own top-left pixel.
bool LoadFromResource(DrawObject* entry, const char* name, int kind) {
  const vuSystem::Resource* res = vuSystem::FindResource(vuSystem::kResourceBitmap, name);
  if (res == nullptr) return false;
  entry->surface = TakePreparedPicture(*res, state.pixelFormat);
  // TakePreparedPicture is not told the memory kind, so the flag is set on what it returns;
  // DecodeBmpToSurface takes it as an argument.
  if (entry->surface)
    entry->surface->systemMemory = InSystemMemory(kind);
  else
    entry->surface =
        DecodeBmpToSurface(res->data, res->size, state.pixelFormat, InSystemMemory(kind));
  if (!entry->surface) return false;
  entry->width = static_cast<uint16_t>(entry->surface->width);
  entry->height = static_cast<uint16_t>(entry->surface->height);
  GiveDefaultKey(entry);
  return true;
}

// What the English line says about a picture that could not be loaded: the file tried and why
// it did not serve, and that no built-in picture stood in.
std::string PictureCause(const char* name) {
  const std::string path = vuSystem::FindDataFile(name);
  const std::string problem = vuSystem::OpenProblem(path);
  // An empty problem means the file could be opened, so the blame falls on its contents; otherwise
  // the reason it could not be opened is quoted.
  if (!problem.empty())
    return "cannot read '" + std::string(name) + "' (looked in " + path +
           " and the built-in pictures): " + problem;
  return "cannot read '" + std::string(name) + "': " + path +
         " is no BMP picture the engine reads, and no built-in picture has that name";
}

bool LoadInto(DrawObject* entry, const char* name, int kind) {
  const std::string path = vuSystem::FindDataFile(name);
  // This call looks for a resource under the full path and then for the file. Only when both fail
  // does LoadFromResource try the bare name.
  entry->surface = LoadBitmapSurface(path.c_str(), &entry->width, &entry->height, kind);
  if (entry->surface) {
    GiveDefaultKey(entry);
    return true;
  }
  return LoadFromResource(entry, name, kind);
}

}  // namespace

DrawObject* ObjectAt(int handle) {
  if (handle < 0 || handle >= kDrawObjectCount) return nullptr;
  return &state.drawObjects[handle];
}

Surface* ObjectSurface(int handle) {
  DrawObject* entry = ObjectAt(handle);
  return entry ? entry->surface.get() : nullptr;
}

std::unique_ptr<Surface> CreateObjectSurface(int width, int height, int kind) {
  return CreateSurface(width, height, state.pixelFormat, InSystemMemory(kind));
}

// Assigning a fresh DrawObject frees the old surface and resets every field. Unlike ReleaseObject,
// it also works on an entry that has a name but no surface.
void ResetObjectEntry(DrawObject* entry) { *entry = DrawObject{}; }

// ---- loaders ---------------------------------------------------------------------------------

int LoadObject(const char* name, int kind) {
  const char* source = "vuDraw::LoadObject";
  if (name == nullptr) name = "";
  if (NameTooLong(name)) return vuSystem::ReportError(source, kNameTooLong);
  const int handle = FindFreeEntry();
  if (handle == 0) return vuSystem::ReportError(source, kTooMany);
  DrawObject* entry = &state.drawObjects[handle];
  Reserve(entry, name);
  if (LoadInto(entry, name, kind)) return handle;
  return vuSystem::ReportErrorBecause(source, kBadBitmap, PictureCause(name));
}

int CreateObject(int width, int height, int kind) {
  const char* source = "vuDraw::CreateObject";
  const int handle = FindFreeEntry();
  if (handle == 0) return vuSystem::ReportError(source, kTooMany);
  DrawObject* entry = &state.drawObjects[handle];
  // The name "*" takes the entry and also tells RestoreSurfaces that there is no source to load it
  // from again.
  Reserve(entry, "*");
  entry->width = static_cast<uint16_t>(width);
  entry->height = static_cast<uint16_t>(height);
  entry->surface = CreateObjectSurface(width, height, kind);
  if (!entry->surface) return vuSystem::ReportError(source, kCannotCreate);
  GiveDefaultKey(entry);
  return handle;
}

int SwapObject(const char* name, int handle, int kind) {
  const char* source = "vuDraw::SwapObject";
  if (name == nullptr) name = "";
  if (NameTooLong(name)) return vuSystem::ReportError(source, kNameTooLong);
  DrawObject* entry = ObjectAt(handle);
  if (entry == nullptr) return 0;
  const std::string wanted = name;  // the name may be the entry's own
  // The old image goes before the new one is read, so after a failed load the handle has no
  // surface but stays taken under the new name.
  entry->surface.reset();
  Reserve(entry, wanted.c_str());
  if (LoadInto(entry, wanted.c_str(), kind)) return 1;
  return vuSystem::ReportErrorBecause(source, kBadBitmap, PictureCause(wanted.c_str()));
}

void ReleaseObject(int handle) {
  DrawObject* entry = ObjectAt(handle);
  if (entry == nullptr || !entry->surface) return;
  entry->surface.reset();
  // Emptying the name is what hands the entry back to FindFreeEntry. The pack flag and memory kind
  // can stay, since Reserve sets both again.
  entry->name[0] = '\0';
  entry->colorKey = 0;
  entry->width = 0;
  entry->height = 0;
}

// ---- colour keys -----------------------------------------------------------------------------

void SetDefaultColorKey(int colorRef) {
  state.defaultColorKey = colorRef;
  state.keyFromTopLeft = 0;
}

void UseTopLeftColorKey() { state.keyFromTopLeft = 1; }

int SetObjectColorKey(int handle, int colorRef) {
  DrawObject* entry = ObjectAt(handle);
  if (entry == nullptr || !entry->surface) return kDdErrInvalidObject;
  const int result = ApplyColorKey(entry->surface.get(), colorRef);
  // The key is recorded whatever the device answered, so a later reload applies it again.
  entry->colorKey = colorRef;
  return result;
}

int SetObjectColorKeyTopLeft(int handle) { return SetObjectColorKey(handle, -1); }

int CopyColorKey(int destination, int source) {
  Surface* to = ObjectSurface(destination);
  Surface* from = ObjectSurface(source);
  if (to == nullptr || from == nullptr) return kDdErrInvalidObject;
  // The device pixel is passed across as it is, with no COLORREF conversion, and the destination
  // entry's colorKey field is not changed.
  uint16_t key = 0;
  const int got = GetSurfaceColorKey(from, &key);
  if (got != kDdOk) return got;
  return SetSurfaceColorKey(to, key);
}

// Writes the colour at (0, 0) through the context, reads the pixel back through a lock, and
// puts the old colour back: the display's own conversion decides the value.
uint32_t ColorToPixel(Surface* surface, int colorRef) {
  // With -1 nothing is written, so the lock below reads the image's own pixel. Otherwise pure red,
  // COLORREF 0x0000FF, reads back as 0xF800 on a 5-6-5 surface.
  const bool convert = colorRef != -1 && CanGetDc(surface);
  const uint32_t saved = convert ? DcGetPixel(surface, 0, 0) : 0;
  if (convert) DcSetPixel(surface, 0, 0, static_cast<uint32_t>(colorRef));
  // Pixels are 16 bits wide, so no real one can equal this failure value.
  uint32_t result = 0xFFFFFFFFu;
  if (uint16_t* pixels = LockSurface(surface)) {
    result = pixels[0];
    UnlockSurface(surface);
  }
  // The old pixel goes back only after the unlock, and the context is checked afresh.
  if (convert && CanGetDc(surface)) DcSetPixel(surface, 0, 0, saved);
  return result;
}

int ApplyColorKey(Surface* surface, int colorRef) {
  if (surface == nullptr) return kDdErrInvalidObject;
  return SetSurfaceColorKey(surface, static_cast<uint16_t>(ColorToPixel(surface, colorRef)));
}

// ---- bitmaps onto surfaces ----------------------------------------------------------------------

int CopyBitmapToSurface(Surface* surface, const Bitmap* bitmap, int sx, int sy, int sw, int sh) {
  if (surface == nullptr || bitmap == nullptr) return kDdErrGeneric;
  // A lost surface is restored first so that it can be painted; if it still gives no context, the
  // call ends as surface lost.
  RestoreSurface(surface);
  if (!CanGetDc(surface)) return kDdErrSurfaceLost;
  StretchBitmap(surface, surface->width, surface->height, *bitmap, sx, sy,
                sw != 0 ? sw : bitmap->width, sh != 0 ? sh : bitmap->height);
  return kDdOk;
}

std::unique_ptr<Surface> LoadBitmapSurface(const char* path, uint16_t* width, uint16_t* height,
                                           int kind) {
  const bool systemMemory = InSystemMemory(kind);
  std::unique_ptr<Surface> surface;
  const vuSystem::Resource* res = vuSystem::FindResource(vuSystem::kResourceBitmap, path);
  if (res != nullptr)
    surface = DecodeBmpToSurface(res->data, res->size, state.pixelFormat, systemMemory);
  // Reached when no resource has that name and also when one was found but could not be decoded.
  // The caller's width and height are written only on success.
  if (!surface) surface = LoadBmpFileToSurface(path, state.pixelFormat, systemMemory);
  if (!surface) return {};
  *width = static_cast<uint16_t>(surface->width);
  *height = static_cast<uint16_t>(surface->height);
  return surface;
}

// ---- recovery after a loss -------------------------------------------------------------------

void SetPackReloader(PackReloader reloader) { packReloader = reloader; }

// The screen surfaces come first, then the set-up's own sprites, which get their memory back but
// no picture, then the loaded objects. A pack reload may call this function again if its copy
// meets a lost surface.
void RestoreSurfaces() {
  RestoreSurface(state.primarySurface.get());
  if (IsSurfaceLost(state.backBuffer.get())) RestoreSurface(state.backBuffer.get());
  for (int h = 0; h < kFirstLoadedObject; ++h)
    if (IsSurfaceLost(ObjectSurface(h))) RestoreSurface(ObjectSurface(h));
  for (int h = kFirstLoadedObject; h < kDrawObjectCount; ++h) {
    DrawObject* entry = &state.drawObjects[h];
    if (entry->name[0] == '\0' || !entry->surface || !entry->surface->lost) continue;
    RestoreSurface(entry->surface.get());
    if (entry->name[0] == '*') continue;  // blank objects simply come back empty
    // The loaders take their key from the default, so the entry's own key is made the default
    // before the reload. A stored -1 works too: keyFromTopLeft becomes 0, but DefaultKey then
    // returns the -1 itself.
    SetDefaultColorKey(entry->colorKey);
    // The reload rewrites entry->name, so it is given a copy.
    const std::string name = entry->name;
    if (entry->fromPack == 1) {
      if (packReloader) packReloader(name.c_str(), h, entry->memoryKind);
    } else {
      // The result is not checked: a picture that cannot be read shows its error box and the loop
      // goes on to the next entry.
      SwapObject(name.c_str(), h, entry->memoryKind);
    }
  }
}

}  // namespace vuDraw
