#pragma once

#include "tests/lighting/music/CPrivatePulse.h"

#include <string>

// The headset's sound device in a private PulseAudio daemon: a null sink
// "hs_out" and a source "hs_in" (the monitor of the null sink "hs_voice",
// remapped) whose properties carry the headset's USB ids, and the sink the
// default output. pactl's answers for the checks.
namespace zorvek::headset::audio::test {

// Adds the two (once per daemon); false when pactl failed.
bool AddHeadsetSoundDevice(lighting::test::CPrivatePulse& pulse);
// What pactl prints for these arguments (empty when it cannot run).
std::string PactlOut(const std::string& arguments);
// How often what occurs in text.
int Count(const std::string& text, const std::string& what);

// One line per monitoring loopback in the module list.
inline const std::string kLoopback = "sink_input_properties=media.name=zorvek_monitoring";

} // namespace zorvek::headset::audio::test
