// Joysticks: two controllers polled afresh by every query, with edge states like the keys',
// levels that ramp with the frame time, and directions judged against the stick's centre.
#include "base/system.h"

namespace vuSystem {
namespace {

// Passing ids index the two-entry arrays of JoystickState, so kJoystickCount must not exceed 2
// unless those arrays grow with it.
bool ValidId(int id) { return id >= 0 && id < vuPlatform::kJoystickCount; }
bool ValidButton(int button) { return button >= 1 && button <= 4; }

void Put(int* out, int value) {
  if (out) *out = value;
}

// Reads the device in slot id. A device that appeared after its centre was taken (plugged in
// after start-up, or replaced) takes its centre from where it rested when it appeared, so it
// is usable at once instead of reading every position above 0 as right.
bool Read(int id, vuPlatform::JoystickReading* r) {
  // The id is tested first, so a bad one never reaches the platform. On false no stored state has
  // changed.
  if (!ValidId(id) || !vuPlatform::ReadJoystick(id, r)) return false;
  // Since this may replace the centre, callers must run Read before they look at state.centreX or
  // centreY.
  if (r->attachment != state.joystickAttachment[id]) {
    state.joystickAttachment[id] = r->attachment;
    state.centreX[id] = r->restX;
    state.centreY[id] = r->restY;
  }
  return true;
}

// Button 3 is tested as bit 2. The caller checks the range first, because a button below 1 would
// shift by a negative count.
int Bit(const vuPlatform::JoystickReading& r, int button) {
  return (r.buttons >> (button - 1)) & 1u;
}

// A press lasting three calls and then let go runs 0, 1, 3, 3, 2, 0. Only 0 leads to 1.
int NextEdge(int edge, bool down) {
  if (down)
    edge = edge == 0 ? 1 : 3;
  else
    edge = (edge == 1 || edge == 3) ? 2 : 0;
  // Callers store this 0, so a button kept down through a hold reads 1, newly pressed, on the
  // first call after it.
  return PolledInputHeld() ? 0 : edge;
}

float NextButtonLevel(float level, bool down, float rate) {
  if (!down) return 0.0f;
  // Each call adds a whole frame's worth, so a button's level should be queried once a frame. At
  // rate 200 and 0.016 s a call adds 3.2, and the 32nd reaches 100.
  level += state.frameSeconds * rate;
  return level >= 100.0f ? 100.0f : level;
}

// A pushed axis ramps towards its end; a released one returns to 0 at the same rate.
float NextAxisLevel(float level, int direction, float rate) {
  const float step = state.frameSeconds * rate;
  if (direction != 0) {
    // A push to the other side moves on from the present level instead of jumping: 50 with a step
    // of 5 becomes 45.
    level += static_cast<float>(direction) * rate * state.frameSeconds;
    if (level >= 100.0f) level = 100.0f;
    if (level <= -100.0f) level = -100.0f;
    return level;
  }
  // The stop at 0 keeps a released axis from swinging past it: level 2 less a step of 5 would be
  // -3 and becomes 0.
  if (level > 0.0f) {
    level -= step;
    if (level < 0.0f) level = 0.0f;
  }
  if (level < 0.0f) {
    level += step;
    if (level > 0.0f) level = 0.0f;
  }
  return level;
}

}  // namespace

// With centre 32768 the half is 16384, so up to 16384 is -1, from 49152 is 1, and between them 0.
// With centre 0, position 0 meets both tests and the first wins.
int AxisDirection(int position, int centre) {
  const int half = centre / 2;
  if (position <= half) return -1;
  if (position >= centre + half) return 1;
  return 0;
}

void CalibrateJoystick() {
  for (int id = 0; id < vuPlatform::kJoystickCount; ++id) {
    vuPlatform::JoystickReading r;
    if (vuPlatform::ReadJoystick(id, &r)) {
      state.centreX[id] = r.x;
      state.centreY[id] = r.y;
      // Keeping the attachment makes the next Read accept this centre; otherwise it would put the
      // device's rest position in its place.
      state.joystickAttachment[id] = r.attachment;
    } else {
      state.centreX[id] = state.centreY[id] = 0;
      state.joystickAttachment[id] = 0;
    }
  }
}

int InitJoystick() {
  CalibrateJoystick();
  // This zeroes the rates too, so levels stay at 0 until SetJoystickRates is called.
  for (JoystickRecord& j : state.joysticks) j = JoystickRecord{};
  return 0;
}

void ResetJoystick() {
  for (JoystickRecord& j : state.joysticks) {
    j.axisLevelX = j.axisLevelY = 0.0f;
    for (float& level : j.buttonLevel) level = 0.0f;
  }
}

void SetJoystickRates(int id, float axisRate, float buttonRate) {
  if (!ValidId(id)) return;
  state.joysticks[id].axisRate = axisRate;
  state.joysticks[id].buttonRate = buttonRate;
}

// Answers from the stored centre without polling, so a replaced device shows here only after
// another query has read it.
void GetJoystickCentre(int id, int* cx, int* cy) {
  Put(cx, ValidId(id) ? state.centreX[id] : 0);
  Put(cy, ValidId(id) ? state.centreY[id] : 0);
}

int JoyButtonDown(int id, int button) {
  vuPlatform::JoystickReading r;
  // This query keeps no state and ignores PolledInputHeld, so it reports a held button even during
  // a transition.
  if (button < 1 || button > vuPlatform::kJoystickButtonCount || !Read(id, &r)) return 0;
  return Bit(r, button);
}

void JoyButtons(int id, int* b1, int* b2, int* b3, int* b4) {
  vuPlatform::JoystickReading r;
  const bool ok = Read(id, &r);
  int* outs[4] = {b1, b2, b3, b4};
  for (int b = 0; b < 4; ++b) Put(outs[b], ok ? Bit(r, b + 1) : 0);
}

int JoyButtonState(int id, int button) {
  vuPlatform::JoystickReading r;
  if (!ValidButton(button) || !Read(id, &r)) return 0;
  int& edge = state.joysticks[id].buttonState[button - 1];
  // JoyButtonStates steps the same stored edge, so a second query of either kind in one frame
  // already turns 1 into 3.
  edge = NextEdge(edge, Bit(r, button));
  return edge;
}

void JoyButtonStates(int id, int* s1, int* s2, int* s3, int* s4) {
  vuPlatform::JoystickReading r;
  const bool ok = Read(id, &r);
  int* outs[4] = {s1, s2, s3, s4};
  for (int b = 0; b < 4; ++b) {
    if (!ok) {
      Put(outs[b], 0);
      continue;
    }
    int& edge = state.joysticks[id].buttonState[b];
    // The edge steps even where the output pointer is null, since Put skips only the write.
    edge = NextEdge(edge, Bit(r, b + 1));
    Put(outs[b], edge);
  }
}

int JoyButtonLevel(int id, int button) {
  vuPlatform::JoystickReading r;
  if (!ValidButton(button) || !Read(id, &r)) return 0;
  JoystickRecord& j = state.joysticks[id];
  float& level = j.buttonLevel[button - 1];
  level = NextButtonLevel(level, Bit(r, button), j.buttonRate);
  // The record keeps the fraction and only the answer is cut: 3.2, 6.4 and 9.6 return 3, 6 and 9.
  return static_cast<int>(level);
}

void JoyButtonLevels(int id, int* l1, int* l2, int* l3, int* l4) {
  vuPlatform::JoystickReading r;
  const bool ok = Read(id, &r);
  int* outs[4] = {l1, l2, l3, l4};
  for (int b = 0; b < 4; ++b) {
    if (!ok) {
      Put(outs[b], 0);
      continue;
    }
    JoystickRecord& j = state.joysticks[id];
    j.buttonLevel[b] = NextButtonLevel(j.buttonLevel[b], Bit(r, b + 1), j.buttonRate);
    Put(outs[b], static_cast<int>(j.buttonLevel[b]));
  }
}

void JoyPosition(int id, int* x, int* y) {
  vuPlatform::JoystickReading r;
  const bool ok = Read(id, &r);
  Put(x, ok ? r.x : 0);
  Put(y, ok ? r.y : 0);
}

void JoyDirection(int id, int* dx, int* dy) {
  vuPlatform::JoystickReading r;
  const bool ok = Read(id, &r);
  Put(dx, ok ? AxisDirection(r.x, state.centreX[id]) : 0);
  Put(dy, ok ? AxisDirection(r.y, state.centreY[id]) : 0);
}

int JoyDirection8(int id) {
  vuPlatform::JoystickReading r;
  if (!Read(id, &r)) return 5;
  // Up is dy -1, so right and up gives 5 + 1 + 3 = 9, and left and down gives 5 - 1 - 3 = 1.
  const int dx = AxisDirection(r.x, state.centreX[id]);
  const int dy = AxisDirection(r.y, state.centreY[id]);
  // Keypad layout: 7 8 9 on top (up), 1 2 3 at the bottom (down).
  return 5 + dx - 3 * dy;
}

void JoyAxisLevels(int id, int* ax, int* ay) {
  vuPlatform::JoystickReading r;
  if (!Read(id, &r)) {
    Put(ax, 0);
    Put(ay, 0);
    return;
  }
  JoystickRecord& j = state.joysticks[id];
  j.axisLevelX = NextAxisLevel(j.axisLevelX, AxisDirection(r.x, state.centreX[id]), j.axisRate);
  j.axisLevelY = NextAxisLevel(j.axisLevelY, AxisDirection(r.y, state.centreY[id]), j.axisRate);
  Put(ax, static_cast<int>(j.axisLevelX));
  Put(ay, static_cast<int>(j.axisLevelY));
}

}  // namespace vuSystem
