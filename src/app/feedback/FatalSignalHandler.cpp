#include "app/feedback/FatalSignalHandler.h"

#define UNW_LOCAL_ONLY
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <libunwind.h>
#include <link.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "core/base/ThreadStart.h"

namespace nolt::FatalSignalHandler {

namespace {

constexpr std::array<int, 5> kSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kAlternateStackBytes = 256 * 1024;
constexpr std::size_t kMaximumModules = 256;
constexpr std::size_t kModuleText = 64 * 1024;

// Everything the handler writes besides the moment's own values is prepared at launch, so the
// handler itself neither allocates nor formats with the C library.
struct Prepared {
    int fd = -1;
    char build[41] = {};
    std::array<std::uintptr_t, kMaximumModules> bases{};
    std::array<const char*, kMaximumModules> names{};
    std::size_t moduleCount = 0;
    char text[kModuleText] = {};
    std::size_t textUsed = 0;
    // libunwind's local walk, opened privately at launch (see openUnwinder); null without it.
    int (*initLocal)(unw_cursor_t*, unw_context_t*, int) = nullptr;
    int (*getRegister)(unw_cursor_t*, unw_regnum_t, unw_word_t*) = nullptr;
    int (*step)(unw_cursor_t*) = nullptr;
};

Prepared prepared;
std::atomic<bool> entered{false};

// The real-time signal that asks a thread for its stack (glibc keeps the first ones for itself,
// so the number is taken from SIGRTMIN at run time).
int samplingSignal() { return SIGRTMIN + 4; }

// One sample at a time (the watchdog is its only taker): the sampled thread's handler fills the
// frames, then publishes their count.
std::mutex samplingTurn;
std::array<std::uintptr_t, maximumFrames> sampledFrames{};
std::atomic<int> sampledCount{-1};

// A line buffer that formats with nothing but its own code.
class Line {
public:
    void text(const char* value) {
        while (*value != '\0' && used_ < sizeof(bytes_) - 1) bytes_[used_++] = *value++;
    }
    void decimal(long value) {
        if (value < 0) {
            text("-");
            value = -value;
        }
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0 && count < 24);
        while (count > 0 && used_ < sizeof(bytes_) - 1) bytes_[used_++] = digits[--count];
    }
    void hex(std::uintptr_t value) {
        text("0x");
        char digits[20];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value != 0 && count < 20);
        while (count > 0 && used_ < sizeof(bytes_) - 1) bytes_[used_++] = digits[--count];
    }
    void end(int fd) {
        bytes_[used_++] = '\n';
        std::size_t written = 0;
        while (written < used_) {
            const ssize_t step = ::write(fd, bytes_ + written, used_ - written);
            if (step <= 0) break;
            written += static_cast<std::size_t>(step);
        }
        used_ = 0;
    }

private:
    char bytes_[4200] = {};
    std::size_t used_ = 0;
};

const char* keep(const char* name) {
    const std::size_t length = std::strlen(name);
    if (prepared.textUsed + length + 1 > sizeof(prepared.text)) return "";
    char* kept = prepared.text + prepared.textUsed;
    std::memcpy(kept, name, length + 1);
    prepared.textUsed += length + 1;
    return kept;
}

// The GNU build id of the program itself, as hex.
void noteBuildID(const dl_phdr_info* info) {
    for (int index = 0; index < info->dlpi_phnum; ++index) {
        const ElfW(Phdr)& header = info->dlpi_phdr[index];
        if (header.p_type != PT_NOTE) continue;
        auto cursor = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + header.p_vaddr);
        const std::uint8_t* end = cursor + header.p_memsz;
        while (cursor + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(cursor);
            const std::uint8_t* name = cursor + sizeof(ElfW(Nhdr));
            const std::uint8_t* desc = name + ((note->n_namesz + 3) & ~3u);
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                std::size_t used = 0;
                for (std::uint32_t byte = 0; byte < note->n_descsz && used + 2 < sizeof(prepared.build); ++byte) {
                    prepared.build[used++] = "0123456789abcdef"[desc[byte] >> 4];
                    prepared.build[used++] = "0123456789abcdef"[desc[byte] & 0xf];
                }
                return;
            }
            cursor = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
}

int noteModule(dl_phdr_info* info, std::size_t, void*) {
    if (prepared.moduleCount >= kMaximumModules) return 1;
    const char* name = info->dlpi_name;
    if (prepared.moduleCount == 0) {
        // The program itself comes first, without a name.
        noteBuildID(info);
        static char program[4096];
        const ssize_t length = ::readlink("/proc/self/exe", program, sizeof(program) - 1);
        program[length > 0 ? length : 0] = '\0';
        name = program;
    }
    if (name == nullptr || *name == '\0') return 0;
    prepared.bases[prepared.moduleCount] = info->dlpi_addr;
    prepared.names[prepared.moduleCount] = keep(name);
    ++prepared.moduleCount;
    return 0;
}

// The stack of the interrupted code, from the signal's own frame.
int walkStack(void* context, std::uintptr_t* frames, int most) {
    if (prepared.initLocal == nullptr || prepared.getRegister == nullptr || prepared.step == nullptr) return 0;
    unw_cursor_t cursor;
    if (prepared.initLocal(&cursor, static_cast<unw_context_t*>(context), UNW_INIT_SIGNAL_FRAME) != 0) return 0;
    int count = 0;
    while (count < most) {
        unw_word_t ip = 0;
        if (prepared.getRegister(&cursor, UNW_REG_IP, &ip) != 0 || ip == 0) break;
        frames[count++] = ip;
        if (prepared.step(&cursor) <= 0) break;
    }
    return count;
}

