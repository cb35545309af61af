#!/usr/bin/env bash
# Benchmark of nolt-llm against llama-bench built from the same llama.cpp tree and options.
#
# Model: a random-weight llama-architecture GGUF of realistic shape (about 0.4 billion
# parameters, Q8_0, made once in the build tree by the test model maker); compute cost does
# not depend on the weights' values. Both sides use the same threads (the physical cores, at
# most 8, as nolt-llm sizes them), batch sizes 2048/512 and default context options.
#
# nolt-llm side: a prompt of about 512 tokens, then 128 greedy tokens (stop strings that never
# occur, so every token goes through the stop matcher, and no end of text can cut the run);
# prompt and generation speeds come from the statistics of its "done" events, load time from
# "loaded", and the peak resident memory is set against the memory guard's estimate.
# llama-bench side: pp512 and tg128 at a depth of 512 (generation after a 512-token prompt,
# as in nolt-llm's run). The two take turns, one measurement each per round; the median and
# the best of the rounds are shown, the best being the fairer figure on a busy machine.
#
# Both are measured twice: on free cores, and beside a compiler-like load on the same cores (two
# loops of g++ -O2 compiling a generated file, as `make -j2` beside the app would; the loops
# inherit this benchmark's cores, so under make bench's BENCH_CPUS they share nolt-llm's).
# nolt-llm gets the OpenMP setting the app starts it with (kOpenMPSpin in LLMHelperClient.cpp);
# NOLT_LLM_BENCH_OPENMP ("VARIABLE=value", or "none" for OpenMP's own default) tries another.
#
# Usage: bench/nolt_llm_bench.sh <bin folder of a release build>   (make bench runs it)
#   NOLT_LLM_BENCH_ONLY=free or beside: only that load.
# Target: nolt-llm's prompt and generation speeds at least 95% of llama-bench's, in both.
set -euo pipefail

bin="$(cd "${1:?usage: nolt_llm_bench.sh <bin folder>}" && pwd)"
cache="${NOLT_CACHE:-/var/cache/nolt}"
llama="$cache/llama.cpp-v0.4.0"
runs="${NOLT_LLM_BENCH_RUNS:-5}"
root="$(cd "$(dirname "$0")/.." && pwd)"
openmp="${NOLT_LLM_BENCH_OPENMP:-$(sed -n 's/.*kOpenMPSpin = "\([^"]*\)".*/\1/p' "$root/src/app/writers/LLMHelperClient.cpp")}"
[ -n "$openmp" ] || { echo "nolt_llm_bench: the app's OpenMP setting was not found" >&2; exit 1; }

for program in nolt-llm nolt-test-model-maker; do
  [ -x "$bin/$program" ] || { echo "nolt_llm_bench: $bin/$program is not built" >&2; exit 1; }
done
[ -x "$llama/bin/llama-bench" ] || { echo "nolt_llm_bench: $llama/bin/llama-bench is missing: run scripts/third-party/llama.sh bench" >&2; exit 1; }

models="$bin/../bench-models"
model="$models/realistic-q8_0.gguf"
if [ ! -f "$model" ]; then
  mkdir -p "$models"
  echo "nolt_llm_bench: making $model"
  "$bin/nolt-test-model-maker" --vocab "$llama/models/ggml-vocab-phi-3.gguf" --out "$model" \
    --embd 1024 --layers 24 --ff 4096 --heads 16 --kv-heads 4 --context 8192 --type q8_0
fi

# The physical cores this process may use, at most 8: nolt-llm's own rule.
threads="$(python3 - <<'EOF'
import os
cores = set()
for cpu in os.sched_getaffinity(0):
    base = f"/sys/devices/system/cpu/cpu{cpu}/topology/"
    try:
        with open(base + "physical_package_id") as p, open(base + "core_id") as c:
            cores.add((p.read().strip(), c.read().strip()))
    except OSError:
        cores = set(range(len(os.sched_getaffinity(0))))
        break
print(max(1, min(8, len(cores))))
EOF
)"

echo "nolt_llm_bench: model $(basename "$model") ($(du -h "$model" | cut -f1)), $threads threads, $runs runs, nolt-llm with $openmp, cores $(taskset -pc $$ | sed 's/.*: //'), load average $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$bin/nolt-llm" "$llama/bin/llama-bench" "$model" "$threads" "$runs" "$openmp" "${NOLT_LLM_BENCH_ONLY:-}" <<'EOF'
import json, os, statistics, subprocess, sys, tempfile

program, bench, model, threads, runs, openmp, only = sys.argv[1:8]
runs = int(runs)

def llama_bench(*arguments):
    """One llama-bench measurement (after its own warm-up), in tokens per second."""
    output = subprocess.run([bench, "-m", model, "-t", threads, "-b", "2048", "-ub", "512", "-r", "1",
                             "-o", "json", *arguments], check=True, capture_output=True, text=True).stdout
    return json.loads(output)[0]["avg_ts"]

# Started as the app starts it: with its OpenMP setting, unless told another or none.
helper_env = {key: value for key, value in os.environ.items() if key not in ("GOMP_SPINCOUNT", "OMP_WAIT_POLICY")}
if openmp != "none":
    key, _, value = openmp.partition("=")
    helper_env[key] = value
helper = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, bufsize=0, env=helper_env)

def send(message):
    helper.stdin.write((json.dumps(message) + "\n").encode())

