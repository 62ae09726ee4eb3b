/*
 * Turns a listener type conflict into an exception, so Entry never hands back an entry of another
 * type.
 */
#include "frame/event_center.h"

#include "engine/core/type_name.h"

void EventCenter::Mismatch(std::string_view name, const std::type_info& has,
                           const std::type_info& asked) {
    throw EventTypeMismatch("event \"" + std::string(name) + "\" carries " +
                            engine::ClassNameOf(has) + ", not " + engine::ClassNameOf(asked));
}