void writeRecord(int signal, const siginfo_t* info, void* context) {
    const int fd = prepared.fd;
    Line line;
    line.text("signal ");
    line.decimal(signal);
    line.end(fd);
    line.text("code ");
    line.decimal(info != nullptr ? info->si_code : 0);
    line.end(fd);
    line.text("address ");
    line.hex(info != nullptr ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0);
    line.end(fd);
    line.text("thread ");
    line.decimal(static_cast<long>(::syscall(SYS_gettid)));
    line.end(fd);
    line.text("build ");
    line.text(prepared.build);
    line.end(fd);
    for (std::size_t index = 0; index < prepared.moduleCount; ++index) {
        line.text("module ");
        line.hex(prepared.bases[index]);
        line.text(" ");
        line.text(prepared.names[index]);
        line.end(fd);
    }
    std::uintptr_t frames[maximumFrames];
    const int count = walkStack(context, frames, maximumFrames);
    for (int frame = 0; frame < count; ++frame) {
        line.text("frame ");
        line.hex(frames[frame]);
        line.end(fd);
    }
}

void onSample(int, siginfo_t*, void* context) {
    const int saved = errno;
    sampledCount.store(walkStack(context, sampledFrames.data(), maximumFrames), std::memory_order_release);
    errno = saved;
}

void onFatalSignal(int signal, siginfo_t* info, void* context) {
    // Only the first fault writes: another thread faulting meanwhile ends the process the same way.
    if (!entered.exchange(true)) {
        writeRecord(signal, info, context);
        ::fsync(prepared.fd);
    }
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked until the handler returns; a fault then also happens again at its instruction.
    ::raise(signal);
}

struct AlternateStack {
    void* memory = nullptr;

    AlternateStack() {
        memory = ::mmap(nullptr, kAlternateStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) {
            memory = nullptr;
            return;
        }
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = kAlternateStackBytes;
        ::sigaltstack(&stack, nullptr);
    }
    ~AlternateStack() {
        if (memory == nullptr) return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        ::munmap(memory, kAlternateStackBytes);
    }
    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;
};

#define NOLT_SYMBOL_NAME(name) NOLT_SYMBOL_TEXT(name)
#define NOLT_SYMBOL_TEXT(name) #name

// libunwind also defines the C++ runtime's _Unwind_* entry points. Linked, or opened globally,
// it would take over every exception's unwinding and the sanitizers' stack traces (making each
// allocation of a sanitized build hundreds of times slower), so it is opened with its symbols
// kept to itself and only its local walk is looked up.
void openUnwinder() {
    void* library = ::dlopen("libunwind.so.8", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    prepared.initLocal =
        reinterpret_cast<decltype(prepared.initLocal)>(::dlsym(library, NOLT_SYMBOL_NAME(unw_init_local2)));
    prepared.getRegister =
        reinterpret_cast<decltype(prepared.getRegister)>(::dlsym(library, NOLT_SYMBOL_NAME(unw_get_reg)));
    prepared.step = reinterpret_cast<decltype(prepared.step)>(::dlsym(library, NOLT_SYMBOL_NAME(unw_step)));
}

// The unwinder and the module list, once, for the crash handler and the samples alike.
void prepareWalks() {
    static std::once_flag once;
    std::call_once(once, [] {
        openUnwinder();
        ::dl_iterate_phdr(&noteModule, nullptr);
    });
}

std::string hexText(std::uintptr_t value) {
    char digits[20];
    int count = 0;
    do {
        digits[count++] = "0123456789abcdef"[value & 0xf];
        value >>= 4;
    } while (value != 0);
    std::string text = "0x";
    while (count > 0) text += digits[--count];
    return text;
}

}  // namespace

bool install(const std::filesystem::path& record) {
    rlimit none{};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    if (prepared.fd >= 0) return true;
    const int fd = ::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    prepared.fd = fd;
    prepareWalks();
    prepareThread();
    ThreadStart::set(&prepareThread);
    struct sigaction action {};
    action.sa_sigaction = &onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
    return true;
}

void prepareThread() { thread_local AlternateStack stack; }

void prepareSampling() {
    prepareWalks();
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = &onSample;
        // Restarted, so the interrupted call goes on as if nothing happened.
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(samplingSignal(), &action, nullptr);
    });
}

std::optional<std::string> sampleThread(pid_t thread, std::chrono::milliseconds wait) {
    const std::lock_guard turn(samplingTurn);
    sampledCount.store(-1, std::memory_order_relaxed);
    if (::syscall(SYS_tgkill, ::getpid(), thread, samplingSignal()) != 0) return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + wait;
    int count = -1;
    while ((count = sampledCount.load(std::memory_order_acquire)) < 0) {
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::string record = "kind hang\nsignal " + std::to_string(samplingSignal()) + "\nthread " +
                         std::to_string(thread) + "\nbuild " + prepared.build + "\n";
    for (std::size_t index = 0; index < prepared.moduleCount; ++index) {
        record += "module " + hexText(prepared.bases[index]) + " " + prepared.names[index] + "\n";
    }
    for (int frame = 0; frame < count; ++frame)
        record += "frame " + hexText(sampledFrames[static_cast<std::size_t>(frame)]) + "\n";
    return record;
}

}  // namespace nolt::FatalSignalHandler
