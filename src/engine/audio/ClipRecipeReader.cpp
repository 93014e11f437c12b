/*
 * Turns a parsed document of named clips into ClipRecipe values, checking each field's range as it
 * is read. Objects in the document are wrapped in a ComponentConfig whose location text grows with
 * depth (file, clip, list entry, envelope), so a failure names the place it came from. Read walks
 * the clips; ReadList hands each list entry to ReadVoice or ReadTrack, which share ReadSound.
 * CheckAllRead has to follow the last read on its config, and the checks that need a whole recipe
 * come after that.
 */
#include "engine/audio/ClipRecipeReader.h"

#include <sstream>

#include "engine/audio/ClipSynth.h"
#include "engine/scene/ComponentConfig.h"
#include "engine/scene/DataTreeJson.h"
#include "engine/scene/DataError.h"

namespace engine {
namespace {

// ComponentConfig wants a resolver, but a recipe refers to no scene objects or templates, so both
// lookups answer null.
struct NoObjects : ObjectResolver {
  GameObject* FindObject(std::string_view) const override { return nullptr; }
  const Template* FindTemplate(std::string_view) const override { return nullptr; }
};

// Both bounds are allowed. The test is a negated "inside" because NaN fails every comparison: it
// is refused here, where `value < lo || value > hi` would let it pass.
void InRange(ComponentConfig& c, std::string_view field, float value, float lo, float hi) {
  if (!(value >= lo && value <= hi))
    c.Fail(field, "expected a value from " + std::to_string(lo) + " to " + std::to_string(hi));
}

// The fields a voice and a track share.
void ReadSound(ComponentConfig& c, ClipVoice& v) {
  // Looked up only when present: an absent wave keeps the default of ClipVoice, where an empty
  // string would fall through to the failure below.
  if (c.Has("wave")) {
    std::string wave;
    c.Field("wave", wave);
    if (wave == "sine") v.wave = ClipVoice::Wave::Sine;
    else if (wave == "square") v.wave = ClipVoice::Wave::Square;
    else if (wave == "triangle") v.wave = ClipVoice::Wave::Triangle;
    else if (wave == "saw") v.wave = ClipVoice::Wave::Saw;
    else if (wave == "noise") v.wave = ClipVoice::Wave::Noise;
    else c.Fail("wave", "expected \"sine\", \"square\", \"triangle\", \"saw\" or \"noise\"");
  }
  c.Field("volume", v.volume);
  InRange(c, "volume", v.volume, 0, 4);
  c.Field("duty", v.duty);
  InRange(c, "duty", v.duty, 0.01f, 0.99f);
  c.Field("start", v.start);
  InRange(c, "start", v.start, 0, static_cast<float>(ClipSynth::MaxSeconds));
  if (c.Has("seed")) {
    // Read as a signed int so that a negative seed is still visible as one; cast straight away, -1
    // would become 4294967295.
    int seed = 0;
    c.Field("seed", seed);
    if (seed < 0) c.Fail("seed", "expected 0 or more");
    v.seed = static_cast<std::uint32_t>(seed);
  }
  if (c.Has("envelope")) {
    if (!c.At("envelope").IsObject()) c.Fail("envelope", "expected {\"attack\", \"decay\", \"sustain\", \"release\"}");
    // The nested config carries its own location and its own CheckAllRead, so range failures below
    // name the envelope as well as the clip.
    ComponentConfig e(c.At("envelope"), c.Resolver(), c.Where() + ", envelope");
    e.Field("attack", v.envelope.attack);
    e.Field("decay", v.envelope.decay);
    e.Field("sustain", v.envelope.sustain);
    e.Field("release", v.envelope.release);
    InRange(e, "attack", v.envelope.attack, 0, 60);
    InRange(e, "decay", v.envelope.decay, 0, 60);
    InRange(e, "sustain", v.envelope.sustain, 0, 1);
    InRange(e, "release", v.envelope.release, 0, 60);
    e.CheckAllRead();
  }
}

ClipVoice ReadVoice(ComponentConfig& c) {
  ClipVoice v;
  ReadSound(c, v);
  c.Field("frequency", v.frequency);
  InRange(c, "frequency", v.frequency, 0, 40000);
  // Must come before "to" is read: a voice without "to" then ends on the pitch it began with, so
  // 440 alone gives 440 to 440 and no glide.
  v.endFrequency = v.frequency;
  c.Field("to", v.endFrequency);
  InRange(c, "to", v.endFrequency, 0, 40000);
  if (c.Has("sweep")) {
    std::string sweep;
    c.Field("sweep", sweep);
    if (sweep == "linear") v.sweep = ClipVoice::Sweep::Linear;
    else if (sweep == "exponential") v.sweep = ClipVoice::Sweep::Exponential;
    else c.Fail("sweep", "expected \"linear\" or \"exponential\"");
  }
  c.Field("duration", v.duration);
  InRange(c, "duration", v.duration, 0, static_cast<float>(ClipSynth::MaxSeconds));
  c.CheckAllRead();
  return v;
}

ClipTrack ReadTrack(ComponentConfig& c) {
  ClipTrack track;
  ReadSound(c, track.voice);
  // ReadSound puts "start" in the voice, but for a track it places the whole line of notes. It
  // moves to the track and the voice's own is zeroed, so the offset is held once: "start": 2 gives
  // track.start 2 and voice.start 0.
  track.start = track.voice.start;
  track.voice.start = 0;
  c.Field("bpm", track.beatsPerMinute);
  InRange(c, "bpm", track.beatsPerMinute, 1, 1000);
  c.Field("repeat", track.repeat);
  if (track.repeat < 1 || track.repeat > 1000) c.Fail("repeat", "expected 1 to 1000");
  std::string notes;
  c.Field("notes", notes);
  std::istringstream words(notes);
  // Extraction splits on any run of whitespace, and empty text yields no words, which the check
  // after the loop catches.
  for (std::string word; words >> word;) {
    ClipTrack::Note note;
    const std::size_t colon = word.find(':');
    // Without a colon, substr(0, npos) is the whole word; "E5:0.5" gives "E5".
    if (!ClipSynth::NoteFrequency(word.substr(0, colon), note.frequency))
      c.Fail("notes", "\"" + word + "\" is not a note such as C5, F#4, Bb3 or -");
    if (colon != std::string::npos) {
      // stof throws when no number is there or it overflows, but it stops quietly at trailing
      // text. `used` catches that: "C5:0.5x" has 4 characters after the colon and only 3 are used,
      // so it throws into the same handler.
      try {
        std::size_t used = 0;
        note.beats = std::stof(word.substr(colon + 1), &used);
        if (used != word.size() - colon - 1) throw std::invalid_argument(word);
      } catch (const std::exception&) {
        c.Fail("notes", "\"" + word + "\" has no length in beats after the colon");
      }
      // stof also accepts "nan" and "inf"; the negated test refuses both.
      if (!(note.beats > 0 && note.beats <= 64)) c.Fail("notes", "\"" + word + "\": beats from above 0 to 64");
    }
    track.notes.push_back(note);
  }
  if (track.notes.empty()) c.Fail("notes", "a track needs notes");
  c.CheckAllRead();
  return track;
}

// An absent list leaves `out` as it was. Entries keep their order, which ReadComposition's lead
// and bass depend on, and are numbered from 0 in failures.
template <class T, class F>
void ReadList(ComponentConfig& c, std::string_view field, std::vector<T>& out, F&& read) {
  if (!c.Has(field)) return;
  const DataNode list = c.At(field);
  if (!list.IsArray()) c.Fail(field, "expected a list");
  for (std::size_t i = 0; i < list.Size(); ++i) {
    if (!list[i].IsObject()) c.Fail(field, "expected objects in the list");
    ComponentConfig item(list[i], c.Resolver(), c.Where() + ", " + std::string(field) + " " + std::to_string(i));
    out.push_back(read(item));
  }
}

// Judges `recipe` by its music flag and track count, so both must already be filled in.
Composition ReadComposition(ComponentConfig& c, const ClipRecipe& recipe) {
  if (!recipe.music) c.Fail("compose", "only music is composed: add \"music\": true");
  if (recipe.tracks.size() < 2) c.Fail("compose", "a composed piece needs a lead track and a bass track");
  if (!c.At("compose").IsObject()) c.Fail("compose", "expected {\"seed\", \"minutes\"}");
  ComponentConfig k(c.At("compose"), c.Resolver(), c.Where() + ", compose");
  Composition out;
  // Starts from the default of Composition, so a piece without "seed" keeps it.
  int seed = static_cast<int>(out.seed);
  k.Field("seed", seed);
  if (seed < 0) k.Fail("seed", "expected 0 or more");
  out.seed = static_cast<std::uint32_t>(seed);
  k.Field("minutes", out.minutes);
  InRange(k, "minutes", out.minutes, 1, Composition::MaxMinutes);
  k.CheckAllRead();
  return out;
}

}  // namespace

std::vector<ClipRecipe> ClipRecipeReader::Read(DataNode document, const std::string& file) {
  const NoObjects none;
  const DataNode clips = document.Find("clips");
  if (!document.IsObject() || !clips.IsObject())
    throw DataError(file + ": expected {\"clips\": {NAME: recipe, ...}}");
  std::vector<ClipRecipe> recipes;
  for (std::size_t i = 0; i < clips.Size(); ++i) {
    const std::string name(clips.KeyAt(i));
    const DataNode fields = clips.ValueAt(i);
    ComponentConfig c(fields, none, file + ", clip '" + name + "'");
    if (!fields.IsObject()) c.Fail("clips", "expected a recipe object");
    ClipRecipe recipe;
    recipe.name = name;
    c.Field("volume", recipe.volume);
    InRange(c, "volume", recipe.volume, 0, 4);
    c.Field("music", recipe.music);
    ReadList(c, "voices", recipe.voices, ReadVoice);
    ReadList(c, "tracks", recipe.tracks, ReadTrack);
    // Placed after the lists because it counts recipe.tracks.
    if (c.Has("compose")) recipe.composition = ReadComposition(c, recipe);
    c.CheckAllRead();
    if (recipe.voices.empty() && recipe.tracks.empty()) c.Fail("voices", "a clip needs voices or tracks");
    // Fields within their ranges can still add up to too much: 100 one-beat notes at 1 bpm last
    // 6000 s. Such a recipe is refused here rather than cut short later.
    if (ClipSynth::Length(recipe) > ClipSynth::MaxSeconds)
      c.Fail("tracks", "longer than " + std::to_string(static_cast<int>(ClipSynth::MaxSeconds)) + " s");
    recipes.push_back(std::move(recipe));
  }
  return recipes;
}

std::vector<ClipRecipe> ClipRecipeReader::Read(const nlohmann::json& document, const std::string& file) {
  // Held in a local so the tree outlives the nodes read from it.
  const DataTree tree = TreeFromJson(document);
  return Read(tree.Root(), file);
}

}  // namespace engine
