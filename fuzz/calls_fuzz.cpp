// The public operations of vuDraw and vuSound on any arguments: the bytes are read as a run of
// calls (drawing, blends, geometry, primitives, pixel effects, text, wipes and transitions,
// objects and sounds loaded from small files, packs, streams, playback, music commands) with
// extreme integers, non-finite floats, bad handles and odd clip rectangles, on a small headless
// screen in either pixel layout. After every call no surface may stay locked and the screen
// must be as it was made; writes beyond the back buffer meet the wide guard zones around it.
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "draw/bmp.h"
#include "draw/draw.h"
#include "draw/packs/image_pack_format.h"
#include "draw/transition.h"
#include "fuzz/fuzz_support.h"
#include "platform/headless/headless_audio.h"
#include "platform/midi_synth.h"
#include "sound/music.h"
#include "sound/pack_format.h"

// Wide guard zones around every allocation: the back buffer of 64 x 48 pixels is 6 KB, and a
// row or more written past either of its ends lands in poisoned memory.
extern "C" const char* __asan_default_options() { return "redzone=2048:max_redzone=2048"; }

namespace {

using fuzzsupport::Require;

// The checks, the edge values in Int and the range of its small values are tied to this size: a
// byte below 64 there gives -8 to 55, so most such coordinates fall on a 64 x 48 screen.
constexpr int kW = 64, kH = 48;
// Longer inputs are turned away at the entry point before any engine work is done.
constexpr size_t kMaxInput = 4096;
constexpr int kMaxCalls = 96;  // so every input runs in milliseconds

// ---- the arguments -----------------------------------------------------------------------------

class Reader {
 public:
  // Keeps pointers into the caller's bytes and copies nothing, so the data must outlive the
  // reader.
  Reader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool empty() const { return p_ == end_; }
  // Past the end this gives 0 instead of reading on, so a call whose bytes run out still gets a
  // full set of arguments. Callers need no length check of their own.
  uint8_t U8() { return p_ < end_ ? *p_++ : 0; }
  // Puts the first byte highest: 01 02 03 04 reads as 0x01020304. When the input ends early the
  // missing low bytes are zero, so 01 02 alone reads as 0x01020000.
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | U8();
    return v;
  }
  // Mostly values near the screen, often its edges, sometimes the far ends of int.
  int Int() {
    // Sixteen entries, to match the k & 15 that picks one. Change the mask in Int together with
    // the length of this table.
    static const int kExtremes[] = {
        INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1, 1 << 30, -(1 << 30), 1000000000, -1000000000,
        65535,   65536,   32767,       -32768,      8192,    8193,       16777216,   -16777216};
    const uint8_t k = U8();
    // The top three bits of k choose the kind of value and the low bits often serve as the value
    // itself, so small numbers cost one byte. An exhausted reader gives k = 0 and therefore -8,
    // not 0.
    switch (k >> 5) {
      case 0:
      case 1:
        return static_cast<int>(k & 63) - 8;
      case 2:
        // A second byte widens the range to -64 to 191, which goes past the screen on both sides.
        return static_cast<int>(U8()) - 64;
      case 3: {
        // Eight entries for the three bits of k & 7: the screen's sides, the last column and row,
        // and the values just outside or well beyond them.
        const int edges[] = {0, kW, kH, kW - 1, kH - 1, -1, 1, 2 * kW};
        return edges[k & 7];
      }
      case 4:
        // Here k is 128 to 159, so its low four bits reach each of the sixteen extremes twice.
        return kExtremes[k & 15];
      case 5:
        return static_cast<int>(static_cast<int16_t>(U8() << 8 | U8()));
      default:
        // The remaining quarter of the byte values, 192 and up, spends four more bytes on any
        // 32-bit pattern.
        return static_cast<int>(U32());
    }
  }
  float Float() {
    const uint8_t k = U8();
    // Eight of the sixteen low-nibble values give a special number and the other eight an ordinary
    // small one. An exhausted reader gives k = 0, so missing floats arrive as NaN.
    switch (k & 15) {
      case 0:
        return std::numeric_limits<float>::quiet_NaN();
      case 1:
        return std::numeric_limits<float>::infinity();
      case 2:
        return -std::numeric_limits<float>::infinity();
      case 3:
        return std::numeric_limits<float>::max();
      case 4:
        return -std::numeric_limits<float>::max();
      case 5:
        return std::numeric_limits<float>::denorm_min();
      case 6:
        return 1e9f;
      case 7: {
        // Any bit pattern may come out, further NaNs and denormals included. memcpy carries the
        // bits over because reading them through a float pointer would break the aliasing rules.
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
      }
      default:
        // A signed byte in sixteenths covers -8.0 to 7.9375: 0xF0 is -16 and gives -1.0, and 0x08
        // gives 0.5.
        return static_cast<float>(static_cast<int8_t>(U8())) / 16.0f;
    }
  }
  // Text of the input's own bytes (any bytes but zero), up to 40 of them.
  std::string Text() {
    std::string s;
    // The remainder by 41 gives lengths 0 to 40. The empty() test ends the text with the input,
    // since U8 would otherwise fill the rest with zeros that turn into spaces.
    for (int n = U8() % 41; n > 0 && !empty(); --n) {
      const char c = static_cast<char>(U8());
      // The text is passed on through c_str(), where a zero byte would cut it short, so a space
      // stands in for it.
      s.push_back(c != '\0' ? c : ' ');
    }
    return s;
  }
  // A file name without folders, so no call reaches beyond the files this target made.
  std::string Name() {
    std::string s;
    // Between 0 and 33 characters, fewer if the input runs out, so the name can also be empty.
    for (int n = U8() % 34; n > 0 && !empty(); --n) {
      const uint8_t c = U8();
      // Both kinds of slash become underscores, which keeps the result a single path component.
      // Zero becomes one too, as the name is used as a C string.
      s.push_back(c == '/' || c == '\\' || c == '\0' ? '_' : static_cast<char>(c));
    }
    return s;
  }
  const uint8_t* Take(size_t n, size_t* got) {
    *got = std::min(n, static_cast<size_t>(end_ - p_));
    // The result points into the input itself and holds *got bytes, which may be fewer than asked
    // for and may be zero. Callers must go by *got, not by n.
    const uint8_t* at = p_;
    p_ += *got;
    return at;
  }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
};

