/*
 * Turns each ad enum into text through a table indexed by the enum's numeric value. The overloads
 * differ only in their tables, and Name does the shared lookup. Nothing checks that enum and table
 * agree, so adding, removing or reordering an enumerator means changing the table at the same
 * position.
 */
#include "sdk/ad_types.h"

#include <array>
#include <cstddef>

namespace {

// N is deduced from the table, so the bound follows its length; the result points to a literal and
// is not freed.
template <std::size_t N, class E>
const char* Name(const std::array<const char*, N>& names, E value) {
    // The unsigned cast lets one comparison cover both ends: -1 becomes a huge number and fails i
    // < N just as 5 does for a table of five.
    auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : "?";
}

}  // namespace

const char* ToString(AdLoadState value) {
    static constexpr std::array<const char*, 5> kNames{"None", "NoLoad", "Loading", "Loaded",
                                                       "Showing"};
    return Name(kNames, value);
}

const char* ToString(InterstitialAdCallBack value) {
    // The enum has no value 1, so "?" holds that slot; without it OnNotLoaded, which is 2, would
    // read as "OnAdClosed".
    static constexpr std::array<const char*, 5> kNames{"NotInit", "?", "OnNotLoaded", "OnAdClosed",
                                                       "FailedToShow"};
    return Name(kNames, value);
}

const char* ToString(RewardAdCallBack value) {
    static constexpr std::array<const char*, 5> kNames{
        "NotInit", "OnNoLoadedTimeOut", "OnAdFailToLoad", "OnAdClosed", "OnAdFailedToShow"};
    return Name(kNames, value);
}

const char* ToString(InterstitialAdEvent value) {
    // The enumerators count from 0 in declaration order: Interstitial_Closed is 3 and picks the
    // fourth entry.
    static constexpr std::array<const char*, 9> kNames{
        "Interstitial_Load",      "Interstitial_Show",         "Interstitial_Loaded",
        "Interstitial_Closed",    "Interstitial_FailedToLoad", "Interstitial_Opening",
        "Interstitial_PaidEvent", "Interstitial_FailedToShow", "Interstitial_DidRecordImpression"};
    return Name(kNames, value);
}

const char* ToString(RewardedAdEvent value) {
    static constexpr std::array<const char*, 11> kNames{"RewardedAd_Load",
                                                        "RewardedAd_OutTime",
                                                        "RewardedAd_Show",
                                                        "RewardedAd_Loaded",
                                                        "RewardedAd_Closed",
                                                        "RewardedAd_FailedToShow",
                                                        "RewardedAd_FailedToLoad",
                                                        "RewardedAd_Opening",
                                                        "RewardedAd_PaidEvent",
                                                        "RewardedAd_UserEarnedReward",
                                                        "RewardedAd_DidRecordImpression"};
    return Name(kNames, value);
}
