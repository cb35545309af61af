// Writes a llama-architecture GGUF model with random weights, for the tests and the benchmark
// of nolt-llm (no real model can be downloaded here). The tokenizer and, unless replaced, the
// chat template come from a vocabulary-only GGUF of the llama.cpp tree. The weights are
// uniform noise from a fixed seed, so the same arguments always give the same file, and a
// greedy generation with it always gives the same text.
//
// Tensor data is generated and written one row block at a time, so a model of hundreds of
// millions of parameters needs no more memory than a few rows.
//
// Usage: nolt-test-model-maker --vocab FILE --out FILE [--embd N] [--layers N] [--ff N]
//          [--heads N] [--kv-heads N] [--context N] [--type f32|f16|q8_0|q4_0]
//          [--template TEXT | --no-template] [--eos-bias] [--seed N]
//   --eos-bias  every token embedding shares one direction that the end-of-text row of the
//               output matrix follows, so the model ends every answer at once.

#include "ggml.h"
#include "gguf.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string vocab;
    std::string out;
    int64_t embd = 64;
    int64_t layers = 2;
    int64_t ff = 128;
    int64_t heads = 4;
    int64_t kvHeads = 2;
    int64_t context = 32768;
    ggml_type type = GGML_TYPE_F16;
    std::optional<std::string> chatTemplate;  // replaces the vocabulary's template
    bool noTemplate = false;
    bool eosBias = false;
    uint64_t seed = 1;
};

[[noreturn]] void fail(const std::string& text) {
    std::fprintf(stderr, "nolt-test-model-maker: %s\n", text.c_str());
    std::exit(2);
}

int64_t number(const char* text) {
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text || *end != '\0' || value < 0) {
        fail(std::string("not a count: ") + text);
    }
    return value;
}

Options parse(int argc, char** argv) {
    Options options;
    const std::map<std::string, ggml_type> types = {
        {"f32", GGML_TYPE_F32}, {"f16", GGML_TYPE_F16}, {"q8_0", GGML_TYPE_Q8_0}, {"q4_0", GGML_TYPE_Q4_0}};
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                fail("missing value after " + flag);
            }
            return argv[++i];
        };
        if (flag == "--vocab")
            options.vocab = value();
        else if (flag == "--out")
            options.out = value();
        else if (flag == "--embd")
            options.embd = number(value());
        else if (flag == "--layers")
            options.layers = number(value());
        else if (flag == "--ff")
            options.ff = number(value());
        else if (flag == "--heads")
            options.heads = number(value());
        else if (flag == "--kv-heads")
            options.kvHeads = number(value());
        else if (flag == "--context")
            options.context = number(value());
        else if (flag == "--seed")
            options.seed = static_cast<uint64_t>(number(value()));
        else if (flag == "--template")
            options.chatTemplate = value();
        else if (flag == "--no-template")
            options.noTemplate = true;
        else if (flag == "--eos-bias")
            options.eosBias = true;
        else if (flag == "--type") {
            const auto found = types.find(value());
            if (found == types.end()) {
                fail("unknown type");
            }
            options.type = found->second;
        } else {
            fail("unknown argument " + flag);
        }
    }
    if (options.vocab.empty() || options.out.empty()) {
        fail("--vocab and --out are required");
    }
    if (options.heads == 0 || options.kvHeads == 0 || options.embd % options.heads != 0 ||
        options.heads % options.kvHeads != 0) {
        fail("the head counts must divide the embedding size and each other");
    }
    return options;
}

// splitmix64: fast, and the same sequence on every machine.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed) {}
    // Uniform in [-amplitude, amplitude).
    float next(float amplitude) {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        const double unit = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
        return static_cast<float>((unit * 2.0 - 1.0) * amplitude);
    }

private:
    uint64_t state_;
};

// How one tensor's rows are filled.
enum class Fill { noise, ones, embedding, output };

struct TensorPlan {
    std::string name;
    int64_t columns;  // ne[0]: the length of one row
    int64_t rows;     // ne[1], 1 for vectors
    ggml_type type;
    Fill fill;
};

constexpr float kWeightAmplitude = 0.035f;  // uniform with a standard deviation of about 0.02
constexpr float kSharedEmbedding = 0.05f;   // the shared direction of --eos-bias
constexpr float kEndOfTextWeight = 1.0f;

