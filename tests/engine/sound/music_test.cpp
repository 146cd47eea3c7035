// Music: the commands the operations send, the end of a piece through the window procedure,
// seamless loops, restarts, and a game that goes on when the music cannot play. Rendering is
// driven here through vuSound::MixMusic in blocks of 1/60 s, as the mixer would.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "music_fixtures.h"
#include "platform/headless/headless.h"
#include "sound/midi_player.h"
#include "platform/midi_synth.h"
#include "platform/audio.h"
#include "platform/platform.h"
#include "platform/threads.h"
#include "sound/sound.h"
#include "support/vutest.h"
#include "app/app.h"

namespace {

using musictest::KeyFrequency;
using musictest::LongestQuiet;
using musictest::MeasureFrequency;

constexpr int kRate = 44100;
constexpr int kBlock = 735;          // one frame of a 60 Hz game
constexpr size_t kPieceEnd = 22050;  // FourNotes lasts half a second
constexpr int kQuiet = 40;           // below this a sample counts as silence

std::vector<std::string> commands;
void Observe(const char* command) { commands.push_back(command); }

class MusicTest : public vutest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    vuSound::InitMusic();
    commands.clear();
    vuSound::SetMusicCommandObserver(Observe);
  }
  void TearDown() override { vuSound::SetMusicCommandObserver(nullptr); }

  // Writes a file into the scratch folder; returns its name as seen from the executable's
  // folder, which is where the music operations look.
  std::string Place(const std::string& file, const std::string& bytes) {
    vutest::WriteFile(dir_.File(file), bytes);
    return std::filesystem::relative(dir_.File(file), vuSystem::GetDirectory(0)).string();
  }

  // Renders frames in blocks; after each block the waiting messages go through the window
  // procedure (unless hold is set). Records the block in which each notification arrived.
  void Render(size_t frames, int channels = 2, int rate = kRate, bool pump = true) {
    for (size_t done = 0; done < frames;) {
      int n = static_cast<int>(std::min<size_t>(kBlock, frames - done));
      size_t at = out_.size();
      out_.resize(at + static_cast<size_t>(n) * channels, 0);
      vuSound::MixMusic(out_.data() + at, n, channels, rate);
      done += static_cast<size_t>(n);
      rendered_ += static_cast<size_t>(n);
      if (pump) Pump();
    }
  }
  void Pump() {
    vuPlatform::Message m;
    while (vuPlatform::PeekMessage(&m)) {
      if (m.kind == vuPlatform::kMsgMciNotify) notices_.push_back({m.wParam, rendered_});
      vuSystem::WindowProc(m);
    }
  }
  // Takes the waiting messages away without handling them.
  void Drop() {
    vuPlatform::Message m;
    while (vuPlatform::PeekMessage(&m)) {
    }
  }
  std::string Mode() {
    char reply[32] = "x";
    vuSound::SendMusicCommand("status midi mode", reply, sizeof reply);
    return reply;
  }
  double FrequencyAt(size_t frame, size_t frames = 2000, int channels = 2, int rate = kRate) {
    return MeasureFrequency(out_, channels, frame, frames, rate);
  }

  struct Notice {
    uintptr_t code;
    size_t frame;  // frames rendered when it was handled
  };
  std::vector<int32_t> out_;
  std::vector<Notice> notices_;
  size_t rendered_ = 0;
  musictest::ScopedSineFont font_{dir_.File("sine.sf2")};
};

// ---- commands
// -------------------------------------------------------------------------------------

