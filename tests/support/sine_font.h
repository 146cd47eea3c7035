// A small soundfont of one sine-wave instrument (440 Hz at key 69, sustained while held, 1 ms
// attack and release). Tests of music measure its notes; the tests that start the game use it in
// place of a General MIDI font, which takes far longer to load.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace vutest {

namespace sinefont {
inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}
inline void PutName(std::string& s, const char* name, size_t size) {
  std::string n(name);
  n.resize(size, '\0');
  s += n;
}
inline std::string Chunk(const char* id, const std::string& body) {
  std::string s(id, 4);
  Put32(s, static_cast<uint32_t>(body.size()));
  return s + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}
inline std::string List(const char* type, const std::string& body) {
  return Chunk("LIST", std::string(type, 4) + body);
}

}  // namespace sinefont

// The sine wave of the fonts below: 100 samples a period, 4400 samples (44 periods).
inline constexpr int kSineFrames = 4400;
inline double SineSample(int i) { return std::sin(2.0 * 3.14159265358979 * i / 100.0) * 16000.0; }

// A soundfont with one preset (bank 0, program 0) playing one looped sample at 44000 Hz, so
// the sine wave sounds at 440 Hz for key 69. smpl is the sample chunk's data and sampleEnd the
// sample's end in it (in samples; in bytes for a compressed one, whose type has bit 0x10); the
// version is 2 or 3 (compressed samples). Without pad, an odd-length sample chunk is written
// without the pad byte RIFF asks for, as some tools do.
inline std::string SoundFontWithSample(const std::string& smpl, uint32_t sampleEnd,
                                       uint16_t sampleType, uint16_t version, bool pad = true) {
  using namespace sinefont;
  std::string ifil, isng, inam;
  Put16(ifil, version);
  Put16(ifil, 1);
  PutName(isng, "EMU8000", 8);
  PutName(inam, "sine", 6);
  std::string info = Chunk("ifil", ifil) + Chunk("isng", isng) + Chunk("INAM", inam);

  std::string phdr, pbag, pmod(10, '\0'), pgen, inst, ibag, imod(10, '\0'), igen, shdr;
  auto preset = [&](const char* name, uint16_t bag) {
    PutName(phdr, name, 20);
    Put16(phdr, 0);  // program
    Put16(phdr, 0);  // bank
    Put16(phdr, bag);
    Put32(phdr, 0);
    Put32(phdr, 0);
    Put32(phdr, 0);
  };
  preset("sine", 0);
  preset("EOP", 1);
  Put16(pbag, 0), Put16(pbag, 0), Put16(pbag, 1), Put16(pbag, 0);
  Put16(pgen, 41), Put16(pgen, 0);  // instrument 0
  Put32(pgen, 0);
  PutName(inst, "sine", 20), Put16(inst, 0);
  PutName(inst, "EOI", 20), Put16(inst, 1);
  Put16(ibag, 0), Put16(ibag, 0), Put16(ibag, 2), Put16(ibag, 0);
  Put16(igen, 54), Put16(igen, 1);  // loop continuously
  Put16(igen, 53), Put16(igen, 0);  // sample 0
  Put32(igen, 0);
  auto sample = [&](const char* name, uint32_t end, uint32_t loopStart, uint32_t loopEnd,
                    uint32_t rate, uint8_t key, uint16_t type) {
    PutName(shdr, name, 20);
    Put32(shdr, 0);
    Put32(shdr, end);
    Put32(shdr, loopStart);
    Put32(shdr, loopEnd);
    Put32(shdr, rate);
    shdr += static_cast<char>(key);
    shdr += '\0';
    Put16(shdr, 0);
    Put16(shdr, type);
  };
  sample("sine", sampleEnd, 1000, 4000, 44000, 69, sampleType);
  sample("EOS", 0, 0, 0, 0, 0, 0);
  std::string pdta = Chunk("phdr", phdr) + Chunk("pbag", pbag) + Chunk("pmod", pmod) +
                     Chunk("pgen", pgen) + Chunk("inst", inst) + Chunk("ibag", ibag) +
                     Chunk("imod", imod) + Chunk("igen", igen) + Chunk("shdr", shdr);
  std::string smplChunk = Chunk("smpl", smpl);
  if (!pad && smpl.size() % 2 != 0) smplChunk.pop_back();
  std::string sdta = "LIST";
  Put32(sdta, static_cast<uint32_t>(4 + smplChunk.size()));
  sdta += "sdta" + smplChunk;
  std::string body = "sfbk" + List("INFO", info) + sdta + List("pdta", pdta);
  std::string file = "RIFF";
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

// The SoundFont 2 file of the sine wave, its samples as 16-bit words.
inline std::string SineSoundFont() {
  std::string samples;
  for (int i = 0; i < kSineFrames + 46; ++i) {  // 46 zero frames after the sample, as required
    double v = i < kSineFrames ? SineSample(i) : 0.0;
    sinefont::Put16(samples, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
  }
  return SoundFontWithSample(samples, kSineFrames, 1, 2);
}

}  // namespace vutest
