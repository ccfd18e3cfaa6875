// Growable array of pixel values: the sampled grey profile of one caliper
// line. Storage grows in steps of 256 elements and is kept when the vector is
// reset, so refilling profiles of similar length between frames does not
// allocate.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

template <typename T>
class QevVectorTemplate {
public:
    // A new vector reports 256 elements, all zero (storage for 512).
    QevVectorTemplate()
    {
        SetCount(256);
        ZeroFill();
    }
    ~QevVectorTemplate()
    {
        Count = 0;
        Capacity = 0;
        std::free(Data);
        Data = nullptr;
    }
    QevVectorTemplate(const QevVectorTemplate&) = delete;
    QevVectorTemplate& operator=(const QevVectorTemplate&) = delete;

    // Sets the number of elements in use; grows the storage (old elements
    // kept, new ones not cleared) when the count reaches the capacity.
    void SetCount(uint32_t n)
    {
        Count = n;
        if (Count >= Capacity) Grow();
    }
    void Append(T value)
    {
        ++Count;
        if (Count > Capacity) Grow();
        Data[Count - 1] = value;
    }
    // Clears every stored element; the count stays.
    void ZeroFill() { std::memset(static_cast<void*>(Data), 0, static_cast<size_t>(Capacity) * ElementSize); }
    void Reset() { Count = 0; }

    uint32_t GetCount() const { return Count; }
    uint32_t GetCapacity() const { return Capacity; }
    T* GetData() const { return Data; }
    // No bounds check: callers stay below the capacity.
    T* At(uint32_t i) const { return Data + i; }

private:
    void Grow()
    {
        uint32_t capacity = Count + 256;
        void* grown = std::realloc(static_cast<void*>(Data), static_cast<size_t>(capacity) * ElementSize);
        if (!grown) throw std::bad_alloc();
        Data = static_cast<T*>(grown);
        Capacity = capacity;
    }

    uint32_t Count = 0;
    uint32_t Capacity = 256;
    T* Data = nullptr;
    int ElementSize = sizeof(T);
};

using QevBW8Vector = QevVectorTemplate<unsigned char>;
