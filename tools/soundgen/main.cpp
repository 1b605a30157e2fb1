// soundgen: synthesises the game's three sounds as 16-bit PCM mono 22050 Hz WAV files.
//   soundgen OUTDIR   writes OUTDIR/click.wav, OUTDIR/wrong.wav, OUTDIR/applause.wav
// Output is the same bytes on every run: the noise comes from a fixed-seed generator.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

// Small, fixed-seed generator: the same sounds on every build.
struct Noise {
    std::uint32_t s;
    explicit Noise(std::uint32_t seed) : s(seed) {}
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double White() { return Uniform() * 2 - 1; }
};

// Band-pass biquad (constant peak gain).
struct BandPass {
    double b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(double freq, double q) {
        double w = kTwoPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double Step(double x) {
        double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Short fades at both ends so no sound starts or stops with a click of its own.
void FadeEnds(Samples& s, double inSec, double outSec) {
    size_t in = static_cast<size_t>(inSec * kRate), out = static_cast<size_t>(outSec * kRate);
    for (size_t i = 0; i < in && i < s.size(); ++i) s[i] *= static_cast<double>(i) / in;
    for (size_t i = 0; i < out && i < s.size(); ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / out;
}

void Normalise(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
}

Samples Click() {
    Samples s(static_cast<size_t>(0.040 * kRate));
    Noise n(0x1234567u);
    double lp = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // A bright tick over a soft woody body, both dying away within a few ms.
        double tick = std::sin(kTwoPi * 1900 * t) * std::exp(-t / 0.004);
        double body = std::sin(kTwoPi * 720 * t) * std::exp(-t / 0.009);
        lp += 0.35 * (n.White() - lp);
        double grit = lp * std::exp(-t / 0.0015);
        s[i] = 0.55 * tick + 0.6 * body + 0.5 * grit;
    }
    FadeEnds(s, 0.0007, 0.008);
    Normalise(s, 0.45);
    return s;
}

Samples Wrong() {
    Samples s(static_cast<size_t>(0.250 * kRate));
    // Two falling tones with a few odd harmonics: a soft, low "uh-uh".
    struct Tone {
        double start, len, freq;
    } tones[] = {{0.0, 0.115, 233.0}, {0.125, 0.125, 175.0}};
    for (const Tone& tone : tones) {
        size_t a = static_cast<size_t>(tone.start * kRate);
        size_t len = static_cast<size_t>(tone.len * kRate);
        double phase = 0;
        for (size_t i = 0; i < len && a + i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            phase += kTwoPi * tone.freq * (1 + 0.004 * std::sin(kTwoPi * 30 * t)) / kRate;
            double wave = std::sin(phase) + 0.28 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase) +
                          0.05 * std::sin(7 * phase);
            double env = std::min(1.0, t / 0.008) * (0.75 + 0.25 * std::exp(-t / 0.03));
            double rel = std::min(1.0, (tone.len - t) / 0.025);
            s[a + i] += wave * env * std::max(0.0, rel);
        }
    }
    FadeEnds(s, 0.002, 0.01);
    Normalise(s, 0.36);
    return s;
}

Samples Applause() {
    const double length = 2.5;
    Samples s(static_cast<size_t>(length * kRate));
    Noise n(0xC1A95u);
    const int clappers = 30;
    for (int c = 0; c < clappers; ++c) {
        // Each clapper has a tempo, a tone (hand shape), a distance and a moment to stop.
        double rate = n.Range(3.6, 5.6);
        double tone = n.Range(900, 2600);
        double gain = n.Range(0.35, 1.0);
        double t = n.Range(0.0, 0.25);
        double stop = n.Range(1.3, 2.4);
        while (t < stop) {
            BandPass bp(tone * n.Range(0.9, 1.1), n.Range(0.9, 1.6));
            double decay = n.Range(0.003, 0.007);
            double amp = gain * n.Range(0.6, 1.0);
            size_t at = static_cast<size_t>(t * kRate);
            size_t len = static_cast<size_t>(0.035 * kRate);
            for (size_t i = 0; i < len && at + i < s.size(); ++i) {
                double u = static_cast<double>(i) / kRate;
                double env = std::min(1.0, u / 0.0008) * std::exp(-u / decay);
                s[at + i] += amp * bp.Step(n.White() * env);
            }
            t += (1.0 / rate) * n.Range(0.85, 1.15);
        }
    }
    // A little room: three feedback combs mixed in quietly.
    Samples wet(s.size(), 0.0);
    const double delays[] = {0.0297, 0.0371, 0.0411};
    for (double d : delays) {
        size_t k = static_cast<size_t>(d * kRate);
        Samples comb(s.size(), 0.0);
        for (size_t i = 0; i < s.size(); ++i) comb[i] = s[i] + (i >= k ? 0.55 * comb[i - k] : 0.0);
        for (size_t i = 0; i < s.size(); ++i) wet[i] += comb[i] / 3;
    }
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.8 * s[i] + 0.25 * wet[i];
    // Swell in, hold, thin out.
    for (size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.12);
        if (t > 1.6) env *= std::max(0.0, 1 - (t - 1.6) / (length - 1.6));
        s[i] *= env;
    }
    // Gentle saturation lifts the body of the applause without letting single claps poke out.
    Normalise(s, 1.0);
    for (double& v : s) v = std::tanh(2.2 * v);
    FadeEnds(s, 0.002, 0.05);
    Normalise(s, 0.8);
    return s;
}

void Put(std::string& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 255));
}

bool WriteWav(const std::filesystem::path& path, const Samples& s) {
    std::string b = "RIFF";
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    Put(b, 36 + dataBytes, 4);
    b += "WAVEfmt ";
    Put(b, 16, 4);
    Put(b, 1, 2);  // PCM
    Put(b, 1, 2);  // mono
    Put(b, kRate, 4);
    Put(b, kRate * 2, 4);
    Put(b, 2, 2);
    Put(b, 16, 2);
    b += "data";
    Put(b, dataBytes, 4);
    for (double v : s) {
        long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        Put(b, static_cast<std::uint32_t>(static_cast<std::int16_t>(q)) & 0xFFFFu, 2);
    }
    std::ofstream out(path, std::ios::binary);
    out << b;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR\n");
        return 2;
    }
    std::filesystem::path dir(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = WriteWav(dir / "click.wav", Click()) && WriteWav(dir / "wrong.wav", Wrong()) &&
              WriteWav(dir / "applause.wav", Applause());
    if (!ok) {
        std::fprintf(stderr, "soundgen: cannot write to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
