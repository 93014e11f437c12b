#include "engine/platform/sdl/SdlClipBank.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>
#include <thread>

#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

void PutLE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A mono 16-bit PCM WAV file.
std::vector<std::uint8_t> WaveFile(const PcmClip& pcm) {
  const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLE(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLE(out, 16, 4);
  PutLE(out, 1, 2);  // PCM
  PutLE(out, 1, 2);  // mono
  PutLE(out, static_cast<std::uint32_t>(pcm.sampleRate), 4);
  PutLE(out, static_cast<std::uint32_t>(pcm.sampleRate * 2), 4);
  PutLE(out, 2, 2);
  PutLE(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLE(out, dataBytes, 4);
  for (std::int16_t s : pcm.samples) PutLE(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

}  // namespace

SdlClipBank::SdlClipBank(std::vector<ClipRecipe> recipes) {
  if (!Mix_QuerySpec(&frequency_, &format_, &channels_)) {
    Log::Error("Sounds are not made: the mixer is not open");
    return;
  }
  for (ClipRecipe& recipe : recipes) {
    if (recipe.music) {
      Piece& piece = music_[recipe.name];
      piece.pending = std::make_shared<Made>();
      std::thread([made = piece.pending, r = std::move(recipe), rate = frequency_] {
        PcmClip pcm = ClipSynth::Synthesize(r, rate);
        const std::lock_guard<std::mutex> hold(made->lock);
        made->pcm = std::move(pcm);
        made->done = true;
      }).detach();
    } else {
      effects_[recipe.name].pcm = ClipSynth::Synthesize(recipe, frequency_);
    }
  }
}

SdlClipBank::~SdlClipBank() {
  Mix_HaltMusic();
  for (auto& [name, piece] : music_)
    if (piece.music) Mix_FreeMusic(piece.music);
  for (auto& [name, effect] : effects_)
    for (auto& [pitch, sound] : effect.byPitch) Mix_FreeChunk(sound.chunk);
}

bool SdlClipBank::Has(const std::string& name) const { return effects_.contains(name) || music_.contains(name); }

bool SdlClipBank::IsMusic(const std::string& name) const { return music_.contains(name); }

bool SdlClipBank::ToDevice(const PcmClip& pcm, Sound& out) const {
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, pcm.sampleRate, format_, static_cast<Uint8>(channels_), frequency_) < 0)
    return false;
  const std::size_t bytes = pcm.samples.size() * 2;
  out.bytes.assign(std::max<std::size_t>(bytes * static_cast<std::size_t>(cvt.len_mult), 4), 0);
  std::memcpy(out.bytes.data(), pcm.samples.data(), bytes);
  cvt.buf = out.bytes.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return false;
  out.bytes.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes);
  // The chunk plays from our buffer and does not own it.
  out.chunk = Mix_QuickLoad_RAW(out.bytes.data(), static_cast<Uint32>(out.bytes.size()));
  return out.chunk != nullptr;
}

Mix_Chunk* SdlClipBank::Effect(const std::string& name, float pitch) {
  auto it = effects_.find(name);
  if (it == effects_.end() || it->second.pcm.samples.empty()) return nullptr;
  if (!std::isfinite(pitch)) pitch = 1;
  const int key = static_cast<int>(std::lround(std::clamp(pitch, ClipSynth::MinPitch, ClipSynth::MaxPitch) * 100));
  auto found = it->second.byPitch.find(key);
  if (found != it->second.byPitch.end()) return found->second.chunk;
  Sound sound;
  const PcmClip pcm = key == 100 ? it->second.pcm : ClipSynth::Resample(it->second.pcm, static_cast<float>(key) / 100);
  if (!ToDevice(pcm, sound)) {
    Log::Error("Sound " + name + " could not be converted for the device: " + SDL_GetError());
    return nullptr;
  }
  return it->second.byPitch.emplace(key, std::move(sound)).first->second.chunk;
}

Mix_Music* SdlClipBank::Music(const std::string& name) {
  auto it = music_.find(name);
  if (it == music_.end()) return nullptr;
  Piece& piece = it->second;
  if (piece.pending) {
    PcmClip pcm;
    {
      const std::lock_guard<std::mutex> hold(piece.pending->lock);
      if (!piece.pending->done) return nullptr;
      pcm = std::move(piece.pending->pcm);
    }
    piece.pending.reset();
    piece.wave = WaveFile(pcm);
    piece.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(piece.wave.data(), static_cast<int>(piece.wave.size())), 1);
    if (!piece.music) Log::Error("Music " + name + " could not be loaded: " + Mix_GetError());
  }
  return piece.music;
}

void SdlClipBank::WaitForMusic() {
  for (auto& [name, piece] : music_)
    while (piece.pending) {
      {
        const std::lock_guard<std::mutex> hold(piece.pending->lock);
        if (piece.pending->done) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace engine
