/*
 * Runs the in-level HUD: it shows progress and the win, and turns button taps into calls on the
 * level controller, the panels, the scenes and the ads. ShowMe has to come first, since it looks
 * up the controls and binds the handlers that the other methods rely on. Taps that act on the
 * level look up the running GameMgr at that moment instead of storing it. OnNoOperation raises the
 * hint bubble; a timer takes it down, or Update does so earlier when something covers the level.
 */
#include "screens/game_panel.h"

#include <string>

#include "data/language_mgr.h"
#include "data/player_data_mgr.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/tween/shake.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas_group.h"
#include "frame/event_center.h"
#include "frame/mono_mgr.h"
#include "frame/music_mgr.h"
#include "frame/res_mgr.h"
#include "frame/scenes_mgr.h"
#include "frame/ui_manager.h"
#include "gameplay/focus_mgr.h"
#include "gameplay/game_mgr.h"
#include "gameplay/level_reports.h"
#include "net/game_net_work_http.h"
#include "screens/hint_panel.h"
#include "screens/pause_panel.h"
#include "screens/rewarded_answer.h"
#include "sdk/sdk_mgr.h"

namespace {

// Inside GamePanel's methods the static member for buttons hides this name, so calls to this one
// are written with a leading "::". A null image is skipped, which lets optional controls be
// missing.
void SetShown(const engine::Ref<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.get()) {
        i->gameObject().SetActive(shown);
    }
}

// The level controller of the scene now running, without making one.
GameMgr* LiveGameMgr() {
    return engine::FindObjectOfType<GameMgr>();
}

}  // namespace

void GamePanel::SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.get()) {
        b->gameObject().SetActive(shown);
    }
}

// Without a running controller the answer is the current level, which SkipCostsAnAd reads as
// having nothing to skip to.
std::int32_t GamePanel::nextLevel() const {
    GameMgr* gm = LiveGameMgr();
    return gm ? gm->NextLevel() : levelID;
}

// On level 5 with 6 still locked this is true; with 6 unlocked it is false, and so it is when the
// next level comes back as 5 again.
bool GamePanel::SkipCostsAnAd() const {
    std::int32_t next = nextLevel();
    return next != levelID && !PlayerDataMgr::Instance().IsUnlockLevel(next);
}

void GamePanel::ShowMe() {
    BasePanel::ShowMe();
    levelTxt = GetControl<engine::Text>("LevelTxt");
    lightCircle = GetControl<engine::Image>("LightCircle");
    pauseBtn = GetControl<engine::Button>("PauseBtn");
    playBtn = GetControl<engine::Button>("PlayBtn");
    skipBtn = GetControl<engine::Button>("SkipBtn");
    hintBtn = GetControl<engine::Button>("HintBtn");
    progressImg = GetControl<engine::Image>("ProgressImg");
    splash = GetControl<engine::Image>("Splash");
    hintImg = GetControl<engine::Image>("HintImg");
    hintAdImg = GetControl<engine::Image>("HintAdImg");
    skipAdImg = GetControl<engine::Image>("SkipAdImg");  // a badge only: optional
    // The win banner is optional too: without it a win shows none.
    winBanner = GetControl<engine::Image>("WinBanner");
    earnedStar = GetControl<engine::Image>("EarnedStar");
    earnedTxt = GetControl<engine::Text>("EarnedTxt");
    totalTxt = GetControl<engine::Text>("TotalTxt");
    // The rest of the setup needs these controls, so a missing one ends it with no button bound
    // and no event subscribed. The skip badge and the win banner's parts are left out of the test
    // and are checked where they are used.
    if (!levelTxt || !lightCircle || !pauseBtn || !playBtn || !skipBtn || !hintBtn ||
        !progressImg || !splash || !hintImg || !hintAdImg) {
        engine::Debug::LogError("GamePanel: a control of its template is missing");
        return;
    }
    // A component entry's "type" names the component, so content cannot set this one.
    progressImg->type = engine::ImageType::Filled;
    SetShown(playBtn, false);
    ::SetShown(hintImg, false);
    ::SetShown(winBanner, false);
    // Has to be set before SkipCostsAnAd is asked below, which compares the next level with it.
    // The reports sent later use it too.
    levelID = GameMgr::Instance().LevelID();
    levelTxt->SetText(Language::LanguageMgr::GetLanguageText(kLevelWordTextId) + " " +
                      std::to_string(levelID));
    ::SetShown(skipAdImg, SkipCostsAnAd());
    pauseBtn->onClick.AddListener({this, &GamePanel::PauseBtnOnClick});
    playBtn->onClick.AddListener({this, &GamePanel::PlayBtnOnClick});
    skipBtn->onClick.AddListener({this, &GamePanel::SkipBtnOnClick});
    hintBtn->onClick.AddListener({this, &GamePanel::HintBtnOnClick});
    FocusMgr::Instance().SetLightCircle(lightCircle.get());
    EventCenter::Instance().AddEventListener(EventName::NoOperation,
                                             {this, &GamePanel::OnNoOperation});
    listening_ = true;
}