TEST_F(MusicTest, OperationsSendExactlyTheirCommands) {
  std::string piece = Place("a.mid", musictest::FourNotes());
  std::string open =
      "open \"" + std::string(vuSystem::GetDirectory(0)) + piece + "\" type sequencer alias midi";
  struct Step {
    const char* what;
    void (*run)(const std::string& file);
    std::vector<std::string> sent;
    int open;
    int loop;
  };
  const std::vector<Step> steps = {
      {"stop with nothing open", [](const std::string&) { vuSound::StopMusic(); }, {}, 0, 1},
      {"play",
       [](const std::string& f) { vuSound::PlayMusic(f.c_str(), 1); },
       {open, "seek midi to start", "play midi notify"},
       1,
       1},
      {"play again",
       [](const std::string& f) { vuSound::PlayMusic(f.c_str(), 0); },
       {"stop midi", "close midi", open, "seek midi to start", "play midi notify"},
       1,
       0},
      {"end handler, not looping",
       [](const std::string&) { vuSound::OnMusicNotify(); },
       {"stop midi", "close midi"},
       0,
       0},
      {"close with nothing open",
       [](const std::string&) { vuSound::CloseMusic(); },
       {"stop midi", "close midi"},
       0,
       0},
      {"play looping",
       [](const std::string& f) { vuSound::PlayMusic(f.c_str(), 1); },
       {open, "seek midi to start", "play midi notify"},
       1,
       1},
      {"end handler, looping",
       [](const std::string&) { vuSound::OnMusicNotify(); },
       {"seek midi to start", "play midi notify"},
       1,
       1},
      {"end the loop", [](const std::string&) { vuSound::EndMusicLoop(); }, {}, 1, 0},
      {"close keeps the flag",
       [](const std::string&) { vuSound::CloseMusic(); },
       {"stop midi", "close midi"},
       1,
       0},
      {"stop", [](const std::string&) { vuSound::StopMusic(); }, {"stop midi", "close midi"}, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    commands.clear();
    step.run(piece);
    EXPECT_EQ(commands, step.sent);
    EXPECT_EQ(vuSound::state.musicOpen, step.open);
    EXPECT_EQ(vuSound::state.musicLoop, step.loop);
  }
}

TEST_F(MusicTest, InterpreterAnswersOnlyTheCommandsItKnows) {
  std::string piece = Place("a.mid", musictest::FourNotes());
  std::string path = std::string(vuSystem::GetDirectory(0)) + piece;
  struct Case {
    std::string command;
    int result;
    const char* reply;
  };
  const std::vector<Case> cases = {
      {"status midi mode", vuSound::kMusicUnknownDevice, ""},
      {"play midi notify", vuSound::kMusicUnknownDevice, ""},
      {"open \"" + path + "\" type sequencer alias music", vuSound::kMusicUnknownDevice, ""},
      {"open \"" + path + "\" type waveaudio alias midi", vuSound::kMusicNotSupported, ""},
      {"open \"" + path + " type sequencer alias midi", vuSound::kMusicUnknownCommand, ""},
      {"open \"" + path + "missing\" type sequencer alias midi", vuSound::kMusicOpenFailed, ""},
      {"OPEN \"" + path + "\"  Alias MIDI  type Sequencer", vuSound::kMusicOk, ""},
      {"open \"" + path + "\" type sequencer alias midi", vuSound::kMusicAliasInUse, ""},
      {"status midi mode", vuSound::kMusicOk, "stopped"},
      {"seek midi to end", vuSound::kMusicUnknownCommand, ""},
      {"pause midi", vuSound::kMusicUnknownCommand, ""},
      {"play cd notify", vuSound::kMusicUnknownDevice, ""},
      {"play midi from 0", vuSound::kMusicUnknownCommand, ""},
      {"", vuSound::kMusicUnknownCommand, ""},
      {"seek midi to start", vuSound::kMusicOk, ""},
      {"Play Midi Notify", vuSound::kMusicOk, ""},
      {"status midi mode", vuSound::kMusicOk, "playing"},
      {"status midi position", vuSound::kMusicUnknownCommand, ""},
      {"stop midi", vuSound::kMusicOk, ""},
      {"status midi mode", vuSound::kMusicOk, "stopped"},
      {"close midi", vuSound::kMusicOk, ""},
      {"close midi", vuSound::kMusicUnknownDevice, ""},
  };
  testing::internal::CaptureStderr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    char reply[32] = "untouched";
    EXPECT_EQ(vuSound::SendMusicCommand(c.command.c_str(), reply, sizeof reply), c.result);
    EXPECT_STREQ(reply, c.reply);
  }
  testing::internal::GetCapturedStderr();
  // A short reply buffer gets what fits, terminated.
  vuSound::SendMusicCommand(("open \"" + path + "\" type sequencer alias midi").c_str(), nullptr,
                            0);
  char small[4] = "xyz";
  vuSound::SendMusicCommand("status midi mode", small, sizeof small);
  EXPECT_STREQ(small, "sto");
}

// ---- the end of a piece
// ---------------------------------------------------------------------------

