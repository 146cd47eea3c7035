// GameRecord: score, the three high scores, stage, wave, difficulty and lives, and the
// settings file set.dat that keeps the high scores.
#pragma once
#include <cstdint>

class GameRecord {
 public:
  int score() const { return fields_[0]; }
  void setScore(int v) { fields_[0] = v; }
  int highScore(int index) const { return fields_[1 + index]; }
  void setHighScore(int value, int index) { fields_[1 + index] = value; }
  int stage() const { return fields_[11]; }
  void setStage(int v) { fields_[11] = v; }
  int wave() const { return fields_[12]; }
  void setWave(int v) { fields_[12] = v; }
  int difficulty() const { return fields_[13]; }
  void setDifficulty(int v) { fields_[13] = v; }
  int lives() const { return fields_[14]; }
  void setLives(int v) { fields_[14] = v; }
  int reserved(int index) const { return fields_[4 + index]; }

  void LoadHighScores();
  void SaveSettings();
  void Reset();  // the values the record starts with

 private:
  // score, highScores[3], reserved[7], stage, wave, difficulty, lives
  int32_t fields_[15] = {0, 1000, 1000, 1000, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 2};
};

extern GameRecord gameRecord;

// The settings file's CR-LF text form: each data byte 0x0A is stored as 0x0D 0x0A, and on
// reading the pair stands for 0x0A (every other byte for itself).
int EncodeCrLf(const uint8_t* data, int size, uint8_t* out);             // returns stored size
int DecodeCrLf(const uint8_t* stored, int size, uint8_t* out, int max);  // returns data bytes