void GamePanel::HideMe() {
    BasePanel::HideMe();
    StopListening();
}

void GamePanel::OnDestroy() {
    StopListening();
}

// Called from both HideMe and OnDestroy; the flag makes the second call do nothing. The listener
// is removed with the same object and method it was added with.
void GamePanel::StopListening() {
    if (listening_) {
        EventCenter::Instance().RemoveEventListener(EventName::NoOperation,
                                                    {this, &GamePanel::OnNoOperation});
        listening_ = false;
    }
}

void GamePanel::AddProgress(float per) {
    if (progressImg) {
        progressImg->SetFillAmount(per);
    }
    // The marker rides at the fill's edge: in a parent 200 high, 0.25 puts it at y = 50. Without a
    // RectTransform parent the height counts as 0 and the marker stays at the bottom anchor
    // position.
    if (engine::Image* s = splash.get()) {
        auto* parent = dynamic_cast<engine::RectTransform*>(s->transform().parent());
        float h = parent ? parent->rect().h : 0;
        s->rectTransform()->SetAnchoredPosition({0, h * per});
    }
}

void GamePanel::LevelWon(std::int32_t starEarned, std::int32_t starsSoFar) {
    ::SetShown(hintImg, false);
    engine::Image* banner = winBanner.get();
    if (!banner) {
        return;
    }
    // A win without a star shows the empty icon and "+0".
    if (engine::Image* star = earnedStar.get()) {
        star->sprite =
            ResMgr::Instance().Load<engine::Sprite>(starEarned > 0 ? kStarSprite : kNoStarSprite);
    }
    if (earnedTxt) {
        earnedTxt->SetText("+" + std::to_string(starEarned));
    }
    if (totalTxt) {
        totalTxt->SetText(std::to_string(starsSoFar));
    }
    banner->gameObject().SetActive(true);
    // The banner starts with no width or height and grows to full size in 0.35 seconds; OutBack
    // carries it a little past 1 before it settles.
    engine::Transform& t = banner->transform();
    t.SetLocalScale({0, 0, 1});
    tweenList.push_back(engine::DoScale(t, 1, kBannerPopSeconds).SetEase(engine::Ease::OutBack));
}

bool GamePanel::BubbleMayShow() const {
    UIManager& ui = UIManager::Instance();
    // The HUD may itself be among the counted panels and must not block its own bubble. With it
    // alone the test is 1 > 1, which is false; a second panel makes it 2 > 1. If it is not
    // registered under this name, one panel is enough to block.
    std::size_t own = ui.GetPanel<BasePanel>("GamePanel") == this ? 1 : 0;
    if (ui.PanelCount() > own || ui.LoadingCount() > 0 || ScenesMgr::Instance().Leaving()) {
        return false;  // the tutorial, a panel or the transition is up (or coming) over the level
    }
    GameMgr* gm = LiveGameMgr();
    return gm && !gm->IsPaused() && !gm->IsWon();
}

// OnNoOperation tests the conditions when it shows the bubble, but a panel can open or the level
// be won while the bubble is up, so they are tested again every frame until it is hidden.
void GamePanel::Update() {
    if (engine::Image* bubble = hintImg.get();
        bubble && bubble->gameObject().activeSelf() && !BubbleMayShow()) {
        bubble->gameObject().SetActive(false);
    }
}

// PlayBtnOnClick reverses these steps one by one; a step added here needs its counterpart there.
void GamePanel::PauseBtnOnClick() {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    SetShown(pauseBtn, false);
    SetShown(playBtn, true);
    ::SetShown(lightCircle, false);
    StepBackControls(true);
    UIManager::Instance().ShowPanel<PausePanel>("PausePanel", E_UI_Layer::Bot);
    if (GameMgr* gm = LiveGameMgr()) {
        gm->SetPause(true);
    }
}

void GamePanel::PlayBtnOnClick() {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    SetShown(pauseBtn, true);
    SetShown(playBtn, false);
    ::SetShown(lightCircle, true);
    StepBackControls(false);
    UIManager::Instance().HidePanel("PausePanel");
    // The settings can be open on top of the pause menu, so resuming closes both.
    UIManager::Instance().HidePanel("SettingPanel");
    if (GameMgr* gm = LiveGameMgr()) {
        gm->SetPause(false);
    }
}