TEST_F(MusicTest, LoopingPieceNotifiesAtEachEndAndGoesOnWithoutAGap) {
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  Render(kPieceEnd * 2 + kPieceEnd / 2);

  ASSERT_EQ(notices_.size(), 2u);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(notices_[pass].code, vuPlatform::kMciNotifySuccessful);
    // Handled after the block that reached the end, not a block later.
    size_t end = kPieceEnd * (pass + 1);
    EXPECT_GT(notices_[pass].frame, end);
    EXPECT_LE(notices_[pass].frame, end + kBlock);
    // The new pass begins with the first note, right where the old one ended.
    EXPECT_NEAR(FrequencyAt(end + 500), KeyFrequency(57), 3.0);
    EXPECT_NEAR(FrequencyAt(end - 3000), KeyFrequency(76), 6.0);
  }
  EXPECT_NEAR(FrequencyAt(kPieceEnd / 2 + 500), KeyFrequency(69), 5.0);
  // Sound all along: no quiet stretch anywhere near one audio buffer.
  EXPECT_LT(LongestQuiet(out_, 2, 0, rendered_, kQuiet), 128u);
  EXPECT_EQ(vuSound::state.musicOpen, 1);
  EXPECT_EQ(Mode(), "playing");
  // The handler's rewind and play adopted the pass already sounding: nothing was played twice.
  EXPECT_EQ(vuSound::MidiPosition(), 250000);
}

TEST_F(MusicTest, EndIsTheLastEventOfTheFile) {
  musictest::MidiWriter silentTail;  // one note, then 250 ms of nothing before the end
  silentTail.Note(0, 0, 24, 69);
  silentTail.End(0, 144);
  musictest::MidiWriter twoTracks(96, 2);  // the longer track decides
  twoTracks.Note(0, 0, 24, 69);
  twoTracks.Note(1, 0, 60, 64);
  musictest::MidiWriter faster;  // 96 ticks at double speed after the first beat
  faster.Note(0, 0, 96, 69);
  faster.Tempo(0, 96, 250000);
  faster.Note(0, 96, 96, 64);
  struct Case {
    const char* what;
    std::string bytes;
    size_t endFrame;
  };
  const Case cases[] = {
      {"legato notes", musictest::FourNotes(), kPieceEnd},
      {"silence before the end", silentTail.Bytes(), 33075},
      {"two tracks", twoTracks.Bytes(), 13781},
      {"tempo change", faster.Bytes(), 33075},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vuSound::MidiReset();
    out_.clear();
    notices_.clear();
    rendered_ = 0;
    vuSound::PlayMusic(Place("end.mid", c.bytes).c_str(), 0);
    Render(c.endFrame, 2, kRate, false);
    EXPECT_EQ(vuHeadless::PendingMessages(), 0) << "ended early";
    EXPECT_EQ(Mode(), "playing");
    Render(1);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].code, vuPlatform::kMciNotifySuccessful);
    EXPECT_EQ(vuSound::state.musicOpen, 0) << "a piece that does not loop is closed at its end";
  }
}

TEST_F(MusicTest, EndMusicLoopLetsThePieceEndAndClosesIt) {
  struct Case {
    const char* when;
    size_t before;  // frames rendered before EndMusicLoop
    bool pumpBefore;
  };
  const Case cases[] = {
      {"during the piece", kPieceEnd / 2, true},
      // The end has been rendered and the next pass has begun, but the notification waits.
      {"after the end, before the notification", kPieceEnd + 2 * kBlock, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    vuSound::MidiReset();
    vuSound::InitMusic();
    out_.clear();
    notices_.clear();
    rendered_ = 0;
    vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
    Render(c.before, 2, kRate, c.pumpBefore);
    vuSound::EndMusicLoop();
    size_t stopped = std::max(rendered_, kPieceEnd);
    Render(kPieceEnd * 2 - rendered_);
    EXPECT_EQ(vuSound::state.musicOpen, 0);
    EXPECT_EQ(vuSound::state.musicLoop, 0);
    EXPECT_EQ(Mode(), "") << "the alias is closed";
    ASSERT_FALSE(notices_.empty());
    EXPECT_EQ(notices_[0].code, vuPlatform::kMciNotifySuccessful);
    // Once the release tails have faded (well within a block) nothing more is heard.
    size_t quietFrom = stopped + kBlock;
    EXPECT_EQ(LongestQuiet(out_, 2, quietFrom, rendered_ - quietFrom, 0), rendered_ - quietFrom);
  }
}

TEST_F(MusicTest, InitMusicWhileAPiecePlaysLetsItEndOnceAndStop) {
  // The screen set up again starts the music state afresh: the piece still sounding is
  // forgotten, its end is not acted on, and nothing starts it again.
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  Render(kPieceEnd / 2);
  vuSound::InitMusic();
  Render(kPieceEnd * 3);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].code, vuPlatform::kMciNotifySuccessful);
  EXPECT_EQ(vuSound::state.musicOpen, 0);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(vuSound::MidiPosition(), 500000) << "stopped at its end";
  const size_t quietFrom = kPieceEnd + kBlock;
  EXPECT_EQ(LongestQuiet(out_, 2, quietFrom, rendered_ - quietFrom, 0), rendered_ - quietFrom);
}

