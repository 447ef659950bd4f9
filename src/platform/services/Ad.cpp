/*
 * Forwards requests to the service with a shared handle, so a shared pointer must already own the
 * ad.
 */
#include "platform/services/Ad.h"

#include "platform/services/AdService.h"

namespace ct {

Ad::Ad(Kind kind, std::string unitId, AdService& service)
    : kind_(kind), unitId_(std::move(unitId)), service_(service) {}

void Ad::Load() { service_.BeginLoad(shared_from_this()); }

void Ad::Show() { service_.BeginShow(shared_from_this()); }

}  // namespace ct
