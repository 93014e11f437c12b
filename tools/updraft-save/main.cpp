#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "updraft-save/SaveTool.h"

int main(int argc, char** argv) {
  // The tool reports its own one-line errors; the library's log lines would repeat them.
  engine::Log::SetEchoToStderr(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return game::SaveTool::Run(args, std::cout, std::cerr);
}