def answer(request_id):
    while True:
        line = helper.stdout.readline()
        if not line:
            sys.exit("nolt_llm_bench: nolt-llm ended early")
        event = json.loads(line)
        if event.get("id") == request_id and event["event"] != "token":
            return event

assert json.loads(helper.stdout.readline())["event"] == "ready"
context = 4096
send({"id": "load", "op": "load", "load": {"modelPath": model, "contextTokens": context,
                                            "gpuLayers": -1, "captureActive": False}})
loaded = answer("load")
assert loaded["event"] == "loaded", loaded
load_seconds = loaded["loaded"]["loadSeconds"]

def generate(run):
    # About 512 prompt tokens: the template adds a few, each " x" is one token of this vocabulary.
    send({"id": f"g{run}", "op": "generate", "generate": {
        "system": "You write meeting notes.", "user": " x" * 497, "maxTokens": 128,
        "stop": ["never-occurs-1", "never-occurs-2"], "temperature": 0, "seed": 42}})
    done = answer(f"g{run}")
    assert done["event"] == "done", done
    stats = done["stats"]
    assert stats["generatedTokens"] == 128, stats
    return stats

# A compiler-like load: two loops compiling a generated file of many small functions.
work = tempfile.mkdtemp(prefix="nolt-llm-bench.")
source = os.path.join(work, "load.cpp")
with open(source, "w", encoding="utf-8") as out:
    out.write("#include <map>\n#include <string>\n#include <vector>\n")
    for n in range(400):
        out.write(f"std::map<std::string, std::vector<int>> f{n}(int x) {{ std::map<std::string, std::vector<int>> m;"
                  f" for (int i = 0; i < x; ++i) m[std::to_string(i * {n})].push_back(i); return m; }}\n")

def start_load():
    loop = f"while :; do g++ -O2 -c '{source}' -o /dev/null; done"
    return [subprocess.Popen(["bash", "-c", loop], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             start_new_session=True) for _ in range(2)]

def stop_load(loops):
    for loop in loops:
        os.killpg(loop.pid, 9)
        loop.wait()

generate("warm-up")
estimate = os.path.getsize(model) + context * 49152 + 419430400
summary = os.environ.get("NOLT_BENCH_SUMMARY", "")
peak, prompt_tokens = 0, 0
for load in ("free", "beside"):
    if only and load != only:
        continue
    loops = start_load() if load == "beside" else []
    # The two sides take turns, so that a burst of load from other work hits both alike.
    ours_pp, ours_tg, ref_pp, ref_tg = [], [], [], []
    try:
        for run in range(runs):
            ref_pp.append(llama_bench("-p", "512", "-n", "0"))
            ref_tg.append(llama_bench("-p", "0", "-n", "128", "-d", "512"))
            stats = generate(f"{load}{run}")
            prompt_tokens = stats["promptTokens"]
            peak = max(peak, stats.get("peakResidentBytes", 0))
            ours_pp.append(stats["promptTokens"] / stats["promptSeconds"])
            ours_tg.append(stats["generatedTokens"] / stats["generateSeconds"])
    finally:
        stop_load(loops)
    where = "on free cores" if load == "free" else "beside two compilers on the same cores"
    print(f"{where}:")
    print(f"{'':30}{'nolt-llm':>18}{'llama-bench':>18}{'ratio':>14}")
    print(f"{'':30}{'median':>9}{'best':>9}{'median':>9}{'best':>9}{'median':>7}{'best':>7}")
    for name, ours, ref in ((f"prompt tokens/s (pp{prompt_tokens})", ours_pp, ref_pp),
                            ("generation tokens/s (tg128)", ours_tg, ref_tg)):
        m, b, rm, rb = statistics.median(ours), max(ours), statistics.median(ref), max(ref)
        print(f"{name:30}{m:9.1f}{b:9.1f}{rm:9.1f}{rb:9.1f}{m / rm:7.0%}{b / rb:7.0%}")
        print(f"{'':30}nolt-llm {' '.join(f'{x:.1f}' for x in ours)}; llama-bench {' '.join(f'{x:.1f}' for x in ref)}")
    for name, ours, ref in (("prompt", ours_pp, ref_pp), ("generation", ours_tg, ref_tg)):
        ratio = max(ours) / max(ref)
        print(f"{name} speed {where} (best against best): {'meets' if ratio >= 0.95 else 'BELOW'} the 95% target")
        # A row of make bench's table (scripts/run-benchmarks.sh names the file).
        if summary:
            measure = (f"nolt-llm prompt speed (pp{prompt_tokens}) vs llama-bench {where}, best of {runs}"
                       if name == "prompt" else
                       f"nolt-llm generation speed (tg128) vs llama-bench {where}, best of {runs}")
            with open(summary, "a", encoding="utf-8") as rows:
                rows.write(f"{measure}\t{max(ours):.1f} tokens/s\t{max(ref):.1f} tokens/s\t{ratio:.1%}\t"
                           f"at least 95%\t{'met' if ratio >= 0.95 else 'missed'}\n")
send({"id": "end", "op": "shutdown"})
answer("end")
helper.wait()
os.remove(source)
os.rmdir(work)
print(f"load seconds {load_seconds:.3f}; peak resident {peak / 2**20:.0f} MiB against the guard's "
      f"estimate of {estimate / 2**20:.0f} MiB ({peak / estimate:.0%})")
EOF
