/*
 * Reads a JSON score into a SynthScore, checking each number against a range and refusing unknown
 * keys. Read takes the length first, then the instruments, and then walks the remaining keys,
 * because notes are checked against the length and refer to instruments by index. The helpers
 * share one ContentContext: each sets the current field path before it reads a value, so that a
 * failure names the exact place. Optional keys that are absent leave the defaults of SynthScore
 * untouched.
 */
#include "engine/content/assets/ScoreReader.h"

#include <string>

#include <fmt/format.h>

#include "engine/content/ContentContext.h"
#include "engine/content/FieldReader.h"

namespace engine {

namespace {
// Long enough for any music loop; a typo like 900 seconds would eat memory.
constexpr double MaxSeconds = 60.0;

// One row ties a JSON key to a float member of Instrument and its allowed range. The pointer to
// member lets a single loop in ReadInstrument fill every such field.
struct FloatField {
    const char* key;
    float SynthScore::Instrument::*member;
    float min;
    float max;
};

// Both limits are inclusive. A key may differ from its member: "echo" and "reverb" fill echoSend
// and reverbSend. A new float field needs only a row here, while "wave" and "unison" have other
// types and are handled apart.
constexpr FloatField InstrumentFields[] = {
    {"volume", &SynthScore::Instrument::volume, 0.0f, 4.0f},
    {"pan", &SynthScore::Instrument::pan, -1.0f, 1.0f},
    {"attack", &SynthScore::Instrument::attack, 0.0f, 10.0f},
    {"decay", &SynthScore::Instrument::decay, 0.0f, 10.0f},
    {"sustain", &SynthScore::Instrument::sustain, 0.0f, 1.0f},
    {"release", &SynthScore::Instrument::release, 0.0f, 10.0f},
    {"detune", &SynthScore::Instrument::detune, 0.0f, 100.0f},
    {"vibratoRate", &SynthScore::Instrument::vibratoRate, 0.0f, 20.0f},
    {"vibratoDepth", &SynthScore::Instrument::vibratoDepth, 0.0f, 200.0f},
    {"vibratoDelay", &SynthScore::Instrument::vibratoDelay, 0.0f, 10.0f},
    {"bend", &SynthScore::Instrument::bend, -48.0f, 48.0f},
    {"bendTime", &SynthScore::Instrument::bendTime, 0.0f, 10.0f},
    {"lowpass", &SynthScore::Instrument::lowpass, 0.0f, 20000.0f},
    {"lowpassEnd", &SynthScore::Instrument::lowpassEnd, 0.0f, 20000.0f},
    {"lowpassTime", &SynthScore::Instrument::lowpassTime, 0.0f, 10.0f},
    {"resonance", &SynthScore::Instrument::resonance, 0.5f, 10.0f},
    {"highpass", &SynthScore::Instrument::highpass, 0.0f, 20000.0f},
    {"fmRatio", &SynthScore::Instrument::fmRatio, 0.0f, 16.0f},
    {"fmIndex", &SynthScore::Instrument::fmIndex, 0.0f, 20.0f},
    {"fmDecay", &SynthScore::Instrument::fmDecay, 0.0f, 10.0f},
    {"echo", &SynthScore::Instrument::echoSend, 0.0f, 1.0f},
    {"reverb", &SynthScore::Instrument::reverbSend, 0.0f, 1.0f},
};

// The error text in ReadWave spells these words out again, so a wave added here must be added
// there too.
constexpr std::pair<const char*, SynthScore::Wave> Waves[] = {
    {"sine", SynthScore::Wave::Sine},   {"triangle", SynthScore::Wave::Triangle},
    {"saw", SynthScore::Wave::Saw},     {"square", SynthScore::Wave::Square},
    {"noise", SynthScore::Wave::Noise},
};

// Accepts both ends of the range. The check is made on the double, before callers narrow the
// result to float.
double ReadNumber(const nlohmann::json& value, double min, double max, ContentContext& context) {
    const double number = FieldReader<double>::Read(value, context);
    if (number < min || number > max) {
        context.Fail(fmt::format("expected a number from {} to {}, got {}", min, max, number));
    }
    return number;
}

// The shape text completes the message "expected ..., got ...", so callers pass a sample of the
// form they want.
void RequireObject(const nlohmann::json& value, const char* shape, ContentContext& context) {
    if (!value.is_object()) {
        context.Fail(fmt::format("expected {}, got {}", shape, detail::Describe(value)));
    }
}

// Words must match exactly, including case: "Sine" is refused, as is any value that is not a
// string.
SynthScore::Wave ReadWave(const nlohmann::json& value, ContentContext& context) {
    if (value.is_string()) {
        for (const auto& [word, wave] : Waves) {
            if (value.get<std::string>() == word) {
                return wave;
            }
        }
    }
    context.Fail(fmt::format("expected one of sine, triangle, saw, square, noise, got {}",
                             detail::Describe(value)));
}

// Starts from a default Instrument and overwrites only the fields the file gives, so an empty
// object is a valid instrument.
SynthScore::Instrument ReadInstrument(const std::string& name, const nlohmann::json& value,
                                      ContentContext& context) {
    const std::string prefix = "instruments." + name;
    context.SetField(prefix);
    RequireObject(value, "an instrument { \"wave\": ..., ... }", context);
    SynthScore::Instrument instrument;
    instrument.name = name;
    for (auto it = value.begin(); it != value.end(); ++it) {
        // The path grows with the key, so a bad decay in "bell" is reported at
        // "instruments.bell.decay".
        context.SetField(prefix + "." + it.key());
        if (it.key() == "wave") {
            instrument.wave = ReadWave(it.value(), context);
            continue;
        }
        if (it.key() == "unison") {
            instrument.unison = FieldReader<int>::Read(it.value(), context);
            // Unlike the float fields this is a whole number, read as an int and limited to 1 to
            // 8.
            if (instrument.unison < 1 || instrument.unison > 8) {
                context.Fail(fmt::format("expected 1 to 8 oscillators, got {}", instrument.unison));
            }
            continue;
        }
        bool known = false;
        for (const FloatField& field : InstrumentFields) {
            if (it.key() == field.key) {
                instrument.*field.member =
                    static_cast<float>(ReadNumber(it.value(), field.min, field.max, context));
                known = true;
                break;
            }
        }
        // Reached without a match when the key is in neither the table nor the two cases above;
        // failing here keeps a misspelt key from being silently ignored.
        if (!known) {
            context.Fail("unknown field");
        }
    }
    return instrument;
}

// Needs score.seconds and score.instruments to be filled already: the first bounds the start time
// and the second resolves the instrument name.
SynthScore::Note ReadNote(const nlohmann::json& value, std::size_t index, const SynthScore& score,
                          ContentContext& context) {
    const std::string prefix = fmt::format("notes[{}]", index);
    context.SetField(prefix);
    RequireObject(value, "a note { \"instrument\": ..., \"at\": ..., \"pitch\": ... }", context);
    // The instrument is the only required key. The loop below sees only keys that are present, so
    // its absence has to be caught here.
    if (!value.contains("instrument")) {
        context.Fail("a note needs an \"instrument\"");
    }
    SynthScore::Note note;
    for (auto it = value.begin(); it != value.end(); ++it) {
        context.SetField(prefix + "." + it.key());
        if (it.key() == "instrument") {
            const std::string name = FieldReader<std::string>::Read(it.value(), context);
            // The name becomes an index into score.instruments, and -1 marks a name not found.
            // With instruments "bell" and "pad" in that order, "pad" gives 1. Names come from
            // object keys, so no more than one can match.
            note.instrument = -1;
            for (std::size_t i = 0; i < score.instruments.size(); ++i) {
                if (score.instruments[i].name == name) {
                    note.instrument = static_cast<int>(i);
                }
            }
            if (note.instrument < 0) {
                context.Fail(fmt::format("there is no instrument '{}'", name));
            }
        } else if (it.key() == "at") {
            note.at = ReadNumber(it.value(), 0.0, score.seconds, context);
            // ReadNumber lets the upper limit itself through, so it is refused here: in a score of
            // 2.4 seconds, a start at 2.4 passes the range check but leaves no time to sound.
            if (note.at >= score.seconds) {
                context.Fail("the note starts after the clip has ended");
            }
        } else if (it.key() == "for") {
            // Bounded by the longest allowed score rather than by this one, so a note may be
            // written to last beyond the end of the clip.
            note.length = ReadNumber(it.value(), 0.0, MaxSeconds, context);
        } else if (it.key() == "pitch") {
            // Fractions are kept, so a pitch of 60.5 is accepted.
            note.pitch = static_cast<float>(ReadNumber(it.value(), 0.0, 127.0, context));
        } else if (it.key() == "velocity") {
            note.velocity = static_cast<float>(ReadNumber(it.value(), 0.0, 1.0, context));
        } else {
            context.Fail("unknown field");
        }
    }
    return note;
}
}  // namespace

SynthScore ScoreReader::Read(const nlohmann::json& file, ContentContext& context) {
    RequireObject(file, "a score { \"seconds\": ..., \"instruments\": ..., \"notes\": ... }",
                  context);
    SynthScore score;
    // Checked before the lookup below, because operator[] on a const JSON object requires the key
    // to exist.
    if (!file.contains("seconds")) {
        context.Fail("a score needs \"seconds\", its length");
    }
    context.SetField("seconds");
    // The lower limit rules out a clip of zero length. This must be read before the notes, which
    // are checked against it.
    score.seconds = ReadNumber(file["seconds"], 0.001, MaxSeconds, context);
    // Instruments before notes, whatever the order in the file: notes name them.
    if (file.contains("instruments")) {
        context.SetField("instruments");
        RequireObject(file["instruments"], "{ \"name\": instrument }", context);
        for (auto it = file["instruments"].begin(); it != file["instruments"].end(); ++it) {
            // The order of these pushes fixes the indices that notes store, so the list must not
            // be reordered after notes are read.
            score.instruments.push_back(ReadInstrument(it.key(), it.value(), context));
        }
    }
    // Second pass over the file: the two keys already read are skipped, and a key no branch knows
    // is an error.
    for (auto it = file.begin(); it != file.end(); ++it) {
        context.SetField(it.key());
        const nlohmann::json& value = it.value();
        if (it.key() == "seconds" || it.key() == "instruments") {
            continue;
        } else if (it.key() == "loop") {
            score.loop = FieldReader<bool>::Read(value, context);
        } else if (it.key() == "stereo") {
            // The file holds a yes or no, the score a channel count: true gives 2 and false gives
            // 1.
            score.channels = FieldReader<bool>::Read(value, context) ? 2 : 1;
        } else if (it.key() == "peak") {
            score.peak = static_cast<float>(ReadNumber(value, 0.0, 1.0, context));
        } else if (it.key() == "echo") {
            RequireObject(value, "{ \"seconds\": ..., \"feedback\": ... }", context);
            // Either part may be left out and then keeps its default; an empty object changes
            // nothing.
            for (auto echo = value.begin(); echo != value.end(); ++echo) {
                context.SetField("echo." + echo.key());
                if (echo.key() == "seconds") {
                    score.echo.seconds =
                        static_cast<float>(ReadNumber(echo.value(), 0.001, 2.0, context));
                } else if (echo.key() == "feedback") {
                    // The limit stays below 1 so that each repeat is quieter than the one before;
                    // at 1 the echo would not die away.
                    score.echo.feedback =
                        static_cast<float>(ReadNumber(echo.value(), 0.0, 0.95, context));
                } else {
                    context.Fail("unknown field");
                }
            }
        } else if (it.key() == "reverb") {
            RequireObject(value, "{ \"room\": ..., \"damping\": ... }", context);
            for (auto reverb = value.begin(); reverb != value.end(); ++reverb) {
                context.SetField("reverb." + reverb.key());
                if (reverb.key() == "room") {
                    score.reverb.room =
                        static_cast<float>(ReadNumber(reverb.value(), 0.0, 1.0, context));
                } else if (reverb.key() == "damping") {
                    score.reverb.damping =
                        static_cast<float>(ReadNumber(reverb.value(), 0.0, 1.0, context));
                } else {
                    context.Fail("unknown field");
                }
            }
        } else if (it.key() == "notes") {
            if (!value.is_array()) {
                context.Fail(
                    fmt::format("expected a list of notes, got {}", detail::Describe(value)));
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                // The index is passed only to build error paths such as "notes[3].pitch".
                score.notes.push_back(ReadNote(value[i], i, score, context));
            }
        } else {
            context.Fail("unknown field");
        }
    }
    // Without this, a later failure in the same context would still be blamed on the last key read
    // here.
    context.ClearField();
    return score;
}

}  // namespace engine
