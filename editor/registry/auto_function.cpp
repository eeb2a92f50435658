// Shared pieces of the registration objects: result conversion, the per-signature
// map slots and appending descriptors.
#include "orvEditor/auto_function.h"

#include <mutex>

namespace orv::registry {

namespace {

VariantValue OfKind(int kind) {
    VariantValue value;
    value.type = kind;
    return value;
}

}  // namespace

VariantValue ResultToVariant(int value) { return ResultToVariant(static_cast<float>(value)); }

VariantValue ResultToVariant(float value) {
    VariantValue result = OfKind(0);
    result.number = value;
    return result;
}

VariantValue ResultToVariant(bool value) {
    VariantValue result = OfKind(1);
    result.flag = value;
    return result;
}

VariantValue ResultToVariant(const std::string& value) {
    VariantValue result = OfKind(2);
    result.text = value;
    return result;
}

VariantValue ResultToVariant(const Vec3& value) {
    VariantValue result = OfKind(3);
    result.vec3 = value;
    return result;
}

VariantValue ResultToVariant(const Vec2& value) {
    VariantValue result = OfKind(4);
    result.vec2 = value;
    return result;
}

VariantValue ErrorVariant() { return ResultToVariant(std::string("error")); }

void AppendDescriptor(FunctionDescriptor descriptor) { GetFunctionRegistry().push_back(std::move(descriptor)); }

std::vector<std::string> CopyNames(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

SignatureMapBase& GetSignatureMapSlot(std::type_index signature, std::unique_ptr<SignatureMapBase> (*create)()) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::unique_ptr<SignatureMapBase>> slots;
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = slots[signature];
    if (!slot) slot = create();
    return *slot;
}

}  // namespace orv::registry
