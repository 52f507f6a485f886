// signrunner: the game's executable. Parses the command line and hands over to the store
// command or to a play; see app/command_line.h for the options.
#include "app/command_line.h"
#include "app/play_session.h"
#include "app/store_command.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  sr::app::ParseResult parsed = sr::app::parseCommandLine(arguments);
  if (!parsed.commandLine) {
    std::cerr << parsed.error << "\n";
    return 2;
  }
  switch (parsed.commandLine->kind) {
    case sr::app::CommandLine::Kind::Help: std::cout << sr::app::helpText(); return 0;
    case sr::app::CommandLine::Kind::Store: return sr::app::runStoreCommand(parsed.commandLine->store);
    case sr::app::CommandLine::Kind::Play: return sr::app::runPlay(parsed.commandLine->play);
  }
  return 0;
}
