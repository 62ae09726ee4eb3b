#include "screens/test_gm.h"

#include "data/player_data_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "screens/log_viewer.h"
#include "sdk/sdk_mgr.h"

void TestGM::OnStart() {
    m_OtherGroup = CreateGroup();
    CreateGeneralButton("开关日志", [] { ToggleLog(); });
    CreateGeneralButton("其他类", [this] { ShowGroup(m_OtherGroup.get()); });
    engine::Transform* other = m_OtherGroup ? &m_OtherGroup->transform() : nullptr;
    if (other) {
        CreateGeneralButton(
            "插页", [] { SDKMgr::ShowInterstitialAd({}); }, other);
        CreateGeneralButton(
            "激励", [] { SDKMgr::ShowRewardedAd({}); }, other);
        CreateGeneralButton(
            "删档", [] { DeleteSave(); }, other);
    }
    ShowOrHide();
}

void TestGM::ToggleLog() {
    auto viewers = engine::Engine::Current().world().FindObjectsOfType<LogViewer>(true);
    if (!viewers.empty()) {
        engine::GameObject& object = viewers.front()->gameObject();
        object.SetActive(!object.activeSelf());
    }
}

// Progress and preferences go; the settings stay. The record in memory is written again by
// the next change, so the deletion shows at the next start.
void TestGM::DeleteSave() {
    PlayerDataMgr::DeleteSaveData();
    engine::Engine::Current().prefs().DeleteAll();
    engine::Engine::Current().prefs().Save();
    engine::Debug::Log("删档: the progress file and the preferences are deleted");
}