// ---- the files the calls load -------------------------------------------------------------------

void PutLe(std::string* out, uint32_t v, int bytes) {
  // Lowest byte first, and only as many bytes as asked: 54 in four bytes is 36 00 00 00. Higher
  // bytes of v are dropped without notice, which the pixel loop in Bmp relies on.
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>(v >> (8 * i) & 0xFF));
}

// Builds an uncompressed 24-bit picture: 14 bytes of file header, 40 of picture header, then the
// rows. The 54 written as the data offset is the sum of the two headers.
std::string Bmp(int w, int h) {
  // Rows in a BMP are padded to a multiple of four bytes. A width of 3 needs 9 bytes and takes 12,
  // while a width of 12 needs 36 and takes no padding.
  const uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
  std::string b = "BM";
  PutLe(&b, 54 + row * h, 4);
  PutLe(&b, 0, 4);
  PutLe(&b, 54, 4);
  PutLe(&b, 40, 4);
  PutLe(&b, w, 4);
  PutLe(&b, h, 4);
  PutLe(&b, 1, 2);
  PutLe(&b, 24, 2);
  // Six zero fields fill the picture header up to the 40 bytes it declares: 16 are written above
  // and these add 24.
  for (int i = 0; i < 6; ++i) PutLe(&b, 0, 4);
  for (int y = 0; y < h; ++y) {
    // The sum may pass 24 bits, and PutLe then keeps the low three bytes: x = 11, y = 8 gives
    // 0x2326290, stored as the colour 0x326290. The pixels thus differ across the picture without
    // any clamping.
    for (int x = 0; x < w; ++x) PutLe(&b, static_cast<uint32_t>(x * 0x102030 + y * 0x302010), 3);
    // Adds the 0 to 3 padding bytes, so the data matches the size already written in the file
    // header.
    b.append(row - w * 3, '\0');
  }
  return b;
}

// An 18-byte wave format for 8-bit mono. One sample is one byte, so the bytes per second equal the
// rate, which is why rate is written twice. The last field says that no extra bytes follow.
std::vector<uint8_t> PcmFormat(int rate) {
  std::string f;
  PutLe(&f, 1, 2);  // PCM
  PutLe(&f, 1, 2);  // mono
  PutLe(&f, rate, 4);
  PutLe(&f, rate, 4);
  PutLe(&f, 1, 2);
  PutLe(&f, 8, 2);
  PutLe(&f, 0, 2);
  return {f.begin(), f.end()};
}

// A square wave around the 8-bit midpoint of 128: eight samples at 88, then eight at 168, and so
// on. At 8000 samples a second that is a 500 Hz tone.
std::vector<uint8_t> Tone(size_t n) {
  std::vector<uint8_t> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<uint8_t>(128 + ((i / 8) % 2 ? 40 : -40));
  return s;
}

