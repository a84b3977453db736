#pragma once

#include "core/SkinFile.h"

#include <functional>
#include <utility>
#include <vector>

namespace zorvek::core {

// Who wants to know of a new background: the skin window tells every
// receiver of the choice the user made. User-interface thread only.
class CSkinObserver {
public:
    using Receiver = std::function<void(const SkinChoice&)>;

    // Adds a receiver; the number returned removes it again.
    int Add(Receiver receiver) {
        m_receivers.emplace_back(++m_last, std::move(receiver));
        return m_last;
    }
    void Remove(int id) {
        std::erase_if(m_receivers, [id](const auto& entry) { return entry.first == id; });
    }
    void Broadcast(const SkinChoice& choice) const {
        const auto receivers = m_receivers; // a receiver may remove itself
        for (const auto& entry : receivers)
            entry.second(choice);
    }

private:
    std::vector<std::pair<int, Receiver>> m_receivers;
    int m_last = 0;
};

} // namespace zorvek::core
