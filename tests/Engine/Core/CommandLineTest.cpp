/*
 * Builds one small parser with a flag, a value, an optional value and positional words, and runs
 * many argument lists through it. The handlers write what they receive into a Seen record, which
 * is then compared with the expected row. A handler that can refuse its text returns a message,
 * which Parse reports as the fault; an empty string means the text was accepted.
 */
#include "Engine/Core/CommandLine.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Engine::CommandLine;

namespace
{
// What one parse saw.
struct Seen
{
    bool Quiet = false;
    std::string Port;
    std::string Bot = "none";
    std::vector<std::string> Words;
};

// The handlers capture the record by reference, so it must outlive the returned parser.
CommandLine Make(Seen& seen)
{
    CommandLine cli("usage: tool [options] WORD...");
    cli.Flag("--quiet", "say less", [&seen] { seen.Quiet = true; });
    cli.Value("--port", "P", "the port",
              [&seen](const std::string& v) -> std::string
              {
                  // Empty text needs its own check: it holds no character that is not a digit, so
                  // the search alone would let "--port=" pass.
                  if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos)
                      return "--port must be a number";
                  seen.Port = v;
                  return "";
              });
    // The first function decides whether the next argument belongs to the option. In "--bot go" it
    // rejects "go", which is then read as a word, and the handler receives empty text.
    cli.OptionalValue(
        "--bot", "greedy|random", "let a bot play",
        [](const std::string& v) { return v == "greedy" || v == "random"; },
        [&seen](const std::string& v)
        {
            // Empty text means that the option stood alone, and greedy is the choice for that
            // case.
            seen.Bot = v.empty() ? "greedy" : v;
            return std::string();
        });
    cli.Positional(
        [&seen](const std::string& v)
        {
            seen.Words.push_back(v);
            return std::string();
        });
    return cli;
}
} // namespace

TEST(CommandLineTest, ParsesFlagsValuesOptionalValuesAndWordsOrReportsTheFirstFault)
{
    // Some rows fix less obvious rules: a flag given a value is unknown as a whole, and "-5" and
    // "-" count as words, so negative numbers can be passed.
    const struct
    {
        std::vector<std::string> Args;
        std::string Error; // "" when the parse succeeds
        bool Quiet;
        std::string Port, Bot;
        std::vector<std::string> Words;
    } cases[] = {
        {{}, "", false, "", "none", {}},
        {{"--quiet", "--port", "80"}, "", true, "80", "none", {}},
        {{"--port=8080"}, "", false, "8080", "none", {}},
        {{"--bot"}, "", false, "", "greedy", {}},
        {{"--bot", "random", "go"}, "", false, "", "random", {"go"}},
        {{"--bot", "go"}, "", false, "", "greedy", {"go"}},
        {{"--bot=random"}, "", false, "", "random", {}},
        {{"--port"}, "--port needs a value", false, "", "none", {}},
        {{"--port", "x"}, "--port must be a number", false, "", "none", {}},
        {{"--port="}, "--port must be a number", false, "", "none", {}},
        {{"--quiet=yes"}, "unknown option --quiet=yes", false, "", "none", {}},
        {{"--frobnicate"}, "unknown option --frobnicate", false, "", "none", {}},
        {{"-5", "-"}, "", false, "", "none", {"-5", "-"}},
        // The parse stops at the first fault: later arguments are not read.
        {{"--bogus", "--quiet"}, "unknown option --bogus", false, "", "none", {}},
    };
    for (const auto& c : cases)
    {
        std::string joined;
        for (const auto& a : c.Args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        // A new record and parser for each row, so nothing seen in one row reaches the next.
        Seen seen;
        CommandLine cli = Make(seen);
        std::string error;
        EXPECT_EQ(cli.Parse(c.Args, error), c.Error.empty());
        EXPECT_EQ(error, c.Error);
        EXPECT_FALSE(cli.HelpRequested());
        // Rows with a fault fix only the message; what the handlers saw is compared for successful
        // parses alone.
        if (c.Error.empty())
        {
            EXPECT_EQ(seen.Quiet, c.Quiet);
            EXPECT_EQ(seen.Port, c.Port);
            EXPECT_EQ(seen.Bot, c.Bot);
            EXPECT_EQ(seen.Words, c.Words);
        }
    }
}

TEST(CommandLineTest, HelpStopsTheParseAndTheUsageListsEveryOption)
{
    for (const std::string help : {"--help", "-h"})
    {
        Seen seen;
        CommandLine cli = Make(seen);
        std::string error;
        // The second argument would be a fault if it were read, so success shows that the parse
        // ended at the help option.
        EXPECT_TRUE(cli.Parse({help, "--frobnicate"}, error)) << error;
        EXPECT_TRUE(cli.HelpRequested());
    }
    Seen seen;
    CommandLine cli = Make(seen);
    cli.Epilog("exit status: 0 fine\n");
    const std::string usage = cli.Usage();
    // Searching backwards from position 0 can match only there, which makes this a test of how the
    // text starts.
    EXPECT_EQ(usage.rfind("usage: tool [options] WORD...\n", 0), 0u) << usage;
    // The spacing is part of the check: descriptions start after 27 characters. The help line
    // appears although Make never declares that option.
    for (const char* line :
         {"  --quiet                  say less\n", "  --port P                 the port\n",
          "  --bot [greedy|random]    let a bot play\n", "  --help                   this text\n"})
        EXPECT_NE(usage.find(line), std::string::npos) << line << "\n" << usage;
    // The epilog is 20 characters long with its newline and must be the last thing printed.
    EXPECT_EQ(usage.substr(usage.size() - 20), "exit status: 0 fine\n");
}

TEST(CommandLineTest, WithoutAPositionalHandlerAWordIsAnUnknownOption)
{
    // With no positional handler, a plain word gets the same message as an unknown dash option.
    CommandLine cli("usage: tool");
    std::string error;
    EXPECT_FALSE(cli.Parse({"word"}, error));
    EXPECT_EQ(error, "unknown option word");
    EXPECT_FALSE(cli.Parse({"-x"}, error));
    EXPECT_EQ(error, "unknown option -x");
}
