/*
 * Registers the component under its name, with no fields to load.
 */
#include "traffic/WaypointGizmos.h"

#include "platform/scene/ComponentRegistry.h"

namespace ct {

void WaypointGizmos::Register() { ComponentRegistry::Instance().Add<WaypointGizmos>("WaypointGizmos"); }

}  // namespace ct
