#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class FieldVisitor;

// A list as the visitor sees it: its size, a way to rebuild it with fresh
// elements (reading), and a visit of one element.
class ListAccess {
  public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Reset(std::size_t count) = 0;
    virtual void VisitElement(FieldVisitor& visitor, std::size_t index) = 0;
};

// Walks the serialised fields of a record. A record lists them once, in
// declaration order, in a member `void Visit(engine::FieldVisitor& v)` that
// calls `v("name", field)` for each; the same member serves writing and
// reading (JSON text and CBOR). A type that cannot carry the member may offer
// a free function `VisitFields(engine::FieldVisitor&, T&)` found by ADL.
//
// Reading leaves a field untouched when its key is missing or null, so a
// record keeps its defaults for fields an older writer did not know.
// An empty name addresses the current list element.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    virtual bool Reading() const = 0;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::int32_t& value) = 0;
    virtual void Field(std::string_view name, std::int64_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    // A nested record: `fields` visits its members with this visitor.
    virtual void Record(std::string_view name, const std::function<void(FieldVisitor&)>& fields) = 0;
    virtual void List(std::string_view name, ListAccess& list) = 0;

    template <class T> void operator()(std::string_view name, T& value);
};

template <class T>
concept HasVisitMember = requires(T& t, FieldVisitor& v) {
    t.Visit(v);
};
template <class T>
concept HasVisitFields = requires(T& t, FieldVisitor& v) {
    VisitFields(v, t);
};
template <class T>
concept VisitableRecord = HasVisitMember<T> || HasVisitFields<T>;

template <class T> void VisitRecordFields(FieldVisitor& v, T& record) {
    if constexpr (HasVisitMember<T>)
        record.Visit(v);
    else
        VisitFields(v, record);
}

template <class T> void VisitValue(FieldVisitor& v, std::string_view name, T& value);

namespace detail {

template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class Vec> class VectorAccess final : public ListAccess {
  public:
    explicit VectorAccess(Vec& vec) : vec_(vec) {}
    std::size_t Size() const override { return vec_.size(); }
    void Reset(std::size_t count) override {
        // Every element read starts from its own defaults.
        vec_.clear();
        vec_.resize(count);
        if constexpr (IsSharedPtr<typename Vec::value_type>::value) {
            for (auto& element : vec_)
                element = std::make_shared<typename Vec::value_type::element_type>();
        }
    }
    void VisitElement(FieldVisitor& visitor, std::size_t index) override {
        VisitValue(visitor, {}, vec_[index]);
    }

  private:
    Vec& vec_;
};

} // namespace detail

// Dispatches one value to the visitor by its type.
template <class T> void VisitValue(FieldVisitor& v, std::string_view name, T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                  std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, std::string>) {
        v.Field(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(sizeof(T) <= sizeof(std::int32_t), "enumerations are saved as 32-bit integers");
        auto raw = static_cast<std::int32_t>(value);
        v.Field(name, raw);
        if (v.Reading()) value = static_cast<T>(raw);
    } else if constexpr (detail::IsVector<T>::value) {
        detail::VectorAccess<T> access(value);
        v.List(name, access);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        using Element = typename T::element_type;
        if (value) {
            VisitValue(v, name, *value);
        } else if (v.Reading()) {
            value = std::make_shared<Element>();
            VisitValue(v, name, *value);
        } else {
            Element fresh{};
            VisitValue(v, name, fresh);
        }
    } else if constexpr (VisitableRecord<T>) {
        v.Record(name, [&value](FieldVisitor& inner) { VisitRecordFields(inner, value); });
    } else {
        static_assert(sizeof(T) == 0, "this type has no serialised form: give it a Visit member");
    }
}

template <class T> void FieldVisitor::operator()(std::string_view name, T& value) {
    VisitValue(*this, name, value);
}

} // namespace engine
