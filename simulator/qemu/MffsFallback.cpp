// Linked into the PowerPC programs only, never into the modules.
//
// Debian 12's libm reads the floating-point status with POWER9's forms of `mffs`, in sin() and cos() among others. It
// relies on older processors ignoring the bits that tell the forms apart. They do, but qemu 7.2 traps. So at such a
// trap the bits are cleared, and the instruction runs again as the plain `mffs` that real hardware would have seen.

#include <csignal>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr uint32_t kMffs = 0xFC00048E;
constexpr uint32_t kTargetRegister = 0x03E00000;
constexpr uint32_t kFormBits = 0x001FF800;

bool makeWritable(void* code)
{
    const auto pageSize = static_cast<uintptr_t>(getpagesize());
    char* page = static_cast<char*>(code) - reinterpret_cast<uintptr_t>(code) % pageSize;
    return mprotect(page, pageSize, PROT_READ | PROT_WRITE | PROT_EXEC) == 0;
}

void onIllegalInstruction(int /*signal*/, siginfo_t* info, void* /*context*/)
{
    auto* instruction = static_cast<uint32_t*>(info->si_addr);
    const bool newerForm = (*instruction & ~(kTargetRegister | kFormBits)) == kMffs && (*instruction & kFormBits) != 0;
    if (newerForm && makeWritable(instruction)) {
        *instruction &= ~kFormBits;
    } else {
        std::signal(SIGILL, SIG_DFL);
    }
}

[[gnu::constructor(101)]] void install()
{
    struct sigaction action {};
    action.sa_sigaction = onIllegalInstruction;
    action.sa_flags = SA_SIGINFO;
    sigaction(SIGILL, &action, nullptr);
}

} // namespace
