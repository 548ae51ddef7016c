// The system log, recorded: NSLog's messages in the order they were written.
#pragma once

#include <string>
#include <vector>

namespace cocoa {

// NSLog: writes one message.
void NSLog(const std::string& inMessage);

// Every message since the last clear.
std::vector<std::string> GetLogMessages();
void ClearLogForTesting();

}  // namespace cocoa
