// The gallery's pack page: a long tune streamed from a sound pack while pictures are loaded one
// after another from an image pack. The page makes its own data the first time it is shown: six
// views of the gallery's photo saved as bitmaps and a 20-second tune saved as a WAVE, in a folder
// beside the executable, then packs both with the engine's converters.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "page.h"
#include "vu.h"

namespace {

constexpr const char* kFolder = "gallery_packs";
constexpr const char* kImagePack = "gallery_images.pak";
constexpr const char* kSoundPack = "gallery_sounds.pak";
constexpr int kViews = 6;
constexpr int kShown = 4;  // pictures on the page at once

int stream = -1;
int shown[kShown] = {};
int nextView = 0;
int frames = 0;
// The bytes played since the page was turned to: the stream's play position runs round its
// ring of four seconds, so each frame adds how far it moved on.
uint64_t played = 0;
uint32_t lastPosition = 0;
bool made = false;
bool imagesPacked = false;  // vuDraw::Convert refuses on a desktop of 16 bits or fewer

void PutLe(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 20-second tune, 22050 Hz mono 16-bit: a slow arpeggio with a soft decay on each note.
void WriteTune(const std::filesystem::path& path) {
  constexpr int kRate = 22050, kSeconds = 20;
  constexpr double kNotes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23};
  const uint32_t samples = kRate * kSeconds;
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  PutLe(out, 36 + samples * 2, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, 1, 2);  // mono
  PutLe(out, kRate, 4);
  PutLe(out, kRate * 2, 4);
  PutLe(out, 2, 2);
  PutLe(out, 16, 2);
  out.write("data", 4);
  PutLe(out, samples * 2, 4);
  const int noteLength = kRate / 4;
  for (uint32_t i = 0; i < samples; ++i) {
    const int note = static_cast<int>(i / noteLength);
    const double t = static_cast<double>(i % noteLength) / kRate;
    const double f = kNotes[note % 8] * ((note / 32) % 2 ? 1.5 : 1.0);
    const double v = std::sin(2 * M_PI * f * t) * std::exp(-4.0 * t) * 9000;
    PutLe(out, static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
  }
}

// Six views of the photo, each drawn on the back buffer and saved from it as a bitmap.
void WriteViews() {
  for (int i = 0; i < kViews; ++i) {
    vuDraw::FillRect(0, 0, 160, 160, gallery::Pixel(0x302820 + 0x080604 * i));
    vuDraw::DrawRotatedZoom(0, 0, 160, 160, i * 60, 0.45f + 0.05f * i, gallery::Photo(), 0, 0, 256,
                            256);
    char name[64];
    std::snprintf(name, sizeof name, "%s/VIEW%d.BMP", kFolder, i + 1);
    vuDraw::SaveScreenshot(name, 160, 160);
  }
}

void MakePacks() {
  if (made) return;
  made = true;
  const std::filesystem::path folder = std::filesystem::path(vuSystem::GetDirectory(0)) / kFolder;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  WriteViews();
  WriteTune(folder / "TUNE.WAV");
  imagesPacked = vuDraw::Convert(kImagePack, kFolder, 1) == 1;
  vuSound::Convert(kSoundPack, kFolder, 1);
}

void Enter() {
  MakePacks();
  vuSound::SetPackFile(kSoundPack);
  if (stream < 0) stream = vuSound::LoadStream("TUNE.WAV", 0);
  vuSound::PlayLoop(stream, 0);
  frames = 0;
  played = 0;
  lastPosition = vuSound::GetPosition(stream);
}

void CountPlayed() {
  const uint32_t ring = stream >= 0 ? vuSound::state.sounds[stream].stream.bufferSize : 0;
  const uint32_t position = vuSound::GetPosition(stream);
  if (ring != 0 && position < ring && lastPosition < ring)
    played += (position + ring - lastPosition) % ring;
  lastPosition = position;
}

void Leave() { vuSound::Stop(stream, -1); }

void Frame() {
  gallery::Backdrop();
  // Every half second the oldest picture gives way to the next view from the image pack.
  if (imagesPacked && frames++ % 30 == 0) {
    const int slot = nextView % kShown;
    if (shown[slot] != 0) vuDraw::ReleaseObject(shown[slot]);
    char name[32];
    std::snprintf(name, sizeof name, "view%d.bmp", nextView % kViews + 1);
    vuSystem::MakeExePath(kImagePack);  // names the pack the loader reads
    shown[slot] = vuDraw::LoadPack(name, 2);
    ++nextView;
  }
  for (int i = 0; i < kShown; ++i)
    if (shown[i] != 0) vuDraw::Draw(i * 160, 120, shown[i], 0, 0, 160, 160);
  CountPlayed();
  char sound[96], images[96];
  if (vuSound::state.soundDevice == 0 || stream < 0)
    std::snprintf(sound, sizeof sound, "sound pack: no audio device, so TUNE.WAV is not played");
  else
    std::snprintf(sound, sizeof sound, "sound pack: TUNE.WAV streamed, %llu bytes played",
                  static_cast<unsigned long long>(played));
  if (imagesPacked)
    std::snprintf(images, sizeof images, "image pack: VIEW%d.BMP loaded, one every half second",
                  (nextView - 1) % kViews + 1);
  else
    std::snprintf(images, sizeof images,
                  "image pack: none (Convert wants a desktop above 16 bits)");
  vuDraw::CreateFont(1, 16, 0, 0, 0, 0);
  vuDraw::SetTextColors(0xE0F0FF, 0, 1);
  vuDraw::PutText(16, 300, sound);
  vuDraw::PutText(16, 320, images);
  vuDraw::DeleteFont();
}

}  // namespace

GALLERY_PAGE_LEAVING(400, "packs",
                     "packs: pictures from an image pack, a tune streamed from a sound pack", Enter,
                     Frame, Leave);