// ---- no output
// --------------------------------------------------------------------------------------

// Music works without the sound device: nothing pulls it, and the pump moves it on by the clock,
// so a piece ends, notifies and loops in time, silently.
TEST_F(MusicTest, WithoutAnOutputThePieceFollowsTheClock) {
  ASSERT_FALSE(vuPlatform::AudioIsOpen());
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  auto runFor = [&](uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) {
      vuHeadless::AdvanceClock(10);
      vuSystem::PumpOnce();
      Pump();
    }
  };
  runFor(250);
  EXPECT_EQ(Mode(), "playing");
  EXPECT_NEAR(static_cast<double>(vuSound::MidiPosition()), 250000.0, 1000.0);
  EXPECT_TRUE(notices_.empty());
  runFor(300);  // past the end: notified, and going on from the start
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].code, vuPlatform::kMciNotifySuccessful);
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(vuSound::state.musicOpen, 1);
  EXPECT_NEAR(static_cast<double>(vuSound::MidiPosition()), 50000.0, 1000.0);
  vuSound::EndMusicLoop();
  runFor(500);
  EXPECT_EQ(notices_.size(), 2u);
  EXPECT_EQ(vuSound::state.musicOpen, 0) << "a piece that does not loop is closed at its end";
}

// Without a synthesiser (no usable soundfont; no FluidSynth goes the same way) the output pulls
// silence, and the piece still moves on with it.
TEST_F(MusicTest, WithoutASynthesiserThePieceStillEndsAndLoops) {
  vutest::WriteFile(dir_.File("broken.sf2"), std::string("RIFF\x04\0\0\0sfbk", 12));
  setenv("VU_SOUNDFONT", dir_.File("broken.sf2").c_str(), 1);
  vuSound::MidiReleaseSynth();
  testing::internal::CaptureStderr();
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  Render(kPieceEnd * 2 + kPieceEnd / 2);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(notices_.size(), 2u);
  for (const Notice& n : notices_) EXPECT_EQ(n.code, vuPlatform::kMciNotifySuccessful);
  EXPECT_GT(notices_[0].frame, kPieceEnd);
  EXPECT_LE(notices_[0].frame, kPieceEnd + kBlock);
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(vuSound::MidiPosition(), 250000);
  EXPECT_EQ(LongestQuiet(out_, 2, 0, rendered_, 0), rendered_) << "silent";
}

// ---- the loading threads
// ----------------------------------------------------------------------------

// A system that gives no thread: the font is read and the instruments readied on the caller,
// and the music plays as ever; freeing the synthesiser afterwards does not wait for ever.
TEST_F(MusicTest, WithoutThreadsTheMusicStillPlays) {
  vuPlatform::RefuseThreads(true);
  vuSound::MidiReleaseSynth();
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 0);
  Render(kPieceEnd / 2 + 2000);
  vuPlatform::RefuseThreads(false);
  EXPECT_NEAR(FrequencyAt(kPieceEnd / 2 + 500), KeyFrequency(69), 5.0);
  ASSERT_TRUE(vuPlatform::ThreadNames().empty());
  vuSound::MidiReleaseSynth();
}

