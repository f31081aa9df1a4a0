// synth: a tiny recipe-driven synthesiser for the game's sound effects and music.
//
// Usage:  synth RECIPE.txt OUT.wav
//
// Reads a plain-text recipe and writes a 16-bit mono 44.1 kHz PCM WAV file.
// The result is always normalised so that its loudest sample sits at the
// recipe's peak level (-3 dBFS unless the recipe asks for something quieter),
// so nothing ever clips.
//
// Recipe format
// -------------
// One command per line; '#' starts a comment; blank lines are ignored.
// Words are separated by spaces or tabs.
//
// Times and durations are seconds ("0.25") or, once a tempo is set, beats
// with a 'b' suffix ("0.5b"). Pitches are note names ("C4", "F#5", "Bb3";
// A4 = 440 Hz), plain frequencies in Hz ("440" or "440hz"), or "-" (for
// noise, whose pitch is ignored).
//
// Global commands (anywhere in the file, usually at the top):
//   tempo BPM            beats per minute for 'b' times (default 120)
//   length T             total length of the output; required with 'loop'
//   loop                 make a seamless loop: everything that rings past
//                        'length' (releases, echoes) wraps round to the start
//   peak DB              peak level after normalising, <= -3 (default -3)
//   fade T               fade-out at the end of a non-looping sound,
//                        seconds (default 0.005; the fade-in is always 2 ms)
//   seed N               seed for noise and 'scatter' (default 1)
//
// Voices: every 'voice' line starts a new voice (a layer that is mixed with
// the others). Sound settings belong to the current voice and apply to the
// notes that follow them, so they can change between notes:
//   voice [NAME]         start a new voice; its cursor starts at time 0
//   wave W               sine | triangle | square | noise   (default sine)
//   adsr A D S R         attack, decay (seconds), sustain level 0..1,
//                        release (seconds)  (default 0.01 0.1 0.7 0.2)
//   volume V             voice volume 0..1 (default 0.5)
//   slide SEMI [T]       pitch glides by SEMI semitones (may be negative)
//                        over T seconds from each note's start (default:
//                        over the note's duration); "slide 0" turns it off
//   vibrato RATE CENTS   gentle pitch wobble (default off: "vibrato 0 0")
//   tremolo RATE DEPTH [PHASE]
//                        volume wobble, DEPTH 0..1; its phase follows the
//                        song clock, so whole cycles per loop stay seamless.
//                        PHASE (cycles, default 0) = 0 puts the loudest
//                        point at time 0, 0.5 the quietest
//   lowpass HZ           soften: two-pole low-pass filter (0 = off)
//   highpass HZ          thin out: one-pole high-pass filter (0 = off)
//   echo DELAY FEEDBACK  simple echo on the whole voice (0 0 = off); the
//                        last echo line of a voice wins
//
// Notes (placed at the voice's cursor, which then moves on by DUR):
//   at T                 move the cursor to time T
//   note PITCH DUR [VOL] a note held for DUR, then released
//   chord P1,P2,.. DUR [VOL]   several pitches at once
//   rest DUR             move the cursor on by DUR
//   seq DUR P1 P2 ...    a run of notes, each DUR long; "." is a rest
//   scatter N FROM TO PLOW PHIGH DUR [VOL]
//                        N notes at random times in [FROM, TO) with random
//                        pitches between PLOW and PHIGH (repeatable: uses
//                        the seed); the cursor does not move
//
// A note's gate is DUR; the release follows it. VOL (default 1) multiplies
// the voice volume.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square, Noise };

struct Settings {
    Wave wave = Wave::Sine;
    double attack = 0.01;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.2;
    double volume = 0.5;
    double slideSemis = 0.0;
    double slideTime = -1.0;  // < 0: over the note's duration
    double vibratoRate = 0.0;
    double vibratoCents = 0.0;
    double tremoloRate = 0.0;
    double tremoloDepth = 0.0;
    double tremoloPhase = 0.0;
    double lowpass = 0.0;
    double highpass = 0.0;
};

struct Note {
    double start = 0.0;
    double duration = 0.0;
    double frequency = 0.0;
    double gain = 1.0;
    Settings settings;
};

