/*
 * Maps a consent type to a pair of preference keys, one for the answer and one for its date, and
 * sends reads and writes through that mapping to the preference store. No copy is held here, so a
 * read reflects what was last stored. SetConsent writes the answer, then the date, then raises the
 * event, so a listener that reads back finds both already updated.
 */
#include "Appendix/Privacy.hpp"

#include "Storage/PrefStorage.hpp"
#include "Storage/PrefStorageKeys.hpp"

#include <stdexcept>

namespace SW::Appendix
{

using Keel::Storage::BinaryDate;
using Keel::Storage::PrefStorage;
using Keel::Storage::PrefStorageKey;
using Keel::Storage::PrefStorageKeys;

namespace
{
const PrefStorageKey<Privacy::Consent>& ConsentKey(Privacy::ConsentType type)
{
    switch (type)
    {
    case Privacy::ConsentType::Ads:
        return PrefStorageKeys::PF_PRIVACY_ADS_CONSENT;
    case Privacy::ConsentType::Analytics:
        return PrefStorageKeys::PF_PRIVACY_ANALYTICS_CONSENT;
    }
    // Reached by a number cast to ConsentType that matches no enumerator. SetConsent evaluates
    // this before its first write, so such a call stores nothing.
    throw std::invalid_argument("Unknown consent type");
}

const PrefStorageKey<std::string>& DateKey(Privacy::ConsentType type)
{
    switch (type)
    {
    case Privacy::ConsentType::Ads:
        return PrefStorageKeys::PF_PRIVACY_ADS_CONSENT_DATE;
    case Privacy::ConsentType::Analytics:
        return PrefStorageKeys::PF_PRIVACY_ANALYTICS_CONSENT_DATE;
    }
    throw std::invalid_argument("Unknown consent type");
}
} // namespace

Privacy::UserType Privacy::GetUserType()
{
    return UserType::Android;
}

Privacy::Consent Privacy::GetConsent(ConsentType type)
{
    return PrefStorage::GetObject(ConsentKey(type));
}

void Privacy::SetConsent(ConsentType type, Consent consent, bool notify)
{
    PrefStorage::SetObject(ConsentKey(type), consent);
    BinaryDate::Write(DateKey(type), BinaryDate::UtcNow());
    if (notify)
        OnConsentUpdated(type, consent);
}

std::optional<BinaryDate> Privacy::GetConsentDate(ConsentType type)
{
    return BinaryDate::Read(DateKey(type));
}

std::int32_t Privacy::GetRawAnalyticsConsent()
{
    return ConvertToAnalyticsConsent(GetConsent(ConsentType::Analytics));
}

std::int32_t Privacy::ConvertToAnalyticsConsent(Consent consent)
{
    switch (consent)
    {
    case Consent::Disagree:
        return 1;
    case Consent::Agree:
        return 2;
    default:
        // An unanswered consent lands here, which keeps it distinct from Disagree (1).
        return 0;
    }
}

} // namespace SW::Appendix