// A shutdown while a large font loads stops the loading thread and waits for it: nothing of
// ours runs on once the backend stops, and the next piece loads the font afresh.
TEST_F(MusicTest, ShutdownStopsTheSoundFontLoadingAndJoinsIt) {
  const char* gm = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  if (access(gm, R_OK) != 0) GTEST_SKIP() << "needs fluid-soundfont-gm";
  setenv("VU_SOUNDFONT", gm, 1);
  vuSound::MidiReleaseSynth();
  vuPlatform::StartSynth(kRate);
  EXPECT_TRUE(vuPlatform::SynthBusy());
  vuPlatform::Shutdown();
  EXPECT_TRUE(vuPlatform::ThreadNames().empty());
  EXPECT_FALSE(vuPlatform::SynthBusy());
  vuPlatform::Select("headless");
  setenv("VU_SOUNDFONT", dir_.File("sine.sf2").c_str(), 1);
  vuSound::MidiReleaseSynth();
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 0);
  Render(kPieceEnd / 2 + 2000);
  EXPECT_NEAR(FrequencyAt(kPieceEnd / 2 + 500), KeyFrequency(69), 5.0);
}

// The synthesiser freed while the mixer renders on its own thread (tests switching fonts,
// a program ending): the render never uses a synthesiser being deleted.
TEST_F(MusicTest, TheSynthesiserIsFreedOnlyBetweenRenders) {
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  std::atomic<bool> done{false};
  std::thread mixer([&] {
    std::vector<int32_t> block(kBlock * 2);
    while (!done) vuSound::MixMusic(block.data(), kBlock, 2, kRate);
  });
  for (int i = 0; i < 20; ++i) {
    vuSound::MidiReleaseSynth();
    usleep(2000);
  }
  done = true;
  mixer.join();
  // A fresh synthesiser holds none of the notes sounding before: the piece starts again.
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  Render(4000);
  EXPECT_NEAR(FrequencyAt(1000), KeyFrequency(57), 3.0);
}

TEST_F(MusicTest, NotificationsThatDoNotMeanTheEndChangeNothing) {
  struct Case {
    const char* what;
    bool ended;  // the piece has reached its end (its own notification is thrown away)
    uintptr_t code;
    bool closes;
  };
  const Case cases[] = {
      {"success while playing", false, vuPlatform::kMciNotifySuccessful, false},
      {"aborted while playing", false, vuSound::kMciNotifyAborted, false},
      {"superseded after the end", true, vuSound::kMciNotifySuperseded, false},
      {"aborted after the end", true, vuSound::kMciNotifyAborted, false},
      {"success after the end (the real end)", true, vuPlatform::kMciNotifySuccessful, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vuSound::MidiReset();
    vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 0);
    Render(c.ended ? kPieceEnd + kBlock : kPieceEnd / 2, 2, kRate, false);
    Drop();
    int64_t position = vuSound::MidiPosition();
    std::string mode = Mode();
    commands.clear();
    vuPlatform::PostMessage(vuPlatform::kMsgMciNotify, c.code);
    Pump();
    EXPECT_EQ(vuSound::state.musicOpen, c.closes ? 0 : 1);
    if (c.closes) continue;
    EXPECT_EQ(commands, std::vector<std::string>(c.code == vuPlatform::kMciNotifySuccessful ? 1 : 0,
                                                 "status midi mode"));
    EXPECT_EQ(vuSound::MidiPosition(), position);
    EXPECT_EQ(Mode(), mode);
  }
  // With nothing open even a success is not looked at.
  vuSound::StopMusic();
  commands.clear();
  vuPlatform::PostMessage(vuPlatform::kMsgMciNotify, vuPlatform::kMciNotifySuccessful);
  Pump();
  EXPECT_TRUE(commands.empty());
}

// ---- restarts
// ---------------------------------------------------------------------------------------

TEST_F(MusicTest, PlayMusicAgainStartsFromTheBeginning) {
  musictest::MidiWriter high;
  high.Note(0, 0, 96, 81);
  std::string first = Place("a.mid", musictest::FourNotes());
  struct Case {
    const char* what;
    std::string second;
    int key;
  };
  const Case cases[] = {{"the same piece", first, 57},
                        {"another piece", Place("b.mid", high.Bytes()), 81}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vuSound::MidiReset();
    out_.clear();
    notices_.clear();
    rendered_ = 0;
    vuSound::PlayMusic(first.c_str(), 1);
    Render(kPieceEnd * 3 / 5);  // well into the third note
    vuSound::PlayMusic(c.second.c_str(), 1);
    size_t restart = rendered_;
    Render(kRate / 10);
    EXPECT_NEAR(vuSound::MidiPosition(), 100000, 1000);
    EXPECT_NEAR(FrequencyAt(restart + 1000, 2000), KeyFrequency(c.key), 4.0);
    // The first play's notification was cut short by the stop, and was ignored.
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].code, vuSound::kMciNotifyAborted);
    EXPECT_EQ(Mode(), "playing");
  }
}

