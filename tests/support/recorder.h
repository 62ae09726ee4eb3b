/*
 * Lets tests check the order of component hooks: each override passes its name to one helper,
 * which appends to a journal that several recorders can share.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace testing_support {

// A component that writes each hook it receives, as "<object>.<hook>", into a shared journal.
class Recorder : public engine::Component {
  public:
    // Not owned, so it must outlive the component; while null, nothing is written but updates are
    // still counted.
    std::vector<std::string>* journal = nullptr;
    int updates = 0;

  protected:
    void Note(const char* hook) {
        if (journal) {
            journal->push_back(name() + "." + hook);
        }
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

}  // namespace testing_support
