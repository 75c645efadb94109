#pragma once
// A fixed array indexed from 1 to N. A bad index is a bug: it throws std::out_of_range,
// which the handler boundary logs, so the program goes on (a crash during a race loses times).

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

template <typename T, std::size_t N, std::size_t First = 1> class OneBased {
public:
    static constexpr std::size_t Low = First;
    static constexpr std::size_t High = First + N - 1;

    T& operator[](std::ptrdiff_t i) { return items[Check(i)]; }
    const T& operator[](std::ptrdiff_t i) const { return items[Check(i)]; }

    static constexpr std::size_t size() { return N; }
    void fill(const T& value) { items.fill(value); }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    bool operator==(const OneBased&) const = default;

private:
    static std::size_t Check(std::ptrdiff_t i) {
        if (i < std::ptrdiff_t(First) || i > std::ptrdiff_t(High))
            throw std::out_of_range("index " + std::to_string(i) + " outside " + std::to_string(First) + ".." +
                                    std::to_string(High));
        return std::size_t(i) - First;
    }
    std::array<T, N> items{};
};
