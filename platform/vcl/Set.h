// TSet: a set of enumeration values as the class library's Set template,
// filled with << and emptied with >>, asked with Contains. Enumerations up
// to 64 values.
#pragma once

#include <cstdint>
#include <initializer_list>

template <typename E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> items)
    {
        for (E e : items)
            bits_ |= Bit(e);
    }

    constexpr TSet& operator<<(E e) { bits_ |= Bit(e); return *this; }
    constexpr TSet& operator>>(E e) { bits_ &= ~Bit(e); return *this; }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr void Clear() { bits_ = 0; }
    // The members as a bit mask, bit n for the value n.
    constexpr uint64_t ToInt() const { return bits_; }
    static constexpr TSet FromInt(uint64_t bits) { TSet s; s.bits_ = bits; return s; }

    friend constexpr TSet operator+(TSet a, TSet b) { return FromInt(a.bits_ | b.bits_); }
    friend constexpr TSet operator*(TSet a, TSet b) { return FromInt(a.bits_ & b.bits_); }
    friend constexpr TSet operator-(TSet a, TSet b) { return FromInt(a.bits_ & ~b.bits_); }
    friend constexpr bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }

private:
    static constexpr uint64_t Bit(E e) { return uint64_t(1) << static_cast<unsigned>(e); }
    uint64_t bits_ = 0;
};