class ModelWriter {
public:
    ModelWriter(const Options& options, int64_t vocabSize, int64_t endOfText)
        : options_(options), vocabSize_(vocabSize), endOfText_(endOfText), noise_(options.seed) {}

    std::vector<TensorPlan> plan() const {
        const int64_t headSize = options_.embd / options_.heads;
        const int64_t kvSize = headSize * options_.kvHeads;
        const ggml_type matrix = options_.type;
        std::vector<TensorPlan> tensors;
        tensors.push_back({"token_embd.weight", options_.embd, vocabSize_, matrix, Fill::embedding});
        for (int64_t layer = 0; layer < options_.layers; ++layer) {
            const std::string prefix = "blk." + std::to_string(layer) + ".";
            tensors.push_back({prefix + "attn_norm.weight", options_.embd, 1, GGML_TYPE_F32, Fill::ones});
            tensors.push_back({prefix + "attn_q.weight", options_.embd, options_.embd, matrix, Fill::noise});
            tensors.push_back({prefix + "attn_k.weight", options_.embd, kvSize, matrix, Fill::noise});
            tensors.push_back({prefix + "attn_v.weight", options_.embd, kvSize, matrix, Fill::noise});
            tensors.push_back({prefix + "attn_output.weight", options_.embd, options_.embd, matrix, Fill::noise});
            tensors.push_back({prefix + "ffn_norm.weight", options_.embd, 1, GGML_TYPE_F32, Fill::ones});
            tensors.push_back({prefix + "ffn_gate.weight", options_.embd, options_.ff, matrix, Fill::noise});
            tensors.push_back({prefix + "ffn_down.weight", options_.ff, options_.embd, matrix, Fill::noise});
            tensors.push_back({prefix + "ffn_up.weight", options_.embd, options_.ff, matrix, Fill::noise});
        }
        tensors.push_back({"output_norm.weight", options_.embd, 1, GGML_TYPE_F32, Fill::ones});
        tensors.push_back({"output.weight", options_.embd, vocabSize_, matrix, Fill::output});
        return tensors;
    }

    // Writes the tensor's bytes followed by the padding that the next tensor's offset expects.
    void writeData(std::FILE* file, const TensorPlan& tensor, size_t alignment) {
        std::vector<float> row(static_cast<size_t>(tensor.columns));
        const size_t rowBytes = ggml_row_size(tensor.type, tensor.columns);
        std::vector<uint8_t> encoded(rowBytes);
        size_t written = 0;
        for (int64_t r = 0; r < tensor.rows; ++r) {
            fillRow(tensor.fill, r, row);
            if (tensor.type == GGML_TYPE_F32) {
                std::memcpy(encoded.data(), row.data(), rowBytes);
            } else {
                ggml_quantize_chunk(tensor.type, row.data(), encoded.data(), 0, 1, tensor.columns, nullptr);
            }
            if (std::fwrite(encoded.data(), 1, rowBytes, file) != rowBytes) {
                fail("cannot write " + options_.out);
            }
            written += rowBytes;
        }
        const size_t padding = GGML_PAD(written, alignment) - written;
        const std::vector<uint8_t> zeros(padding, 0);
        if (padding > 0 && std::fwrite(zeros.data(), 1, padding, file) != padding) {
            fail("cannot write " + options_.out);
        }
    }

private:
    void fillRow(Fill fill, int64_t rowIndex, std::vector<float>& row) {
        for (float& value : row) {
            switch (fill) {
                case Fill::ones: value = 1.0f; break;
                case Fill::noise: value = noise_.next(kWeightAmplitude); break;
                case Fill::embedding:
                    value = noise_.next(kWeightAmplitude) + (options_.eosBias ? kSharedEmbedding : 0.0f);
                    break;
                case Fill::output:
                    value =
                        options_.eosBias && rowIndex == endOfText_ ? kEndOfTextWeight : noise_.next(kWeightAmplitude);
                    break;
            }
        }
    }