// Turns a byte vector into a string, so pack entries can be joined with + and handed to the same
// write helper as the pictures.
std::string Bytes(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

// A format-0 piece: one note on and off.
std::string Midi() {
  std::string m = "MThd";
  // The explicit lengths here and below matter: the literals contain zero bytes, and without a
  // count the string would end at the first of them.
  m += std::string("\0\0\0\x06\0\0\0\x01\x01\xE0", 10);
  const std::string track = std::string("\x00\x90\x3C\x60\x60\x80\x3C\x00\x00\xFF\x2F\x00", 12);
  m += "MTrk";
  // The track length is four bytes, highest first. Three are fixed at zero, so this holds for
  // tracks of up to 255 bytes; a longer piece would need the full length written.
  m += std::string("\0\0\0", 3) + static_cast<char>(track.size());
  return m + track;
}

// The names the calls use; each is a link beside the executable into the scratch directory.
struct Files {
  // These are bare names, not paths. The loaders are given the name, while this target writes the
  // contents through the scratch directory's path.
  std::string bmp, wav, imagePack, soundPack, midi, input, screenshot, capture, convertPack,
      convertFolder;
};

// Does its work on the first input and returns the same set afterwards, with a filled bmp name as
// the sign that it has run. The files outlive an input, so what one input writes to them can be
// met by a later one in the same process.
const Files& MakeFiles() {
  static Files f;
  if (!f.bmp.empty()) return f;
  // The process number keeps the link names of several runs sharing one executable directory
  // apart.
  const std::string tag = "cf" + std::to_string(getpid());
  const std::string exe = vuSystem::GetDirectory(0);
  const std::string scratch = fuzzsupport::ScratchDir();
  // Static so that the exit handler can use it: atexit takes a plain function, and a lambda
  // converts to one only when it captures nothing. It is built before the handler is registered,
  // so it is still alive when the handler runs.
  static std::vector<std::string> links;
  auto link = [&](const std::string& name) {
    // symlink fails if the name exists, so a link left by an earlier process with the same number
    // is removed first.
    std::remove((exe + name).c_str());
    // The target need not exist yet. The link dangles until something is written under that name
    // in the scratch directory.
    Require(symlink((scratch + "/" + name).c_str(), (exe + name).c_str()) == 0,
            "a link beside the executable can be made");
    links.push_back(exe + name);
    return name;
  };
  // Writes to the scratch path directly and not through the link, so it also serves files inside
  // the convert folder, which have no link of their own.
  auto write = [&](const std::string& name, const std::string& bytes) {
    fuzzsupport::WriteBytes((scratch + "/" + name).c_str(),
                            reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  };
  f.bmp = link(tag + ".bmp");
  // This picture has rows of 36 bytes and no padding, while the 3 x 2 one in the convert folder
  // has three padding bytes a row, so both row shapes get read.
  write(f.bmp, Bmp(12, 9));
  f.wav = link(tag + ".wav");
  // 800 samples at 8000 a second make a tenth of a second of sound.
  write(f.wav, Bytes(vuSound::pack::WaveBytes(PcmFormat(8000), Tone(800))));
  f.imagePack = link(tag + "i.pak");
  vuDraw::Bitmap picture;
  picture.width = 10;
  picture.height = 7;
  // The count of 70 must stay 10 x 7, one colour per pixel. The largest value, 69 * 0x030507 =
  // 0xD05AE3, still fits the 24 bits of a colour.
  for (int i = 0; i < 70; ++i) picture.pixels.push_back(static_cast<uint32_t>(i * 0x030507));
  write(f.imagePack,
        vuDraw::EncodeImagePackEntry("A.BMP", picture) + vuDraw::EncodeImagePackEntry("", picture));
  f.soundPack = link(tag + "s.pak");
  // A short entry, and one of 6 seconds that is streamed.
  write(f.soundPack,
        Bytes(vuSound::pack::EntryBytes("A.WAV", PcmFormat(8000), Tone(400))) +
            Bytes(vuSound::pack::EntryBytes("LONG.WAV", PcmFormat(4000), Tone(24000))));
  f.midi = link(tag + ".mid");
  write(f.midi, Midi());
  // Nothing is written here; the file first appears when the last case of Objects stores bytes of
  // the input in it.
  f.input = link(tag + ".in");
  f.screenshot = link(tag + "shot.bmp");
  f.capture = link(tag + ".wav.out");
  f.convertPack = link(tag + "c.pak");
  f.convertFolder = link(tag + "dir");
  // The folder is created at the place its link already points to, and must exist before the two
  // files below are written into it.
  mkdir((scratch + "/" + f.convertFolder).c_str(), 0700);
  write(f.convertFolder + "/P.BMP", Bmp(3, 2));
  write(f.convertFolder + "/Q.WAV", Bytes(vuSound::pack::WaveBytes(PcmFormat(8000), Tone(100))));
  // Removes the links beside the executable, not the files they point to in the scratch directory.
  std::atexit([] {
    for (const std::string& l : links) std::remove(l.c_str());
  });
  return f;
}

// ---- the engine's state ------------------------------------------------------------------------

// A fresh engine on a small screen in the layout asked for, so every input starts alike.
void Start(bool rgb555) {
  // The platform is chosen and all three states are reset before the screen opens, so the screen
  // is built from the pixel layout set just above it and not from anything the previous input
  // left.
  vuPlatform::Select("headless");
  vuHeadless::SetDialogEcho(false);
  vuSystem::ResetState();
  vuDraw::ResetState();
  vuSound::ResetState();
  vuHeadless::SetDisplayFormat(rgb555 ? vuPlatform::kRgb555 : vuPlatform::kRgb565);
  Require(vuDraw::Screen(kW, kH, 1) == 1, "the headless screen opens");
  vuDraw::SetVSync(0);
}

// Looks at the back buffer, the primary surface and all object slots, not just the handles this
// run made, so a lock leaked on a surface the engine made itself is found too. Slots without a
// surface are skipped.
bool NoneLocked() {
  const vuDraw::State& s = vuDraw::state;
  if (s.backBuffer && s.backBuffer->lockCount != 0) return false;
  if (s.primarySurface && s.primarySurface->lockCount != 0) return false;
  for (int h = 0; h < vuDraw::kDrawObjectCount; ++h)
    if (s.drawObjects[h].surface && s.drawObjects[h].surface->lockCount != 0) return false;
  return true;
}

// Holds the address of the back buffer as it was just after the screen opened and compares the
// state with it after each call.
struct Check {
  const vuDraw::Surface* back;
  void operator()() const {
    Require(NoneLocked(), "no surface stays locked after a call");
    const vuDraw::Surface* now = vuDraw::state.backBuffer.get();
    // The address is compared first, so a missing or replaced back buffer fails the test before
    // any of its fields is read. The pitch is counted in pixels here: 64 x 48 gives 3072 of them.
    Require(now == back && now->width == kW && now->height == kH && now->pitch == kW &&
                now->pixels.size() == static_cast<size_t>(kW) * kH,
            "the back buffer stays the one the screen made");
  }
};

// ---- the calls ---------------------------------------------------------------------------------

struct Calls {
  // A reference, because the driver's loop watches the same reader to learn when the input is used
  // up.
  Reader& in;
  const Files& files;
  // Handles are not taken out when they are released, so later calls also get stale ones, or ones
  // whose slot has been given to something else.
  std::vector<int> objects;  // handles the run made, for calls to find
  std::vector<int> sounds;

  // Picks a handle by one byte: below 96 one the run made, up to 159 one of 0 to 3, above that any
  // integer. With two objects, 95 picks index 95 % 2 = 1. While the list is empty, the low bytes
  // fall through to the second choice.
  int Object() {
    const uint8_t k = in.U8();
    if (k < 96 && !objects.empty()) return objects[k % objects.size()];
    if (k < 160) return k & 3;  // the screen's own sprites
    return in.Int();
  }
  // Like Object, with a wider share for the run's own sounds: below 128 one of those, 128 to 159 a
  // number within the slot range, above that any integer.
  int Sound() {
    const uint8_t k = in.U8();
    if (k < 128 && !sounds.empty()) return sounds[k % sounds.size()];
    if (k < 160) return k % vuSound::kSoundSlots;
    return in.Int();
  }
  // A quarter of the first bytes lead to an arbitrary integer; the rest give a small selector from
  // -3 to 2, so that values likely to be valid come up often.
  int Sel() { return in.U8() % 4 == 0 ? in.Int() : static_cast<int>(in.U8() % 6) - 3; }
  // Keeps positive handles and drops the results of failed loads. Past 64 entries the object still
  // exists in the engine but is no longer remembered here.
  void Made(int h) {
    if (h > 0 && objects.size() < 64) objects.push_back(h);
  }
  // Zero counts as a usable handle here, unlike in Made.
  void MadeSound(int h) {
    if (h >= 0 && sounds.size() < 64) sounds.push_back(h);
  }
  // A known file now and then, else the input's own name.
  std::string FileName(const std::string& known) { return in.U8() < 200 ? known : in.Name(); }
  // Gives 0 to 8 points. With none, data() may be null, so the shape calls also meet a zero count.
  std::vector<vuDraw::Point> Points() {
    std::vector<vuDraw::Point> p(in.U8() % 9);
    for (vuDraw::Point& q : p) q = {in.Int(), in.Int()};
    return p;
  }

  // The position, object and source rectangle are read before the switch, in a fixed order; extra
  // arguments are read in the case that needs them. Adding a read above the switch would change
  // the meaning of saved inputs.
  void Blend(uint8_t which) {
    int x = in.Int(), y = in.Int();
    const int o = Object();
    int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int();
    // The remainder by 20 makes the default case number 19. A new blend needs both a new case and
    // a larger divisor, or it is never reached.
    switch (which % 20) {
      case 0:
        vuDraw::DrawHalf(x, y, o, l, t, r, b);
        break;
      case 1:
        vuDraw::DrawAlpha(x, y, in.Float(), o, l, t, r, b);
        break;
      case 2:
        vuDraw::DrawAlphaRGB(x, y, in.Float(), in.Float(), in.Float(), o, l, t, r, b);
        break;
      case 3:
        vuDraw::DrawCrossFade(x, y, in.Int(), o, l, t, r, b);
        break;
      case 4:
        vuDraw::DrawCrossFadeRGB(x, y, in.Int(), in.Int(), in.Int(), o, l, t, r, b);
        break;
      case 5:
        vuDraw::DrawAlphaGradient(x, y, in.Float(), in.Float(), in.Float(), in.Int(), in.Int(),
                                  in.Int(), o, l, t, r, b);
        break;
      case 6:
        vuDraw::DrawCrossFadeGradient(x, y, in.Int(), in.Int(), in.Int(), in.Int(), in.Int(),
                                      in.Int(), o, l, t, r, b);
        break;
      case 7:
        vuDraw::DrawAdd(x, y, o, l, t, r, b);
        break;
      case 8:
        vuDraw::DrawAddLevel(x, y, in.Float(), o, l, t, r, b);
        break;
      case 9:
        vuDraw::DrawSubtract(x, y, o, l, t, r, b);
        break;
      case 10:
        vuDraw::DrawSoftEdge(x, y, o, l, t, r, b);
        break;
      case 11:
        vuDraw::DrawChannels(x, y, in.Int(), in.Int(), in.Int(), o, l, t, r, b);
        break;
      case 12:
        vuDraw::DrawBrightness(x, y, in.Float(), o, l, t, r, b);
        break;
      case 13:
        vuDraw::DrawBrightnessRGB(x, y, in.Float(), in.Float(), in.Float(), o, l, t, r, b);
        break;
      case 14:
        vuDraw::DrawDarken(x, y, in.Int(), o, l, t, r, b);
        break;
      case 15:
        vuDraw::DrawDarkenRGB(x, y, in.Int(), in.Int(), in.Int(), o, l, t, r, b);
        break;
      case 16:
        vuDraw::DrawBlur(x, y, in.Int(), o, l, t, r, b);
        break;
      case 17:
        vuDraw::DrawGrey(x, y, o, l, t, r, b);
        break;
      case 18:
        vuDraw::DrawDisplace(x, y, in.Float(), o, l, t, r, b);
        break;
      default:
        vuDraw::DrawGlow(x, y, in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), o, l, t, r, b);
        break;
    }
  }

  // As in Blend, shared arguments come first, here four integers ahead of the object. The bottom
  // edge is called bo because b is already one of the four.
  void Geometry(uint8_t which) {
    const int a = in.Int(), b = in.Int(), c = in.Int(), d = in.Int();
    const int o = Object();
    const int l = in.Int(), t = in.Int(), r = in.Int(), bo = in.Int();
    switch (which % 22) {
      case 0:
        vuDraw::DrawRotated(a, b, c, d, in.Int(), o, l, t, r, bo);
        break;
      case 1:
        vuDraw::DrawRotatedTiled(a, b, c, d, in.Int(), o, l, t, r, bo);
        break;
      case 2:
        vuDraw::DrawRotatedZoom(a, b, c, d, in.Int(), in.Float(), o, l, t, r, bo);
        break;
      case 3:
        vuDraw::DrawRotatedZoomTiled(a, b, c, d, in.Int(), in.Float(), o, l, t, r, bo);
        break;
      case 4:
        vuDraw::DrawFloor(a, b, c, d, in.Int(), in.Float(), in.Float(), in.Float(), in.Float(),
                          in.Float(), in.Float(), in.Float(), o, l, t, r, bo);
        break;
      case 5:
        vuDraw::DrawRipple(a, b, c, d, in.Int(), in.Float(), in.Float(), o, l, t, r, bo);
        break;
      case 6:
        vuDraw::DrawSmear(a, b, c, d, o, l, t, r, bo);
        break;
      case 7:
        // The table's sizes stay small, so one build costs little.
        vuDraw::BuildTunnel(a, b, static_cast<int>(in.U8()) - 8, static_cast<int>(in.U8()) - 8,
                            in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int());
        break;
      case 8:
        // Calls come in whatever order the input gives, so this may run before any BuildTunnel or
        // after one with odd sizes.
        vuDraw::DrawTunnel(a, b, c, d, o);
        break;
      case 9:
        vuDraw::DrawWave(a, b, c, d, in.Float(), o, l, t, r, bo, in.Int());
        break;
      case 10:
        vuDraw::DrawTiledScroll(in.Float(), in.Float(), o, l, t, r, bo);
        break;
      case 11:
        vuDraw::DrawWaveScroll(a, b, c, d, in.Float(), in.Float(), o, l, t, r, bo);
        break;
      case 12:
        vuDraw::DrawTiledWaveScroll(a, b, c, d, in.Float(), in.Float(), o, l, t, r, bo);
        break;
      case 13:
        vuDraw::DrawRowBlocks(a, b, c, o, l, t, r, bo);
        break;
      case 14:
        vuDraw::DrawSkipRows(a, b, c, o, l, t, r, bo);
        break;
      case 15:
        vuDraw::DrawJitter(a, b, c, o, l, t, r, bo);
        break;
      case 16:
        vuDraw::DrawRoll(a, b, c, in.Float(), o, l, t, r, bo);
        break;
      case 17:
        vuDraw::DrawFlipped(a, b, c, o, l, t, r, bo);
        break;
      case 18:
        // The wipe stays in the engine's state after this call. Later draws in the same input run
        // under the clip rectangle it moves, and the three cases below may also run with no wipe
        // started.
        vuDraw::StartWipe(a, b, in.Float(), c);
        break;
      case 19:
        vuDraw::UpdateWipe();
        break;
      case 20:
        vuDraw::BlankClip();
        break;
      default:
        vuDraw::CancelWipe();
        break;
    }
  }

  void Blit(uint8_t which) {
    const int x = in.Int(), y = in.Int();
    const int o = Object();
    const int l = in.Int(), t = in.Int(), r = in.Int(), b = in.Int();
    switch (which % 9) {
      case 0:
        vuDraw::Draw(x, y, o, l, t, r, b);
        break;
      case 1:
        vuDraw::DrawOpaque(x, y, o, l, t, r, b);
        break;
      case 2:
        // The first Object() is the destination and is drawn separately from the source o, so both
        // can turn out to be the same object.
        vuDraw::DrawToObject(Object(), x, y, o, l, t, r, b);
        break;
      case 3:
        vuDraw::DrawToObjectOpaque(Object(), x, y, o, l, t, r, b);
        break;
      case 4:
        vuDraw::DrawStretched(x, y, o, l, t, r, b, in.Int(), in.Int());
        break;
      case 5:
        vuDraw::DrawStretchedOpaque(x, y, o, l, t, r, b, in.Int(), in.Int());
        break;
      case 6:
        vuDraw::GrabScreen(o, l, t, r, b);
        break;
      case 7:
        // Takes the first four integers as the clip rectangle, in any order and of any size, and
        // leaves r and b unused. The rectangle stays set for the calls that follow.
        vuDraw::SetClip(x, y, l, t);
        break;
      default:
        vuDraw::ClearObject(o);
        break;
    }
  }

  void Primitive(uint8_t which) {
    const int a = in.Int(), b = in.Int(), c = in.Int(), d = in.Int();
    const uint32_t color = in.U32();
    switch (which % 20) {
      case 0:
        vuDraw::InvertRect(a, b, c, d);
        break;
      case 1:
        vuDraw::PutPixel(a, b, color);
        break;
      case 2: {
        // Starting from zero keeps the check below valid when the pixel lies outside the screen
        // and the outputs are left as they were.
        int r = 0, g = 0, bl = 0;
        vuDraw::GetPixelRGB(a, b, &r, &g, &bl);
        Require(r >= 0 && r <= 255 && g >= 0 && g <= 255 && bl >= 0 && bl <= 255,
                "a pixel reads as bytes");
        break;
      }
      case 3:
        vuDraw::DrawLine(a, b, c, d, color, in.Int());
        break;
      case 4:
        vuDraw::DrawRectangle(a, b, c, d, in.U32(), color, in.Int());
        break;
      case 5: {
        // The points are held in a local so that the pointer and the count come from the same
        // vector, and it lives until the call returns.
        const std::vector<vuDraw::Point> p = Points();
        vuDraw::DrawPolygon(p.data(), static_cast<int>(p.size()), color, in.U32(), in.Int(),
                            in.U8() % 4);
        break;
      }
      case 6: {
        const std::vector<vuDraw::Point> p = Points();
        vuDraw::DrawBezier(p.data(), static_cast<int>(p.size()), color, in.Int());
        break;
      }
      case 7:
        vuDraw::ClearRect(a, b, c, d);
        break;
      case 8:
        vuDraw::FrameRect(a, b, c, d);
        break;
      case 9:
        vuDraw::FillRectWhite(a, b, c, d);
        break;
      case 10:
        vuDraw::FillRect(a, b, c, d, in.Int());
        break;
      case 11:
        vuDraw::TintRect(a, b, c, d, in.Int());
        break;
      case 12:
        vuDraw::ClearScreen();
        break;
      case 13:
        vuDraw::FillScreenWhite();
        break;
      // The pixel effects are defined for areas inside the back buffer; any other is cut or
      // refused, and may write nothing outside it.
      case 14:
        vuDraw::Smoke(a, b, c, d);
        break;
      case 15:
        vuDraw::SmokeFade(in.Int(), in.Int(), in.Int(), a, b, c, d);
        break;
      case 16:
        // Bit 5 of the selector chooses between two related effects that share one case: 16 leads
        // to SoftenAreaFade, while 36, which is 0x24 and also leaves 16, leads to SoftenArea. The
        // zoom and noise cases below split in the same way.
        if (which & 0x20)
          vuDraw::SoftenArea(a, b, c, d);
        else
          vuDraw::SoftenAreaFade(in.Int(), in.Int(), in.Int(), a, b, c, d);
        break;
      case 17:
        if (which & 0x20)
          vuDraw::ZoomArea2(a, b, c, d, in.Int());
        else
          vuDraw::ZoomArea4(a, b, c, d, in.Int());
        break;
      case 18:
        vuDraw::CircleMosaic(a, b, c, d);
        break;
      default:
        if (which & 0x20)
          vuDraw::AddNoise(in.Int(), a, b, c, d);
        else
          vuDraw::AddNoiseRGB(in.Int(), in.Int(), in.Int(), in.Int(), a, b, c, d);
        break;
    }
  }

  void Text(uint8_t which) {
    const int a = in.Int(), b = in.Int(), c = in.Int(), d = in.Int();
    // Read for all the text calls, also those that take no string, so the bytes are used up alike.
    // The local keeps c_str() valid during the call.
    const std::string s = in.Text();
    switch (which % 16) {
      case 0:
        vuDraw::CreateFont(in.Int(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int());
        break;
      case 1:
        vuDraw::CreateFontByName(s.c_str(), in.Int(), in.Int(), in.Int(), in.Int(), in.Int());
        break;
      case 2:
        vuDraw::DeleteFont();
        break;
      case 3:
        vuDraw::SetTextColors(in.U32(), in.U32(), in.Int());
        break;
      case 4:
        vuDraw::PutText(a, b, s.c_str());
        break;
      case 5:
        vuDraw::PutTextRect(a, b, c, d, s.c_str(), in.Int());
        break;
      case 6:
        vuDraw::MeasureTextRect(a, b, c, d, s.c_str());
        break;
      case 7:
        vuDraw::PutTextBlock(a, b, c, d, s.c_str(), in.Int());
        break;
      case 8:
        vuDraw::PrepareTextBlock(a, b, c, d, s.c_str(), in.Int());
        break;
      case 9:
        vuDraw::CreateSmoothFont(in.Int(), in.Int());
        break;
      case 10:
        vuDraw::CreateSmoothFontByName(s.c_str(), in.Int());
        break;
      case 11:
        vuDraw::DeleteSmoothFont();
        break;
      case 12:
        vuDraw::PutSmoothTextBlock(a, b, c, d, s.c_str(), in.Int());
        break;
      case 13:
        vuDraw::PrepareSmoothTextBlock(a, b, c, d, s.c_str(), in.Int());
        break;
      case 14:
        vuDraw::RevealText(in.Float());
        break;
      default:
        // The remainder by 16 uses the low four bits, so bit 4 is free to choose here: 15 shows
        // the frame rate and 31 prints formatted text. The input's text is passed as an argument
        // and the format itself is fixed.
        if (which & 0x10)
          vuDraw::DebugTextF(a, b, "%s %d", s.c_str(), c);
        else
          vuDraw::ShowFps();
        break;
    }
  }

  // One calls this with the top bit of which set, so the values are 128 to 255; they still reach
  // all twelve cases.
  void Screen(uint8_t which) {
    switch (which % 12) {
      case 0:
        vuDraw::Present();
        break;
      case 1:
        vuDraw::StartTransitionOut();
        break;
      case 2:
        vuDraw::StartTransitionIn();
        break;
      case 3:
        vuDraw::StartTransition(in.Int(), in.Int());
        break;
      case 4:
        vuDraw::DrawTransition();
        break;
      case 5:
        vuDraw::LoadTransitionImage(FileName(files.bmp).c_str());
        break;
      case 6:
        // Moves the headless clock on by 0 to 1020 in steps of 4, so timed effects advance without
        // real waiting.
        vuHeadless::AdvanceClock(in.U8() * 4u);
        break;
      case 7: {
        // A surface lost, as video memory is on a mode change, and the restore.
        const int o = Object();
        // Handle -1 stands for the back buffer here. Object yields it through its arbitrary
        // integers, for example when Int reads the byte 7 and gives 7 - 8. The null test covers
        // handles with no surface.
        vuDraw::Surface* s = o == -1 ? vuDraw::state.backBuffer.get() : vuDraw::ObjectSurface(o);
        // The flag is set directly and stays until something restores the surface, so the calls in
        // between work with a lost one.
        if (s != nullptr) s->lost = true;
        break;
      }
      case 8:
        vuDraw::RestoreSurfaces();
        break;
      case 9:
        vuDraw::SaveScreenshot(files.screenshot.c_str(), in.Int(), in.Int());
        break;
      case 10:
        // This outlasts the input, which is why the entry point sets 32 bits again each time.
        vuHeadless::SetDesktopBits(in.U8() & 1 ? 32 : 16);
        break;
      default:
        vuDraw::Convert(files.convertPack.c_str(), in.U8() & 1 ? files.convertFolder.c_str() : "",
                        in.Int());
        break;
    }
  }

  void Objects(uint8_t which) {
    switch (which % 12) {
      case 0:
        Made(vuDraw::LoadObject(FileName(files.bmp).c_str(), in.Int()));
        break;
      case 1:
        Made(vuDraw::CreateObject(in.Int(), in.Int(), in.Int()));
        break;
      case 2:
        vuDraw::SwapObject(FileName(files.bmp).c_str(), Object(), in.Int());
        break;
      case 3:
        // The handle stays in the objects list, so drawing from or releasing an object that is
        // already gone gets tried as well.
        vuDraw::ReleaseObject(Object());
        break;
      case 4:
        vuDraw::SetDefaultColorKey(in.Int());
        break;
      case 5:
        vuDraw::UseTopLeftColorKey();
        break;
      case 6:
        vuDraw::SetObjectColorKey(Object(), in.Int());
        break;
      case 7:
        vuDraw::CopyColorKey(Object(), Object());
        break;
      case 8:
        // Names the pack that the LoadPack and SwapPack cases then read. The choice holds until
        // another call changes it, and those cases may also run before any pack is named.
        vuSystem::MakeExePath(in.U8() < 200 ? files.imagePack.c_str() : in.Name().c_str());
        break;
      case 9:
        Made(vuDraw::LoadPack(in.U8() & 1 ? "a.bmp" : in.Name().c_str(), in.Int()));
        break;
      case 10:
        vuDraw::SwapPack(in.U8() & 1 ? "A.BMP" : in.Name().c_str(), Object(), in.Int());
        break;
      default: {
        // The input's own bytes as a file any loader may be pointed at.
        size_t n = 0;
        // Asks for up to 1020 bytes, while n holds what was really left, possibly nothing. The
        // bytes are consumed, so the calls after this one continue behind them.
        const uint8_t* bytes = in.Take(in.U8() * 4u, &n);
        // Replaces the previous contents of the same file; the link beside the executable then
        // leads the loaders to the new bytes.
        fuzzsupport::WriteBytes((fuzzsupport::ScratchDir() + "/" + files.input).c_str(), bytes, n);
        switch (in.U8() % 5) {
          case 0:
            Made(vuDraw::LoadObject(files.input.c_str(), in.Int()));
            break;
          case 1:
            // The pack must be named before LoadPack looks into it. The setting stays, so later
            // pack loads in this input may read this file too.
            vuSystem::MakeExePath(files.input.c_str());
            Made(vuDraw::LoadPack(in.Name().c_str(), in.Int()));
            break;
          case 2:
            MadeSound(vuSound::LoadObject(files.input.c_str(), in.Int()));
            break;
          case 3:
            vuSound::SetPackFile(files.input.c_str());
            MadeSound(vuSound::LoadStream(in.Name().c_str(), in.Int()));
            break;
          default:
            vuSound::PlayMusic(files.input.c_str(), in.Int());
            break;
        }
        break;
      }
    }
  }

  // The handle is read first for all the calls, even those such as PlayMusic that do not use it.
  void Sounds(uint8_t which) {
    const int h = Sound();
    switch (which % 32) {
      case 0:
        // A load can fail and return a negative handle, which MadeSound leaves out.
        MadeSound(vuSound::LoadObject(FileName(files.wav).c_str(), in.Int()));
        break;
      case 1:
        vuSound::ReleaseObject(h);
        break;
      case 2:
        vuSound::Play(h, Sel());
        break;
      case 3:
        vuSound::PlayLoop(h, Sel());
        break;
      case 4:
        vuSound::Stop(h, Sel());
        break;
      case 5:
        vuSound::Pause(h, Sel());
        break;
      case 6:
        vuSound::GetPosition(h);
        break;
      case 7:
        vuSound::SetVolume(h, in.Int(), Sel());
        break;
      case 8:
        vuSound::AddVolume(h, in.Int(), Sel());
        break;
      case 9:
        vuSound::ResetVolume(h, Sel());
        break;
      case 10:
        vuSound::SetPan(h, in.Int(), Sel());
        break;
      case 11:
        vuSound::AddPan(h, in.Int(), Sel());
        break;
      case 12:
        vuSound::ResetPan(h, Sel());
        break;
      case 13:
        vuSound::PanLeft(h, Sel());
        break;
      case 14:
        vuSound::PanRight(h, Sel());
        break;
      case 15:
        vuSound::SetFrequency(h, in.Int(), Sel());
        break;
      case 16:
        vuSound::AddFrequency(h, in.Int(), Sel());
        break;
      case 17:
        vuSound::ResetFrequency(h, Sel());
        break;
      case 18:
        // The remainder holds the third argument between -63 and 63, since it keeps the sign of
        // the dividend in C++; the other arguments still range over all integers.
        vuSound::Echo(h, in.Int(), in.Int() % 64, in.Int());
        break;
      case 19:
        vuSound::EchoSweep(h, in.Int(), in.Int() % 64, in.Int(), in.Int());
        break;
      case 20:
        vuSound::SetPackFile(in.U8() < 200 ? files.soundPack.c_str() : in.Name().c_str());
        break;
      case 21:
        MadeSound(vuSound::LoadPack(in.U8() & 1 ? "a.wav" : in.Name().c_str(), in.Int()));
        break;
      case 22:
        MadeSound(vuSound::LoadStream(in.U8() & 1 ? "long.wav" : in.Name().c_str(), in.Int()));
        break;
      case 23:
        vuSound::Streaming();
        break;
      case 24:
        vuSound::ResetStream(h);
        break;
      case 25:
        vuSound::Convert(files.convertPack.c_str(), files.convertFolder.c_str(), in.Int());
        break;
      case 26:
        // Writes to the same pack file as the picture and sound conversions, so each of the three
        // may find what another left there.
        vuSound::AppendWave(files.convertPack.c_str(), (files.convertFolder + "/Q.WAV").c_str());
        break;
      case 27:
        vuSound::PlayMusic(FileName(files.midi).c_str(), in.Int());
        break;
      case 28:
        // The remainder by 32 uses the low five bits, which leaves bit 5 to choose: 28 ends the
        // loop and 60 stops the music.
        if (which & 0x20)
          vuSound::StopMusic();
        else
          vuSound::EndMusicLoop();
        break;
      case 29: {
        // The sequencer's command strings, its words and the input's; no path outside ours.
        static const char* const kWords[] = {
            "open",  "seek",   "play", "stop", "close",     "status", "midi", "to",
            "start", "notify", "mode", "type", "sequencer", "alias",  "\"\"", "MIDI"};
        std::string command;
        // Up to seven words, possibly none, joined by single spaces, so empty commands and ones in
        // a senseless order are sent as well.
        for (int n = in.U8() % 8; n > 0; --n) {
          if (!command.empty()) command += ' ';
          const uint8_t k = in.U8();
          // Bytes below 200 pick one of the sixteen known words, 200 to 229 the quoted name of the
          // music file, and the rest a name from the input. That mix gets many commands past the
          // first word.
          if (k < 200)
            command += kWords[k % 16];
          else if (k < 230)
            command += "\"" + files.midi + "\"";
          else
            command += in.Name();
        }
        char reply[64];
        // The remainder by 65 gives 0 to 64, so the stated size can be the whole buffer but no
        // more. Zero goes with a null pointer, as a caller who wants no reply would pass.
        const int size = static_cast<int>(in.U8() % (sizeof reply + 1));
        vuSound::SendMusicCommand(command.c_str(), size > 0 ? reply : nullptr, size);
        break;
      }
      case 30:
        vuSound::SelectFormat(in.Int(), in.Int(), in.Int());
        break;
      default:
        // The clock moves first, so the audio rendered and then captured below belongs to the time
        // that has just passed.
        vuHeadless::AdvanceClock(in.U8() * 4u);
        vuHeadless::RenderAudio();
        vuSound::CaptureFrame();
        break;
    }
  }

  // Reads two bytes, the group and the call within it, then lets that group read its arguments. If
  // the input ends midway the call still runs, on the values that zero bytes give: -8 for integers
  // and NaN for floats.
  void One() {
    const uint8_t op = in.U8();
    const uint8_t which = in.U8();
    // Two of the eight values lead to Blend, which gives it twice the share of the groups with one
    // value.
    switch (op % 8) {
      case 0:
      case 1:
        Blend(which);
        break;
      case 2:
        Geometry(which);
        break;
      case 3:
        Blit(which);
        break;
      case 4:
        Primitive(which);
        break;
      case 5:
        Text(which);
        break;
      case 6:
        // The top bit splits this group: Screen gets 128 to 255 and Objects 0 to 127.
        if (which & 0x80)
          Screen(which);
        else
          Objects(which);
        break;
      default:
        Sounds(which);
        break;
    }
  }
};

}  // namespace

// Runs one input: it starts a fresh engine, loads two pictures, then decodes and makes calls until
// the bytes or the call limit run out, checking the engine after each. The order of the set-up
// matters, since the check remembers the back buffer that Start made.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > kMaxInput) return 0;
  fuzzsupport::InScratchDir here;
  const Files& files = MakeFiles();
  Reader in(data, size);
  // The lowest bit of the first byte picks the pixel layout, and everything after that byte
  // describes calls. A one-byte input therefore runs the set-up and no calls.
  Start(in.U8() & 1);
  vuHeadless::SetDesktopBits(32);
  // Taken after Start, as opening the screen is what makes the back buffer. None of the calls
  // opens the screen again, so the address must hold to the end.
  const Check check{vuDraw::state.backBuffer.get()};
  Calls calls{in, files, {}, {}};
  // Two pictures to draw from at once: a loaded one and a blank one.
  calls.Made(vuDraw::LoadObject(files.bmp.c_str(), 1));
  calls.Made(vuDraw::CreateObject(20, 14, 2));
  // Checks the set-up by itself, so a fault in loading or creating the two pictures is not put
  // down to the first call.
  check();
  for (int n = 0; n < kMaxCalls && !in.empty(); ++n) {
    calls.One();
    check();
  }
  // Stopped before the wait below, so no piece is still meant to play. That wait sleeps a
  // millisecond up to 5000 times, about five seconds, and then returns even if the synthesiser is
  // still busy.
  vuSound::StopMusic();
  // The music's loading thread is let finish, so an input ends with no work in flight: a leak
  // check run while a detached thread is busy can miss what only that thread holds.
  for (int wait = 0; wait < 5000 && vuPlatform::SynthBusy(); ++wait) usleep(1000);
  return 0;
}
