#pragma once

// The player's privacy answers (ads, analytics), kept in the save with the UTC moment each was
// given. Start-up asks for them until both are Agree; the analytics layer reads the analytics one.
//
//   if (Privacy::GetConsent(Privacy::ConsentType::Ads) != Privacy::Consent::Agree) ...
//   Privacy::SetConsent(Privacy::ConsentType::Analytics, Privacy::Consent::Agree, true);

#include "Engine/Core/Event.hpp"
#include "Storage/BinaryDate.hpp"
#include "Storage/Consent.hpp"

#include <cstdint>
#include <optional>

namespace SW::Appendix
{

class Privacy
{
public:
    using Consent = Keel::Storage::Consent;
    enum class ConsentType : std::int32_t
    {
        Ads = 0,
        Analytics = 1,
    };
    enum class UserType : std::int32_t
    {
        Unknown = 0,
        Android = 1,
        iOS = 2,
    };

    static UserType GetUserType();
    static Consent GetConsent(ConsentType type);
    // Stores the answer and now (UTC) as its date; raises OnConsentUpdated when `notify`.
    static void SetConsent(ConsentType type, Consent consent, bool notify);
    // None until an answer was stored (or when the stored date does not parse).
    static std::optional<Keel::Storage::BinaryDate> GetConsentDate(ConsentType type);

    // The analytics layer's consent values: 0 unknown, 1 disagree, 2 agree.
    static std::int32_t GetRawAnalyticsConsent();
    static std::int32_t ConvertToAnalyticsConsent(Consent consent);

    static inline Engine::Event<ConsentType, Consent> OnConsentUpdated;
};

} // namespace SW::Appendix
