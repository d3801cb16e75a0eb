#include "app/chosen_directories.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "dirmodel/paths.h"

namespace sidewise {

namespace {

std::string DirectoryOf(const DirList& list) {
  std::string directory = DirectoryPart(list.path);
  if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory;
}

}  // namespace

std::vector<std::string> ShownDirectories(const ProgramState& state) {
  const Side bar = state.view.side;
  return {DirectoryOf(state.List(bar)), DirectoryOf(state.List(OtherSide(bar)))};
}

std::string WriteChosenDirectories(const std::string& file,
                                   const std::vector<std::string>& directories) {
  for (const std::string& directory : directories) {
    // One a line cannot say it: the shell would change to a wrong directory.
    if (directory.find('\n') != std::string::npos) {
      return "sidewise: cannot write the directories to '" + file +
             "': a directory's name holds a line break";
    }
  }
  errno = 0;
  // The user named the file: it is written as it stands (a link followed, a
  // FIFO or /dev/fd/N written to), as a shell's redirection would.
  std::ofstream out(file, std::ios::out | std::ios::trunc);
  for (const std::string& directory : directories) out << directory << '\n';
  out.close();
  if (!out) {
    const int error = errno;
    return "sidewise: cannot write the directories to '" + file +
           "': " + (error != 0 ? std::strerror(error) : "write error");
  }
  return "";
}

}  // namespace sidewise
