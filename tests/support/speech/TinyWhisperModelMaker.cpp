// Writes a tiny whisper.cpp model with random weights, for tests and benchmarks that must run
// whisper.cpp's real loading and transcription path where no trained model can be had. The
// file is whisper.cpp's legacy ggml format: the magic, eleven hyperparameters, the mel filter
// bank, the vocabulary, then every tensor (dimensions, name, type, data). The model has one
// encoder and one decoder layer of width 64 and the full vocabulary of the English-only or the
// multilingual models; every text token is a short printable word, so the random text it
// decodes is valid UTF-8. The same arguments always give the same bytes.
//
// Usage: make_tiny_whisper_model OUTPUT [--multilingual]
#include <ggml.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kMagic = 0x67676d6c;  // "ggml"
constexpr int kEnglishVocabulary = 51864;
constexpr int kMultilingualVocabulary = 51865;
// The text tokens come before whisper's control tokens (end of text and what follows).
constexpr int kEnglishTextTokens = 50256;
constexpr int kMultilingualTextTokens = 50257;
constexpr int kAudioContext = 1500;  // 30 s of mel frames after the encoder's stride of 2
constexpr int kTextContext = 448;
constexpr int kState = 64;
constexpr int kHeads = 2;
constexpr int kMels = 80;
constexpr int kFFTBins = 201;
constexpr int kF32 = 0;
constexpr int kF16 = 1;

class Writer {
public:
    explicit Writer(const std::filesystem::path& path) : out_(path, std::ios::binary | std::ios::trunc) {}
    bool good() const { return out_.good(); }

    void i32(std::int32_t value) { raw(&value, sizeof value); }
    void u32(std::uint32_t value) { raw(&value, sizeof value); }
    void f32(float value) { raw(&value, sizeof value); }
    void raw(const void* data, std::size_t size) {
        out_.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    void close() { out_.close(); }

private:
    std::ofstream out_;
};

class Weights {
public:
    explicit Weights(Writer& out) : out_(out) {}

    // A tensor of random values around 0 (`scale` wide), or of `constant` when scale is 0.
    void tensor(const std::string& name, std::vector<std::int32_t> shape, int type, float scale, float constant = 0) {
        out_.i32(static_cast<std::int32_t>(shape.size()));
        out_.i32(static_cast<std::int32_t>(name.size()));
        out_.i32(type);
        std::int64_t count = 1;
        for (std::int32_t size : shape) {
            out_.i32(size);
            count *= size;
        }
        out_.raw(name.data(), name.size());
        for (std::int64_t i = 0; i < count; ++i) {
            const float value = scale == 0 ? constant : scale * (uniform_(random_) - 0.5f);
            if (type == kF16) {
                const ggml_fp16_t half = ggml_fp32_to_fp16(value);
                out_.raw(&half, sizeof half);
            } else {
                out_.f32(value);
            }
        }
    }

    void norm(const std::string& prefix) {
        tensor(prefix + ".weight", {kState}, kF32, 0, 1);
        tensor(prefix + ".bias", {kState}, kF32, 0, 0);
    }

    // Query, key (no bias), value and output projections.
    void attention(const std::string& prefix) {
        tensor(prefix + ".query.weight", {kState, kState}, kF16, 0.2f);
        tensor(prefix + ".query.bias", {kState}, kF32, 0.02f);
        tensor(prefix + ".key.weight", {kState, kState}, kF16, 0.2f);
        tensor(prefix + ".value.weight", {kState, kState}, kF16, 0.2f);
        tensor(prefix + ".value.bias", {kState}, kF32, 0.02f);
        tensor(prefix + ".out.weight", {kState, kState}, kF16, 0.2f);
        tensor(prefix + ".out.bias", {kState}, kF32, 0.02f);
    }

