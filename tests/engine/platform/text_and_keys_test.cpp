// The platform edge's small services: CP932 <-> UTF-8, the lead-byte rule, key names, and the
// folders taken from the environment.
#include <cstdlib>
#include <string>

#include "platform/charset.h"
#include "platform/host.h"
#include "app/runner.h"
#include "platform/keys.h"
#include "support/vutest.h"

namespace {

// In C++20 a u8 literal is made of char8_t, which std::string does not accept, so the cast rereads
// its bytes as char. The copy ends at the first NUL.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(CharsetTest, Cp932TextBecomesUtf8AndBack) {
  // Narrow literals in this file are CP932 bytes.
  const char* text = "ぷにまる シューティング ｱ ABC";
  // The half-width ｱ is one byte in CP932 and three in UTF-8, so this text mixes one-byte,
  // two-byte and ASCII characters.
  EXPECT_EQ(vuPlatform::Cp932ToUtf8(text), Utf8(u8"ぷにまる シューティング ｱ ABC"));
  EXPECT_EQ(vuPlatform::Utf8ToCp932(Utf8(u8"ぷにまる シューティング ｱ ABC").c_str()), text);
  EXPECT_EQ(vuPlatform::Cp932ToUtf8(""), "");
  EXPECT_EQ(vuPlatform::Cp932ToUtf8(nullptr), "");
}

// Bytes that are no CP932 character become U+FFFD and the rest of the text survives.
TEST(CharsetTest, BrokenBytesAreReplacedNotDropped) {
  // Each broken byte gives its own U+FFFD, so two 0xFF give two. The literal after \x80 is split
  // because a hex escape takes in every hex digit that follows, and B is one.
  struct Case {
    std::string cp932;
    std::string utf8;
  } cases[] = {
      {"A\x80"
       "B",
       Utf8(u8"A\uFFFDB")},
      {"\x82", Utf8(u8"\uFFFD")},  // a lead byte with nothing after it
      {"\x82\xA0\x82", Utf8(u8"あ\uFFFD")},
      {"\xFF\xFF"
       "x",
       Utf8(u8"\uFFFD\uFFFDx")},
  };
  for (const Case& c : cases) EXPECT_EQ(vuPlatform::Cp932ToUtf8(c.cp932.c_str()), c.utf8);
  // Replacement goes by character: the two UTF-8 bytes of U+00E9 give a single question mark.
  const std::string accented = Utf8(u8"\u00E9!");  // e-acute: no such character in CP932
  EXPECT_EQ(vuPlatform::Utf8ToCp932(accented.c_str()), "?!");
}

TEST(CharsetTest, LeadBytesAndSingleCharacters) {
  // The bytes sit on both sides of each edge of the two lead ranges, 0x81 to 0x9F and 0xE0 to
  // 0xFC.
  struct Case {
    unsigned char byte;
    bool lead;
  } leads[] = {{0x80, false}, {0x81, true}, {0x9F, true},  {0xA0, false}, {0xDF, false},
               {0xE0, true},  {0xFC, true}, {0xFD, false}, {'A', false}};
  for (const Case& c : leads) EXPECT_EQ(vuPlatform::IsCp932LeadByte(c.byte), c.lead) << int(c.byte);

  // A two-byte code carries its lead byte in the high eight bits: 0x82A0 is 0x82 then 0xA0. 0xFF
  // cannot be a second byte, so 0x82FF gives U+FFFD.
  struct Char {
    unsigned int code;
    uint32_t unicode;
  } chars[] = {{'A', 0x41},      {0x82A0, 0x3042}, {0xB1, 0xFF71},  {0x8160, 0xFF5E},
               {0x889F, 0x4E9C}, {0x80, 0xFFFD},   {0x82FF, 0xFFFD}};
  for (const Char& c : chars)
    EXPECT_EQ(vuPlatform::Cp932CharToUnicode(c.code), c.unicode) << c.code;
}

TEST(KeysTest, ScriptNamesMapToVirtualKeyCodes) {
  // A single digit names its key, so "7" is 55, while a longer number is the code itself, up to
  // 255. F keys count from 112: F24 is 112 + 23 = 135. Lower case is refused.
  struct Case {
    const char* name;
    int code;
  } cases[] = {{"LEFT", 37},  {"UP", 38},    {"RIGHT", 39}, {"DOWN", 40},   {"X", 88},
               {"A", 65},     {"Z", 90},     {"7", 55},     {"ESCAPE", 27}, {"RETURN", 13},
               {"SPACE", 32}, {"SHIFT", 16}, {"F1", 112},   {"F10", 121},   {"F24", 135},
               {"88", 88},    {"255", 255},  {"x", -1},     {"F0", -1},     {"F25", -1},
               {"256", -1},   {"0", 48},     {"", -1},      {"NOPE", -1},   {"-5", -1}};
  for (const Case& c : cases) EXPECT_EQ(vuSystem::VirtualKeyFromName(c.name), c.code) << c.name;
  EXPECT_EQ(vuSystem::VirtualKeyFromName(nullptr), -1);
}

// An environment variable that is not an absolute path is ignored, as the XDG rules say.
TEST(HostTest, FoldersComeFromTheEnvironmentWithFallbacks) {
  // The environment belongs to the whole process, so the old values are copied out first; had
  // tells an unset variable from an empty one.
  const char* names[] = {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "HOME"};
  std::string saved[3];
  bool had[3] = {};
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    if (v) saved[i] = v;
  }
  setenv("HOME", "/home/player", 1);
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  EXPECT_EQ(vuPlatform::ConfigDirectory(), "/cfg");
  EXPECT_EQ(vuPlatform::RuntimeDirectory(), "/run/user/1000");
  setenv("XDG_CONFIG_HOME", "relative", 1);
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(vuPlatform::ConfigDirectory(), "/home/player/.config");
  EXPECT_EQ(vuPlatform::RuntimeDirectory(), "/tmp");
  // The checks above are EXPECT, which goes on after a failure; an ASSERT there would return
  // before this restore.
  for (int i = 0; i < 3; ++i) {
    if (had[i])
      setenv(names[i], saved[i].c_str(), 1);
    else
      unsetenv(names[i]);
  }
}

TEST(HostTest, TheExecutableAndTheSystemAnswer) {
  std::string exe = vuPlatform::ExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe[0], '/');
  // This ties the test to the name of its binary.
  EXPECT_NE(exe.find("test_engine_platform"), std::string::npos);
  EXPECT_GT(vuPlatform::AvailableMemory(), 0u);
  EXPECT_GT(vuPlatform::FreeDiskBytes("/"), 0u);
  EXPECT_EQ(vuPlatform::FreeDiskBytes("/no/such/folder"), 0u);
}

}  // namespace
