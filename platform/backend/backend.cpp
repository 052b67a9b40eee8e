#include "platform/backend/backend.h"

#include "platform/backend/headless/headless_backend.h"

namespace qel::backend {

namespace {
// Never destroyed: components that outlive main's return may still close their windows.
std::unique_ptr<Backend>& slot() {
    static auto* current = new std::unique_ptr<Backend>;
    return *current;
}
}  // namespace

Backend& Current() {
    auto& current = slot();
    if (!current) current = std::make_unique<HeadlessBackend>();
    return *current;
}

void Install(std::unique_ptr<Backend> backend) { slot() = std::move(backend); }

}  // namespace qel::backend
