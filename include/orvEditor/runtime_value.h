// The value a running graph keeps per name (variables, function results, flags).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "orvCore/vec_types.h"

struct RuntimeValue {
    enum Code : std::int32_t {
        None = 0,
        Bool = 1,
        Int = 2,
        Float = 3,
        String = 4,
        Vec3Value = 5,
        Vec2Value = 6
    };

    std::int32_t code = None;
    union {
        std::int32_t i;  // first, so a cleared value clears all four bytes
        float f;
        bool b;
    } scalar{};  // the bool, int or float of codes 1 to 3, sharing one place
    std::string text;
    Vec3 vec3{0.0f, 0.0f, 0.0f};
    Vec2 vec2{0.0f, 0.0f};

    RuntimeValue() = default;
    static RuntimeValue FromBool(bool value);
    static RuntimeValue FromInt(std::int32_t value);
    static RuntimeValue FromFloat(float value);
    static RuntimeValue FromString(std::string value);
    static RuntimeValue FromVec3(const Vec3& value);
    static RuntimeValue FromVec2(const Vec2& value);
};

// A hash map from name to RuntimeValue that counts new keys and removals, so compiled
// graph steps can keep pointers to entries and remember which names were absent: a
// pointer holds until Erasures() changes, an absence until Insertions() changes.
class RuntimeValueMap : private std::unordered_map<std::string, RuntimeValue> {
    using Base = std::unordered_map<std::string, RuntimeValue>;

public:
    using Base::at;
    using Base::begin;
    using Base::const_iterator;
    using Base::count;
    using Base::empty;
    using Base::end;
    using Base::find;
    using Base::iterator;
    using Base::key_type;
    using Base::mapped_type;
    using Base::size;
    using Base::value_type;

    RuntimeValue& operator[](const std::string& key) { return Slot(key); }
    RuntimeValue& operator[](std::string&& key) { return Slot(std::move(key)); }
    // Inserts when key is new; the entry and whether it was inserted.
    template <typename Key, typename Value>
    std::pair<iterator, bool> emplace(Key&& key, Value&& value) {
        auto result = Base::try_emplace(std::forward<Key>(key), std::forward<Value>(value));
        if (result.second) ++insertions_;
        return result;
    }
    std::size_t erase(const std::string& key) {
        ++erasures_;
        return Base::erase(key);
    }
    void clear() {
        ++erasures_;
        Base::clear();
    }

    std::uint64_t Insertions() const { return insertions_; }
    std::uint64_t Erasures() const { return erasures_; }

private:
    template <typename Key>
    RuntimeValue& Slot(Key&& key) {
        auto [it, inserted] = Base::try_emplace(std::forward<Key>(key));
        if (inserted) ++insertions_;
        return it->second;
    }

    std::uint64_t insertions_ = 0;
    std::uint64_t erasures_ = 0;
};
