/*
 * Exercises the platform helpers against the real environment, file system and SDL, without
 * opening a window. Openers are replaced by small shell scripts that write down their arguments,
 * so the tests see just what a started program would receive. Locale and folder tests rewrite
 * environment variables and install system sources, and the assets test installs a reader. All of
 * this is state of the whole process, so it is put back at the end of a test, and a new test that
 * changes it must do the same.
 */
#include "Engine/Core/Assets.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Platform/Browser.hpp"
#include "Engine/Platform/Clipboard.hpp"
#include "Engine/Platform/DataFolder.hpp"
#include "Engine/Platform/Haptics.hpp"
#include "Engine/Platform/Mail.hpp"
#include "Engine/Platform/NativeLocale.hpp"
#include "Engine/Platform/ScreenSaver.hpp"
#include "Engine/Platform/SdlSystem.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <thread>

using namespace Engine;
using namespace Engine::Platform;

namespace
{

// Polls because the opener runs as a process of its own and may write after OpenUrl has returned.
// The scripts append END last, so text containing it holds all the arguments. After 300 tries 10
// ms apart, about three seconds, it gives an empty string, which fails the caller's comparison.
std::string ReadWhenThere(const std::filesystem::path& path)
{
    for (int i = 0; i < 300; ++i)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("END") != std::string::npos)
            return text.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return {};
}

} // namespace

TEST(NativeLocaleTest, SplitsPosixLocaleNames)
{
    struct Case
    {
        const char* Name;
        // No value means that the name yields no such part, which differs from an empty text.
        std::optional<std::string> Language, Country;
    };
    // The encoding after the dot and the modifier after the @ are dropped, and a hyphen separates
    // like an underscore. "C" and "POSIX" name no language, with or without an encoding. A
    // one-letter language is refused, and "Hant" is a script, not a country, so "zh_Hant" keeps
    // its language alone.
    const Case cases[] = {
        {"fr_CA.UTF-8", "fr", "CA"},
        {"de_DE@euro", "de", "DE"},
        {"pt-BR", "pt", "BR"},
        {"ja", "ja", std::nullopt},
        {"en_US", "en", "US"},
        {"C", std::nullopt, std::nullopt},
        {"POSIX", std::nullopt, std::nullopt},
        {"C.UTF-8", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"x_", std::nullopt, std::nullopt},
        {"sr_RS@latin", "sr", "RS"},
        {"zh_Hant", "zh", std::nullopt},
    };
    for (const Case& c : cases)
    {
        // Fresh for each case, so a value left from the row before cannot pass for a result.
        std::optional<std::string> language, country;
        NativeLocale::Parse(c.Name, language, country);
        EXPECT_EQ(language, c.Language) << c.Name;
        EXPECT_EQ(country, c.Country) << c.Name;
    }
}

TEST(NativeLocaleTest, ReadsTheEnvironmentInTheCLibrarysOrder)
{
    const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    // The values are copied because setenv may invalidate what getenv returned. After the first
    // change the saved pointers serve just to tell a variable that was unset from one that was
    // empty.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                                 saved[2] ? saved[2] : ""};
    setenv("LANG", "it_IT.UTF-8", 1);
    // An empty variable counts as unset: LC_MESSAGES is passed over and LANG answers with it_IT.
    setenv("LC_MESSAGES", "", 1);
    unsetenv("LC_ALL");
    EXPECT_EQ(NativeLocale::GetDeviceLanguageCode(), "it");
    EXPECT_EQ(NativeLocale::GetDeviceCountryCode(), "IT");
    // LC_ALL now goes before LANG, which still says it_IT.
    setenv("LC_ALL", "es_MX", 1);
    EXPECT_EQ(NativeLocale::GetLanguageCode(), "es");
    EXPECT_EQ(NativeLocale::GetCountryCode(), "MX");
    // "C" ends the search with no language; it does not fall through to the it_IT still in LANG.
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(NativeLocale::GetDeviceLanguageCode(), std::nullopt) << "the caller falls back to en/US";
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i)
        saved[i] ? (void)setenv(names[i], keep[i].c_str(), 1) : (void)unsetenv(names[i]);
}

