#pragma once

// The event bus's event names; each value equals its name.
struct EventName {
    static constexpr const char* LoadProgressUpdate = "LoadProgressUpdate";  // float 0..1
    static constexpr const char* LoginProgress = "LoginProgress";            // float 0..1
    static constexpr const char* GameStart = "GameStart";
    static constexpr const char* GamePause = "GamePause";
    static constexpr const char* FrogIntoWater = "FrogIntoWater";
    static constexpr const char* FrogUponStump = "FrogUponStump";  // int: frogs on the stump
    static constexpr const char* CamShake = "CamShake";
    static constexpr const char* NoOperation = "NoOperation";
    static constexpr const char* SelectFrog = "SelectFrog";
};
