#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Keel::Analytics
{

// Where an engine's batches go: the game's backend. Answers come on the main thread.
class IAnalyticsUplink
{
public:
    struct Answer
    {
        bool Succeeded = false;
        // The HTTP status; 0 when no answer came.
        std::int64_t Code = 0;
        std::string Message;
        std::string Body;
    };
    using AnswerCallback = std::function<void(const Answer&)>;

    virtual ~IAnalyticsUplink() = default;

    // False when no backend is set at all (the game plays offline).
    virtual bool IsConfigured() const = 0;
    // Asks whether the backend takes events, and in batches of what size.
    virtual void CheckService(AnswerCallback onAnswer) = 0;
    // Posts one batch (a JSON object text).
    virtual void SendBatch(const std::string& body, AnswerCallback onAnswer) = 0;
};

} // namespace Keel::Analytics