TEST(BrowserTest, HandsTheAddressToTheOpenerAsOneArgumentWithoutAShell)
{
    const auto dir = std::filesystem::temp_directory_path() / "tumble-browser-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "opener.sh";
    const auto out = dir / "args.txt";
    {
        // The inner scope closes the script before it is run: Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream s(script);
        // The script prints each argument in brackets on its own line, so an address split at its
        // space would show up as two lines.
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << out.string()
          << "'\necho END >> '" << out.string() << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    const std::string previous = Browser::Opener();
    Browser::SetOpener(script.string());

    // A shell would split this at the space, run the part in $( ) and end the command at the
    // semicolon. The expected output is one bracketed line with the text unchanged, and no file
    // "pwned" in the current folder.
    const std::string url = "https://example.org/a b?x=1&y=$(touch pwned);rm";
    ASSERT_TRUE(Browser::OpenUrl(url));
    EXPECT_EQ(ReadWhenThere(out), "[" + url + "]\nEND\n");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));

    // Without this, ReadWhenThere would find the END of the previous run and return the old text
    // at once.
    std::filesystem::remove(out);
    // Mail reaches the same opener, although OpenUrl itself refuses a mailto address further down.
    // The line feed in the body arrives as %0D%0A, the line break mail addresses use.
    ASSERT_TRUE(Mail::Compose("help@example.org", "Hi & bye", "line 1\nline 2"));
    EXPECT_EQ(ReadWhenThere(out),
              "[mailto:help@example.org?subject=Hi%20%26%20bye&body=line%201%0D%0Aline%202]\nEND\n");

    // Capturing starts after the successful calls, so the count below covers the refused
    // addresses.
    Log::Capture capture;
    std::filesystem::remove(out);
    // Other schemes, an option in place of an address, a web address without a host, one with a
    // line break in it, and nothing at all.
    const char* refused[] = {"file:///etc/passwd",
                             "javascript:alert(1)",
                             "https://example.org/\nsecond",
                             "--help",
                             "mailto:help@example.org",
                             "https://",
                             "https:///etc/passwd",
                             "ftp://example.org",
                             "tumble://level/3",
                             ""};
    for (const char* url : refused)
        EXPECT_FALSE(Browser::OpenUrl(url)) << url;
    // One warning per refused address: ten entries, ten warnings.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "refusing"), std::size(refused));
    EXPECT_FALSE(capture.Contains("\nsecond")) << "a log line stays one line";
    EXPECT_FALSE(Mail::Compose("help@example.org,evil@example.org", "s", "b"));
    EXPECT_TRUE(capture.Contains("refusing to write to \"help@example.org,evil@example.org\""));
    // The file was removed before the refusals. The pause gives an opener started by mistake time
    // to write it before the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing was started";

    // An opener that cannot be started must be reported as false to the caller.
    Browser::SetOpener("/no/such/opener");
    EXPECT_FALSE(Browser::OpenUrl("https://example.org"));
    Browser::SetOpener(previous);
    std::filesystem::remove_all(dir);
}

TEST(BrowserTest, EscapesForUris)
{
    // Letters, digits and the four marks - _ . ~ pass unchanged.
    EXPECT_EQ(Browser::EscapeUri("a-Z_0.~"), "a-Z_0.~");
    // Escaping works on UTF-8 bytes, not characters: é is the two bytes C3 A9 and becomes %C3%A9.
    // The slash is escaped too, so the result fits into one part of an address.
    EXPECT_EQ(Browser::EscapeUri("é /?&="), "%C3%A9%20%2F%3F%26%3D");
    EXPECT_EQ(Browser::EscapeUri("#%+名\n"), "%23%25%2B%E5%90%8D%0A");
    EXPECT_EQ(Browser::EscapeUri(""), "");
}

