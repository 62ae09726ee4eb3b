#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// What a text was set with.
struct TextKey {
    std::string_view text;
    int size = 0;
    int wrap = 0;
    int align = 0;
    bool operator==(const TextKey&) const = default;
};

// The most recently used results by text key, at most `capacity` of them. Finding one makes
// no allocation.
template <class V>
class TextCache {
  public:
    explicit TextCache(std::size_t capacity) : capacity_(capacity) {}

    // The value for `key`, now the most recent, or null.
    V* Find(const TextKey& key) {
        auto it = index_.find(key);
        if (it == index_.end()) {
            return nullptr;
        }
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->value;
    }

    V& Insert(const TextKey& key, V value) {
        if (V* known = Find(key)) {
            *known = std::move(value);
            return *known;
        }
        if (entries_.size() >= capacity_ && !entries_.empty()) {
            index_.erase(entries_.back().key);
            entries_.pop_back();
        }
        entries_.push_front({std::string(key.text), {}, std::move(value)});
        Entry& entry = entries_.front();
        // The index keys view the text kept in the entry, whose node never moves.
        entry.key = {entry.text, key.size, key.wrap, key.align};
        index_.emplace(entry.key, entries_.begin());
        return entry.value;
    }

    std::size_t size() const { return entries_.size(); }

    // Keeps the most recent entries whose weights together stay within `limit` (the most recent
    // one always) and drops the older ones.
    template <class Weigh>
    void Trim(std::size_t limit, Weigh weigh) {
        std::size_t total = 0;
        auto it = entries_.begin();
        for (; it != entries_.end(); ++it) {
            total += weigh(it->value);
            if (total > limit && it != entries_.begin()) {
                break;
            }
        }
        while (it != entries_.end()) {
            index_.erase(it->key);
            it = entries_.erase(it);
        }
    }
    void Clear() {
        index_.clear();
        entries_.clear();
    }

  private:
    struct Entry {
        std::string text;
        TextKey key;
        V value;
    };
    struct Hash {
        std::size_t operator()(const TextKey& k) const {
            std::size_t h = std::hash<std::string_view>{}(k.text);
            for (int part : {k.size, k.wrap, k.align}) {
                h = h * 1000003U ^ std::hash<int>{}(part);
            }
            return h;
        }
    };

    std::size_t capacity_;
    std::list<Entry> entries_;  // most recent first
    std::unordered_map<TextKey, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace engine
