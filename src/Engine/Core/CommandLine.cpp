/*
 * Holds the declared options in order and uses that list both to parse arguments and to print the
 * help. Flag, Value and OptionalValue each add an entry with the callbacks its kind needs, and
 * Parse finds the entry by name and runs them as it goes. Handlers therefore take effect in
 * argument order, and those that ran before a bad argument are not undone.
 */
#include "Engine/Core/CommandLine.hpp"

namespace Engine
{

CommandLine::CommandLine(std::string synopsis, std::size_t helpColumn)
    : m_synopsis(std::move(synopsis)), m_helpColumn(helpColumn)
{
}

void CommandLine::Flag(std::string name, std::string help, std::function<void()> onSeen)
{
    m_options.push_back({std::move(name), {}, std::move(help), Kind::Flag, std::move(onSeen), {}, {}});
}

void CommandLine::Value(std::string name, std::string placeholder, std::string help, ValueHandler onValue)
{
    m_options.push_back(
        {std::move(name), std::move(placeholder), std::move(help), Kind::Value, {}, std::move(onValue), {}});
}

void CommandLine::OptionalValue(std::string name, std::string placeholder, std::string help,
                                std::function<bool(const std::string&)> accepts, ValueHandler onValue)
{
    m_options.push_back({std::move(name),
                         std::move(placeholder),
                         std::move(help),
                         Kind::OptionalValue,
                         {},
                         std::move(onValue),
                         std::move(accepts)});
}

void CommandLine::Positional(ValueHandler onArgument)
{
    m_positional = std::move(onArgument);
}

const CommandLine::Option* CommandLine::Find(const std::string& name) const
{
    // The first match wins, so a name declared twice keeps its first handler. The pointer refers
    // into m_options and is valid only until another option is added.
    for (const Option& option : m_options)
        if (option.Name == name)
            return &option;
    return nullptr;
}

bool CommandLine::Parse(int argc, const char* const* argv, std::string& error)
{
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return Parse(args, error);
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error)
{
    m_help = false;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
        {
            // Help counts as success: handlers for earlier arguments have run, and later arguments
            // are not looked at.
            m_help = true;
            return true;
        }
        // Only "--name" is an option: "-5" and "-" are words (a negative amount, standard input).
        if (!arg.starts_with("--"))
        {
            if (!m_positional)
            {
                error = "unknown option " + arg;
                return false;
            }
            error = m_positional(arg);
            if (!error.empty())
                return false;
            continue;
        }
        // "--name=value" is "--name value".
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
        // Splits at the first '=' only, so "--set=a=b" has the name "--set" and the value "a=b".
        const std::string name = equals == std::string::npos ? arg : arg.substr(0, equals);
        const Option* option = Find(name);
        // A flag takes no value, so "--quiet=1" is refused like an undeclared name.
        if (option == nullptr || (option->Type == Kind::Flag && equals != std::string::npos))
        {
            error = "unknown option " + arg;
            return false;
        }
        switch (option->Type)
        {
        case Kind::Flag:
            // A flag handler reports nothing and error is left as it was, so callers pass error in
            // empty; the check after the switch reads any text as a failure.
            option->OnSeen();
            break;
        case Kind::Value:
            // The inline form may carry an empty value, as in "--port=". In the separate form the
            // next argument is taken whatever it looks like, even if it begins with "--", and ++i
            // keeps the loop from parsing it again.
            if (equals != std::string::npos)
                error = option->OnValue(arg.substr(equals + 1));
            else if (i + 1 >= args.size())
                error = name + " needs a value";
            else
                error = option->OnValue(args[++i]);
            break;
        case Kind::OptionalValue:
            // The next argument is offered to Accepts and consumed only if taken; a refused one
            // stays in place and is parsed as an argument of its own.
            if (equals != std::string::npos)
                error = option->OnValue(arg.substr(equals + 1));
            else if (i + 1 < args.size() && option->Accepts(args[i + 1]))
                error = option->OnValue(args[++i]);
            else
                error = option->OnValue("");
            break;
        }
        if (!error.empty())
            return false;
    }
    return true;
}

std::string CommandLine::Usage() const
{
    std::string text = m_synopsis + "\n";
    auto line = [&](std::string left, const std::string& help)
    {
        left = "  " + left;
        // Keeps at least two spaces before the help. With column 27, a left part of 25 characters
        // is padded to 27, while one of 26 just gets two spaces and its help starts a little
        // further right.
        left += left.size() + 1 < m_helpColumn ? std::string(m_helpColumn - left.size(), ' ') : "  ";
        text += left + help + "\n";
    };
    for (const Option& option : m_options)
    {
        if (option.Type == Kind::Value)
            line(option.Name + " " + option.Placeholder, option.Help);
        else if (option.Type == Kind::OptionalValue)
            line(option.Name + " [" + option.Placeholder + "]", option.Help);
        else
            line(option.Name, option.Help);
    }
    // Added by hand because Parse answers --help itself, without an entry in m_options.
    line("--help", "this text");
    return text + m_epilog;
}

} // namespace Engine
