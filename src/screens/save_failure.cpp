/*
 * Turns a failed write of player data into a toast in the player's language.
 */
#include "screens/save_failure.h"

#include "data/language_mgr.h"
#include "sdk/sdk_mgr.h"

void SaveFailure::Handle(PlayerDataMgr::WriteFailure failure) {
    std::int32_t text =
        failure == PlayerDataMgr::WriteFailure::OutOfSpace ? kNoSpaceTextId : kOtherTextId;
    SDKMgr::ShowTost(Language::LanguageMgr::GetLanguageText(text));
}
