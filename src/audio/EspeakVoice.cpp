/*
 * Turns words into mono float samples through eSpeak NG, loaded at run time from a named library
 * file. findEspeak resolves the five functions, and tables keeps one result per file for the whole
 * program. open initialises that library once, installs collect as its sink and picks the English
 * voice. speak runs a synchronous synth whose callback appends to the caller's vector, then trims
 * the quiet ends.
 */
#include "audio/EspeakVoice.h"

#include "platform/SharedLibrary.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace tellaby {

namespace {

// eSpeak's functions, resolved when words are first said, with the header's types.
struct Espeak {
    decltype(&espeak_Initialize) initialize = nullptr;
    decltype(&espeak_SetSynthCallback) setCallback = nullptr;
    decltype(&espeak_SetVoiceByName) setVoice = nullptr;
    decltype(&espeak_SetParameter) setParameter = nullptr;
    decltype(&espeak_Synth) synth = nullptr;
    std::string problem;
    // The library's one state, set up once: its sample rate, or 0 when it failed.
    int sampleRate = -1;
};

// Problem stays empty only when the library loaded and all five functions resolved; the && chain
// stops at the first missing name.
Espeak findEspeak(const SharedLibrary& library)
{
    Espeak e;
    if (!library.isLoaded()) {
        e.problem = "no speech library (" + library.file() + ")";
        return e;
    }
    if (!(library.resolve("espeak_Initialize", e.initialize) &&
          library.resolve("espeak_SetSynthCallback", e.setCallback) &&
          library.resolve("espeak_SetVoiceByName", e.setVoice) &&
          library.resolve("espeak_SetParameter", e.setParameter) &&
          library.resolve("espeak_Synth", e.synth)))
        e.problem = "the speech library " + library.file() + " lacks what the game needs";
    return e;
}

// Appends each block of 16-bit samples to the vector speak passes as user data, scaled by 1/32768
// so that 16384 becomes 0.5 and -32768 becomes -1. A null block or missing user data adds nothing,
// and returning 0 lets synthesis go on.
extern "C" int collect(short* wav, int count, espeak_EVENT* events)
{
    if (wav == nullptr || count <= 0 || events == nullptr || events->user_data == nullptr)
        return 0;
    auto* out = static_cast<std::vector<float>*>(events->user_data);
    for (int i = 0; i < count; ++i)
        out->push_back(static_cast<float>(wav[i]) / 32768.0f);
    return 0;
}

// The state the functions table keeps is shared: set up on the first voice that opens.
std::map<std::string, Espeak>& tables()
{
    // Keyed by library file, so voices naming the same file share one initialisation and one
    // record of its failure.
    static std::map<std::string, Espeak> t;
    return t;
}

} // namespace

const char* EspeakVoice::defaultLibrary()
{
    return TELLABY_ESPEAK_SONAME;
}

EspeakVoice::EspeakVoice() : EspeakVoice(defaultLibrary()) {}

EspeakVoice::EspeakVoice(std::string library) : m_library(std::move(library)) {}

bool EspeakVoice::open()
{
    if (m_opened)
        return m_sampleRate > 0;
    // Set before any work, so a voice whose open failed answers false from then on, keeping its
    // first error, without trying again.
    m_opened = true;
    auto& table = tables();
    auto it = table.find(m_library);
    if (it == table.end())
        it = table.emplace(m_library, findEspeak(SharedLibrary(m_library))).first;
    Espeak& e = it->second;
    if (!e.problem.empty()) {
        m_error = e.problem;
        return false;
    }
    // -1 means not yet initialised; after a failure it is 0, so later voices on the same library
    // report the stored problem instead of initialising again.
    if (e.sampleRate < 0) {
        // Synchronous: the samples come to the callback before Synth returns.
        e.sampleRate = std::max(e.initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0), 0);
        if (e.sampleRate > 0) {
            e.setCallback(collect);
            if (e.setVoice("en") != EE_OK) {
                e.sampleRate = 0;
                e.problem = "the speech library has no English voice";
            }
            e.setParameter(espeakRATE, 165, 0);
        } else {
            e.problem = "the speech library could not start (are its data installed?)";
        }
    }
    if (e.sampleRate <= 0) {
        m_error = e.problem;
        return false;
    }
    m_sampleRate = e.sampleRate;
    return true;
}

bool EspeakVoice::speak(std::string_view words, std::vector<float>& samples)
{
    samples.clear();
    if (!open())
        return false;
    const std::string text(words);
    const Espeak& e = tables().at(m_library);
    // The size counts the terminating null; Samples is the user data that collect appends to.
    if (e.synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                &samples) != EE_OK) {
        m_error = "the speech library could not say \"" + text + "\"";
        return false;
    }
    // Without the silence eSpeak leaves around the words, so that they fall where they are due.
    while (!samples.empty() && std::abs(samples.back()) < 1e-3f)
        samples.pop_back();
    // Only the ends are cut: 0.0005, 0.2, 0.0001, 0.3, 0.0002 becomes 0.2, 0.0001, 0.3, as quiet
    // samples inside the words stay.
    const auto first =
        std::find_if(samples.begin(), samples.end(), [](float s) { return std::abs(s) >= 1e-3f; });
    samples.erase(samples.begin(), first);
    // Output that is all under the 1e-3 threshold, or no output at all, leaves the vector empty
    // and counts as a failure.
    if (samples.empty()) {
        m_error = "the speech library said nothing for \"" + text + "\"";
        return false;
    }
    return true;
}

} // namespace tellaby