void GamePanel::RestartBtnOnClick() {
    MusicMgr::Instance().PlaySound("ClickUI", false);
    UIManager::Instance().HideAllPanel();
    ScenesMgr::Instance().ReloadScene();
}

// A hint costs an ad until one has been answered; after that hintAdIsPlayed lets this panel open
// hints directly. TakesPlayerStep is asked first, so a refused tap opens nothing and sends no
// report.
void GamePanel::HintBtnOnClick() {
    GameMgr* run = LiveGameMgr();
    if (!run || !run->TakesPlayerStep("hint")) {
        return;
    }
    if (hintAdIsPlayed) {
        UIManager::Instance().ShowPanel<HintPanel>("HintPanel", E_UI_Layer::Mid);
    } else {
        GameNetWorkHttp::SendEventAdPoint(3, 1);
        // The HUD may be gone when the answer comes, hence the Ref and the check. The flag is set
        // in the callback and not here, so until an answer arrives another tap asks for an ad
        // again.
        engine::Ref<GamePanel> self = this;
        SDKMgr::ShowRewardedAd(RewardedAnswer::For(*run, "hint ad", [self](GameMgr&) {
            if (GamePanel* panel = self.get()) {
                UIManager::Instance().ShowPanel<HintPanel>("HintPanel", E_UI_Layer::Mid);
                panel->hintAdIsPlayed = true;
                ::SetShown(panel->hintAdImg, false);
            }
        }));
    }
    GameNetWorkHttp::SendEventLevelPoint(levelID, LevelReportType::Hint, 1);
}

void GamePanel::SkipBtnOnClick() {
    GameMgr* run = LiveGameMgr();
    if (!run || !run->TakesPlayerStep("skip")) {
        return;
    }
    std::int32_t next = nextLevel();
    // No further level: the player returns to the level select, without an ad and without a skip
    // report.
    if (next == levelID) {
        UIManager::Instance().HideAllPanel();
        ScenesMgr::Instance().LoadSceneTransition("SelectScene", {});
        return;
    }
    if (PlayerDataMgr::Instance().IsUnlockLevel(next)) {
        run->LoadNext();
    } else {
        GameNetWorkHttp::SendEventAdPoint(2, 1);
        // The callback captures nothing and acts on the controller it is handed with the answer,
        // not on the pointer found at the tap.
        SDKMgr::ShowSkipAd(
            RewardedAnswer::For(*run, "skip ad", [](GameMgr& asked) { asked.LoadNext(); }));
    }
    GameNetWorkHttp::SendEventLevelPoint(levelID, LevelReportType::Skip, 1);
}

void GamePanel::StepBackControls(bool back) {
    for (const auto& button : {hintBtn, skipBtn}) {
        if (engine::Button* b = button.get()) {
            // The group is added on first use when the template has none. Its alpha dims the
            // button, while the other two flags stop it from reacting and from catching pointer
            // hits.
            auto& group = b->gameObject().GetOrAddComponent<engine::CanvasGroup>();
            group.alpha = back ? kSteppedBackAlpha : 1;
            group.interactable = !back;
            group.blocksRaycasts = !back;
        }
    }
    // Resuming does not bring the bubble back; the next NoOperation event may.
    if (back) {
        ::SetShown(hintImg, false);
    }
}

void GamePanel::OnNoOperation() {
    if (GameMgr* gm = LiveGameMgr(); gm && gm->IsPaused()) {
        return;  // the buttons it points at have stepped back behind the pause menu
    }
    ::SetShown(hintImg, BubbleMayShow());
    // Finished tweens are dropped before new ones are added; otherwise the list would grow by up
    // to two with every idle signal.
    std::erase_if(tweenList, [](const engine::Tween& t) { return !t.IsActive(); });
    for (const auto& button : {hintBtn, skipBtn}) {
        if (engine::Button* b = button.get()) {
            tweenList.push_back(engine::DoShakePosition(b->transform(), kShakeSeconds, 5, 10, 90,
                                                        false, true,
                                                        engine::ShakeRandomness::Full));
        }
    }
    // The timer holds a Ref to the image and not the panel, so it may fire after the panel is
    // gone: SetShown then finds null and does nothing.
    engine::Ref<engine::Image> bubble = hintImg;
    MonoMgr::Instance().WaitTime(kBubbleSeconds,
                                 engine::Action([bubble] { ::SetShown(bubble, false); }));
}