struct Voice {
    std::string name;
    Settings settings;
    double cursor = 0.0;
    double echoDelay = 0.0;
    double echoFeedback = 0.0;
    std::vector<Note> notes;
};

struct Recipe {
    double tempo = 120.0;
    std::optional<double> length;
    bool loop = false;
    double peakDb = -3.0;
    double fade = 0.005;
    std::uint64_t seed = 1;
    std::vector<Voice> voices;
};

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Small, fast, repeatable random numbers (xorshift64*).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
        if (state_ == 0) {
            state_ = 0x2545F4914F6CDD1Dull;
        }
    }
    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    std::uint64_t state_;
};

double parseNumber(const std::string& word, const char* what) {
    try {
        std::size_t used = 0;
        const double value = std::stod(word, &used);
        if (used != word.size() || !std::isfinite(value)) {
            throw ParseError(std::string("bad ") + what + " '" + word + "'");
        }
        return value;
    } catch (const std::invalid_argument&) {
        throw ParseError(std::string("bad ") + what + " '" + word + "'");
    } catch (const std::out_of_range&) {
        throw ParseError(std::string("bad ") + what + " '" + word + "'");
    }
}

double parseTime(const std::string& word, double tempo) {
    if (!word.empty() && (word.back() == 'b' || word.back() == 'B')) {
        return parseNumber(word.substr(0, word.size() - 1), "beat count") * 60.0 / tempo;
    }
    if (word.size() > 1 && word.back() == 's') {
        return parseNumber(word.substr(0, word.size() - 1), "time");
    }
    return parseNumber(word, "time");
}

// Note name ("C4", "F#5", "Bb3"), frequency ("440", "440hz") or "-".
double parsePitch(const std::string& word) {
    if (word == "-") {
        return 0.0;
    }
    static const std::map<char, int> kSteps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                               {'G', -2}, {'A', 0},  {'B', 2}};
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    const auto step = kSteps.find(letter);
    if (step != kSteps.end() && word.size() >= 2) {
        std::size_t pos = 1;
        int semis = step->second;
        if (word[pos] == '#') {
            ++semis;
            ++pos;
        } else if (word[pos] == 'b') {
            --semis;
            ++pos;
        }
        const std::string octaveText = word.substr(pos);
        if (!octaveText.empty() &&
            std::all_of(octaveText.begin(), octaveText.end(), [](char c) { return c == '-' || (c >= '0' && c <= '9'); })) {
            const int octave = std::stoi(octaveText);
            const int fromA4 = semis + (octave - 4) * 12;
            return 440.0 * std::pow(2.0, fromA4 / 12.0);
        }
    }
    std::string number = word;
    if (number.size() > 2) {
        std::string tail = number.substr(number.size() - 2);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (tail == "hz") {
            number.resize(number.size() - 2);
        }
    }
    const double hz = parseNumber(number, "pitch");
    if (hz <= 0.0 || hz > kSampleRate / 2.0) {
        throw ParseError("pitch out of range '" + word + "'");
    }
    return hz;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

