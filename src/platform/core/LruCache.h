#pragma once
// A bounded map that forgets the least recently used entry when full. Used for rendered text,
// where a HUD asks for the same few strings every frame.
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace ct {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    // `onEvict` sees every value that leaves the cache (to free textures).
    explicit LruCache(size_t capacity, std::function<void(Value&)> onEvict = {})
        : capacity_(capacity ? capacity : 1), onEvict_(std::move(onEvict)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value, now the most recently used; nullptr when absent.
    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        return &it->second->second;
    }

    Value& Insert(const Key& key, Value value) {
        if (auto it = index_.find(key); it != index_.end()) {
            Evict(it->second);
        }
        while (entries_.size() >= capacity_) Evict(std::prev(entries_.end()));
        entries_.emplace_front(key, std::move(value));
        index_[key] = entries_.begin();
        return entries_.front().second;
    }

    void Clear() {
        while (!entries_.empty()) Evict(entries_.begin());
    }
    size_t Size() const { return entries_.size(); }
    size_t Capacity() const { return capacity_; }

private:
    using Entry = std::pair<Key, Value>;
    void Evict(typename std::list<Entry>::iterator it) {
        if (onEvict_) onEvict_(it->second);
        index_.erase(it->first);
        entries_.erase(it);
    }

    size_t capacity_;
    std::function<void(Value&)> onEvict_;
    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace ct
