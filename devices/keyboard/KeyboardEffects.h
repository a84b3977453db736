#pragma once

#include "devices/LightingEngine.h"
#include "devices/ReactiveBuffers.h"
#include "devices/keyboard/KeyboardRules.h"

#include <array>
#include <cstdint>
#include <span>

// The keyboard's software effects on its 23 × 6 key grid. The LED of a
// logical key has the key's index; one frame per call, in place on the
// caller's LEDs (the per-key intensities are the reactive buffers'), and
// nothing is allocated. Keys from 126 on stay as they are unless an effect
// says otherwise.
namespace zorvek::keyboard {

// Direction masks: bit r of byte c is grid cell (column c, row r); the four
// masks move up, down, left and right.
enum MaskDirection { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
using Masks = std::array<std::array<uint8_t, kColumns>, 4>;

// The animation state of the keyboard's effects beside the reactive buffers.
struct EffectState {
    std::array<uint8_t, kLogicalKeys> colour{}; // colour wheel index per key, 0..191
    std::array<uint8_t, kLogicalKeys> phase{};
    std::array<uint8_t, kLogicalKeys> reactive{}; // 0 idle, 1 pressed, 2 released
    std::array<uint8_t, kLogicalKeys> spread{};   // 1: the front of a spread
    Masks masks{};
    uint8_t position = 0;
    uint8_t colourIndex = 0;
    uint16_t frame = 0;
    int snake = 0;
    int snakeStep = 1;
    uint32_t random = 0x9E3779B9u;
};

// The music the keyboard plays in mode 29: the last spectrum (25 bands) and
// levels (6) fed, falling peaks, the beat accumulator, and the colours of the
// audio lighting state.
inline constexpr int kBands = 25;
inline constexpr int kLevels = 6;
inline constexpr int kPeaks = 100;
// Spectrum values run from 0 (silence) to this one (full).
inline constexpr int kFullBand = 2000;
struct MusicState {
    std::array<int32_t, kBands> spectrum{};
    std::array<int32_t, kLevels> levels{};
    std::array<uint8_t, kPeaks> peaks{};
    int beat = 0;
    // Beats fired so far (ripples started by the music; never reset).
    uint32_t beats = 0;
    // The chosen music style's colour, when it has one: it takes the
    // foreground's place.
    bool styled = false;
    Rgb styleColour{};
    profiles::AudioLightRecord audio{};
};

// The fixed order of the wave over the keys (a clockwise spiral over the
// grid's keys below 126), and the snake's path (the grid's rows, forth and
// back).
std::span<const uint8_t> KeyOrder();
std::span<const uint8_t> SnakePath();
// key when it is in the fixed key order, else kEmptyCell.
int FindOrderedKey(int key);

// Starting state.
void ResetEffects(EffectState& s, ReactiveBuffers& r, MusicState& m);
// What modes 11 to 25 set up when they start.
void InitEffect(int mode, EffectState& s, ReactiveBuffers& r);
void InitDiagonal(EffectState& s);
void InitPhases(EffectState& s);
void StartSides(EffectState& s);

// Masks.
void LightFromMasks(EffectState& s, ReactiveBuffers& r, bool multicolour);
void ShiftMasks(EffectState& s);
void ClearMasks(EffectState& s);

// Key presses (action 1 press, 2 release).
void StartRipple(EffectState& s, int key, int action);
void StartReactive(EffectState& s, int key, int action);
void StartSpread(EffectState& s, ReactiveBuffers& r, int key, int action);
// By mode: 22 spread, 8 ripple, 7 reactive, 9 ripple (second style).
void ReactToKey(EffectState& s, ReactiveBuffers& r, int mode, int key, int action);

// One frame of the mode's effect.
void StepWaveColumns(EffectState& s, const EffectInput& in, std::span<LedColour> leds);  // 1
void StepWaveColumns2(EffectState& s, const EffectInput& in, std::span<LedColour> leds); // 2
void StepWaveKeys(EffectState& s, const EffectInput& in, std::span<LedColour> leds);     // 3
void StepReactive(EffectState& s, ReactiveBuffers& r, int mode, const EffectInput& in,
                  std::span<LedColour> leds); // 7, 22
void StepRipple(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                std::span<LedColour> leds); // 8
void StepRipple2(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                 std::span<LedColour> leds); // 9
void StepRain(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
              std::span<LedColour> leds);                                               // 10
void StepColourCycle(EffectState& s, const EffectInput& in, std::span<LedColour> leds); // 11
void StepWaveRows(EffectState& s, const EffectInput& in, std::span<LedColour> leds);    // 12
void StepEdgeRipple(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                    std::span<LedColour> leds); // 13
void StepPairs(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
               std::span<LedColour> leds); // 14
void StepTwinkle(EffectState& s, const EffectInput& in, int step,
                 std::span<LedColour> leds); // 25 (step 1), 15 (step 2)
void StepMasks(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
               std::span<LedColour> leds);                                            // 16
void InitFixedColour(const EffectInput& in, std::span<LedColour> leds);               // 17
void StepWaveBlock(EffectState& s, const EffectInput& in, std::span<LedColour> leds); // 18
void StepSnake(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
               std::span<LedColour> leds); // 21
void StepRainColumns(EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                     std::span<LedColour> leds); // 24
// Every LED in one colour at the brightness step (mode 30: the game colour).
void StepGameColour(Rgb colour, const EffectInput& in, std::span<LedColour> leds);
// Keys below 126 in the lighting colour (on) or dark.
void SetAllLeds(bool on, const EffectInput& in, std::span<LedColour> leds);

// Music (mode 29). FeedSpectrum copies min(count, 25) values (a count above
// 500 counts as 500) and zeroes the other bands; in lighting mode 29 with
// audio mode 2 each feed adds a beat strength and a strong enough run of
// beats starts a ripple from key 51. FeedLevels copies min(count, 6) values
// and zeroes the rest.
inline constexpr int kMaxFeed = 500;
inline constexpr int kBeatKey = 51;
inline constexpr int kBeatThreshold = 70;
// The beat strength one spectrum adds (0 for silence, 25 at full and beyond).
int BeatStrength(const std::array<int32_t, kBands>& spectrum);
void FeedSpectrum(MusicState& m, EffectState& s, const int32_t* values, int count, int mode);
void FeedLevels(MusicState& m, const int32_t* values, int count);
void ClearMusic(MusicState& m);
// By the audio mode 0..6: styles 1, 4, 8, 5, 6, 2, 7; then the input is
// cleared (the peaks keep falling).
void StepMusic(MusicState& m, EffectState& s, ReactiveBuffers& r, const EffectInput& in,
               std::span<LedColour> leds);
// The eight styles: bars over the columns from the bottom (1), with falling
// peaks (2), from the top (3); bars over the rows (4); the colour wheel run
// by the loudness (5); bars from the middle outward (6); the six levels over
// the rows (7); ripples started by the beats (8).
void StepMusic1(MusicState& m, const EffectInput& in, std::span<LedColour> leds);
void StepMusic2(MusicState& m, const EffectInput& in, std::span<LedColour> leds);
void StepMusic3(MusicState& m, const EffectInput& in, std::span<LedColour> leds);
void StepMusic4(MusicState& m, const EffectInput& in, std::span<LedColour> leds);
void StepMusic5(MusicState& m, EffectState& s, const EffectInput& in, std::span<LedColour> leds);
void StepMusic6(MusicState& m, const EffectInput& in, std::span<LedColour> leds);
void StepMusic7(MusicState& m, const EffectInput& in, std::span<LedColour> leds);
void StepMusic8(MusicState& m, EffectState& s, ReactiveBuffers& r, const EffectInput& in,
                std::span<LedColour> leds);

} // namespace zorvek::keyboard