    void mlp(const std::string& prefix) {
        norm(prefix + ".mlp_ln");
        tensor(prefix + ".mlp.0.weight", {kState, 4 * kState}, kF16, 0.2f);
        tensor(prefix + ".mlp.0.bias", {4 * kState}, kF32, 0.02f);
        tensor(prefix + ".mlp.2.weight", {4 * kState, kState}, kF16, 0.2f);
        tensor(prefix + ".mlp.2.bias", {kState}, kF32, 0.02f);
    }

private:
    Writer& out_;
    std::mt19937 random_{20261217};
    std::uniform_real_distribution<float> uniform_{0.0f, 1.0f};
};

// whisper.cpp looks up the lone space by its text, as GPT-2's vocabulary has it.
constexpr int kSpaceToken = 220;

// A short lower-case word for text token `id`: a space and two to four letters, each word
// once; the lone space for kSpaceToken.
std::string word(int id) {
    std::string text = " ";
    if (id == kSpaceToken) return text;
    int rest = id;
    do {
        text += static_cast<char>('a' + rest % 26);
        rest /= 26;
    } while (rest > 0);
    if (text.size() < 3) text += 'a';
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::string_view(argv[2]) != "--multilingual")) {
        std::fprintf(stderr, "usage: make_tiny_whisper_model OUTPUT [--multilingual]\n");
        return 64;
    }
    const bool multilingual = argc == 3;
    const std::filesystem::path output = argv[1];
    const std::filesystem::path partial = output.string() + ".partial";
    const int vocabulary = multilingual ? kMultilingualVocabulary : kEnglishVocabulary;
    const int textTokens = multilingual ? kMultilingualTextTokens : kEnglishTextTokens;

    Writer out(partial);
    out.u32(kMagic);
    for (int value : {vocabulary, kAudioContext, kState, kHeads, 1, kTextContext, kState, kHeads, 1, kMels, kF16}) {
        out.i32(value);
    }

    // A plausible filter bank: each mel band a triangle over a few FFT bins.
    out.i32(kMels);
    out.i32(kFFTBins);
    for (int mel = 0; mel < kMels; ++mel) {
        const int centre = 1 + mel * (kFFTBins - 2) / kMels;
        for (int bin = 0; bin < kFFTBins; ++bin) {
            const int distance = bin > centre ? bin - centre : centre - bin;
            out.f32(distance < 3 ? 0.02f * static_cast<float>(3 - distance) : 0.0f);
        }
    }

    // Only the text tokens are written; whisper.cpp names the control tokens itself.
    out.i32(textTokens);
    for (int id = 0; id < textTokens; ++id) {
        const std::string text = word(id);
        out.u32(static_cast<std::uint32_t>(text.size()));
        out.raw(text.data(), text.size());
    }

    Weights weights(out);
    weights.tensor("encoder.positional_embedding", {kState, kAudioContext}, kF32, 0.2f);
    weights.tensor("encoder.conv1.weight", {3, kMels, kState}, kF16, 0.2f);
    weights.tensor("encoder.conv1.bias", {1, kState}, kF32, 0.02f);
    weights.tensor("encoder.conv2.weight", {3, kState, kState}, kF16, 0.2f);
    weights.tensor("encoder.conv2.bias", {1, kState}, kF32, 0.02f);
    weights.norm("encoder.ln_post");
    weights.mlp("encoder.blocks.0");
    weights.norm("encoder.blocks.0.attn_ln");
    weights.attention("encoder.blocks.0.attn");

    weights.tensor("decoder.positional_embedding", {kState, kTextContext}, kF32, 0.2f);
    weights.tensor("decoder.token_embedding.weight", {kState, vocabulary}, kF16, 0.2f);
    weights.norm("decoder.ln");
    weights.mlp("decoder.blocks.0");
    weights.norm("decoder.blocks.0.attn_ln");
    weights.attention("decoder.blocks.0.attn");
    weights.norm("decoder.blocks.0.cross_attn_ln");
    weights.attention("decoder.blocks.0.cross_attn");

    out.close();
    if (!out.good()) {
        std::fprintf(stderr, "make_tiny_whisper_model: could not write %s\n", partial.c_str());
        return 1;
    }
    std::filesystem::rename(partial, output);
    return 0;
}
