#pragma once
// The game's sound effects, made by the synthesiser: mono, 16-bit, 44100 Hz.
//
//   "gunshot"    noise crack with a sharp attack over a low thump
//   "crash"      metallic crunch: noise bursts, clanging partials, a thud and debris
//   "coin"       two bright rising notes (B5 then E6)
//   "explosion"  long low rumble with crackle
//   "bomb_tick"  short high click-beep
//   "engine_hum" two-second low hum that loops without a seam
//   "purchase"   cash-register "ka-ching"
//   "button"     soft click
//   "hit"        a bright, dry tick: a shot of the player's that landed
//   "blast"      a short, punchy explosion: a vehicle destroyed
//   "low_health" two quick low beeps and a rest; loops while the car's health is low
//   "boss_warning" three rising klaxon whoops
//   "win_sting"  a bright rising arpeggio onto a held major chord
//   "loss_sting" a falling, sagging minor phrase

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"
#include "platform/audio.h"

namespace lf::synth {

// Mono float signals before conversion, each at its own working level.
Signal Gunshot();
Signal Crash();
Signal Coin();
Signal Explosion();
Signal BombTick();
Signal EngineHum();
Signal Purchase();
Signal ButtonClick();
Signal Hit();
Signal Blast();
Signal LowHealth();
Signal BossWarning();
Signal WinSting();
Signal LossSting();

// Every effect as a finished clip, in the order listed above.
std::vector<std::shared_ptr<AudioClip>> SynthesizeEffects();

}  // namespace lf::synth
