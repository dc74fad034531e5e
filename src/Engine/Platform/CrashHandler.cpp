/*
 * Writes a crash report from a signal handler or the terminate handler, then lets the process die
 * of the signal. TryInstall does the work that needs memory ahead of time: it fills g_state with
 * the open descriptor, both paths, the header and the module table. WriteReport then moves the
 * file to its final name and writes the plain parts before the costly stack text. Both handlers
 * pass through g_reporting, so one crash gets one report. Uninstall puts the earlier handlers back
 * and removes the unused file.
 */
#include "Engine/Platform/CrashHandler.hpp"

#include "Engine/Core/AppVersion.hpp"
#include "Engine/Core/CrashContext.hpp"
#include "Engine/Core/Guid.hpp"
#include "Engine/Platform/CrashReportFolder.hpp"

#include <algorithm>
#include <atomic>
#include <boost/stacktrace.hpp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <fcntl.h>
#include <link.h>
#include <typeinfo>
#include <unistd.h>

namespace Engine::Platform
{
namespace
{
constexpr int CT_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t CT_PATH_BYTES = 4096;
constexpr std::size_t CT_MAX_FRAMES = 64;
constexpr std::size_t CT_MAX_MODULES = 128;
constexpr unsigned CT_SYMBOLIZE_SECONDS = 5;

struct Module
{
    std::uintptr_t Begin = 0;
    std::uintptr_t End = 0;
    // Offsets are counted from the load address, as addr2line -e expects.
    std::uintptr_t Base = 0;
    char Name[256] = {};
};

// Everything the handlers read is prepared here at install time.
struct State
{
    // -1 means there is no report file: either none was opened or the report is already finished.
    int Fd = -1;
    char WritingPath[CT_PATH_BYTES] = {};
    char ReportPath[CT_PATH_BYTES] = {};
    char Header[512] = {};
    std::size_t HeaderLength = 0;
    Module Modules[CT_MAX_MODULES];
    std::size_t ModuleCount = 0;
    // One slot for each entry of CT_SIGNALS, in the same order, so that Uninstall can pair them by
    // index.
    struct sigaction Previous[std::size(CT_SIGNALS)] = {};
    std::terminate_handler PreviousTerminate = nullptr;
    stack_t AltStack{};
    stack_t PreviousAltStack{};
    bool Installed = false;
};

State g_state;
// Set by the first handler to arrive; a later one skips the report and goes straight to
// RaiseAgain.
std::atomic<bool> g_reporting{false};
alignas(16) char g_altStack[256 * 1024];

void Put(std::string_view text)
{
    while (!text.empty())
    {
        // write may take only part of the text, so the loop sends the rest. On failure the text is
        // dropped, as a dying process has nobody to tell.
        const ssize_t n = ::write(g_state.Fd, text.data(), text.size());
        if (n <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Async-signal-safe number texts.
void PutUnsigned(std::uint64_t value, unsigned base)
{
    // The longest 64-bit value has 20 decimal or 16 hex digits, so 24 is enough, and text adds two
    // places for "0x".
    char digits[24];
    std::size_t n = 0;
    do
    {
        // Digits come out lowest first and are turned round below: 255 in base 16 gives 'f', 'f'
        // and is written as "0xff". The do loop makes zero print as "0".
        const auto d = static_cast<unsigned>(value % base);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        value /= base;
    } while (value > 0 && n < sizeof(digits));
    char text[26];
    std::size_t length = 0;
    if (base == 16)
    {
        text[length++] = '0';
        text[length++] = 'x';
    }
    while (n > 0)
        text[length++] = digits[--n];
    Put(std::string_view(text, length));
}

const char* SignalName(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGFPE:
        return "SIGFPE";
    case SIGILL:
        return "SIGILL";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

int CollectModule(dl_phdr_info* info, std::size_t, void*)
{
    // A nonzero return stops dl_iterate_phdr, so modules beyond the table are left out.
    if (g_state.ModuleCount == CT_MAX_MODULES)
        return 1;
    Module& module = g_state.Modules[g_state.ModuleCount];
    // Starts as an empty range that the first loadable segment replaces. Segments at 0x1000 and
    // 0x3000, each 0x500 long, give Begin 0x1000 and End 0x3500 when the load address is 0.
    std::uintptr_t begin = UINTPTR_MAX, end = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const auto& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD)
            continue;
        const std::uintptr_t start = info->dlpi_addr + header.p_vaddr;
        begin = std::min(begin, start);
        end = std::max(end, start + header.p_memsz);
    }
    // No loadable segment was found, so the slot is not counted and the next module reuses it.
    if (end == 0)
        return 0;
    module.Begin = begin;
    module.End = end;
    const char* name = info->dlpi_name;
    // Zero-filled and read one byte short, because readlink adds no terminator.
    char self[sizeof(module.Name)] = {};
    if (name == nullptr || *name == '\0')
    {
        // The program itself.
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
        name = n > 0 ? self : "program";
    }
    const char* base = std::strrchr(name, '/');
    std::snprintf(module.Name, sizeof(module.Name), "%s", base != nullptr ? base + 1 : name);
    module.Base = info->dlpi_addr;
    ++g_state.ModuleCount;
    return 0;
}

void PutFrames()
{
    Put("== frames\n");
    boost::stacktrace::frame::native_frame_ptr_t frames[CT_MAX_FRAMES] = {};
    // Skips this function and the handler.
    const std::size_t count = boost::stacktrace::safe_dump_to(2, frames, sizeof(frames));
    // Unused entries are null, so the first null ends the list.
    for (std::size_t i = 0; i < count && i < CT_MAX_FRAMES && frames[i] != nullptr; ++i)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        PutUnsigned(address, 16);
        // The table dates from install time, so an address in a library loaded later is written
        // without a module name.
        for (std::size_t m = 0; m < g_state.ModuleCount; ++m)
        {
            const Module& module = g_state.Modules[m];
            if (address >= module.Begin && address < module.End)
            {
                Put(" ");
                Put(module.Name);
                Put("+");
                // With Base 0x7f0000000000, the address 0x7f0000001234 ends in "+0x1234". Base is
                // used rather than Begin, since the first segment need not start at the load
                // address.
                PutUnsigned(address - module.Base, 16);
                break;
            }
        }
        Put("\n");
    }
}

// The safe part first, so that a report exists even when naming the frames fails.
void WriteReport(const char* kind, std::string_view reason)
{
    // The rename below leaves the descriptor on the same file, so the writes that follow land in
    // the report under its final name.
    if (g_state.Fd < 0)
        return;
    ::rename(g_state.WritingPath, g_state.ReportPath);
    Put(std::string_view(g_state.Header, g_state.HeaderLength));
    Put("kind: ");
    Put(kind);
    Put("\nreason: ");
    Put(reason);
    Put("\ncrashed_at: ");
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    PutUnsigned(static_cast<std::uint64_t>(now.tv_sec), 10);
    Put("\n");
    // Still before anything that allocates; the fsync after the raw frames puts this much on disk
    // before symbol names are tried.
    Engine::CrashContext::WriteTo(g_state.Fd);
    PutFrames();
    ::fsync(g_state.Fd);
    // Naming frames reads debug information and allocates: a crash inside the allocator could hang
    // it, so the alarm ends the process then and the report stays as written so far.
    ::alarm(CT_SYMBOLIZE_SECONDS);
    Put("== stack\n");
    const std::string stack = boost::stacktrace::to_string(boost::stacktrace::stacktrace(2, CT_MAX_FRAMES));
    Put(stack);
    Put("== end\n");
    ::fsync(g_state.Fd);
    ::alarm(0);
    ::close(g_state.Fd);
    // Tells Uninstall that there is no unused file left to delete.
    g_state.Fd = -1;
}

void RaiseAgain(int signal)
{
    // The default action must be back before the raise, or the signal would enter OnSignal again.
    // Inside OnSignal the signal is blocked, so the raised one stays pending and ends the process
    // once the handler returns.
    struct sigaction dfl
    {
    };
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signal, &dfl, nullptr);
    ::raise(signal);
}

void OnSignal(int signal, siginfo_t*, void*)
{
    if (!g_reporting.exchange(true))
        WriteReport("signal", SignalName(signal));
    RaiseAgain(signal);
}

// Runs as an ordinary function, not in a signal handler, so it may use strings and allocate. The
// reason becomes "type: what()" for a std::exception and the type name alone for anything else.
void OnTerminate()
{
    std::string reason = "terminate called without an active exception";
    if (const std::exception_ptr current = std::current_exception())
    {
        const std::type_info* type = abi::__cxa_current_exception_type();
        int status = 0;
        char* demangled =
            type != nullptr ? abi::__cxa_demangle(type->name(), nullptr, nullptr, &status) : nullptr;
        // Copied into a string so that the malloc'd buffer from __cxa_demangle can be freed at
        // once; freeing null does nothing.
        const std::string typeName =
            demangled != nullptr ? demangled : (type != nullptr ? type->name() : "?");
        std::free(demangled);
        try
        {
            // Rethrowing is how the exception's what() is reached from an exception_ptr.
            std::rethrow_exception(current);
        }
        catch (const std::exception& e)
        {
            reason = typeName + ": " + e.what();
        }
        catch (...)
        {
            reason = typeName;
        }
    }
    // A line break in what() would split the "reason" line, so control characters become spaces.
    for (char& c : reason)
    {
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    }
    if (!g_reporting.exchange(true))
        WriteReport("exception", reason);
    // Puts SIGABRT back to its default first, so OnSignal does not run for the same crash.
    RaiseAgain(SIGABRT);
    // Reached only if the raise returns, since a terminate handler must not return.
    std::_Exit(134);
}

bool CopyPath(char* out, const std::filesystem::path& path)
{
    const std::string text = path.string();
    // The extra byte is the terminator, so the longest path that fits has 4095 bytes.
    if (text.size() + 1 > CT_PATH_BYTES)
        return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}
} // namespace

bool CrashHandler::TryInstall(const std::filesystem::path& folder, std::string& error)
{
    // A second call changes nothing, even with another folder; call Uninstall first to move the
    // reports.
    if (g_state.Installed)
        return true;
    std::error_code ec;
    // The error code is not looked at here: if the folder is missing, the open below fails and
    // reports it.
    std::filesystem::create_directories(folder, ec);
    const std::string pid = std::to_string(::getpid());
    const std::string id = Engine::Guid::NewGuid();
    const auto writing = folder / CrashReportFolder::WritingFileName(::getpid());
    // The time in the name is that of the install; the moment of the crash is in the "crashed_at"
    // line.
    const auto report = folder / CrashReportFolder::ReportFileName(std::time(nullptr), ::getpid());
    if (!CopyPath(g_state.WritingPath, writing) || !CopyPath(g_state.ReportPath, report))
    {
        error = "the crash report folder's path is too long";
        return false;
    }
    // O_CLOEXEC keeps programs the game starts from inheriting the descriptor, and mode 0600 lets
    // only the owner read the report.
    g_state.Fd = ::open(g_state.WritingPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (g_state.Fd < 0)
    {
        error = "cannot write crash reports in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    const std::string header = std::string(CrashReportFolder::CT_FORMAT_LINE) + "\nreport_id: " + id +
                               "\nversion: " + Engine::AppVersion::Text() + "\npid: " + pid + "\n";
    g_state.HeaderLength = std::min(header.size(), sizeof(g_state.Header));
    std::memcpy(g_state.Header, header.data(), g_state.HeaderLength);
    // Starts the table afresh, so that installing again does not append to the old one.
    g_state.ModuleCount = 0;
    ::dl_iterate_phdr(&CollectModule, nullptr);
    // The unwinder loads on first use, which allocates: do it now rather than inside a handler.
    boost::stacktrace::frame::native_frame_ptr_t warm[4];
    (void)boost::stacktrace::safe_dump_to(warm, sizeof(warm));

    // A stack overflow leaves no stack for the handler.
    g_state.AltStack.ss_sp = g_altStack;
    // An alternate stack belongs to one thread: this serves the thread that calls TryInstall.
    g_state.AltStack.ss_size = sizeof(g_altStack);
    g_state.AltStack.ss_flags = 0;
    ::sigaltstack(&g_state.AltStack, &g_state.PreviousAltStack);
    struct sigaction action
    {
    };
    action.sa_sigaction = &OnSignal;
    // SA_ONSTACK makes the handler use the alternate stack, and SA_SIGINFO selects the
    // three-argument form.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // Handlers go in only now that the descriptor, header and module table are ready for them.
    for (std::size_t i = 0; i < std::size(CT_SIGNALS); ++i)
        ::sigaction(CT_SIGNALS[i], &action, &g_state.Previous[i]);
    g_state.PreviousTerminate = std::set_terminate(&OnTerminate);
    g_reporting.store(false);
    g_state.Installed = true;
    return true;
}

void CrashHandler::Uninstall()
{
    if (!g_state.Installed)
        return;
    // The handlers are taken out before the descriptor is closed, so that none runs without its
    // file.
    for (std::size_t i = 0; i < std::size(CT_SIGNALS); ++i)
        ::sigaction(CT_SIGNALS[i], &g_state.Previous[i], nullptr);
    std::set_terminate(g_state.PreviousTerminate);
    // The thread's own alternate stack comes back: whoever made it (the sanitizers do, per thread)
    // frees it when the thread ends, and must not find ours there.
    ::sigaltstack(&g_state.PreviousAltStack, nullptr);
    if (g_state.Fd >= 0)
    {
        ::close(g_state.Fd);
        g_state.Fd = -1;
        ::unlink(g_state.WritingPath);
    }
    g_state.Installed = false;
}

bool CrashHandler::IsInstalled()
{
    return g_state.Installed;
}

} // namespace Engine::Platform
