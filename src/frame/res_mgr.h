#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/content_tree.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "frame/base_manager.h"
#include "frame/mono_mgr.h"

// What loading a T hands out: a fresh live copy for a template (GameObject), the shared
// asset for anything else.
template <class T>
using LoadResult = std::conditional_t<std::is_same_v<T, engine::GameObject>, engine::GameObject*,
                                      std::shared_ptr<T>>;

// The one way the game loads packaged resources, by path without extension under
// assets/Resources. Keeps no state of its own.
class ResMgr : public BaseManager<ResMgr> {
  public:
    template <class T>
    LoadResult<T> Load(std::string_view name) {
        return Finish<T>(Store().Get<AssetKind<T>>(name));
    }

    // `callback` is called once, in a later frame, with the result or nothing.
    template <class T>
    void LoadAsync(std::string name, std::function<void(LoadResult<T>)> callback) {
        if (!callback) {
            engine::Debug::LogError("LoadAsync of \"" + name + "\" without a callback");
            return;
        }
        MonoMgr::Instance().StartCoroutine(
            ReallyLoadAsync<T>(std::move(name), std::move(callback)));
    }

    template <class T>
    std::vector<std::shared_ptr<T>> LoadAll(std::string_view path) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& asset : Store().GetAll(path)) {
            if (auto t = std::dynamic_pointer_cast<T>(asset)) {
                out.push_back(std::move(t));
            }
        }
        return out;
    }

  private:
    template <class T>
    using AssetKind = std::conditional_t<std::is_same_v<T, engine::GameObject>, engine::Prefab, T>;

    static engine::ResourceStore& Store() { return engine::Engine::Current().resources(); }

    template <class T>
    static LoadResult<T> Finish(const std::shared_ptr<engine::Asset>& asset) {
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            auto prefab = std::dynamic_pointer_cast<engine::Prefab>(asset);
            return prefab ? &prefab->Instantiate(engine::Engine::Current().world()) : nullptr;
        } else {
            return std::dynamic_pointer_cast<T>(asset);
        }
    }

    template <class T>
    static engine::Routine ReallyLoadAsync(std::string name,
                                           std::function<void(LoadResult<T>)> callback) {
        auto request = Store().GetAsync<AssetKind<T>>(name);
        co_await request;
        callback(Finish<T>(request->asset()));
    }
};
