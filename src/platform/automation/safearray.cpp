/*
 * Stores an automation array as one flat typed vector, chosen by element type in the constructor
 * and held in a std::variant, next to each dimension's count and lower bound. flatIndex turns one
 * index per dimension into a flat position, with the leftmost index varying fastest. getElement
 * and putElement reject bad indices through flatIndex. at reads by flat position and wraps the
 * element in a Variant, while putElement converts values to the element type first. VT_BOOL shares
 * int16 storage with VT_I2, and VT_DATE shares double storage with VT_R8, so at and putElement
 * tell them apart by vt_.
 */
#include "safearray.h"

#include <stdexcept>

namespace {

// Value-initialised, so numbers start at 0, strings empty and Variants empty.
template <class T>
std::vector<T> make(std::size_t n)
{
    return std::vector<T>(n);
}

}  // namespace

SafeArray::SafeArray(VARTYPE elementType, std::vector<SafeArrayBound> bounds) : vt_(elementType), bounds_(std::move(bounds))
{
    if (bounds_.empty()) throw std::invalid_argument("SafeArray needs at least one dimension");
    // The product of all counts; any dimension with count 0 gives an array with no elements.
    const std::size_t n = size();
    switch (vt_) {
    case VT_I2:
    case VT_BOOL: storage_ = make<std::int16_t>(n); break;
    case VT_I4: storage_ = make<std::int32_t>(n); break;
    case VT_R4: storage_ = make<float>(n); break;
    case VT_R8:
    case VT_DATE: storage_ = make<double>(n); break;
    case VT_UI1: storage_ = make<std::uint8_t>(n); break;
    case VT_BSTR: storage_ = make<std::u16string>(n); break;
    case VT_VARIANT: storage_ = make<Variant>(n); break;
    // Any type outside the listed ones throws, so vt_ is always one of them.
    default: throw std::invalid_argument("SafeArray element type not supported");
    }
}

SafeArray SafeArray::vector(VARTYPE elementType, std::uint32_t count, std::int32_t lowerBound)
{
    return SafeArray(elementType, {{count, lowerBound}});
}

SafeArray SafeArray::matrix(VARTYPE elementType, std::uint32_t count0, std::uint32_t count1)
{
    return SafeArray(elementType, {{count0, 0}, {count1, 0}});
}

std::int32_t SafeArray::upperBound(std::uint32_t dim) const
{
    const auto& b = bounds_.at(dim);
    // With count 5 and lower bound 1 this gives 5; with count 0 it gives lowerBound - 1.
    return b.lowerBound + static_cast<std::int32_t>(b.count) - 1;
}

std::size_t SafeArray::size() const
{
    std::size_t n = 1;
    for (const auto& b : bounds_) n *= b.count;
    return n;
}

bool SafeArray::flatIndex(std::span<const std::int32_t> indices, std::size_t* flat) const
{
    // The number of indices must equal the number of dimensions.
    if (indices.size() != bounds_.size()) return false;
    std::size_t pos = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < bounds_.size(); ++d) {
        // 64-bit so that subtracting the lower bound cannot overflow: index -3 with lower bound -5
        // gives offset 2.
        const std::int64_t offset = std::int64_t{indices[d]} - bounds_[d].lowerBound;
        if (offset < 0 || offset >= bounds_[d].count) return false;
        // Bounds {3, 1}, {2, 0} and indices (2, 1): d0 gives offset 1, pos 1, then stride becomes
        // 3; d1 gives offset 1, so pos = 1 + 1 × 3 = 4.
        pos += static_cast<std::size_t>(offset) * stride;
        stride *= bounds_[d].count;
    }
    *flat = pos;
    return true;
}

Variant SafeArray::at(std::size_t flat) const
{
    switch (vt_) {
    case VT_I2: return Variant(std::get<std::vector<std::int16_t>>(storage_).at(flat));
    // Any nonzero stored value reads as true.
    case VT_BOOL: return Variant(std::get<std::vector<std::int16_t>>(storage_).at(flat) != 0);
    case VT_I4: return Variant(std::get<std::vector<std::int32_t>>(storage_).at(flat));
    case VT_R4: return Variant(std::get<std::vector<float>>(storage_).at(flat));
    case VT_R8: return Variant(std::get<std::vector<double>>(storage_).at(flat));
    case VT_DATE: return Variant::fromDate(std::get<std::vector<double>>(storage_).at(flat));
    case VT_UI1: return Variant(std::get<std::vector<std::uint8_t>>(storage_).at(flat));
    case VT_BSTR: return Variant(std::get<std::vector<std::u16string>>(storage_).at(flat));
    // The only remaining type is VT_VARIANT.
    default: return std::get<std::vector<Variant>>(storage_).at(flat);
    }
}

HRESULT SafeArray::getElement(std::span<const std::int32_t> indices, Variant* out) const
{
    if (!out) return E_POINTER;
    std::size_t flat = 0;
    // On a bad index, *out is left unchanged.
    if (!flatIndex(indices, &flat)) return DISP_E_BADINDEX;
    *out = at(flat);
    return S_OK;
}

HRESULT SafeArray::putElement(std::span<const std::int32_t> indices, const Variant& value)
{
    std::size_t flat = 0;
    if (!flatIndex(indices, &flat)) return DISP_E_BADINDEX;
    if (vt_ == VT_VARIANT) {
        // VT_VARIANT elements accept any type, so the value is stored without conversion.
        std::get<std::vector<Variant>>(storage_)[flat] = value.deref();
        return S_OK;
    }
    Variant v = value.deref();
    // A failed conversion returns before the switch, so the element keeps its old value.
    if (const HRESULT h = v.changeType(vt_); FAILED(h)) return h;
    switch (vt_) {
    case VT_I2: std::get<std::vector<std::int16_t>>(storage_)[flat] = v.iVal(); break;
    // Booleans are stored as VARIANT_TRUE or VARIANT_FALSE, not as 1 or 0.
    case VT_BOOL: std::get<std::vector<std::int16_t>>(storage_)[flat] = v.boolVal() ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_I4: std::get<std::vector<std::int32_t>>(storage_)[flat] = v.lVal(); break;
    case VT_R4: std::get<std::vector<float>>(storage_)[flat] = v.fltVal(); break;
    case VT_R8: std::get<std::vector<double>>(storage_)[flat] = v.dblVal(); break;
    case VT_DATE: std::get<std::vector<double>>(storage_)[flat] = v.date(); break;
    case VT_UI1: std::get<std::vector<std::uint8_t>>(storage_)[flat] = v.bVal(); break;
    case VT_BSTR: std::get<std::vector<std::u16string>>(storage_)[flat] = v.bstrVal(); break;
    default: return DISP_E_BADVARTYPE;
    }
    return S_OK;
}
