// What each routine costs: instrument time, host calls, stack and heap. scripts/bench runs it.

#include "simulator/firmware/Module.h"
#include "tests/support/ForwardingHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <string_view>

namespace {

/// The blocks that module code has asked for and not yet given back.
class ModuleHeap {
public:
    void taken(void* block, std::size_t bytes, const void* caller)
    {
        Dl_info library{};
        const std::string_view file = dladdr(caller, &library) != 0 ? library.dli_fname : "";
        if (file.ends_with(sim::Module::kSelfTest.file) || file.ends_with(sim::Module::kCalibration.file)) {
            m_blocks.at(m_count++) = {block, bytes};
            m_bytes += bytes;
            m_peak = std::max(m_peak, m_bytes);
        }
    }

    void given(const void* block)
    {
        for (std::size_t i = 0; i < m_count; ++i) {
            if (m_blocks[i].address == block) {
                m_bytes -= m_blocks[i].bytes;
                m_blocks[i] = m_blocks[--m_count];
                return;
            }
        }
    }

    std::size_t bytes() const { return m_bytes; }
    std::size_t takePeak() { return std::exchange(m_peak, m_bytes); }

private:
    struct Block {
        const void* address;
        std::size_t bytes;
    };

    std::array<Block, 1000> m_blocks{}; // a container that grew would come back here
    std::size_t m_count = 0;
    std::size_t m_bytes = 0;
    std::size_t m_peak = 0;
};

constinit ModuleHeap heap;

/// Notes how far below the caller of `perform` the stack is at each host call.
class StackGauge final : public ForwardingHost {
public:
    using ForwardingHost::ForwardingHost;

    [[gnu::noinline]] int perform(CalTestModule& module, int number)
    {
        m_top = static_cast<const char*>(__builtin_frame_address(0));
        deepest = calls = 0;
        const int result = module.perform(number);
        m_top = nullptr;
        return result;
    }

    std::ptrdiff_t deepest = 0;
    int calls = 0;

private:
    FirmwareInterface& next() override
    {
        if (m_top != nullptr) {
            deepest = std::max(deepest, m_top - static_cast<const char*>(__builtin_frame_address(0)));
            ++calls;
        }
        return ForwardingHost::next();
    }

    const char* m_top = nullptr;
};

/// False when a routine did not pass, since its figures then mean little.
bool measure(const char* folder, const char* profile, const char* title, sim::Module::Kind kind)
{
    sim::Instrument instrument{sim::Profile::load(profile)};
    sim::FrontPanel panel;
    sim::Firmware firmware{instrument, panel};
    StackGauge gauge{&firmware};
    sim::Module module{folder, kind, firmware, gauge};

    bool passed = true;
    for (const int number : module.numbers()) {
        heap.takePeak();
        const std::size_t heapBefore = heap.bytes();
        const sim::RunResult result = firmware.run([&] { return gauge.perform(module.object(), number); });
        passed &= result.outcome() == OPERATION_PASSED;
        std::printf("%s %d %s %.1f %d %td %zu\n", title, number, profile, result.instrumentSeconds, gauge.calls,
                    gauge.deepest, heap.takePeak() - heapBefore);
    }
    return passed;
}

} // namespace

// The modules import no other form.
[[gnu::visibility("default"), gnu::noinline]] void* operator new(std::size_t bytes)
{
    void* block = std::malloc(std::max<std::size_t>(bytes, 1));
    if (block == nullptr) {
        throw std::bad_alloc{};
    }
    heap.taken(block, bytes, __builtin_return_address(0));
    return block;
}

[[gnu::visibility("default"), gnu::noinline]] void operator delete(void* block) noexcept
{
    heap.given(block);
    std::free(block);
}

[[gnu::visibility("default")]] void operator delete(void* block, std::size_t /*bytes*/) noexcept
{
    operator delete(block);
}

/// Prints a line for each routine: module, number, profile, seconds, host calls, stack bytes, heap bytes.
int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: vorlund-bench MODULE_FOLDER PROFILE...\n", stderr);
        return 2;
    }
    bool passed = true;
    for (int i = 2; i < argc; ++i) {
        passed &= measure(argv[1], argv[i], "selftest", sim::Module::kSelfTest);
        passed &= measure(argv[1], argv[i], "calibration", sim::Module::kCalibration);
    }
    std::printf("unloaded %zu\n", heap.bytes());
    return passed ? 0 : 1;
}
