// Scripted input over a backend that has none of its own (a replay in a real window): the
// platform's wrappers answer the clock, the keys and the controllers from it while it is on.
#pragma once
#include <cstdint>

#include "platform/platform.h"

namespace vuPlatform {

// Turns it on, everything at rest and the clock at 0; the Script the runner drives.
const Script* StartScriptedInput();
void StopScriptedInput();
bool ScriptedInputOn();
const Script* ScriptedInput();  // the Script StartScriptedInput gave
uint32_t ScriptedClock();
bool ScriptedKeyDown(int virtualKey);
bool ReadScriptedJoystick(int id, JoystickReading* out);
// Key and button messages: the script's go through a queue of their own, the device's are dropped.
bool IsInputMessage(uint32_t kind);
void PostScriptedMessage(const Message& message);
bool TakeScriptedMessage(Message* out);

}  // namespace vuPlatform
