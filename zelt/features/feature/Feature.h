#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "zelt/core/AttributeCollection.h"
#include "zelt/core/Status.h"
#include "zelt/core/System.h"

namespace zelt::features {

// The common base of the device features: the request's attributes, the operating-system facade,
// a host's optional hooks, a progress value and the status of the last recorded step.
class Feature {
public:
    // Hooks through which a host follows a job. A hook runs only when it and the context are both set.
    struct Callbacks {
        void* context = nullptr; // not owned; first argument of every hook
        void (*progressCallback)(void* context, uint8_t progress) = nullptr;
        void (*statusCallback)(void* context, const zelt::core::Status& status) = nullptr;
        int (*queryCallback)(void* context, ...) = nullptr;
    };

    // Empty input attributes and a System of its own.
    Feature();
    // A copy of the attributes and a share of the given System.
    Feature(const zelt::core::AttributeCollection& attributes, std::shared_ptr<zelt::core::System> system);
    virtual ~Feature();

    Feature(const Feature&) = delete;
    Feature& operator=(const Feature&) = delete;

    zelt::core::Status getStatus() const { return status_; }
    // Stores the status, then tells the host (with the argument, not the stored copy).
    void setStatus(const zelt::core::Status& status);
    // Stores the progress, then tells the host.
    void setProgress(uint8_t progress);
    void setCallbacks(const Callbacks& callbacks) { callbacks_ = callbacks; }

    // Asks the host: the arguments go unchanged to the query hook, whose answer is returned; 0 without
    // a hook or context. The hook is a C variadic function, so only trivially copyable values pass.
    template <typename... Args>
    int query(Args... args) {
        static_assert((std::is_trivially_copyable_v<Args> && ...),
                      "Feature::query passes its arguments through C varargs: trivially copyable types only");
        if (callbacks_.queryCallback == nullptr || callbacks_.context == nullptr) return 0;
        return callbacks_.queryCallback(callbacks_.context, args...);
    }

    // Read-only views for users and tests; subclasses use the fields.
    const zelt::core::AttributeCollection& getInputAttributes() const { return inputAttributes_; }
    const std::shared_ptr<zelt::core::System>& getSystem() const { return system_; }
    uint8_t getProgress() const { return progress_; }

protected:
    zelt::core::AttributeCollection inputAttributes_;
    std::shared_ptr<zelt::core::System> system_;

private:
    Callbacks callbacks_;
    uint8_t progress_ = 0;
    zelt::core::Status status_;
};

} // namespace zelt::features
