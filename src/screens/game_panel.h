#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/base_panel.h"
#include "gameplay/level_progress.h"

// The level's HUD: level title, progress bar with its splash marker, pause and play, hint and
// skip, and the light circle the focus manager moves. After a while without input it shakes
// the hint and skip buttons and shows a hint bubble, unless something else is up over the
// level (the tutorial, a panel, the transition) or the level is won. A win shows a banner with
// the star it earned and the stars so far.
class GamePanel : public BasePanel, public ILevelProgress {
  public:
    static constexpr std::int32_t kLevelWordTextId = 21;
    static constexpr float kBubbleSeconds = 3;
    static constexpr float kShakeSeconds = 2;
    static constexpr float kSteppedBackAlpha = 0.4F;
    static constexpr float kBannerPopSeconds = 0.35F;
    static constexpr const char* kStarSprite = "Sprites/UI/Icon/Icon_Star";
    static constexpr const char* kNoStarSprite = "Sprites/UI/Icon/Icon_StarEmpty";

    void ShowMe() override;
    void HideMe() override;
    void AddProgress(float per) override;
    void LevelWon(std::int32_t starEarned, std::int32_t starsSoFar) override;

    void PauseBtnOnClick();
    void PlayBtnOnClick();
    void SkipBtnOnClick();
    void HintBtnOnClick();
    void RestartBtnOnClick();
    void OnNoOperation();

    std::int32_t nextLevel() const;
    // A skip asks for a rewarded ad unless this is the last level or the next one is open.
    bool SkipCostsAnAd() const;
    std::int32_t LevelID() const { return levelID; }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void StopListening();
    // While the pause menu (and the settings it opens) is up, the hint and skip buttons step
    // back: dimmed and deaf to taps, and the hint bubble hidden.
    void StepBackControls(bool back);
    static void SetShown(const engine::Ref<engine::Button>& button, bool shown);
    // Whether the hint bubble may be up: the level runs on with nothing else over it.
    bool BubbleMayShow() const;

    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::Image> lightCircle, progressImg, splash, hintImg, hintAdImg, skipAdImg;
    engine::Ref<engine::Image> winBanner, earnedStar;
    engine::Ref<engine::Text> earnedTxt, totalTxt;
    engine::Ref<engine::Button> pauseBtn, playBtn, skipBtn, hintBtn;
    bool hintAdIsPlayed = false;
    std::int32_t levelID = 0;
    bool listening_ = false;
};
