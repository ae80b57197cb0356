/*
 * Keeps the command records per X connection and hands out one shared CommandConnection per socket
 * path, held weakly so it closes once its last holder lets go.
 */
#include "platform/window_manager/manager_commands.h"

#include "platform/window_manager/command_connection.h"
#include "platform/xcb/toolkit_connection.h"

namespace window_manager {

ManagerCommands& toolkitManagerCommands() {
    static platform::xcb::ConnectionAnswers<ManagerCommands> records;
    return records.of(platform::xcb::toolkitXConnection());
}

std::shared_ptr<CommandConnection> commandConnectionTo(platform::Scheduler& scheduler,
                                                       const std::string& socketPath) {
    std::weak_ptr<CommandConnection>& held = toolkitManagerCommands().connections[socketPath];
    std::shared_ptr<CommandConnection> connection = held.lock();
    // An expired connection, or one bound to another scheduler, is replaced in the map; the old
    // one lives on only for its holders.
    if (!connection || &connection->scheduler() != &scheduler) {
        connection = std::make_shared<CommandConnection>(scheduler, socketPath);
        held = connection;
    }
    return connection;
}

}  // namespace window_manager
