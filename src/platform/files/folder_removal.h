#pragma once

#include <string>
#include <vector>

namespace platform {

// The names in the open folder `folder`, without "." and "..", in the order the system lists
// them; empty where it cannot be read.
std::vector<std::string> FolderEntries(int folder);

// Removes everything in the open folder `folder`, never following a link: a link is removed as
// a link, and a folder inside is opened only where it is a folder, not a link to one, so
// nothing outside is touched even where an entry is replaced meanwhile. Folders nested deeper
// than 32 levels stay, and so do the folders holding them.
void RemoveFolderContents(int folder);

}  // namespace platform
