// Picture generator: writes the seven BMP sheets and the icon into a folder, or the contact
// sheet of them all. Run by the build; the same sources always give the same bytes.
//   gen_pictures OUTDIR SPRITES.txt FONT.txt GOTHIC.ttf MARU.ttf
//   gen_pictures --contact-sheet OUT.bmp SPRITES.txt FONT.txt GOTHIC.ttf MARU.ttf MAP.txt
#include <cstdio>
#include <string>

#include "png.h"
#include "sheets.h"

namespace {

art::PixelArt LoadArt(const std::string& path) {
  std::string text;
  if (!art::ReadFile(path, text)) art::Fail("cannot read " + path);
  art::PixelArt out;
  if (!art::ParsePixelArt(text, path, out)) art::Fail("bad pixel art in " + path);
  return out;
}

void Save(const std::string& dir, const std::string& name, const std::string& bytes) {
  if (!art::WriteFile(dir + "/" + name, bytes)) art::Fail("cannot write " + dir + "/" + name);
}

}  // namespace

int main(int argc, char** argv) {
  const bool contact = argc == 8 && std::string(argv[1]) == "--contact-sheet";
  if (!contact && argc != 6) {
    std::fprintf(stderr,
                 "usage: %s OUTDIR SPRITES FONT GOTHIC MARU\n"
                 "       %s --contact-sheet OUT.bmp SPRITES FONT GOTHIC MARU MAP\n",
                 argv[0], argv[0]);
    return 2;
  }
  const int base = contact ? 2 : 1;
  art::Sources s;
  s.sprites = LoadArt(argv[base + 1]);
  s.font = LoadArt(argv[base + 2]);
  s.gothic = argv[base + 3];
  s.maru = argv[base + 4];
  if (contact) {
    s.mapPath = argv[7];
    if (!art::WriteFile(argv[2], art::EncodeBmp(art::MakeContactSheet(s))))
      art::Fail(std::string("cannot write ") + argv[2]);
    return 0;
  }
  const std::string dir = argv[1];
  Save(dir, "IMG_CHARA.bmp", art::EncodeBmp(art::MakeChara(s)));
  Save(dir, "IMG_BACK.bmp", art::EncodeBmp(art::MakeBack()));
  Save(dir, "IMG_MISSILE.bmp", art::EncodeBmp(art::MakeMissile()));
  Save(dir, "IMG_MATERIAL.bmp", art::EncodeBmp(art::MakeMaterial(s)));
  Save(dir, "IMG_CHARAMATERIAL.bmp", art::EncodeBmp(art::MakeCharaMaterial(s)));
  Save(dir, "IMG_TITLE.bmp", art::EncodeBmp(art::MakeTitle(s)));
  Save(dir, "IMG_MANUAL.bmp", art::EncodeBmp(art::MakeManual(s)));
  Save(dir, "MAIN.icon", art::MakeIcon(s));
  // The desktop's icons: the window icon's 32-pixel art, and the same art at four times the size.
  const art::Image& icon = s.sprites.Get("icon_32");
  Save(dir, "icon_32.png", art::EncodePngKeyed(icon));
  Save(dir, "icon_128.png", art::EncodePngKeyed(icon.Scaled(4)));
  return 0;
}