    const Options& options_;
    int64_t vocabSize_;
    int64_t endOfText_;
    Noise noise_;
};

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);

    gguf_init_params readParams{};
    readParams.no_alloc = true;
    readParams.ctx = nullptr;
    gguf_context* vocab = gguf_init_from_file(options.vocab.c_str(), readParams);
    if (vocab == nullptr) {
        fail("cannot read the vocabulary " + options.vocab);
    }
    const int64_t tokensKey = gguf_find_key(vocab, "tokenizer.ggml.tokens");
    if (tokensKey < 0) {
        fail("the vocabulary file has no tokens");
    }
    const auto vocabSize = static_cast<int64_t>(gguf_get_arr_n(vocab, tokensKey));
    const int64_t eosKey = gguf_find_key(vocab, "tokenizer.ggml.eos_token_id");
    const int64_t endOfText = eosKey >= 0 ? static_cast<int64_t>(gguf_get_val_u32(vocab, eosKey)) : -1;
    if (options.eosBias && endOfText < 0) {
        fail("--eos-bias needs a vocabulary with an end-of-text token");
    }

    gguf_context* model = gguf_init_empty();
    gguf_set_kv(model, vocab);
    gguf_free(vocab);

    gguf_set_val_str(model, "general.architecture", "llama");
    gguf_set_val_str(model, "general.name", "nolt test model");
    // llama.cpp's file type numbers, which name the weights in its model descriptions.
    const std::map<ggml_type, uint32_t> fileTypes = {
        {GGML_TYPE_F32, 0}, {GGML_TYPE_F16, 1}, {GGML_TYPE_Q4_0, 2}, {GGML_TYPE_Q8_0, 7}};
    gguf_set_val_u32(model, "general.file_type", fileTypes.at(options.type));
    gguf_set_val_u32(model, "llama.context_length", static_cast<uint32_t>(options.context));
    gguf_set_val_u32(model, "llama.embedding_length", static_cast<uint32_t>(options.embd));
    gguf_set_val_u32(model, "llama.block_count", static_cast<uint32_t>(options.layers));
    gguf_set_val_u32(model, "llama.feed_forward_length", static_cast<uint32_t>(options.ff));
    gguf_set_val_u32(model, "llama.attention.head_count", static_cast<uint32_t>(options.heads));
    gguf_set_val_u32(model, "llama.attention.head_count_kv", static_cast<uint32_t>(options.kvHeads));
    gguf_set_val_u32(model, "llama.rope.dimension_count", static_cast<uint32_t>(options.embd / options.heads));
    gguf_set_val_u32(model, "llama.vocab_size", static_cast<uint32_t>(vocabSize));
    gguf_set_val_f32(model, "llama.rope.freq_base", 10000.0f);
    gguf_set_val_f32(model, "llama.attention.layer_norm_rms_epsilon", 1e-5f);
    if (options.noTemplate) {
        gguf_remove_key(model, "tokenizer.chat_template");
    } else if (options.chatTemplate) {
        gguf_set_val_str(model, "tokenizer.chat_template", options.chatTemplate->c_str());
    }

    ModelWriter writer(options, vocabSize, endOfText);
    const std::vector<TensorPlan> tensors = writer.plan();

    // Tensor descriptions only: the data is streamed after the header.
    ggml_init_params metaParams{};
    metaParams.mem_size = ggml_tensor_overhead() * (tensors.size() + 1);
    metaParams.no_alloc = true;
    ggml_context* meta = ggml_init(metaParams);
    for (const TensorPlan& plan : tensors) {
        ggml_tensor* tensor = plan.rows == 1 ? ggml_new_tensor_1d(meta, plan.type, plan.columns)
                                             : ggml_new_tensor_2d(meta, plan.type, plan.columns, plan.rows);
        ggml_set_name(tensor, plan.name.c_str());
        gguf_add_tensor(model, tensor);
    }

    const std::string partial = options.out + ".part";
    if (!gguf_write_to_file(model, partial.c_str(), /*only_meta=*/true)) {
        fail("cannot write " + partial);
    }
    std::FILE* file = std::fopen(partial.c_str(), "ab");
    if (file == nullptr) {
        fail("cannot append to " + partial);
    }
    const size_t alignment = gguf_get_alignment(model);
    for (const TensorPlan& plan : tensors) {
        writer.writeData(file, plan, alignment);
    }
    if (std::fclose(file) != 0 || std::rename(partial.c_str(), options.out.c_str()) != 0) {
        fail("cannot finish " + options.out);
    }
    ggml_free(meta);
    gguf_free(model);
    return 0;
}
