/*
 * Serves lines and keys from one reader over the script, so mixed reads consume its bytes in
 * order.
 */
#include "frame/scripted_console.h"

#include <algorithm>
#include <cstring>

ScriptedConsole::ScriptedConsole(std::string script)
    : script_(std::move(script)),
      reader_([this](char* buffer, std::size_t capacity) {
        // Capped at what remains, so an exhausted script yields a count of 0.
        const std::size_t count = std::min(capacity, script_.size() - position_);
        std::memcpy(buffer, script_.data() + position_, count);
        position_ += count;
        return count;
      }) {}

std::optional<std::string> ScriptedConsole::ReceiveLine(bool& echoed) {
  echoed = false;
  return reader_.NextLine();
}

std::optional<char> ScriptedConsole::ReceiveKey() { return reader_.NextByte(); }
