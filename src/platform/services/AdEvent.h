#pragma once
// An event of an ad that game code subscribes to ("closed", "user earned reward" ...). The
// advertising service raises it from its Tick on the main thread; handlers may subscribe or
// unsubscribe while it is being raised (the change applies from the next raise).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace ct {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Subscribe(Handler handler) {
        handlers_.emplace_back(nextToken_, std::move(handler));
        return nextToken_++;
    }

    void Unsubscribe(Token token) {
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }

    void Clear() { handlers_.clear(); }
    size_t HandlerCount() const { return handlers_.size(); }

    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second(args...);
    }

private:
    std::vector<std::pair<Token, Handler>> handlers_;
    Token nextToken_ = 1;
};

}  // namespace ct