void expectArgs(const std::vector<std::string>& words, std::size_t min, std::size_t max) {
    const std::size_t given = words.size() - 1;
    if (given < min || given > max) {
        throw ParseError("'" + words[0] + "' takes " +
                         (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
                         " argument(s), got " + std::to_string(given));
    }
}

double nonNegative(double value, const char* what) {
    if (value < 0.0) {
        throw ParseError(std::string(what) + " must not be negative");
    }
    return value;
}

Recipe parseRecipe(std::istream& in) {
    Recipe recipe;
    Random scatterRandom(1);
    bool scatterSeeded = false;
    std::string line;
    int lineNumber = 0;

    auto currentVoice = [&recipe]() -> Voice& {
        if (recipe.voices.empty()) {
            recipe.voices.push_back(Voice{});
            recipe.voices.back().name = "voice1";
        }
        return recipe.voices.back();
    };

    while (std::getline(in, line)) {
        ++lineNumber;
        const auto hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        const auto words = splitWords(line);
        if (words.empty()) {
            continue;
        }
        const std::string& cmd = words[0];
        try {
            const double tempo = recipe.tempo;
            auto time = [&](std::size_t i) { return nonNegative(parseTime(words[i], tempo), "time"); };
            auto number = [&](std::size_t i, const char* what) { return parseNumber(words[i], what); };
            auto gainAt = [&](std::size_t i) {
                return words.size() > i ? nonNegative(number(i, "volume"), "volume") : 1.0;
            };

            if (cmd == "tempo") {
                expectArgs(words, 1, 1);
                recipe.tempo = number(1, "tempo");
                if (recipe.tempo <= 0.0) {
                    throw ParseError("tempo must be positive");
                }
            } else if (cmd == "length") {
                expectArgs(words, 1, 1);
                recipe.length = time(1);
                if (*recipe.length <= 0.0) {
                    throw ParseError("length must be positive");
                }
            } else if (cmd == "loop") {
                expectArgs(words, 0, 0);
                recipe.loop = true;
            } else if (cmd == "peak") {
                expectArgs(words, 1, 1);
                recipe.peakDb = number(1, "peak");
                if (recipe.peakDb > -3.0) {
                    throw ParseError("peak must be -3 dB or lower");
                }
            } else if (cmd == "fade") {
                expectArgs(words, 1, 1);
                recipe.fade = time(1);
            } else if (cmd == "seed") {
                expectArgs(words, 1, 1);
                recipe.seed = static_cast<std::uint64_t>(nonNegative(number(1, "seed"), "seed"));
                scatterRandom = Random(recipe.seed);
                scatterSeeded = true;
            } else if (cmd == "voice") {
                expectArgs(words, 0, 1);
                Voice voice;
                voice.name = words.size() > 1 ? words[1] : "voice" + std::to_string(recipe.voices.size() + 1);
                recipe.voices.push_back(voice);
            } else if (cmd == "wave") {
                expectArgs(words, 1, 1);
                static const std::map<std::string, Wave> kWaves = {
                    {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"noise", Wave::Noise}};
                const auto found = kWaves.find(words[1]);
                if (found == kWaves.end()) {
                    throw ParseError("unknown wave '" + words[1] + "'");
                }
                currentVoice().settings.wave = found->second;
            } else if (cmd == "adsr") {
                expectArgs(words, 4, 4);
                Settings& s = currentVoice().settings;
                s.attack = time(1);
                s.decay = time(2);
                s.sustain = std::clamp(number(3, "sustain"), 0.0, 1.0);
                s.release = time(4);
            } else if (cmd == "volume") {
                expectArgs(words, 1, 1);
                currentVoice().settings.volume = nonNegative(number(1, "volume"), "volume");
            } else if (cmd == "slide") {
                expectArgs(words, 1, 2);
                Settings& s = currentVoice().settings;
                s.slideSemis = number(1, "slide");
                s.slideTime = words.size() > 2 ? time(2) : -1.0;
            } else if (cmd == "vibrato") {
                expectArgs(words, 2, 2);
                Settings& s = currentVoice().settings;
                s.vibratoRate = nonNegative(number(1, "vibrato rate"), "vibrato rate");
                s.vibratoCents = nonNegative(number(2, "vibrato depth"), "vibrato depth");
            } else if (cmd == "tremolo") {
                expectArgs(words, 2, 3);
                Settings& s = currentVoice().settings;
                s.tremoloRate = nonNegative(number(1, "tremolo rate"), "tremolo rate");
                s.tremoloDepth = std::clamp(number(2, "tremolo depth"), 0.0, 1.0);
                s.tremoloPhase = words.size() > 3 ? number(3, "tremolo phase") : 0.0;
            } else if (cmd == "lowpass") {
                expectArgs(words, 1, 1);
                currentVoice().settings.lowpass = nonNegative(number(1, "cutoff"), "cutoff");
            } else if (cmd == "highpass") {
                expectArgs(words, 1, 1);
                currentVoice().settings.highpass = nonNegative(number(1, "cutoff"), "cutoff");
            } else if (cmd == "echo") {
                expectArgs(words, 2, 2);
                Voice& v = currentVoice();
                v.echoDelay = time(1);
                v.echoFeedback = number(2, "echo feedback");
                if (v.echoFeedback < 0.0 || v.echoFeedback >= 0.95) {
                    throw ParseError("echo feedback must be between 0 and 0.95");
                }
            } else if (cmd == "at") {
                expectArgs(words, 1, 1);
                currentVoice().cursor = time(1);
            } else if (cmd == "rest") {
                expectArgs(words, 1, 1);
                currentVoice().cursor += time(1);
            } else if (cmd == "note" || cmd == "chord") {
                expectArgs(words, 2, 3);
                Voice& v = currentVoice();
                const double duration = time(2);
                const double gain = gainAt(3);
                for (const auto& pitch : splitCommas(words[1])) {
                    v.notes.push_back(Note{v.cursor, duration, parsePitch(pitch), gain, v.settings});
                }
                v.cursor += duration;
            } else if (cmd == "seq") {
                if (words.size() < 3) {
                    throw ParseError("'seq' needs a duration and at least one pitch");
                }
                Voice& v = currentVoice();
                const double duration = time(1);
                for (std::size_t i = 2; i < words.size(); ++i) {
                    if (words[i] != ".") {
                        v.notes.push_back(Note{v.cursor, duration, parsePitch(words[i]), 1.0, v.settings});
                    }
                    v.cursor += duration;
                }
            } else if (cmd == "scatter") {
                expectArgs(words, 6, 7);
                if (!scatterSeeded) {
                    scatterRandom = Random(recipe.seed);
                    scatterSeeded = true;
                }
                Voice& v = currentVoice();
                const double count = number(1, "count");
                const double from = time(2);
                const double to = time(3);
                const double low = parsePitch(words[4]);
                const double high = parsePitch(words[5]);
                const double duration = time(6);
                const double gain = gainAt(7);
                if (count < 0.0 || count > 10000.0 || to < from) {
                    throw ParseError("bad scatter range");
                }
                for (int i = 0; i < static_cast<int>(count); ++i) {
                    const double start = from + (to - from) * scatterRandom.uniform();
                    // Spread pitches evenly in musical (log) terms.
                    double hz = low;
                    if (low > 0.0 && high > 0.0) {
                        hz = low * std::pow(high / low, scatterRandom.uniform());
                    }
                    const double g = gain * (0.6 + 0.4 * scatterRandom.uniform());
                    v.notes.push_back(Note{start, duration, hz, g, v.settings});
                }
            } else {
                throw ParseError("unknown command '" + cmd + "'");
            }
        } catch (const ParseError& e) {
            throw ParseError("line " + std::to_string(lineNumber) + ": " + e.what());
        }
    }
    if (recipe.loop && !recipe.length) {
        throw ParseError("'loop' needs a 'length'");
    }
    bool anyNote = false;
    for (const auto& v : recipe.voices) {
        anyNote = anyNote || !v.notes.empty();
    }
    if (!anyNote) {
        throw ParseError("the recipe has no notes");
    }
    return recipe;
}

// Envelope level at time t after the note's start (gate = note duration).
double envelope(const Settings& s, double gate, double t) {
    auto held = [&s](double u) {
        if (u < s.attack) {
            const double x = u / s.attack;
            return 0.5 - 0.5 * std::cos(kPi * x);  // smooth rise
        }
        u -= s.attack;
        if (u < s.decay) {
            const double x = 1.0 - u / s.decay;
            return s.sustain + (1.0 - s.sustain) * x * x;
        }
        return s.sustain;
    };
    if (t < gate) {
        return held(t);
    }
    const double from = held(gate);
    if (s.release <= 0.0) {
        return 0.0;
    }
    const double x = (t - gate) / s.release;
    if (x >= 1.0) {
        return 0.0;
    }
    return from * (1.0 - x) * (1.0 - x);
}

double polyBlep(double phase, double step) {
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Renders one note into `out` (indexed from sample 0 = song time 0).
// `loopSamples` > 0 makes noise periodic with the loop, so that filtered
// noise runs on across the loop point without a seam.
void renderNote(const Note& note, std::uint64_t noteSeed, std::size_t loopSamples, std::vector<double>& out) {
    const Settings& s = note.settings;
    const double tail = s.release;
    const auto first = static_cast<std::size_t>(std::llround(note.start * kSampleRate));
    const auto count = static_cast<std::size_t>(std::ceil((note.duration + tail) * kSampleRate)) + 1;
    if (out.size() < first + count) {
        out.resize(first + count, 0.0);
    }
    Random noise(noteSeed);
    const double lpCoeff = s.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * kPi * s.lowpass / kSampleRate) : 1.0;
    const double hpCoeff = s.highpass > 0.0 ? 1.0 - std::exp(-2.0 * kPi * s.highpass / kSampleRate) : 0.0;
    double lp1 = 0.0;
    double lp2 = 0.0;
    double hpState = 0.0;
    double phase = 0.0;
    const double slideTime = s.slideTime >= 0.0 ? s.slideTime : note.duration;

    std::vector<double> noiseTable;
    if (s.wave == Wave::Noise && loopSamples > 0) {
        noiseTable.resize(loopSamples);
        for (double& x : noiseTable) {
            x = 2.0 * noise.uniform() - 1.0;
        }
    }
    auto noiseAt = [&](std::size_t songSample) {
        return noiseTable.empty() ? 2.0 * noise.uniform() - 1.0 : noiseTable[songSample % noiseTable.size()];
    };

    // Filtered noise starts already "warm" (fed with the noise that would
    // have come before it), so it has no dip or thump where the note begins.
    if (s.wave == Wave::Noise) {
        constexpr std::size_t kWarmUp = 4096;
        const std::size_t period = noiseTable.empty() ? kWarmUp : noiseTable.size();
        const std::size_t base = first % period + period * (kWarmUp / period + 1);
        for (std::size_t i = 0; i < kWarmUp; ++i) {
            const double x = noiseAt(base - kWarmUp + i);
            lp1 += lpCoeff * (x - lp1);
            lp2 += lpCoeff * (lp1 - lp2);
            hpState += hpCoeff * ((s.lowpass > 0.0 ? lp2 : x) - hpState);
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double songTime = static_cast<double>(first + i) / kSampleRate;
        const double env = envelope(s, note.duration, t);

        double semis = 0.0;
        if (s.slideSemis != 0.0) {
            const double x = slideTime > 0.0 ? std::min(t / slideTime, 1.0) : 1.0;
            semis += s.slideSemis * x;
        }
        if (s.vibratoRate > 0.0 && s.vibratoCents > 0.0) {
            // Vibrato eases in over the first 0.15 s so short notes stay clean.
            const double ease = std::min(t / 0.15, 1.0);
            semis += ease * s.vibratoCents / 100.0 * std::sin(2.0 * kPi * s.vibratoRate * t);
        }
        const double hz = note.frequency * std::pow(2.0, semis / 12.0);
        const double step = std::min(hz / kSampleRate, 0.5);

        double x = 0.0;
        switch (s.wave) {
            case Wave::Sine:
                x = std::sin(2.0 * kPi * phase);
                break;
            case Wave::Triangle:
                x = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
                break;
            case Wave::Square:
                x = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, step) -
                    polyBlep(std::fmod(phase + 0.5, 1.0), step);
                x *= 0.6;  // squares are loud: bring them in line with the others
                break;
            case Wave::Noise:
                x = noiseAt(first + i);
                break;
        }
        phase += step;
        if (phase >= 1.0) {
            phase -= 1.0;
        }

        if (s.lowpass > 0.0) {
            lp1 += lpCoeff * (x - lp1);
            lp2 += lpCoeff * (lp1 - lp2);
            x = lp2;
        }
        if (s.highpass > 0.0) {
            hpState += hpCoeff * (x - hpState);
            x -= hpState;
        }

        double amp = env * s.volume * note.gain;
        if (s.tremoloRate > 0.0 && s.tremoloDepth > 0.0) {
            amp *= 1.0 - s.tremoloDepth * (0.5 - 0.5 * std::cos(2.0 * kPi * (s.tremoloRate * songTime + s.tremoloPhase)));
        }
        out[first + i] += amp * x;
    }
}

std::vector<double> renderVoice(const Voice& voice, std::uint64_t seed, std::size_t voiceIndex,
                                std::size_t loopSamples) {
    std::vector<double> out;
    for (std::size_t i = 0; i < voice.notes.size(); ++i) {
        renderNote(voice.notes[i], seed * 1000003ull + voiceIndex * 7919ull + i, loopSamples, out);
    }
    if (voice.echoDelay > 0.0 && voice.echoFeedback > 0.0 && !out.empty()) {
        const auto delay = static_cast<std::size_t>(std::llround(voice.echoDelay * kSampleRate));
        if (delay > 0) {
            // Ring until the echo has died away to about -60 dB.
            const double repeats = std::ceil(std::log(0.001) / std::log(voice.echoFeedback));
            out.resize(out.size() + delay * static_cast<std::size_t>(repeats), 0.0);
            for (std::size_t i = delay; i < out.size(); ++i) {
                out[i] += voice.echoFeedback * out[i - delay];
            }
        }
    }
    return out;
}

std::vector<double> render(const Recipe& recipe) {
    std::vector<double> mix;
    const std::size_t loopSamples =
        recipe.loop ? static_cast<std::size_t>(std::llround(*recipe.length * kSampleRate)) : 0;
    for (std::size_t v = 0; v < recipe.voices.size(); ++v) {
        const auto voice = renderVoice(recipe.voices[v], recipe.seed, v, loopSamples);
        if (mix.size() < voice.size()) {
            mix.resize(voice.size(), 0.0);
        }
        for (std::size_t i = 0; i < voice.size(); ++i) {
            mix[i] += voice[i];
        }
    }

    if (recipe.loop) {
        std::vector<double> looped(loopSamples, 0.0);
        for (std::size_t i = 0; i < mix.size(); ++i) {
            looped[i % loopSamples] += mix[i];
        }
        mix = std::move(looped);
    } else {
        if (recipe.length) {
            mix.resize(static_cast<std::size_t>(std::llround(*recipe.length * kSampleRate)), 0.0);
        } else {
            // Trim the silent tail (below -80 dB of the peak).
            double peak = 0.0;
            for (double x : mix) {
                peak = std::max(peak, std::abs(x));
            }
            std::size_t end = mix.size();
            while (end > 0 && std::abs(mix[end - 1]) < peak * 1e-4) {
                --end;
            }
            mix.resize(end);
        }
        const auto fadeIn = std::min(static_cast<std::size_t>(0.002 * kSampleRate), mix.size() / 2);
        for (std::size_t i = 0; i < fadeIn; ++i) {
            mix[i] *= static_cast<double>(i) / static_cast<double>(fadeIn);
        }
        const auto fadeOut = std::min(static_cast<std::size_t>(recipe.fade * kSampleRate), mix.size() / 2);
        for (std::size_t i = 0; i < fadeOut; ++i) {
            const double x = static_cast<double>(i) / static_cast<double>(fadeOut);
            mix[mix.size() - 1 - i] *= x * x;
        }
    }

    double peak = 0.0;
    for (double x : mix) {
        peak = std::max(peak, std::abs(x));
    }
    if (peak > 0.0) {
        const double scale = std::pow(10.0, recipe.peakDb / 20.0) / peak;
        for (double& x : mix) {
            x *= scale;
        }
    }
    return mix;
}

void putLe(std::ostream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFFu));
    }
}

void writeWav(const std::string& path, const std::vector<double>& samples) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        throw std::runtime_error("cannot write '" + path + "'");
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    putLe(out, 16, 4);                  // fmt chunk size
    putLe(out, 1, 2);                   // PCM
    putLe(out, 1, 2);                   // mono
    putLe(out, kSampleRate, 4);         // sample rate
    putLe(out, kSampleRate * 2, 4);     // byte rate
    putLe(out, 2, 2);                   // block align
    putLe(out, 16, 2);                  // bits per sample
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (double x : samples) {
        const long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
        putLe(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(v))), 2);
    }
    if (!out) {
        throw std::runtime_error("error while writing '" + path + "'");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: synth RECIPE.txt OUT.wav\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) {
            std::cerr << "synth: cannot read '" << argv[1] << "'\n";
            return 1;
        }
        const Recipe recipe = parseRecipe(in);
        const auto samples = render(recipe);
        writeWav(argv[2], samples);
    } catch (const std::exception& e) {
        std::cerr << "synth: " << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