TEST(BrowserTest, AllowsOnlyWebPagesWithAHost)
{
    struct Case
    {
        const char* Url;
        bool Allowed;
    };
    // The scheme is compared without regard to case. Three slashes in a row leave the host empty,
    // and a leading space or a tab inside refuses the whole address instead of being trimmed away.
    const Case cases[] = {
        {"https://tumble.example/terms", true}, {"HTTP://tumble.example", true},
        {"http://127.0.0.1:8080/x", true},      {"https://", false},
        {"https:///etc/passwd", false},         {"mailto:a@b.c", false},
        {"file:///etc/passwd", false},          {"data:text/html,x", false},
        {" https://tumble.example", false},     {"https://a.example/\tb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Browser::IsAllowedUrl(c.Url), c.Allowed) << c.Url;
}

// Each part of a draft is escaped on its own, so nothing typed or configured can add a recipient, a
// header or a second query part.
TEST(MailTest, EachPartOfTheDraftIsEscapedForTheUri)
{
    struct Case
    {
        const char* Name;
        const char* To;
        const char* Subject;
        const char* Body;
        const char* Uri;
    };
    // In the body a lone LF, a CRLF pair and a lone CR each become one %0D%0A, so the three breaks
    // in the sample give three. In the subject a break becomes a single space, the CRLF pair
    // included: "a\r\nb\nc" turns into "a b c". Empty subject and body still appear as empty query
    // parts.
    const Case cases[] = {
        {"plain", "help@tumble.example", "Help", "Hi", "mailto:help@tumble.example?subject=Help&body=Hi"},
        {"spaces, & ? # and = in the subject", "help@tumble.example", "Q&A? #1 = a b", "x",
         "mailto:help@tumble.example?subject=Q%26A%3F%20%231%20%3D%20a%20b&body=x"},
        {"a body that tries to add a header", "help@tumble.example", "s", "hi&cc=evil@example.org",
         "mailto:help@tumble.example?subject=s&body=hi%26cc%3Devil%40example.org"},
        {"non-ASCII", "help@tumble.example", "Zoé 名前", "ü",
         "mailto:help@tumble.example?subject=Zo%C3%A9%20%E5%90%8D%E5%89%8D&body=%C3%BC"},
        {"line breaks: CRLF in the body, none in the subject", "help@tumble.example", "a\r\nb\nc",
         "[1.0][id]\n[build]\r\n[x]\r",
         "mailto:help@tumble.example?subject=a%20b%20c"
         "&body=%5B1.0%5D%5Bid%5D%0D%0A%5Bbuild%5D%0D%0A%5Bx%5D%0D%0A"},
        {"a recipient with reserved characters keeps its @ only", "a+b?c#d@tumble.example", "", "",
         "mailto:a%2Bb%3Fc%23d@tumble.example?subject=&body="},
    };
    for (const Case& c : cases)
    {
        std::string uri;
        ASSERT_TRUE(Mail::TryBuildUri(c.To, c.Subject, c.Body, uri)) << c.Name;
        EXPECT_EQ(uri, c.Uri) << c.Name;
    }

    // A recipient needs exactly one @ with text on both sides, and no space, comma or line break,
    // which could bring in a second address or a header.
    const char* badRecipients[] = {"",      "help",    "@tumble.example", "help@",
                                   "a@b@c", "a b@c.d", "a@b.c,d@e.f",     "a@b.c\nBcc: d@e.f"};
    for (const char* to : badRecipients)
    {
        // The preset text proves that a failure leaves the caller's string alone; the reason comes
        // through the optional last argument.
        std::string uri = "unchanged", why;
        EXPECT_FALSE(Mail::TryBuildUri(to, "s", "b", uri, &why)) << to;
        EXPECT_EQ(uri, "unchanged");
        EXPECT_FALSE(why.empty());
    }
}

TEST(ClipboardTest, CopyThenPasteWorksWithoutAWindow)
{
    Clipboard::SetText("player-1234");
    EXPECT_EQ(Clipboard::GetText(), "player-1234");
    // Setting an empty text clears the earlier one.
    Clipboard::SetText("");
    EXPECT_EQ(Clipboard::GetText(), "");
}

TEST(HapticsTest, PatternsAreLoggedByNameUnlessSwitchedOff)
{
    Log::Capture capture;
    // The switch is shared by the process, so it is set here instead of relying on its state.
    Haptics::SetEnabled(true);
    Haptics::Play(HapticPattern::Selection);
    Haptics::Play(HapticPattern::HeavyImpact);
    Haptics::StartContinuous(0.5f, 0.2f, 1.0f);
    EXPECT_TRUE(Haptics::IsContinuousPlaying());
    Haptics::StopContinuous();
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    EXPECT_TRUE(capture.Contains("[Haptic Manager] play Selection"));
    EXPECT_TRUE(capture.Contains("[Haptic Manager] play HeavyImpact"));
    Haptics::SetEnabled(false);
    // Drops the entries made while haptics were on, so the size checked below counts those made
    // while off.
    capture.Clear();
    Haptics::Play(HapticPattern::Success);
    // While switched off, starting a continuous effect neither logs nor counts as playing, so no
    // later stop is needed.
    Haptics::StartContinuous(1, 1, 1);
    EXPECT_EQ(capture.Entries().size(), 0u);
    EXPECT_FALSE(Haptics::IsContinuousPlaying());
    Haptics::SetEnabled(true);
}

TEST(ScreenSaverTest, RemembersTheWishWithoutVideo)
{
    ScreenSaver::SetKeepAwake(true);
    EXPECT_TRUE(ScreenSaver::IsKeptAwake());
    ScreenSaver::SetKeepAwake(false);
    EXPECT_FALSE(ScreenSaver::IsKeptAwake());
}

// With no opener of its own the address goes to the system through SDL, which on Linux hands it to
// the xdg-open found on the PATH: here a script of the test's.
TEST(BrowserTest, WithoutAnOpenerTheSystemOpensTheAddress)
{
    const auto dir = std::filesystem::temp_directory_path() / "tumble-browser-sdl-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto out = dir / "args.txt";
    {
        // The script carries the name SDL looks for, so it is found in place of the desktop's own
        // program.
        std::ofstream s(dir / "xdg-open");
        s << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '" << out.string()
          << "'\necho END >> '" << out.string() << "'\n";
    }
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test's folder goes in front because the first match on the PATH wins.
    setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
    const std::string previous = Browser::Opener();
    // An empty opener selects the way through SDL.
    Browser::SetOpener("");

    const std::string url = "https://example.org/level?id=7&from=tumble";
    EXPECT_TRUE(Browser::OpenUrl(url));
    EXPECT_EQ(ReadWhenThere(out), "[" + url + "]\nEND\n");
    std::filesystem::remove(out);
    EXPECT_FALSE(Browser::OpenUrl("file:///etc/passwd")) << "the system path keeps the same check";

    Browser::SetOpener(previous);
    setenv("PATH", path.c_str(), 1);
    std::filesystem::remove_all(dir);
}

// Where the environment names no locale (as on a phone), SDL's preferred locales answer; the
// environment, when it names one, still comes first.
TEST(NativeLocaleTest, TheSystemsPreferredLocaleAnswersWhenTheEnvironmentNamesNone)
{
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    // An optional keeps "unset" apart from "set to nothing", and the string is a copy that
    // survives the changes below.
    std::optional<std::string> saved[4];
    for (int i = 0; i < 4; ++i)
        if (const char* v = std::getenv(names[i]))
            saved[i] = v;
    // All four are removed, as any one left over could answer before the source under test.
    for (const char* n : names)
        unsetenv(n);
    NativeLocale::SetSystemSource(&SdlSystem::PreferredLocale);
    // SDL reads LANGUAGE on Linux, which the C library's order does not.
    setenv("LANGUAGE", "pt_BR", 1);
    EXPECT_EQ(SdlSystem::PreferredLocale(), "pt_BR");
    EXPECT_EQ(NativeLocale::GetDeviceLanguageCode(), "pt");
    EXPECT_EQ(NativeLocale::GetDeviceCountryCode(), "BR");
    // LANGUAGE still says pt_BR, so the answer "de" shows that the environment is asked before
    // SDL.
    setenv("LANG", "de_AT.UTF-8", 1);
    EXPECT_EQ(NativeLocale::GetDeviceLanguageCode(), "de");
    EXPECT_EQ(NativeLocale::GetDeviceCountryCode(), "AT");
    unsetenv("LANG");
    unsetenv("LANGUAGE");
    EXPECT_EQ(NativeLocale::GetDeviceLanguageCode(), std::nullopt)
        << "nothing anywhere: the caller falls back";

    // The sources outlive the test, so they are taken out again; a later test would otherwise get
    // SDL's answer where it expects none.
    NativeLocale::SetSystemSource({});
    DataFolder::SetSystemSource({});
    for (int i = 0; i < 4; ++i)
        saved[i] ? (void)setenv(names[i], saved[i]->c_str(), 1) : (void)unsetenv(names[i]);
}

// The app's folder from SDL follows XDG on Linux; the system's folder serves as the data folder when
// neither XDG nor a home is there.
TEST(DataFolderTest, TheSystemsPreferencePathServesWhereNoHomeIs)
{
    const char* names[] = {"XDG_DATA_HOME", "HOME"};
    std::optional<std::string> saved[2];
    for (int i = 0; i < 2; ++i)
        if (const char* v = std::getenv(names[i]))
            saved[i] = v;
    const auto dir = std::filesystem::temp_directory_path() / "tumble-prefpath-test";
    std::filesystem::remove_all(dir);
    // An override set earlier would decide the folder before the environment is looked at.
    DataFolder::ClearOverride();
    setenv("XDG_DATA_HOME", dir.string().c_str(), 1);
    // The empty last part adds a trailing separator, which SDL's folder ends with; path comparison
    // tells "tumble" and "tumble/" apart.
    EXPECT_EQ(SdlSystem::PreferencePath(), dir / "tumble" / "");
    // The source a phone build installs stands in here for SDL's folder, which on Linux needs a home.

    DataFolder::SetSystemSource([&] { return dir / "from-system"; });
    EXPECT_EQ(DataFolder::Resolve(), dir / "tumble") << "XDG comes first on Linux";
    // Both go, since either one would give a folder before the system source is asked.
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(DataFolder::Resolve(), dir / "from-system");

    // The source refers to the local dir, so it has to be removed before the test returns.
    DataFolder::SetSystemSource({});
    for (int i = 0; i < 2; ++i)
        saved[i] ? (void)setenv(names[i], saved[i]->c_str(), 1) : (void)unsetenv(names[i]);
    std::filesystem::remove_all(dir);
}

// Assets through SDL_RWops give the same bytes as the C++ library, binary and past one read's chunk;
// what cannot be read gives nothing.
TEST(SdlSystemTest, ReadsWholeFilesThroughSdlAndServesAsTheAssetReader)
{
    const auto dir = std::filesystem::temp_directory_path() / "tumble-rwops-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder");
    // As 7 and 256 share no factor, the pattern runs through all 256 byte values before it
    // repeats. A lost or doubled chunk would show in the length of 200000.
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big.push_back(static_cast<char>(i * 7 % 256));
    const struct
    {
        const char* Name;
        // A string with its own length, because binary.bin contains zero bytes: its 5 is given
        // explicitly, as a plain literal would end at the first zero.
        std::string Bytes;
    } files[] = {{"text.json", "{\"a\": 1}\n"},
                 {"binary.bin", std::string("\0\x01\xff\0z", 5)},
                 {"big.bin", big},
                 {"empty", ""}};
    for (const auto& f : files)
    {
        SCOPED_TRACE(f.Name);
        // The unnamed stream is closed at the end of this statement, so the bytes are written out
        // before the read. Binary mode keeps line ends as they are.
        std::ofstream(dir / f.Name, std::ios::binary) << f.Bytes;
        const auto read = SdlSystem::ReadFile(dir / f.Name);
        // The empty file must give a value without bytes; no value at all means that reading
        // failed.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, f.Bytes);
    }
    EXPECT_EQ(SdlSystem::ReadFile(dir / "missing"), std::nullopt);
    EXPECT_EQ(SdlSystem::ReadFile(dir / "folder"), std::nullopt);

    // Read before the SDL reader is installed, as the reference for the same asset read through
    // it.
    const auto direct = Assets::ReadText("levels/levels-v1.json");
    ASSERT_TRUE(direct.has_value());
    Assets::SetReader(&SdlSystem::ReadFile);
    EXPECT_EQ(Assets::ReadText("levels/levels-v1.json"), direct);
    EXPECT_EQ(Assets::ReadText("no/such/asset.json"), std::nullopt);
    // Gives the assets their default reader back, which other tests in the process share.
    Assets::SetReader({});
    std::filesystem::remove_all(dir);
}
