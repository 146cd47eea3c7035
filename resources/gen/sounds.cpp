// Sound generator: synthesises the six effects as RIFF WAVE files of the formats the game
// expects. Run by the build; everything is computed, so the same source gives the same bytes.
//   gen_sounds OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- building blocks ---------------------------------------------------------------------------

struct Noise {
  uint32_t state;
  double Next() {  // -1..1
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// Band-limited waveforms, summed from their harmonics: every partial above 0.35 of the sample
// rate fades out and none reaches 0.45 of it, so nothing folds back below the Nyquist limit as
// a naive square's corners would; and with the constant term left out none carries an offset.
double HarmonicWeight(double partialHz, int rate) {
  const double f = partialHz / rate;
  if (f <= 0.35) return 1.0;
  if (f >= 0.45) return 0.0;
  return 0.5 + 0.5 * std::cos(kPi * (f - 0.35) / 0.10);
}

// A pulse of `duty` (the fraction of the period at +1, the rest at -1), less its mean 2 duty - 1.
double Pulse(double phase, double duty, double hz, int rate) {
  const double centre = phase - duty / 2;
  double v = 0;
  for (int n = 1; n * hz < 0.45 * rate; ++n) {
    const double w = HarmonicWeight(n * hz, rate);
    v += w * 4 / (n * kPi) * std::sin(n * kPi * duty) * std::cos(2 * kPi * n * centre);
  }
  return v;
}

// A triangle from -1 at phase 0 to +1 at phase 0.5: odd cosine partials falling as 1 / n^2.
double Triangle(double phase, double hz, int rate) {
  double v = 0;
  for (int n = 1; n * hz < 0.45 * rate; n += 2)
    v -= HarmonicWeight(n * hz, rate) * 8 / (kPi * kPi * n * n) * std::cos(2 * kPi * n * phase);
  return v;
}

// An oscillator whose frequency may change every sample; the phase carries across.
struct Osc {
  double phase = 0;
  int rate;
  double Step(double hz) {
    const double p = phase;
    phase += hz / rate;
    phase -= std::floor(phase);
    return p;
  }
  double Pulse(double hz, double duty) { return ::Pulse(Step(hz), duty, hz, rate); }
  double Triangle(double hz) { return ::Triangle(Step(hz), hz, rate); }
};

// Repeats the signal `times` more, each `delay` seconds later and `gain` times as loud.
void Echo(std::vector<double>& s, int rate, double delay, double gain, int times) {
  const size_t d = static_cast<size_t>(delay * rate);
  std::vector<double> dry = s;
  double g = gain;
  for (int k = 1; k <= times; ++k, g *= gain)
    for (size_t i = 0; i + k * d < s.size(); ++i) s[i + k * d] += dry[i] * g;
}

// Scales to a peak of `peak` and fades the last few milliseconds so the end does not click.
void Scale(std::vector<double>& s, double peak) {
  double m = 1e-9;
  for (double v : s) m = std::max(m, std::fabs(v));
  for (double& v : s) v *= peak / m;
}

// Takes out what is left of a constant offset (an envelope over an uneven wave leaves some),
// spread over the sound in proportion to its own smoothed loudness: the correction is heard
// nowhere, starts and ends with the sound and leaves no step at either end.
void RemoveOffset(std::vector<double>& s, int rate) {
  if (s.empty()) return;
  std::vector<double> weight(s.size());
  const double smooth = 1.0 / (rate * 0.004);
  double level = 0, total = 0, sum = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    level += (std::fabs(s[i]) - level) * smooth;
    weight[i] = level;
    total += level;
    sum += s[i];
  }
  if (total <= 0) return;
  for (size_t i = 0; i < s.size(); ++i) s[i] -= sum * weight[i] / total;
}

// Fades the last few milliseconds so the end does not click, takes the offset out and scales
// to a peak of `peak` (of full scale).
void Finish(std::vector<double>& s, int rate, double peak) {
  Scale(s, 1.0);
  const size_t fade = static_cast<size_t>(rate * 0.006);
  for (size_t i = 0; i < fade && i < s.size(); ++i) s[s.size() - 1 - i] *= double(i) / fade;
  RemoveOffset(s, rate);
  Scale(s, peak);
}

// Soft saturation: lifts the quiet tail of a long sound without clipping its peaks.
void Drive(std::vector<double>& s, double amount) {
  double m = 1e-9;
  for (double v : s) m = std::max(m, std::fabs(v));
  for (double& v : s) v = std::tanh(amount * v / m);
}

double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// ---- the effects -------------------------------------------------------------------------------

// Peak levels (of full scale), set for the mix the game makes: the shot fires up to several
// times a second and an enemy's burst starts in the frame its shot lands, so shot, burst and
// the music's loudest moments add up, and their sum stays below -1 dBFS; the music (about
// -25 dBFS RMS) stays within a few decibels of the effects.
constexpr double kLevelCursor = 0.34;
constexpr double kLevelStart = 0.40;
constexpr double kLevelSelect = 0.32;
constexpr double kLevelShot = 0.28;
constexpr double kLevelBurst = 0.32;
constexpr double kLevelCrash = 0.36;

// Menu cursor: a bright two-step "pi-pu" blip with a short echo.
std::vector<double> Cursor(int rate, size_t n) {
  std::vector<double> s(n);
  Osc osc{0, rate};
  const double notes[2] = {MidiHz(95), MidiHz(100)};  // B6, E7
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    if (t > 0.09) break;
    const double hz = notes[t < 0.035 ? 0 : 1];
    const double env = std::exp(-t * 18) * std::min(1.0, t * 800);
    s[i] = 0.7 * osc.Pulse(hz, 0.25) * env + 0.3 * std::sin(2 * kPi * hz * t) * env;
  }
  Echo(s, rate, 0.11, 0.38, 3);
  Finish(s, rate, kLevelCursor);
  return s;
}

