#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "frame/singleton_mono.h"
#include "gameplay/water_pool.h"

class Frog;

// The level controller: starts the level, counts the frogs that reach the water, plays the win
// and moves on to the next level; runs the no-operation clock and the level-time clock.
class GameMgr : public GameSingletonMono<GameMgr> {
  public:
    static constexpr float kWinZoom = 3;
    static constexpr float kWinMove = 1;
    static constexpr float kWinWait = 4;
    static constexpr std::int32_t kInterstitialSeconds = 90;

    bool DontDestory() const override { return false; }

    void AddFrog(Frog* frog);
    void FindWaterPool(WaterPool* pool);
    void SetPause(bool b) { isPaused = b; }
    void SetLastOperationTimie() { lastOperationTime = nowTime; }
    std::int32_t NextLevel() const;
    // Moves on once per level run; nothing once the run is being left (a transition away from
    // it has been asked for: skip, restart, exit, a fall, or this).
    void LoadNext();

    std::int32_t LevelID() const { return levelID; }
    bool IsPaused() const { return isPaused; }

    // Read by tests and the HUD.
    const std::vector<engine::Ref<Frog>>& FrogList() const { return frogList; }
    WaterPool* Pool() const { return waterPool.get(); }
    std::int32_t FrogAmoutInWater() const { return frogAmoutInWater; }
    std::int32_t Seconds() const { return seconds; }

    void OnFrogIntoWater();
    void ShakeCamera();
    void PlayLvInterstitialAd(std::int32_t time);
    // Records the win and moves on; nothing once the run is being left.
    void SaveAndLoadNext();

    // All frogs are in the water: the win display runs and moves on by itself.
    bool IsWon() const { return won_; }
    // Whether the player's own step (a skip, a hint, or the answer of an ad they asked for)
    // may still act on this run: not once it is won or being left. Logs when not.
    bool TakesPlayerStep(const char* step) const;

  protected:
    // Replaces the singleton's creation step: only reads the level being played.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnAwake() override {}
    void BeforOnDestroy() override;

  private:
    // Whether the run is being left, so that `step` must do nothing (and logs so).
    bool LeftAlready(const char* step) const;

    std::vector<engine::Ref<Frog>> frogList;
    std::int32_t frogAmoutInWater = 0;
    engine::Ref<engine::Transform> mainCam;
    engine::Ref<WaterPool> waterPool;
    std::int32_t levelID = 0;
    bool isPaused = false;
    std::int32_t seconds = 0;
    float _timer = 0;
    float _interval = 1;
    float timeperiod = 5;
    float lastOperationTime = 0;
    float nowTime = 0;
    float noOperationTime = 0;
    bool listening_ = false;
    bool movedOn_ = false;
    bool won_ = false;
};
