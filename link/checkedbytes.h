#pragma once
// A byte array addressed with the indexes the windows are described with (1..11 for the
// image's digital and analog arrays, 0..19 for the Codesys register images, 0..32 for the
// Schneider frame). An index out of range fails loudly in debug builds; in release builds a
// read gives 0 and a write lands in a scratch byte, so nothing past the array is touched.
#include <array>
#include <cstdint>
#include <cstring>
#include <QtGlobal>

template <int Lo, int Hi>
class CheckedBytes {
    static_assert(Hi >= Lo, "empty range");

public:
    static constexpr int low = Lo;
    static constexpr int high = Hi;
    static constexpr int size = Hi - Lo + 1;

    static constexpr bool contains(int i) { return i >= Lo && i <= Hi; }

    uint8_t &operator[](int i)
    {
        Q_ASSERT_X(contains(i), "CheckedBytes", "index out of range");
        if (!contains(i)) {
            scratch_ = 0;
            return scratch_;
        }
        return bytes_[size_t(i - Lo)];
    }
    uint8_t operator[](int i) const
    {
        Q_ASSERT_X(contains(i), "CheckedBytes", "index out of range");
        return contains(i) ? bytes_[size_t(i - Lo)] : 0;
    }

    // Checked access that never asserts: for indexes computed from a PLC's reply or from a
    // user's settings, where out of range is a case to handle, not a programming error.
    uint8_t get(int i) const { return contains(i) ? bytes_[size_t(i - Lo)] : 0; }
    bool set(int i, uint8_t v)
    {
        if (!contains(i))
            return false;
        bytes_[size_t(i - Lo)] = v;
        return true;
    }

    void fill(uint8_t v) { bytes_.fill(v); }
    uint8_t *data() { return bytes_.data(); }
    const uint8_t *data() const { return bytes_.data(); }
    bool operator==(const CheckedBytes &o) const { return bytes_ == o.bytes_; }

private:
    std::array<uint8_t, size_t(size)> bytes_{};
    uint8_t scratch_ = 0;
};
