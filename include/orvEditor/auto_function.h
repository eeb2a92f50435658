// Registration objects for the function list. A static AutoFunctionAny or
// AutoFunctionN object registers one function while the library loads:
//   static AutoFunctionAny regAdd("ADD", &ADD, {"A", "B"});
//   static AutoFunctionN<int, std::string> regSet("SetX", &SetX, {"index", "name"});
// Invokers take the arguments as texts (or, the value invokers, as values), convert them
// by parameter type and never let an exception reach the caller.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orvCore/number_text.h"
#include "orvCore/variant_value.h"
#include "orvCore/vec_types.h"
#include "orvEditor/function_registry.h"
#include "orvEditor/value_conversions.h"
#include "orvLua/unwind.h"

namespace orv::registry {

// Text -> parameter value; int and float throw on a text without a number.
template <typename T>
T ParseArg(const std::string& text);
template <>
inline int ParseArg<int>(const std::string& text) {
    return orv::ParseInt(text);
}
template <>
inline float ParseArg<float>(const std::string& text) {
    return orv::ParseFloat(text);
}
template <>
inline bool ParseArg<bool>(const std::string& text) {
    return AutoParser<bool>(text);
}
template <>
inline std::string ParseArg<std::string>(const std::string& text) {
    return text;
}
template <>
inline Vec3 ParseArg<Vec3>(const std::string& text) {
    return AutoParser<Vec3>(text);
}
template <>
inline Vec2 ParseArg<Vec2>(const std::string& text) {
    return AutoParser<Vec2>(text);
}

// Value -> parameter value, as ParseArg of the value's text reads it; whole numbers and
// booleans skip the text.
template <typename T>
[[gnu::noinline]] T ArgFromValueText(const VariantValue& value) {
    return ParseArg<T>(VariantToText(value));
}
template <typename T>
T ArgFromValue(const VariantValue& value) {
    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
        // A whole float prints exactly in fixed notation, so its text reads back as itself.
        const float x = value.number;
        constexpr float kWholeFrom = 8388608.0f;  // 2^23: every float this large is whole
        const bool small = x > -kWholeFrom && x < kWholeFrom;
        if (value.type == VariantValue::kNumber && small &&
            x == static_cast<float>(static_cast<std::int32_t>(x)))
            return static_cast<T>(x);
        if constexpr (std::is_same_v<T, float>)
            if (value.type == VariantValue::kNumber && !small && std::isfinite(x)) return x;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.type == VariantValue::kBool) return value.flag;
    }
    return ArgFromValueText<T>(value);
}

// One argument, from its text or from its value.
template <typename T>
T ConvertArg(const std::string& text) {
    return ParseArg<T>(text);
}
template <typename T>
T ConvertArg(const VariantValue& value) {
    return ArgFromValue<T>(value);
}

// Result -> VariantValue of the matching kind, every other field cleared.
// Numbers are built in line: a compiled graph call answers one per node.
inline VariantValue ResultToVariant(float value) {
    VariantValue v;
    v.number = value;
    return v;
}
inline VariantValue ResultToVariant(int value) {
    return ResultToVariant(static_cast<float>(value));
}
VariantValue ResultToVariant(bool value);
VariantValue ResultToVariant(const std::string& value);
VariantValue ResultToVariant(const Vec3& value);
VariantValue ResultToVariant(const Vec2& value);

// The value a failed value-returning invocation answers: the text "error".
VariantValue ErrorVariant();

// Appends one descriptor to the function list.
void AppendDescriptor(FunctionDescriptor descriptor);

template <typename... Args>
std::vector<std::string> ParamTypeTexts() {
    return {TypeNameText<Args>()...};
}

std::vector<std::string> CopyNames(std::initializer_list<const char*> names);

// The per-signature maps live in orvEditor, one per signature for the whole process.
struct SignatureMapBase {
    virtual ~SignatureMapBase() = default;
};
SignatureMapBase& GetSignatureMapSlot(std::type_index signature,
                                      std::unique_ptr<SignatureMapBase> (*create)());

template <typename... Args>
struct SignatureMap : SignatureMapBase {
    std::unordered_map<std::string, std::function<void(Args...)>> callables;
};

}  // namespace orv::registry

// Name -> stored callable of the void form taking Args...; last registration wins.
template <typename... Args>
std::unordered_map<std::string, std::function<void(Args...)>>& GetSignatureMap() {
    using Map = orv::registry::SignatureMap<Args...>;
    static Map& map = static_cast<Map&>(orv::registry::GetSignatureMapSlot(
        typeid(void(Args...)),
        []() -> std::unique_ptr<orv::registry::SignatureMapBase> { return std::make_unique<Map>(); }));
    return map.callables;
}

