#include "app/command_handlers.h"
#include "demo/demo_profile.h"
#include "text/calendar.h"

namespace saldovyn {

Result<json> cmd_load_demo_user(const CommandContext& ctx, const CommandArgs&) {
    // The calendar is read once, here; everything below works from that day.
    if (auto s = load_demo_user(ctx.config, localToday()); !s.ok()) return s.take_error();
    return json(nullptr);
}

}  // namespace saldovyn
