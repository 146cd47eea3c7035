// The public text conversions: UTF-8 read at run time to the CP932 the engine draws, and back.
#include <string>

#include "engine/vu.h"
#include "support/vutest.h"

namespace {

std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(Charset, Utf8TextBecomesTheCp932TheEngineDrawsAndBack) {
  struct Case {
    std::string utf8;
    std::string cp932;  // the narrow literals here are CP932
  } cases[] = {
      {Utf8(u8"こんにちは、vu"), "こんにちは、vu"},
      {Utf8(u8"ＭＳ ゴシック ①"), "ＭＳ ゴシック ①"},  // full-width letters, a CP932 extension
      {"plain ASCII", "plain ASCII"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vuSystem::Utf8ToCp932(c.utf8.c_str()), c.cp932) << c.utf8;
    EXPECT_EQ(vuSystem::Cp932ToUtf8(c.cp932.c_str()), c.utf8) << c.utf8;
  }
}

// What CP932 cannot hold, and bytes that are no UTF-8 at all, become '?' one character each;
// the text around them stays.
TEST(Charset, WhatDoesNotConvertBecomesOneMarkEach) {
  const std::string emoji = Utf8(u8"a😀b");  // outside a check: its text is no CP932
  EXPECT_EQ(vuSystem::Utf8ToCp932(emoji.c_str()), "a?b");
  const std::string noUtf8 = std::string("a\xff\xfe") + "b";
  const std::string cutShort = std::string("a\xe3\x81") + "b";  // a three-byte sequence, cut
  EXPECT_EQ(vuSystem::Utf8ToCp932(noUtf8.c_str()), "a??b");
  EXPECT_EQ(vuSystem::Utf8ToCp932(cutShort.c_str()), "a?b");
  EXPECT_EQ(vuSystem::Utf8ToCp932(nullptr), "");
  EXPECT_EQ(vuSystem::Cp932ToUtf8("a\x81"), "a" + Utf8(u8"\uFFFD"));  // a lead byte cut off
  EXPECT_EQ(vuSystem::Cp932ToUtf8(nullptr), "");
}

}  // namespace