// Game start: a rising arpeggio that lands on a shimmering chord.
std::vector<double> Start(int rate, size_t n) {
  std::vector<double> s(n);
  const double arp[] = {72, 76, 79, 84, 88, 91};  // C5 E5 G5 C6 E6 G6
  const double step = 0.055;
  Osc a{0, rate}, b{0, rate}, c{0, rate};
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const int k = static_cast<int>(t / step);
    double v = 0;
    if (k < 6) {
      const double local = t - k * step;
      v = a.Pulse(MidiHz(arp[k]), 0.5) * std::exp(-local * 10) * 0.8;
    } else {
      const double local = t - 6 * step;
      const double vib = 1.0 + 0.006 * std::sin(2 * kPi * 7 * local);
      const double env = std::exp(-local * 3.2);
      v = (a.Pulse(MidiHz(96) * vib, 0.25) * 0.45 + b.Pulse(MidiHz(91) * vib, 0.5) * 0.3 +
           c.Triangle(MidiHz(84) * vib) * 0.5) *
          env;
    }
    s[i] = v;
  }
  Echo(s, rate, 0.07, 0.3, 2);
  Finish(s, rate, kLevelStart);
  return s;
}

// Select chime: one short, clean "pi".
std::vector<double> Select(int rate, size_t n) {
  std::vector<double> s(n);
  Osc osc{0, rate};
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double hz = MidiHz(91) * (t < 0.008 ? 0.94 + t * 7.5 : 1.0);  // a tiny upward scoop
    const double env = std::exp(-t * 28) * std::min(1.0, t * 1500);
    const double sine = std::sin(2 * kPi * osc.phase);
    s[i] = (0.6 * sine + 0.4 * osc.Pulse(hz, 0.5)) * env;
  }
  Finish(s, rate, kLevelSelect);
  return s;
}

// The cannon's shot: a falling "pew" with a breath of noise.
std::vector<double> Shot(int rate, size_t n) {
  std::vector<double> s(n);
  Osc osc{0, rate};
  Noise noise{12345u};
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double hz = 1500 * std::exp(-t * 9.0) + 160;
    const double duty = 0.5 - 0.38 * std::min(1.0, t / 0.2);
    const double env = std::exp(-t * 10) * std::min(1.0, t * 2000);
    s[i] = (0.85 * osc.Pulse(hz, duty) + 0.15 * noise.Next() * std::exp(-t * 40)) * env;
  }
  Finish(s, rate, kLevelShot);
  return s;
}

