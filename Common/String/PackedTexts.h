// A list of texts kept one after another in one block, each found by its
// number: copying a language of 100,000 texts makes two allocations that
// grow, not one per text.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class PackedTexts {
public:
    PackedTexts() = default;
    PackedTexts(std::initializer_list<std::string_view> texts) {
        for (std::string_view text : texts)
            Add(text);
    }

    void Reserve(size_t count, size_t bytes) {
        m_ends.reserve(count);
        m_bytes.reserve(bytes);
    }
    void Add(std::string_view text) {
        m_bytes.append(text);
        m_ends.push_back(m_bytes.size());
    }
    void Clear() {
        m_bytes.clear();
        m_ends.clear();
    }

    size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    // Valid until the list changes or is moved.
    std::string_view operator[](size_t index) const {
        size_t start = index == 0 ? 0 : m_ends[index - 1];
        return std::string_view(m_bytes).substr(start, m_ends[index] - start);
    }

private:
    std::string m_bytes;
    std::vector<size_t> m_ends;  // where each text ends in m_bytes
};
