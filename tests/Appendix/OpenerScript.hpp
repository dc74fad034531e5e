#pragma once

#include "Engine/Platform/Browser.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace TumbleTest
{

// Stands in for xdg-open: a script that writes the address it was handed to a file, so a test sees
// what the system's browser or mail composer would have been given. Restores the opener afterwards.
class OpenerScript
{
public:
    OpenerScript()
    {
        std::random_device device;
        m_dir = std::filesystem::temp_directory_path() / ("tumble-opener-" + std::to_string(device()));
        std::filesystem::create_directories(m_dir);
        const auto script = m_dir / "opener.sh";
        {
            std::ofstream s(script);
            s << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (m_dir / "arg.tmp").string() << "'\nmv '"
              << (m_dir / "arg.tmp").string() << "' '" << Output().string() << "'\n";
        }
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        m_previous = Engine::Platform::Browser::Opener();
        Engine::Platform::Browser::SetOpener(script.string());
    }
    ~OpenerScript()
    {
        Engine::Platform::Browser::SetOpener(m_previous);
        std::filesystem::remove_all(m_dir);
    }
    OpenerScript(const OpenerScript&) = delete;
    OpenerScript& operator=(const OpenerScript&) = delete;

    // The address handed over, waiting up to 3 s for the script; empty when nothing was started.
    std::string Opened(std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) const
    {
        for (auto waited = std::chrono::milliseconds(0); waited <= wait;
             waited += std::chrono::milliseconds(10))
        {
            if (std::filesystem::exists(Output()))
            {
                std::ifstream in(Output());
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    void Clear() const { std::filesystem::remove(Output()); }

private:
    std::filesystem::path Output() const { return m_dir / "opened.txt"; }

    std::filesystem::path m_dir;
    std::string m_previous;
};

} // namespace TumbleTest