// An enemy bursts: a soft "pop" (a falling thump) inside a short burst of filtered noise.
std::vector<double> Burst(int rate, size_t n) {
  std::vector<double> s(n);
  Osc osc{0, rate};
  Noise noise{777u};
  double low = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double cut = 0.05 + 0.6 * std::exp(-t * 14);  // the noise darkens as it fades
    low += (noise.Next() - low) * cut;
    const double thump = std::sin(2 * kPi * osc.Step(420 * std::exp(-t * 16) + 70));
    const double env = std::exp(-t * 13) * std::min(1.0, t * 3000);
    s[i] = (0.65 * low * 1.6 + 0.55 * thump) * env;
  }
  Finish(s, rate, kLevelBurst);
  return s;
}

// The cannon is hit: a long, heavy rumble with crackle and a sinking tone.
std::vector<double> Crash(int rate, size_t n) {
  std::vector<double> s(n);
  Osc osc{0, rate};
  Noise noise{4242u};
  double low = 0, lower = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / rate;
    const double raw = noise.Next();
    const double cut = 0.04 + 0.5 * std::exp(-t * 4);
    low += (raw - low) * cut;
    lower += (low - lower) * 0.08;
    const double crackle = (raw > 0.985 || raw < -0.985) ? raw * std::exp(-t * 3) : 0.0;
    const double tone = osc.Triangle(300 * std::exp(-t * 3) + 40) * std::exp(-t * 5);
    const double env = std::exp(-t * 2.6) * std::min(1.0, t * 2000);
    s[i] = (1.2 * low + 1.0 * lower + 0.9 * crackle + 0.35 * tone) * env;
  }
  Drive(s, 2.5);
  Finish(s, rate, kLevelCrash);
  return s;
}

// ---- WAVE writer -------------------------------------------------------------------------------

void Put16(std::string& b, uint32_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Mono PCM. 8-bit samples are unsigned around 128, 16-bit ones signed. With `fact` a "fact"
// chunk (the sample count) sits between "fmt " and "data", as some editors write it.
std::string EncodeWave(const std::vector<double>& s, int rate, int bits, bool fact) {
  std::string data;
  for (double v : s) {
    const double c = std::max(-1.0, std::min(1.0, v));
    if (bits == 8)
      data.push_back(static_cast<char>(static_cast<uint8_t>(std::lround(128 + c * 127))));
    else
      Put16(data, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
  }
  if (data.size() % 2) data.push_back(bits == 8 ? static_cast<char>(128) : 0);
  std::string out = "RIFF";
  Put32(out, static_cast<uint32_t>(4 + 24 + (fact ? 12 : 0) + 8 + data.size()));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * bits / 8));
  Put16(out, static_cast<uint32_t>(bits / 8));
  Put16(out, static_cast<uint32_t>(bits));
  if (fact) {
    out += "fact";
    Put32(out, 4);
    Put32(out, static_cast<uint32_t>(s.size()));
  }
  out += "data";
  Put32(out, static_cast<uint32_t>(data.size()));
  return out + data;
}

struct Effect {
  const char* file;
  int rate;
  int bits;
  size_t samples;  // even, so no chunk needs a pad byte
  bool fact;
  std::vector<double> (*make)(int, size_t);
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  const Effect effects[] = {
      {"CURSOR04.wav", 44100, 8, 21630, false, Cursor},
      {"POWER22.wav", 22050, 8, 16850, false, Start},
      {"PI52.wav", 22050, 8, 2518, false, Select},
      {"SHOOT20.wav", 22050, 8, 5518, false, Shot},
      {"POWER29.wav", 22050, 16, 5138, false, Burst},
      {"PUSH45.wav", 22050, 8, 21170, true, Crash},
  };
  for (const Effect& e : effects) {
    const std::string path = std::string(argv[1]) + "/" + e.file;
    const std::string bytes = EncodeWave(e.make(e.rate, e.samples), e.rate, e.bits, e.fact);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