// A new piece starts from a reset synthesiser whose channels hold only the instruments the
// piece plays: a channel that plays before any program change sounds on the default preset even
// after the piece before it changed that channel's program, and a program the font lacks falls
// back to one it has.
TEST_F(MusicTest, EveryPlayingChannelHasAnInstrumentAfterAnotherPiece) {
  musictest::MidiWriter before;
  before.Event(0, 0, {0xC0, 40});  // a program the sine font lacks, on channel 1
  before.Note(0, 0, 96, 69);
  musictest::MidiWriter after;
  after.Note(0, 0, 96, 69);             // channel 1, never changed: the default preset
  after.Event(0, 96, {0xC3, 52});       // channel 4: a missing program, then a note
  after.Note(0, 96, 96, 69, 3);
  std::string first = Place("a.mid", before.Bytes());
  std::string second = Place("b.mid", after.Bytes());
  vuSound::PlayMusic(first.c_str(), 0);
  Render(kRate / 2);
  EXPECT_NEAR(FrequencyAt(kRate / 10, kRate / 4), 440.0, 4.0) << "the missing program falls back";
  vuSound::PlayMusic(second.c_str(), 0);
  size_t start = rendered_;
  Render(kRate * 2);
  EXPECT_NEAR(FrequencyAt(start + kRate / 10, kRate / 4), 440.0, 4.0) << "the unchanged channel";
  EXPECT_NEAR(FrequencyAt(start + kRate * 6 / 10, kRate / 4), 440.0, 4.0) << "the changed one";
}

// ---- output
// ----------------------------------------------------------------------------------------

TEST_F(MusicTest, RendersTheNotesAtTheirPitchInEveryOutputFormat) {
  musictest::MidiWriter a;
  a.Note(0, 0, 192, 69);
  std::string piece = Place("a.mid", a.Bytes());
  struct Case {
    int channels;
    int rate;
  };
  for (Case c : {Case{2, 44100}, Case{1, 22050}, Case{2, 48000}, Case{1, 11025}}) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.rate);
    vuSound::MidiReset();
    out_.clear();
    rendered_ = 0;
    vuSound::PlayMusic(piece.c_str(), 0);
    Render(static_cast<size_t>(c.rate) / 2, c.channels, c.rate);
    EXPECT_NEAR(FrequencyAt(static_cast<size_t>(c.rate) / 10, static_cast<size_t>(c.rate) / 4,
                            c.channels, c.rate),
                440.0, 4.0);
    int32_t peak = 0;
    for (int32_t s : out_) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 500) << "the music is heard";
    EXPECT_LT(peak, 32767) << "and stays inside the 16-bit range";
  }
}

TEST_F(MusicTest, NothingIsAddedWithoutMusic) {
  std::vector<int32_t> acc(kBlock * 2, 1234);
  vuSound::MixMusic(acc.data(), kBlock, 2, kRate);
  EXPECT_EQ(acc, std::vector<int32_t>(kBlock * 2, 1234));
  // Stopped music fades out in its release and then adds nothing either.
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  Render(kBlock * 4);
  vuSound::StopMusic();
  Render(kBlock);
  vuSound::MixMusic(acc.data(), kBlock, 2, kRate);
  EXPECT_EQ(acc, std::vector<int32_t>(kBlock * 2, 1234));
  // Calls the mixer should never make are ignored.
  vuSound::PlayMusic(Place("b.mid", musictest::FourNotes()).c_str(), 1);
  for (int rate : {0, -1, 200000}) vuSound::MixMusic(acc.data(), kBlock, 2, rate);
  vuSound::MixMusic(acc.data(), -5, 2, kRate);
  vuSound::MixMusic(acc.data(), kBlock, 0, kRate);
  vuSound::MixMusic(nullptr, kBlock, 2, kRate);
  EXPECT_EQ(acc, std::vector<int32_t>(kBlock * 2, 1234));
  EXPECT_EQ(vuSound::MidiPosition(), 0);
}

// ---- failures
// ----------------------------------------------------------------------------------------

