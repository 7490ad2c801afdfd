#pragma once
// Arrays of automation values with one or more dimensions and lower bounds.
// Elements are stored with the leftmost index varying fastest, so a 2-D array
// of count x n elements holds element (j, v) at flat position v * count + j.

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "hresult.h"
#include "types.h"
#include "variant.h"

struct SafeArrayBound {
    std::uint32_t count = 0;
    std::int32_t lowerBound = 0;
    friend bool operator==(const SafeArrayBound&, const SafeArrayBound&) = default;
};

class SafeArray {
public:
    // Element types: VT_I2, VT_BOOL, VT_I4, VT_R4, VT_R8, VT_DATE, VT_UI1,
    // VT_BSTR, VT_VARIANT. Elements start zeroed, empty strings or empty Variants.
    SafeArray(VARTYPE elementType, std::vector<SafeArrayBound> bounds);
    static SafeArray vector(VARTYPE elementType, std::uint32_t count, std::int32_t lowerBound = 0);
    static SafeArray matrix(VARTYPE elementType, std::uint32_t count0, std::uint32_t count1);

    VARTYPE elementType() const { return vt_; }
    std::uint32_t dimensions() const { return static_cast<std::uint32_t>(bounds_.size()); }
    // Dimensions count from 0 here.
    std::uint32_t count(std::uint32_t dim) const { return bounds_.at(dim).count; }
    std::int32_t lowerBound(std::uint32_t dim) const { return bounds_.at(dim).lowerBound; }
    std::int32_t upperBound(std::uint32_t dim) const;
    std::size_t size() const;  // all elements

    // Element access by one index per dimension; DISP_E_BADINDEX outside the bounds.
    HRESULT getElement(std::span<const std::int32_t> indices, Variant* out) const;
    // Converts value to the element type; DISP_E_TYPEMISMATCH / DISP_E_OVERFLOW when it does not convert.
    HRESULT putElement(std::span<const std::int32_t> indices, const Variant& value);

    // Element by flat position, as a Variant of the element type.
    Variant at(std::size_t flat) const;

    // Direct typed access to the elements; T must be the storage type of the
    // element type (int16_t for VT_I2 and VT_BOOL, int32_t, float, double for
    // VT_R8 and VT_DATE, uint8_t, std::u16string, Variant).
    template <class T>
    std::span<T> data()
    {
        return std::get<std::vector<T>>(storage_);
    }
    template <class T>
    std::span<const T> data() const
    {
        return std::get<std::vector<T>>(storage_);
    }

    friend bool operator==(const SafeArray&, const SafeArray&) = default;

private:
    bool flatIndex(std::span<const std::int32_t> indices, std::size_t* flat) const;

    VARTYPE vt_;
    std::vector<SafeArrayBound> bounds_;
    std::variant<std::vector<std::int16_t>, std::vector<std::int32_t>, std::vector<float>, std::vector<double>,
                 std::vector<std::uint8_t>, std::vector<std::u16string>, std::vector<Variant>>
        storage_;
};
