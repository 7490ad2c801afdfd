#pragma once
// Declarative dispatch maps: each member of an automation interface is listed
// once with its dispatch id, name, type and the C++ members that serve it.
// The map answers GetIDsOfNames and Invoke for an object, and its entries are
// the type description that hosts and property pages read.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QHash>
#include <QString>

#include "dispatchtraits.h"
#include "typeinfo.h"
#include "unknown.h"

namespace dispatch_detail {

template <class F>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<std::remove_cvref_t<A>...>;
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

template <class Tuple>
struct VtList;
template <class... A>
struct VtList<std::tuple<A...>> {
    static std::vector<VARTYPE> get() { return {VariantTraits<A>::vt...}; }
};

// Calls a member with arguments taken from Variants already of the declared types.
template <auto Fn, class T, class Args, std::size_t... I>
decltype(auto) callWith(T& self, [[maybe_unused]] std::span<const Variant> args, std::index_sequence<I...>)
{
    return (self.*Fn)(VariantTraits<std::tuple_element_t<I, Args>>::from(args[I])...);
}

template <auto Fn, class T>
Variant callToVariant(T& self, std::span<const Variant> args)
{
    using Info = MemberFn<decltype(Fn)>;
    using Args = typename Info::Args;
    constexpr auto n = std::tuple_size_v<Args>;
    if constexpr (std::is_void_v<typename Info::Result>) {
        callWith<Fn, T, Args>(self, args, std::make_index_sequence<n>{});
        return Variant();
    } else {
        return VariantTraitsOf<typename Info::Result>::to(callWith<Fn, T, Args>(self, args, std::make_index_sequence<n>{}));
    }
}

// Coerces the arguments first, first + 1, ... of a call (counted in call
// order; DISPPARAMS holds them last-first) to the declared types. VT_VARIANT
// arguments pass as they come, so a by-reference one can be written through.
HRESULT coerceArguments(const DISPPARAMS& params, std::size_t first, const std::vector<VARTYPE>& types,
                        std::vector<Variant>* out, std::uint32_t* argErr);

// Fills EXCEPINFO for an error raised inside a member; returns what Invoke returns.
HRESULT reportException(SCODE code, const std::string& description, const std::string& source, EXCEPINFO* info,
                        std::uint16_t wCode = 0);

// Runs a member, turning C++ exceptions into automation errors.
HRESULT guardedCall(const std::function<void()>& call, EXCEPINFO* info);

}  // namespace dispatch_detail

template <class T>
class DispatchMap {
public:
    using Getter = std::function<Variant(T&, std::span<const Variant>)>;
    using Setter = std::function<void(T&, std::span<const Variant>, const Variant&)>;

    struct Entry {
        DispMemberInfo info;
        Getter get;  // property get or method call
        Setter put;  // empty: read-only
    };

    // A property with a getter and, unless Set is nullptr, a setter. Extra
    // getter parameters are indexes; the setter takes the same indexes, then the value.
    template <auto Get, auto Set = nullptr>
    DispatchMap& property(DISPID id, std::string name, std::uint32_t attributes = DISPATTR_BINDABLE)
    {
        using Info = dispatch_detail::MemberFn<decltype(Get)>;
        Entry e;
        e.info = {id, std::move(name), false, VariantTraitsOf<typename Info::Result>::vt,
                  dispatch_detail::VtList<typename Info::Args>::get(), std::is_null_pointer_v<decltype(Set)>,
                  attributes};
        e.get = &dispatch_detail::callToVariant<Get, T>;
        if constexpr (!std::is_null_pointer_v<decltype(Set)>) {
            e.put = [](T& self, std::span<const Variant> indexes, const Variant& value) {
                std::vector<Variant> all(indexes.begin(), indexes.end());
                all.push_back(value);
                dispatch_detail::callToVariant<Set, T>(self, all);
            };
        }
        return add(std::move(e));
    }

    template <auto Fn>
    DispatchMap& method(DISPID id, std::string name)
    {
        using Info = dispatch_detail::MemberFn<decltype(Fn)>;
        Entry e;
        VARTYPE result = VT_EMPTY;
        if constexpr (!std::is_void_v<typename Info::Result>) result = VariantTraitsOf<typename Info::Result>::vt;
        e.info = {id, std::move(name), true, result, dispatch_detail::VtList<typename Info::Args>::get(), false,
                  DISPATTR_NONE};
        e.get = &dispatch_detail::callToVariant<Fn, T>;
        return add(std::move(e));
    }

    const std::vector<Entry>& entries() const { return entries_; }

    const Entry* find(DISPID id) const
    {
        const auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : &entries_[*it];
    }

