#pragma once

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine
{

// The command line of every Tumble program: options declared once with their help, parsed the same
// way everywhere ("--name VALUE" or "--name=VALUE"), "--help"/"-h" answered from the declarations.
// A handler checks its value and answers the error line ("" when the value is good); the program
// keeps its own checks and messages.
//
//   CommandLine cli("usage: tool [options]");
//   cli.Flag("--quiet", "say less", [&] { quiet = true; });
//   cli.Value("--port", "P", "the port", [&](const std::string& v) { return TryPort(v) ? "" : "--port must be
//   ..."; }); if (!cli.Parse(args, error)) ...; if (cli.HelpRequested()) print cli.Usage();
class CommandLine
{
public:
    using ValueHandler = std::function<std::string(const std::string& value)>;

    explicit CommandLine(std::string synopsis, std::size_t helpColumn = 27);

    void Flag(std::string name, std::string help, std::function<void()> onSeen);
    void Value(std::string name, std::string placeholder, std::string help, ValueHandler onValue);
    // An option whose value may be left out: the next argument is its value only when `accepts`
    // takes it; otherwise the handler gets "".
    void OptionalValue(std::string name, std::string placeholder, std::string help,
                       std::function<bool(const std::string&)> accepts, ValueHandler onValue);
    // Arguments that do not begin with "--" (without a handler they are errors).
    void Positional(ValueHandler onArgument);
    // Text printed after the options in the usage.
    void Epilog(std::string text) { m_epilog = std::move(text); }

    // Stops at the first bad argument with its one-line error; stops at --help or -h too.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    bool Parse(int argc, const char* const* argv, std::string& error);
    bool HelpRequested() const { return m_help; }

    // The whole of `text` as a number: integers in full, floating point finite (what the programs'
    // numeric options accept).
    template <typename T> [[nodiscard]] static bool TryParseNumber(std::string_view text, T& out)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            const std::string copy(text);
            char* end = nullptr;
            out = static_cast<T>(std::strtod(copy.c_str(), &end));
            return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
        }
        else
        {
            const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
            return result.ec == std::errc() && result.ptr == text.data() + text.size();
        }
    }
    std::string Usage() const;

private:
    enum class Kind
    {
        Flag,
        Value,
        OptionalValue,
    };
    struct Option
    {
        std::string Name, Placeholder, Help;
        Kind Type;
        std::function<void()> OnSeen;
        ValueHandler OnValue;
        std::function<bool(const std::string&)> Accepts;
    };
    const Option* Find(const std::string& name) const;

    std::string m_synopsis;
    std::size_t m_helpColumn;
    std::vector<Option> m_options;
    ValueHandler m_positional;
    std::string m_epilog;
    bool m_help = false;
};

} // namespace Engine
