// Shared pieces of the registration objects: result conversion, the per-signature
// map slots and appending descriptors.
#include "orvEditor/auto_function.h"

#include <mutex>

namespace orv::registry {

VariantValue ResultToVariant(bool value) {
    return VariantValue::FromBool(value);
}
VariantValue ResultToVariant(const std::string& value) {
    return VariantValue::FromString(value);
}
VariantValue ResultToVariant(const Vec3& value) {
    return VariantValue::FromVec3(value);
}
VariantValue ResultToVariant(const Vec2& value) {
    return VariantValue::FromVec2(value);
}

VariantValue ErrorVariant() {
    return ResultToVariant(std::string("error"));
}

void AppendDescriptor(FunctionDescriptor descriptor) {
    GetFunctionRegistry().push_back(std::move(descriptor));
}

std::vector<std::string> CopyNames(std::initializer_list<const char*> names) {
    return std::vector<std::string>(names.begin(), names.end());
}

SignatureMapBase& GetSignatureMapSlot(std::type_index signature,
                                      std::unique_ptr<SignatureMapBase> (*create)()) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::unique_ptr<SignatureMapBase>> slots;
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = slots[signature];
    if (!slot) slot = create();
    return *slot;
}

}  // namespace orv::registry