TEST_F(MusicTest, UnplayableFileLeavesTheGameRunningWithoutMusic) {
  std::string header = musictest::FourNotes().substr(0, 14);
  std::string cut = header + std::string("MTrk\0\0\0\x03\x00\x90\x45", 11);
  std::string overrun = header + std::string("MTrk\0\0\x01\0\x00\x90\x45\x40", 12);
  struct Case {
    const char* what;
    std::string name;
    const char* says;
  };
  const Case cases[] = {
      {"missing", "nothing.mid", "No such file"},
      {"not MIDI", Place("text.mid", "just some text, long enough to be read"),
       "not a standard MIDI"},
      {"cut inside an event", Place("cut.mid", cut), "ends inside an event"},
      {"chunk longer than the file", Place("overrun.mid", overrun), "runs past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vuSound::MidiReset();
    testing::internal::CaptureStderr();
    vuSound::PlayMusic(c.name.c_str(), 1);
    vuSound::PlayMusic(c.name.c_str(), 1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(vuSound::state.musicOpen, 1) << "the failure is not noticed";
    EXPECT_EQ(Mode(), "");
    EXPECT_NE(said.find(c.name), std::string::npos) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
    EXPECT_EQ(vuSystem::ErrorRaised(), 0);
    std::vector<int32_t> acc(kBlock * 2, 0);
    vuSound::MixMusic(acc.data(), kBlock, 2, kRate);
    EXPECT_EQ(acc, std::vector<int32_t>(kBlock * 2, 0));
    vuSound::StopMusic();  // stop and close go to an alias that is not there, harmlessly
    EXPECT_EQ(vuSound::state.musicOpen, 0);
  }
}

TEST_F(MusicTest, PathTooLongForTheCommandIsNotOpened) {
  std::string name(300, 'n');
  testing::internal::CaptureStderr();
  vuSound::PlayMusic(name.c_str(), 1);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(commands, (std::vector<std::string>{"seek midi to start", "play midi notify"}));
  EXPECT_EQ(vuSound::state.musicOpen, 1);
  EXPECT_NE(said.find("too long"), std::string::npos) << said;
}

TEST_F(MusicTest, SoundFontThatCannotLoadMeansNoMusicAndOneLine) {
  vutest::WriteFile(dir_.File("broken.sf2"), std::string("RIFF\x04\0\0\0sfbk", 12));
  setenv("VU_SOUNDFONT", dir_.File("broken.sf2").c_str(), 1);
  vuSound::MidiReleaseSynth();
  testing::internal::CaptureStderr();
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  Render(kPieceEnd + kBlock);
  vuSound::PlayMusic(Place("a.mid", musictest::FourNotes()).c_str(), 1);
  Render(kBlock);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("broken.sf2"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(LongestQuiet(out_, 2, 0, rendered_, 0), rendered_) << "silent";
  EXPECT_EQ(vuSound::state.musicOpen, 1);
  EXPECT_EQ(vuSystem::ErrorRaised(), 0);
}

TEST(SoundFontSearch, TakesTheFirstFontThatExists) {
  vutest::TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directories(dir.File("sf2"));
  fs::create_directories(dir.File("sf3"));
  fs::create_directories(dir.File("empty"));
  fs::create_directories(dir.File("sf2/folder.sf2"));  // a folder is no font
  for (const char* f : {"env.sf2", "default.sf2", "sf2/FluidR3_GM.sf2", "sf2/aaa.sf2",
                        "sf3/zzz.sf3", "sf3/other.txt"})
    vutest::WriteFile(dir.File(f), "x");
  std::string env = dir.File("env.sf2");
  std::string def = dir.File("default.sf2");
  std::vector<std::string> both = {dir.File("sf2"), dir.File("sf3")};
  struct Case {
    const char* what;
    const char* environment;
    std::string synthDefault;
    std::vector<std::string> folders;
    std::string chosen;
  };
  const Case cases[] = {
      {"the variable first", env.c_str(), def, both, env},
      {"a variable naming nothing", "/no/such.sf2", def, both, def},
      {"then FluidSynth's default", nullptr, def, both, def},
      {"a known GM font before other fonts", nullptr, "", both, dir.File("sf2/FluidR3_GM.sf2")},
      {"any font of the folders", nullptr, "", {dir.File("sf3")}, dir.File("sf3/zzz.sf3")},
      {"nothing", "", "/no/default.sf2", {dir.File("empty")}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vuPlatform::ChooseSoundFont(c.environment, c.synthDefault, c.folders), c.chosen);
  }
}

}  // namespace