// Calls a stored void callable with the arguments (texts or values) converted, last
// parameter first. False, after "[AutoFunctionN] error parsing args", when a conversion
// or the call threw.
template <typename... Args, typename Source>
bool SafeInvoke(const std::function<void(Args...)>& callable, const Source& args) {
    constexpr std::size_t kCount = sizeof...(Args);
    try {
        if (args.size() < kCount) throw std::invalid_argument("too few arguments");
        std::tuple<std::decay_t<Args>...> values;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((std::get<kCount - 1 - I>(values) =
                  orv::registry::ConvertArg<std::tuple_element_t<kCount - 1 - I, decltype(values)>>(
                      args[kCount - 1 - I])),
             ...);
        }
        (std::make_index_sequence<kCount>{});
        std::apply(callable, values);  // an empty callable throws std::bad_function_call
        return true;
    } catch (...) {
        if (orvlua::IsLuaUnwind()) throw;  // a Lua error on its way to its protected call
        std::cout << "[AutoFunctionN] error parsing args\n";
        return false;
    }
}

// Registers a function without result; the invoker finds the callable by name in
// its signature's map and always answers the default VariantValue.
template <typename... Args>
class AutoFunctionN {
public:
    using Function = void (*)(Args...);

    AutoFunctionN(const std::string& name, Function function, std::initializer_list<const char*> paramNames)
        : AutoFunctionN(name,
                        function ? std::function<void(Args...)>(function) : std::function<void(Args...)>(),
                        orv::registry::CopyNames(paramNames), orv::registry::ParamTypeTexts<Args...>()) {}

    AutoFunctionN(const std::string& name, std::function<void(Args...)> callable,
                  std::vector<std::string> paramNames, std::vector<std::string> paramTypes) {
        GetSignatureMap<Args...>()[name] = std::move(callable);
        FunctionDescriptor descriptor;
        descriptor.name = name;
        descriptor.paramCount = sizeof...(Args);
        descriptor.invoker = [name](const std::vector<std::string>& args) { return Invoke(name, args); };
        descriptor.valueInvoker = [name](std::span<const VariantValue> args) { return Invoke(name, args); };
        descriptor.returnType = "void";
        descriptor.paramNames = std::move(paramNames);
        descriptor.paramTypes = std::move(paramTypes);
        orv::registry::AppendDescriptor(std::move(descriptor));
    }

private:
    template <typename Source>
    static VariantValue Invoke(const std::string& name, const Source& args) {
        const auto& map = GetSignatureMap<Args...>();
        const auto it = map.find(name);
        if (it != map.end() && args.size() == sizeof...(Args)) SafeInvoke<Args...>(it->second, args);
        return VariantValue{};
    }
};

// Registers a function with a result (int, float, bool, string, Vec2 or Vec3). The
// invoker holds the function pointer, converts the texts first to last and answers the
// result, or the text "error" after "[AutoFunctionAny] error parsing args".
template <typename Function>
class AutoFunctionAny;

template <typename R, typename... Args>
class AutoFunctionAny<R (*)(Args...)> {
public:
    using Function = R (*)(Args...);

    AutoFunctionAny(const std::string& name, Function function,
                    std::initializer_list<const char*> paramNames) {
        FunctionDescriptor descriptor;
        descriptor.name = name;
        descriptor.paramCount = sizeof...(Args);
        descriptor.invoker = [function](const std::vector<std::string>& args) {
            return Invoke(function, args);
        };
        descriptor.valueInvoker = [function](std::span<const VariantValue> args) {
            return Invoke(function, args);
        };
        descriptor.returnType = TypeNameText<R>();
        descriptor.paramNames = orv::registry::CopyNames(paramNames);
        descriptor.paramTypes = orv::registry::ParamTypeTexts<Args...>();
        orv::registry::AppendDescriptor(std::move(descriptor));
    }

    // Converts the texts or values first to last, then calls.
    template <typename Source>
    static VariantValue Invoke(Function function, const Source& args) {
        try {
            if (args.size() < sizeof...(Args)) throw std::invalid_argument("too few arguments");
            return [&]<std::size_t... I>(std::index_sequence<I...>) {
                // A braced list converts its elements first to last.
                std::tuple<std::decay_t<Args>...> values{
                    orv::registry::ConvertArg<std::decay_t<Args>>(args[I])...};
                return orv::registry::ResultToVariant(std::apply(function, values));
            }
            (std::index_sequence_for<Args...>{});
        } catch (...) {
            if (orvlua::IsLuaUnwind()) throw;  // a Lua error on its way to its protected call
            std::cout << "[AutoFunctionAny] error parsing args\n";
            return orv::registry::ErrorVariant();
        }
    }
};

template <typename R, typename... Args>
AutoFunctionAny(const std::string&, R (*)(Args...), std::initializer_list<const char*>)
    -> AutoFunctionAny<R (*)(Args...)>;
