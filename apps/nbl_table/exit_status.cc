#include "apps/nbl_table/exit_status.h"

#include "apps/nbl_table/help_text.h"
#include "tables/table_command.h"

namespace {

constexpr int kDone = 0;
constexpr int kCannotWrite = 1;
constexpr int kBadArguments = 2;

}  // namespace

int RunNblTable(std::span<const std::string_view> arguments, std::ostream& out,
                std::ostream& err, std::istream* in) {
  switch (RunTableCommand(arguments, out, err, in)) {
    case TableRunOutcome::kWritten: return kDone;
    case TableRunOutcome::kHelp: out << HelpText(); return kDone;
    case TableRunOutcome::kVersion: out << VersionText(); return kDone;
    case TableRunOutcome::kBadArguments: err << UsageHint(); return kBadArguments;
    case TableRunOutcome::kCannotWrite: return kCannotWrite;
    case TableRunOutcome::kOutputClosed: return kCannotWrite;
  }
  return kCannotWrite;
}