    const Entry* findByName(std::u16string_view name) const
    {
        const auto it = byName_.find(foldName(name));
        return it == byName_.end() ? nullptr : &entries_[*it];
    }

    HRESULT getIDsOfNames(const char16_t* const* names, std::uint32_t count, DISPID* ids) const
    {
        if (!names || !ids) return E_POINTER;
        HRESULT h = S_OK;
        for (std::uint32_t i = 0; i < count; ++i) {
            // Only members have names here; argument names are unknown.
            const Entry* e = i == 0 && names[0] ? findByName(names[0]) : nullptr;
            ids[i] = e ? e->info.id : DISPID_UNKNOWN;
            if (!e) h = DISP_E_UNKNOWNNAME;
        }
        return h;
    }

    HRESULT invoke(T& self, DISPID id, std::uint16_t flags, DISPPARAMS* params, Variant* result, EXCEPINFO* info,
                   std::uint32_t* argErr) const
    {
        const Entry* e = find(id);
        if (!e) return DISP_E_MEMBERNOTFOUND;
        DISPPARAMS none;
        const DISPPARAMS& p = params ? *params : none;
        const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
        if (put) {
            if (e->info.isMethod) return DISP_E_MEMBERNOTFOUND;
            if (p.cNamedArgs != 1 || !p.rgdispidNamedArgs || p.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
                return DISP_E_PARAMNOTOPTIONAL;
            if (p.cArgs != e->info.params.size() + 1) return DISP_E_BADPARAMCOUNT;
            if (!e->put) return dispatch_detail::reportException(CTL_E_SETNOTSUPPORTED, {}, {}, info);
            std::vector<Variant> indexes;
            if (const HRESULT h = dispatch_detail::coerceArguments(p, 0, e->info.params, &indexes, argErr); FAILED(h))
                return h;
            std::vector<Variant> value;
            if (const HRESULT h =
                    dispatch_detail::coerceArguments(p, e->info.params.size(), {e->info.type}, &value, argErr);
                FAILED(h))
                return h;
            return dispatch_detail::guardedCall([&] { e->put(self, indexes, value.front()); }, info);
        }
        if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
        if (p.cNamedArgs != 0) return DISP_E_NONAMEDARGS;
        if (p.cArgs != e->info.params.size()) return DISP_E_BADPARAMCOUNT;
        std::vector<Variant> args;
        if (const HRESULT h = dispatch_detail::coerceArguments(p, 0, e->info.params, &args, argErr); FAILED(h))
            return h;
        Variant value;
        const HRESULT h = dispatch_detail::guardedCall([&] { value = e->get(self, args); }, info);
        if (SUCCEEDED(h) && result) *result = std::move(value);
        return h;
    }

private:
    static QString foldName(std::u16string_view name)
    {
        return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size())).toCaseFolded();
    }

    DispatchMap& add(Entry e)
    {
        const auto index = static_cast<qsizetype>(entries_.size());
        byId_.insert(e.info.id, index);
        byName_.insert(foldName(toUtf16(e.info.name)), index);
        entries_.push_back(std::move(e));
        return *this;
    }

    std::vector<Entry> entries_;
    QHash<DISPID, qsizetype> byId_;
    QHash<QString, qsizetype> byName_;
};

// Implements the IDispatch part of interface I for T from T::dispatchMap().
// Derive T from ComObject<DispatchImpl<T, I>, ...>.
template <class T, class I = IDispatch>
class DispatchImpl : public I {
public:
    HRESULT GetTypeInfoCount(std::uint32_t* count) override
    {
        if (!count) return E_POINTER;
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t index, LCID, void** typeInfo) override
    {
        if (!typeInfo) return E_POINTER;
        *typeInfo = nullptr;
        if (index != 0) return DISP_E_BADINDEX;
        // Made once per class from its dispatch map, which never changes.
        static const ComPtr<ITypeInfo> info = [] {
            std::vector<DispMemberInfo> members;
            for (const auto& entry : T::dispatchMap().entries()) members.push_back(entry.info);
            return makeTypeInfo(I::iid, members);
        }();
        info->AddRef();
        *typeInfo = info.get();
        return S_OK;
    }
    HRESULT GetIDsOfNames(REFIID, const char16_t* const* names, std::uint32_t count, LCID, DISPID* ids) override
    {
        return T::dispatchMap().getIDsOfNames(names, count, ids);
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, std::uint16_t flags, DISPPARAMS* params, Variant* result,
                   EXCEPINFO* info, std::uint32_t* argErr) override
    {
        return T::dispatchMap().invoke(static_cast<T&>(*this), id, flags, params, result, info, argErr);
    }

protected:
    ~DispatchImpl() = default;
};
