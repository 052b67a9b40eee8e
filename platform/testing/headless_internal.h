#pragma once
// The running headless backend for the driver's calls; raises Exception when another runs.

#include "platform/backend/headless/headless_backend.h"

namespace qel::Headless {

backend::HeadlessBackend& RunningBackend();

}  // namespace qel::Headless
