#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

// The command-line tools of the saved game, run instead of the game:
// listing and restoring backups, exporting and importing the whole store.
// Each prints what it did (or why it refused) as one or a few lines and
// returns the process exit code (0 done, 1 refused or failed). A refusal
// leaves the store as it was.
namespace save_commands {

int ListBackups(const std::filesystem::path& dataDir, std::FILE* out, std::FILE* err);
// Restores the backup `name` (a name ListBackups shows) after checking it;
// the store as it is now is backed up first.
int Restore(const std::filesystem::path& dataDir, const std::string& name, std::FILE* out, std::FILE* err);
int Export(const std::filesystem::path& dataDir, const std::filesystem::path& file, std::FILE* out,
           std::FILE* err);
// Checks the whole document first; only a sound one replaces the store, which
// is backed up before.
int Import(const std::filesystem::path& dataDir, const std::filesystem::path& file, std::FILE* out,
           std::FILE* err);

} // namespace save_commands
